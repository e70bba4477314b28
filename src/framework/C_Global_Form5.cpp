#include "C_Global_Form5.h"

#include <QVBoxLayout>
#include <QCoreApplication>

TF_Global_Form5::TF_Global_Form5(QWidget *parent) : Form(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint)
{
    setWindowTitle(QCoreApplication::translate("C_Global_Form5", "<Inserir um Título>"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    ToolbarStrip strip;
    strip.build(this, layout, 70, 26);
    Panel_ToolBar = strip.Panel_ToolBar;
    Panel_TopToolBar = strip.Panel_TopToolBar;
    ToolBar1 = strip.ToolBar1;
    Panel_Separator_1 = strip.Panel_Separator_1;
    Bevel_Panel = strip.Bevel_Panel;

    m_client = new QWidget(this);
    m_client->setObjectName(QStringLiteral("ClientArea"));
    m_clientLayout = new QVBoxLayout(m_client);
    m_clientLayout->setContentsMargins(0, 0, 0, 0);
    m_clientLayout->setSpacing(0);
    layout->addWidget(m_client, 1);
}
