#pragma once

#include "MensagemGrande.h"

class QAction;
class QToolButton;
class TLabel;
class TPanel;

// The station's large message panel, readable from a distance and staying on top: either the message
// as Panel1's caption with up to three buttons (Sim, Ok, Não), or a long word-wrapped message in
// pnlMsgLinhas. F5 is Ok, Esc does nothing, and every showing sounds the error sound.
class TF_Mensagem : public TMensagemGrande
{
    Q_OBJECT
public:
    explicit TF_Mensagem(QWidget *parent = nullptr);

    // Point size of lblPnlMsg's text where the caller names none.
    static constexpr int kTamanhoLinhas = 14;

    TPanel *pnlMsgLinhas = nullptr;
    TLabel *lblPnlMsg = nullptr;
    QToolButton *btnOkMsg = nullptr;
    QAction *No1 = nullptr; // hidden "&Não" on Esc: swallows the key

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
