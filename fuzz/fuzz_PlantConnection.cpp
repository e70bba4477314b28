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

// The user part: any text but the characters that would end it (so the password stays a password).
QString userPart(const QString &text)
{
    QString user;
    for (const QChar c : text) {
        if (!QStringLiteral("/?#@:[]\\").contains(c))
            user += c;
    }
    return user;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzInput in(data, size);
    const QString scheme = in.byte() & 1 ? QStringLiteral("postgres://") : QStringLiteral("postgresql://");
    const QString secret = password(in);
    // The rest: the user, then (after the first newline) whatever follows the password: host, port,
    // database, query, or anything else.
    const QString rest = QString::fromUtf8(in.bytes(in.remaining()));
    const qsizetype cut = rest.indexOf(QLatin1Char('\n'));
    const QString user = userPart(cut < 0 ? QString() : rest.left(cut));
    const QString after = cut < 0 ? rest : rest.mid(cut + 1);
    if (user.contains(secret) || after.contains(secret))
        return 0; // the "password" is also plain text of the address
    const QString address = scheme + user + QLatin1Char(':') + secret + QLatin1Char('@') + after;

    mustNotShow(PlantConnection::describe(address), secret);
    try {
        const PlantConnection::Address a = PlantConnection::parse(address);
        if (a.engine != QLatin1String("postgresql"))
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
