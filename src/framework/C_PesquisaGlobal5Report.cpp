/*
 * Offers a modal lookup that returns a list of texts, taken from one row or from the ticked rows.
 * The caller fills parametrosPesquisa and calls Open, which prepares the base class, shows the
 * panels that apply and collects the values from the grid's model. Each opening of the grid
 * rebuilds its columns, and ticks live only in the model's copy of the rows. Open resets the
 * parameters when it ends, so they must be filled again before the next call.
 */
#include "C_PesquisaGlobal5Report.h"

#include "DBGrid.h"
#include "ExceptionHook.h"
#include "ModalRunner.h"
#include "Query.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QCoreApplication>

TF_PesquisaGlobal5Report *F_PesquisaGlobal5Report = nullptr;

namespace {
TF_PesquisaComum::Variante variante()
{
    TF_PesquisaComum::Variante v;
    v.comparacoes = comparacoesPesquisa("C_PesquisaGlobal5Report", QT_TRANSLATE_NOOP("C_PesquisaGlobal5Report", "Iniciado"), QT_TRANSLATE_NOOP("C_PesquisaGlobal5Report", "Finalizado"),
                                        QT_TRANSLATE_NOOP("C_PesquisaGlobal5Report", "Contendo"));
    v.primeiraLinha = QStringLiteral("SELECT T.*  FROM (");
    v.terceiraLinha = QStringLiteral(") T ");
    return v;
}

const QString kSel = QStringLiteral("SEL");
} // namespace

TF_PesquisaGlobal5Report::TF_PesquisaGlobal5Report(QWidget *parent) : TF_PesquisaComum(variante(), parent)
{
    setObjectName(QStringLiteral("F_PesquisaGlobal5Report"));
    // The cast is unchecked: the base constructor must already have installed a QVBoxLayout.
    auto *layout = static_cast<QVBoxLayout *>(this->layout());

    pnlMultiplasSelecao = new QFrame(this);
    pnlMultiplasSelecao->setObjectName(QStringLiteral("pnlMultiplasSelecao"));
    auto *sel = new QHBoxLayout(pnlMultiplasSelecao);
    btnSelecionarTodos = new QPushButton(pnlMultiplasSelecao);
    btnSelecionarTodos->setObjectName(QStringLiteral("btnSelecionarTodos"));
    btnDesmarcarTodos = new QPushButton(pnlMultiplasSelecao);
    btnDesmarcarTodos->setObjectName(QStringLiteral("btnDesmarcarTodos"));
    btnInverterSelecao = new QPushButton(pnlMultiplasSelecao);
    btnInverterSelecao->setObjectName(QStringLiteral("btnInverterSelecao"));
    for (QPushButton *b : {btnSelecionarTodos, btnDesmarcarTodos, btnInverterSelecao}) {
        // Push buttons in a QDialog are auto default unless told otherwise, and Enter could then
        // trigger one of these.
        b->setAutoDefault(false);
        sel->addWidget(b);
    }
    sel->addStretch(1);

    pnlAtivo = new QFrame(this);
    pnlAtivo->setObjectName(QStringLiteral("pnlAtivo"));
    auto *ativo = new QHBoxLayout(pnlAtivo);
    chkAtivos = new QCheckBox(pnlAtivo);
    chkAtivos->setObjectName(QStringLiteral("chkAtivos"));
    chkInativos = new QCheckBox(pnlAtivo);
    chkInativos->setObjectName(QStringLiteral("chkInativos"));
    ativo->addWidget(chkAtivos);
    ativo->addWidget(chkInativos);
    ativo->addStretch(1);

    // Both panels go in at the same index, so the later one ends on top: with the grid at 2,
    // pnlAtivo takes 2, then pnlMultiplasSelecao takes 2 and pushes pnlAtivo to 3 and the grid to
    // 4.
    const int antesDaGrade = layout->indexOf(DBGrid1);
    layout->insertWidget(antesDaGrade, pnlAtivo);
    layout->insertWidget(antesDaGrade, pnlMultiplasSelecao);

    // The selected row stands out in white on dark blue, also over the red of inactive rows.
    QPalette p = DBGrid1->palette();
    for (auto group : {QPalette::Active, QPalette::Inactive}) {
        p.setColor(group, QPalette::Highlight, QColor(0, 0, 128));
        p.setColor(group, QPalette::HighlightedText, Qt::white);
    }
    DBGrid1->setPalette(p);
    // The model asks for this colour on each paint of a cell. An invalid colour keeps the normal
    // text; a value whose text is not "1" turns the row red.
    DBGrid1->queryModel()->rowTextColor = [this](int row) -> QColor {
        if (!pnlAtivo->isVisibleTo(this) || m_campoAtivo.isEmpty())
            return {};
        const QVariant v = DBGrid1->queryModel()->value(row, m_campoAtivo);
        return Field(m_campoAtivo, v).asString() == QLatin1String("1") ? QColor() : QColor(Qt::red);
    };

    using ExceptionHook::guarded;
    connect(btnSelecionarTodos, &QPushButton::clicked, this, guarded([this] { marca(1); }));
    connect(btnDesmarcarTodos, &QPushButton::clicked, this, guarded([this] { marca(0); }));
    connect(btnInverterSelecao, &QPushButton::clicked, this, guarded([this] { marca(-1); }));
    // The boxes use clicked, not toggled, so the setChecked calls in Open do not start a search by
    // themselves.
    connect(chkAtivos, &QCheckBox::clicked, this, guarded([this] { press(B_Localiza); }));
    connect(chkInativos, &QCheckBox::clicked, this, guarded([this] { press(B_Localiza); }));
    // With a check box column, a double click ticks the row before choosing.
    disconnect(DBGrid1, &QAbstractItemView::doubleClicked, this, nullptr);
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, guarded([this](const QModelIndex &index) {
        // The tick must come before the choice, because with several rows resultados() returns
        // only ticked ones. Rows ticked earlier stay in the list too.
        if (parametrosPesquisa.utilizaMultiplasSelecao && index.isValid())
            DBGrid1->queryModel()->setValue(index.row(), kSel, 1.0);
        DBGrid1DblClick();
    }));
    // DBGrid::setColumns does not emit afterOpen, so rebuilding the columns from this signal
    // cannot loop.
    connect(DBGrid1, &DBGrid::afterOpen, this, [this] { montaColunas(); });
    reiniciaParametros();
    // Runs last because it writes to the buttons and boxes created above. A virtual call made
    // inside the base constructor would not reach this class's override.
    traduz();
}

void TF_PesquisaGlobal5Report::traduz()
{
    TF_PesquisaComum::traduz();
    btnSelecionarTodos->setText(QCoreApplication::translate("C_PesquisaGlobal5Report", "Selecionar Todos"));
    btnDesmarcarTodos->setText(QCoreApplication::translate("C_PesquisaGlobal5Report", "Desmarcar Todos"));
    btnInverterSelecao->setText(QCoreApplication::translate("C_PesquisaGlobal5Report", "Inverter Seleção"));
    chkAtivos->setText(QCoreApplication::translate("C_PesquisaGlobal5Report", "Ativos"));
    chkInativos->setText(QCoreApplication::translate("C_PesquisaGlobal5Report", "Inativos"));
}

void TF_PesquisaGlobal5Report::reiniciaParametros()
{
    // By default the first column is returned, the second is searched, and comparison 3 is
    // "Contendo", the third in this variant's list.
    parametrosPesquisa = TParametrosPesquisa();
    parametrosPesquisa.utilizaMultiplasSelecao = false;
    parametrosPesquisa.nomeCampoAtivo.clear();
    parametrosPesquisa.ResultField = 1;
    parametrosPesquisa.DefaultField = 2;
    parametrosPesquisa.DefaultOperator = 3;
    parametrosPesquisa.Style = pgWordSearch;
    parametrosPesquisa.Sql.clear();
}

// A name given by the caller wins. Otherwise the SQL is searched, case-sensitively, for the text
// ATIVO, and an empty result means that the active filter and the red rows are off.
QString TF_PesquisaGlobal5Report::campoAtivo() const
{
    if (!parametrosPesquisa.nomeCampoAtivo.isEmpty())
        return parametrosPesquisa.nomeCampoAtivo;
    if (parametrosPesquisa.Sql.contains(QLatin1String("ATIVO")))
        return QStringLiteral("ATIVO");
    return {};
}

// The check box column first when rows can be ticked, then up to ten data columns by position.
void TF_PesquisaGlobal5Report::montaColunas()
{
    const QStringList campos = Query->fieldNames();
    QList<GridColumn> colunas;
    int dados = 0;
    for (const QString &campo : campos) {
        GridColumn c;
        c.field = campo;
        c.caption = campo;
        // SEL becomes the check box column only as the first field of the query, while colunas is
        // still empty; further on it is treated as data.
        if (parametrosPesquisa.utilizaMultiplasSelecao && campo.compare(kSel, Qt::CaseInsensitive) == 0 && colunas.isEmpty()) {
            c.caption.clear();
            c.checkBox = true;
            c.alignment = Qt::AlignCenter;
            colunas.append(c);
            continue;
        }
        // Fields past the tenth get no column, but their values stay in the model, so resultados()
        // can still return them.
        if (dados == kMaximoColunas)
            continue;
        colunas.append(c);
        ++dados;
    }
    // With the same fields in the same order the columns are left alone, since setting them resets
    // the model and loses the current row that refresh() has just set.
    if (colunas.size() == DBGrid1->queryModel()->columns().size()) {
        bool iguais = true;
        for (int i = 0; i < colunas.size(); ++i)
            iguais = iguais && colunas.at(i).field == DBGrid1->queryModel()->columns().at(i).field;
        if (iguais)
            return;
    }
    DBGrid1->setColumns(colunas);
    DBGrid1->horizontalHeader()->setSectionResizeMode(dados > 3 ? QHeaderView::Interactive : QHeaderView::Stretch);
}

std::unique_ptr<QStringList> TF_PesquisaGlobal5Report::Open()
{
    // Worked out once and kept, because the search conditions and the row colours need it
    // throughout the dialog.
    m_campoAtivo = campoAtivo();
    // montaColunas() compares field names only, so columns left from the previous call could
    // otherwise keep a check box that this call does not want.
    DBGrid1->setColumns({});
    std::unique_ptr<QStringList> lista;
    try {
        prepara(parametrosPesquisa.Sql, parametrosPesquisa.DefaultField.toInt(), parametrosPesquisa.DefaultOperator.toInt(),
                parametrosPesquisa.Style, QString());
        pnlMultiplasSelecao->setVisible(parametrosPesquisa.utilizaMultiplasSelecao);
        pnlAtivo->setVisible(!m_campoAtivo.isEmpty());
        chkAtivos->setChecked(true);
        chkInativos->setChecked(false);
        // resultados() depends on the loaded rows and on parametrosPesquisa, so it must run before
        // the query is closed, the grid refreshed and the parameters reset.
        if (showModal() == QDialog::Accepted)
            lista = std::make_unique<QStringList>(resultados());
    } catch (...) {
        // A failed call also closes the query and resets the parameters, so its settings do not
        // carry over to the next caller.
        Query->close();
        reiniciaParametros();
        throw;
    }
    Query->close();
    DBGrid1->refresh();
    reiniciaParametros();
    return lista;
}

QStringList TF_PesquisaGlobal5Report::resultados() const
{
    const QueryModel *m = DBGrid1->queryModel();
    QStringList campos = m->fieldNames();
    const bool multipla = parametrosPesquisa.utilizaMultiplasSelecao;
    // ResultField does not count SEL: for SEL, ID, NOME a ResultField of 1 gives ID. A position
    // outside the list yields an empty name, and the result is then an empty list.
    if (multipla && !campos.isEmpty() && campos.first().compare(kSel, Qt::CaseInsensitive) == 0)
        campos.removeFirst();
    const QString campo = campos.value(parametrosPesquisa.ResultField.toInt() - 1);
    if (campo.isEmpty())
        return {};
    QStringList lista;
    // A single row is returned even when it is not ticked. With several rows the ticked ones come
    // back in grid order, and the list is empty when none is ticked.
    if (multipla && m->rowCount() != 1) {
        for (int row = 0; row < m->rowCount(); ++row) {
            if (m->value(row, kSel).toDouble() != 0.0)
                lista.append(Field(campo, m->value(row, campo)).asString());
        }
        return lista;
    }
    const int row = m->rowCount() == 1 ? 0 : DBGrid1->currentRow();
    if (row >= 0)
        lista.append(Field(campo, m->value(row, campo)).asString());
    return lista;
}

void TF_PesquisaGlobal5Report::marca(int modo)
{
    QueryModel *m = DBGrid1->queryModel();
    for (int row = 0; row < m->rowCount(); ++row) {
        const bool marcado = m->value(row, kSel).toDouble() != 0.0;
        // A negative modo flips each row on its own, 1 ticks and 0 clears. The change stays in the
        // model and is gone at the next reload.
        const bool novo = modo < 0 ? !marcado : modo == 1;
        m->setValue(row, kSel, novo ? 1.0 : 0.0);
    }
}

// Adds nothing when both boxes are ticked, as both kinds of rows are wanted. With only chkAtivos
// and the field ATIVO it sets " AND ATIVO = 1 ", so a condition must already stand before it. With
// neither ticked it tells the operator and returns false.
bool TF_PesquisaGlobal5Report::condicoesExtras(QString &condicao)
{
    if (m_campoAtivo.isEmpty() || !pnlAtivo->isVisibleTo(this))
        return true;
    const bool ativos = chkAtivos->isChecked();
    const bool inativos = chkInativos->isChecked();
    if (!ativos && !inativos) {
        ModalRunner::information(this, QCoreApplication::translate("C_PesquisaGlobal5Report", "Informação"),
                                 QCoreApplication::translate("C_PesquisaGlobal5Report", "Informe uma das situações, \"Ativo\" ou \"Inativo\" !"));
        return false;
    }
    if (ativos && !inativos)
        condicao = QStringLiteral(" AND ") + m_campoAtivo + QStringLiteral(" = 1 ");
    else if (inativos && !ativos)
        condicao = QStringLiteral(" AND ") + m_campoAtivo + QStringLiteral(" = 0 ");
    return true;
}

void TF_PesquisaGlobal5Report::FormShow()
{
    TF_PesquisaComum::FormShow();
    // The search of every showing runs once the dialog is up: a single row may close it at once.
    QTimer::singleShot(0, this, ExceptionHook::guarded([this] {
        // The dialog may have been closed before the event loop gets to this call.
        if (isVisible())
            press(B_Localiza);
    }));
}
