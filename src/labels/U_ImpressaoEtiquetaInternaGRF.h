#pragma once

#include "C_Form5.h"

class DBGrid;
class Query;
class QTabWidget;
class QToolButton;
class QWidget;

// "Selecionar Pacotes GRF": the plant's printer graphics packages, those the layouts in use need
// (keyed list 99) ticked beforehand; "&Arquivos" puts the ticked packages in keyed list 1 and opens
// the sending screen on their files, for the port chosen with "&Porta" (PORT.INI of the working folder).
class TF_ImpressaoEtiquetaInternaGRF : public TF_Single_Form5
{
    Q_OBJECT
public:
    explicit TF_ImpressaoEtiquetaInternaGRF(QWidget *parent = nullptr);
    ~TF_ImpressaoEtiquetaInternaGRF() override;

    QToolButton *btnConfirmar = nullptr;
    QToolButton *btnPorta = nullptr;
    QTabWidget *PageControl1 = nullptr;
    QWidget *tabPacotes = nullptr;
    QWidget *tabLayoutsUtilizados = nullptr;
    DBGrid *grdGRF = nullptr;
    QToolButton *b_SelecionarTodos = nullptr;
    QToolButton *b_DesmarcarTodos = nullptr;
    QToolButton *b_InverterSelecao = nullptr;
    DBGrid *cxGridLayout = nullptr;

    Query *Q_Grf = nullptr;
    Query *Q_Layout = nullptr;
    Query *Q_ExpGRF = nullptr;
    Query *Q_GrfItem = nullptr;

    void FormShow() override;
    void btnConfirmarClick();
    void btnPortaClick();
    void B_SairClick() override;
    void b_SelecionarTodosClick();
    void b_DesmarcarTodosClick();
    void b_InverterSelecaoClick();

private:
    QWidget *montaPacotes();
    QWidget *montaLayouts();
    void posicionaBotoes();
    void preseleciona();
    // Every package row's SELECIONADO from its current value.
    void marcaPacotes(double (*novo)(double atual));
};

extern TF_ImpressaoEtiquetaInternaGRF *F_ImpressaoEtiquetaInternaGRF;
