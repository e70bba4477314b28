#pragma once

#include "C_Filter5.h"
#include "TParametrizacaoPeriferico.h"

#include <memory>

class PacketFramer;
class Query;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QSerialPort;
class ReaderDevice;
class SessaoPesagem;
class ServicoParametros;
class TF_ImpressaoEtiquetasMensagem;

// Reversal of a weighing of the station: the operator's last weighing, or (with the full right) any
// label given by its box number. The record is marked reversed with date and user, never deleted. While
// the dialog is open it holds the reader (set up as the station's), and the weighing records nothing; what
// the station is to show (its messages, its day's pieces again) goes through the weighing session.
class TF_QuarteioDetalheEstorno : public TFilter5
{
    Q_OBJECT
public:
    TF_QuarteioDetalheEstorno(SessaoPesagem &sessao, ServicoParametros &servico, const TParametrizacaoPeriferico &periferico,
                              QWidget *parent = nullptr);
    ~TF_QuarteioDetalheEstorno() override;

    QToolButton *btnConfigurar = nullptr;
    QGroupBox *grpFormaEntrada = nullptr;
    QRadioButton *rdbEntradaLeitor = nullptr;
    QRadioButton *rdbEntradaManual = nullptr;
    QRadioButton *rdbUltimaPesagem = nullptr;
    QRadioButton *rdbEtiqueta = nullptr;
    QLineEdit *edtEtiqueta = nullptr;
    QToolButton *btnPesquisar = nullptr;
    QGroupBox *grpDetalhes = nullptr;
    QLabel *lblProduto = nullptr;
    QLabel *lblDataProducao = nullptr;
    QLabel *lblQuantidade = nullptr;
    QLabel *lblSerie = nullptr;
    QLabel *lblPesoBruto = nullptr;
    QLabel *lblTara = nullptr;
    QLabel *lblPesoLiquido = nullptr;
    QLabel *lblLote = nullptr;
    QLabel *lblUsuario = nullptr;
    ReaderDevice *dispositivoLeitor = nullptr;
    QSerialPort *ComPortLeitor = nullptr;
    PacketFramer *ComDataPacketLeitor = nullptr;
    std::unique_ptr<Query> Q_Etiqueta;
    TF_ImpressaoEtiquetasMensagem *mensagem = nullptr;

    QString CodBarra;
    double idQuarteio = 0;

    void rdbEntradaLeitorClick();
    void rdbEntradaManualClick();
    void rdbUltimaPesagemClick();
    void rdbEtiquetaClick();
    void edtEtiquetaExit();
    void ComDataPacketLeitorPacket(const QString &Str);
    void SpeedButton2Click() override;

    static QString semPermissaoEtiqueta();
    static QString semPermissaoUltima();
    // The refusal of a piece whose label is older than the limit (in seconds), also at the last label again.
    static QString MensagemLimiteTempo(double limite, const QVariant &dataEtiqueta);

protected:
    void FormShow() override;
    bool previewKeyPress(QKeyEvent *event) override;
    void done(int r) override;

private:
    void montaTela();
    QWidget *montaEscolha();
    void montaDetalhes();
    void ligaEventos();
    void limpaDetalhes();
    bool mostraLote(const QString &numeroCaixa, double idRegistro);
    void naoEncontrada();
    void escolhaHabilitada(bool habilitada);
    // The steps of the reversal after the operator confirmed it; false when the dialog stays open.
    bool estorna();
    bool recusadaPelaOrigem();
    bool recusadaPelaOrdem();
    void gravaEstorno(double idRegistro);
    void saiDoEstorno();

    SessaoPesagem &m_sessao;
    ServicoParametros &m_servico;
    const TParametrizacaoPeriferico m_periferico;
    // The record being reversed and its lot, read when the operator confirms.
    std::unique_ptr<Query> m_ultimoPeso;
    std::unique_ptr<Query> m_verificaEtiqueta;
};
