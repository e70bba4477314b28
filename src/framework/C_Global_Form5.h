#pragma once

#include "Form.h"
#include "ToolbarStrip.h"

class QVBoxLayout;

// The frame every screen of the suite shares: the white toolbar strip at the top and, under it, the
// screen's own area. No code of its own beyond building that frame.
class TF_Global_Form5 : public Form
{
    Q_OBJECT
public:
    explicit TF_Global_Form5(QWidget *parent = nullptr);

    QFrame *Panel_ToolBar = nullptr;
    QFrame *Panel_TopToolBar = nullptr;
    QFrame *ToolBar1 = nullptr;
    QWidget *Panel_Separator_1 = nullptr;
    QFrame *Bevel_Panel = nullptr;

    // Where a screen puts its own controls, under the strip.
    QWidget *clientArea() const { return m_client; }
    QVBoxLayout *clientLayout() const { return m_clientLayout; }

private:
    QWidget *m_client = nullptr;
    QVBoxLayout *m_clientLayout = nullptr;
};
