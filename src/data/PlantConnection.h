#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QString>

#include <utility>

// Opens a connection to a plant database from its address:
//   sqlite:FOLDER                          the embedded plant, one file per schema in FOLDER
//   postgresql://user:password@host:port/db?sslmode=verify-full&sslrootcert=/path/ca.crt&...
// A PostgreSQL address takes the connection parameters of libpq after `?` (percent-encoded values); `host`,
// `port`, `dbname` and `user` there replace the address's own parts, the others go to the driver as they are,
// and an address with a parameter libpq does not know is refused, naming it.
// The connection comes back open and prepared for the module's statements.
namespace PlantConnection {

struct Address
{
    QString engine; // "sqlite" or "postgresql"
    QString folder; // sqlite
    QString host;
    int port = 5432;
    QString database;
    QString user;
    QString password;
    QList<std::pair<QString, QString>> parameters; // postgresql: the other libpq parameters, in address order
};

// The parameters as the PostgreSQL driver takes them: "key='value';key='value'".
QString driverOptions(const Address &a);

Address parse(const QString &address); // throws DataError on an address it cannot read
QSqlDatabase open(const QString &address, const QString &connectionName, const QString &userOverride = {},
                  const QString &passwordOverride = {});
// For messages: the address without its password.
QString describe(const QString &address);

// Proves a login by connecting to the plant as that user with exactly this password (never the address's
// own): on PostgreSQL the server judges a real login of the role; SQLite has no logins, so the password is
// checked against the plant's user table of salted hashes. The proving connection is closed before this
// returns, so nothing keeps the password. Throws DataError when the login is refused or fails, when no
// password is given, and when the PostgreSQL server let the role in without checking its password.
void proveLogin(const QString &address, const QString &user, const QString &password);

} // namespace PlantConnection
