#include "HabilitaControles.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidget>

namespace {

bool isPlainLineEdit(const QWidget *w)
{
    return w->metaObject() == &QLineEdit::staticMetaObject;
}

// Controls that are switched as a whole; their inner parts (a date edit's line edit, a grid's
// viewport) are theirs to manage and are not walked into.
bool isSwitchedControl(const QWidget *w)
{
    return qobject_cast<const QLineEdit *>(w) || qobject_cast<const QTextEdit *>(w) || qobject_cast<const QPlainTextEdit *>(w)
        || qobject_cast<const QAbstractButton *>(w) || qobject_cast<const QAbstractSpinBox *>(w)
        || qobject_cast<const QComboBox *>(w) || qobject_cast<const QAbstractItemView *>(w);
}

} // namespace

void HabilitaControles(QWidget *container, bool habilita)
{
    if (!container)
        return;
    const auto children = container->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
    for (QWidget *child : children) {
        if (!isSwitchedControl(child)) {
            HabilitaControles(child, habilita);
            continue;
        }
        if (isPlainLineEdit(child)) {
            static_cast<QLineEdit *>(child)->setReadOnly(!habilita);
            continue;
        }
        child->setEnabled(habilita);
    }
}
