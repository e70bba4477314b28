#pragma once

#include <QChar>
#include <QString>
#include <QStringView>

// The module's process-wide number format: the machine's regional separators until the station sets "."
// and "," before every scale string, so that weights read and show the same whatever the region says.
// The screens' number formatting (FormatFloat) and the scale parser both follow it.
namespace NumberFormat {

QChar decimalSeparator();
QChar thousandSeparator();
void setSeparators(QChar decimal, QChar thousand);

// Reads text as a decimal number the way the module always has: blanks around it, an optional sign,
// digits with at most one decimal separator, an optional exponent; nothing else, no thousands marks.
// False (and value untouched) when the text is not such a number or does not fit a double.
bool textToFloat(QStringView text, double &value);
bool textToFloat(QStringView text, QChar decimal, double &value);

} // namespace NumberFormat

// The digits of a text, in order; everything else dropped.
inline QString SomenteNumeros(const QString &texto)
{
    QString digitos;
    digitos.reserve(texto.size());
    for (const QChar c : texto) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digitos.append(c);
    }
    return digitos;
}
