#include "Database.h"

#include "DataError.h"
#include "PlantConnection.h"
#include "Query.h"
#include "Sql.h"

#include <QAtomicInt>
#include <QHash>
#include <QSqlError>

namespace {

QHash<QString, Database *> &registry()
{
    static QHash<QString, Database *> databases;
    return databases;
}

QString connectionNameFor(const Database *db)
{
    static QAtomicInt counter;
    return QStringLiteral("quarteio-%1-%2").arg(db->databaseName()).arg(counter.fetchAndAddRelaxed(1));
}

} // namespace

namespace Session {

void registerDatabase(Database *db)
{
    registry().insert(db->databaseName().toUpper(), db);
}

void unregisterDatabase(Database *db)
{
    auto &r = registry();
    auto it = r.find(db->databaseName().toUpper());
    if (it != r.end() && it.value() == db)
        r.erase(it);
}

Database *find(const QString &databaseName)
{
    Database *db = registry().value(databaseName.toUpper());
    if (!db)
        throw DataError(QStringLiteral("Unknown database: %1").arg(databaseName));
    return db;
}

} // namespace Session

Database::Database(const QString &databaseName, QObject *parent) : QObject(parent), m_databaseName(databaseName)
{
    Session::registerDatabase(this);
}

Database::~Database()
{
    close();
    Session::unregisterDatabase(this);
}

void Database::setParams(const QStringList &lines)
{
    m_params = lines;
}

QString Database::paramValue(const QString &name, bool *found) const
{
    for (const QString &line : m_params) {
        const int eq = int(line.indexOf(QLatin1Char('=')));
        if (eq < 0)
            continue;
        if (line.left(eq).compare(name, Qt::CaseInsensitive) == 0) {
            if (found)
                *found = true;
            return line.mid(eq + 1);
        }
    }
    if (found)
        *found = false;
    return {};
}

void Database::closeDatasets()
{
    const auto open = m_datasets;
    for (Query *q : open)
        q->close();
    m_datasets.clear();
}

void Database::attach(const QSqlDatabase &outside)
{
    if (!outside.isValid() || !outside.isOpen())
        throw DataError(QStringLiteral("The database handle given to %1 is not an open connection.").arg(m_databaseName));
    auto dialect = Dialect::forConnection(outside);
    dropConnection();
    m_db = outside;
    m_dialect = std::move(dialect);
    // The session's user is the one the connection was opened for; a connection that does not say
    // (SQLite has no logins) takes the parameter list's.
    const QString user = m_db.userName().isEmpty() ? paramValue(QStringLiteral("USER NAME")) : m_db.userName();
    m_dialect->prepareConnection(m_db, user);
    m_state = State::Attached;
}

void Database::close()
{
    closeDatasets();
    dropConnection();
}

// Drops the handle of an attached connection (the host's stays open) or closes our own.
void Database::dropConnection()
{
    if (m_inTransaction && m_state == State::Connected)
        m_db.rollback();
    m_inTransaction = false;
    if (m_state == State::Attached && m_dialect && m_db.isOpen())
        m_dialect->releaseConnection(m_db);
    m_db = QSqlDatabase();
    m_dialect.reset();
    if (!m_ownConnectionName.isEmpty()) {
        QSqlDatabase::removeDatabase(m_ownConnectionName);
        m_ownConnectionName.clear();
    }
    m_state = State::Detached;
}

QSqlDatabase &Database::connection()
{
    if (m_state == State::Detached)
        connectStandAlone();
    return m_db;
}

const Dialect &Database::dialect()
{
    connection();
    return *m_dialect;
}

void Database::connectStandAlone()
{
    const QString address = paramValue(QStringLiteral("SERVER NAME"));
    if (address.isEmpty())
        throw DataError(QStringLiteral("%1 has no connection: the host has not handed one over and no server name is configured.")
                            .arg(m_databaseName));
    const QString name = connectionNameFor(this);
    QSqlDatabase db = PlantConnection::open(address, name, paramValue(QStringLiteral("USER NAME")),
                                           paramValue(QStringLiteral("PASSWORD")));
    m_db = db;
    m_dialect = Dialect::forConnection(m_db);
    m_ownConnectionName = name;
    m_state = State::Connected;
    // The connection stays open when a set-up statement fails; the failure reaches the query that connected.
    if (afterConnect)
        afterConnect(*this);
}

void Database::startTransaction()
{
    QSqlDatabase &db = connection();
    if (m_inTransaction)
        throw DataError(QStringLiteral("A transaction is already active on %1.").arg(m_databaseName));
    m_dialect->begin(db);
    m_inTransaction = true;
}

void Database::commit()
{
    if (!m_inTransaction)
        throw DataError(QStringLiteral("No transaction is active on %1.").arg(m_databaseName));
    if (beforeStatement)
        beforeStatement(QStringLiteral("COMMIT"));
    if (!m_db.commit())
        throw DataError(QStringLiteral("Commit failed: %1").arg(m_db.lastError().text()));
    m_inTransaction = false;
}

void Database::rollback()
{
    if (!m_inTransaction)
        return;
    m_inTransaction = false;
    if (!m_db.rollback())
        throw DataError(QStringLiteral("Rollback failed: %1").arg(m_db.lastError().text()));
}

Transaction::Transaction(Database &db) : m_db(db)
{
    if (!db.inTransaction()) {
        db.startTransaction();
        return;
    }
    static QAtomicInt counter;
    m_savepoint = QStringLiteral("sp_quarteio_%1").arg(counter.fetchAndAddRelaxed(1));
    Sql::exec(db.connection(), QStringLiteral("SAVEPOINT ") + m_savepoint);
}

Transaction::~Transaction()
{
    if (m_done)
        return;
    try {
        if (m_savepoint.isEmpty()) {
            m_db.rollback();
        } else {
            Sql::exec(m_db.connection(), QStringLiteral("ROLLBACK TO SAVEPOINT ") + m_savepoint);
            Sql::exec(m_db.connection(), QStringLiteral("RELEASE SAVEPOINT ") + m_savepoint);
        }
    } catch (const DataError &) {
        // Already unwinding from the failure that matters; a failed rollback adds nothing to it.
    }
}

void Transaction::commit()
{
    if (m_savepoint.isEmpty())
        m_db.commit();
    else
        Sql::exec(m_db.connection(), QStringLiteral("RELEASE SAVEPOINT ") + m_savepoint);
    m_done = true;
}
