#include "DateEdit.h"

#include <QAction>
#include <QCalendarWidget>
#include <QStyle>

DateEdit::DateEdit(QWidget *parent) : QLineEdit(parent)
{
    setInputMask(QStringLiteral("99/99/9999; "));
    QAction *drop = addAction(style()->standardIcon(QStyle::SP_ArrowDown), QLineEdit::TrailingPosition);
    drop->setObjectName(QStringLiteral("actCalendario"));
    connect(drop, &QAction::triggered, this, &DateEdit::showCalendar);
    connect(this, &QLineEdit::editingFinished, this, [this] {
        const QDate d = date();
        if (d.isValid())
            m_lastGood = d;
    });
}

QDate DateEdit::date() const
{
    if (isEmpty())
        return {};
    return QDate::fromString(displayText(), QStringLiteral("dd/MM/yyyy"));
}

void DateEdit::setDate(const QDate &d)
{
    if (!d.isValid()) {
        clearDate();
        return;
    }
    m_lastGood = d;
    setText(d.toString(QStringLiteral("dd/MM/yyyy")));
}

void DateEdit::clearDate()
{
    m_lastGood = {};
    setText(QString());
}

void DateEdit::focusOutEvent(QFocusEvent *event)
{
    if (!isEmpty() && !date().isValid()) {
        if (m_lastGood.isValid())
            setText(m_lastGood.toString(QStringLiteral("dd/MM/yyyy")));
        else
            setText(QString());
    }
    QLineEdit::focusOutEvent(event);
}

void DateEdit::showCalendar()
{
    if (isReadOnly() || !isEnabled())
        return;
    if (!m_calendar) {
        m_calendar = new QCalendarWidget(this);
        m_calendar->setWindowFlags(Qt::Popup);
        m_calendar->setObjectName(QStringLiteral("calendario"));
        connect(m_calendar, &QCalendarWidget::clicked, this, [this](const QDate &d) {
            setDate(d);
            m_calendar->hide();
            emit editingFinished();
        });
    }
    m_calendar->setSelectedDate(date().isValid() ? date() : QDate::currentDate());
    m_calendar->adjustSize();
    m_calendar->move(mapToGlobal(QPoint(0, height())));
    m_calendar->show();
}
