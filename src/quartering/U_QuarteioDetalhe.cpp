// The weighing station: its screen, start-up, keys, opening and closing of the weighing, the reset after
// each piece and the grid of the day's pieces.
#include "U_QuarteioDetalhe.h"

#include "StationLog.h"
#include "ApresentadorRecusas.h"
#include "DBGrid.h"
#include "DBLookupComboBox.h"
#include "DateEdit.h"
#include "EtiquetaCarcaca.h"
#include "ExceptionHook.h"
#include "MediaPlayer.h"
#include "ModalRunner.h"
#include "NumEdit.h"
#include "PacketFramer.h"
#include "Panel.h"
#include "ParametrizacaoEstacao.h"
#include "Query.h"
#include "Rotinas.h"
#include "RotinasBD.h"
#include "U_GeraEtiquetaProducao.h"
#include "U_Mensagem.h"
#include "U_MensagemPadrao.h"
#include "U_PesagemGancheiraSegundaViaGarrao.h"
#include "U_QuarteioDetalheConsultas.h"
#include "U_QuarteioDetalheSql.h"
#include "U_QuarteioImpressora.h"
#include "FormatFloat.h"
#include "NumberFormat.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QSerialPort>
#include <QTcpSocket>
#include <QToolButton>
#include <QVBoxLayout>

using ExceptionHook::guarded;

// Set by the constructor and cleared by the destructor if it still points to that station. The
// list screen clears it earlier, as soon as the modal window closes, because the object itself
// lives on until its deferred deletion.
TF_QuarteioDetalhe *F_QuarteioDetalhe = nullptr;
// Created in FormCreate with the station as its parent. FormDestroy uses that parent to tell
// whether the object belongs to the station being destroyed.
TF_QuarteioImpressora *F_QuarteioImpressora = nullptr;

namespace {

// These captions are functions and not constants so that the translation is looked up at each
// call. A constant would be built before the application has installed its translator and would
// stay untranslated.
QString kAbrir() { return QCoreApplication::translate("U_QuarteioDetalhe", "F1-&Abrir Pesagem"); }
QString kEncerrar() { return QCoreApplication::translate("U_QuarteioDetalhe", "F1-E&ncerrar Pesagem"); }
QString kErro() { return QCoreApplication::translate("U_QuarteioDetalhe", "Erro"); }
// How long closing the station waits for its labels still printing.
constexpr int kEsperaEtiquetasAoFecharMs = 30000;

QLabel *rotulo(QWidget *parent, const QString &name, const QString &text)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(name);
    return l;
}

constexpr int kPesoPontosMaximo = 30;
constexpr int kPesoPontosMinimo = 16;

// Width of the widest weight the display shows, at a given size.
int larguraPeso(QFont f, int pontos)
{
    f.setPointSize(pontos);
    // Measures a sign, four digits, the point and three decimals, which is the longest weight
    // expected, plus 8 pixels of room. Measuring this fixed text and not the current weight keeps
    // the font from jumping as the digits change.
    return QFontMetrics(f).horizontalAdvance(QStringLiteral("-9999.999")) + 8;
}

// A weight as large as its cell allows: 30 points on a wide screen, never below 16, so the three weights
// stay apart and whole on a 1024-pixel terminal too.
class PesoGrande : public QLabel
{
public:
    using QLabel::QLabel;

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QLabel::resizeEvent(event);
        // The search starts again from the maximum at each resize, so the text can grow back after
        // the window has been narrow. It goes down one point at a time: if 24 points is the first
        // size that fits, the loop ends at 24; if not even 17 fits, it ends at 16.
        int pontos = kPesoPontosMaximo;
        while (pontos > kPesoPontosMinimo && larguraPeso(font(), pontos) > contentsRect().width())
            --pontos;
        // Leaving without a change matters, because setFont updates the geometry and could bring
        // on another resize for nothing.
        if (font().pointSize() == pontos)
            return;
        QFont f = font();
        f.setPointSize(pontos);
        setFont(f);
    }
};

QLabel *valorPeso(QWidget *parent, const QString &name)
{
    auto *l = new PesoGrande(QStringLiteral("0.000"), parent);
    l->setObjectName(name);
    QFont f = l->font();
    f.setPointSize(kPesoPontosMaximo);
    f.setBold(true);
    l->setFont(f);
    // The two settings work together: Ignored stops the large text from demanding width of its
    // own, so the layout shares the space by its stretch factors, and the minimum keeps room for
    // the widest weight at 16 points.
    l->setMinimumWidth(larguraPeso(f, kPesoPontosMinimo));
    l->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setStyleSheet(QStringLiteral("color: #00ff00;"));
    return l;
}

QLabel *tituloPeso(QWidget *parent, const QString &name, const QString &text)
{
    auto *l = rotulo(parent, name, text);
    QFont f = l->font();
    f.setPointSize(14);
    f.setBold(true);
    l->setFont(f);
    l->setAlignment(Qt::AlignCenter);
    l->setStyleSheet(QStringLiteral("color: yellow;"));
    return l;
}

// Shows whether a field can be typed in: white for an open field, the button colour for a
// read-only one. It changes the colour and nothing else, so the caller has to set the read-only
// state along with it.
void corDeFundo(QLineEdit *edit, bool janela)
{
    edit->setStyleSheet(janela ? QStringLiteral("background-color: white;") : QStringLiteral("background-color: palette(button);"));
}

// Sets caption and text colour together, as the weighing button changes both with its state: navy
// before the first use, red while a weighing is open, green after it has been closed. The colour
// name is also stored in a property of the button.
QToolButton *corLegenda(QToolButton *b, const QString &texto, const char *cor)
{
    b->setText(texto);
    QPalette p = b->palette();
    p.setColor(QPalette::ButtonText, QColor(QLatin1String(cor)));
    b->setPalette(p);
    b->setProperty("corLegenda", QLatin1String(cor));
    return b;
}

// Runs its action when the watched control receives the focus.
class AoEntrar : public QObject
{
public:
    // The parent passed in owns the filter. installEventFilter does not take ownership, so the
    // watched field is given as parent and the filter goes when the field goes.
    AoEntrar(QObject *parent, std::function<void()> acao) : QObject(parent), m_acao(std::move(acao)) {}

protected:
    // The action runs before the control handles its own focus event. Returning false passes the
    // event on; returning true would keep the control from receiving the focus properly.
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::FocusIn)
            m_acao();
        return false;
    }

private:
    std::function<void()> m_acao;
};

} // namespace

// What the session reads of this screen while it checks and records a piece: read at each step, as the
// operator left it when the step runs.
class TF_QuarteioDetalhe::Vista : public VistaPesagem
{
public:
    // Keeps a reference to the station and no copies, so this object must not be used after the
    // station is gone. The station holds it in m_vista.
    explicit Vista(TF_QuarteioDetalhe &tela) : t(tela) {}

    double tara() const override { return t.taraAtual(); }
    QString enderecoMostrado() const override { return t.cbxEnderecamento->currentText(); }
    QVariant enderecoEscolhido() const override { return t.cbxEnderecamento->keyValue(); }
    // An address query that was not opened, because the line has no warehouse, counts the same as
    // one without rows. The active state is tested first so that a closed query is not asked for
    // its rows.
    bool haEnderecos() const override { return t.Q_Enderecamento->isActive() && !t.Q_Enderecamento->isEmpty(); }
    QString produto() const override { return t.edtProduto->text(); }
    QString etiqueta() const override { return t.edtManualID->text(); }

    int ordemAtiva() const override { return t.m_contexto.idTabelaPcp; }
    Field campoDaLinha(const QString &nome) const override { return t.m_contexto.servico->linha().fieldByName(nome); }
    Field parametro(const QString &nome) const override { return t.m_contexto.servico->parametros().fieldByName(nome); }
    bool temParametro(const QString &nome) const override { return t.m_contexto.servico->parametros().hasField(nome); }
    Field campoDoProduto(const QString &nome) const override
    {
        // Without a product an empty Field with a null value is returned, so the session can ask
        // for a product field at any moment and has to be ready for null.
        return t.Q_Produto->isActive() && !t.Q_Produto->isEmpty() ? t.Q_Produto->fieldByName(nome) : Field(QString(), QVariant());
    }
    bool haNumeroEtiqueta() const override { return t.Q_ParametroNumeroEtiqueta->isActive() && !t.Q_ParametroNumeroEtiqueta->isEmpty(); }
    // Has no test of its own, unlike campoDoProduto: haNumeroEtiqueta has to be asked first.
    Field numeroEtiqueta(const QString &nome) const override { return t.Q_ParametroNumeroEtiqueta->fieldByName(nome); }
    double registroDaCarcaca() const override { return t.campoDaCarcaca("ID_REGISTRO_ABATE").toDouble(); }
    // Not const, because locate moves the current row of Q_Enderecamento, the query that also
    // feeds the address combo. An address that is not in the list gives chamber 0.
    double camaraDoEndereco(double idEndereco) override
    {
        if (!t.Q_Enderecamento->locate(QStringLiteral("ID_ENDERECO_ALMOXARIFADO"), QVariant(idEndereco)))
            return 0;
        return t.Q_Enderecamento->fieldByName(QStringLiteral("ID_CAMARA")).asFloat();
    }

    bool entradaManual() const override { return t.chkManual->isChecked(); }
    void mostraEtiqueta(const QString &etiqueta) override { t.edtManualID->setText(etiqueta); }
    // True if the barcode settings are loaded and their number of digits equals the full length of
    // a carcass label. With settings missing or for a shorter code the answer is false.
    bool codigoDeBarrasCompleto() const override
    {
        const Query *p = t.Q_ParametoCodigoBarras;
        return p->isActive() && !p->isEmpty() && p->fieldByName(QStringLiteral("QTD_DIGITOS")).asInteger() == EtiquetaCarcaca::kTamanho;
    }
    bool haMotivosDoProduto() const override
    {
        return t.Q_ParametroQuarteioProdutoMotivo->isActive() && !t.Q_ParametroQuarteioProdutoMotivo->isEmpty();
    }
    // Searches without testing whether the query is open, so haMotivosDoProduto comes first. The
    // downgrade reasons below make that test themselves and answer false for a closed query.
    bool motivoDoProdutoPermitido(const QString &sigla) override
    {
        return t.Q_ParametroQuarteioProdutoMotivo->locate(QStringLiteral("SIGLA"), sigla);
    }
    bool motivoDesclassificacaoPermitido(const QString &sigla) override
    {
        return t.Q_MotivoDesclassificacaoProduto->isActive() && t.Q_MotivoDesclassificacaoProduto->locate(QStringLiteral("SIGLA"), sigla);
    }
    void validaProdutoCarcaca() override { t.ValidaProdutoCarcaca(); }
    QString requisitaEtiqueta(double idLote, double idioma) override { return t.requisitaEtiqueta(idLote, idioma, 0, 0); }
    void mostra(const Recusa &recusa) override { t.m_apresentador->mostra(recusa); }

private:
    TF_QuarteioDetalhe &t;
};

TLedSwitch::TLedSwitch(QWidget *parent) : QCheckBox(parent)
{
    // The lamp just displays a state: it takes no keyboard focus and lets mouse clicks pass
    // through to the widget behind it, so the operator cannot switch it. The program does so in
    // confirmacao.
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setStyleSheet(QStringLiteral("QCheckBox::indicator { width: 28px; height: 28px; border-radius: 14px; border: 2px solid #333; }"
                                 "QCheckBox::indicator:unchecked { background: #400000; }"
                                 "QCheckBox::indicator:checked { background: #00e000; }"));
}

// The context is taken in first, since the later steps read it. Queries come before the screen
// because the combo and the grid are built on them, and the view and the presenter of refusals
// exist before the events are connected. FormCreate closes the sequence, as it needs the session
// and the finished widgets.
TF_QuarteioDetalhe::TF_QuarteioDetalhe(const ContextoEstacao &contexto, QWidget *parent)
    : TF_Single_Form5(parent), m_contexto(contexto), m_sessao(new SessaoPesagem(this))
{
    setObjectName(QStringLiteral("F_QuarteioDetalhe"));
    setWindowTitle(QCoreApplication::translate("U_QuarteioDetalhe", "Detalhes da Pesagem do Quarteio"));
    F_QuarteioDetalhe = this;
    montaConsultas();
    montaTela();
    m_vista = std::make_unique<Vista>(*this);
    m_apresentador = std::make_unique<ApresentadorRecusas>(this);
    ligaEventos();
    ligaDialogosASessao();
    FormCreate();
}

// FormDestroy runs here, before Qt's own destruction of the child widgets, so the controls that
// read queries go while those queries still exist.
TF_QuarteioDetalhe::~TF_QuarteioDetalhe()
{
    FormDestroy();
    if (F_QuarteioDetalhe == this)
        F_QuarteioDetalhe = nullptr;
}

void TF_QuarteioDetalhe::montaConsultas()
{
    // The list holds the addresses of the pointer members, so that the loop can store a new query
    // in each. These queries have no parent; FormDestroy deletes the same ten, and both lists must
    // be kept equal.
    for (Query **q : {&Q_PesagemQuarteio, &Q_Produto, &Q_Tara, &Q_MotivoDesclassificacaoProduto, &Q_ParametroQuarteioProdutoMotivo,
                      &Q_Enderecamento, &Q_ParametroNumeroEtiqueta, &Q_DadosEtiqueta, &Q_ParametoCodigoBarras, &Q_ParametroRendimento})
        *q = new Query();
    // Run for every label, several times per piece: kept prepared.
    for (Query *q : {Q_Produto, Q_Tara, Q_MotivoDesclassificacaoProduto, Q_ParametroQuarteioProdutoMotivo, Q_DadosEtiqueta,
                     Q_ParametoCodigoBarras, Q_ParametroRendimento})
        q->setKeepPrepared(true);
    m_consultas = std::make_unique<ConsultasEstacao>();
    Q_PesagemQuarteio->sql() = SqlEstacao::pesagemQuarteio();
    Q_ParametroNumeroEtiqueta->sql() = SqlEstacao::parametroNumeroEtiqueta();
    Q_Enderecamento->sql() = SqlEstacao::enderecamento();
    Q_Produto->sql() = SqlEstacao::produto();
    Q_Tara->sql() = SqlEstacao::tara();
    Q_MotivoDesclassificacaoProduto->sql() = SqlEstacao::motivoDesclassificacaoProduto();
    Q_ParametroQuarteioProdutoMotivo->sql() = SqlEstacao::parametroQuarteioProdutoMotivo();
    Q_ParametoCodigoBarras->sql() = SqlEstacao::parametroCodigoBarras();
    Q_DadosEtiqueta->sql() = SqlEstacao::dadosEtiqueta();
    Q_ParametroRendimento->sql() = SqlEstacao::parametroRendimento();
}

// Builds the screen from the outside in. pnlTopo must exist before the two group boxes are built,
// as both take it as parent, and the larger font is passed down so that the parts can derive their
// bold and bigger versions from it. The devices are created last.
void TF_QuarteioDetalhe::montaTela()
{
    montaBarra();
    QWidget *area = clientArea();
    QFont legivel = area->font();
    legivel.setPointSize(11);

    // Upper area: carcass label on the left, weighing on the right.
    pnlTopo = new QFrame(area);
    pnlTopo->setObjectName(QStringLiteral("pnlTopo"));
    pnlTopo->setMinimumHeight(260);
    pnlTopo->setFont(legivel);
    auto *topo = new QHBoxLayout(pnlTopo);
    topo->setContentsMargins(2, 2, 2, 2);
    montaEtiquetaCarcaca(legivel);
    topo->addWidget(grpEtiquetaCarcaca);
    montaPesagem(legivel);
    topo->addWidget(grpPesagem, 1);
    clientLayout()->addWidget(pnlTopo);
    montaParteDeBaixo(area, legivel);
    criaDispositivos();

    // The station fills the terminal's screen; the size below is what it returns to when restored.
    resize(1280, 800);
    setWindowState(windowState() | Qt::WindowMaximized);
}

// The order of the calls is the order of the buttons on the bar. The keys named in the captions
// are handled in FormKeyDown, so a key changed in one place has to be changed in the other.
void TF_QuarteioDetalhe::montaBarra()
{
    btnAbrirPesagem = addSpeedButton(ToolBar1, QStringLiteral("btnAbrirPesagem"), kAbrir(), QCoreApplication::translate("U_QuarteioDetalhe", "Inicia Leitura de Pesos da Balança"),
                                     QStyle::SP_MediaPlay, 150);
    btnEstorno = addSpeedButton(ToolBar1, QStringLiteral("btnEstorno"), QCoreApplication::translate("U_QuarteioDetalhe", "Ctrl+F2-&Estorno"),
                                QCoreApplication::translate("U_QuarteioDetalhe", "Estorna última Pesagem"), QStyle::SP_BrowserReload, 120);
    btnUltimaEtiqueta = addSpeedButton(ToolBar1, QStringLiteral("btnUltimaEtiqueta"), QCoreApplication::translate("U_QuarteioDetalhe", "Ctrl+F3-&Última Etiqueta"),
                                       QCoreApplication::translate("U_QuarteioDetalhe", "Última Etiqueta"), QStyle::SP_FileIcon, 150);
    btnSegundaViaGarrao = addSpeedButton(ToolBar1, QStringLiteral("btnSegundaViaGarrao"), QCoreApplication::translate("U_QuarteioDetalhe", "F10-2ª Via Etiq.&Garrão"),
                                         QCoreApplication::translate("U_QuarteioDetalhe", "Segunda Via de Etiqueta Garrão"), QStyle::SP_FileDialogDetailedView, 150);
    btnSegundaVia = addSpeedButton(ToolBar1, QStringLiteral("btnSegundaVia"), QCoreApplication::translate("U_QuarteioDetalhe", "F11-2ª &Via Etiq.Estoque"),
                                   QCoreApplication::translate("U_QuarteioDetalhe", "Segunda Via Etiqueta Estoque"), QStyle::SP_FileDialogContentsView, 150);
    btnImpressora = addSpeedButton(ToolBar1, QStringLiteral("btnImpressora"), QCoreApplication::translate("U_QuarteioDetalhe", "&Impressora"),
                                   QCoreApplication::translate("U_QuarteioDetalhe", "Configuração de Etiqueta"), QStyle::SP_ComputerIcon, 90);
    corLegenda(btnAbrirPesagem, kAbrir(), "navy");
}

void TF_QuarteioDetalhe::montaEtiquetaCarcaca(const QFont &legivel)
{
    grpEtiquetaCarcaca = new QGroupBox(QCoreApplication::translate("U_QuarteioDetalhe", "Etiqueta Carcaça <F2>"), pnlTopo);
    grpEtiquetaCarcaca->setObjectName(QStringLiteral("grpEtiquetaCarcaca"));
    grpEtiquetaCarcaca->setFixedWidth(327);
    auto *etq = new QGridLayout(grpEtiquetaCarcaca);
    chkManual = new QCheckBox(QCoreApplication::translate("U_QuarteioDetalhe", "<F6>&Manual ID"), grpEtiquetaCarcaca);
    chkManual->setObjectName(QStringLiteral("chkManual"));
    chkManual->setEnabled(false);
    edtManualID = new QLineEdit(grpEtiquetaCarcaca);
    edtManualID->setObjectName(QStringLiteral("edtManualID"));
    edtManualID->setReadOnly(true);
    corDeFundo(edtManualID, false);
    QFont grande = edtManualID->font();
    grande.setPointSize(14);
    grande.setBold(true);
    edtManualID->setFont(grande);
    etq->addWidget(chkManual, 0, 0, 1, 2);
    etq->addWidget(edtManualID, 1, 0, 1, 2);
    // Pairs each caption with the address of the member that will receive its label, so the loop
    // below can fill the members.
    const QList<std::pair<QString, QLabel **>> dados = {
        {QCoreApplication::translate("U_QuarteioDetalhe", "Espécie:"), &DBText1}, {QCoreApplication::translate("U_QuarteioDetalhe", "Banda:"), &DBText2},     {QCoreApplication::translate("U_QuarteioDetalhe", "Tipo:"), &DBText5},
        {QCoreApplication::translate("U_QuarteioDetalhe", "Data Abate:"), &DBText3}, {QCoreApplication::translate("U_QuarteioDetalhe", "Lote:"), &DBText4}, {QCoreApplication::translate("U_QuarteioDetalhe", "Sequencia Abate:"), &DBText6},
    };
    int linha = 2;
    // Must follow the order of dados, because both lists are read with the same index. The numbers
    // are not in sequence: the third entry is DBText5 and the last is DBText6.
    const QStringList nomes = {QStringLiteral("DBText1"), QStringLiteral("DBText2"), QStringLiteral("DBText5"),
                               QStringLiteral("DBText3"), QStringLiteral("DBText4"), QStringLiteral("DBText6")};
    for (int i = 0; i < dados.size(); ++i) {
        etq->addWidget(new QLabel(dados[i].first, grpEtiquetaCarcaca), linha, 0);
        *dados[i].second = rotulo(grpEtiquetaCarcaca, nomes[i], QString());
        QFont b = legivel;
        b.setBold(true);
        (*dados[i].second)->setFont(b);
        etq->addWidget(*dados[i].second, linha++, 1);
    }
    pnlProdutoEstoque = new QFrame(grpEtiquetaCarcaca);
    pnlProdutoEstoque->setObjectName(QStringLiteral("pnlProdutoEstoque"));
    auto *pe = new QHBoxLayout(pnlProdutoEstoque);
    pe->setContentsMargins(0, 0, 0, 0);
    pe->addWidget(new QLabel(QCoreApplication::translate("U_QuarteioDetalhe", "Produto:"), pnlProdutoEstoque));
    txtProdutoEstoquet = rotulo(pnlProdutoEstoque, QStringLiteral("txtProdutoEstoquet"), QString());
    txtProdutoEstoquet->setWordWrap(true);
    pe->addWidget(txtProdutoEstoquet, 1);
    etq->addWidget(pnlProdutoEstoque, linha++, 0, 1, 2);
    // The six labels took rows 2 to 7 and the stock product row 8, so linha is now 9: an empty row
    // that takes the spare height and keeps the data at the top.
    etq->setRowStretch(linha, 1);
    PlayerOK = new TMediaPlayer(ArquivoSom(QStringLiteral("ok.wav")), this);
    PlayerOK->setObjectName(QStringLiteral("PlayerOK"));
    PlayerErro = new TMediaPlayer(ArquivoSom(QStringLiteral("Erro.wav")), this);
    PlayerErro->setObjectName(QStringLiteral("PlayerErro"));
}

// The parts are created by the methods called here, which store them in members; each call has to
// come before the line that adds its panel to the layout. pnlPesagemBottom is created here because
// both the weight display and the confirmation column use it as parent.
void TF_QuarteioDetalhe::montaPesagem(const QFont &legivel)
{
    grpPesagem = new QGroupBox(QCoreApplication::translate("U_QuarteioDetalhe", "Pesagem"), pnlTopo);
    grpPesagem->setObjectName(QStringLiteral("grpPesagem"));
    auto *pes = new QVBoxLayout(grpPesagem);
    montaPesagemTopo(legivel);
    pes->addWidget(pnlPesagemTopo);
    montaPesagemMeio(legivel);
    pes->addWidget(pnlPesagemMeio);

    pnlPesagemBottom = new QFrame(grpPesagem);
    pnlPesagemBottom->setObjectName(QStringLiteral("pnlPesagemBottom"));
    auto *pb = new QHBoxLayout(pnlPesagemBottom);
    pb->setContentsMargins(0, 0, 0, 0);
    chkPesagemAuto = new QCheckBox(QCoreApplication::translate("U_QuarteioDetalhe", "Pesagem Automática"), pnlPesagemBottom);
    chkPesagemAuto->setObjectName(QStringLiteral("chkPesagemAuto"));
    auto *centro = new QVBoxLayout;
    centro->addWidget(chkPesagemAuto);
    montaMostrador(legivel);
    centro->addWidget(pnlPesagem, 1);
    pb->addLayout(centro, 1);
    pb->addWidget(montaConfirmacao(legivel));
    pes->addWidget(pnlPesagemBottom, 1);
}

void TF_QuarteioDetalhe::montaPesagemTopo(const QFont &legivel)
{
    pnlPesagemTopo = new QFrame(grpPesagem);
    pnlPesagemTopo->setObjectName(QStringLiteral("pnlPesagemTopo"));
    // Two rows, so the address keeps a usable width on a 1024-pixel terminal: order and product above,
    // the address below.
    auto *pt = new QGridLayout(pnlPesagemTopo);
    pt->setContentsMargins(0, 0, 0, 0);
    pt->addWidget(new QLabel(QCoreApplication::translate("U_QuarteioDetalhe", "Ordem Produção:"), pnlPesagemTopo), 0, 0);
    txtOrdemProducao = rotulo(pnlPesagemTopo, QStringLiteral("txtOrdemProducao"), QString());
    QFont negrito = legivel;
    negrito.setBold(true);
    txtOrdemProducao->setFont(negrito);
    txtOrdemProducao->setMinimumWidth(70);
    pt->addWidget(txtOrdemProducao, 0, 1);
    auto *lblEnd = new QLabel(QCoreApplication::translate("U_QuarteioDetalhe", "&Endereçamento <F4>:"), pnlPesagemTopo);
    pt->addWidget(lblEnd, 1, 0);
    cbxEnderecamento = new DBLookupComboBox(Q_Enderecamento, QStringLiteral("ID_ENDERECO_ALMOXARIFADO"), QStringLiteral("DESCRICAO"), pnlPesagemTopo);
    cbxEnderecamento->setObjectName(QStringLiteral("cbxEnderecamento"));
    cbxEnderecamento->setMinimumWidth(200);
    // Makes the underlined letter of the label work: Alt+E moves the focus to the address combo,
    // since a label cannot take it itself.
    lblEnd->setBuddy(cbxEnderecamento);
    pt->addWidget(cbxEnderecamento, 1, 1, 1, 5);
    pt->setColumnStretch(2, 1);
    pt->addWidget(new QLabel(QCoreApplication::translate("U_QuarteioDetalhe", "Produto <F3>:"), pnlPesagemTopo), 0, 3);
    edtProduto = new QLineEdit(pnlPesagemTopo);
    edtProduto->setObjectName(QStringLiteral("edtProduto"));
    edtProduto->setFixedWidth(110);
    edtProduto->setFont(negrito);
    pt->addWidget(edtProduto, 0, 4);
    btnProduto = new QToolButton(pnlPesagemTopo);
    btnProduto->setObjectName(QStringLiteral("btnProduto"));
    btnProduto->setText(QStringLiteral("..."));
    // A click on this button leaves the focus where it was. If the button took it, a click made
    // while the operator is in edtProduto would set off that field's exit handling first.
    btnProduto->setFocusPolicy(Qt::NoFocus);
    pt->addWidget(btnProduto, 0, 5);
}

void TF_QuarteioDetalhe::montaPesagemMeio(const QFont &legivel)
{
    pnlPesagemMeio = new QFrame(grpPesagem);
    pnlPesagemMeio->setObjectName(QStringLiteral("pnlPesagemMeio"));
    auto *pm = new QHBoxLayout(pnlPesagemMeio);
    pm->setContentsMargins(0, 0, 0, 0);
    txtProduto = rotulo(pnlPesagemMeio, QStringLiteral("txtProduto"), QString());
    txtProduto->setAlignment(Qt::AlignCenter);
    QFont fprod = legivel;
    fprod.setPointSize(16);
    fprod.setBold(true);
    txtProduto->setFont(fprod);
    txtProduto->setStyleSheet(QStringLiteral("color: navy;"));
    pm->addWidget(txtProduto);
}

// Builds the black display with the three weights. Its columns share the width equally, so the
// weights get cells of the same width and PesoGrande arrives at the same font size for all three.
void TF_QuarteioDetalhe::montaMostrador(const QFont &legivel)
{
    pnlPesagem = new QFrame(pnlPesagemBottom);
    pnlPesagem->setObjectName(QStringLiteral("pnlPesagem"));
    pnlPesagem->setStyleSheet(QStringLiteral("QFrame#pnlPesagem { background-color: black; border-radius: 6px; }"));
    pnlPesagem->setMinimumHeight(110);
    auto *pp = new QGridLayout(pnlPesagem);
    pp->setContentsMargins(10, 8, 10, 8);
    lblPesoBruto = tituloPeso(pnlPesagem, QStringLiteral("lblPesoBruto"), QCoreApplication::translate("U_QuarteioDetalhe", "Peso Bruto"));
    lblTara = tituloPeso(pnlPesagem, QStringLiteral("lblTara"), QCoreApplication::translate("U_QuarteioDetalhe", "Tara"));
    lblPesoLiquido = tituloPeso(pnlPesagem, QStringLiteral("lblPesoLiquido"), QCoreApplication::translate("U_QuarteioDetalhe", "Líquido"));
    txtPesoBruto = valorPeso(pnlPesagem, QStringLiteral("txtPesoBruto"));
    txtTara = valorPeso(pnlPesagem, QStringLiteral("txtTara"));
    txtPesoLiquido = valorPeso(pnlPesagem, QStringLiteral("txtPesoLiquido"));
    pp->addWidget(lblPesoBruto, 0, 0);
    pp->addWidget(lblTara, 0, 1);
    pp->addWidget(lblPesoLiquido, 0, 2);
    pp->addWidget(txtPesoBruto, 1, 0);
    pp->addWidget(txtTara, 1, 1);
    pp->addWidget(txtPesoLiquido, 1, 2);
    for (int coluna = 0; coluna < 3; ++coluna)
        pp->setColumnStretch(coluna, 1);
    // Lies over the display and is not part of its grid layout, so nothing positions it
    // automatically. btnAbrirPesagemClick sets its geometry and raises it before the operator sees
    // it.
    lblPesagemDesativada = new QLabel(QString(), pnlPesagem);
    lblPesagemDesativada->setObjectName(QStringLiteral("lblPesagemDesativada"));
    lblPesagemDesativada->setAlignment(Qt::AlignCenter);
    QFont fdes = legivel;
    fdes.setPointSize(28);
    fdes.setBold(true);
    lblPesagemDesativada->setFont(fdes);
    lblPesagemDesativada->setStyleSheet(QStringLiteral("background-color: black; color: red;"));
    lblPesagemDesativada->hide();
}

// Returns the column for the caller to place, instead of storing it in a member as the other
// builders do with their panels. The tare field takes three decimals, the same number as the
// display shows.
QWidget *TF_QuarteioDetalhe::montaConfirmacao(const QFont &legivel)
{
    auto *colunaDireita = new QWidget(pnlPesagemBottom);
    colunaDireita->setFixedWidth(210);
    auto *direita = new QVBoxLayout(colunaDireita);
    direita->setContentsMargins(0, 0, 0, 0);
    auto *taraLinha = new QHBoxLayout;
    auto *lblTaraEd = new QLabel(QCoreApplication::translate("U_QuarteioDetalhe", "Tara <F8>:"), colunaDireita);
    taraLinha->addWidget(lblTaraEd);
    edtTara = new TNumEdit(colunaDireita);
    edtTara->setObjectName(QStringLiteral("edtTara"));
    edtTara->setDecimals(3);
    edtTara->setShowSeparator(true);
    edtTara->setFixedWidth(100);
    taraLinha->addWidget(edtTara);
    direita->addLayout(taraLinha);
    LedConfirma = new TLedSwitch(colunaDireita);
    LedConfirma->setObjectName(QStringLiteral("LedConfirma"));
    direita->addWidget(LedConfirma, 0, Qt::AlignHCenter);
    btnConfirma = new QPushButton(QCoreApplication::translate("U_QuarteioDetalhe", "<F5> - &Confirma"), colunaDireita);
    btnConfirma->setObjectName(QStringLiteral("btnConfirma"));
    btnConfirma->setMinimumHeight(48);
    QFont fconf = legivel;
    fconf.setPointSize(13);
    fconf.setBold(true);
    btnConfirma->setFont(fconf);
    direita->addWidget(btnConfirma);
    direita->addStretch(1);
    return colunaDireita;
}

// Builds the lower half: the grid takes the spare height and the message bar keeps at least 44
// pixels. The columns DESC_PESAGEM and DESC_ORIGEM are filled by the statement and then translated
// in Q_PesagemQuarteioAfterOpen.
void TF_QuarteioDetalhe::montaParteDeBaixo(QWidget *area, const QFont &legivel)
{
    // Lower area: the day's pieces and the message bar.
    pnlBottom = new QFrame(area);
    pnlBottom->setObjectName(QStringLiteral("pnlBottom"));
    auto *bottom = new QVBoxLayout(pnlBottom);
    bottom->setContentsMargins(2, 2, 2, 2);
    grdPesagemQuarteio = new DBGrid(Q_PesagemQuarteio, pnlBottom);
    grdPesagemQuarteio->setObjectName(QStringLiteral("grdPesagemQuarteio"));
    grdPesagemQuarteio->setFont(legivel);
    grdPesagemQuarteio->setColumns({
        {QStringLiteral("CODIGO_PRODUTO"), QCoreApplication::translate("U_QuarteioDetalhe", "Produto"), 109},
        {QStringLiteral("DESCRICAO_PRODUTO"), QCoreApplication::translate("U_QuarteioDetalhe", "Descrição"), 259},
        {QStringLiteral("QTD_PECAS"), QCoreApplication::translate("U_QuarteioDetalhe", "Peças"), 100, QStringLiteral("0.0"), Qt::AlignRight | Qt::AlignVCenter},
        {QStringLiteral("PESO"), QCoreApplication::translate("U_QuarteioDetalhe", "Peso"), 100, QStringLiteral(",0.000;(,0.000)"), Qt::AlignRight | Qt::AlignVCenter},
        {QStringLiteral("NUMERO_CAIXA"), QCoreApplication::translate("U_QuarteioDetalhe", "Série"), 209},
        {QStringLiteral("DESC_PESAGEM"), QCoreApplication::translate("U_QuarteioDetalhe", "Tipo"), 90},
        {QStringLiteral("DESC_ENDERECO"), QCoreApplication::translate("U_QuarteioDetalhe", "Endereço"), 219},
        {QStringLiteral("DESC_ORIGEM"), QCoreApplication::translate("U_QuarteioDetalhe", "Origem"), 80},
    });
    bottom->addWidget(grdPesagemQuarteio, 1);
    pnlMensagem = new QFrame(pnlBottom);
    pnlMensagem->setObjectName(QStringLiteral("pnlMensagem"));
    pnlMensagem->setStyleSheet(QStringLiteral("QFrame#pnlMensagem { background-color: black; }"));
    pnlMensagem->setMinimumHeight(44);
    auto *pmsg = new QHBoxLayout(pnlMensagem);
    lblMensagem = new TLabel(pnlMensagem);
    lblMensagem->setObjectName(QStringLiteral("lblMensagem"));
    lblMensagem->setCaption(QCoreApplication::translate("U_QuarteioDetalhe", "Mensagem de Leitura"));
    lblMensagem->setAlignment(Qt::AlignCenter);
    QFont fmsg = legivel;
    fmsg.setPointSize(18);
    fmsg.setBold(true);
    lblMensagem->setFont(fmsg);
    lblMensagem->setStyleSheet(QStringLiteral("color: yellow;"));
    pmsg->addWidget(lblMensagem);
    bottom->addWidget(pnlMensagem);
    clientLayout()->addWidget(pnlBottom, 1);
}

void TF_QuarteioDetalhe::ligaEventos()
{
    connect(btnAbrirPesagem, &QToolButton::clicked, this, guarded([this] { btnAbrirPesagemClick(); }));
    connect(btnConfirma, &QPushButton::clicked, this, guarded([this] { btnConfirmaClick(); }));
    connect(btnSegundaViaGarrao, &QToolButton::clicked, this, guarded([this] { btnSegundaViaGarraoClick(); }));
    connect(btnImpressora, &QToolButton::clicked, this, guarded([this] { btnImpressoraClick(); }));
    connect(btnProduto, &QToolButton::clicked, this, guarded([this] { btnProdutoClick(); }));
    connect(chkManual, &QCheckBox::clicked, this, guarded([this] { chkManualClick(); }));
    // The grid announces each opening of its query, so the translation of names runs again after
    // every refresh made by Atualiza_Grids.
    connect(grdPesagemQuarteio, &DBGrid::afterOpen, this, [this] { Q_PesagemQuarteioAfterOpen(); });

    // Leaving one of these four fields starts its check. Because of this, moving the focus in code
    // is not neutral: the function keys in FormKeyDown can set off the exit handling of the field
    // they leave.
    setExitHandler(edtManualID, [this] { edtManualIDExit(); });
    setExitHandler(edtProduto, [this] { edtProdutoExit(); });
    setExitHandler(edtTara, [this] { edtTaraExit(); });
    setExitHandler(cbxEnderecamento, [this] { cbxEnderecamentoExit(); });
    // The form watches the whole application for its key preview: the product field's entry is watched
    // apart, so that it runs once.
    edtProduto->installEventFilter(new AoEntrar(edtProduto, guarded([this] { edtProdutoEnter(); })));
    // The label field shows what it holds in upper case, as it is checked.
    connect(edtManualID, &QLineEdit::textEdited, this, [this](const QString &t) {
        const QString upper = t.toUpper();
        if (upper != t) {
            // setText puts the cursor at the end, so its position is saved and restored; typing a
            // in the middle of 123 to get 12a3 leaves the cursor after the new A. The call does
            // not come back here, because textEdited is sent for the user's edits and not for
            // setText.
            const int pos = edtManualID->cursorPosition();
            edtManualID->setText(upper);
            edtManualID->setCursorPosition(pos);
        }
    });
    connect(btnEstorno, &QToolButton::clicked, this, guarded([this] { btnEstornoClick(); }));
    connect(btnUltimaEtiqueta, &QToolButton::clicked, this, guarded([this] { btnUltimaEtiquetaClick(); }));
    connect(btnSegundaVia, &QToolButton::clicked, this, guarded([this] { btnSegundaViaClick(); }));
}

void TF_QuarteioDetalhe::FormCreate()
{
    TF_Single_Form5::FormCreate();
    AjustaSeparadores();
    m_sessao->vtipoPecaOld = 0;
    m_sessao->vidEspecieOld = 0;
    // Created once per station. FormShow loads the saved printer port through it and FormClose
    // saves the port again, so it has to exist before the station is first shown.
    F_QuarteioImpressora = new TF_QuarteioImpressora(this);
}

// Undoes montaConsultas, and the order is the point: controls first, queries after. The address
// combo goes before its query for the same reason as the grid.
void TF_QuarteioDetalhe::FormDestroy()
{
    delete grdPesagemQuarteio; // its model reads Q_PesagemQuarteio until it goes
    grdPesagemQuarteio = nullptr;
    delete cbxEnderecamento;
    cbxEnderecamento = nullptr;
    // The global may by now belong to another station that is also alive. The parent test limits
    // the deletion to the object this station created.
    if (F_QuarteioImpressora && F_QuarteioImpressora->parent() == this) {
        delete F_QuarteioImpressora;
        F_QuarteioImpressora = nullptr;
    }
    for (Query *q : {Q_PesagemQuarteio, Q_Produto, Q_Tara, Q_MotivoDesclassificacaoProduto, Q_ParametroQuarteioProdutoMotivo,
                     Q_Enderecamento, Q_ParametroNumeroEtiqueta, Q_DadosEtiqueta, Q_ParametoCodigoBarras, Q_ParametroRendimento})
        delete q;
    Q_PesagemQuarteio = nullptr;
}

bool TF_QuarteioDetalhe::pesagemAberta() const
{
    return m_sessao->pesagemAberta();
}

// Prepares the station each time it is shown: settings from the context, then the peripheral
// settings, a clean state, the devices and a reset. A missing setting brings a message but does
// not stop the sequence, so the later steps cannot assume that each session value was filled in.
void TF_QuarteioDetalhe::FormShow()
{
    TF_Single_Form5::FormShow();
    m_fechada = false;
    const RegistroPlanta *par = &m_contexto.servico->parametros();
    const RegistroPlanta *lin = &m_contexto.servico->linha();

    // One parameter decides between two label processes: 1 turns on the first, 2 the second, and
    // another value neither. They are therefore never both on.
    m_sessao->ProcessoEtiqueta = par->fieldByName(QStringLiteral("imprime_etiq_estoque_quartos")).asInteger() == 1;
    m_sessao->ProcessoEtiquetaProduto = par->fieldByName(QStringLiteral("imprime_etiq_estoque_quartos")).asInteger() == 2;
    abreNumeroEtiqueta(lin);
    abreEnderecamento(lin);
    leEnderecoDaLinha(lin);
    m_sessao->id_linha_producao = lin->fieldByName(QStringLiteral("id_linha_producao")).asFloat();
    m_sessao->data_producao = DataServidor();
    avisaLimitePesoMinimo(par);
    leMovimentos(par);
    leLayout(par);
    m_sessao->setOrdemProducao(m_contexto.idTabelaPcp);
    txtOrdemProducao->setText(QString::number(m_sessao->ordemProducao()));
    m_sessao->nomeTerminal = NomeEstacao();
    const qint32 empresa = ConsultasEstacao::idInteiro(lin->fieldByName(QStringLiteral("codigo_empresa")).asFloat());
    const qint32 itemBalanca =
        m_contexto.idParametroBalancaItem;
    // Has to be loaded before the scale is configured and the devices are opened, as
    // abreDispositivosAoMostrar decides from it whether there is a serial port and which kind of
    // reader is used.
    parametroPeriferico = CarregaParametrizacaoPeriferico(empresa, m_sessao->nomeTerminal, itemBalanca);
    ConfiguraBalanca();
    // The three label buttons need both a label process and an active order. They are hidden as
    // well as disabled, and FormKeyDown tests the enabled state before it answers F11.
    const bool etiquetas = (m_sessao->ProcessoEtiqueta || m_sessao->ProcessoEtiquetaProduto) && m_contexto.ativa;
    for (QToolButton *b : {btnUltimaEtiqueta, btnSegundaVia, btnImpressora}) {
        b->setEnabled(etiquetas);
        b->setVisible(etiquetas);
    }
    limpaPesagemAoMostrar();
    abreDispositivosAoMostrar();
    m_sessao->setOrdemProducao(m_contexto.idTabelaPcp);
    txtOrdemProducao->setText(QString::number(m_sessao->ordemProducao()));
    // Comes last so that its state is the one that stays: limpaPesagemAoMostrar set Nova_Pesagem
    // to true, and this call sets it to false and clears the product too.
    ReiniciaPesagem(true);
}

void TF_QuarteioDetalhe::abreNumeroEtiqueta(const RegistroPlanta *lin)
{
    Q_ParametroNumeroEtiqueta->close();
    Q_ParametroNumeroEtiqueta->paramByName(QStringLiteral("codigo_empresa")).setAsFloat(lin->fieldByName(QStringLiteral("codigo_empresa")).asFloat());
    Q_ParametroNumeroEtiqueta->open();
}

// Loads the addresses of the line's production warehouse into the combo. When the line has no
// warehouse, a null or blank value, the query is not opened, and the session then sees haEnderecos
// answer false.
void TF_QuarteioDetalhe::abreEnderecamento(const RegistroPlanta *lin)
{
    const Field almox = lin->fieldByName(QStringLiteral("codigo_almoxarifado_producao"));
    if (almox.isNull() || almox.asString().trimmed().isEmpty()) {
        ModalRunner::error(this, kErro(), QCoreApplication::translate("U_QuarteioDetalhe", "É necessário informar o Almoxarifado de Produção no Cadastro de Linha de Produção! "));
    } else {
        Q_Enderecamento->close();
        Q_Enderecamento->paramByName(QStringLiteral("codigo_almoxarifado")).setAsFloat(almox.asFloat());
        Q_Enderecamento->open();
        cbxEnderecamento->reload();
    }
}

// Selects the line's default address, so it has to follow abreEnderecamento, which loads the
// combo. It also finds the warehouse that address belongs to and gives it to the session as
// codigo_almox; an address not found in the database brings a message and leaves that value as it
// was.
void TF_QuarteioDetalhe::leEnderecoDaLinha(const RegistroPlanta *lin)
{
    const Field endereco = lin->fieldByName(QStringLiteral("id_endereco_almoxarifado"));
    if (endereco.isNull() || endereco.asString().trimmed().isEmpty()) {
        ModalRunner::error(this, kErro(), QCoreApplication::translate("U_QuarteioDetalhe", "É necessário informar o Endereço do Almoxarifado no Cadastro de Linha de Produção! "));
    } else {
        m_sessao->id_endereco_almox = endereco.asFloat();
        cbxEnderecamento->setKeyValue(QVariant(m_sessao->id_endereco_almox));
        Query q;
        q.sql() = SqlEstacao::enderecoDoAlmoxarifado();
        q.paramByName(QStringLiteral("id_endereco_almoxarifado")).setAsFloat(m_sessao->id_endereco_almox);
        q.open();
        if (q.isEmpty())
            ModalRunner::error(this, kErro(), QCoreApplication::translate("U_QuarteioDetalhe", "Endereço do Almoxarifado Inválido"));
        else
            m_sessao->codigo_almox = double(q.fieldByName(QStringLiteral("Codigo_Almoxarifado")).asInteger());
    }
}

void TF_QuarteioDetalhe::avisaLimitePesoMinimo(const RegistroPlanta *par)
{
    const double limite = par->fieldByName(QStringLiteral("limite_peso_minimo_quarteio")).asFloat();
    // The limit is a share of weight, and zero or less is worth a warning but not a refusal: the
    // station goes on with the value it has.
    if (limite <= 0) {
        ExibeMensagem(QCoreApplication::translate("U_QuarteioDetalhe", "Limite de Peso Mínimo muito baixo (%1) informado nos Parâmetros de Produção(Pesagem Quarteio)!\rA abertura de Novas Pesagens pode demorar mais tempo com valores baixos.")
                          .arg(FormatFloat(QStringLiteral("##0.00 %"), limite)),
                      18);
    }
}

// Reads the entry and the exit movement types separately, so a missing one is reported on its own
// and does not keep the other from being set. Null and blank text both count as missing, and the
// session's value then stays unchanged.
void TF_QuarteioDetalhe::leMovimentos(const RegistroPlanta *par)
{
    const Field entrada = par->fieldByName(QStringLiteral("tipo_mov_quarteio_entrada"));
    if (entrada.isNull() || entrada.asString().trimmed().isEmpty()) {
        ModalRunner::error(this, kErro(),
                           QCoreApplication::translate("U_QuarteioDetalhe", "É necessário informar o Tipo de Movimento de Entrada do Quarteio no Cadastro de Parâmetros de Produção! "));
    } else {
        m_sessao->tipo_movimento_entrada = entrada.asFloat();
        // The column is asked for only if the parameter record contains it; without it the
        // movement kind becomes an empty text instead of failing on an unknown field.
        m_sessao->especie_movimento = par->hasField(QStringLiteral("especie_mov_entrada"))
                                ? par->fieldByName(QStringLiteral("especie_mov_entrada")).asString()
                                : QString();
    }
    const Field saida = par->fieldByName(QStringLiteral("tipo_mov_quarteio_saida"));
    if (saida.isNull() || saida.asString().trimmed().isEmpty()) {
        ModalRunner::error(this, kErro(),
                           QCoreApplication::translate("U_QuarteioDetalhe", "É necessário informar o Tipos de Movimento de Saída do Quarteio no Cadastro de Parâmetros de Produção! "));
    } else {
        m_sessao->tipo_movimento_saida = saida.asFloat();
    }
}

// There are three outcomes: no layout gives a message, an active layout is stored in id_layout,
// and an inactive one is reported by its number. In the first and the last case the session keeps
// its earlier layout id.
void TF_QuarteioDetalhe::leLayout(const RegistroPlanta *par)
{
    const Field layout = par->fieldByName(QStringLiteral("layout_quarteio"));
    if (layout.isNull() || layout.asString().trimmed().isEmpty()) {
        ModalRunner::error(this, kErro(),
                           QCoreApplication::translate("U_QuarteioDetalhe", "É necessário configurar o Layout de Etiqueta do Quarteio no Cadastro de Parâmetros de Produção! "));
    } else if (LayoutAtivo(layout.asFloat()) != 0) {
        m_sessao->id_layout = layout.asFloat();
    } else {
        ModalRunner::error(this, kErro(), QCoreApplication::translate("U_QuarteioDetalhe", "O Layout (%1) encontra-se inativo! Por favor, verifique! ").arg(layout.asString()));
    }
}

// Puts the session and the controls into the state of a closed weighing: nothing to confirm, no
// reversal running, tare and automatic weighing locked. btnAbrirPesagemClick unlocks those two the
// first time it runs.
void TF_QuarteioDetalhe::limpaPesagemAoMostrar()
{
    pnlMensagem->show();
    lblMensagem->show();
    lblMensagem->setCaption(QString());
    confirmacao(false);
    m_sessao->Estorno = false;
    m_sessao->PesoMinimoNovaPesagem = 0;
    m_sessao->Nova_Pesagem = true;
    txtProduto->clear();
    chkPesagemAuto->setEnabled(false);
    edtTara->setEnabled(false);
    m_sessao->setPesagemAberta(false);
    corLegenda(btnAbrirPesagem, kAbrir(), "navy");
    edtManualID->setFocus();
    m_sessao->etiqueta_lida = false;
    m_sessao->Pesando = false;
}

void TF_QuarteioDetalhe::abreDispositivosAoMostrar()
{
    // A terminal marked as having no serial port skips the scale, so that showing the station does
    // not try to open a port that is not there.
    if (parametroPeriferico.TerminalSemPortaSerial == 0)
        AbreBalanca();

    // Out of manual mode, its click handler opens the reader (AbreLeitor), warning once if it is missing.
    chkManual->setChecked(parametroPeriferico.TipoLeitor == QLatin1String("L"));
    // setChecked does not send clicked, the signal this handler is connected to, so the handler is
    // called by hand to apply the mode.
    chkManualClick();

    F_QuarteioImpressora->CarregaPortaImpressora(QStringLiteral("F_QuarteioDetalhe"));

    // A sound file that is missing merely silences the player: it is disabled, and Open is not
    // called for it.
    PlayerOK->setEnabled(QFileInfo::exists(PlayerOK->FileName()));
    if (PlayerOK->Enabled())
        PlayerOK->Open();
}

void TF_QuarteioDetalhe::done(int r)
{
    // done can be reached more than once for one closing. The flag is set before FormClose, so
    // even a call made from inside it does not run it twice, and FormShow resets it for the next
    // display. The guard keeps an error in FormClose from stopping the window from closing.
    if (!m_fechada) {
        m_fechada = true;
        ExceptionHook::guard([this] { FormClose(); });
    }
    TF_Single_Form5::done(r);
}

void TF_QuarteioDetalhe::FormClose()
{
    // The session is told to stop weighing before the devices are closed, and the devices are
    // closed before the wait for the labels, so no new reading arrives while the station waits.
    m_sessao->Pesando = false;
    FechaDispositivos();
    // Labels still printing report on this screen and run their statements on its connection: they end
    // first. Every printer route gives up after its own wait, so the bound is only reached by a fault.
    if (!TGeraEtiquetaTesteira::AguardaTermino(kEsperaEtiquetasAoFecharMs))
        qWarning("The station closed while label workers were still running after %d ms.", kEsperaEtiquetasAoFecharMs);
    try {
        // Saving the port is a convenience for the next start. Whatever it throws is written to
        // the log and goes no further, because the station is already on its way out.
        F_QuarteioImpressora->GravaPortaImpressora(QStringLiteral("F_QuarteioDetalhe"));
    } catch (...) {
        qCWarning(lcStation).noquote() << "printer port not saved on close:" << caughtReason();
    }
}

bool TF_QuarteioDetalhe::previewKeyPress(QKeyEvent *event)
{
    // One pass per key: the form's action first, then the key of the control that had the focus when it
    // was pressed (the form may have moved the focus meanwhile).
    QWidget *alvo = activeControl();
    FormKeyDown(event);
    // Asks the product field for its own handling just when it had the focus at the start, even if
    // the form's action has moved it since. A true answer ends the key here; otherwise the base
    // class still gets it, including function keys the form has acted on.
    if (alvo == edtProduto && edtProdutoKeyDown(event))
        return true;
    return TF_Single_Form5::previewKeyPress(event);
}

// The tests are independent and do not consume the key. Calling click on a disabled button does
// nothing, so a locked station ignores F1 or Ctrl+F2 without a test here. With Ctrl held, F2 and
// F3 still move the focus before they press their button.
void TF_QuarteioDetalhe::FormKeyDown(QKeyEvent *event)
{
    const int key = event->key();
    const bool ctrl = event->modifiers().testFlag(Qt::ControlModifier);
    ExceptionHook::guard([&] {
        if (key == Qt::Key_F1)
            btnAbrirPesagem->click();
        if (key == Qt::Key_F2) {
            chkManual->setFocus();
            if (ctrl)
                btnEstorno->click();
        }
        if (key == Qt::Key_F3) {
            edtProduto->setFocus();
            if (ctrl)
                btnUltimaEtiqueta->click();
        }
        if (key == Qt::Key_F4)
            cbxEnderecamento->setFocus();
        if (key == Qt::Key_F5 && btnConfirma->isEnabled())
            btnConfirma->click();
        if (key == Qt::Key_F6) {
            // Switches the mode from code, which sends toggled but not clicked; the handler is
            // therefore called here, as when the station is shown.
            chkManual->setChecked(!chkManual->isChecked());
            chkManualClick();
        }
        if (key == Qt::Key_F8)
            edtTara->setFocus();
        if (key == Qt::Key_F10 && btnSegundaViaGarrao->isVisible())
            btnSegundaViaGarrao->click();
        if (key == Qt::Key_F11 && btnSegundaVia->isEnabled())
            btnSegundaVia->click();
    });
}


// Takes finished texts and does no arithmetic. Empty strings blank the display when the weighing
// is closed, and 0.000 marks an open or reset one.
void TF_QuarteioDetalhe::mostraPesos(const QString &bruto, const QString &tara, const QString &liquido)
{
    txtPesoBruto->setText(bruto);
    txtTara->setText(tara);
    txtPesoLiquido->setText(liquido);
}

// The session's permission, the lamp and the button have to agree, so they are changed together
// here. F5 depends on the result, as FormKeyDown tests whether the button is enabled.
void TF_QuarteioDetalhe::confirmacao(bool ligada)
{
    m_sessao->setPodeConfirmar(ligada);
    if (ligada)
        LedConfirma->setEnabled(true);
    LedConfirma->setLigado(ligada);
    btnConfirma->setEnabled(ligada);
}

void TF_QuarteioDetalhe::btnSegundaViaGarraoClick()
{
    SegundaViaGarrao(this);
}

// Switches between open and closed weighing. Both directions unlock tare and automatic weighing,
// clear the label field and end with chkManualClick, which applies the manual or reader mode to
// the new state. The session flag is changed before the captions in both branches.
void TF_QuarteioDetalhe::btnAbrirPesagemClick()
{
    if (!btnAbrirPesagem->isEnabled())
        return;
    chkPesagemAuto->setEnabled(true);
    edtTara->setEnabled(true);
    edtManualID->clear();
    edtManualID->setFocus();
    if (m_sessao->pesagemAberta()) {
        m_sessao->setPesagemAberta(false);
        corLegenda(btnAbrirPesagem, kAbrir(), "green");
        m_sessao->Nova_Pesagem = false;
        m_sessao->Pesando = false;
        lblPesagemDesativada->setText(QCoreApplication::translate("U_QuarteioDetalhe", "Pesagem Desativada"));
        // The label is outside the display's layout, so it is fitted to the panel as it measures
        // now and raised above the weights. The texts beneath are emptied as well, so no old
        // weight remains in the display.
        lblPesagemDesativada->setGeometry(0, 0, pnlPesagem->width() - 4, pnlPesagem->height());
        lblPesagemDesativada->show();
        lblPesagemDesativada->raise();
        lblPesoBruto->clear();
        lblTara->clear();
        lblPesoLiquido->clear();
        mostraPesos(QString(), QString(), QString());
    } else {
        m_sessao->setPesagemAberta(true);
        corLegenda(btnAbrirPesagem, kEncerrar(), "red");
        m_sessao->Nova_Pesagem = true;
        m_sessao->Pesando = false;
        lblPesagemDesativada->hide();
        lblPesoBruto->setText(QCoreApplication::translate("U_QuarteioDetalhe", "Peso Bruto"));
        lblTara->setText(QCoreApplication::translate("U_QuarteioDetalhe", "Tara"));
        lblPesoLiquido->setText(QCoreApplication::translate("U_QuarteioDetalhe", "Líquido"));
        mostraPesos(QStringLiteral("0.000"), QStringLiteral("0.000"), QStringLiteral("0.000"));
    }
    chkManualClick();
}

// Gets the station ready for the next piece: refreshes the day's grid, makes the session forget
// the carcass and clears its data from the screen. With LimpaProduto false the product stays, so
// several pieces of one product can follow each other; with true it is cleared and the field
// becomes read-only. It does not call setPesagemAberta, so an open weighing is not closed from
// here.
void TF_QuarteioDetalhe::ReiniciaPesagem(bool LimpaProduto)
{
    Atualiza_Grids();
    m_sessao->esqueceCarcaca();
    AjustaSeparadores();
    // The focus goes to the label field if the operator can really type there and the terminal's
    // reader type is L; otherwise it stays where it is.
    if (edtManualID->isVisible() && edtManualID->isEnabled() && !edtManualID->isReadOnly() && parametroPeriferico.TipoLeitor == QLatin1String("L"))
        edtManualID->setFocus();
    Q_DadosEtiqueta->close();
    DBText1->clear();
    DBText2->clear();
    DBText3->clear();
    DBText4->clear();
    DBText5->clear();
    DBText6->clear();
    txtProdutoEstoquet->clear();
    if (LimpaProduto) {
        edtProduto->clear();
        btnProduto->setEnabled(false);
        edtProduto->setReadOnly(true);
        corDeFundo(edtProduto, false);
        txtProduto->clear();
    }
    m_sessao->erro = false;
    m_sessao->Pesando = false;
    m_sessao->Nova_Pesagem = false;
    lblPesagemDesativada->hide();
    lblPesagemDesativada->clear();
    lblPesoBruto->setText(QCoreApplication::translate("U_QuarteioDetalhe", "Peso Bruto"));
    lblTara->setText(QCoreApplication::translate("U_QuarteioDetalhe", "Tara"));
    lblPesoLiquido->setText(QCoreApplication::translate("U_QuarteioDetalhe", "Líquido"));
    mostraPesos(QStringLiteral("0.000"), QStringLiteral("0.000"), QStringLiteral("0.000"));
    confirmacao(false);
    lblMensagem->setCaption(QString());
    edtManualID->clear();
}

// Lists the pieces of the day, line and order in the context. These were fixed when the station
// was opened, so a change in the list screen afterwards does not reach this grid. Both date limits
// must be set together: day and next day, or two typed nulls for an invalid date.
void TF_QuarteioDetalhe::Atualiza_Grids()
{
    const QDate dia = m_contexto.dataMovimento;
    if (dia.isValid()) {
        Q_PesagemQuarteio->paramByName(QStringLiteral("data_movimentacao")).setAsDate(dia);
        Q_PesagemQuarteio->paramByName(QStringLiteral("data_movimentacao_fim")).setAsDate(dia.addDays(1));
    } else {
        Q_PesagemQuarteio->paramByName(QStringLiteral("data_movimentacao")).clear(FieldType::Date);
        Q_PesagemQuarteio->paramByName(QStringLiteral("data_movimentacao_fim")).clear(FieldType::Date);
    }
    Q_PesagemQuarteio->paramByName(QStringLiteral("linha_producao")).setAsFloat(m_contexto.servico->idLinhaProducao());
    Q_PesagemQuarteio->paramByName(QStringLiteral("id_tabela_pcp")).setAsFloat(m_contexto.idTabelaPcp);
    grdPesagemQuarteio->open();
}

void TF_QuarteioDetalhe::Q_PesagemQuarteioAfterOpen()
{
    // The weight field's own format; the grid's weight column keeps its three decimals over it.
    grdPesagemQuarteio->queryModel()->setFieldDisplayFormat(QStringLiteral("PESO"), QStringLiteral("##,###,##0.0"));
    // Origins and weighing kinds come named by the statement; the grid shows them in the operator's language.
    // The grid is refreshed after every piece: only a name the catalogue changes is written back (none in
    // Portuguese), each of the few names translated once.
    QueryModel *linhas = grdPesagemQuarteio->queryModel();
    // Remembers the translations for this one refresh. With 300 rows, two origins and two weighing
    // kinds there are 600 cells but just four calls to NomeDaConsulta.
    QHash<QString, QString> traduzidos;
    for (int linha = 0; linha < linhas->rowCount(); ++linha) {
        for (const QString campo : {QStringLiteral("DESC_ORIGEM"), QStringLiteral("DESC_PESAGEM")}) {
            const QString nome = linhas->value(linha, campo).toString();
            auto t = traduzidos.constFind(nome);
            if (t == traduzidos.cend())
                t = traduzidos.insert(nome, NomeDaConsulta(nome));
            // Writing into the model is skipped when the translation equals the name already
            // there, which spares the grid needless updates.
            if (*t != nome)
                linhas->setValue(linha, campo, *t);
        }
    }
}

// Messages ------------------------------------------------------------------------------------------

void TF_QuarteioDetalhe::MensagemPainel(const QString &texto, int tamanho)
{
    // The two message methods differ in the form they ask for, panel or line. Both wrap the text
    // as a Recusa, the type the session's refusals use, so these messages reach the operator
    // through the same presenter.
    m_apresentador->mostra(Recusa{texto, Recusa::Forma::Painel, tamanho, false, {}, {}});
}

void TF_QuarteioDetalhe::MensagemLinha(const QString &texto, int tamanho)
{
    m_apresentador->mostra(Recusa{texto, Recusa::Forma::Linha, tamanho, false, {}, {}});
}
