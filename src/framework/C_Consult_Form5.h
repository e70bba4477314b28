#pragma once

#include "C_Form5.h"

class DBGrid;
class QPrintDialog;

// The consultation screen: a Single_Form5 with a maximise box and the search, detail, print and chart
// buttons. A click on a data grid's column title can re-sort the grid's query (CliqueTitulo).
class TF_Consult_Form5 : public TF_Single_Form5
{
    Q_OBJECT
public:
    explicit TF_Consult_Form5(QWidget *parent = nullptr);

    QWidget *ToolButton1 = nullptr;
    QToolButton *B_Localiza = nullptr;
    QToolButton *b_detalhe = nullptr;
    QToolButton *b_imprime = nullptr;
    QToolButton *b_grafico = nullptr;

    // The print dialog of the screen, made when first asked for.
    QPrintDialog *PrintDialog1();

    // The base search only takes the focus away from the focused control, so its exit handling runs.
    virtual void B_LocalizaClick();
    // Re-sorts the grid's query by the field: everything after the query's ORDER BY marker is
    // replaced by the marker and one ordering line, and the query is reopened.
    void CliqueTitulo(DBGrid *grid, const QString &field);

private:
    QPrintDialog *m_printDialog = nullptr;
};
