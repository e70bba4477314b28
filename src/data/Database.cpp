#include "Database.h"

#include "DataError.h"
#include "DataLog.h"
#include "PlantConnection.h"
#include "Query.h"
#include "Sql.h"

#include <QAtomicInt>
#include <QHash>
#include <QMutex>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSqlDriver>
#include <QSqlError>
#include <QThread>

namespace {

// The module's databases, found from any thread (a worker's thread finds one too, and its statement there
// is refused by the thread check, not run).
QHash<QString, Database *> &registry()
{
    static QHash<QString, Database *> databases;
    return databases;
}

QMutex &registryMutex()
{
    static QMutex mutex;
    return mutex;
}

// The database object of this thread's own connection, when the thread made one.
thread_local Database *t_threadDatabase = nullptr;

QString connectionNameFor(const Database *db)
{
    static QAtomicInt counter;
    return QStringLiteral("quarteio-%1-%2").arg(db->databaseName()).arg(counter.fetchAndAddRelaxed(1));
}

// A plant routine called as "SELECT pkg_<package>_set_<variable>(...) FROM dual" sets one package variable of
// the session and nothing else: run again on a reopened connection it sets the same value.
QString packageVariableSetter(const QString &statement)
{
    static const QRegularExpression re(QStringLiteral("^\\s*SELECT\\s+(pkg_\\w+_set_\\w+)\\s*\\([^;]*\\)\\s+FROM\\s+dual\\s*$"),
                                       QRegularExpression::CaseInsensitiveOption);
    return re.match(statement).captured(1).toLower();
}

enum class TemporaryUse { None, Makes, Adds, Reads, Empties };

struct TemporaryStatement
{
    TemporaryUse use = TemporaryUse::None;
    QString table; // lower case
};

bool namesWord(const QString &statement, const QString &word)
{
    const QRegularExpression re(QStringLiteral("\\b") + QRegularExpression::escape(word) + QStringLiteral("\\b"),
                                QRegularExpression::CaseInsensitiveOption);
    return re.match(statement).hasMatch();
}

// The plant's routines that keep the session's pending accounting inconsistencies in a temporary table.
TemporaryStatement pendingInconsistencies(const QString &statement)
{
    static const QRegularExpression routine(QStringLiteral("\\bpkg_inconsistencia_contabil_(registrar|grava_inconsistencia|zera_inconsistencia)\\b"),
                                            QRegularExpression::CaseInsensitiveOption);
    const QString which = routine.match(statement).captured(1).toLower();
    if (which.isEmpty())
        return {};
    const TemporaryUse use = which == QLatin1String("registrar") ? TemporaryUse::Adds
        : which == QLatin1String("grava_inconsistencia")         ? TemporaryUse::Reads
                                                                  : TemporaryUse::Empties;
    return {use, QStringLiteral("inconsistencia_contabil_pendente")};
}

// What a statement does to a temporary table: makes or drops one, or (through the plant's routines) adds to,
// reads or empties the session's pending inconsistencies.
TemporaryStatement temporaryStatement(const QString &statement)
{
    static const QRegularExpression makes(
        QStringLiteral("^\\s*CREATE\\s+(?:(?:GLOBAL|LOCAL)\\s+)?TEMP(?:ORARY)?\\s+TABLE\\s+(?:IF\\s+NOT\\s+EXISTS\\s+)?"
                       "(?:(?:temp|pg_temp)\\s*\\.\\s*)?\"?(\\w+)"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression drops(QStringLiteral("^\\s*DROP\\s+TABLE\\s+(?:IF\\s+EXISTS\\s+)?(?:(?:temp|pg_temp)\\s*\\.\\s*)?\"?(\\w+)"),
                                          QRegularExpression::CaseInsensitiveOption);
    QRegularExpressionMatch m = makes.match(statement);
    if (m.hasMatch())
        return {TemporaryUse::Makes, m.captured(1).toLower()};
    m = drops.match(statement);
    if (m.hasMatch())
        return {TemporaryUse::Empties, m.captured(1).toLower()};
    return pendingInconsistencies(statement);
}

} // namespace

namespace Session {

void registerDatabase(Database *db)
{
    QMutexLocker lock(&registryMutex());
    registry().insert(db->databaseName().toUpper(), db);
}

void unregisterDatabase(Database *db)
{
    if (t_threadDatabase == db)
        t_threadDatabase = nullptr;
    QMutexLocker lock(&registryMutex());
    auto &r = registry();
    auto it = r.find(db->databaseName().toUpper());
    if (it != r.end() && it.value() == db)
        r.erase(it);
}

Database *find(const QString &databaseName)
{
    if (t_threadDatabase)
        return t_threadDatabase;
    QMutexLocker lock(&registryMutex());
    Database *db = registry().value(databaseName.toUpper());
    if (!db)
        throw DataError(QStringLiteral("Unknown database: %1").arg(databaseName));
    return db;
}

Database *holding(const QSqlDatabase &connection)
{
    const QString name = connection.connectionName();
    if (name.isEmpty())
        return nullptr;
    if (t_threadDatabase && t_threadDatabase->isOpen() && t_threadDatabase->connectionName() == name)
        return t_threadDatabase;
    QMutexLocker lock(&registryMutex());
    for (Database *db : std::as_const(registry())) {
        if (db->isOpen() && db->connectionName() == name)
            return db;
    }
    return nullptr;
}

} // namespace Session

Database::Database(const QString &databaseName, QObject *parent) : QObject(parent), m_databaseName(databaseName)
{
    Session::registerDatabase(this);
}

Database::Database(const QString &databaseName, Scope scope, QObject *parent)
    : QObject(parent), m_databaseName(databaseName)
{
    if (scope == Scope::Process) {
        Session::registerDatabase(this);
        return;
    }
    if (t_threadDatabase)
        throw DataError(QStringLiteral("This thread already has a connection of its own (%1).").arg(t_threadDatabase->databaseName()));
    t_threadDatabase = this;
}

Database::~Database()
{
    close();
    Session::unregisterDatabase(this);
}

void Database::checkThread() const
{
    if (m_thread && m_thread != QThread::currentThread())
        refuseThread();
}

void Database::refuseThread() const
{
    const QString text = QStringLiteral("A statement on %1 ran on a thread that did not open its connection: a connection is "
                                        "used only on the thread that opened it.")
                             .arg(m_databaseName);
    qCCritical(lcConnection).noquote() << text << "(thread" << QThread::currentThread() << "opened on" << m_thread << ")";
    throw DataError(text);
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

// Statements prepared on a connection are of that connection only.
void Database::dropPreparedStatements()
{
    const auto prepared = m_prepared;
    for (Query *q : prepared)
        q->releasePreparedStatement();
    m_prepared.clear();
}

// The session's user is the one the connection was opened for; a connection that does not say (SQLite has
// no logins) takes the parameter list's.
QString Database::sessionUser() const
{
    return m_db.userName().isEmpty() ? paramValue(QStringLiteral("USER NAME")) : m_db.userName();
}

void Database::attach(const QSqlDatabase &outside)
{
    if (!outside.isValid() || !outside.isOpen())
        throw DataError(QStringLiteral("The database handle given to %1 is not an open connection.").arg(m_databaseName));
    if (outside.driver()->thread() != QThread::currentThread())
        throw DataError(QStringLiteral("The database handle given to %1 was opened on another thread.").arg(m_databaseName));
    auto dialect = Dialect::forConnection(outside);
    dropConnection();
    m_db = outside;
    m_dialect = std::move(dialect);
    m_thread = outside.driver()->thread();
    m_dialect->prepareConnection(m_db, sessionUser());
    m_dialect->adoptSessionRows(m_db);
    m_state = State::Attached;
    // The host sets up its session (company, role) once it has handed the connection over: read later.
    m_sessionSettingsStale = true;
}

void Database::close()
{
    closeDatasets();
    dropConnection();
}

// Drops the handle of an attached connection (the host's stays open) or closes our own.
void Database::dropConnection()
{
    dropPreparedStatements();
    if (m_inTransaction && m_state == State::Connected && !connectionLost())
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
    m_thread = nullptr;
    m_lost = false;
    m_transactionLost = false;
    m_readOnly = false;
    m_sessionSettings.clear();
    m_sessionSettingsStale = false;
    m_session = SessionState();
    m_sessionAtBegin = SessionState();
    m_lostTemporaryTables.clear();
    m_reopens = 0;
}

QVariantList Database::sessionSettings()
{
    connection(); // reads them first when they may have changed and no transaction is open
    return m_sessionSettings;
}

QString Database::connectionName() const
{
    return m_db.connectionName();
}

QSqlDatabase &Database::connection()
{
    checkThread();
    if (m_state == State::Detached)
        connectStandAlone();
    else if (!m_reopening && connectionLost()) {
        if (m_inTransaction && !m_transactionLost)
            throw lostConnectionError(QString(), QSqlError());
        reopenLost();
    }
    if (m_sessionSettingsStale && !m_inTransaction && !m_reopening)
        readSessionSettings();
    return m_db;
}

const Dialect &Database::dialect()
{
    if (m_state == State::Detached)
        connection();
    return *m_dialect;
}

namespace {

// SQLSTATEs of a session the server has ended: connection exceptions, and an administrator's or a
// crashed server's shutdown.
bool endsSession(const QString &sqlState)
{
    return sqlState.startsWith(QLatin1String("08")) || sqlState == QLatin1String("57P01") || sqlState == QLatin1String("57P02")
        || sqlState == QLatin1String("57P03");
}

} // namespace

// The driver closes a connection it finds broken after a failed statement; the SQLSTATE says so too.
bool Database::connectionLost(const QSqlError &failure)
{
    if (m_state == State::Detached || m_lost)
        return m_lost;
    const bool postgres = m_dialect && m_dialect->engine() == Dialect::Engine::PostgreSQL;
    m_lost = !m_db.isOpen() || (postgres && endsSession(failure.nativeErrorCode()));
    if (m_lost)
        qCWarning(lcConnection).noquote() << "connection to" << m_databaseName << "lost:"
                                          << (failure.nativeErrorCode().isEmpty() ? QStringLiteral("closed")
                                                                                  : failure.nativeErrorCode());
    return m_lost;
}

DataError Database::lostConnectionError(const QString &statement, const QSqlError &failure)
{
    const QString driverText = failure.databaseText().isEmpty() ? failure.text() : failure.databaseText();
    m_transactionLost = m_inTransaction;
    if (m_inTransaction)
        return DataError(QStringLiteral("The server closed the connection to %1 during a transaction: the transaction's "
                                        "changes were discarded. Roll it back and run it again.")
                             .arg(m_databaseName),
                         statement, driverText);
    return DataError(QStringLiteral("The server closed the connection to %1 while a statement ran: whether it was done is "
                                    "not known. The next statement opens the connection again.")
                         .arg(m_databaseName),
                     statement, driverText);
}

// Opens the lost connection again, with the same parameters, whoever opened it first. Within a transaction
// that went with the old one it refuses changes until the caller has rolled back.
void Database::reopenLost()
{
    // Statements prepared on the old connection are released while it is closed, so that freeing them
    // sends nothing to the new one.
    dropPreparedStatements();
    m_db.close();
    if (!m_db.open()) {
        qCWarning(lcConnection).noquote() << "connection to" << m_databaseName << "could not be reopened:"
                                          << m_db.lastError().nativeErrorCode();
        throw DataError(QStringLiteral("The server closed the connection to %1 and it could not be opened again: %2")
                            .arg(m_databaseName, m_db.lastError().text()),
                        QString(), m_db.lastError().text());
    }
    ++m_reopens;
    m_reopening = true;
    const auto done = qScopeGuard([this] { m_reopening = false; });
    m_lost = false;
    try {
        setUpReopened();
        if (m_inTransaction) {
            m_dialect->setReadOnly(m_db, true);
            m_readOnly = true;
        }
    } catch (...) {
        // A connection not set up as before (company, role) is not used: the next statement tries again.
        qCWarning(lcConnection).noquote() << "connection to" << m_databaseName << "reopened but not set up again";
        m_lost = true;
        throw;
    }
    qCInfo(lcConnection).noquote() << "connection to" << m_databaseName << "reopened";
}

// What connecting did the first time, then the settings the session had made since.
void Database::setUpReopened()
{
    m_dialect->prepareConnection(m_db, sessionUser());
    if (m_state == State::Connected && afterConnect)
        afterConnect(*this);
    m_dialect->restoreSessionSettings(m_db, m_sessionSettings);
    replaySessionWrites();
}

// The module's own writes of session state, in the order it made them; within a transaction that went with
// the old connection, only those made before it began. The temporary tables are gone for good.
void Database::replaySessionWrites()
{
    SessionState kept = m_inTransaction ? m_sessionAtBegin : m_session;
    m_lostTemporaryTables.unite(kept.temporaryTables);
    kept.temporaryTables.clear();
    m_session = kept;
    m_sessionAtBegin = kept;
    try {
        for (const auto &[key, writes] : std::as_const(kept.writes)) {
            for (const SessionWrite &w : writes) {
                Query q(m_databaseName);
                q.setSql(w.statement);
                for (const Param &p : w.params)
                    q.paramByName(p.name()).setValue(p.dataType(), p.value());
                q.execSql();
            }
        }
    } catch (const DataError &e) {
        if (connectionLost())
            throw;
        // Written again in part, the state would answer wrong without a word: it is dropped, and the
        // statement that found the connection lost says so.
        m_session.writes.clear();
        m_sessionAtBegin.writes.clear();
        throw DataError(QStringLiteral("The server closed the connection to %1 and what its session held could not be set "
                                       "again on the new connection. Run the operation again from its start.")
                            .arg(m_databaseName),
                        e.statement(), e.message());
    }
}

void Database::rememberSessionWrite(const QString &key, const Query &write, bool adds)
{
    if (m_reopening)
        return;
    const SessionWrite w{write.text(), write.params()};
    for (auto &[k, writes] : m_session.writes) {
        if (k != key)
            continue;
        if (!adds)
            writes.clear();
        writes.append(w);
        return;
    }
    m_session.writes.append({key, {w}});
}

void Database::forgetSessionWrites(const QString &key)
{
    m_session.writes.removeIf([&key](const auto &entry) { return entry.first == key; });
}

// A temporary table made again starts empty, as it would have on any connection; any other use of one the
// lost session had fails once, so that its emptiness is not taken for "no rows".
void Database::checkSessionStateUse(const QString &statement)
{
    if (m_lostTemporaryTables.isEmpty() || m_reopening)
        return;
    const TemporaryStatement t = temporaryStatement(statement);
    if (t.use == TemporaryUse::Makes || t.use == TemporaryUse::Empties) {
        m_lostTemporaryTables.remove(t.table);
        return;
    }
    for (const QString &table : std::as_const(m_lostTemporaryTables)) {
        if (t.table != table && !namesWord(statement, table))
            continue;
        m_lostTemporaryTables.remove(table);
        throw DataError(QStringLiteral("The server closed the connection to %1 and the rows of the temporary table %2 went "
                                       "with its session: they cannot be read on the new connection. Run the operation "
                                       "again from its start.")
                            .arg(m_databaseName, table),
                        statement);
    }
}

void Database::noteSessionStateWritten(const QString &statement, const Query &write)
{
    if (m_reopening)
        return;
    const QString setter = packageVariableSetter(statement);
    if (!setter.isEmpty()) {
        rememberSessionWrite(setter, write, false);
        return;
    }
    const TemporaryStatement t = temporaryStatement(statement);
    if (t.use == TemporaryUse::Makes || t.use == TemporaryUse::Adds)
        m_session.temporaryTables.insert(t.table);
    else if (t.use == TemporaryUse::Empties)
        m_session.temporaryTables.remove(t.table);
}

// Reading runs nothing, so a connection found lost by it is opened again (with the settings last read).
void Database::readSessionSettings()
{
    try {
        m_sessionSettings = m_dialect->sessionSettings(m_db);
    } catch (const DataError &) {
        if (!connectionLost())
            throw;
        reopenLost();
        m_sessionSettings = m_dialect->sessionSettings(m_db);
    }
    m_sessionSettingsStale = false;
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
    m_thread = QThread::currentThread();
    // The connection stays open when a set-up statement fails; the failure reaches the query that connected.
    if (afterConnect)
        afterConnect(*this);
    m_sessionSettingsStale = true;
}

// Starting a transaction runs nothing that a second try could do twice, so a connection found lost by
// it is opened again and the transaction started there. The session's settings are read first, as they
// were before the transaction (its rollback undoes what it sets).
void Database::startTransaction()
{
    if (m_inTransaction)
        throw DataError(QStringLiteral("A transaction is already active on %1.").arg(m_databaseName));
    m_sessionSettingsStale = true;
    connection();
    try {
        m_dialect->begin(m_db);
    } catch (const DataError &) {
        if (!connectionLost(m_db.lastError()))
            throw;
        connection();
        m_dialect->begin(m_db);
    }
    m_inTransaction = true;
    m_sessionAtBegin = m_session;
}

void Database::commit()
{
    checkThread();
    if (!m_inTransaction)
        throw DataError(QStringLiteral("No transaction is active on %1.").arg(m_databaseName));
    if (beforeStatement)
        beforeStatement(QStringLiteral("COMMIT"));
    if (m_transactionLost || connectionLost())
        throw lostConnectionError(QStringLiteral("COMMIT"), QSqlError());
    if (!m_db.commit()) {
        const QSqlError e = m_db.lastError();
        m_transactionLost = connectionLost(e);
        if (m_transactionLost)
            throw DataError(QStringLiteral("The server closed the connection to %1 while the transaction was committing: "
                                           "whether its changes were saved is not known.")
                                .arg(m_databaseName),
                            QStringLiteral("COMMIT"), e.text());
        throw DataError(QStringLiteral("Commit failed: %1").arg(e.text()));
    }
    m_inTransaction = false;
}

// A lost connection took its transaction with it: there is nothing to roll back, and nothing to wait for.
void Database::rollback()
{
    if (!m_inTransaction)
        return;
    checkThread();
    m_inTransaction = false;
    m_session = m_sessionAtBegin;
    if (m_transactionLost || connectionLost()) {
        endLostTransaction();
        return;
    }
    if (!m_db.rollback() && !connectionLost(m_db.lastError()))
        throw DataError(QStringLiteral("Rollback failed: %1").arg(m_db.lastError().text()));
}

// The connection that replaced the lost one takes changes again.
void Database::endLostTransaction()
{
    m_transactionLost = false;
    if (!m_readOnly)
        return;
    m_readOnly = false;
    if (connectionLost())
        return; // reopened later, it is not made read-only
    try {
        m_dialect->setReadOnly(m_db, false);
    } catch (const DataError &) {
        if (!connectionLost())
            throw;
    }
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
    m_sessionAtSavepoint = db.sessionState();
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
            m_db.restoreSessionState(m_sessionAtSavepoint);
            Sql::exec(m_db.connection(), QStringLiteral("RELEASE SAVEPOINT ") + m_savepoint);
        }
    } catch (const DataError &e) {
        // Already unwinding from the failure that matters; a failed rollback adds nothing to it.
        qCDebug(lcData).noquote() << "rollback while unwinding failed:" << e.message();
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
