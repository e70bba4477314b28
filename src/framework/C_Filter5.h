#pragma once

#include "Form.h"

class QFrame;
class QKeyEvent;
class QToolButton;
class QVBoxLayout;

// The small modal dialog of the suite: the top strip with OK and Cancela. Both first take the focus
// away from the focused control, so a control whose exit handling refuses its value keeps the dialog
// open with no result.
class TFilter5 : public Form
{
    Q_OBJECT
public:
    explicit TFilter5(QWidget *parent = nullptr);

    QFrame *Panel_ToolBar = nullptr;
    QFrame *Panel_TopToolBar = nullptr;
    QFrame *ToolBar1 = nullptr;
    QFrame *Bevel_Panel = nullptr;
    QToolButton *SpeedButton2 = nullptr; // &OK
    QToolButton *SpeedButton1 = nullptr; // &Cancela

    QWidget *clientArea() const { return m_client; }
    QVBoxLayout *clientLayout() const { return m_clientLayout; }

    virtual void SpeedButton2Click();
    virtual void SpeedButton1Click();
    // Enter as Tab, memos included; returns true when the key was used up.
    virtual bool FormKeyPress(QKeyEvent *event);

protected:
    bool previewKeyPress(QKeyEvent *event) override;

private:
    QWidget *m_client = nullptr;
    QVBoxLayout *m_clientLayout = nullptr;
};
