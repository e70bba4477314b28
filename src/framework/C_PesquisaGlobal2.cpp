/*
 * Runs a modal lookup over the caller's SQL and returns one column of the chosen row. Open hands
 * the SQL to the base class, shows the dialog, and reads the result while the query is still open.
 */
#include "C_PesquisaGlobal2.h"

#include "DBGrid.h"
#include "Query.h"
#include <QCoreApplication>

TF_PesquisaGlobal2 *F_PesquisaGlobal2 = nullptr;

namespace {
TF_PesquisaComum::Variante variante()
{
    TF_PesquisaComum::Variante v;
    v.comparacoes = comparacoesPesquisa("C_PesquisaGlobal2", QT_TRANSLATE_NOOP("C_PesquisaGlobal2", "Contendo"), QT_TRANSLATE_NOOP("C_PesquisaGlobal2", "Iniciado"),
                                        QT_TRANSLATE_NOOP("C_PesquisaGlobal2", "Finalizado"));
    v.botaoPesquisa = QStringLiteral("B_Pesquisa");
    v.legendaPesquisa = {"C_PesquisaGlobal2", QT_TRANSLATE_NOOP("C_PesquisaGlobal2", "&Pesquisar")};
    v.trataRowid = false;
    v.fechaComUmaLinha = false;
    v.botaoSegueTexto = false;
    return v;
}
} // namespace

TF_PesquisaGlobal2::TF_PesquisaGlobal2(QWidget *parent) : TF_PesquisaComum(variante(), parent)
{
    setObjectName(QStringLiteral("F_PesquisaGlobal2"));
    B_Pesquisa = B_Localiza;
}

QVariant TF_PesquisaGlobal2::Open(const QString &sql, int resultField, int defaultField, int defaultOperator, pgStyle style)
{
    prepara(sql, defaultField, defaultOperator, style, QString());
    QVariant resultado;
    // resultField counts from 1 and field() from 0, so 2 reads field(1); a cancel or an empty
    // result returns a null QVariant.
    if (showModal() == QDialog::Accepted && Query->isActive() && !Query->isEmpty())
        resultado = Query->field(resultField - 1).value();
    Query->close();
    DBGrid1->refresh();
    return resultado;
}
