#pragma once

#include "C_PesquisaComum.h"
#include "Form.h"

#include <QVariant>
#include <QVariantList>

class DBGrid;
class QAction;
class QLabel;
class QFrame;
class QLineEdit;
class QRadioButton;
class QToolButton;
class Query;

// The oldest lookup: the caller writes the query itself, with a text parameter WordSearch in its
// condition, and the operator narrows it by a word the text contains, begins or ends with. A click on a
// column title orders by that column, a second click on it reverses the order.
class TF_PesquisaGlobal : public Form
{
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal(QWidget *parent = nullptr);
    ~TF_PesquisaGlobal() override;

    ::Query *Query = nullptr;
    int ResultField = 1;   // 1-based column returned by Open
    bool WordSearch = true; // show the search panel

    QFrame *Panel_ToolBar = nullptr;
    QFrame *ToolBar1 = nullptr;
    QToolButton *B_OK = nullptr;
    QToolButton *B_Cancela = nullptr;
    QToolButton *B_Pesquisa = nullptr;
    QFrame *pnlPesquisa = nullptr;
    QLineEdit *Word_Search = nullptr;
    QRadioButton *RadioButton1 = nullptr; // Conteúdo
    QRadioButton *RadioButton2 = nullptr; // Iniciado por
    QRadioButton *RadioButton3 = nullptr; // Finalizado por
    DBGrid *DBGrid1 = nullptr;

    // Shows the dialog; the chosen row's ResultField-th column on OK, Null on cancel.
    QVariant Open();
    // Any column (1-based) of the row chosen by the last OK.
    QVariant GetResults(int index) const;

    void B_PesquisaClick();
    void B_OKClick();
    void B_CancelaClick();
    void DBGrid1TitleClick(const QString &campo);

    // The query text ordered by the field, ascending, or descending when it was ascending by it.
    static QString Reordena(const QString &texto, const QString &campo);

protected:
    void FormShow() override;
    bool previewKeyPress(QKeyEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void vincula();
    void traduz();

    TopoPesquisa m_topo;
    QLabel *m_lblPesquisa = nullptr;
    QAction *m_cancela = nullptr;
    QVariantList m_resultados;
};

extern TF_PesquisaGlobal *F_PesquisaGlobal;
