#include "PasswordHash.h"

#include "DataError.h"

#include <QCryptographicHash>
#include <QRandomGenerator>

#include <crypt.h>
#include <cstring>
#include <memory>

namespace PasswordHash {

namespace {

const char *const kPrefix = "$2a$";
const unsigned long kCost = 10;

bool sameBytes(const QByteArray &a, const QByteArray &b)
{
    if (a.size() != b.size())
        return false;
    // Constant time, so the comparison says nothing about how much of a guess was right.
    unsigned char diff = 0;
    for (int i = 0; i < a.size(); ++i)
        diff |= uchar(a.at(i) ^ b.at(i));
    return diff == 0;
}

// crypt_r of the password with a setting (a new salt or a stored hash); empty when crypt refuses it.
QByteArray cryptOf(const QString &password, const QByteArray &setting)
{
    auto data = std::make_unique<crypt_data>();
    std::memset(data.get(), 0, sizeof(crypt_data));
    const char *out = crypt_r(password.toUtf8().constData(), setting.constData(), data.get());
    if (!out || out[0] == '*')
        return {};
    return QByteArray(out);
}

} // namespace

QString make(const QString &password)
{
    char setting[CRYPT_GENSALT_OUTPUT_SIZE];
    if (!crypt_gensalt_rn(kPrefix, kCost, nullptr, 0, setting, sizeof setting))
        throw DataError(QStringLiteral("Cannot make a password salt."));
    const QByteArray hashed = cryptOf(password, setting);
    if (hashed.isEmpty())
        throw DataError(QStringLiteral("Cannot hash the password."));
    return QString::fromLatin1(hashed);
}

bool isLegacy(const QString &storedHash)
{
    return !storedHash.trimmed().startsWith(QLatin1Char('$'));
}

bool verify(const QString &password, const QString &storedHash, const QString &legacySalt)
{
    if (isLegacy(storedHash))
        return matches(legacySalt, password, storedHash);
    const QByteArray stored = storedHash.trimmed().toLatin1();
    const QByteArray again = cryptOf(password, stored);
    return !again.isEmpty() && sameBytes(again, stored);
}

QString newSalt()
{
    QByteArray bytes(16, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(bytes.data()), bytes.size() / 4);
    return QString::fromLatin1(bytes.toHex());
}

QString hash(const QString &salt, const QString &password)
{
    return QString::fromLatin1(QCryptographicHash::hash((salt + password).toUtf8(), QCryptographicHash::Sha256).toHex());
}

bool matches(const QString &salt, const QString &password, const QString &expectedHash)
{
    return sameBytes(hash(salt, password).toLatin1(), expectedHash.trimmed().toLower().toLatin1());
}

} // namespace PasswordHash
