#include "PasswordHash.h"

#include <QCryptographicHash>
#include <QRandomGenerator>

namespace PasswordHash {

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
    const QByteArray a = hash(salt, password).toLatin1();
    const QByteArray b = expectedHash.trimmed().toLower().toLatin1();
    if (a.size() != b.size())
        return false;
    // Constant time, so the comparison says nothing about how much of a guess was right.
    unsigned char diff = 0;
    for (int i = 0; i < a.size(); ++i)
        diff |= uchar(a.at(i) ^ b.at(i));
    return diff == 0;
}

} // namespace PasswordHash
