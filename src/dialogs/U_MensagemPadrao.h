#pragma once

#include "Form.h"

class QFrame;
class QPushButton;
class TLabel;
class TMediaPlayer;

// The standard message: a large word-wrapped text with Ok (and, for callers that ask, Sim and Não),
// staying on top, with an optional error sound.
class TF_MensagemPadrao : public Form
{
    Q_OBJECT
public:
    enum Resultado { mrOk = 1, mrYes = 6, mrNo = 7 };

    explicit TF_MensagemPadrao(QWidget *parent = nullptr);

    QFrame *pnlMsg = nullptr;
    TLabel *lblMsg = nullptr;
    QPushButton *btnSim = nullptr;
    QPushButton *btnOk = nullptr;
    QPushButton *btnNao = nullptr;
    TMediaPlayer *PlayerErro = nullptr;
    bool DisparaSomErro = false;

protected:
    void FormShow() override;
};

// Shows the trimmed text at the font size with only Ok, with or without the error sound, and waits.
void ExibeMensagemPadrao(const QString &texto, int tamanhoFonte, bool disparaSomErro);
