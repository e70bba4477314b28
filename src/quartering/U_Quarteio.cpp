/*
 * Lists the quartered pieces weighed on one production line and day, totalled per product, and
 * opens the weighing station from that list. The current record of Q_Linha and the date field
 * drive the search in B_LocalizaClick, which fills the grid and reads the terminal's scale
 * settings. btnPesagemClick looks up the active order and keeps the result in members such as
 * id_tabela_pcp and ativa; contextoEstacao then copies these into the values the station works
 * with, so the lookup has to come first. Queries are created before the widgets that read them,
 * and the destructor removes the grid before its query.
 */
#include "U_Quarteio.h"

#include "DBGrid.h"
#include "DBLookupComboBox.h"
#include "DateEdit.h"
#include "ExceptionHook.h"
#include "HabilitaControles.h"
#include "ModalRunner.h"
#include "Query.h"
#include "RotinasBD.h"
#include "ServicoParametros.h"
#include "U_ImpressaoEtiquetaInternaGRF.h"
#include "U_MensagemPadrao.h"
#include "U_QuarteioDetalhe.h"

#include <QAction>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QScopeGuard>
#include <QTimer>
#include <QToolButton>
#include <memory>
#include <QCoreApplication>

// The station's constructor without a context reads this pointer to find the list screen. The
// screen's own constructor does not set it; the destructor clears it if it still points to the
// screen being destroyed.
TF_Quarteio *F_Quarteio = nullptr;

namespace {
// Two sections separated by a semicolon: the second one is for negative values, so that -1.5 shows
// as (1.500) instead of carrying a minus sign.
const QString kFormatoPeso = QStringLiteral(",0.000;(,0.000)");
const Qt::Alignment kDireita = Qt::AlignRight | Qt::AlignVCenter;
const Qt::Alignment kEsquerda = Qt::AlignLeft | Qt::AlignVCenter;
} // namespace

QString TF_Quarteio::mensagemVersaoEstoque()
{
    return QCoreApplication::translate("U_Quarteio", "Operação não permitida para Versão de Controle de Estoque diferente de 2!");
}

QString TF_Quarteio::mensagemBalanca(const QString &terminal)
{
    return QCoreApplication::translate("U_Quarteio", "Terminal: %1. É necessário parametrizar a Balança / Leitor para esta estação!").arg(terminal);
}

QString TF_Quarteio::mensagemSemData()
{
    return QCoreApplication::translate("U_Quarteio", "Não é possível iniciar a pesagem! \rInforme uma Data de Movimento!");
}

QString TF_Quarteio::mensagemSemOrdem(const QString &idLinha, const QString &descricaoLinha)
{
    // Both values go into one arg call, which replaces %1 and %2 in a single pass. With two
    // chained calls, a line id that itself contained %2 would be filled in by the second call.
    return QCoreApplication::translate("U_Quarteio", "Não é possível iniciar a pesagem! \rNão existe Ordem de Produção Tendal ativa  para a linha %1 - %2 !")
        .arg(idLinha, descricaoLinha);
}

namespace {

// Gives the lines the user may pick: active, of process type T, in a permitted company and
// assigned to that user. The columns beyond id and description are needed too, because the
// selected record travels to the station, which reads its company, warehouse and address from it.
QStringList sqlLinha()
{
    return {
            QStringLiteral("SELECT l.id_linha_producao, l.codigo_empresa, l.descricao, l.codigo_fabrica,"),
            QStringLiteral("       l.codigo_almoxarifado_producao, l.id_endereco_almoxarifado, l.dias_limite_data_abate"),
            QStringLiteral("  FROM kelda_pcp.linha_producao l"),
            QStringLiteral("  JOIN kelda_fis.empresa e ON l.codigo_empresa = e.codigo_empresa"),
            QStringLiteral("  JOIN kelda_pcp.usuario_linha_producao u ON l.Id_Linha_Producao = u.Id_Linha_Producao"),
            QStringLiteral(" WHERE L.ATIVA = 1"),
            QStringLiteral("   AND permissao_empresa(e.codigo_empresa) = 1"),
            QStringLiteral("   AND l.tipo_processo = 'T'"),
            QStringLiteral("   AND u.usuario = TRIM(kelda_user())"),
            QStringLiteral(" ORDER BY l.descricao"),
    };
}

QStringList sqlLinhaPadrao()
{
    return {
            QStringLiteral("SELECT id_linha_producao"),
            QStringLiteral("  FROM kelda_pcp.linha_producao"),
            QStringLiteral(" WHERE permissao_empresa(codigo_empresa) = 1"),
            QStringLiteral("   AND codigo_empresa = :codigo_empresa"),
            QStringLiteral("   AND tipo_processo = 'T'"),
    };
}

// One row per product. Gross weight is rebuilt as net plus tare, so a piece with peso 80.5 and
// tara 2.0 adds 82.5 to the gross and 80.5 to the net. Reversed pieces are left out by
// Data_Estorno IS NULL. The lot is joined with LEFT JOIN, so a piece without an entry lot still
// counts, as one piece.
QStringList sqlQuarteio()
{
    return {
            QStringLiteral("SELECT *"),
            QStringLiteral("  FROM (SELECT SUM(COALESCE(Q.peso, 0) + COALESCE(Q.Tara, 0)) peso_bruto,"),
            QStringLiteral("               SUM(COALESCE(LE.quantidade, 1)) qtd_pecas,"),
            QStringLiteral("               SUM(COALESCE(Q.Peso, 0)) peso_liquido,"),
            QStringLiteral("               P.Codigo_Produto,"),
            QStringLiteral("               P.Descricao,"),
            QStringLiteral("               :Data_Movimentacao data_movimentacao"),
            QStringLiteral("          FROM Kelda_Pcp.Quarteio Q"),
            QStringLiteral("          JOIN Kelda_Ven.Produto P ON P.Sequencial_Produto = Q.Sequencial_Produto"),
            QStringLiteral("          JOIN Kelda_Mat.Almoxarifado A ON A.Codigo_Almoxarifado = Q.Codigo_Almoxarifado"),
            QStringLiteral("          JOIN Kelda_Mat.Endereco_Almoxarifado E ON E.Id_Endereco_Almoxarifado = Q.Id_Endereco_Almoxarifado"),
            QStringLiteral("          JOIN Kelda_Pcp.Linha_Producao L ON L.Id_Linha_Producao = Q.Id_Linha_Producao"),
            QStringLiteral("          LEFT JOIN Kelda_Pcp.Lote_Entrada LE ON LE.Id_Lote_Entrada = Q.Id_Lote_Entrada"),
            QStringLiteral("         WHERE Q.Data_Estorno IS NULL"),
            QStringLiteral("           AND Q.origem = 'Q'"),
            QStringLiteral("           AND A.Codigo_Empresa = :codigo_empresa"),
            // A range on the day rather than the day of each record, so that the line and date index is used.
            QStringLiteral("           AND Q.Data_Movimentacao >= :Data_Movimentacao AND Q.Data_Movimentacao < :Data_Movimentacao_Fim"),
            QStringLiteral("           AND Q.Id_Linha_Producao = :linha_producao"),
            QStringLiteral("         GROUP BY P.Codigo_Produto, P.Descricao) X"),
            QStringLiteral(" ORDER BY descricao"),
    };
}

// The LEFT JOINs keep the station's row even when no scale item is attached to it; the item id
// then comes back as 0 and ROTINA as F. PADRAO is null in that row, so COALESCE(PBI.PADRAO, 1) = 1
// lets it through, where a bare comparison with 1 would drop it.
QStringList sqlParametroBalanca()
{
    return {
            QStringLiteral("SELECT P.*,"),
            QStringLiteral("       B.NOME_MODELO_BALANCA,"),
            QStringLiteral("       COALESCE(B.ROTINA, 'F') ROTINA,"),
            QStringLiteral("       COALESCE(PBI.ID_PARAMETRO_BALANCA_ITEM, 0) ID_PARAMETRO_BALANCA_ITEM"),
            QStringLiteral("  FROM KELDA_PCP.PARAMETRO_BALANCA P"),
            QStringLiteral("  LEFT JOIN KELDA_PCP.PARAMETRO_BALANCA_ITEM PBI ON P.ID_PARAMETRO_BALANCA = PBI.ID_PARAMETRO_BALANCA"),
            QStringLiteral("  LEFT JOIN KELDA_PCP.BALANCA B ON PBI.ID_BALANCA = B.ID_BALANCA"),
            QStringLiteral(" WHERE P.CODIGO_EMPRESA = :CODIGO_EMPRESA"),
            QStringLiteral("   AND P.ESTACAO = :ESTACAO"),
            QStringLiteral("   AND COALESCE(PBI.PADRAO, 1) = 1"),
    };
}

} // namespace

// Builds the screen in a fixed order: the queries come first because the combo and the grid
// receive them as constructor arguments, and the signals come after the widgets they connect.
// FormCreate runs last, and being called from a constructor it resolves to this class's version,
// not to that of a class derived from it.
TF_Quarteio::TF_Quarteio(QWidget *parent) : TF_Consult_Form5(parent)
{
    setObjectName(QStringLiteral("F_Quarteio"));
    setWindowTitle(QCoreApplication::translate("U_Quarteio", "Pesagem do Quarteio"));
    // Enter keeps its meaning in the controls of this screen; Esc still closes it.
    setKeyPreview(false);
    resize(820, 560);

    B_Localiza->setToolTip(QCoreApplication::translate("U_Quarteio", "Localiza um registro"));
    b_detalhe->hide();
    b_imprime->hide();
    ToolButton2 = addToolbarDivider(ToolBar1, QStringLiteral("ToolButton2"));
    btnPesagem = addSpeedButton(ToolBar1, QStringLiteral("btnPesagem"), QCoreApplication::translate("U_Quarteio", "&Pesagem"),
                                QCoreApplication::translate("U_Quarteio", "Realiza pesagem"), QStyle::SP_MediaPlay, 86);
    B_CarregarGRF = addSpeedButton(ToolBar1, QStringLiteral("B_CarregarGRF"), QCoreApplication::translate("U_Quarteio", "&Carregar GRF"), QString(),
                                   QStyle::SP_ArrowUp, 117);

    montaConsultas();
    montaFiltros();
    montaGrade();
    montaMenu();
    ligaEventos();
    FormCreate();
}

// Creates the queries and gives them their statements without opening them; FormShow and the
// handlers do that once the parameters are known. They get no parent here, so the destructor
// deletes them by hand, and a query added here must be added to its list as well.
void TF_Quarteio::montaConsultas()
{
    Q_Linha = new Query(QStringLiteral("Data_Base"));
    Q_Linha->sql() = sqlLinha();
    Q_LinhaPadrao = new Query(QStringLiteral("Data_Base"));
    Q_LinhaPadrao->sql() = sqlLinhaPadrao();
    Q_Quarteio = new Query(QStringLiteral("Data_Base"));
    Q_Quarteio->sql() = sqlQuarteio();
    Q_Parametro_Balanca = new Query(QStringLiteral("Data_Base"));
    Q_Parametro_Balanca->sql() = sqlParametroBalanca();
    Q_Parametros = new Query(QStringLiteral("Data_Base"));
    Q_Parametros->setKeepPrepared(true); // the station reopens it for every label
    Q_Parametros->sql() = ServicoParametros::sqlParametros();
    Q_DireitosUsuarioEstorno = new Query(QStringLiteral("Data_Base"));
    Q_DireitosUsuarioEstorno->sql() = ServicoParametros::sqlDireitosUsuarioEstorno();
}

void TF_Quarteio::montaFiltros()
{
    pnlTopo = new QFrame(clientArea());
    pnlTopo->setObjectName(QStringLiteral("pnlTopo"));
    pnlTopo->setFixedHeight(69);
    auto *topo = new QGridLayout(pnlTopo);
    topo->setContentsMargins(8, 6, 8, 6);
    topo->setVerticalSpacing(2);
    Label5 = new QLabel(QCoreApplication::translate("U_Quarteio", "Linha"), pnlTopo);
    Label5->setObjectName(QStringLiteral("Label5"));
    // The id is the key and the description is the text shown. The other methods do not ask the
    // combo for the chosen line: they read company and line from the current record of Q_Linha,
    // which therefore has to follow the selection.
    cmbLinha = new DBLookupComboBox(Q_Linha, QStringLiteral("ID_LINHA_PRODUCAO"), QStringLiteral("DESCRICAO"), pnlTopo);
    cmbLinha->setObjectName(QStringLiteral("cmbLinha"));
    cmbLinha->setMinimumWidth(320);
    Label1 = new QLabel(QCoreApplication::translate("U_Quarteio", "Data Movimento"), pnlTopo);
    Label1->setObjectName(QStringLiteral("Label1"));
    edtDataMovimento = new DateEdit(pnlTopo);
    edtDataMovimento->setObjectName(QStringLiteral("edtDataMovimento"));
    edtDataMovimento->setFixedWidth(130);
    topo->addWidget(Label5, 0, 0);
    topo->addWidget(cmbLinha, 1, 0);
    topo->addWidget(Label1, 0, 1);
    topo->addWidget(edtDataMovimento, 1, 1);
    // The empty third column and third row take the spare room, which keeps the two filters
    // together in the upper left corner.
    topo->setColumnStretch(2, 1);
    topo->setRowStretch(2, 1);
    clientLayout()->addWidget(pnlTopo);
}

void TF_Quarteio::montaGrade()
{
    grdQuarteio = new DBGrid(Q_Quarteio, clientArea());
    grdQuarteio->setObjectName(QStringLiteral("grdQuarteio"));
    grdQuarteio->setColumns({
        {QStringLiteral("CODIGO_PRODUTO"), QCoreApplication::translate("U_Quarteio", "Produto"), 80, {}, kEsquerda},
        {QStringLiteral("DESCRICAO"), QCoreApplication::translate("U_Quarteio", "Descrição"), 345, {}, kEsquerda},
        {QStringLiteral("QTD_PECAS"), QCoreApplication::translate("U_Quarteio", "Qtde. Peças"), 100, QStringLiteral("0.0"), kDireita},
        {QStringLiteral("PESO_BRUTO"), QCoreApplication::translate("U_Quarteio", "Peso Bruto"), 105, kFormatoPeso, kDireita},
        {QStringLiteral("PESO_LIQUIDO"), QCoreApplication::translate("U_Quarteio", "Peso Líquido"), 105, kFormatoPeso, kDireita},
    });
    // The stretch factor gives the grid the height left under the filter panel, whose height is
    // fixed.
    clientLayout()->addWidget(grdQuarteio, 1);
    // Read from the weighing floor: the filters and the list a size larger than the toolbar.
    QFont legivel = font();
    // pointSize returns -1 for a font set in pixels, so the floor of 9 also covers that case: a
    // font of 8 or -1 becomes 11, one of 10 becomes 12.
    legivel.setPointSize(qMax(legivel.pointSize(), 9) + 2);
    pnlTopo->setFont(legivel);
    grdQuarteio->setFont(legivel);
    grdQuarteio->horizontalHeader()->setFont(legivel);
}

void TF_Quarteio::montaMenu()
{
    Localizar1 = new QAction(QCoreApplication::translate("U_Quarteio", "&Localizar"), this);
    Localizar1->setObjectName(QStringLiteral("Localizar1"));
    Pesagem1 = new QAction(QCoreApplication::translate("U_Quarteio", "&Pesagem"), this);
    Pesagem1->setObjectName(QStringLiteral("Pesagem1"));
    PopupMenu3->addAction(Localizar1);
    PopupMenu3->addAction(Pesagem1);
}

// Qt does not support an exception leaving a slot, and these handlers run database statements, so
// they are connected through guarded. A new handler should be wrapped in the same way.
void TF_Quarteio::ligaEventos()
{
    using ExceptionHook::guarded;
    connect(btnPesagem, &QToolButton::clicked, this, guarded([this] { btnPesagemClick(); }));
    connect(B_CarregarGRF, &QToolButton::clicked, this, guarded([this] { B_CarregarGRFClick(); }));
    connect(cmbLinha, &DBLookupComboBox::closeUp, this, guarded([this] { cmbLinhaCloseUp(); }));
    connect(Localizar1, &QAction::triggered, this, guarded([this] { Localizar1Click(); }));
    connect(Pesagem1, &QAction::triggered, this, guarded([this] { Pesagem1Click(); }));
}

// Takes a snapshot of what the station needs. It reads the rows on which Q_Linha and Q_Parametros
// stand at this moment, so the caller must have the right line selected and the parameters opened
// for that line's company, as btnPesagemClick does before calling it.
ContextoEstacao TF_Quarteio::contextoEstacao() const
{
    ContextoEstacao c;
    c.servico = std::make_shared<ServicoParametros>(RegistroPlanta::daLinhaAtual(*Q_Linha), RegistroPlanta::daLinhaAtual(*Q_Parametros));
    c.dataMovimento = edtDataMovimento->date();
    // The station's scale settings row, when this screen has read it.
    const RegistroPlanta balanca = RegistroPlanta::daLinhaAtual(*Q_Parametro_Balanca);
    // Without this field the context keeps its own default for the scale item. A station that has
    // a settings row but no scale item brings 0 from the statement's COALESCE.
    if (balanca.hasField(QStringLiteral("ID_PARAMETRO_BALANCA_ITEM")))
        c.idParametroBalancaItem = ConsultasEstacao::idInteiro(balanca.fieldByName(QStringLiteral("ID_PARAMETRO_BALANCA_ITEM")).asFloat());
    c.idTabelaPcp = id_tabela_pcp;
    c.idFamilia = id_familia;
    c.codigoFamilia = codigo_familia;
    c.descricaoFamilia = descricao_familia;
    c.ativa = ativa;
    return c;
}

// A station opened without its context is the one the module's list screen opens.
TF_QuarteioDetalhe::TF_QuarteioDetalhe(QWidget *parent)
    : TF_QuarteioDetalhe(F_Quarteio ? F_Quarteio->contextoEstacao() : ContextoEstacao(), parent)
{
}

TF_Quarteio::~TF_Quarteio()
{
    // Another instance may have taken over the global pointer, so it is cleared just when it still
    // refers to this one.
    if (F_Quarteio == this)
        F_Quarteio = nullptr;
    delete grdQuarteio; // the grid's model reads Q_Quarteio until it goes
    grdQuarteio = nullptr;
    for (Query *q : {Q_Linha, Q_LinhaPadrao, Q_Quarteio, Q_Parametro_Balanca, Q_Parametros, Q_DireitosUsuarioEstorno})
        delete q;
}

void TF_Quarteio::FormCreate()
{
    TF_Consult_Form5::FormCreate();
    const QVariant versao = ValorConfig(QStringLiteral("VERSAO_CONTROLE_ESTOQUE"));
    if (versao.isNull() || versao.toDouble() != 2) {
        ModalRunner::error(this, QCoreApplication::translate("U_Quarteio", "Erro"), mensagemVersaoEstoque());
        m_fecharAoExibir = true;
    }
}

void TF_Quarteio::showEvent(QShowEvent *event)
{
    TF_Consult_Form5::showEvent(event);
    // A zero timer puts the close off until the event loop runs again, when the show event has
    // been dealt with. With this as its context object, the call is dropped if the screen is
    // destroyed first.
    if (m_fecharAoExibir)
        QTimer::singleShot(0, this, [this] { close(); });
}

// The order matters: the terminal name is read first because the search looks up the scale
// settings with it, and the lines are loaded before the default line can be selected. The date is
// set before B_LocalizaClick so that the first list shows the server's current day.
void TF_Quarteio::FormShow()
{
    nomeTerminal = NomeEstacao().toLatin1();
    Q_Linha->close();
    Q_Linha->open();
    cmbLinha->reload();

    Q_LinhaPadrao->close();
    Q_LinhaPadrao->paramByName(QStringLiteral("codigo_empresa")).setAsFloat(EmpresaAtual().toDouble());
    Q_LinhaPadrao->open();
    // When the company has no line of process type T, the combo keeps the selection reload left it
    // with. When it has several, the first row returned is used.
    if (!Q_LinhaPadrao->isEmpty())
        cmbLinha->setKeyValue(Q_LinhaPadrao->fieldByName(QStringLiteral("id_linha_producao")).value());

    edtDataMovimento->setDate(DataServidor().date());
    B_LocalizaClick();
    reabreParametros(EmpresaAtual().toDouble());
}

// Closing first makes the query run again with the new company. It stays open on its row
// afterwards, because contextoEstacao and B_CarregarGRFClick read from it. The company differs by
// caller: the current one on showing and for the label layout, the line's own one for a weighing.
void TF_Quarteio::reabreParametros(double codigoEmpresa)
{
    Q_Parametros->close();
    Q_Parametros->paramByName(QStringLiteral("codigo_empresa")).setAsFloat(codigoEmpresa);
    Q_Parametros->open();
}

// Reruns the list and then the scale settings for the line that is current in Q_Linha. The
// toolbar, the menu, the closing of the line combo, the first display and the return from the
// station all come through here.
void TF_Quarteio::B_LocalizaClick()
{
    TF_Consult_Form5::B_LocalizaClick();
    const double empresa = Q_Linha->fieldByName(QStringLiteral("codigo_empresa")).asFloat();
    const double linha = Q_Linha->fieldByName(QStringLiteral("id_linha_producao")).asFloat();

    Q_Quarteio->close();
    Q_Quarteio->paramByName(QStringLiteral("Codigo_Empresa")).setAsFloat(empresa);
    const QDate data = edtDataMovimento->date();
    if (data.isValid()) {
        Q_Quarteio->paramByName(QStringLiteral("Data_Movimentacao")).setAsDate(data);
        // The end is the following day and is excluded by the statement: for 31 January the range
        // runs from 31 January up to, but not including, 1 February, so times during the day are
        // covered.
        Q_Quarteio->paramByName(QStringLiteral("Data_Movimentacao_Fim")).setAsDate(data.addDays(1));
    } else {
        // An invalid date becomes a typed null in both limits. A comparison with null is not true
        // in SQL, so the grid comes out empty instead of listing all days.
        Q_Quarteio->paramByName(QStringLiteral("Data_Movimentacao")).clear(FieldType::Date);
        Q_Quarteio->paramByName(QStringLiteral("Data_Movimentacao_Fim")).clear(FieldType::Date);
    }
    Q_Quarteio->paramByName(QStringLiteral("linha_producao")).setAsFloat(linha);
    grdQuarteio->open();

    Q_Parametro_Balanca->close();
    Q_Parametro_Balanca->paramByName(QStringLiteral("Estacao")).setAsString(QString::fromLatin1(nomeTerminal));
    Q_Parametro_Balanca->paramByName(QStringLiteral("Codigo_Empresa")).setAsFloat(empresa);
    Q_Parametro_Balanca->open();
    // This is a warning, not a stop: the grid already holds its result, and the message returns
    // with each search while the terminal has no settings row for the line's company.
    if (Q_Parametro_Balanca->isEmpty())
        ModalRunner::error(this, QCoreApplication::translate("U_Quarteio", "Erro"), mensagemBalanca(QString::fromLatin1(nomeTerminal)));
}

// Opens the station in three steps: check the date, read the parameters and the active order of
// the selected line, then show the station modally with the resulting context. A missing date ends
// the method early; a missing order does not, it just leaves ativa false.
void TF_Quarteio::btnPesagemClick()
{
    if (edtDataMovimento->displayText() == DateEdit::emptyMask()) {
        ExibeMensagemPadrao(mensagemSemData(), 27, true);
        ativa = false;
        edtDataMovimento->setFocus();
        return;
    }

    // Cleared before the lookup so that an order found for an earlier line is not passed on when
    // this line has none.
    id_tabela_pcp = 0;
    id_familia = 0;
    reabreParametros(Q_Linha->fieldByName(QStringLiteral("codigo_empresa")).asFloat());
    ativa = true;

    Query ordem;
    // An order counts as active when its history row has situation A and no end date. DISTINCT
    // merges repeated history rows of one table, and the family's groups are joined into one text
    // cut at 100 characters. Should several orders qualify, the code below takes the first row.
    ordem.sql() = {
        QStringLiteral("SELECT DISTINCT h.id_tabela_pcp, t.id_familia, f.descricao, f.codigo_familia,"),
        QStringLiteral("       (SELECT substr(string_agg(g.codigo_grupo || ' - ' || g.descricao, ','), 1, 100)"),
        QStringLiteral("          FROM kelda_pcp.grupo g"),
        QStringLiteral("         WHERE g.id_familia = t.id_familia) descricao_grupos"),
        QStringLiteral("  FROM kelda_pcp.historico_horas_tabela_pcp h"),
        QStringLiteral("  JOIN kelda_pcp.tabela_pcp t ON t.id_tabela_pcp = h.id_tabela_pcp"),
        QStringLiteral("  JOIN kelda_pcp.familia f ON f.id_familia = t.id_familia"),
        QStringLiteral(" WHERE t.origem = 'T'"),
        QStringLiteral("   AND h.situacao = 'A'"),
        QStringLiteral("   AND t.id_linha_producao = :id_linha_producao"),
        QStringLiteral("   AND h.data_fim IS NULL"),
    };
    ordem.paramByName(QStringLiteral("id_linha_producao")).setAsFloat(Q_Linha->fieldByName(QStringLiteral("id_linha_producao")).asFloat());
    ordem.open();
    if (!ordem.isEmpty()) {
        id_tabela_pcp = ConsultasEstacao::idInteiro(ordem.fieldByName(QStringLiteral("id_tabela_pcp")).asFloat());
        id_familia = ConsultasEstacao::idInteiro(ordem.fieldByName(QStringLiteral("id_familia")).asFloat());
        descricao_familia = ordem.fieldByName(QStringLiteral("descricao")).asString();
        codigo_familia = ordem.fieldByName(QStringLiteral("codigo_familia")).asString();
        descricao_grupos = ordem.fieldByName(QStringLiteral("descricao_grupos")).asString();
    } else {
        ExibeMensagemPadrao(mensagemSemOrdem(Q_Linha->fieldByName(QStringLiteral("id_linha_producao")).asString(),
                                             Q_Linha->fieldByName(QStringLiteral("descricao")).asString()),
                            27, true);
        ativa = false;
    }

    // The station opens in both cases; without an active order every control but Sair is locked.
    auto *estacao = new TF_QuarteioDetalhe(contextoEstacao(), this);
    F_QuarteioDetalhe = estacao;
    // Runs on every way out of this method, an exception included. The pointer is cleared if it is
    // still this station, and deleteLater leaves the deletion to the event loop, so events still
    // on their way to the station do not meet a deleted object.
    const auto libera = qScopeGuard([estacao] {
        if (F_QuarteioDetalhe == estacao)
            F_QuarteioDetalhe = nullptr;
        estacao->deleteLater();
    });
    HabilitaControles(estacao, ativa);
    // These two calls must follow HabilitaControles, because they set single controls that it may
    // just have switched the other way.
    estacao->btnUltimaEtiqueta->setEnabled(ativa);
    estacao->B_Sair->setEnabled(true);
    estacao->showModal();
    // The station may have recorded or reversed pieces, so the totals are read again once it has
    // closed.
    B_LocalizaClick();
}

void TF_Quarteio::B_CarregarGRFClick()
{
    reabreParametros(EmpresaAtual().toDouble());
    LimpaClausulaIn(99);
    // The list under number 99 is cleared on the line above before the layout is put in, so a
    // layout from an earlier click does not stay beside the new one.
    InsereClausulaIn(99, QVariant(Q_Parametros->fieldByName(QStringLiteral("layout_quarteio")).asFloat()));
    // The unique_ptr deletes the window when the method ends, which is after showModal returns; it
    // does not wait for the parent to be destroyed.
    auto tela = std::make_unique<TF_ImpressaoEtiquetaInternaGRF>(this);
    F_ImpressaoEtiquetaInternaGRF = tela.get();
    tela->showModal();
}

void TF_Quarteio::cmbLinhaCloseUp()
{
    B_LocalizaClick();
}

void TF_Quarteio::Localizar1Click()
{
    B_LocalizaClick();
}

void TF_Quarteio::Pesagem1Click()
{
    btnPesagemClick();
}
