#pragma once

#include <QString>
#include <QStringList>

#include "Dialect.h"
#include "Query.h"

#include <QHash>

struct sqlite3;
class QDateTime;

// The Oracle SQL that label layouts are written in: TO_CHAR with Oracle format models (and the
// NLS_NUMERIC_CHARACTERS argument), RPAD, LPAD and NVL. On SQLite they are registered on each
// connection here; on PostgreSQL, whose own TO_CHAR already reads the same models, plant/oracle_pg.sql
// adds what it lacks (the three-argument TO_CHAR, NVL).
namespace OracleDialect {

void registerSqlite(sqlite3 *db);
void unregisterSqlite(sqlite3 *db);

// TO_CHAR(number, format[, nls]) as Oracle writes it. False with a message for a model it rejects.
bool formatNumber(double value, const QString &format, const QString &nls, QString &out, QString *error = nullptr);
// TO_CHAR(date, format) for the date elements layouts use.
bool formatDateTime(const QDateTime &value, const QString &format, QString &out, QString *error = nullptr);

// A result column's name as Oracle gives it: as written when the statement quotes it, otherwise in
// upper case (the engines here keep or fold the case of unquoted names their own way).
QString columnName(const QString &engineName, const QString &statement);
QStringList columnNames(const QStringList &engineNames, const QString &statement);

// "(statement)" as a derived table whose columns carry the given (Oracle) names, so that quoted
// references to them resolve the same on both engines.
QString derivedTable(Dialect::Engine engine, const QString &statement, const QStringList &oracleNames);

// The statement with each named parameter of a known type written as a typed value. PostgreSQL types an
// untyped parameter from its surroundings (":PESO * 2" would take PESO as an integer); Oracle takes the
// type the value was bound with. SQLite needs nothing: the statement comes back as it was.
QString typedParameters(Dialect::Engine engine, const QString &statement, const QHash<QString, FieldType> &upperNameTypes);

} // namespace OracleDialect
