#pragma once

#include <QChar>
#include <QStringView>

// The module's process-wide number format. The station sets "." and "," before every scale string so
// that weights read and show the same whatever the machine's regional settings say.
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
