/*
 * Keeps one pair of separators for the whole process and turns text into doubles by it. The
 * two-argument reading passes the current decimal separator to the three-argument one, which
 * checks the text by hand, rebuilds it in ASCII and leaves the conversion to the standard library.
 */
#include "NumberFormat.h"

#include <QLocale>
#include <charconv>
#include <cmath>
#include <string>

namespace NumberFormat {

namespace {

struct Separators
{
    QChar decimal;
    QChar thousand;
};

Separators &current()
{
    // The system locale is read once, at the first call of any function that needs the separators;
    // setSeparators then overwrites this same object.
    static Separators s{QLocale::system().decimalPoint().at(0), QLocale::system().groupSeparator().at(0)};
    return s;
}

bool isDigit(QChar c)
{
    // ASCII digits only, since accepted characters are narrowed to char for the conversion.
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

} // namespace

QChar decimalSeparator()
{
    return current().decimal;
}

QChar thousandSeparator()
{
    return current().thousand;
}

void setSeparators(QChar decimal, QChar thousand)
{
    current() = Separators{decimal, thousand};
}

bool textToFloat(QStringView text, double &value)
{
    return textToFloat(text, decimalSeparator(), value);
}

bool textToFloat(QStringView text, QChar decimal, double &value)
{
    qsizetype i = 0;
    qsizetype n = text.size();
    while (i < n && text.at(i) == QLatin1Char(' '))
        ++i;
    while (n > i && text.at(n - 1) == QLatin1Char(' '))
        --n;

    // Rebuilt as plain ASCII with "." so the standard conversion reads it.
    std::string ascii;
    ascii.reserve(size_t(n - i));
    // A plus is skipped but not copied, because std::from_chars refuses a leading one. With a
    // decimal comma, "-1,50" becomes "-1.50".
    if (i < n && (text.at(i) == QLatin1Char('+') || text.at(i) == QLatin1Char('-'))) {
        if (text.at(i) == QLatin1Char('-'))
            ascii.push_back('-');
        ++i;
    }
    int digits = 0;
    while (i < n && isDigit(text.at(i))) {
        ascii.push_back(char(text.at(i).unicode()));
        ++i;
        ++digits;
    }
    if (i < n && text.at(i) == decimal) {
        ascii.push_back('.');
        ++i;
        while (i < n && isDigit(text.at(i))) {
            ascii.push_back(char(text.at(i).unicode()));
            ++i;
            ++digits;
        }
    }
    // One digit on either side of the separator is enough: ",5" and "5," pass, "," and "-" do not.
    if (digits == 0)
        return false;
    if (i < n && (text.at(i) == QLatin1Char('e') || text.at(i) == QLatin1Char('E'))) {
        ascii.push_back('e');
        ++i;
        if (i < n && (text.at(i) == QLatin1Char('+') || text.at(i) == QLatin1Char('-'))) {
            ascii.push_back(char(text.at(i).unicode()));
            ++i;
        }
        int expDigits = 0;
        while (i < n && isDigit(text.at(i))) {
            ascii.push_back(char(text.at(i).unicode()));
            ++i;
            ++expDigits;
        }
        if (expDigits == 0)
            return false;
    }
    // Whatever is left over, such as a thousands mark or an inner blank, rejects the text.
    if (i != n)
        return false;

    double parsed = 0;
    const auto result = std::from_chars(ascii.data(), ascii.data() + ascii.size(), parsed);
    // A number too large for a double, such as 1e999, is refused here, before value is written.
    if (result.ec != std::errc() || result.ptr != ascii.data() + ascii.size() || !std::isfinite(parsed))
        return false;
    value = parsed;
    return true;
}

} // namespace NumberFormat
