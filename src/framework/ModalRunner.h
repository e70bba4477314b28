#pragma once

#include <QMessageBox>
#include <QString>
#include <functional>

class QDialog;
class QWidget;

// The one place every modal showing of the module goes through. In production it runs the dialog's
// own event loop; a test installs a handler that gets the real dialog, already shown (so its show
// handling has run), reads what the operator would see and answers it, returning the dialog's result.
// A dialog the handler left open is ended with that result.
namespace ModalRunner {

using Handler = std::function<int(QDialog *)>;

int exec(QDialog *dialog);
void setHandler(Handler handler);
void clearHandler();
bool hasHandler();

// Message boxes shown through the runner. Return the button pressed.
QMessageBox::StandardButton message(QWidget *parent, QMessageBox::Icon icon, const QString &caption, const QString &text,
                                    QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                                    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);
QMessageBox::StandardButton warning(QWidget *parent, const QString &caption, const QString &text);
QMessageBox::StandardButton information(QWidget *parent, const QString &caption, const QString &text);
QMessageBox::StandardButton error(QWidget *parent, const QString &caption, const QString &text);

} // namespace ModalRunner

// Scoped test handler: installed for the life of the object.
class ScopedModalHandler
{
public:
    explicit ScopedModalHandler(ModalRunner::Handler handler) { ModalRunner::setHandler(std::move(handler)); }
    ~ScopedModalHandler() { ModalRunner::clearHandler(); }
};
