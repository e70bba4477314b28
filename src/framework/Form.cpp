#include "Form.h"

#include "ExceptionHook.h"
#include "ModalRunner.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QThread>
#include <QTimer>

class ExitWatcher : public QObject
{
public:
    explicit ExitWatcher(Form *form) : QObject(form), m_form(form) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::FocusOut) {
            if (auto *control = qobject_cast<QWidget *>(watched))
                m_form->controlLosingFocus(control, static_cast<QFocusEvent *>(event)->reason());
        }
        return false;
    }

private:
    Form *m_form;
};

Form::Form(QWidget *parent, Qt::WindowFlags flags) : QDialog(parent, flags), m_watcher(new ExitWatcher(this)) {}

Form::~Form()
{
    if (m_keyPreview)
        qApp->removeEventFilter(this);
    // The controls go after this part of the form: they must not reach back into it.
    for (const QMetaObject::Connection &c : std::as_const(m_exitWatch))
        disconnect(c);
}

void Form::setKeyPreview(bool on)
{
    if (on == m_keyPreview)
        return;
    m_keyPreview = on;
    // Key preview sees the key at the application level, before the focused control gets it.
    if (on)
        qApp->installEventFilter(this);
    else
        qApp->removeEventFilter(this);
}

void Form::setExitHandler(QWidget *control, std::function<void()> handler)
{
    if (!control)
        return;
    if (!m_exitHandlers.contains(control)) {
        control->installEventFilter(m_watcher);
        m_exitWatch.append(connect(control, &QObject::destroyed, this, [this, control] { m_exitHandlers.remove(control); }));
    }
    m_exitHandlers.insert(control, std::move(handler));
}

QWidget *Form::activeControl() const
{
    QWidget *focus = QApplication::focusWidget();
    if (!focus || focus->window() != this)
        return nullptr;
    return focus;
}

void Form::clearActiveControl()
{
    QWidget *control = activeControl();
    if (!control)
        return;
    const auto handler = m_exitHandlers.value(control);
    if (handler)
        handler(); // a refusal raises to the caller; the focus stays where it is
    m_skipExit = true;
    control->clearFocus();
    m_skipExit = false;
}

int Form::showModal()
{
    return ModalRunner::exec(this);
}

bool Form::previewKeyPress(QKeyEvent *)
{
    return false;
}

// Returns false when the handler refused the exit.
bool Form::runExitHandler(QWidget *control, bool report)
{
    const auto handler = m_exitHandlers.value(control);
    if (!handler)
        return true;
    try {
        handler();
        return true;
    } catch (const ExceptionHook::Abort &) {
    } catch (...) {
        if (report)
            ExceptionHook::report(std::current_exception());
    }
    return false;
}

// Puts the focus back once the focus change that is under way has finished; the control that had
// briefly received it never really had it, so its own exit handling does not run.
void Form::refocus(QWidget *control)
{
    QPointer<QWidget> guard(control);
    QTimer::singleShot(0, this, [this, guard] {
        if (!guard)
            return;
        m_skipExit = true;
        guard->setFocus(Qt::OtherFocusReason);
        m_skipExit = false;
    });
}

void Form::controlLosingFocus(QWidget *control, Qt::FocusReason reason)
{
    if (m_skipExit)
        return;
    // Switching windows or opening a menu is not leaving the control.
    const bool leaving = reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason && reason != Qt::MenuBarFocusReason;
    if (leaving && m_exitHandlers.contains(control) && control->window() == this) {
        if (!runExitHandler(control, !m_exitSilent))
            refocus(control);
    }
}

bool Form::eventFilter(QObject *watched, QEvent *event)
{
    // A key let go where it was pressed ends its delivery.
    if (m_keyPreview && event->type() == QEvent::KeyRelease && thread()->loopLevel() <= m_nivelTeclaVista)
        m_teclaVista = nullptr;
    if (m_keyPreview && event->type() == QEvent::KeyPress) {
        auto *widget = qobject_cast<QWidget *>(watched);
        // Only the first delivery, to the focused control (a key the control ignores travels on to its parents).
        QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : this;
        if (widget && widget == target && widget->window() == this) {
            auto *tecla = static_cast<QKeyEvent *>(event);
            if (teclaJaVista(tecla))
                return m_teclaVistaTratada;
            bool handled = false;
            ExceptionHook::guard([&] { handled = previewKeyPress(tecla); });
            lembraTecla(tecla, handled);
            return handled;
        }
    }
    return QDialog::eventFilter(watched, event);
}

bool Form::teclaJaVista(QKeyEvent *event) const
{
    return event == m_teclaVista && event->key() == m_codigoTeclaVista;
}

void Form::lembraTecla(QKeyEvent *event, bool tratada)
{
    m_teclaVista = event;
    m_codigoTeclaVista = event->key();
    m_teclaVistaTratada = tratada;
    m_nivelTeclaVista = thread()->loopLevel();
    const int nivel = m_nivelTeclaVista;
    QTimer::singleShot(0, this, [this, nivel] { esqueceTecla(nivel); });
}

void Form::esqueceTecla(int nivel)
{
    // Inside a window opened meanwhile the key is still being delivered.
    if (thread()->loopLevel() > nivel) {
        QTimer::singleShot(50, this, [this, nivel] { esqueceTecla(nivel); });
        return;
    }
    m_teclaVista = nullptr;
}

void Form::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    ExceptionHook::guard([this] { FormShow(); });
}

void Form::keyPressEvent(QKeyEvent *event)
{
    // A form closes on Esc only when the screen binds it (the Sair menu item); the dialog's own rule is off.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
