#include "FormatFloat.h"

#include "NumberFormat.h"

#include <QRegularExpression>
#include <QStringList>
#include <cmath>

namespace {

bool isDigitChar(QChar c)
{
    return c == QLatin1Char('0') || c == QLatin1Char('#') || c == QLatin1Char(',') || c == QLatin1Char('.');
}

QString formatSection(const QString &section, double value, bool withSign)
{
    int start = 0;
    while (start < section.size() && !isDigitChar(section.at(start)))
        ++start;
    int end = start;
    while (end < section.size() && isDigitChar(section.at(end)))
        ++end;
    const QString prefix = section.left(start);
    const QString digits = section.mid(start, end - start);
    const QString suffix = section.mid(end);

    const int point = int(digits.indexOf(QLatin1Char('.')));
    int decimals = 0;
    if (point >= 0) {
        for (int i = point + 1; i < digits.size(); ++i) {
            if (digits.at(i) == QLatin1Char('0') || digits.at(i) == QLatin1Char('#'))
                ++decimals;
        }
    }
    const bool thousands = digits.left(point < 0 ? digits.size() : point).contains(QLatin1Char(','));
    QString text = QString::number(std::fabs(value), 'f', decimals);
    QString integral = text.section(QLatin1Char('.'), 0, 0);
    const QString fraction = text.section(QLatin1Char('.'), 1);
    if (thousands) {
        for (int i = int(integral.size()) - 3; i > 0; i -= 3)
            integral.insert(i, NumberFormat::thousandSeparator());
    }
    QString number = integral;
    if (decimals > 0)
        number += NumberFormat::decimalSeparator() + fraction;
    // No minus for a value that rounds to zero.
    if (withSign && number.contains(QRegularExpression(QStringLiteral("[1-9]"))))
        number.prepend(QLatin1Char('-'));
    return prefix + number + suffix;
}

} // namespace

QString FormatFloat(const QString &format, double value)
{
    const QStringList sections = format.split(QLatin1Char(';'));
    if (value < 0 && sections.size() > 1)
        return formatSection(sections.at(1), value, false);
    return formatSection(sections.at(0), value, value < 0);
}
