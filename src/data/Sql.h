#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QVariantList>

// Statements run straight on a connection (set-up, schema, savepoints), outside the module's queries.
namespace Sql {

// Runs one statement with its values bound in order; throws DataError with the database's own text.
// Without values the statement is not prepared (some, such as ANALYZE, cannot be on PostgreSQL).
// A statement with values whose connection is found lost while it is being prepared (nothing has run)
// is prepared again once on the reopened connection, outside a transaction of the module's database.
void exec(QSqlDatabase &db, const QString &sql, const QVariantList &args = {});

// Whether the statement returns a row.
bool hasRow(QSqlDatabase &db, const QString &sql, const QVariantList &args = {});

// First column of the first row, or an invalid variant when there is none.
QVariant scalar(QSqlDatabase &db, const QString &sql, const QVariantList &args = {});

// The columns of the first row, or an empty list when there is none.
QVariantList row(QSqlDatabase &db, const QString &sql, const QVariantList &args = {});

} // namespace Sql
