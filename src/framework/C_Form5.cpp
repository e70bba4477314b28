#include "C_Form5.h"

#include "DBGrid.h"
#include "ExceptionHook.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QToolButton>
#include <QCoreApplication>

bool isDataGrid(const QWidget *w)
{
    return qobject_cast<const QAbstractItemView *>(w) != nullptr;
}

bool isMemo(const QWidget *w)
{
    return qobject_cast<const QTextEdit *>(w) || qobject_cast<const QPlainTextEdit *>(w);
}

TF_Single_Form5::TF_Single_Form5(QWidget *parent) : TF_Global_Form5(parent)
{
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                   | Qt::WindowCloseButtonHint);
    setKeyPreview(true);

    B_Sair = addSpeedButton(ToolBar1, QStringLiteral("B_Sair"), QCoreApplication::translate("C_Form5", "&Sair"), QCoreApplication::translate("C_Form5", "Fechar a tela"),
                            QStyle::SP_DialogCloseButton);
    connect(B_Sair, &QToolButton::clicked, this, ExceptionHook::guarded([this] { B_SairClick(); }));

    PopupMenu3 = new QMenu(this);
    PopupMenu3->setObjectName(QStringLiteral("PopupMenu3"));
    Sair1 = new QAction(QCoreApplication::translate("C_Form5", "&Sair"), this);
    Sair1->setObjectName(QStringLiteral("Sair1"));
    Sair1->setShortcut(QKeySequence(Qt::Key_Escape));
    Sair1->setShortcutContext(Qt::WindowShortcut);
    connect(Sair1, &QAction::triggered, this, ExceptionHook::guarded([this] { Sair1Click(); }));
    PopupMenu3->addAction(Sair1);
    addAction(Sair1);
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) { PopupMenu3->popup(mapToGlobal(pos)); });
}

void TF_Single_Form5::FormCreate()
{
    // The calling screen repaints before this one builds.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

bool TF_Single_Form5::previewKeyPress(QKeyEvent *event)
{
    return FormKeyPress(event);
}

bool TF_Single_Form5::FormKeyPress(QKeyEvent *event)
{
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter)
        return false;
    QWidget *focused = activeControl();
    if (isMemo(focused))
        return false; // a new line in the memo
    if (isDataGrid(focused)) {
        if (auto *grid = qobject_cast<DBGrid *>(focused))
            grid->selectNextColumn();
        return false;
    }
    selectNext();
    return true;
}

void TF_Single_Form5::B_SairClick()
{
    close();
}

// Esc does what the button does, also where a screen replaces B_SairClick.
void TF_Single_Form5::Sair1Click()
{
    B_Sair->click();
}
