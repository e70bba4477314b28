#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <memory>

// What SQLite and PostgreSQL say differently, in one place. Statements of the module are written once;
// the engine-specific parts (server clock, current user, sequences, date truncation and arithmetic,
// string aggregation) are SQL functions with the same names on both engines: created by the schema script
// on PostgreSQL, registered on each connection here on SQLite.
class Dialect
{
public:
    enum class Engine { SQLite, PostgreSQL };

    virtual ~Dialect() = default;

    static std::unique_ptr<Dialect> forConnection(const QSqlDatabase &db);
    static Engine engineOf(const QSqlDatabase &db);

    virtual Engine engine() const = 0;
    QString engineName() const { return engine() == Engine::SQLite ? QStringLiteral("sqlite") : QStringLiteral("postgresql"); }

    // Makes an open connection ready for the module's statements: schemas reachable by name, the
    // helper functions present, the session's user known. Safe to call more than once.
    virtual void prepareConnection(QSqlDatabase &db, const QString &sessionUser) const = 0;
    // Takes back what prepareConnection put on a connection that is not ours (the host's), so that
    // nothing on it points into this library once the host unloads it.
    virtual void releaseConnection(QSqlDatabase &) const {}

    // Values as the screens see them: numbers as double, timestamps as QDateTime, on both engines.
    virtual QVariant fromDatabase(const QVariant &value) const;
    // A value as the engine must receive it for a parameter of a timestamp column.
    virtual QVariant dateTimeForBinding(const QDateTime &value) const = 0;

    // Text of a date or number when bound as text: ISO timestamps, "." as decimal separator.
    static QString valueAsText(const QVariant &value);
};

class SqliteDialect : public Dialect
{
public:
    Engine engine() const override { return Engine::SQLite; }
    void prepareConnection(QSqlDatabase &db, const QString &sessionUser) const override;
    void releaseConnection(QSqlDatabase &db) const override;
    QVariant fromDatabase(const QVariant &value) const override;
    QVariant dateTimeForBinding(const QDateTime &value) const override;

    // The schemas of the plant database; on SQLite each is its own file in the plant folder.
    static const QStringList &schemaNames();
    static QString mainFileName() { return QStringLiteral("plant.db"); }
    static void setSessionUser(const QSqlDatabase &db, const QString &user);
};

class PostgresDialect : public Dialect
{
public:
    Engine engine() const override { return Engine::PostgreSQL; }
    void prepareConnection(QSqlDatabase &db, const QString &sessionUser) const override;
    QVariant dateTimeForBinding(const QDateTime &value) const override;
};
