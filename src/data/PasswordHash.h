#pragma once

#include <QString>

// Password hashes as the plant database stores them for its users and roles (SQLite has no accounts of its
// own). New hashes are slow and salted: bcrypt in crypt(3)'s format ("$2a$", which PostgreSQL's pgcrypto
// checks too), made with libxcrypt's crypt_r. Older plants kept the hex SHA-256 of a salt followed by the
// password, with the salt in a column of its own; such a hash still verifies and is replaced by a new one
// as soon as its password is known again.
namespace PasswordHash {

QString make(const QString &password);
// Whether the password matches a stored hash of either form (legacySalt only for the older one).
bool verify(const QString &password, const QString &storedHash, const QString &legacySalt = {});
bool isLegacy(const QString &storedHash);

// The older form, still read.
QString newSalt();
QString hash(const QString &salt, const QString &password);
bool matches(const QString &salt, const QString &password, const QString &expectedHash);

} // namespace PasswordHash
