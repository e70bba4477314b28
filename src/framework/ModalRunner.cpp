#include "ModalRunner.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>

namespace ModalRunner {

namespace {
Handler &currentHandler()
{
    static Handler handler;
    return handler;
}
} // namespace

int exec(QDialog *dialog)
{
    if (!currentHandler())
        return dialog->exec();
    // The handler sees the dialog as the operator would: shown, its show handling done. Its answer
    // ends the dialog unless the handler already closed it through the dialog's own buttons.
    dialog->setResult(0);
    dialog->show();
    QPointer<QDialog> guard(dialog);
    const int result = currentHandler()(dialog);
    if (guard && guard->isVisible())
        guard->done(result);
    return result;
}

void setHandler(Handler handler)
{
    currentHandler() = std::move(handler);
}

void clearHandler()
{
    currentHandler() = nullptr;
}

bool hasHandler()
{
    return bool(currentHandler());
}

QMessageBox::StandardButton message(QWidget *parent, QMessageBox::Icon icon, const QString &caption, const QString &text,
                                    QMessageBox::StandardButtons buttons, QMessageBox::StandardButton defaultButton)
{
    QMessageBox box(icon, caption, text, buttons, parent);
    if (defaultButton != QMessageBox::NoButton)
        box.setDefaultButton(defaultButton);
    const int result = exec(&box);
    return QMessageBox::StandardButton(result);
}

QMessageBox::StandardButton warning(QWidget *parent, const QString &caption, const QString &text)
{
    return message(parent, QMessageBox::Warning, caption, text);
}

QMessageBox::StandardButton information(QWidget *parent, const QString &caption, const QString &text)
{
    return message(parent, QMessageBox::Information, caption, text);
}

QMessageBox::StandardButton error(QWidget *parent, const QString &caption, const QString &text)
{
    return message(parent, QMessageBox::Critical, caption, text);
}

} // namespace ModalRunner
