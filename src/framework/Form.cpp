#include "Form.h"

#include "ScreenLog.h"
#include "ExceptionHook.h"
#include "ModalRunner.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QTimer>

// One application filter hands each key to the form of the window it is typed in. A filter per form
// would see a key twice when its handling opens another form (a dialog on a function key): the
// application's filter list changes under the key being delivered.
class KeyPreviewDispatcher : public QObject
{
public:
    // One filter while any form previews keys. It goes with the last of them, so that no object of the
    // module is left on the application once the host unloads the module's code.
    static void instala()
    {
        ++s_formas;
        if (unico() || !qApp)
            return;
        unico() = new KeyPreviewDispatcher(qApp);
        qApp->installEventFilter(unico());
    }

    static void libera()
    {
        if (--s_formas > 0 || !unico())
            return;
        delete unico();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The release of a key in the same place as its press: that press has been delivered. (Events
        // made alike may reuse one place and one time; a release within the press's handling cannot.)
        if (event->type() == QEvent::KeyRelease && event == m_ultimo)
            m_ultimo = nullptr;
        if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
            return false;
        auto *widget = static_cast<QWidget *>(watched);
        auto *key = static_cast<QKeyEvent *>(event);
        // A key its control ignores travels on to the control's parents: it was seen already. (The focus
        // cannot tell: a dialog the key opened may have taken it and left none behind.)
        if (event == m_ultimo && key->timestamp() == m_tempo && m_alvo && widget != m_alvo && widget->isAncestorOf(m_alvo))
            return false;
        m_ultimo = event;
        m_tempo = key->timestamp();
        m_alvo = widget;
        auto *form = qobject_cast<Form *>(widget->window());
        return form && form->previewKey(watched, event);
    }

private:
    using QObject::QObject;
    static QPointer<KeyPreviewDispatcher> &unico()
    {
        static QPointer<KeyPreviewDispatcher> filtro;
        return filtro;
    }
    static inline int s_formas = 0;
    const QEvent *m_ultimo = nullptr;
    quint64 m_tempo = 0;
    QPointer<QWidget> m_alvo;
};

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
    // The controls go after this part of the form: they must not reach back into it.
    for (const QMetaObject::Connection &c : std::as_const(m_exitWatch))
        disconnect(c);
    if (m_keyPreview)
        KeyPreviewDispatcher::libera();
}

void Form::setKeyPreview(bool on)
{
    if (on == m_keyPreview)
        return;
    m_keyPreview = on;
    // Key preview sees the key at the application level, before the focused control gets it.
    if (on)
        KeyPreviewDispatcher::instala();
    else
        KeyPreviewDispatcher::libera();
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
        else
            qCDebug(lcScreens).noquote() << "exit refused quietly:" << caughtReason();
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
    return QDialog::eventFilter(watched, event);
}

bool Form::previewKey(QObject *watched, QEvent *event)
{
    if (m_keyPreview && event->type() == QEvent::KeyPress) {
        auto *widget = qobject_cast<QWidget *>(watched);
        // Only the first delivery, to the focused control (a key the control ignores travels on to its parents).
        QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : this;
        if (widget && widget == target && widget->window() == this) {
            bool handled = false;
            ExceptionHook::guard([&] { handled = previewKeyPress(static_cast<QKeyEvent *>(event)); });
            return handled;
        }
    }
    return false;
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
