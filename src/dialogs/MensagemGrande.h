#pragma once

#include "Form.h"

#include <initializer_list>

class QAction;
class QMenu;
class QToolButton;
class TMediaPlayer;
class TPanel;

// The large borderless messages read from a distance on the cutting floor: the message in Panel1 and, at
// its foot, a centred row of speed buttons; the error sound at every showing; Esc held by an action that
// no menu shows. Each form chooses its window, captions, the buttons' order and what the answers do.
class TMensagemGrande : public Form
{
    Q_OBJECT
public:
    TPanel *Panel1 = nullptr;
    QToolButton *SpeedButton2 = nullptr; // &Sim
    QToolButton *SpeedButton1 = nullptr; // Ok
    QToolButton *SpeedButton3 = nullptr; // &Não
    TMediaPlayer *PlayerErro = nullptr;
    QMenu *PopupMenu1 = nullptr;

    void SomErro();

protected:
    TMensagemGrande(QWidget *parent, Qt::WindowFlags flags);

    // Whether a button keeps its size whatever its caption, or grows with a longer one.
    enum class Tamanho { Fixo, Minimo };
    // A message button at 10 points whatever size the message takes; not yet placed.
    static QToolButton *botao(QWidget *parent, const QString &name, const QString &caption, Tamanho tamanho);
    // The buttons, left to right, in a row centred at the foot of Panel1.
    void fileira(std::initializer_list<QToolButton *> botoes);
    // The action on Esc: in the form, so that the key reaches it, and in no menu.
    QAction *acaoEsc(const QString &name, const QString &caption);

    void FormShow() override;
};
