#pragma once

#include <QString>

// Password hashes as the plant database stores them for its users and roles (SQLite has no accounts of its
// own). New hashes are slow and salted: bcrypt in crypt(3)'s format ("$2a$", which PostgreSQL's pgcrypto
// checks too), made with libxcrypt's crypt_r. Older plants kept the hex SHA-256 of a salt followed by the
// password, with the salt in a column of its own; such a hash still verifies and is replaced by a new one
// as soon as its password is known again.
namespace PasswordHash {

QString make(const QString &password);
// Whether the password matches a stored hash of either form (legacySalt only for the older one). A hash of
// any other form, an empty one included, is refused after as much work as a bcrypt check.
bool verify(const QString &password, const QString &storedHash, const QString &legacySalt = {});
bool isLegacy(const QString &storedHash);
// The work of a wrong password when there is no hash to check (a user or role not found), so that the time
// a refusal takes does not tell whether the name exists.
void refuse(const QString &password);
// How many checks ran against the stand-in hash since the process started.
int standInCount();

// The older form, still read.
QString newSalt();
QString hash(const QString &salt, const QString &password);
bool matches(const QString &salt, const QString &password, const QString &expectedHash);

} // namespace PasswordHash
