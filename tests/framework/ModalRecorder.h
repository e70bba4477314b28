#pragma once

#include "ModalRunner.h"

#include <QAbstractButton>
#include <QDialog>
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
    QString text;         // a message box's text
    QMessageBox::Icon icon = QMessageBox::NoIcon;
};

// Installs a modal handler for its lifetime: every modal showing is recorded, then answered by the next
// queued answer, or by the default (OK for a message box, Cancel otherwise).
class ModalRecorder
{
public:
    using Answer = std::function<int(QDialog *)>;

    ModalRecorder()
        : m_scope([this](QDialog *d) { return handle(d); })
    {
    }

    void answerNext(Answer a) { m_answers.enqueue(std::move(a)); }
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
    int handle(QDialog *d)
    {
        ShownDialog s;
        s.className = QString::fromLatin1(d->metaObject()->className());
        s.objectName = d->objectName();
        s.caption = d->windowTitle();
        if (auto *box = qobject_cast<QMessageBox *>(d)) {
            s.text = box->text();
            s.icon = box->icon();
        }
        shown << s;
        if (!m_answers.isEmpty())
            return m_answers.dequeue()(d);
        return qobject_cast<QMessageBox *>(d) ? int(QMessageBox::Ok) : int(QDialog::Rejected);
    }

    ScopedModalHandler m_scope;
    QQueue<Answer> m_answers;
};
