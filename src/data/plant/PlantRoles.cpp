#include "PlantRoles.h"

#include "DataError.h"
#include "Dialect.h"
#include "Sql.h"

#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <libpq-fe.h>

namespace PlantRoles {

const QString &ownerRole()
{
    static const QString r = QStringLiteral("quarteio_owner");
    return r;
}

const QString &stationRole()
{
    static const QString r = QStringLiteral("quarteio_station");
    return r;
}

QString passwordVerifier(QSqlDatabase &db, const QString &login, const QString &password)
{
    const QVariant handle = db.driver()->handle();
    const bool libpq = qstrcmp(handle.typeName(), "PGconn*") == 0 || qstrcmp(handle.typeName(), "pg_conn*") == 0;
    PGconn *conn = libpq ? *static_cast<PGconn *const *>(handle.data()) : nullptr;
    // The method is named: the server's default may still be MD5, which a copied verifier logs in with.
    char *verifier = conn ? PQencryptPasswordConn(conn, password.toUtf8().constData(), login.toUtf8().constData(), "scram-sha-256") : nullptr;
    if (!verifier)
        throw DataError(QStringLiteral("cannot compute the password verifier of %1: %2")
                            .arg(login, conn ? QString::fromLocal8Bit(PQerrorMessage(conn)) : QStringLiteral("no libpq connection")));
    const QString text = QString::fromLatin1(verifier);
    PQfreemem(verifier);
    // A verifier holds no quote (base64 and "$:"), so it may stand as a literal of a statement.
    if (!text.startsWith(QLatin1String("SCRAM-SHA-256$")) || text.contains(QLatin1Char('\'')))
        throw DataError(QStringLiteral("unexpected password verifier"));
    return text;
}

QString stationLoginName(const QString &name)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]{0,62}$"));
    const QString folded = name.toLower();
    // pg_ names are the server's own; the plant's two roles are no logins.
    if (!plain.match(name).hasMatch() || folded.startsWith(QLatin1String("pg_")) || folded == ownerRole() || folded == stationRole())
        return {};
    return folded;
}

namespace {

enum class Existing { None, Station, Other };

// Whether `login` exists, and whether it is a plain station login: a direct member of the station role,
// with no attribute beyond LOGIN and no way to the owner's rights.
Existing existing(QSqlDatabase &db, const QString &login)
{
    QSqlQuery q(db);
    q.prepare(QStringLiteral(
        "SELECT NOT (r.rolsuper OR r.rolcreaterole OR r.rolcreatedb OR r.rolreplication OR r.rolbypassrls) "
        "       AND EXISTS (SELECT 1 FROM pg_catalog.pg_auth_members m JOIN pg_catalog.pg_roles s ON s.oid = m.roleid "
        "                    WHERE m.member = r.oid AND s.rolname = ?) "
        "       AND NOT pg_catalog.pg_has_role(r.oid, ?, 'MEMBER') "
        "  FROM pg_catalog.pg_roles r WHERE r.rolname = ?"));
    q.addBindValue(stationRole());
    q.addBindValue(ownerRole());
    q.addBindValue(login);
    if (!q.exec())
        throw DataError(q.lastError().text(), q.lastQuery());
    if (!q.next())
        return Existing::None;
    return q.value(0).toBool() ? Existing::Station : Existing::Other;
}

} // namespace

bool addStation(QSqlDatabase &db, const QString &name, const QString &password)
{
    if (Dialect::engineOf(db) != Dialect::Engine::PostgreSQL)
        throw DataError(QStringLiteral("station logins are PostgreSQL logins; the embedded plant has none"));
    const QString login = stationLoginName(name);
    if (login.isEmpty())
        throw DataError(QStringLiteral("\"%1\" cannot be a station login: give a plain name of letters, digits and _ "
                                       "(at most 63, not starting with a digit or pg_)")
                            .arg(name));
    if (password.isEmpty())
        throw DataError(QStringLiteral("the station login needs a password (none was read from standard input)"));
    if (!Sql::hasRow(db, QStringLiteral("SELECT 1 FROM pg_catalog.pg_roles WHERE rolname = '%1'").arg(stationRole())))
        throw DataError(QStringLiteral("the role %1 does not exist: create or upgrade the plant first").arg(stationRole()));
    // Statements on roles cannot be prepared; the name is a checked identifier, the verifier holds no quote.
    const QString verifier = passwordVerifier(db, login, password);
    Existing was = existing(db, login);
    if (was == Existing::None) {
        QSqlQuery q(db);
        if (q.exec(QStringLiteral("CREATE ROLE \"%1\" LOGIN PASSWORD '%2' IN ROLE %3").arg(login, verifier, stationRole())))
            return true;
        // Made meanwhile by someone else: judged like any existing role below.
        was = existing(db, login);
        if (was == Existing::None)
            throw DataError(q.lastError().text());
    }
    if (was == Existing::Other)
        throw DataError(QStringLiteral("the role %1 exists and is not a station login (it is not a member of %2, or it has "
                                       "special attributes or the owner's rights): its password is left unchanged; choose another name")
                            .arg(login, stationRole()));
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("ALTER ROLE \"%1\" PASSWORD '%2'").arg(login, verifier)))
        throw DataError(q.lastError().text());
    return false;
}

} // namespace PlantRoles
