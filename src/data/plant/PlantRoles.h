#pragma once

#include <QSqlDatabase>
#include <QString>

// Logins of a plant on PostgreSQL. The plant's objects belong to the role quarteio_owner; stations log in
// with logins of their own that are members of quarteio_station, which may read and write the plant's rows
// and run its functions, and owns nothing (the grants are made with the schema, see roles_pg.sql).
namespace PlantRoles {

const QString &ownerRole();   // "quarteio_owner"
const QString &stationRole(); // "quarteio_station"

// The SCRAM-SHA-256 verifier of a password, computed on this side, so that the password itself never
// travels to the server nor lands in its log. Throws DataError when it cannot be made.
QString passwordVerifier(QSqlDatabase &db, const QString &login, const QString &password);

// A login name a station may be given: a plain identifier, folded to lower case as the server folds it;
// an empty text when the name is not one.
QString stationLoginName(const QString &name);

// Makes the station login `name` (a member of quarteio_station with the password), or gives an existing
// station login the new password. Refuses a name that is not a plain identifier, an empty password, and
// a role that exists but is not a station login. Returns true when the login was made.
bool addStation(QSqlDatabase &db, const QString &name, const QString &password);

} // namespace PlantRoles
