#pragma once

#include "C_PesquisaComum.h"

// The older member of the lookup family: "Contendo" first, no initial ordering, ROWID shown like any
// column, and a search never closes the dialog by itself.
class TF_PesquisaGlobal2 : public TF_PesquisaComum
{
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal2(QWidget *parent = nullptr);

    QVariant Open(const QString &sql, int resultField, int defaultField, int defaultOperator, pgStyle style);

    QToolButton *B_Pesquisa = nullptr;
};

extern TF_PesquisaGlobal2 *F_PesquisaGlobal2;
