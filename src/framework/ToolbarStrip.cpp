#include "ToolbarStrip.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QToolButton>
#include <QVBoxLayout>

void ToolbarStrip::build(QWidget *form, QVBoxLayout *layout, int buttonWidth, int buttonHeight)
{
    Panel_ToolBar = new QFrame(form);
    Panel_ToolBar->setObjectName(QStringLiteral("Panel_ToolBar"));
    Panel_ToolBar->setAutoFillBackground(true);
    QPalette white = Panel_ToolBar->palette();
    white.setColor(QPalette::Window, Qt::white);
    Panel_ToolBar->setPalette(white);
    auto *strip = new QVBoxLayout(Panel_ToolBar);
    strip->setContentsMargins(0, 0, 0, 0);
    strip->setSpacing(0);

    Panel_TopToolBar = new QFrame(Panel_ToolBar);
    Panel_TopToolBar->setObjectName(QStringLiteral("Panel_TopToolBar"));
    Panel_TopToolBar->setFixedHeight(5);
    strip->addWidget(Panel_TopToolBar);

    // A plain row of buttons: hiding a button hides it, whatever the toolbar.
    ToolBar1 = new QFrame(Panel_ToolBar);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setMinimumHeight(buttonHeight);
    ToolBar1->setProperty("buttonWidth", buttonWidth);
    auto *row = new QHBoxLayout(ToolBar1);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    Panel_Separator_1 = new QWidget(ToolBar1);
    Panel_Separator_1->setObjectName(QStringLiteral("Panel_Separator_1"));
    Panel_Separator_1->setFixedWidth(1);
    row->addWidget(Panel_Separator_1);
    row->addStretch(1);
    strip->addWidget(ToolBar1);

    Bevel_Panel = new QFrame(Panel_ToolBar);
    Bevel_Panel->setObjectName(QStringLiteral("Bevel_Panel"));
    Bevel_Panel->setFrameShape(QFrame::HLine);
    Bevel_Panel->setFrameShadow(QFrame::Sunken);
    Bevel_Panel->setLineWidth(1);
    Bevel_Panel->setFixedHeight(3);
    strip->addWidget(Bevel_Panel);

    layout->addWidget(Panel_ToolBar);
}

void applySpeedButtonStyle(QWidget *button)
{
    QFont f = button->font();
    f.setBold(true);
    button->setFont(f);
    QPalette p = button->palette();
    p.setColor(QPalette::ButtonText, QColor(0, 0, 128));
    p.setColor(QPalette::WindowText, QColor(0, 0, 128));
    button->setPalette(p);
}

namespace {
// Buttons go before the stretch that closes the row.
void addToRow(QFrame *toolbar, QWidget *w)
{
    auto *row = static_cast<QHBoxLayout *>(toolbar->layout());
    row->insertWidget(row->count() - 1, w);
}
} // namespace

QToolButton *addSpeedButton(QFrame *toolbar, const QString &name, const QString &caption, const QString &hint,
                            QStyle::StandardPixmap glyph, int width)
{
    auto *b = new QToolButton(toolbar);
    b->setObjectName(name);
    b->setText(caption);
    b->setToolTip(hint);
    b->setStatusTip(hint);
    b->setAutoRaise(true);
    b->setFocusPolicy(Qt::NoFocus);
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    b->setIcon(toolbar->style()->standardIcon(glyph));
    b->setIconSize(QSize(20, 20));
    const int minimum = toolbar->property("buttonWidth").toInt();
    b->setMinimumWidth(qMax(width, minimum));
    applySpeedButtonStyle(b);
    addToRow(toolbar, b);
    return b;
}

QWidget *addToolbarDivider(QFrame *toolbar, const QString &name)
{
    auto *line = new QFrame(toolbar);
    line->setObjectName(name);
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Sunken);
    line->setFixedWidth(8);
    addToRow(toolbar, line);
    return line;
}
