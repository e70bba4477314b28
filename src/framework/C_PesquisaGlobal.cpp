#include "C_PesquisaGlobal.h"

#include "ScreenLog.h"
#include "C_PesquisaComum.h"
#include "DBGrid.h"
#include "ExceptionHook.h"
#include "ModalRunner.h"
#include "Query.h"
#include "ToolbarStrip.h"

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScopeGuard>
#include <QToolButton>
#include <QVBoxLayout>
#include <QCoreApplication>

TF_PesquisaGlobal *F_PesquisaGlobal = nullptr;

TF_PesquisaGlobal::TF_PesquisaGlobal(QWidget *parent) : Form(parent)
{
    setObjectName(QStringLiteral("F_PesquisaGlobal"));
    setKeyPreview(true);
    Query = new ::Query(QStringLiteral("Data_Base"));
    m_topo = montaTopoPesquisa(this);
    auto *layout = m_topo.layout;
    Panel_ToolBar = m_topo.Panel_ToolBar;
    ToolBar1 = m_topo.ToolBar1;
    B_OK = m_topo.B_OK;
    B_Cancela = m_topo.B_Cancela;
    B_Pesquisa = addSpeedButton(ToolBar1, QStringLiteral("B_Pesquisa"), QString(), QString(), QStyle::SP_FileDialogContentsView);

    pnlPesquisa = new QFrame(this);
    pnlPesquisa->setObjectName(QStringLiteral("pnlPesquisa"));
    pnlPesquisa->setFrameShape(QFrame::StyledPanel);
    auto *row = new QHBoxLayout(pnlPesquisa);
    Word_Search = new QLineEdit(QStringLiteral("%"), pnlPesquisa);
    Word_Search->setObjectName(QStringLiteral("Word_Search"));
    RadioButton1 = new QRadioButton(pnlPesquisa);
    RadioButton1->setObjectName(QStringLiteral("RadioButton1"));
    RadioButton2 = new QRadioButton(pnlPesquisa);
    RadioButton2->setObjectName(QStringLiteral("RadioButton2"));
    RadioButton3 = new QRadioButton(pnlPesquisa);
    RadioButton3->setObjectName(QStringLiteral("RadioButton3"));
    RadioButton1->setChecked(true);
    m_lblPesquisa = new QLabel(pnlPesquisa);
    row->addWidget(m_lblPesquisa);
    row->addWidget(Word_Search, 1);
    row->addWidget(RadioButton1);
    row->addWidget(RadioButton2);
    row->addWidget(RadioButton3);
    layout->addWidget(pnlPesquisa);

    DBGrid1 = new DBGrid(Query, this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    layout->addWidget(DBGrid1, 1);

    auto *cancela = m_cancela = new QAction(this);
    cancela->setShortcut(QKeySequence(Qt::Key_Escape));
    addAction(cancela);

    using ExceptionHook::guarded;
    connect(B_OK, &QToolButton::clicked, this, guarded([this] { B_OKClick(); }));
    connect(B_Cancela, &QToolButton::clicked, this, guarded([this] { B_CancelaClick(); }));
    connect(B_Pesquisa, &QToolButton::clicked, this, guarded([this] { B_PesquisaClick(); }));
    connect(cancela, &QAction::triggered, this, guarded([this] { B_CancelaClick(); }));
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, guarded([this] { B_OKClick(); }));
    connect(DBGrid1, &DBGrid::titleClick, this, guarded([this](int, const QString &campo) { DBGrid1TitleClick(campo); }));
    traduz();
}

// Made before the host gives the operator's language and kept for the whole run: written again
// whenever a catalogue comes or goes.
void TF_PesquisaGlobal::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        traduz();
    Form::changeEvent(event);
}

void TF_PesquisaGlobal::traduz()
{
    traduzTopoPesquisa(m_topo);
    B_Pesquisa->setText(QCoreApplication::translate("C_PesquisaGlobal", "&Pesquisar"));
    RadioButton1->setText(QCoreApplication::translate("C_PesquisaGlobal", "Conteúdo"));
    RadioButton2->setText(QCoreApplication::translate("C_PesquisaGlobal", "Iniciado por"));
    RadioButton3->setText(QCoreApplication::translate("C_PesquisaGlobal", "Finalizado por"));
    m_lblPesquisa->setText(QCoreApplication::translate("C_PesquisaGlobal", "Pesquisa"));
    m_cancela->setText(QCoreApplication::translate("C_PesquisaGlobal", "Cancela"));
}

TF_PesquisaGlobal::~TF_PesquisaGlobal()
{
    delete Query;
}

void TF_PesquisaGlobal::vincula()
{
    QString texto = Word_Search->text().trimmed().toUpper();
    if (RadioButton2->isChecked())
        texto = texto + QLatin1Char('%');
    else if (RadioButton3->isChecked())
        texto = QLatin1Char('%') + texto;
    else
        texto = QLatin1Char('%') + texto + QLatin1Char('%');
    Query->paramByName(QStringLiteral("WordSearch")).setAsString(texto);
}

QVariant TF_PesquisaGlobal::Open()
{
    pnlPesquisa->setVisible(WordSearch);
    m_resultados.clear();
    QVariant resultado;
    if (showModal() == QDialog::Accepted)
        resultado = m_resultados.value(ResultField - 1);
    Query->close();
    DBGrid1->refresh();
    return resultado;
}

QVariant TF_PesquisaGlobal::GetResults(int index) const
{
    return m_resultados.value(index - 1);
}

void TF_PesquisaGlobal::FormShow()
{
    Word_Search->clear();
    vincula();
    DBGrid1->open();
    if (WordSearch)
        Word_Search->setFocus();
    else
        DBGrid1->setFocus();
}

bool TF_PesquisaGlobal::previewKeyPress(QKeyEvent *event)
{
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter)
        return false;
    QWidget *focused = activeControl();
    if (focused && pnlPesquisa->isAncestorOf(focused)) {
        B_PesquisaClick();
        DBGrid1->setFocus();
        return true;
    }
    if (focused == DBGrid1) {
        B_OKClick();
        return true;
    }
    return false;
}

void TF_PesquisaGlobal::B_PesquisaClick()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const auto restore = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
    Query->close();
    vincula();
    DBGrid1->open();
}

void TF_PesquisaGlobal::B_OKClick()
{
    m_resultados.clear();
    if (Query->isActive() && !Query->isEmpty()) {
        for (int i = 0; i < Query->fieldCount(); ++i)
            m_resultados.append(Query->field(i).value());
    }
    done(QDialog::Accepted);
}

void TF_PesquisaGlobal::B_CancelaClick()
{
    done(QDialog::Rejected);
}

QString TF_PesquisaGlobal::Reordena(const QString &texto, const QString &campo)
{
    const int where = int(texto.indexOf(QLatin1String("where"), 0, Qt::CaseInsensitive));
    const int order = int(texto.indexOf(QLatin1String("order by"), 0, Qt::CaseInsensitive));
    QString antes;
    QString condicao;
    if (where >= 0) {
        antes = texto.left(where);
        const int fim = order > where ? order : int(texto.size());
        condicao = texto.mid(where + 5, fim - where - 5).trimmed();
    } else {
        antes = order >= 0 ? texto.left(order) : texto;
    }
    const QString coluna = PesquisaSql::aspas(campo);
    const QString ascendente = coluna + QStringLiteral(" ASC /* ORDER ASC */");
    const QString ordem = texto.contains(ascendente) ? coluna + QStringLiteral(" DESC /* ORDER DESC */") : ascendente;
    return antes.trimmed() + QStringLiteral(" where ") + condicao + QStringLiteral(" order by ") + ordem;
}

void TF_PesquisaGlobal::DBGrid1TitleClick(const QString &campo)
{
    const QString anterior = Query->text();
    Query->close();
    Query->setSql(Reordena(anterior, campo));
    try {
        DBGrid1->open();
    } catch (...) {
        qCWarning(lcScreens).noquote() << "search filter refused:" << caughtReason();
        ModalRunner::error(this, QCoreApplication::translate("C_PesquisaGlobal", "Erro"), QCoreApplication::translate("C_PesquisaGlobal", "Erro no filtro!"));
        Query->setSql(anterior);
        DBGrid1->open();
    }
}
