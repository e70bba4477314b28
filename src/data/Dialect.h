#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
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
    // A connection the host hands over: the session rows it wrote on it before become the session's own.
    virtual void adoptSessionRows(QSqlDatabase &) const {}

    // Values as the screens see them: numbers as double, timestamps as QDateTime, on both engines.
    virtual QVariant fromDatabase(const QVariant &value) const;
    // A value as the engine must receive it for a parameter of a timestamp column.
    virtual QVariant dateTimeForBinding(const QDateTime &value) const = 0;

    // Text of a date or number when bound as text: ISO timestamps, "." as decimal separator.
    static QString valueAsText(const QVariant &value);

    // The statement as this engine runs it, with the module's meaning kept.
    virtual QString statementFor(const QString &sql) const { return sql; }
    // Starts a write transaction.
    virtual void begin(QSqlDatabase &db) const;
    // Rows a statement changed, counted from a mark taken before it ran.
    virtual qint64 changeMark(QSqlDatabase &) const { return 0; }
    virtual int rowsAffected(const QSqlQuery &q, QSqlDatabase &db, qint64 mark) const;

    // What the schema tool asks and each engine answers its own way.
    virtual bool tableExists(QSqlDatabase &db, const QString &schema, const QString &table) const = 0;
    virtual QStringList columnNames(QSqlDatabase &db, const QString &schema, const QString &table) const = 0; // lower case
    virtual bool holdsTablesBesidesDual(QSqlDatabase &db) const = 0;
    virtual void createSequence(QSqlDatabase &db, const QString &name) const = 0; // unless it exists; next value 1
    // Sets a sequence so that its next value is value + 1 (PostgreSQL's setval).
    virtual void setSequence(QSqlDatabase &db, const QString &name, qint64 value) const = 0;
    // Settings for loading many rows in one transaction.
    virtual void prepareBulkLoad(QSqlDatabase &) const {}

    // What a session sets for itself after connecting (company, date style, role) and a lost connection
    // takes with it: read from a live connection, set again on the one that replaces it.
    virtual QVariantList sessionSettings(QSqlDatabase &) const { return {}; }
    virtual void restoreSessionSettings(QSqlDatabase &, const QVariantList &) const {}
    // Refuses (or allows again) every change of data on the connection.
    virtual void setReadOnly(QSqlDatabase &db, bool readOnly) const = 0;
};

class SqliteDialect : public Dialect
{
public:
    Engine engine() const override { return Engine::SQLite; }
    void prepareConnection(QSqlDatabase &db, const QString &sessionUser) const override;
    void releaseConnection(QSqlDatabase &db) const override;
    void adoptSessionRows(QSqlDatabase &db) const override;
    QVariant fromDatabase(const QVariant &value) const override;
    QVariant dateTimeForBinding(const QDateTime &value) const override;
    QString statementFor(const QString &sql) const override;
    void begin(QSqlDatabase &db) const override;
    // Also the rows that a view's triggers changed in its place (the session tables are views).
    qint64 changeMark(QSqlDatabase &db) const override;
    int rowsAffected(const QSqlQuery &q, QSqlDatabase &db, qint64 mark) const override;
    bool tableExists(QSqlDatabase &db, const QString &schema, const QString &table) const override;
    QStringList columnNames(QSqlDatabase &db, const QString &schema, const QString &table) const override;
    bool holdsTablesBesidesDual(QSqlDatabase &db) const override;
    void createSequence(QSqlDatabase &db, const QString &name) const override;
    void setSequence(QSqlDatabase &db, const QString &name, qint64 value) const override;
    void prepareBulkLoad(QSqlDatabase &db) const override;
    // The package variables the session set (the company among them): names and values in turn.
    QVariantList sessionSettings(QSqlDatabase &db) const override;
    void restoreSessionSettings(QSqlDatabase &db, const QVariantList &settings) const override;
    void setReadOnly(QSqlDatabase &db, bool readOnly) const override;

    // The schemas of the plant database; on SQLite each is its own file in the plant folder.
    static const QStringList &schemaNames();
    static QString mainFileName() { return QStringLiteral("plant.db"); }
    static void setSessionUser(const QSqlDatabase &db, const QString &user);
    // The session tables as the module names them (kelda.kelda_session, ...) turned into the TEMP views
    // of its own connection, which keep to the connection's rows; text in quotes and comments is kept.
    static QString ownSessionTables(const QString &sql);
    // Makes the connection's TEMP session views and its lot trigger, once the plant's tables exist
    // (the schema tool makes them on the connection it has just created the plant with).
    static void createSessionObjects(QSqlDatabase &db);
};

class PostgresDialect : public Dialect
{
public:
    Engine engine() const override { return Engine::PostgreSQL; }
    void prepareConnection(QSqlDatabase &db, const QString &sessionUser) const override;
    QVariant dateTimeForBinding(const QDateTime &value) const override;
    bool tableExists(QSqlDatabase &db, const QString &schema, const QString &table) const override;
    QStringList columnNames(QSqlDatabase &db, const QString &schema, const QString &table) const override;
    bool holdsTablesBesidesDual(QSqlDatabase &db) const override;
    void createSequence(QSqlDatabase &db, const QString &name) const override;
    void setSequence(QSqlDatabase &db, const QString &name, qint64 value) const override;
    QVariantList sessionSettings(QSqlDatabase &db) const override;
    void restoreSessionSettings(QSqlDatabase &db, const QVariantList &settings) const override;
    void setReadOnly(QSqlDatabase &db, bool readOnly) const override;
};
