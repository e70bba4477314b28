/*
 * Lets the user tick packages of GRF files and send their files to the printer port named in
 * PORT.INI. Rows in KELDA.CLAUSULA_IN carry the selections into SQL: key 99 holds the layouts
 * whose linked packages start ticked, and key 1 holds the packages ticked at the moment of
 * confirming. FormShow loads both grids and then ticks the linked packages; btnConfirmarClick
 * turns the ticks into key 1 rows, opens the file query over them and hands it to the sending
 * dialog. The key 99 rows must therefore exist before the form is shown, and they are cleared on
 * leaving through B_SairClick.
 */
#include "U_ImpressaoEtiquetaInternaGRF.h"

#include "DBGrid.h"
#include "ExceptionHook.h"
#include "ModalRunner.h"
#include "Query.h"
#include "RotinasBD.h"
#include "U_ImpressaoEtiquetaInternaGRF_Enviar.h"
#include "U_PortaImpressao.h"

#include <QFile>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QScopeGuard>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <memory>
#include <QCoreApplication>

TF_ImpressaoEtiquetaInternaGRF *F_ImpressaoEtiquetaInternaGRF = nullptr;

namespace {

// A bare file name, so both the existence test and the read in btnConfirmarClick depend on the
// process's current directory.
const QString kArquivoPorta = QStringLiteral("PORT.INI");
const QString kSelecionado = QStringLiteral("SELECIONADO");
const QString kIdPacote = QStringLiteral("ID_PACOTE_GRF");

// A small glyph button of the selection bar, in the suite's style.
QToolButton *botaoSelecao(QWidget *pai, const QString &nome, const QString &dica, QStyle::StandardPixmap glifo)
{
    auto *b = new QToolButton(pai);
    b->setObjectName(nome);
    b->setToolTip(dica);
    b->setAutoRaise(true);
    // Without focus on click, the keyboard focus stays where it was, for example in the grid whose
    // ticks are being changed.
    b->setFocusPolicy(Qt::NoFocus);
    b->setIcon(pai->style()->standardIcon(glifo));
    b->setFixedSize(26, 26);
    applySpeedButtonStyle(b);
    return b;
}

// Ignores the current tick; the parameter is there only to fit the function pointer that
// marcaPacotes takes.
double marcado(double)
{
    return 1.0;
}

double desmarcado(double)
{
    return 0.0;
}

// Any non-zero tick counts as set, so 1.0 gives 0.0 and 0.0 gives 1.0.
double invertido(double atual)
{
    return atual != 0.0 ? 0.0 : 1.0;
}

} // namespace

// The order matters: the queries come before the pages, because montaPacotes and montaLayouts hand
// them to their grids, and the pages come before the connections, because montaPacotes creates the
// three selection buttons.
TF_ImpressaoEtiquetaInternaGRF::TF_ImpressaoEtiquetaInternaGRF(QWidget *parent) : TF_Single_Form5(parent)
{
    setObjectName(QStringLiteral("F_ImpressaoEtiquetaInternaGRF"));
    setWindowTitle(QCoreApplication::translate("U_ImpressaoEtiquetaInternaGRF", "Selecionar Pacotes GRF"));
    resize(560, 420);

    btnConfirmar = addSpeedButton(ToolBar1, QStringLiteral("btnConfirmar"), QCoreApplication::translate("U_ImpressaoEtiquetaInternaGRF", "&Arquivos"),
                                  QCoreApplication::translate("U_ImpressaoEtiquetaInternaGRF", "Envia .GRF para a Impressora"), QStyle::SP_ArrowUp);
    btnPorta = addSpeedButton(ToolBar1, QStringLiteral("btnPorta"), QCoreApplication::translate("U_ImpressaoEtiquetaInternaGRF", "&Porta"), QCoreApplication::translate("U_ImpressaoEtiquetaInternaGRF", "Porta Impressora"),
                              QStyle::SP_DriveNetIcon);

    Q_Grf = new Query(QStringLiteral("Data_Base"));
    // The constant 0 gives each package row a tick column that starts unset; preseleciona and the
    // selection buttons then change it in the grid's model.
    Q_Grf->sql() = {QStringLiteral("SELECT 0 SELECIONADO,"), QStringLiteral("       P.*"),
                    QStringLiteral("FROM KELDA_PCP.PACOTE_GRF P"), QStringLiteral("ORDER BY P.ID_PACOTE_GRF")};
    Q_Layout = new Query(QStringLiteral("Data_Base"));
    // This form only reads and clears key 99. With no rows under it, the layout list is empty and
    // preseleciona ticks nothing.
    Q_Layout->sql() = {QStringLiteral("SELECT LE.ID_LAYOUT_EXP"), QStringLiteral("      ,LE.DESCRICAO"),
                       QStringLiteral("  FROM KELDA_VEN.LAYOUT_EXP LE"),
                       QStringLiteral(" WHERE LE.ID_LAYOUT_EXP IN (SELECT NUMERO FROM KELDA.CLAUSULA_IN WHERE CHAVE = 99)"),
                       QStringLiteral(" ORDER BY LE.ID_LAYOUT_EXP ASC")};
    Q_ExpGRF = new Query(QStringLiteral("Data_Base"));
    // Must stay sorted by ID_PACOTE_GRF like Q_Grf, since preseleciona walks the two results side
    // by side.
    Q_ExpGRF->sql() = {QStringLiteral("SELECT"), QStringLiteral("      EXG.ID_PACOTE_GRF"), QStringLiteral("FROM KELDA_VEN.LAYOUT_EXP_GRF EXG"),
                       QStringLiteral("WHERE EXG.ID_LAYOUT_EXP IN (SELECT NUMERO FROM KELDA.CLAUSULA_IN WHERE CHAVE = 99)"),
                       QStringLiteral("ORDER BY EXG.ID_PACOTE_GRF")};
    // The status column is wide enough for any message; both it and the tick are edited on screen only.
    Q_GrfItem = new Query(QStringLiteral("Data_Base"));
    // Unlike the packages, the files start ticked. The subselect reads key 1 when the query opens,
    // so btnConfirmarClick has to insert the chosen packages first.
    Q_GrfItem->sql() = {QStringLiteral("SELECT 1 SELECIONADO,"), QStringLiteral("       G.ID_ARQUIVOS_GRF,"),
                        QStringLiteral("       G.NOME_ARQUIVO,"), QStringLiteral("       CAST('' AS VARCHAR(254)) STATUS,"),
                        QStringLiteral("       P.DESCRICAO DESCRICAO_PACOTE"),
                        QStringLiteral("  FROM KELDA_PCP.ARQUIVOS_GRF G"),
                        QStringLiteral("  JOIN KELDA_PCP.PACOTE_GRF P ON P.ID_PACOTE_GRF = G.ID_PACOTE_GRF"),
                        QStringLiteral(" WHERE G.ID_PACOTE_GRF IN (SELECT NUMERO FROM KELDA.CLAUSULA_IN WHERE CHAVE = 1)"),
                        QStringLiteral(" ORDER BY P.ID_PACOTE_GRF, G.ID_ARQUIVOS_GRF")};

    PageControl1 = new QTabWidget(clientArea());
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    tabPacotes = montaPacotes();
    tabLayoutsUtilizados = montaLayouts();
    PageControl1->addTab(tabPacotes, QCoreApplication::translate("U_ImpressaoEtiquetaInternaGRF", "Pacotes"));
    PageControl1->addTab(tabLayoutsUtilizados, QCoreApplication::translate("U_ImpressaoEtiquetaInternaGRF", "Layouts Utilizados"));
    clientLayout()->addWidget(PageControl1);

    // The handlers are wrapped because btnConfirmarClick can throw ExceptionHook::Abort, and Qt
    // does not support exceptions leaving a slot.
    connect(btnConfirmar, &QToolButton::clicked, this, ExceptionHook::guarded([this] { btnConfirmarClick(); }));
    connect(btnPorta, &QToolButton::clicked, this, ExceptionHook::guarded([this] { btnPortaClick(); }));
    connect(b_SelecionarTodos, &QToolButton::clicked, this, ExceptionHook::guarded([this] { b_SelecionarTodosClick(); }));
    connect(b_DesmarcarTodos, &QToolButton::clicked, this, ExceptionHook::guarded([this] { b_DesmarcarTodosClick(); }));
    connect(b_InverterSelecao, &QToolButton::clicked, this, ExceptionHook::guarded([this] { b_InverterSelecaoClick(); }));
    FormCreate();
}

TF_ImpressaoEtiquetaInternaGRF::~TF_ImpressaoEtiquetaInternaGRF()
{
    // The global is cleared only when it points to this instance, so destroying one form cannot
    // drop the pointer to another.
    if (F_ImpressaoEtiquetaInternaGRF == this)
        F_ImpressaoEtiquetaInternaGRF = nullptr;
    // The grids' models read their queries until the grids go.
    delete grdGRF;
    delete cxGridLayout;
    // The queries were created without a parent, so nothing else in this form frees them.
    for (Query *q : {Q_Grf, Q_Layout, Q_ExpGRF, Q_GrfItem})
        delete q;
}

// Needs PageControl1 and Q_Grf to exist already. The page is only built here; the constructor adds
// it to the tabs.
QWidget *TF_ImpressaoEtiquetaInternaGRF::montaPacotes()
{
    auto *pagina = new QWidget(PageControl1);
    pagina->setObjectName(QStringLiteral("tabPacotes"));
    auto *barra = new QHBoxLayout;
    b_SelecionarTodos = botaoSelecao(pagina, QStringLiteral("b_SelecionarTodos"), QCoreApplication::translate("U_ImpressaoEtiquetaInternaGRF", "Selecionar Todos"),
                                     QStyle::SP_DialogApplyButton);
    b_DesmarcarTodos = botaoSelecao(pagina, QStringLiteral("b_DesmarcarTodos"), QCoreApplication::translate("U_ImpressaoEtiquetaInternaGRF", "Desmarcar Todos"),
                                    QStyle::SP_DialogDiscardButton);
    b_InverterSelecao = botaoSelecao(pagina, QStringLiteral("b_InverterSelecao"), QCoreApplication::translate("U_ImpressaoEtiquetaInternaGRF", "Inverter Seleção"),
                                     QStyle::SP_BrowserReload);
    barra->addWidget(b_SelecionarTodos);
    barra->addWidget(b_DesmarcarTodos);
    barra->addWidget(b_InverterSelecao);
    barra->addStretch(1);

    grdGRF = new DBGrid(Q_Grf, pagina);
    grdGRF->setObjectName(QStringLiteral("grdGRF"));
    grdGRF->setColumns({GridColumn(kSelecionado, QString(), 30, {}, Qt::AlignCenter, true),
                        GridColumn(kIdPacote, QCoreApplication::translate("U_ImpressaoEtiquetaInternaGRF", "Código Pacote"), 100),
                        GridColumn(QStringLiteral("DESCRICAO"), QCoreApplication::translate("U_ImpressaoEtiquetaInternaGRF", "Descrição Pacote"))});
    grdGRF->horizontalHeader()->setStretchLastSection(true);

    auto *layout = new QVBoxLayout(pagina);
    layout->addLayout(barra);
    layout->addWidget(grdGRF, 1);
    return pagina;
}

QWidget *TF_ImpressaoEtiquetaInternaGRF::montaLayouts()
{
    auto *pagina = new QWidget(PageControl1);
    pagina->setObjectName(QStringLiteral("tabLayoutsUtilizados"));
    cxGridLayout = new DBGrid(Q_Layout, pagina);
    cxGridLayout->setObjectName(QStringLiteral("cxGridLayout"));
    cxGridLayout->setColumns({GridColumn(QStringLiteral("ID_LAYOUT_EXP"), QCoreApplication::translate("U_ImpressaoEtiquetaInternaGRF", "Código"), 80),
                              GridColumn(QStringLiteral("DESCRICAO"), QCoreApplication::translate("U_ImpressaoEtiquetaInternaGRF", "Descrição"))});
    cxGridLayout->horizontalHeader()->setStretchLastSection(true);
    auto *layout = new QVBoxLayout(pagina);
    layout->addWidget(cxGridLayout, 1);
    return pagina;
}

// Both grids are opened first, because the button state and the initial ticks depend on the loaded
// package rows.
void TF_ImpressaoEtiquetaInternaGRF::FormShow()
{
    grdGRF->open();
    cxGridLayout->open();
    posicionaBotoes();
    // Depends on there being packages, not on ticks; confirming with none ticked ends in the
    // warning of btnConfirmarClick.
    btnConfirmar->setEnabled(!Q_Grf->isEmpty());
    preseleciona();
    PageControl1->setCurrentWidget(tabPacotes);
}

// Left to right from the toolbar's left edge: Arquivos, Porta, Sair.
void TF_ImpressaoEtiquetaInternaGRF::posicionaBotoes()
{
    auto *linha = static_cast<QHBoxLayout *>(ToolBar1->layout());
    const QList<QToolButton *> ordem = {btnConfirmar, btnPorta, B_Sair};
    // Taking the buttons out of the layout does not delete them. With all three out, each goes
    // back at a fixed offset from the separator: if that sits at index 0, they land at 1, 2 and 3.
    for (QToolButton *b : ordem)
        linha->removeWidget(b);
    for (int i = 0; i < ordem.size(); ++i)
        linha->insertWidget(linha->indexOf(Panel_Separator_1) + 1 + i, ordem.at(i));
}

// Both lists are ordered by package id and walked once together: a linked package that is not in the
// package list holds the walk there, so the packages after it stay unticked.
void TF_ImpressaoEtiquetaInternaGRF::preseleciona()
{
    QueryModel *pacotes = grdGRF->queryModel();
    if (pacotes->rowCount() == 0)
        return;
    grdGRF->setUpdatesEnabled(false);
    // Turns repainting back on however the method ends, even if opening Q_ExpGRF throws; otherwise
    // the grid would stay frozen.
    const auto retoma = qScopeGuard([this] { grdGRF->setUpdatesEnabled(true); });
    Q_ExpGRF->open();
    Q_ExpGRF->first();
    // The package row advances every turn, the linked id only on a match. With packages 1, 2, 3, 5
    // and links 2, 5, row 1 is passed, 2 is ticked, 3 is passed and 5 is ticked, which ends the
    // walk.
    for (int linha = 0; linha < pacotes->rowCount() && !Q_ExpGRF->eof(); ++linha) {
        if (pacotes->value(linha, kIdPacote).toDouble() != Q_ExpGRF->fieldByName(kIdPacote).asFloat())
            continue;
        pacotes->setValue(linha, kSelecionado, 1.0);
        Q_ExpGRF->next();
    }
    if (pacotes->rowCount() > 0)
        grdGRF->setCurrentIndex(pacotes->index(0, 0));
}

// Calls novo once per row with the current tick and stores the result, so the three selection
// buttons differ only in the function they pass.
void TF_ImpressaoEtiquetaInternaGRF::marcaPacotes(double (*novo)(double atual))
{
    QueryModel *pacotes = grdGRF->queryModel();
    for (int linha = 0; linha < pacotes->rowCount(); ++linha)
        pacotes->setValue(linha, kSelecionado, novo(pacotes->value(linha, kSelecionado).toDouble()));
}

void TF_ImpressaoEtiquetaInternaGRF::b_SelecionarTodosClick()
{
    marcaPacotes(marcado);
}

void TF_ImpressaoEtiquetaInternaGRF::b_DesmarcarTodosClick()
{
    marcaPacotes(desmarcado);
}

void TF_ImpressaoEtiquetaInternaGRF::b_InverterSelecaoClick()
{
    marcaPacotes(invertido);
}

// Nothing is taken from the dialog here; btnConfirmarClick reads the port from PORT.INI again at
// each send.
void TF_ImpressaoEtiquetaInternaGRF::btnPortaClick()
{
    TF_PortaImpressao porta(this);
    ModalRunner::exec(&porta);
}

void TF_ImpressaoEtiquetaInternaGRF::B_SairClick()
{
    // Q_Layout and Q_ExpGRF filter on key 99, so its rows are kept until the user leaves.
    LimpaClausulaIn(99);
    TF_Single_Form5::B_SairClick();
}

void TF_ImpressaoEtiquetaInternaGRF::btnConfirmarClick()
{
    // Packages left from an earlier confirm would otherwise stay in the filter and have their
    // files sent again.
    LimpaClausulaIn(1);
    if (!QFile::exists(kArquivoPorta)) {
        ModalRunner::error(this, QCoreApplication::translate("U_ImpressaoEtiquetaInternaGRF", "Erro"), QCoreApplication::translate("U_ImpressaoEtiquetaInternaGRF", "A porta de impressão não foi selecionada!"));
        // Ends the click once the message has been shown, before the port is read or any package
        // is inserted.
        throw ExceptionHook::Abort();
    }
    const QString porta = LePortaImpressaoArquivo(kArquivoPorta);
    const QueryModel *pacotes = grdGRF->queryModel();
    for (int linha = 0; linha < pacotes->rowCount(); ++linha) {
        // With packages 3 and 7 ticked, key 1 receives the rows 3 and 7, and Q_GrfItem lists the
        // files of both.
        if (pacotes->value(linha, kSelecionado).toDouble() == 1.0)
            InsereClausulaIn(1, QVariant(pacotes->value(linha, kIdPacote).toDouble()));
    }
    if (pacotes->rowCount() > 0)
        grdGRF->setCurrentIndex(pacotes->index(0, 0));
    Q_GrfItem->open();
    // Covers two cases: no package ticked, and ticked packages that have no row in ARQUIVOS_GRF.
    if (Q_GrfItem->isEmpty()) {
        ModalRunner::warning(this, QCoreApplication::translate("U_ImpressaoEtiquetaInternaGRF", "Aviso"), QCoreApplication::translate("U_ImpressaoEtiquetaInternaGRF", "É Necessário selecionar ao menos um pacote com arquivo!"));
        return;
    }
    // The dialog works on Q_GrfItem, which this form still owns and deletes in its destructor. The
    // port must be set before showModal, which runs the dialog; the unique_ptr destroys it
    // afterwards.
    auto envio = std::make_unique<TF_ImpressaoEtiquetaInternaGRF_Enviar>(Q_GrfItem, this);
    envio->sPorta = porta;
    envio->showModal();
}
