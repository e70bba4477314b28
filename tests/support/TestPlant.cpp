#include "TestPlant.h"

#include "DataError.h"
#include "PlantConnection.h"
#include "PlantRoles.h"
#include "PlantSchema.h"
#include "U_Datamodule_Library.h"

#include <QAtomicInt>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>
#include <QtTest>

namespace {
QString nextName(const char *prefix)
{
    static QAtomicInt counter;
    return QStringLiteral("%1_%2_%3").arg(QLatin1String(prefix)).arg(QCoreApplication::applicationPid()).arg(counter.fetchAndAddRelaxed(1));
}

// The login every PostgreSQL test station uses: one per server, a member of the station role, which has
// its rights in each test plant. Made by the first test that needs it (another test process may make it
// at the same moment). A server that asks for passwords gets the login's.
void ensureStationLogin(QSqlDatabase &admin)
{
    const QString login = TestPlant::stationLogin();
    const QString exists = QStringLiteral("SELECT 1 FROM pg_catalog.pg_roles WHERE rolname = '%1'").arg(login);
    QSqlQuery q(admin);
    if (q.exec(exists) && q.next())
        return;
    try {
        PlantRoles::addStation(admin, login, TestPlant::stationPassword());
    } catch (const DataError &) {
        if (!(q.exec(exists) && q.next()))
            throw;
    }
}

// The server URI with another database name.
QString withDatabase(const QString &server, const QString &database)
{
    QUrl url(server);
    url.setPath(QLatin1Char('/') + database);
    return url.toString();
}
} // namespace

bool TestPlant::postgresAvailable()
{
    return !postgresServer().isEmpty();
}

QList<TestPlant::Engine> TestPlant::engines()
{
    if (!postgresAvailable()) {
        qInfo("PostgreSQL rows skipped: QUARTEIO_TEST_PG is not set");
        return {Engine::SQLite};
    }
    return {Engine::SQLite, Engine::PostgreSQL};
}

QString TestPlant::postgresServer()
{
    return qEnvironmentVariable("QUARTEIO_TEST_PG");
}

TestPlant::TestPlant(Engine engine, Seed seed, const QString &station) : m_engine(engine), m_station(station)
{
    m_connectionName = nextName("testplant");
    if (engine == Engine::SQLite) {
        m_dir = std::make_unique<QTemporaryDir>();
        m_address = QStringLiteral("sqlite:") + m_dir->path() + QStringLiteral("/plant");
        if (seed != Seed::None)
            PlantSchema::createSqliteFolder(m_dir->path() + QStringLiteral("/plant"));
    } else {
        if (!postgresAvailable())
            return;
        m_pgDatabase = nextName("quarteio_test").toLower();
        {
            QSqlDatabase admin = PlantConnection::open(postgresServer(), m_connectionName + QStringLiteral("_admin"));
            QSqlQuery q(admin);
            if (!q.exec(QStringLiteral("CREATE DATABASE ") + m_pgDatabase))
                throw DataError(q.lastError().text());
        }
        QSqlDatabase::removeDatabase(m_connectionName + QStringLiteral("_admin"));
        m_address = withDatabase(postgresServer(), m_pgDatabase);
    }
    m_available = true;
    if (seed == Seed::None)
        return;
    if (m_engine == Engine::SQLite) {
        m_db = PlantConnection::open(m_address, m_connectionName, sessionUser());
        PlantSchema::createOrUpgrade(m_db);
        if (seed == Seed::Demo)
            PlantSchema::seedDemo(m_db, m_station, sessionUser());
        return;
    }
    // The plant is made by the server's administrator, as IT makes it; the suites' station runs under a
    // station login, with a station's rights only.
    QSqlDatabase &owner = ownerConnection();
    PlantSchema::createOrUpgrade(owner);
    if (seed == Seed::Demo)
        PlantSchema::seedDemo(owner, m_station, sessionUser());
    ensureStationLogin(owner);
    closeOwnerConnection(); // opened again when a test needs it; a plant copied as a template must have no other user
    m_db = PlantConnection::open(m_address, m_connectionName, sessionUser(), stationPassword());
}

TestPlant::~TestPlant()
{
    if (m_db.isValid())
        m_db.close();
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_connectionName);
    closeOwnerConnection();
    if (m_pgDatabase.isEmpty())
        return;
    {
        QSqlDatabase admin = PlantConnection::open(postgresServer(), m_connectionName + QStringLiteral("_drop"));
        QSqlQuery q(admin);
        q.exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(m_pgDatabase));
    }
    QSqlDatabase::removeDatabase(m_connectionName + QStringLiteral("_drop"));
}

// SQLite has no logins: the session's user is whoever the connection says. PostgreSQL logs in as the
// test station login.
QString TestPlant::sessionUser() const
{
    return m_engine == Engine::SQLite ? QStringLiteral("demo") : stationLogin();
}

QString TestPlant::stationAddress() const
{
    if (m_engine == Engine::SQLite)
        return m_address;
    QUrl url(m_address);
    url.setUserName(stationLogin());
    return url.toString();
}

QSqlDatabase &TestPlant::ownerConnection()
{
    if (m_engine == Engine::SQLite)
        return m_db;
    if (!m_owner.isValid())
        m_owner = PlantConnection::open(m_address, m_connectionName + QStringLiteral("_owner"));
    return m_owner;
}

QString TestPlant::folder() const
{
    return m_dir ? m_dir->path() + QStringLiteral("/plant") : QString();
}

QSqlDatabase TestPlant::openAnother(const QString &connectionName)
{
    return PlantConnection::open(m_address, connectionName, sessionUser(), m_engine == Engine::SQLite ? QString() : stationPassword());
}

QVariant TestPlant::scalar(const QString &sql)
{
    QSqlQuery q(m_db);
    q.setNumericalPrecisionPolicy(QSql::LowPrecisionDouble);
    if (!q.exec(sql))
        throw DataError(q.lastError().text(), sql);
    return q.next() ? q.value(0) : QVariant();
}

void TestPlant::exec(const QString &sql)
{
    QSqlQuery q(m_db);
    if (!q.exec(sql))
        throw DataError(q.lastError().text(), sql);
}

void TestPlant::closeOwnerConnection()
{
    if (m_owner.isValid())
        m_owner.close();
    m_owner = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_connectionName + QStringLiteral("_owner"));
}

QVariant TestPlant::ownerScalar(const QString &sql)
{
    QSqlQuery q(ownerConnection());
    q.setNumericalPrecisionPolicy(QSql::LowPrecisionDouble);
    if (!q.exec(sql))
        throw DataError(q.lastError().text(), sql);
    return q.next() ? q.value(0) : QVariant();
}

void TestPlant::ownerExec(const QString &sql)
{
    QSqlQuery q(ownerConnection());
    if (!q.exec(sql))
        throw DataError(q.lastError().text(), sql);
}

AttachedPlant::AttachedPlant() = default;

AttachedPlant::~AttachedPlant()
{
    reset();
}

bool AttachedPlant::open(TestPlant::Engine engine, TestPlant::Seed seed)
{
    reset();
    plant = std::make_unique<TestPlant>(engine, seed);
    if (!plant->isAvailable())
        return false;
    dm = std::make_unique<TDataModule_Library>();
    dm->Database1->attach(plant->connection());
    return true;
}

void AttachedPlant::reset()
{
    dm.reset(); // the data module lets go of the connection before the plant closes it
    plant.reset();
}
