#include "DemoSupervisor.h"

#include "DataError.h"
#include "Dialect.h"
#include "PasswordHash.h"
#include "PlantRoles.h"

#include <QRandomGenerator>
#include <QSqlError>
#include <QSqlQuery>

namespace DemoSupervisor {

namespace {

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
    const QString texto = PlantRoles::passwordVerifier(db, QStringLiteral("supervisor"), senha);
    // Statements that make roles cannot be prepared.
    if (!q.exec(QStringLiteral("CREATE ROLE supervisor LOGIN PASSWORD '%1'").arg(texto)))
        throw DataError(q.lastError().text());
    return true;
}

} // namespace

// Twelve characters without the ones that are easily read wrong (0/O, 1/l/I).
QString newPassword()
{
    static const QString letras = QStringLiteral("abcdefghijkmnpqrstuvwxyz23456789");
    QString senha;
    for (int i = 0; i < 12; ++i)
        senha += letras.at(int(QRandomGenerator::system()->bounded(quint32(letras.size()))));
    return senha;
}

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
