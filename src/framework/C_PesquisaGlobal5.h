#pragma once

#include "C_PesquisaComum.h"

// The lookup the station uses: the operator picks one row of the caller's query, searching by a word in
// a chosen column and sorting by a click on a column title.
class TF_PesquisaGlobal5 : public TF_PesquisaComum
{
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal5(QWidget *parent = nullptr);

    // Shows the dialog modally; the chosen row's ResultField-th column (1-based, counted in the caller's
    // query) on OK, Null on cancel. DefaultField and DefaultOperator are 1-based positions in the column
    // and comparison lists.
    QVariant Open(const QString &sql, int resultField, int defaultField, int defaultOperator, pgStyle style,
                  const QString &orderField = {});
};

extern TF_PesquisaGlobal5 *F_PesquisaGlobal5;
