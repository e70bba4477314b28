#pragma once

#include <QObject>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QStringList>
#include <functional>

class QThread;
#include <memory>

#include "DataError.h"
#include "Dialect.h"
#include "Query.h"

// The module's database object. It either carries a connection the host handed over (attached: closing
// it only drops our reference, the host's connection stays open) or opens one of its own from its
// parameter list (stand-alone), in which case `afterConnect` runs once the connection is up.
class Database : public QObject
{
    Q_OBJECT
public:
    enum class State { Detached, Attached, Connected };
    // Who finds the object by its name: every thread (the module's database), or only the thread that made
    // it, where it answers to every name (a worker's connection of its own, which its code reaches under
    // the module's names).
    enum class Scope { Process, ThisThread };

    explicit Database(const QString &databaseName, QObject *parent = nullptr);
    Database(const QString &databaseName, Scope scope, QObject *parent = nullptr);
    ~Database() override;

    QString databaseName() const { return m_databaseName; }
    // Name of the connection held (the host's own name when attached); empty when detached.
    QString connectionName() const;

    // Parameter list as "NAME=value" lines; the first line of a name wins when looked up.
    QStringList params() const { return m_params; }
    void setParams(const QStringList &lines);
    QString paramValue(const QString &name, bool *found = nullptr) const;

    void attach(const QSqlDatabase &outside);
    void close();
    State state() const { return m_state; }
    bool isOpen() const { return m_state != State::Detached; }

    // The open connection; a detached object connects by itself first. A connection found lost is opened
    // again here, before the next statement, and set up as it was. Inside a transaction the first
    // statement to find it lost throws DataError (the transaction went with it).
    QSqlDatabase &connection();
    const Dialect &dialect();
    // A connection is used only on the thread that opened it: on any other this throws DataError (and logs
    // it). A pointer compare, so it stays on in every build.
    void checkThread() const;
    // The user the session acts for: the connection's login, or the parameter list's when it has none.
    QString sessionUser() const;
    // The session's settings (company, role, package variables) as last read: at the connection's
    // opening or hand-over and before each transaction. Asking costs no round trip; what a setter wrote
    // since is among the session's kept writes.
    QVariantList sessionSettings();

    // Whether the connection is gone: the driver closed it after a failure, or the error (when given) is
    // PostgreSQL's word that the server ended the session. Once lost it stays so until it is reopened.
    bool connectionLost(const QSqlError &failure = QSqlError());
    // The error a statement that failed on a lost connection throws: one wording whatever the driver said
    // (the driver's text is kept as the technical detail). Inside a transaction it tells the caller the
    // transaction is gone: until its rollback, statements run on the reopened connection read-only (the
    // error's wording can still be looked up, nothing can be half-written), and commit() throws.
    DataError lostConnectionError(const QString &statement, const QSqlError &failure);

    // How often the connection was opened again since it was attached or connected: what the host wrote to
    // the session before handing the connection over is not on a reopened one.
    int reopenCount() const { return m_reopens; }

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

    // Queries keeping a statement prepared on this connection, so that a reopened or closed connection
    // can make them prepare it again.
    void registerPrepared(Query *q) { m_prepared.insert(q); }
    void unregisterPrepared(Query *q) { m_prepared.remove(q); }

    // What the session holds only as long as its connection: package variables, rows of the keyed IN-list,
    // temporary tables. What the module wrote itself is written again on a reopened connection before the
    // statement that found it lost; a temporary table cannot be, and the first statement that uses one of
    // the lost session's afterwards fails instead of reading an empty table.
    struct SessionWrite
    {
        QString statement;
        QList<Param> params;
    };
    struct SessionState
    {
        QList<std::pair<QString, QList<SessionWrite>>> writes; // by key, in the order the keys were first written
        QSet<QString> temporaryTables;                          // lower case
    };
    // A write of session state made by `write`, which has just run: `adds` keeps the key's earlier writes
    // (rows added to a list), otherwise it replaces them (a variable set again).
    void rememberSessionWrite(const QString &key, const Query &write, bool adds);
    void forgetSessionWrites(const QString &key);
    // Called by a query with its statement: before it runs (throws when it uses a lost temporary table) and
    // once it has run (notes the session state it made or emptied).
    void checkSessionStateUse(const QString &statement);
    void noteSessionStateWritten(const QString &statement, const Query &write);
    const SessionState &sessionState() const { return m_session; }
    void restoreSessionState(const SessionState &state) { m_session = state; }

private:
    void connectStandAlone();
    void dropConnection();
    void dropPreparedStatements();
    [[noreturn]] void refuseThread() const;
    void reopenLost();
    void setUpReopened();
    void readSessionSettings();
    void endLostTransaction();
    void replaySessionWrites();

    QString m_databaseName;
    QStringList m_params;
    State m_state = State::Detached;
    QThread *m_thread = nullptr; // the thread that opened the connection held; null when detached
    QSqlDatabase m_db;
    QString m_ownConnectionName;
    std::unique_ptr<Dialect> m_dialect;
    bool m_inTransaction = false;
    QSet<Query *> m_datasets;
    QSet<Query *> m_prepared;
    bool m_lost = false;
    bool m_reopening = false;
    int m_reopens = 0;
    bool m_transactionLost = false; // the transaction went with the connection, and the caller was told
    bool m_readOnly = false;
    // What the session had set (company, date style, role) when last read, to set again on a reopened
    // connection; read before the first statement after connecting and before each transaction.
    QVariantList m_sessionSettings;
    bool m_sessionSettingsStale = false;
    SessionState m_session;
    SessionState m_sessionAtBegin; // as it stood when the open transaction began: a rollback returns to it
    QSet<QString> m_lostTemporaryTables; // the lost session's, until a statement has used or made each again
};

// Resolves a database name (any case) to its database object, as queries name the database
// rather than holding it. On a thread that made a database object of its own, every name is that one.
namespace Session {
void registerDatabase(Database *db);
void unregisterDatabase(Database *db);
Database *find(const QString &databaseName); // throws DataError when unknown
// The database object holding this connection, or nullptr.
Database *holding(const QSqlDatabase &connection);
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
    Database::SessionState m_sessionAtSavepoint;
    bool m_done = false;
};
