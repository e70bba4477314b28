#include "PlantConnection.h"

#include "DataError.h"
#include "Dialect.h"
#include "PasswordHash.h"

#include <QDir>
#include <QAtomicInt>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QSqlError>
#include <QRegularExpression>
#include <QUrl>
#include <QUrlQuery>
#include <libpq-fe.h>

namespace PlantConnection {

namespace {

// The connection parameters of libpq that a station may set, besides the address's own parts. `replication`
// is left out: a replication connection cannot run the module's statements.
bool isDriverParameter(const QString &key)
{
    static const QStringList known = {
        QStringLiteral("hostaddr"), QStringLiteral("passfile"), QStringLiteral("channel_binding"),
        QStringLiteral("connect_timeout"), QStringLiteral("client_encoding"), QStringLiteral("options"),
        QStringLiteral("application_name"), QStringLiteral("fallback_application_name"), QStringLiteral("keepalives"),
        QStringLiteral("keepalives_idle"), QStringLiteral("keepalives_interval"), QStringLiteral("keepalives_count"),
        QStringLiteral("tcp_user_timeout"), QStringLiteral("gssencmode"), QStringLiteral("gsslib"),
        QStringLiteral("gssdelegation"), QStringLiteral("krbsrvname"), QStringLiteral("sslmode"),
        QStringLiteral("requiressl"), QStringLiteral("sslcompression"), QStringLiteral("sslcert"),
        QStringLiteral("sslkey"), QStringLiteral("sslpassword"), QStringLiteral("sslcertmode"),
        QStringLiteral("sslrootcert"), QStringLiteral("sslcrl"), QStringLiteral("sslcrldir"), QStringLiteral("sslsni"),
        QStringLiteral("ssl_min_protocol_version"), QStringLiteral("ssl_max_protocol_version"),
        QStringLiteral("requirepeer"), QStringLiteral("require_auth"), QStringLiteral("service"),
        QStringLiteral("target_session_attrs"), QStringLiteral("load_balance_hosts"),
    };
    return known.contains(key);
}

int portOf(const QString &value, const QString &address)
{
    bool ok = false;
    const int port = value.toInt(&ok);
    if (!ok || port < 1 || port > 65535)
        throw DataError(QStringLiteral("The plant database address \"%1\" names no valid port.").arg(describe(address)));
    return port;
}

// The query of a postgresql:// address, read as libpq reads it: the last of a repeated parameter counts.
void readParameters(Address &a, const QUrlQuery &query, const QString &address)
{
    QStringList unknown;
    for (const auto &item : query.queryItems(QUrl::FullyDecoded)) {
        const QString &key = item.first;
        const QString &value = item.second;
        if (key == QLatin1String("host"))
            a.host = value;
        else if (key == QLatin1String("port"))
            a.port = portOf(value, address);
        else if (key == QLatin1String("dbname"))
            a.database = value;
        else if (key == QLatin1String("user"))
            a.user = value;
        else if (key == QLatin1String("password"))
            continue; // passwords come from the address's user part or from the password file, never from here
        else if (!isDriverParameter(key))
            unknown.append(key);
        else if (value.contains(QLatin1Char(';')))
            // The driver splits its options at every ';', quoted or not: such a value would reach libpq cut.
            throw DataError(QStringLiteral("The parameter %1 of the plant database address \"%2\" holds a ';', which the "
                                           "PostgreSQL driver cannot pass on.").arg(key, describe(address)));
        else {
            a.parameters.removeIf([&key](const auto &p) { return p.first == key; });
            a.parameters.append({key, value});
        }
    }
    if (!unknown.isEmpty())
        throw DataError(QStringLiteral("The plant database address \"%1\" has parameters that PostgreSQL does not know: %2")
                            .arg(describe(address), unknown.join(QStringLiteral(", "))));
}

} // namespace

QString driverOptions(const Address &a)
{
    QStringList options;
    for (const auto &[key, value] : a.parameters) {
        QString quoted = value;
        quoted.replace(QLatin1Char('\\'), QLatin1String("\\\\")).replace(QLatin1Char('\''), QLatin1String("\\'"));
        options.append(key + QLatin1String("='") + quoted + QLatin1Char('\''));
    }
    return options.join(QLatin1Char(';'));
}

Address parse(const QString &address)
{
    Address a;
    if (address.startsWith(QLatin1String("sqlite:"))) {
        a.engine = QStringLiteral("sqlite");
        a.folder = address.mid(7);
        if (a.folder.isEmpty())
            throw DataError(QStringLiteral("The plant database address \"sqlite:\" names no folder."));
        return a;
    }
    const QUrl url(address, QUrl::StrictMode);
    if (!url.isValid() || (url.scheme() != QLatin1String("postgresql") && url.scheme() != QLatin1String("postgres")))
        throw DataError(QStringLiteral("Cannot read the plant database address \"%1\": expected sqlite:FOLDER or postgresql://...")
                            .arg(describe(address)));
    a.engine = QStringLiteral("postgresql");
    a.host = url.host();
    a.port = url.port(5432);
    a.database = url.path().mid(1);
    a.user = url.userName();
    a.password = url.password();
    readParameters(a, QUrlQuery(url), address);
    if (a.database.isEmpty())
        throw DataError(QStringLiteral("The plant database address \"%1\" names no database.").arg(describe(address)));
    return a;
}

// A password the address's query carries (libpq's password and sslpassword) is never shown either.
static QString hideQueryPasswords(QString text)
{
    static const QRegularExpression password(QStringLiteral("([?&](?:ssl)?password=)[^&#]*"));
    return text.replace(password, QStringLiteral("\\1***"));
}

static QString hideUserPassword(const QString &address)
{
    QUrl url(address, QUrl::StrictMode);
    if (url.isValid() && !url.host().isEmpty()) {
        if (url.password().isEmpty())
            return address;
        url.setPassword(QStringLiteral("***"));
        return url.toString();
    }
    if (!address.contains(QLatin1Char('@')))
        return address;
    // An address that cannot be read may still carry a password: nothing before its host is shown.
    const int scheme = int(address.indexOf(QLatin1String("://")));
    return (scheme < 0 ? QString() : address.left(scheme + 3)) + QStringLiteral("***@") + address.mid(address.lastIndexOf(QLatin1Char('@')) + 1);
}

QString describe(const QString &address)
{
    return hideQueryPasswords(hideUserPassword(address));
}

static QSqlDatabase openSqlite(const Address &a, const QString &connectionName, const QString &user)
{
    const QDir dir(a.folder);
    if (!dir.exists())
        throw DataError(QStringLiteral("The plant database folder \"%1\" does not exist.").arg(a.folder));
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName);
    db.setDatabaseName(dir.filePath(SqliteDialect::mainFileName()));
    // A missing main file would be created empty by SQLite; a plant folder without it is refused instead.
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=5000"));
    db.setUserName(user); // SQLite ignores it; it tells whoever attaches the connection whose session it is
    if (!QFileInfo::exists(dir.filePath(SqliteDialect::mainFileName())))
        throw DataError(QStringLiteral("\"%1\" is not a plant database: %2 is missing.").arg(a.folder, SqliteDialect::mainFileName()));
    if (!db.open())
        throw DataError(QStringLiteral("Cannot open the plant database in \"%1\": %2").arg(a.folder, db.lastError().text()));
    SqliteDialect().prepareConnection(db, user);
    return db;
}

// A connection to the address's server, not yet open, that carries every parameter the address names.
static QSqlDatabase addPostgres(const Address &a, const QString &connectionName, const QString &user,
                                const QString &password)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), connectionName);
    db.setHostName(a.host);
    db.setPort(a.port);
    db.setDatabaseName(a.database);
    db.setUserName(user);
    db.setPassword(password);
    db.setConnectOptions(driverOptions(a));
    return db;
}

static QSqlDatabase openPostgres(const Address &a, const QString &connectionName, const QString &user,
                                 const QString &password)
{
    QSqlDatabase db = addPostgres(a, connectionName, user, password);
    if (!db.open()) {
        const QString why = db.lastError().text();
        throw DataError(QStringLiteral("The PostgreSQL server refused the connection to database \"%1\" on %2 as \"%3\": %4")
                            .arg(a.database, a.host.isEmpty() ? QStringLiteral("the local socket") : a.host, user, why));
    }
    PostgresDialect().prepareConnection(db, user);
    return db;
}

QSqlDatabase open(const QString &address, const QString &connectionName, const QString &userOverride,
                  const QString &passwordOverride)
{
    const Address a = parse(address);
    const QString user = userOverride.isEmpty() ? a.user : userOverride;
    const QString password = passwordOverride.isEmpty() ? a.password : passwordOverride;
    try {
        if (a.engine == QLatin1String("sqlite"))
            return openSqlite(a, connectionName, user);
        return openPostgres(a, connectionName, user, password);
    } catch (...) {
        // Nothing half-open stays registered under the name.
        QSqlDatabase::removeDatabase(connectionName);
        throw;
    }
}

namespace {

// The station user's hash, checked on the proving connection; an older hash is renewed once it matched.
void checkSqliteUser(QSqlDatabase &db, const QString &user, const QString &password)
{
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT user_name, salt, password_hash FROM kelda.kelda_user WHERE upper(user_name) = upper(?)"));
    q.addBindValue(user.trimmed());
    if (!q.exec())
        throw DataError(q.lastError().text());
    const DataError refused(QStringLiteral("The plant refused the login of \"%1\".").arg(user));
    if (!q.next()) {
        PasswordHash::refuse(password); // as long as a wrong password: the time tells no one which users exist
        throw refused;
    }
    if (!PasswordHash::verify(password, q.value(2).toString(), q.value(1).toString()))
        throw refused;
    if (!PasswordHash::isLegacy(q.value(2).toString()))
        return;
    const QString stored = q.value(0).toString();
    q.finish();
    q.prepare(QStringLiteral("UPDATE kelda.kelda_user SET salt = '', password_hash = ? WHERE user_name = ?"));
    q.addBindValue(PasswordHash::make(password));
    q.addBindValue(stored);
    q.exec(); // a plant that cannot be written now keeps the older hash until the next time
}

// The libpq connection under a connection of Qt's PostgreSQL driver.
PGconn *libpqConnection(const QSqlDatabase &db)
{
    const QVariant handle = db.driver()->handle();
    if (qstrcmp(handle.typeName(), "PGconn*") != 0 && qstrcmp(handle.typeName(), "pg_conn*") != 0)
        return nullptr;
    return *static_cast<PGconn *const *>(handle.data());
}

void proveOn(const Address &a, const QString &name, const QString &user, const QString &password)
{
    if (a.engine == QLatin1String("sqlite")) {
        QSqlDatabase db = openSqlite(a, name, user);
        checkSqliteUser(db, user, password);
        return;
    }
    // Role names are folded to lower case, as the server folds a name written without quotes.
    QSqlDatabase db = addPostgres(a, name, user.trimmed().toLower(), password);
    if (!db.open())
        throw DataError(QStringLiteral("The PostgreSQL server refused the login of \"%1\": %2").arg(user, db.lastError().text()));
    // A server that trusts the role lets any password in: such a login proves nothing of the person.
    PGconn *conn = libpqConnection(db);
    if (!conn || !PQconnectionUsedPassword(conn))
        throw DataError(QStringLiteral("The PostgreSQL server let \"%1\" in without checking a password.").arg(user));
}

} // namespace

void proveLogin(const QString &address, const QString &user, const QString &password)
{
    static QAtomicInt counter;
    const Address a = parse(address);
    if (user.trimmed().isEmpty())
        throw DataError(QStringLiteral("No user name was given."));
    // Without a password libpq would send one of PGPASSWORD or ~/.pgpass instead of the person's.
    if (password.isEmpty())
        throw DataError(QStringLiteral("No password was given."));
    const QString name = QStringLiteral("quarteio-login-%1").arg(counter.fetchAndAddRelaxed(1));
    try {
        proveOn(a, name, user, password);
    } catch (...) {
        QSqlDatabase::removeDatabase(name);
        throw;
    }
    QSqlDatabase::removeDatabase(name);
}

} // namespace PlantConnection
