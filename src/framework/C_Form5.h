#pragma once

#include "C_Global_Form5.h"

class QAction;
class QKeyEvent;
class QMenu;
class QToolButton;

// The single-record screen: sizeable, Enter moves through the fields like Tab, and Esc, the Sair
// button and the window's close box all close it the same way.
//
// A concrete screen calls FormCreate() as the last step of its constructor; a screen with its own
// FormCreate calls this one first from it.
class TF_Single_Form5 : public TF_Global_Form5
{
    Q_OBJECT
public:
    explicit TF_Single_Form5(QWidget *parent = nullptr);

    QToolButton *B_Sair = nullptr;
    QMenu *PopupMenu3 = nullptr;
    QAction *Sair1 = nullptr;

    virtual void FormCreate();
    // Enter as Tab; returns true when the key was used up.
    virtual bool FormKeyPress(QKeyEvent *event);
    virtual void B_SairClick();
    void Sair1Click();

protected:
    bool previewKeyPress(QKeyEvent *event) override;
};

// True for the controls that keep Enter for themselves or use it differently: data grids and memos.
bool isDataGrid(const QWidget *w);
bool isMemo(const QWidget *w);
