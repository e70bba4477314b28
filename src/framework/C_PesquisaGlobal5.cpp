/*
 * Lets the operator pick one row of the caller's query in a modal dialog and returns a single
 * value from it. The base class is built with the comparison list set here; Open prepares it,
 * waits for the dialog and reads the query's current record.
 */
#include "C_PesquisaGlobal5.h"

#include "DBGrid.h"
#include "Query.h"
#include <QCoreApplication>

TF_PesquisaGlobal5 *F_PesquisaGlobal5 = nullptr;

namespace {
TF_PesquisaComum::Variante variante()
{
    TF_PesquisaComum::Variante v;
    v.comparacoes = comparacoesPesquisa("C_PesquisaGlobal5", QT_TRANSLATE_NOOP("C_PesquisaGlobal5", "Iniciado"), QT_TRANSLATE_NOOP("C_PesquisaGlobal5", "Finalizado"),
                                        QT_TRANSLATE_NOOP("C_PesquisaGlobal5", "Contendo"));
    return v;
}
} // namespace

TF_PesquisaGlobal5::TF_PesquisaGlobal5(QWidget *parent) : TF_PesquisaComum(variante(), parent)
{
    setObjectName(QStringLiteral("F_PesquisaGlobal5"));
}

QVariant TF_PesquisaGlobal5::Open(const QString &sql, int resultField, int defaultField, int defaultOperator, pgStyle style,
                                  const QString &orderField)
{
    prepara(sql, defaultField, defaultOperator, style, orderField);
    QVariant resultado;
    if (showModal() == QDialog::Accepted && Query->isActive() && !Query->isEmpty())
        resultado = Query->field(resultField - 1).value();
    // The value is already copied out, so the query can close and refresh() can empty the grid.
    Query->close();
    DBGrid1->refresh();
    return resultado;
}
