#pragma once

#include <QDate>
#include <QLineEdit>

class QCalendarWidget;

// A date box with the masked input "dd/mm/yyyy" and no time part. It may be empty: it then shows the
// bare mask "  /  /    ". A half-typed or impossible date is put back to the last good value when the
// box is left. The drop-down button offers a calendar.
class DateEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit DateEdit(QWidget *parent = nullptr);

    static QString emptyMask() { return QStringLiteral("  /  /    "); }

    bool isEmpty() const { return displayText() == emptyMask(); }
    QDate date() const; // invalid when empty or not a date
    void setDate(const QDate &date);
    void clearDate();

protected:
    void focusOutEvent(QFocusEvent *event) override;

private:
    void showCalendar();

    QDate m_lastGood;
    QCalendarWidget *m_calendar = nullptr;
};
