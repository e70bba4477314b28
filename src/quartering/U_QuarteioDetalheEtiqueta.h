#pragma once

#include "C_Filter5.h"
#include "TParametrizacaoPeriferico.h"

#include <QString>
#include <QStringList>

class QAction;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QSerialPort;
class QToolButton;
class PacketFramer;
class Query;
class ReaderDevice;
class SessaoPesagem;
class TF_ImpressaoEtiquetasMensagem;
class TLedSwitch;
class TMediaPlayer;

class Field;

// A date field as the station shows it as text: the day alone when it has no time of day.
QString TextoDataCampo(const Field &f);

// Statements of the second-copy dialog and of the station's second-copy right.
namespace SqlSegundaVia {
QStringList etiqueta();
QStringList imprimeEmpresa();
QString motivos();
} // namespace SqlSegundaVia

// The second copy of a stock label: the operator names the label by its box number (typed, or read from
// the label's barcode), sees its lot, gives a reason and prints it again. The copy is asked of the station
// through the weighing session: only lots of the station's current list are printed. The dialog stays open
// for the next label until it is cancelled.
class TF_QuarteioDetalheEtiqueta : public TFilter5
{
    Q_OBJECT
public:
    explicit TF_QuarteioDetalheEtiqueta(SessaoPesagem &sessao, QWidget *parent = nullptr);
    ~TF_QuarteioDetalheEtiqueta() override;

    QRadioButton *AdrockRadioButton1 = nullptr; // Leitor
    QRadioButton *AdrockRadioButton2 = nullptr; // Manual
    TLedSwitch *ComLed3 = nullptr;
    QLineEdit *Edit1 = nullptr;
    QToolButton *SpeedButton4 = nullptr;
    QLineEdit *edtMotivo = nullptr;
    QToolButton *btnMotivo = nullptr;
    QLabel *txtMotivo = nullptr;
    QGroupBox *grpDetalhes = nullptr;
    QLabel *Label4 = nullptr;  // product
    QLabel *Label6 = nullptr;  // production date
    QLabel *Label8 = nullptr;  // quantity
    QLabel *Label10 = nullptr; // serial number (box number)
    QLabel *Label14 = nullptr; // gross weight
    QLabel *Label15 = nullptr; // tare
    QLabel *Label16 = nullptr; // net weight
    QLabel *Label18 = nullptr; // lot
    QLabel *Label20 = nullptr; // user
    QAction *Ok1 = nullptr;
    QAction *Cancela1 = nullptr;
    TMediaPlayer *PlayerOK1 = nullptr;
    ReaderDevice *leitor = nullptr;
    QSerialPort *ComPort3 = nullptr;
    PacketFramer *ComDataPacket1 = nullptr;
    TF_ImpressaoEtiquetasMensagem *F_Mensagem = nullptr;

    Query *Q_Etiqueta = nullptr;
    Query *Q_ParametoCodigoBarras = nullptr;

    QString DadosEntrada;
    bool cancelou = false;
    TParametrizacaoPeriferico parametroPeriferico;

    void FormCreate();
    void FormClose();
    void AdrockRadioButton1Click();
    void AdrockRadioButton2Click();
    void ComPort3AfterOpen();
    void ComPort3AfterClose();
    void ComDataPacket1Packet(const QString &Str);
    void Edit1Exit();
    void LocalizaParametros(double campo_chave, const QString &coluna_relacionada);
    void edtMotivoExit();
    void btnMotivoClick();
    void SpeedButton2Click() override;
    void Ok1Click();
    void SpeedButton1Click() override;

    // The box number a barcode carries by the parameter set of its length; empty when the length has no
    // parameter set or the code is too short for the number.
    QString NumeroCaixaDoCodigo(const QString &codigo);

protected:
    void FormShow() override;
    void done(int r) override;

private:
    void montaTela();
    QWidget *montaEntrada();
    QWidget *montaMotivo();
    void montaDetalhes();
    void ligaEventos();
    void limpaDetalhes();
    void mostraDetalhes(bool comUsuario);
    bool abreEtiqueta(const QString &numeroCaixa);
    void decodificaLido(const QString &codigo);
    bool motivoInformado() const;
    void imprimeSegundaVia();
    void limpaParaProxima();
    void mensagem(const QString &texto);
    void mensagemNaoPermitida();
    void SomOK();
    void abrePorta();
    void fechaPorta();
    bool leitorSerial() const;

    SessaoPesagem &m_sessao;
    bool m_fechada = false;
};
