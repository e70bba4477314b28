#pragma once

#include <QString>
#include <stdexcept>

// A failed statement or data-layer refusal. Carries the statement and the driver's own text,
// so the error dialog can show the wording and keep the technical detail for copying.
class DataError : public std::runtime_error
{
public:
    explicit DataError(const QString &message, const QString &statement = {}, const QString &driverText = {})
        : std::runtime_error(message.toStdString()), m_message(message), m_statement(statement), m_driverText(driverText)
    {
    }

    QString message() const { return m_message; }
    QString statement() const { return m_statement; }
    QString driverText() const { return m_driverText; }

private:
    QString m_message;
    QString m_statement;
    QString m_driverText;
};
