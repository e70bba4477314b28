// The numeric edit's reading of a text and its typing rules, fed any text as a paste would feed it.
// Reading never fails and gives a finite number that ignores everything but digits, the first
// separator and a leading minus; typing into an empty box leaves digits, one separator at most, a
// minus only in front, and no more decimals than the box takes.

#include "FuzzInput.h"
#include "NumEdit.h"

#include <QApplication>
#include <QLocale>
#include <cmath>
#include <cstdlib>

namespace {

// Created once and never destroyed: at exit Qt's own statics are already gone.
void startApplication()
{
    static int argc = 1;
    static char name[] = "fuzz_NumEdit";
    static char *argv[] = {name, nullptr};
    static QApplication *app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QApplication(argc, argv);
    }();
    (void)app;
}

// Only what the reading keeps: digits, the first separator, and whether the text starts with "-".
QString kept(const QString &text, const QString &separator)
{
    QString out = text.startsWith(QLatin1Char('-')) ? QStringLiteral("-") : QString();
    bool separatorSeen = false;
    for (const QChar c : text) {
        if (c.isDigit() && c.unicode() < 128)
            out += c;
        else if (!separatorSeen && QString(c) == separator) {
            out += c;
            separatorSeen = true;
        }
    }
    return out;
}

void checkTyped(const TNumEdit &edit, const QString &separator)
{
    const QString text = edit.text();
    const qsizetype at = text.indexOf(separator);
    if (text.count(separator) > 1 || (edit.Decimals() == 0 && at >= 0))
        std::abort();
    if (at >= 0 && text.size() - at - 1 > edit.Decimals())
        std::abort();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        const bool digit = c >= QLatin1Char('0') && c <= QLatin1Char('9');
        if (!digit && i != at && !(c == QLatin1Char('-') && i == 0))
            std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    startApplication();
    FuzzInput in(data, size);
    const uint8_t settings = in.byte();
    QLocale::setDefault(QLocale(settings & 1 ? QLocale::Portuguese : QLocale::English,
                                settings & 1 ? QLocale::Brazil : QLocale::UnitedStates));
    const QString separator = TNumEdit::decimalSeparator();
    const QString text = QString::fromUtf8(in.bytes(in.remaining()));

    const long double value = TNumEdit::parse(text, separator);
    if (!std::isfinite(double(value)) || TNumEdit::parse(kept(text, separator), separator) != value)
        std::abort();

    TNumEdit edit;
    edit.setDecimals((settings >> 1) % 5);
    edit.setText(QString());
    edit.typeText(text);
    checkTyped(edit, separator);
    return 0;
}
