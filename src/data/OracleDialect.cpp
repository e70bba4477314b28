/*
 * Gives SQLite connections Oracle-style TO_CHAR, RPAD, LPAD and NVL, and adapts statements and
 * column names to the engine in use. A number goes through its parsed model, is rounded to digit
 * strings, laid out against the model's elements and given its separators last; a date is written
 * element by element as its format is read. The SQLite callbacks unpack arguments, call these
 * formatters and turn their messages into SQL errors. A single function table drives both
 * registering and unregistering.
 */
#include "OracleDialect.h"

#include <QDateTime>
#include <QRegularExpression>
#include <sqlite3.h>

#include <cmath>

namespace OracleDialect {

namespace {

// ---------------------------------------------------------------------------
// Number format models
// ---------------------------------------------------------------------------

struct NumberModel
{
    // Set by a leading FM, which removes the padding blanks and the trailing zeros that stand
    // under a 9.
    bool fm = false;
    QString intElements;  // '9', '0', ',' and 'G', left to right
    QChar decimal;        // '.', 'D' or none
    QString fracElements; // '9' and '0'
    int length = 0;       // characters of the model without FM
};

// "FM999G990D00" gives fm, the integer elements 999G990, the decimal D, the fraction elements 00
// and a length of 10. A second decimal mark, a group mark after the decimal or any other character
// rejects the model, as does FM with nothing behind it.
bool parseNumberModel(const QString &format, NumberModel &m)
{
    QString f = format.toUpper();
    if (f.startsWith(QLatin1String("FM"))) {
        m.fm = true;
        f.remove(0, 2);
    }
    m.length = int(f.size());
    for (const QChar c : std::as_const(f)) {
        const bool digit = c == QLatin1Char('9') || c == QLatin1Char('0');
        const bool group = c == QLatin1Char(',') || c == QLatin1Char('G');
        const bool point = c == QLatin1Char('.') || c == QLatin1Char('D');
        if (point && m.decimal.isNull()) {
            m.decimal = c;
            continue;
        }
        if (digit && !m.decimal.isNull())
            m.fracElements.append(c);
        else if ((digit || group) && m.decimal.isNull())
            m.intElements.append(c);
        else
            return false;
    }
    return m.length > 0;
}

// Decimal separator and group separator from "NLS_NUMERIC_CHARACTERS='dg'"; ".," when none is given.
bool parseNls(const QString &nls, QChar &decimal, QChar &group)
{
    decimal = QLatin1Char('.');
    group = QLatin1Char(',');
    if (nls.trimmed().isEmpty())
        return true;
    static const QRegularExpression re(QStringLiteral("^\\s*NLS_NUMERIC_CHARACTERS\\s*=\\s*'(.)(.)'\\s*$"),
                                       QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = re.match(nls);
    // One character cannot serve as both marks, so equal ones are rejected.
    if (!m.hasMatch() || m.captured(1) == m.captured(2))
        return false;
    decimal = m.captured(1).at(0);
    group = m.captured(2).at(0);
    return true;
}

// |value| rounded half away from zero to `places` decimals, as integer and fraction digits. The value is
// first taken to 15 significant digits, so 2.675 rounds as the decimal number it was written as.
void decimalDigits(double value, int places, QString &intDigits, QString &fracDigits)
{
    // With 2.675 and two places, digits is 267500000000000 and point is 1. The digit at index 3 is
    // a 5, so 267 becomes 268, giving "2" and "68".
    const QString e = QString::number(std::fabs(value), 'e', 14); // d.dddddddddddddde+XX
    QString digits = e.left(1) + e.mid(2, 14);
    int point = e.mid(e.indexOf(QLatin1Char('e')) + 1).toInt() + 1; // digits before the decimal point
    // A value below 0.1 has zeros between the point and its first digit. For 0.00123 point is -2,
    // so two zeros go in front and point becomes 0.
    if (point < 0) {
        digits.prepend(QString(-point, QLatin1Char('0')));
        point = 0;
    }
    const int keep = point + places;
    if (keep < digits.size()) {
        bool up = digits.at(keep) >= QLatin1Char('5');
        digits.truncate(keep);
        // The carry runs leftwards through nines. 9.99 to one place keeps 99, which turns to 00
        // and gains a leading 1: the digits are 100 with point 2, so "10" and "0".
        for (int i = keep - 1; up && i >= 0; --i) {
            if (digits[i] != QLatin1Char('9')) {
                digits[i] = QChar(digits[i].unicode() + 1);
                up = false;
                break;
            }
            digits[i] = QLatin1Char('0');
            if (i == 0) {
                digits.prepend(QLatin1Char('1'));
                ++point;
            }
        }
        // With no digit kept the loop has nothing to carry into, so 0.6 to no places becomes 1
        // here.
        if (up && keep == 0) {
            digits = QStringLiteral("1");
            ++point;
        }
    }
    digits = digits.leftJustified(point + places, QLatin1Char('0'));
    intDigits = digits.left(point);
    // An integer part of zero ends up empty; integerPart and the sign test in formatNumber rely on
    // that.
    while (intDigits.startsWith(QLatin1Char('0')))
        intDigits.remove(0, 1);
    fracDigits = digits.mid(point, places);
}

// Lays the digits out right-aligned under the model's integer elements, with a blank or a leading
// zero in unused positions. 12 under 9G990 gives three blanks and "12", 1234 gives "1G234". The
// caller must have checked that the digits fit the positions.
QString integerPart(const NumberModel &m, QString digits)
{
    int positions = 0;
    int firstZero = -1; // digit position (from the left) where leading zeros begin
    for (const QChar c : m.intElements) {
        if (c == QLatin1Char('0') && firstZero < 0)
            firstZero = positions;
        if (c == QLatin1Char('9') || c == QLatin1Char('0'))
            ++positions;
    }
    if (digits.isEmpty() && m.fracElements.isEmpty() && positions > 0)
        digits = QStringLiteral("0"); // Oracle writes a lone zero for a zero with no decimals
    // Without a 0 in the model this lies past the last position, so no leading zeros are written.
    const int zerosFrom = firstZero < 0 ? positions : firstZero;
    const int printedFrom = std::min(positions - int(digits.size()), zerosFrom);
    QString out;
    int position = 0;
    for (const QChar c : m.intElements) {
        // A group mark shows only when the position before it holds a digit or a leading zero;
        // otherwise a blank keeps the width.
        const bool printed = position > 0 && position - 1 >= printedFrom; // a digit stands left of it
        if (c == QLatin1Char(',') || c == QLatin1Char('G')) {
            out.append(printed ? c : QLatin1Char(' '));
            continue;
        }
        const int fromRight = positions - position;
        if (fromRight <= digits.size())
            out.append(digits.at(digits.size() - fromRight));
        else
            out.append(position >= zerosFrom ? QLatin1Char('0') : QLatin1Char(' '));
        ++position;
    }
    return out;
}

QString fractionPart(const NumberModel &m, QString digits)
{
    if (m.fm) {
        int n = int(digits.size());
        // Zeros are dropped from the right only while they stand under a 9. With elements 099,
        // "500" becomes "5" and "000" becomes "0". The digits are as many as the elements, so the
        // index fits both.
        while (n > 0 && digits.at(n - 1) == QLatin1Char('0') && m.fracElements.at(n - 1) == QLatin1Char('9'))
            --n;
        digits.truncate(n);
    }
    return digits;
}

// Replaces only the letters D and G; a literal point or comma from the model stays, whatever the
// NLS argument says.
QString withSeparators(QString text, QChar decimal, QChar group)
{
    for (QChar &c : text) {
        if (c == QLatin1Char('D'))
            c = decimal;
        else if (c == QLatin1Char('G'))
            c = group;
    }
    return text;
}

// ---------------------------------------------------------------------------
// Date format models
// ---------------------------------------------------------------------------

struct DateElement
{
    const char *name;
    const char *qtFormat;
    // The form under FM, without leading zeros; the years are the same in both.
    const char *fmFormat;
};

// Tried in order, so YYYY must come before YY, or a four-digit year would be read as two short
// ones.
const DateElement kDateElements[] = {
    {"YYYY", "yyyy", "yyyy"}, {"HH24", "HH", "H"}, {"YY", "yy", "yy"}, {"DD", "dd", "d"},
    {"MM", "MM", "M"},       {"MI", "mm", "m"},   {"SS", "ss", "s"},
};

bool isDateSeparator(QChar c)
{
    return QStringLiteral("/-:.,; ").contains(c);
}

// ---------------------------------------------------------------------------
// SQLite functions
// ---------------------------------------------------------------------------

QString textArg(sqlite3_value *v)
{
    // The text is fetched before its byte count, since this call may convert the value and the
    // count must be that of the converted text.
    const auto *t = reinterpret_cast<const char *>(sqlite3_value_text(v));
    return t ? QString::fromUtf8(t, sqlite3_value_bytes(v)) : QString();
}

void resultText(sqlite3_context *ctx, const QString &s)
{
    const QByteArray b = s.toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes, which are freed when this function returns.
    sqlite3_result_text(ctx, b.constData(), int(b.size()), SQLITE_TRANSIENT);
}

void resultError(sqlite3_context *ctx, const QString &s)
{
    const QByteArray b = s.toUtf8();
    sqlite3_result_error(ctx, b.constData(), int(b.size()));
}

QDateTime timestampArg(const QString &text)
{
    // The pattern admits just a full date with an optional time to the second; other text gives an
    // invalid QDateTime, which sends fnToChar on to read a number. A date alone means midnight.
    static const QRegularExpression iso(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}( \\d{2}:\\d{2}:\\d{2})?$"));
    if (!iso.match(text).hasMatch())
        return {};
    QDateTime d = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!d.isValid())
        d = QDate::fromString(text, QStringLiteral("yyyy-MM-dd")).startOfDay();
    return d;
}

// TO_CHAR(value, format[, nls]): numbers by the number model, timestamps (ISO text) by the date model.
void fnToChar(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    // A null in any argument, the format included, makes the result null.
    for (int i = 0; i < argc; ++i) {
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL)
            return sqlite3_result_null(ctx);
    }
    const QString format = textArg(argv[1]);
    const QString nls = argc > 2 ? textArg(argv[2]) : QString();
    QString out;
    QString error;
    const int type = sqlite3_value_type(argv[0]);
    bool ok = false;
    double number = 0;
    if (type == SQLITE_INTEGER || type == SQLITE_FLOAT) {
        number = sqlite3_value_double(argv[0]);
        ok = true;
    } else {
        const QString text = textArg(argv[0]);
        const QDateTime when = timestampArg(text);
        // With an NLS argument even ISO date text is treated as a number, and so ends in the
        // invalid number error.
        if (when.isValid() && argc == 2) {
            if (!formatDateTime(when, format, out, &error))
                return resultError(ctx, error);
            return resultText(ctx, out);
        }
        // Numeric text is accepted too, with a point as its decimal mark whatever the process-wide
        // separators are.
        number = text.trimmed().toDouble(&ok);
    }
    if (!ok)
        return resultError(ctx, QStringLiteral("invalid number: %1").arg(textArg(argv[0])));
    if (!formatNumber(number, format, nls, out, &error))
        return resultError(ctx, error);
    resultText(ctx, out);
}

// RPAD/LPAD(text, length[, fill]): padded or cut to length characters; null for a length below one.
void pad(sqlite3_context *ctx, int argc, sqlite3_value **argv, bool right)
{
    for (int i = 0; i < argc; ++i) {
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL)
            return sqlite3_result_null(ctx);
    }
    const QString text = textArg(argv[0]);
    // A fractional length is cut, so 3.9 counts as 3.
    const qint64 length = qint64(std::trunc(sqlite3_value_double(argv[1])));
    const QString fill = argc > 2 ? textArg(argv[2]) : QStringLiteral(" ");
    // An empty fill has to stop here, because the loop below would not end with it.
    if (length < 1 || fill.isEmpty())
        return sqlite3_result_null(ctx);
    // Both directions keep the start of a text that is too long.
    if (text.size() >= length)
        return resultText(ctx, text.left(length));
    QString padding;
    // The fill is repeated past the need and then cut: LPAD('7', 4, 'ab') makes "abab", cuts it to
    // "aba" and returns "aba7".
    while (padding.size() < length - text.size())
        padding += fill;
    padding.truncate(length - text.size());
    resultText(ctx, right ? text + padding : padding + text);
}

void fnRpad(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    pad(ctx, argc, argv, true);
}

void fnLpad(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    pad(ctx, argc, argv, false);
}

void fnNvl(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    // The chosen argument is passed on as it is, so a number stays a number.
    sqlite3_result_value(ctx, sqlite3_value_type(argv[0]) == SQLITE_NULL ? argv[1] : argv[0]);
}

struct Function
{
    const char *name;
    int args;
    void (*fn)(sqlite3_context *, int, sqlite3_value **);
};

// SQLite tells functions apart by name and argument count, hence an entry for both lengths of a
// call. The count also guarantees that the arguments the callbacks index are there.
const Function kFunctions[] = {
    {"to_char", 2, fnToChar}, {"to_char", 3, fnToChar}, {"rpad", 2, fnRpad}, {"rpad", 3, fnRpad},
    {"lpad", 2, fnLpad},      {"lpad", 3, fnLpad},      {"nvl", 2, fnNvl},
};

// A null pointer means no cast, and typedParameters then leaves the placeholder as written. Dates
// map to TIMESTAMP as well, since an Oracle DATE carries a time.
const char *postgresType(FieldType type)
{
    switch (type) {
    case FieldType::String: return "VARCHAR";
    case FieldType::Integer: return "BIGINT";
    case FieldType::Float:
    case FieldType::Currency: return "NUMERIC";
    case FieldType::DateTime:
    case FieldType::Date: return "TIMESTAMP";
    default: return nullptr;
    }
}

bool isNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

} // namespace

bool formatNumber(double value, const QString &format, const QString &nls, QString &out, QString *error)
{
    NumberModel m;
    QChar decimal;
    QChar group;
    if (!parseNumberModel(format, m)) {
        if (error)
            *error = QStringLiteral("invalid number format model: %1").arg(format);
        return false;
    }
    if (!parseNls(nls, decimal, group)) {
        if (error)
            *error = QStringLiteral("invalid NLS parameter: %1").arg(nls);
        return false;
    }
    QString intDigits;
    QString fracDigits;
    decimalDigits(value, int(m.fracElements.size()), intDigits, fracDigits);
    const int positions = int(m.intElements.count(QLatin1Char('9')) + m.intElements.count(QLatin1Char('0')));
    // A number too wide for the model is not an error: it prints as # across the model's length
    // plus the sign place, so 1000 under 999 gives "####".
    if (intDigits.size() > positions) {
        out = QString(m.length + 1, QLatin1Char('#'));
        return true;
    }
    // A negative value that rounds to zero loses its sign: -0.001 under 990D00 has no integer
    // digits and the fraction 00.
    const bool negative = value < 0 && (!intDigits.isEmpty() || fracDigits.count(QLatin1Char('0')) != fracDigits.size());
    QString text = integerPart(m, intDigits);
    // The sign goes right before the first printed character, and a positive number gets a blank
    // there so that widths match. -5 under 990D00 becomes two blanks and "-5.00".
    int signAt = 0;
    while (signAt < text.size() && text.at(signAt) == QLatin1Char(' '))
        ++signAt;
    text.insert(signAt, negative ? QLatin1Char('-') : QLatin1Char(' '));
    if (!m.decimal.isNull())
        text += m.decimal + fractionPart(m, fracDigits);
    text = withSeparators(text, decimal, group);
    out = m.fm ? text.trimmed() : text;
    return true;
}

// Reads the format left to right and fails at the first piece that is neither FM, quoted text, a
// separator nor a known element; out then holds what was written up to there. For 5 March 2024 at
// 14:07, "DD/MM/YYYY HH24:MI" gives "05/03/2024 14:07", and with FM in front "5/3/2024 14:7".
bool formatDateTime(const QDateTime &value, const QString &format, QString &out, QString *error)
{
    QString f = format;
    bool fm = false;
    out.clear();
    int i = 0;
    while (i < f.size()) {
        if (f.mid(i, 2).compare(QLatin1String("FM"), Qt::CaseInsensitive) == 0) {
            fm = !fm; // FM switches padding off, a second FM on again
            i += 2;
            continue;
        }
        if (f.at(i) == QLatin1Char('"')) {
            const int end = f.indexOf(QLatin1Char('"'), i + 1);
            if (end < 0)
                break;
            // Quoted text is copied without its quotes, so letters in it are not taken for
            // elements.
            out += f.mid(i + 1, end - i - 1);
            i = end + 1;
            continue;
        }
        if (isDateSeparator(f.at(i))) {
            out += f.at(i++);
            continue;
        }
        bool matched = false;
        for (const DateElement &e : kDateElements) {
            const QString name = QLatin1String(e.name);
            if (f.mid(i, name.size()).compare(name, Qt::CaseInsensitive) != 0)
                continue;
            out += value.toString(QLatin1String(fm ? e.fmFormat : e.qtFormat));
            i += int(name.size());
            matched = true;
            break;
        }
        if (!matched) {
            if (error)
                *error = QStringLiteral("date format not recognized: %1").arg(format);
            return false;
        }
    }
    return true;
}

QString columnName(const QString &engineName, const QString &statement)
{
    // The quoted name is searched for anywhere in the statement and in exact case, so the engine's
    // name must still have the case it was quoted in.
    if (statement.contains(QLatin1Char('"') + engineName + QLatin1Char('"')))
        return engineName;
    return engineName.toUpper();
}

QStringList columnNames(const QStringList &engineNames, const QString &statement)
{
    QStringList names;
    names.reserve(engineNames.size());
    for (const QString &n : engineNames)
        names.append(columnName(n, statement));
    return names;
}

QString derivedTable(Dialect::Engine engine, const QString &statement, const QStringList &oracleNames)
{
    const QString table = QLatin1Char('(') + statement + QLatin1Char(')');
    // SQLite accepts no column list after a derived table's alias, so it gets the bare
    // parentheses. PostgreSQL gets the alias, and the names when there are some.
    if (engine == Dialect::Engine::SQLite || oracleNames.isEmpty())
        return engine == Dialect::Engine::SQLite ? table : table + QStringLiteral(" oracle_base");
    QStringList quoted;
    // The list renames columns by position, so the names must come in the statement's column
    // order. Quotes inside a name are doubled.
    for (QString n : oracleNames)
        quoted.append(QLatin1Char('"') + n.replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"'));
    return table + QStringLiteral(" oracle_base(") + quoted.join(QStringLiteral(", ")) + QLatin1Char(')');
}

// Placeholders are found as the data layer finds them: not inside quotes, not the second colon of "::".
QString typedParameters(Dialect::Engine engine, const QString &statement, const QHash<QString, FieldType> &upperNameTypes)
{
    if (engine != Dialect::Engine::PostgreSQL)
        return statement;
    QString out;
    QChar quote;
    const int n = int(statement.size());
    for (int i = 0; i < n; ++i) {
        const QChar c = statement.at(i);
        if (!quote.isNull() || c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            // A null quote means outside quotes. A doubled quote closes and at once reopens the
            // quoted text, which leaves the state right.
            quote = quote.isNull() ? c : (c == quote ? QChar() : quote);
            out += c;
            continue;
        }
        int j = i + 1;
        while (c == QLatin1Char(':') && j < n && isNameChar(statement.at(j)))
            ++j;
        // In "x::int" the first colon has no name after it and the second has a colon before it,
        // so both are copied unchanged.
        const bool cast = j > i + 1 && (i == 0 || statement.at(i - 1) != QLatin1Char(':'));
        const char *type = cast ? postgresType(upperNameTypes.value(statement.mid(i + 1, j - i - 1).toUpper(), FieldType::Unknown)) : nullptr;
        if (!type) {
            out += c;
            continue;
        }
        // The placeholder stays inside the cast under its own name: with PESO known as a Float,
        // ":peso * 2" becomes "CAST(:peso AS NUMERIC) * 2".
        out += QStringLiteral("CAST(") + statement.mid(i, j - i) + QStringLiteral(" AS ") + QLatin1String(type) + QLatin1Char(')');
        // The loop's own increment then moves to the character after the name.
        i = j - 1;
    }
    return out;
}

void registerSqlite(sqlite3 *db)
{
    if (!db)
        return;
    // Functions belong to one connection, so a newly opened one needs this call before it runs
    // such SQL. They may be declared deterministic because their results depend on the arguments
    // alone.
    for (const Function &f : kFunctions)
        sqlite3_create_function_v2(db, f.name, f.args, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, f.fn, nullptr, nullptr, nullptr);
}

void unregisterSqlite(sqlite3 *db)
{
    if (!db)
        return;
    // Null callbacks remove a function; name, argument count and encoding must match those it was
    // registered with.
    for (const Function &f : kFunctions)
        sqlite3_create_function_v2(db, f.name, f.args, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, nullptr, nullptr, nullptr, nullptr);
}

} // namespace OracleDialect
