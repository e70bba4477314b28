#pragma once

#include "MensagemGrande.h"

class QAction;
class TLabel;

// The large borderless message of the label screens: a main text, a second line at the top, and the
// buttons the caller makes visible (Sim, Não, OK), with the error sound. resultado tells the answers
// apart: 6 Sim, 7 Não, 1 OK.
class TF_ImpressaoEtiquetasMensagem : public TMensagemGrande
{
    Q_OBJECT
public:
    explicit TF_ImpressaoEtiquetasMensagem(QWidget *parent = nullptr);

    TLabel *Label1 = nullptr;
    QAction *No2 = nullptr;

    int resultado = 0;
    // Kept for the suite's pallet assembly screen, which is not part of this module.
    bool montagem_pallet = false;

    void FormCreate();
    void SpeedButton2Click();
    void SpeedButton3Click();
    void BitBtn1Click();
};
