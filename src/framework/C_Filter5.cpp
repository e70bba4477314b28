#include "C_Filter5.h"

#include "C_Form5.h"
#include "DBGrid.h"
#include "ExceptionHook.h"
#include "ToolbarStrip.h"

#include <QKeyEvent>
#include <QToolButton>
#include <QVBoxLayout>
#include <QCoreApplication>

TFilter5::TFilter5(QWidget *parent) : Form(parent)
{
    setKeyPreview(true);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    ToolbarStrip strip;
    strip.build(this, layout, 67, 25);
    Panel_ToolBar = strip.Panel_ToolBar;
    Panel_TopToolBar = strip.Panel_TopToolBar;
    ToolBar1 = strip.ToolBar1;
    Bevel_Panel = strip.Bevel_Panel;

    SpeedButton2 = addSpeedButton(ToolBar1, QStringLiteral("SpeedButton2"), QStringLiteral("&OK"), QString(),
                                  QStyle::SP_DialogOkButton, 76);
    SpeedButton1 = addSpeedButton(ToolBar1, QStringLiteral("SpeedButton1"), QCoreApplication::translate("C_Filter5", "&Cancela"), QString(),
                                  QStyle::SP_DialogCancelButton, 76);
    connect(SpeedButton2, &QToolButton::clicked, this, ExceptionHook::guarded([this] { SpeedButton2Click(); }));
    connect(SpeedButton1, &QToolButton::clicked, this, ExceptionHook::guarded([this] { SpeedButton1Click(); }));

    m_client = new QWidget(this);
    m_client->setObjectName(QStringLiteral("ClientArea"));
    m_clientLayout = new QVBoxLayout(m_client);
    m_clientLayout->setContentsMargins(8, 8, 8, 8);
    layout->addWidget(m_client, 1);
}

void TFilter5::SpeedButton2Click()
{
    clearActiveControl();
    done(QDialog::Accepted);
}

void TFilter5::SpeedButton1Click()
{
    clearActiveControl();
    done(QDialog::Rejected);
}

bool TFilter5::previewKeyPress(QKeyEvent *event)
{
    return FormKeyPress(event);
}

bool TFilter5::FormKeyPress(QKeyEvent *event)
{
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter)
        return false;
    QWidget *focused = activeControl();
    if (!focused)
        return false;
    if (isDataGrid(focused)) {
        if (auto *grid = qobject_cast<DBGrid *>(focused))
            grid->selectNextColumn();
        return false;
    }
    // A control that refuses to be left keeps the focus, without a word here.
    m_exitSilent = true;
    selectNext();
    m_exitSilent = false;
    return true;
}
