#pragma once

#include <QSqlDatabase>
#include <QString>

// The demo plant's supervisor login: its password is made here, stored only as a salted hash (SQLite's
// user table) or as the server's role password (PostgreSQL role "supervisor", whose SCRAM verifier is
// computed here, so the password never travels or lands in a server log in clear), and handed back to
// be shown once.
namespace DemoSupervisor {

// A new random password of twelve characters that are not easily read wrong.
QString newPassword();

const QString &name(); // "SUPERVISOR" on SQLite, the role "supervisor" on PostgreSQL (logins fold case)

// The new password, or an empty text when the server already has the role (its password stays as it
// is). Throws DataError when the login cannot be made.
QString create(QSqlDatabase &db);

} // namespace DemoSupervisor
