#pragma once

#include <QStyle>
#include <QString>

class QFrame;
class QHBoxLayout;
class QToolButton;
class QVBoxLayout;
class QWidget;

// The suite's top strip: a white panel with a thin top band, a toolbar of flat, bold, navy speed
// buttons (glyph above the caption) and a bevel line at its bottom.
struct ToolbarStrip
{
    QFrame *Panel_ToolBar = nullptr;
    QFrame *Panel_TopToolBar = nullptr;
    QFrame *ToolBar1 = nullptr;
    QWidget *Panel_Separator_1 = nullptr;
    QFrame *Bevel_Panel = nullptr;

    // Builds the strip into the form's top-level layout.
    void build(QWidget *form, QVBoxLayout *layout, int buttonWidth, int buttonHeight);
};

// A speed button of the suite's style, added to the toolbar. Speed buttons take no focus, so clicking
// one leaves the focused control where it is.
QToolButton *addSpeedButton(QFrame *toolbar, const QString &name, const QString &caption, const QString &hint,
                            QStyle::StandardPixmap glyph, int width = 70);
// A divider between groups of toolbar buttons.
QWidget *addToolbarDivider(QFrame *toolbar, const QString &name);
// The bold navy style of the suite's buttons.
void applySpeedButtonStyle(QWidget *button);
