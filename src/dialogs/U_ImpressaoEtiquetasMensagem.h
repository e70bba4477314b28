#pragma once

#include "Form.h"

class QAction;
class QMenu;
class QToolButton;
class TLabel;
class TMediaPlayer;
class TPanel;

// The large borderless message of the label screens: a main text, a second line at the top, and the
// buttons the caller makes visible (Sim, Não, OK), with the error sound. resultado tells the answers
// apart: 6 Sim, 7 Não, 1 OK.
class TF_ImpressaoEtiquetasMensagem : public Form
{
    Q_OBJECT
public:
    explicit TF_ImpressaoEtiquetasMensagem(QWidget *parent = nullptr);

    TPanel *Panel1 = nullptr;
    TLabel *Label1 = nullptr;
    QToolButton *SpeedButton2 = nullptr; // &Sim
    QToolButton *SpeedButton3 = nullptr; // &Não
    QToolButton *SpeedButton1 = nullptr; // &OK
    TMediaPlayer *PlayerErro = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QAction *No2 = nullptr;

    int resultado = 0;
    // Kept for the suite's pallet assembly screen, which is not part of this module.
    bool montagem_pallet = false;

    void FormCreate();
    void SomErro();
    void SpeedButton2Click();
    void SpeedButton3Click();
    void BitBtn1Click();

protected:
    void FormShow() override;
};
