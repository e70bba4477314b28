#pragma once

#include "Form.h"

class QAction;
class QMenu;
class QToolButton;
class TLabel;
class TMediaPlayer;
class TPanel;

// The station's large message panel, readable from a distance and staying on top: either the message
// as Panel1's caption with up to three buttons, or a long word-wrapped message in pnlMsgLinhas. F5 is
// Ok, Esc does nothing, and every showing sounds the error sound.
class TF_Mensagem : public Form
{
    Q_OBJECT
public:
    explicit TF_Mensagem(QWidget *parent = nullptr);

    // Point size of lblPnlMsg's text where the caller names none.
    static constexpr int kTamanhoLinhas = 14;

    TPanel *Panel1 = nullptr;
    QToolButton *SpeedButton2 = nullptr; // &Sim
    QToolButton *SpeedButton1 = nullptr; // &Ok <F5>
    QToolButton *SpeedButton3 = nullptr; // &Não
    TMediaPlayer *PlayerErro = nullptr;
    TPanel *pnlMsgLinhas = nullptr;
    TLabel *lblPnlMsg = nullptr;
    QToolButton *btnOkMsg = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QAction *No1 = nullptr; // hidden "&Não" on Esc: swallows the key

    void SomErro();
    void SpeedButton1Click();
    void SpeedButton2Click();
    void SpeedButton3Click();
    void btnOkMsgClick();

protected:
    void FormShow() override;
    void resizeEvent(QResizeEvent *event) override;
};

extern TF_Mensagem *F_Mensagem;

// Shows a long message in the word-wrapped panel at the font size and waits for Ok.
void ExibeMensagem(const QString &texto, int tamanhoFonte);
