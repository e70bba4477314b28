#pragma once

#include "ModalRunner.h"
#include "Panel.h"

#include <QAbstractButton>
#include <QDialog>
#include <QHash>
#include <QLabel>
#include <QMessageBox>
#include <QQueue>
#include <functional>

// What the operator saw of one modal showing.
struct ShownDialog
{
    QString className;
    QString objectName;
    QString caption;
    // A message box's text; for the module's message windows the text of their message panel or label.
    QString text;
    int fontSize = 0; // the point size that text is shown in (message windows only)
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    bool sound = false; // the error sound goes with it (set by a suite's inspector, which knows the windows)
};

// Installs a modal handler for its lifetime: every modal showing is recorded, then answered by the answer
// set for its class, else by the next queued answer, else by the default (OK for a message box; for any
// other dialog the result given at construction, Cancel unless said otherwise).
class ModalRecorder
{
public:
    using Answer = std::function<int(QDialog *)>;

    explicit ModalRecorder(int otherDialogsResult = QDialog::Rejected)
        : m_otherResult(otherDialogsResult)
        , m_scope([this](QDialog *d) { return handle(d); })
    {
    }

    void answerNext(Answer a) { m_answers.enqueue(std::move(a)); }
    // Every showing of one dialog class, wherever it comes among the others.
    void answerEvery(const QMetaObject &dialogClass, Answer a) { m_classAnswers.insert(dialogClass.className(), std::move(a)); }
    // Reads what a suite's own windows show beyond the text (e.g. whether a message plays its sound).
    void setInspector(std::function<void(QDialog *, ShownDialog &)> inspector) { m_inspector = std::move(inspector); }
    QList<ShownDialog> shown;

    QStringList texts() const
    {
        QStringList t;
        for (const ShownDialog &s : shown)
            t << s.text;
        return t;
    }
    QStringList classes() const
    {
        QStringList t;
        for (const ShownDialog &s : shown)
            t << s.className;
        return t;
    }

private:
    // The module's message windows: a panel message is the caption of Panel1; a line message sits in
    // lblPnlMsg; the standard message in lblMsg.
    static void readMessageWindow(QDialog *d, ShownDialog &s)
    {
        const auto *panel = d->findChild<TPanel *>(QStringLiteral("Panel1"));
        if (panel && !panel->caption().isEmpty()) {
            s.text = panel->caption();
            s.fontSize = panel->font().pointSize();
            return;
        }
        for (const QString &name : {QStringLiteral("lblPnlMsg"), QStringLiteral("lblMsg")}) {
            if (const auto *label = d->findChild<TLabel *>(name)) {
                s.text = label->caption();
                s.fontSize = label->font().pointSize();
                return;
            }
        }
    }

    int handle(QDialog *d)
    {
        ShownDialog s;
        s.className = QString::fromLatin1(d->metaObject()->className());
        s.objectName = d->objectName();
        s.caption = d->windowTitle();
        if (auto *box = qobject_cast<QMessageBox *>(d)) {
            s.text = box->text();
            s.icon = box->icon();
        } else {
            readMessageWindow(d, s);
        }
        if (m_inspector)
            m_inspector(d, s);
        shown << s;
        if (const Answer every = m_classAnswers.value(s.className))
            return every(d);
        if (!m_answers.isEmpty())
            return m_answers.dequeue()(d);
        return qobject_cast<QMessageBox *>(d) ? int(QMessageBox::Ok) : m_otherResult;
    }

    int m_otherResult;
    ScopedModalHandler m_scope;
    QQueue<Answer> m_answers;
    QHash<QString, Answer> m_classAnswers;
    std::function<void(QDialog *, ShownDialog &)> m_inspector;
};
