// Plant database addresses of any shape. Reading one either gives its parts or fails with a message;
// the address's password never shows in that message nor in the address as described for messages.

#include "DataError.h"
#include "FuzzInput.h"
#include "PlantConnection.h"

#include <cstdio>
#include <cstdlib>

namespace {

// A password of letters and digits, long enough not to appear in the rest by chance.
QString password(FuzzInput &in)
{
    static const char alphabet[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QString p;
    const int length = 8 + in.byte() % 16;
    for (int i = 0; i < length; ++i)
        p += QLatin1Char(alphabet[in.byte() % (sizeof alphabet - 1)]);
    return p;
}

void mustNotShow(const QString &message, const QString &secret)
{
    if (!message.contains(secret))
        return;
    std::fprintf(stderr, "the password %s shows in: %s\n", qPrintable(secret), qPrintable(message));
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzInput in(data, size);
    const QString secret = password(in);
    // The rest: what comes before the password and what follows it, split at the first newline.
    const QString rest = QString::fromUtf8(in.bytes(in.remaining()));
    const qsizetype cut = rest.indexOf(QLatin1Char('\n'));
    const QString before = cut < 0 ? QStringLiteral("postgresql://user") : rest.left(cut);
    const QString after = cut < 0 ? rest : rest.mid(cut + 1);
    if (before.contains(secret) || after.contains(secret))
        return 0; // the "password" is also plain text of the address
    const QString address = before + QLatin1Char(':') + secret + QLatin1Char('@') + after;

    mustNotShow(PlantConnection::describe(address), secret);
    try {
        const PlantConnection::Address a = PlantConnection::parse(address);
        if (a.engine != QLatin1String("sqlite") && a.engine != QLatin1String("postgresql"))
            std::abort();
    } catch (const DataError &e) {
        mustNotShow(e.message(), secret);
        mustNotShow(QString::fromUtf8(e.what()), secret);
    }
    // Any text at all as an address: no crash, a message or the parts.
    try {
        PlantConnection::parse(rest);
        PlantConnection::describe(rest);
    } catch (const DataError &) {
    }
    return 0;
}
