#pragma once

#include "C_Form5.h"
#include "SessaoPesagem.h"
#include "TParametrizacaoPeriferico.h"
#include "ServicoParametros.h"
#include "U_QuarteioDetalheConsultas.h"

#include <QCheckBox>
#include <QDateTime>
#include <QVariant>

#include <memory>

class DBGrid;
class DBLookupComboBox;
class QMessageBox;
class ReaderDevice;
class ScaleDevice;
class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class Query;
class TLabel;
class TMediaPlayer;
class TNumEdit;
class TF_QuarteioImpressora;
class ApresentadorRecusas;
struct PedidoEtiqueta;

// The indicator over the confirmation button: lit while a weight may be confirmed.
class TLedSwitch : public QCheckBox
{
    Q_OBJECT
public:
    explicit TLedSwitch(QWidget *parent = nullptr);
    bool ligado() const { return isChecked(); }
    void setLigado(bool on) { setChecked(on); }
};

// What the list screen hands the station that it opens, as values: the movement date, the line's active
// order with its family and the station's scale settings item; and the service that answers for the
// line's record, the production parameters (read again for every label) and the operator's rights.
struct ContextoEstacao
{
    std::shared_ptr<ServicoParametros> servico;
    QDate dataMovimento;
    int idParametroBalancaItem = 0;
    int idTabelaPcp = 0;
    int idFamilia = 0;
    QString codigoFamilia;
    QString descricaoFamilia;
    bool ativa = false;
};

// The quartering weighing station of one production line: the operator opens the weighing, reads the
// carcass label of each quarter, confirms or chooses the product, and the scale weighs it. The station
// receives its line, parameters and active order from the list screen that opens it.
class TF_QuarteioDetalhe : public TF_Single_Form5
{
    Q_OBJECT
public:
    TF_QuarteioDetalhe(const ContextoEstacao &contexto, QWidget *parent = nullptr);
    // The context of the module's open list screen, if any: defined beside that screen, which this unit does not know.
    explicit TF_QuarteioDetalhe(QWidget *parent = nullptr);
    ~TF_QuarteioDetalhe() override;

    // Toolbar.
    QToolButton *btnAbrirPesagem = nullptr;
    QToolButton *btnEstorno = nullptr;
    QToolButton *btnUltimaEtiqueta = nullptr;
    QToolButton *btnSegundaViaGarrao = nullptr;
    QToolButton *btnSegundaVia = nullptr;
    QToolButton *btnImpressora = nullptr;

    // Carcass label.
    QFrame *pnlTopo = nullptr;
    QGroupBox *grpEtiquetaCarcaca = nullptr;
    QCheckBox *chkManual = nullptr;
    QLineEdit *edtManualID = nullptr;
    QLabel *DBText1 = nullptr; // DESCRICAO_ESPECIE
    QLabel *DBText2 = nullptr; // BANDA
    QLabel *DBText3 = nullptr; // DATA_ABATE
    QLabel *DBText4 = nullptr; // ID_LOTE_ABATE
    QLabel *DBText5 = nullptr; // DESCRICAO_TIPO
    QLabel *DBText6 = nullptr; // SEQUENCIA_ABATE
    QFrame *pnlProdutoEstoque = nullptr;
    QLabel *txtProdutoEstoquet = nullptr; // DESCRICAO_PRODUTO_ESTOQUE
    TMediaPlayer *PlayerOK = nullptr;
    TMediaPlayer *PlayerErro = nullptr;

    // Weighing.
    QGroupBox *grpPesagem = nullptr;
    QFrame *pnlPesagemTopo = nullptr;
    QLabel *txtOrdemProducao = nullptr;
    DBLookupComboBox *cbxEnderecamento = nullptr;
    QLineEdit *edtProduto = nullptr;
    QToolButton *btnProduto = nullptr;
    QFrame *pnlPesagemMeio = nullptr;
    QLabel *txtProduto = nullptr;
    QFrame *pnlPesagemBottom = nullptr;
    QCheckBox *chkPesagemAuto = nullptr;
    QFrame *pnlPesagem = nullptr;
    QLabel *lblPesoBruto = nullptr;
    QLabel *lblTara = nullptr;
    QLabel *lblPesoLiquido = nullptr;
    QLabel *txtPesoBruto = nullptr;
    QLabel *txtTara = nullptr;
    QLabel *txtPesoLiquido = nullptr;
    QLabel *lblPesagemDesativada = nullptr;
    TNumEdit *edtTara = nullptr;
    QPushButton *btnConfirma = nullptr;
    TLedSwitch *LedConfirma = nullptr;

    // Day's pieces and the message bar.
    QFrame *pnlBottom = nullptr;
    DBGrid *grdPesagemQuarteio = nullptr;
    QFrame *pnlMensagem = nullptr;
    TLabel *lblMensagem = nullptr;

    // Queries.
    Query *Q_PesagemQuarteio = nullptr;
    Query *Q_Produto = nullptr;
    Query *Q_Tara = nullptr;
    Query *Q_MotivoDesclassificacaoProduto = nullptr;
    Query *Q_ParametroQuarteioProdutoMotivo = nullptr;
    Query *Q_Enderecamento = nullptr;
    Query *Q_ParametroNumeroEtiqueta = nullptr;
    Query *Q_DadosEtiqueta = nullptr;
    Query *Q_ParametoCodigoBarras = nullptr;
    Query *Q_ParametroRendimento = nullptr;

    // Devices: the scale (serial or TCP), which hands the station weights, and the serial reader, which
    // hands it codes. Their ports, framers and the scale's parser are theirs alone.
    ScaleDevice *dispositivoBalanca = nullptr;
    ReaderDevice *dispositivoLeitor = nullptr;
    // The one warning of a lost device: shown without blocking while the device is reopened, gone when
    // it is back.
    QMessageBox *msgBalancaPerdida = nullptr;
    QMessageBox *msgLeitorPerdido = nullptr;

    // State.
    TParametrizacaoPeriferico parametroPeriferico;
    // The weighing this screen shows: the piece, the station's state and the arming of the confirmation.
    SessaoPesagem *sessao() const { return m_sessao; }

    // Screen.
    void FormCreate() override;
    void FormClose();
    void FormDestroy();
    void btnAbrirPesagemClick();
    void ReiniciaPesagem(bool LimpaProduto);
    void Atualiza_Grids();
    void Q_PesagemQuarteioAfterOpen();
    bool pesagemAberta() const;

    // Devices.
    void AjustaSeparadores();
    void ConfiguraBalanca();
    void AbreBalanca();
    void AbreLeitor();
    void FechaLeitor();
    // A weight the scale device read from either line (after the station's wait, the newest string only).
    void ProcessaLeituraBalanca(double peso, bool estavel);
    void LeituraGenerica(double G, bool estavel);
    // A code the reader device framed.
    void ComDataPacketLeitorPacket(const QString &Str);
    void SomOK();
    void btnImpressoraClick();

    // Carcass label.
    void chkManualClick();
    void edtManualIDExit();
    void ValidaEtiquetaCarcaca(QWidget *Sender, const QString &Etiqueta, bool &Falha);
    void LocalizaParametros(double campo_chave, const QString &coluna_relacionada);
    void AbreDadosEtiqueta(double idRegistroAbate, int bandaNumero, int tipo);
    void LerEtiqueta();
    void ValidaProdutoCarcaca();
    bool ValidaQuartoTraseiroPA(int tipoPeca, int bandaNumero, double produto, double registro);
    // True when the slaughter record already carries the flag of this half and piece ("A1".."B3").
    bool RegistroAbateLido(double idRegistro, const QString &meiaETipo);

    // Product and tare.
    void edtProdutoEnter();
    void edtProdutoExit();
    bool edtProdutoKeyDown(QKeyEvent *event);
    void btnProdutoClick();
    static int SequencialProduto(const QString &codigo);
    static QString TiposPeca(int tipo);
    void CalculaTara();
    void edtTaraExit();
    // A product that cannot be weighed (no gross weight, negative tare): its choice is undone.
    void recusaProduto();

    // Confirmation: checks the piece, records it with its lot and asks for its label.
    void btnConfirmaClick();
    // Hands one label of a recorded lot to a new label worker; a second copy when p_setar2Via is 1.
    void Imprime_Etiquetas(double p_id_lote_entrada, double p_id_idioma, double p_setar2Via, double p_idMotivo2Via);
    // The language of a label layout, 0 when it has none or does not exist.
    static double IdiomaLayout(double idLayout);

    // Copies of classification labels, after a supervisor's login.
    void btnSegundaViaGarraoClick();
    // Reversal and the last label.
    std::unique_ptr<Query> Q_UltimaEtiqueta;
    void btnEstornoClick();
    void btnUltimaEtiquetaClick();
    // The line's record, its parameters and the operator's rights, as the list screen handed them over.
    ServicoParametros &servicoParametros() const { return *m_contexto.servico; }
    // Second copies.
    // The stock label dialog on the box number of the grid's current row.
    void btnSegundaViaClick();

    // Addresses and plan.
    bool VerificaEnderecoBloqueado(const QVariant &idEndereco);
    void cbxEnderecamentoExit();
    bool VerificaCapacidadeEndereco(double idEndereco, double sequencialProduto);
    void VerificaQuantidadePlano();

    // The three message presentations of the station.
    void MensagemPainel(const QString &texto, int tamanho);
    void MensagemLinha(const QString &texto, int tamanho);
    void MensagemLinhaPlano(const QString &texto);

    // The slaughter-record flag named by a label's half and piece characters ("A1".."B3"); empty for
    // anything else, so that no other text ever names a column.
    static QString ColunaFlagRegistroAbate(const QString &meiaETipo);

protected:
    void FormShow() override;
    bool previewKeyPress(QKeyEvent *event) override;
    void done(int r) override;

private:
    void FormKeyDown(QKeyEvent *event);
    void montaTela();
    void montaBarra();
    void montaEtiquetaCarcaca(const QFont &legivel);
    void montaPesagem(const QFont &legivel);
    void montaPesagemTopo(const QFont &legivel);
    void montaPesagemMeio(const QFont &legivel);
    void montaMostrador(const QFont &legivel);
    QWidget *montaConfirmacao(const QFont &legivel);
    void montaParteDeBaixo(QWidget *area, const QFont &legivel);
    void montaConsultas();
    void ligaEventos();
    // The scale and reader devices, connected to their handlers.
    void criaDispositivos();
    void FechaDispositivos();
    void codigoLido(const QString &codigo);
    void balancaPerdida();
    void balancaRecuperada();
    // Reader codes that came while a weight was handled, handled after it.
    QStringList m_codigosPendentes;
    bool m_lendoBalanca = false;
    // The steps of showing the station, in their order.
    void abreNumeroEtiqueta(const RegistroPlanta *lin);
    void abreEnderecamento(const RegistroPlanta *lin);
    void leEnderecoDaLinha(const RegistroPlanta *lin);
    void avisaLimitePesoMinimo(const RegistroPlanta *par);
    void leMovimentos(const RegistroPlanta *par);
    void leLayout(const RegistroPlanta *par);
    void limpaPesagemAoMostrar();
    void abreDispositivosAoMostrar();
    void mostraPesos(const QString &bruto, const QString &tara, const QString &liquido);
    void confirmacao(bool ligada);
    double taraAtual() const;
    // What the station's dialogs ask of it through the session: a message, the day's pieces again, a label.
    void ligaDialogosASessao();
    bool atendeEtiqueta(const PedidoEtiqueta &pedido);
    ContextoEstacao m_contexto;
    SessaoPesagem *m_sessao = nullptr;
    bool m_fechada = false;
    bool m_lendoEtiqueta = false;
    std::unique_ptr<ConsultasEstacao> m_consultas;
    // The label check runs again from inside itself when it settles a product; the inner run is for the
    // same label, so it reads the parameters and the carcass the outer run has just read.
    int m_verificacoesAbertas = 0;
    QString m_carcacaMostrada;

    void liberaEscolhaDoProduto();
    // A product the label check settled on, loaded as if typed; a refusal does not end the check.
    void carregaProdutoProposto(const QString &codigo);

    // The steps of the label check, in their order.
    struct VerificacaoEtiqueta;
    void falhaEtiqueta(VerificacaoEtiqueta &v, const QString &mensagem);
    void verificaFormaDaEtiqueta(VerificacaoEtiqueta &v, const QString &texto);
    void reabreParametros();
    void aplicaPadraoDaMeia(const QString &texto);
    static qint64 registroDaEtiqueta(const QString &etiqueta);
    void verificaLiberacaoDaCarcaca(VerificacaoEtiqueta &v, qint64 registro, int bandaNumero);
    void mostraCarcaca(qint64 registro, int bandaNumero, int tipo);
    QVariant campoDaCarcaca(const char *nome) const;
    void verificaOrdemDaMateriaPrima(VerificacaoEtiqueta &v);
    void verificaProdutoNaOrdem(VerificacaoEtiqueta &v, const QString &codigo);
    void verificaFamiliaDoProduto(VerificacaoEtiqueta &v, const QString &texto, int tipo);
    void propoeProduto(QWidget *Sender, int tipo);
    void verificaEspecieDoProduto(VerificacaoEtiqueta &v, const QString &codigo);
    void verificaSexoDoProduto(VerificacaoEtiqueta &v, const QString &codigo);

    // The confirmation: the session checks and records the piece, the screen shows how it went.
    void confirmaPeca();
    QString requisitaEtiqueta(double p_id_lote_entrada, double p_id_idioma, double p_setar2Via, double p_idMotivo2Via);
    void desarma();
    void rearma();
    // What the session asks of this screen, and how its refusals are shown.
    class Vista;
    std::unique_ptr<VistaPesagem> m_vista;
    std::unique_ptr<ApresentadorRecusas> m_apresentador;

};

extern TF_QuarteioDetalhe *F_QuarteioDetalhe;
// The station's printer port dialog, while a station lives.
extern TF_QuarteioImpressora *F_QuarteioImpressora;

