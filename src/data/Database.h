#pragma once

#include <QObject>
#include <QSet>
#include <QSqlDatabase>
#include <QStringList>
#include <functional>
#include <memory>

#include "Dialect.h"

class Query;

// The module's database object. It either carries a connection the host handed over (attached: closing
// it only drops our reference, the host's connection stays open) or opens one of its own from its
// parameter list (stand-alone), in which case `afterConnect` runs once the connection is up.
class Database : public QObject
{
    Q_OBJECT
public:
    enum class State { Detached, Attached, Connected };

    explicit Database(const QString &databaseName, QObject *parent = nullptr);
    ~Database() override;

    QString databaseName() const { return m_databaseName; }

    // Parameter list as "NAME=value" lines; the first line of a name wins when looked up.
    QStringList params() const { return m_params; }
    void setParams(const QStringList &lines);
    QString paramValue(const QString &name, bool *found = nullptr) const;

    void attach(const QSqlDatabase &outside);
    void close();
    State state() const { return m_state; }
    bool isOpen() const { return m_state != State::Detached; }

    // The open connection; a detached object connects by itself first.
    QSqlDatabase &connection();
    const Dialect &dialect();

    void startTransaction();
    void commit();
    void rollback();
    bool inTransaction() const { return m_inTransaction; }

    std::function<void(Database &)> afterConnect;
    // Called with each statement (and "COMMIT") just before it runs: lets a test stop a station at any
    // point of its work.
    std::function<void(const QString &statement)> beforeStatement;

    // Queries register while they hold rows, so closing the database can close them.
    void registerDataset(Query *q) { m_datasets.insert(q); }
    void unregisterDataset(Query *q) { m_datasets.remove(q); }
    void closeDatasets();

private:
    void connectStandAlone();
    void dropConnection();

    QString m_databaseName;
    QStringList m_params;
    State m_state = State::Detached;
    QSqlDatabase m_db;
    QString m_ownConnectionName;
    std::unique_ptr<Dialect> m_dialect;
    bool m_inTransaction = false;
    QSet<Query *> m_datasets;
};

// Resolves a database name (any case) to its database object, as queries name the database
// rather than holding it.
namespace Session {
void registerDatabase(Database *db);
void unregisterDatabase(Database *db);
Database *find(const QString &databaseName); // throws DataError when unknown
}

// A unit of work that rolls back unless committed, also when an exception leaves the scope.
// Nested inside an open transaction it becomes a savepoint.
class Transaction
{
public:
    explicit Transaction(Database &db);
    ~Transaction();
    void commit();

private:
    Database &m_db;
    QString m_savepoint;
    bool m_done = false;
};
