#include "PasswordHash.h"

#include "DataError.h"

#include <QCryptographicHash>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <crypt.h>
#include <atomic>
#include <cstring>
#include <memory>

namespace PasswordHash {

namespace {

const char *const kPrefix = "$2a$";
const unsigned long kCost = 10;
// A bcrypt hash of the same cost as new ones, of a password nobody types: checked when there is no usable
// hash (a user not found, a hash of another method), so a refusal takes as long as a wrong password.
const char *const kStandIn = "$2a$10$7iqO0l0O0SJmw5sJdbiBieoHToHv1ltlo1IZUdK32pjc7vFdz2eqy";
std::atomic<int> standInChecks{0};

// bcrypt only ("$2a$", "$2b$", "$2y$" and a two-digit cost): crypt(3) would also check MD5, SHA-crypt, DES
// or yescrypt hashes, none of which the plant ever wrote, and an empty setting.
bool isBcrypt(const QByteArray &stored)
{
    static const QRegularExpression form(QStringLiteral("^\\$2[aby]\\$[0-9]{2}\\$[./A-Za-z0-9]{53}$"));
    return form.match(QString::fromLatin1(stored)).hasMatch();
}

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
    static const QRegularExpression form(QStringLiteral("^[0-9A-Fa-f]{64}$"));
    return form.match(storedHash.trimmed()).hasMatch();
}

bool verify(const QString &password, const QString &storedHash, const QString &legacySalt)
{
    if (isLegacy(storedHash))
        return matches(legacySalt, password, storedHash);
    const QByteArray stored = storedHash.trimmed().toLatin1();
    if (!isBcrypt(stored)) {
        refuse(password);
        return false;
    }
    const QByteArray again = cryptOf(password, stored);
    return !again.isEmpty() && sameBytes(again, stored);
}

void refuse(const QString &password)
{
    ++standInChecks;
    cryptOf(password, kStandIn);
}

int standInCount()
{
    return standInChecks.load();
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
