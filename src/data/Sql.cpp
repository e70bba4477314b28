#include "Sql.h"

#include "DataError.h"

#include <QSqlError>
#include <QSqlQuery>

namespace Sql {

namespace {

void run(QSqlQuery &q, const QString &sql, const QVariantList &args)
{
    q.setNumericalPrecisionPolicy(QSql::LowPrecisionDouble);
    bool ok = false;
    if (args.isEmpty()) {
        ok = q.exec(sql);
    } else {
        ok = q.prepare(sql);
        for (const QVariant &a : args)
            q.addBindValue(a);
        ok = ok && q.exec();
    }
    if (!ok) {
        const QSqlError e = q.lastError();
        throw DataError(e.databaseText().isEmpty() ? e.text() : e.databaseText(), sql, e.text());
    }
}

} // namespace

void exec(QSqlDatabase &db, const QString &sql, const QVariantList &args)
{
    QSqlQuery q(db);
    run(q, sql, args);
}

bool hasRow(QSqlDatabase &db, const QString &sql, const QVariantList &args)
{
    QSqlQuery q(db);
    run(q, sql, args);
    return q.next();
}

QVariant scalar(QSqlDatabase &db, const QString &sql, const QVariantList &args)
{
    QSqlQuery q(db);
    run(q, sql, args);
    return q.next() ? q.value(0) : QVariant();
}

} // namespace Sql
