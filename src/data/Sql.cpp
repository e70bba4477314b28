#include "Sql.h"

#include "DataError.h"
#include "Database.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace Sql {

namespace {

[[noreturn]] void fail(QSqlDatabase &db, const QSqlQuery &q, const QString &sql)
{
    const QSqlError e = q.lastError();
    Database *owner = Session::holding(db);
    if (owner && owner->connectionLost(e))
        throw owner->lostConnectionError(sql, e);
    throw DataError(e.databaseText().isEmpty() ? e.text() : e.databaseText(), sql, e.text());
}

// Whether a statement that failed to prepare may be prepared again: its connection was lost and has been
// opened again. Preparing runs nothing, so nothing can have been done twice.
bool reopenedAfterLoss(QSqlDatabase &db, const QSqlQuery &q)
{
    Database *owner = Session::holding(db);
    if (!owner || owner->inTransaction() || !owner->connectionLost(q.lastError()))
        return false;
    owner->connection();
    return !owner->connectionLost();
}

QSqlQuery run(QSqlDatabase &db, const QString &sql, const QVariantList &args)
{
    for (int attempt = 0;; ++attempt) {
        QSqlQuery q(db);
        q.setNumericalPrecisionPolicy(QSql::LowPrecisionDouble);
        if (args.isEmpty()) {
            if (!q.exec(sql))
                fail(db, q, sql);
            return q;
        }
        if (!q.prepare(sql)) {
            if (attempt == 0 && reopenedAfterLoss(db, q))
                continue;
            fail(db, q, sql);
        }
        for (const QVariant &a : args)
            q.addBindValue(a);
        if (!q.exec())
            fail(db, q, sql);
        return q;
    }
}

} // namespace

void exec(QSqlDatabase &db, const QString &sql, const QVariantList &args)
{
    run(db, sql, args);
}

bool hasRow(QSqlDatabase &db, const QString &sql, const QVariantList &args)
{
    QSqlQuery q = run(db, sql, args);
    return q.next();
}

QVariant scalar(QSqlDatabase &db, const QString &sql, const QVariantList &args)
{
    QSqlQuery q = run(db, sql, args);
    return q.next() ? q.value(0) : QVariant();
}

QVariantList row(QSqlDatabase &db, const QString &sql, const QVariantList &args)
{
    QSqlQuery q = run(db, sql, args);
    QVariantList values;
    if (!q.next())
        return values;
    const int n = q.record().count();
    for (int i = 0; i < n; ++i)
        values.append(q.value(i));
    return values;
}

} // namespace Sql
