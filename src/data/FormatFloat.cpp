#include "FormatFloat.h"

#include "NumberFormat.h"

#include <QRegularExpression>
#include <QStringList>
#include <cmath>

namespace {

// One section of a format: literal text and digit places, in order. 'I' stands for an integer place,
// 'F' for a decimal place; literals are kept in `literals` at the index of their 'L'.
struct Section
{
    QString layout;          // 'L', 'I', 'F' in order
    QStringList literals;    // one per 'L'
    int intPlaces = 0;
    int minIntDigits = 0;    // integer places from the first '0' on
    int decimals = 0;        // all decimal places
    int requiredDecimals = 0; // up to the last '0' after the point
    bool point = false;
    bool thousands = false;
};

void addLiteral(Section &s, const QString &text)
{
    s.layout += QLatin1Char('L');
    s.literals << text;
}

void addPlace(Section &s, QChar c, bool &seenZero)
{
    if (s.point) {
        ++s.decimals;
        if (c == QLatin1Char('0'))
            s.requiredDecimals = s.decimals;
        s.layout += QLatin1Char('F');
        return;
    }
    seenZero = seenZero || c == QLatin1Char('0');
    ++s.intPlaces;
    if (seenZero)
        ++s.minIntDigits;
    s.layout += QLatin1Char('I');
}

Section parseSection(const QString &text)
{
    Section s;
    bool seenZero = false;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            int end = int(text.indexOf(c, i + 1));
            if (end < 0)
                end = int(text.size());
            addLiteral(s, text.mid(i + 1, end - i - 1));
            i = end;
        } else if (c == QLatin1Char('0') || c == QLatin1Char('#')) {
            addPlace(s, c, seenZero);
        } else if (c == QLatin1Char('.') && !s.point) {
            s.point = true;
        } else if (c == QLatin1Char(',')) {
            s.thousands = true;
        } else {
            addLiteral(s, QString(c));
        }
    }
    return s;
}

// Sections split on ';' outside quoted text.
QStringList splitSections(const QString &format)
{
    QStringList sections{QString()};
    QChar quote;
    for (const QChar c : format) {
        if (!quote.isNull()) {
            quote = c == quote ? QChar() : quote;
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quote = c;
        } else if (c == QLatin1Char(';')) {
            sections << QString();
            continue;
        }
        sections.last() += c;
    }
    return sections;
}

QString groupDigits(QString integral)
{
    const QString separator = NumberFormat::thousandSeparator();
    for (int i = int(integral.size()) - 3; i > 0; i -= 3)
        integral.insert(i, separator);
    return integral;
}

QString formatSection(const Section &s, double value, bool withSign)
{
    const QString text = QString::number(std::fabs(value), 'f', s.decimals);
    QString integral = text.section(QLatin1Char('.'), 0, 0);
    QString fraction = text.section(QLatin1Char('.'), 1);
    while (fraction.size() > s.requiredDecimals && fraction.endsWith(QLatin1Char('0')))
        fraction.chop(1);
    if (integral == QLatin1String("0") && s.minIntDigits == 0)
        integral.clear();
    integral = integral.rightJustified(s.minIntDigits, QLatin1Char('0'));
    const bool nonZero = (integral + fraction).contains(QRegularExpression(QStringLiteral("[1-9]")));
    // Digits go right-aligned onto the integer places; the first place takes any surplus.
    const QString grouped = s.thousands ? groupDigits(integral) : integral;
    QString out;
    int intPlace = 0;
    int fracPlace = 0;
    int literal = 0;
    bool pointWritten = false;
    for (const QChar kind : s.layout) {
        if (kind == QLatin1Char('L')) {
            out += s.literals.at(literal++);
        } else if (kind == QLatin1Char('I')) {
            const int fromRight = s.intPlaces - intPlace++;
            if (s.thousands)
                out += intPlace == 1 ? grouped : QString();
            else if (intPlace == 1)
                out += integral.left(std::max(0, int(integral.size()) - fromRight + 1));
            else if (fromRight <= integral.size())
                out += integral.at(integral.size() - fromRight);
        } else {
            if (!pointWritten && !fraction.isEmpty()) {
                out += NumberFormat::decimalSeparator();
                pointWritten = true;
            }
            if (fracPlace < fraction.size())
                out += fraction.at(fracPlace);
            ++fracPlace;
        }
    }
    if (s.intPlaces == 0 && !integral.isEmpty())
        out.prepend(integral);
    // No minus for a value that rounds to zero.
    if (withSign && nonZero) {
        const int first = int(out.indexOf(QRegularExpression(QStringLiteral("[0-9]"))));
        out.insert(first < 0 ? 0 : first, QLatin1Char('-'));
    }
    return out;
}

} // namespace

QString FormatFloat(const QString &format, double value)
{
    const QStringList sections = splitSections(format);
    if (value < 0 && sections.size() > 1 && !sections.at(1).isEmpty())
        return formatSection(parseSection(sections.at(1)), value, false);
    if (value == 0 && sections.size() > 2 && !sections.at(2).isEmpty())
        return formatSection(parseSection(sections.at(2)), value, false);
    return formatSection(parseSection(sections.at(0)), value, value < 0);
}
