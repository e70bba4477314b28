#pragma once

#include <QDialog>
#include <QHash>
#include <QPointer>
#include <functional>

class QKeyEvent;
class ExitWatcher;

// The module's form: a window built in code on QDialog, with the form-level behaviour the screens rely
// on: key preview (the form sees keys before its controls), exit handlers that can refuse to let the
// focus leave a control, a show handler, and Esc left to the screen (a plain form does not close on it).
class Form : public QDialog
{
    Q_OBJECT
public:
    explicit Form(QWidget *parent = nullptr, Qt::WindowFlags flags = {});
    ~Form() override;

    bool keyPreview() const { return m_keyPreview; }
    void setKeyPreview(bool on);

    // The control's exit handling: runs when the focus leaves it for another control of this window.
    // A handler that throws keeps the focus in the control; ExceptionHook::Abort does so silently, any
    // other exception is shown first.
    void setExitHandler(QWidget *control, std::function<void()> handler);

    // The focused control of this window, or null.
    QWidget *activeControl() const;

    // Takes the focus away from the focused control, running its exit handling first. When that handling
    // throws, the exception goes on to the caller and the control keeps the focus.
    void clearActiveControl();

    // Shows the form modally through the modal runner and returns its result.
    int showModal();

protected:
    // Sees every key pressed in a control of this window before the control does (key preview on).
    // Returns true when the key is handled and must not reach the control.
    virtual bool previewKeyPress(QKeyEvent *event);
    // Runs each time the form is shown, before the operator can act on it.
    virtual void FormShow() {}
    // Moves the focus to the next control in tab order.
    void selectNext() { focusNextChild(); }

    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

    // While set, an exit handler that throws is neither shown nor reported: the focus just stays.
    bool m_exitSilent = false;

private:
    friend class ExitWatcher;
    friend class KeyPreviewDispatcher;
    bool previewKey(QObject *watched, QEvent *event);
    bool runExitHandler(QWidget *control, bool report);
    void refocus(QWidget *control);
    void controlLosingFocus(QWidget *control, Qt::FocusReason reason);

    bool m_keyPreview = false;
    bool m_skipExit = false;
    QHash<QWidget *, std::function<void()>> m_exitHandlers;
    QList<QMetaObject::Connection> m_exitWatch;
    // Watches the controls with exit handling (the form itself may be watching the whole application).
    ExitWatcher *m_watcher = nullptr;
};
