#pragma once

#include <QString>

// Salted password hashes as the plant database stores them for its users and roles (SQLite has no
// accounts of its own): hex SHA-256 of salt followed by password. PostgreSQL computes the same with sha256().
namespace PasswordHash {
QString newSalt();
QString hash(const QString &salt, const QString &password);
bool matches(const QString &salt, const QString &password, const QString &expectedHash);
}
