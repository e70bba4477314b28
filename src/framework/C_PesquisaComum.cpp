#include "C_PesquisaComum.h"

#include "DBGrid.h"
#include "ExceptionHook.h"
#include "Query.h"
#include "ToolbarStrip.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QScopeGuard>
#include <QToolButton>
#include <QVBoxLayout>
#include <QCoreApplication>

namespace PesquisaSql {

QStringList forma(const QString &primeira, const QString &sql, const QString &terceira)
{
    return {primeira, sql, terceira, kWhere, kOrderBy};
}

QString aspas(const QString &nome)
{
    QString n = nome;
    n.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + n + QLatin1Char('"');
}

void limpaWhere(QStringList &linhas)
{
    const int where = int(linhas.indexOf(kWhere));
    const int order = int(linhas.indexOf(kOrderBy));
    if (where < 0 || order < where)
        return;
    linhas.erase(linhas.begin() + where, linhas.begin() + order);
    linhas.insert(where, kWhere);
}

void insereWhere(QStringList &linhas, const QString &linha)
{
    const int where = int(linhas.indexOf(kWhere));
    if (where >= 0)
        linhas.insert(where + 1, linha);
}

void ordena(QStringList &linhas, const QString &campo)
{
    const int order = int(linhas.indexOf(kOrderBy));
    if (order >= 0)
        linhas.erase(linhas.begin() + order, linhas.end());
    linhas.append(kOrderBy);
    linhas.append(QStringLiteral("ORDER BY ") + aspas(campo));
}

} // namespace PesquisaSql

TopoPesquisa montaTopoPesquisa(QWidget *form)
{
    form->resize(720, 460);
    TopoPesquisa topo;
    topo.form = form;
    topo.layout = new QVBoxLayout(form);
    topo.layout->setContentsMargins(0, 0, 0, 0);
    topo.layout->setSpacing(0);
    ToolbarStrip strip;
    strip.build(form, topo.layout, 70, 26);
    topo.Panel_ToolBar = strip.Panel_ToolBar;
    topo.ToolBar1 = strip.ToolBar1;
    topo.B_OK = addSpeedButton(topo.ToolBar1, QStringLiteral("B_OK"), QStringLiteral("&OK"), QString(), QStyle::SP_DialogOkButton);
    topo.B_Cancela = addSpeedButton(topo.ToolBar1, QStringLiteral("B_Cancela"), QString(), QString(), QStyle::SP_DialogCancelButton);
    traduzTopoPesquisa(topo);
    return topo;
}

QList<TextoFonte> comparacoesPesquisa(const char *contexto, const char *primeira, const char *segunda, const char *terceira)
{
    QList<TextoFonte> lista;
    for (const char *texto : {primeira, segunda, terceira, "=", "<", "<=", ">", ">=", "<>"})
        lista.append(TextoFonte{contexto, texto});
    return lista;
}

void traduzTopoPesquisa(const TopoPesquisa &topo)
{
    topo.form->setWindowTitle(QCoreApplication::translate("C_PesquisaComum", "Pesquisa "));
    topo.B_Cancela->setText(QCoreApplication::translate("C_PesquisaComum", "&Cancela"));
}

TF_PesquisaComum::TF_PesquisaComum(const Variante &variante, QWidget *parent)
    : Form(parent), m_variante(variante)
{
    setKeyPreview(true);
    Query = new ::Query(QStringLiteral("Data_Base"));
    m_topo = montaTopoPesquisa(this);
    auto *layout = m_topo.layout;
    Panel_ToolBar = m_topo.Panel_ToolBar;
    ToolBar1 = m_topo.ToolBar1;
    B_OK = m_topo.B_OK;
    B_Cancela = m_topo.B_Cancela;
    B_Localiza = addSpeedButton(ToolBar1, variante.botaoPesquisa, QString(), QString(), QStyle::SP_FileDialogContentsView);
    B_Tabela = addSpeedButton(ToolBar1, QStringLiteral("B_Tabela"), QString(), QString(), QStyle::SP_FileDialogListView);
    B_Tabela->hide();
    if (variante.botaoSegueTexto)
        B_Localiza->setEnabled(false);

    pnlPesquisa = new QFrame(this);
    pnlPesquisa->setObjectName(QStringLiteral("pnlPesquisa"));
    pnlPesquisa->setFrameShape(QFrame::StyledPanel);
    auto *grid = new QGridLayout(pnlPesquisa);
    Word_Search = new QLineEdit(pnlPesquisa);
    Word_Search->setObjectName(QStringLiteral("Word_Search"));
    ComboBox1 = new QComboBox(pnlPesquisa);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setEditable(false);
    ComboBox2 = new QComboBox(pnlPesquisa);
    ComboBox2->setObjectName(QStringLiteral("ComboBox2"));
    ComboBox2->setEditable(false);
    for (const TextoFonte &comparacao : variante.comparacoes)
        ComboBox2->addItem(QString(), comparacao.chave());
    RadioMaiuscula = new QRadioButton(pnlPesquisa);
    RadioMaiuscula->setObjectName(QStringLiteral("RadioMaiuscula"));
    RadioMinuscula = new QRadioButton(pnlPesquisa);
    RadioMinuscula->setObjectName(QStringLiteral("RadioMinuscula"));
    RadioIdentico = new QRadioButton(pnlPesquisa);
    RadioIdentico->setObjectName(QStringLiteral("RadioIdentico"));
    RadioMaiuscula->setChecked(true);
    m_lblPesquisa = new QLabel(pnlPesquisa);
    m_lblCampo = new QLabel(pnlPesquisa);
    m_lblCondicao = new QLabel(pnlPesquisa);
    grid->addWidget(m_lblPesquisa, 0, 0);
    grid->addWidget(Word_Search, 0, 1, 1, 3);
    grid->addWidget(m_lblCampo, 1, 0);
    grid->addWidget(ComboBox1, 1, 1);
    grid->addWidget(m_lblCondicao, 1, 2);
    grid->addWidget(ComboBox2, 1, 3);
    auto *radios = new QHBoxLayout;
    radios->addWidget(RadioMaiuscula);
    radios->addWidget(RadioMinuscula);
    radios->addWidget(RadioIdentico);
    radios->addStretch(1);
    grid->addLayout(radios, 2, 1, 1, 3);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    layout->addWidget(pnlPesquisa);

    DBGrid1 = new DBGrid(Query, this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    layout->addWidget(DBGrid1, 1);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Localizar1 = PopupMenu1->addAction(QString());
    Localizar1->setObjectName(QStringLiteral("Localizar1"));
    Localizar1->setShortcut(QKeySequence(Qt::Key_F3));
    OK1 = PopupMenu1->addAction(QStringLiteral("OK"));
    OK1->setObjectName(QStringLiteral("OK1"));
    Cancela1 = PopupMenu1->addAction(QString());
    Cancela1->setObjectName(QStringLiteral("Cancela1"));
    Cancela1->setShortcut(QKeySequence(Qt::Key_Escape));
    addAction(Localizar1);
    addAction(OK1);
    addAction(Cancela1);
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, [this](const QPoint &p) { PopupMenu1->popup(mapToGlobal(p)); });

    using ExceptionHook::guarded;
    connect(B_OK, &QToolButton::clicked, this, guarded([this] { B_OKClick(); }));
    connect(B_Cancela, &QToolButton::clicked, this, guarded([this] { B_CancelaClick(); }));
    connect(B_Localiza, &QToolButton::clicked, this, guarded([this] { B_LocalizaClick(); }));
    connect(Localizar1, &QAction::triggered, this, guarded([this] { Localizar1Click(); }));
    connect(OK1, &QAction::triggered, this, guarded([this] { OK1Click(); }));
    connect(Cancela1, &QAction::triggered, this, guarded([this] { Cancela1Click(); }));
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, guarded([this] { DBGrid1DblClick(); }));
    connect(DBGrid1, &DBGrid::titleClick, this, guarded([this](int, const QString &campo) { DBGrid1TitleClick(campo); }));
    connect(DBGrid1, &DBGrid::afterOpen, this, guarded([this] { QueryAfterOpen(); }));
    connect(Word_Search, &QLineEdit::textChanged, this, guarded([this] { Word_SearchChange(); }));
    TF_PesquisaComum::traduz();
}

// The dialogs live for the whole run and are made before the host gives the operator's language: they
// are written again whenever a catalogue comes or goes.
void TF_PesquisaComum::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        traduz();
    Form::changeEvent(event);
}

void TF_PesquisaComum::traduz()
{
    traduzTopoPesquisa(m_topo);
    B_Localiza->setText(m_variante.legendaPesquisa.traduzido());
    const QString dica = QCoreApplication::translate("C_PesquisaComum", "Localiza um registro");
    B_Localiza->setToolTip(dica);
    B_Localiza->setStatusTip(dica);
    B_Tabela->setText(QCoreApplication::translate("C_PesquisaComum", "&Tabela"));
    for (int i = 0; i < m_variante.comparacoes.size(); ++i)
        ComboBox2->setItemText(i, m_variante.comparacoes.at(i).traduzido());
    RadioMaiuscula->setText(QCoreApplication::translate("C_PesquisaComum", "&Maiúsculas"));
    RadioMinuscula->setText(QCoreApplication::translate("C_PesquisaComum", "Mi&núsculas"));
    RadioIdentico->setText(QCoreApplication::translate("C_PesquisaComum", "&Idêntico"));
    m_lblPesquisa->setText(QCoreApplication::translate("C_PesquisaComum", "Pesquisa"));
    m_lblCampo->setText(QCoreApplication::translate("C_PesquisaComum", "Campo"));
    m_lblCondicao->setText(QCoreApplication::translate("C_PesquisaComum", "Condição"));
    Localizar1->setText(QCoreApplication::translate("C_PesquisaComum", "&Localizar"));
    Cancela1->setText(QCoreApplication::translate("C_PesquisaComum", "Cancela"));
}

QString TF_PesquisaComum::operadorEscolhido() const
{
    return ComboBox2->currentData().toString();
}

TF_PesquisaComum::~TF_PesquisaComum()
{
    delete Query;
}

void TF_PesquisaComum::press(QAbstractButton *button)
{
    emit button->clicked(false);
}

QString TF_PesquisaComum::Predicado(const QString &operador, const QString &)
{
    const QString parametro = QLatin1Char(':') + PesquisaSql::kParametro;
    if (operador == QLatin1String("Contendo") || operador == QLatin1String("Iniciado") || operador == QLatin1String("Finalizado"))
        return QStringLiteral("LIKE ") + parametro;
    return operador + QLatin1Char(' ') + parametro;
}

QString TF_PesquisaComum::ValorPredicado(const QString &operador, const QString &valor)
{
    const QString v = valor.trimmed();
    if (operador == QLatin1String("Contendo"))
        return QLatin1Char('%') + v + QLatin1Char('%');
    if (operador == QLatin1String("Iniciado"))
        return v + QLatin1Char('%');
    if (operador == QLatin1String("Finalizado"))
        return QLatin1Char('%') + v;
    return v;
}

// Upper and Lower work on text, so the column is read as text for them and for LIKE: the plant's
// engines do not turn a number into text by themselves the way the letter-case functions need.
QString TF_PesquisaComum::ExpressaoColuna(const QString &coluna, const QString &operador) const
{
    const QString nome = PesquisaSql::aspas(coluna);
    const QString texto = QStringLiteral("CAST(") + nome + QStringLiteral(" AS VARCHAR(4000))");
    if (RadioMaiuscula->isChecked())
        return QStringLiteral("Upper(") + texto + QLatin1Char(')');
    if (RadioMinuscula->isChecked())
        return QStringLiteral("Lower(") + texto + QLatin1Char(')');
    return Predicado(operador, {}).startsWith(QLatin1String("LIKE")) ? texto : nome;
}

void TF_PesquisaComum::prepara(const QString &sql, int defaultField, int defaultOperator, pgStyle style, const QString &orderField)
{
    Query->close();
    Query->sql() = PesquisaSql::forma(m_variante.primeiraLinha, sql, m_variante.terceiraLinha);
    if (!orderField.trimmed().isEmpty())
        Query->addLine(QStringLiteral("ORDER BY ") + PesquisaSql::aspas(orderField.trimmed()));
    DBGrid1->open();

    const bool busca = style == pgWordSearch;
    B_Localiza->setVisible(busca);
    pnlPesquisa->setVisible(busca);
    Localizar1->setEnabled(busca);
    if (busca) {
        ComboBox1->clear();
        ComboBox1->addItems(Query->fieldNames());
        ComboBox1->setCurrentIndex(defaultField - 1);
        if (m_variante.trataRowid) {
            for (int i = 0; i < ComboBox1->count(); ++i) {
                if (ComboBox1->itemText(i).toUpper() == QLatin1String("ROWID")) {
                    ComboBox1->removeItem(i);
                    break;
                }
            }
        }
        ComboBox2->setCurrentIndex(defaultOperator - 1);
    }
    m_usaPesquisa = busca;
}

void TF_PesquisaComum::FormShow()
{
    if (m_usaPesquisa && Word_Search->isEnabled()) {
        Word_Search->setFocus();
        Word_Search->selectAll();
        return;
    }
    DBGrid1->setFocus();
}

bool TF_PesquisaComum::previewKeyPress(QKeyEvent *event)
{
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter)
        return false;
    if (activeControl() == Word_Search) {
        Word_SearchKeyDown(event);
        return true;
    }
    OK1Click();
    return true;
}

void TF_PesquisaComum::B_OKClick()
{
    done(QDialog::Accepted);
}

void TF_PesquisaComum::B_CancelaClick()
{
    done(QDialog::Rejected);
}

void TF_PesquisaComum::DBGrid1DblClick()
{
    press(B_OK);
}

void TF_PesquisaComum::OK1Click()
{
    press(B_OK);
}

void TF_PesquisaComum::Cancela1Click()
{
    press(B_Cancela);
}

void TF_PesquisaComum::Pesquisar1Click()
{
    press(B_Localiza);
}

void TF_PesquisaComum::Localizar1Click()
{
    press(B_Localiza);
    if (isVisible())
        DBGrid1->setFocus();
}

bool TF_PesquisaComum::condicoesExtras(QString &)
{
    return true;
}

void TF_PesquisaComum::B_LocalizaClick()
{
    QString extra;
    if (!condicoesExtras(extra))
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    auto restore = qScopeGuard([] { QApplication::restoreOverrideCursor(); });

    QStringList &linhas = Query->sql();
    PesquisaSql::limpaWhere(linhas);
    QString valor = Word_Search->text();
    if (RadioMaiuscula->isChecked())
        valor = valor.toUpper();
    else if (RadioMinuscula->isChecked())
        valor = valor.toLower();
    const QString operador = operadorEscolhido();
    PesquisaSql::insereWhere(linhas, QStringLiteral("WHERE ") + ExpressaoColuna(ComboBox1->currentText(), operador) + QLatin1Char(' ')
                                         + Predicado(operador, valor) + extra);
    Query->paramByName(PesquisaSql::kParametro).setAsString(ValorPredicado(operador, valor));
    DBGrid1->open();
    restore.dismiss();
    QApplication::restoreOverrideCursor();

    if (Query->recordCount() == 1 && m_variante.fechaComUmaLinha) {
        press(B_OK);
        return;
    }
    if (Query->recordCount() >= 2)
        Query->first();
}

void TF_PesquisaComum::DBGrid1TitleClick(const QString &campo)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const auto restore = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
    PesquisaSql::ordena(Query->sql(), campo);
    DBGrid1->open();
}

void TF_PesquisaComum::Word_SearchChange()
{
    if (m_variante.botaoSegueTexto)
        B_Localiza->setEnabled(!Word_Search->text().isEmpty());
}

void TF_PesquisaComum::Word_SearchKeyDown(QKeyEvent *event)
{
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter)
        return;
    press(B_Localiza);
    if (isVisible())
        DBGrid1->setFocus();
}

void TF_PesquisaComum::QueryAfterOpen()
{
    if (!m_variante.trataRowid)
        return;
    for (const QString &campo : Query->fieldNames()) {
        if (campo.toUpper() == QLatin1String("ROWID"))
            DBGrid1->setFieldHidden(campo, true);
    }
}

void TF_PesquisaComum::B_SairClick()
{
    close();
}

void TF_PesquisaComum::B_SairClick2()
{
    close();
}
