#include "DemoSupervisor.h"

#include "DataError.h"
#include "Dialect.h"
#include "PasswordHash.h"

#include <QRandomGenerator>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <libpq-fe.h>

namespace DemoSupervisor {

namespace {

// Twelve characters without the ones that are easily read wrong (0/O, 1/l/I).
QString newPassword()
{
    static const QString letras = QStringLiteral("abcdefghijkmnpqrstuvwxyz23456789");
    QString senha;
    for (int i = 0; i < 12; ++i)
        senha += letras.at(int(QRandomGenerator::system()->bounded(quint32(letras.size()))));
    return senha;
}

void exec(QSqlQuery &q)
{
    if (!q.exec())
        throw DataError(q.lastError().text(), q.lastQuery());
}

void createSqlite(QSqlDatabase &db, const QString &senha)
{
    QSqlQuery q(db);
    q.prepare(QStringLiteral("INSERT INTO kelda.kelda_user (user_name, salt, password_hash) VALUES (?, '', ?)"));
    q.addBindValue(name());
    q.addBindValue(PasswordHash::make(senha));
    exec(q);
}

bool createRole(QSqlDatabase &db, const QString &senha)
{
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT 1 FROM pg_catalog.pg_roles WHERE rolname = ?"));
    q.addBindValue(QStringLiteral("supervisor"));
    exec(q);
    if (q.next())
        return false;
    const QVariant handle = db.driver()->handle();
    const bool libpq = qstrcmp(handle.typeName(), "PGconn*") == 0 || qstrcmp(handle.typeName(), "pg_conn*") == 0;
    PGconn *conn = libpq ? *static_cast<PGconn *const *>(handle.data()) : nullptr;
    // The method is named: the server's default may still be MD5, which a copied verifier logs in with.
    char *verificador = conn ? PQencryptPasswordConn(conn, senha.toUtf8().constData(), "supervisor", "scram-sha-256") : nullptr;
    if (!verificador)
        throw DataError(QStringLiteral("cannot compute the supervisor's password verifier: %1")
                            .arg(conn ? QString::fromLocal8Bit(PQerrorMessage(conn)) : QStringLiteral("no libpq connection")));
    const QString texto = QString::fromLatin1(verificador);
    PQfreemem(verificador);
    // A verifier holds no quote (base64 and "$:"), so it may stand as a literal of the statement.
    if (texto.contains(QLatin1Char('\'')))
        throw DataError(QStringLiteral("unexpected password verifier"));
    // Statements that make roles cannot be prepared.
    if (!q.exec(QStringLiteral("CREATE ROLE supervisor LOGIN PASSWORD '%1'").arg(texto)))
        throw DataError(q.lastError().text());
    return true;
}

} // namespace

const QString &name()
{
    static const QString n = QStringLiteral("SUPERVISOR");
    return n;
}

QString create(QSqlDatabase &db)
{
    const QString senha = newPassword();
    if (Dialect::engineOf(db) == Dialect::Engine::SQLite) {
        createSqlite(db, senha);
        return senha;
    }
    return createRole(db, senha) ? senha : QString();
}

} // namespace DemoSupervisor
