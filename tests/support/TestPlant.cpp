#include "TestPlant.h"

#include "DataError.h"
#include "Dialect.h"
#include "PlantConnection.h"
#include "PlantFiles.h"
#include "PlantRoles.h"
#include "PlantSchema.h"
#include "U_Datamodule_Library.h"

#include <QAtomicInt>
#include <QDate>
#include <QDir>
#include <QHash>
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

// One statement on the server's own database, on a connection of its own that is gone when it returns
// (a database that is copied as a template must have no connection open to it).
void onServer(const QString &sql, const QString &connectionName, bool mustSucceed = true, const QString &server = TestPlant::postgresServer())
{
    {
        QSqlDatabase admin = PlantConnection::open(server, connectionName);
        QSqlQuery q(admin);
        if (!q.exec(sql) && mustSucceed)
            throw DataError(q.lastError().text(), sql);
    }
    QSqlDatabase::removeDatabase(connectionName);
}

void createAndSeed(QSqlDatabase &db, TestPlant::Seed seed, const QString &station, const QString &user)
{
    PlantSchema::createOrUpgrade(db);
    if (seed == TestPlant::Seed::Demo)
        PlantSchema::seedDemo(db, station, user);
}

// Making a plant (the schema, then the demo rows) costs far more than copying one, and most suites make
// one per row. So a test program makes each kind of plant once, as a template, and every plant of that
// kind starts as a copy of it: a copy of the folder's files on SQLite, CREATE DATABASE ... TEMPLATE on
// PostgreSQL. The key holds everything the making depends on (the station and today's date among them),
// so a copy holds what a plant made afresh would. QUARTEIO_TEST_FRESH_PLANTS=1 makes every plant afresh.
class Templates
{
public:
    static Templates &instance()
    {
        // Made once and left to the application's end, when the templates go (a test may still hold a plant
        // in a static until then; the copies do not need their template).
        static Templates *t = [] {
            qAddPostRoutine([] { instance().remove(); });
            return new Templates;
        }();
        return *t;
    }

    static bool enabled() { return qEnvironmentVariableIntValue("QUARTEIO_TEST_FRESH_PLANTS") == 0; }

    // The folder of a made SQLite plant of that kind.
    QString sqliteFolder(TestPlant::Seed seed, const QString &station)
    {
        const QString key = keyOf(seed, station);
        if (m_sqlite.contains(key))
            return m_sqlite.value(key);
        const QString made = m_root.filePath(nextName("template") + QStringLiteral("/plant"));
        PlantSchema::createSqliteFolder(made);
        const QString name = nextName("testplant_template");
        {
            QSqlDatabase db = PlantConnection::open(QStringLiteral("sqlite:") + made, name, QStringLiteral("demo"));
            createAndSeed(db, seed, station, QStringLiteral("demo"));
        }
        QSqlDatabase::removeDatabase(name);
        m_sqlite.insert(key, made);
        return made;
    }

    // The name of a made PostgreSQL plant of that kind, with no connection open to it.
    QString postgresDatabase(TestPlant::Seed seed, const QString &station)
    {
        const QString key = keyOf(seed, station);
        if (m_postgres.contains(key))
            return m_postgres.value(key);
        const QString made = nextName("quarteio_template").toLower();
        const QString name = nextName("testplant_template");
        onServer(QStringLiteral("CREATE DATABASE ") + made, name + QStringLiteral("_admin"));
        m_made.append({TestPlant::postgresServer(), made}); // dropped at the end, made in full or not
        {
            QSqlDatabase db = PlantConnection::open(withDatabase(TestPlant::postgresServer(), made), name);
            createAndSeed(db, seed, station, TestPlant::stationLogin());
            ensureStationLogin(db);
        }
        QSqlDatabase::removeDatabase(name);
        m_postgres.insert(key, made);
        return made;
    }

private:
    // A suite may point QUARTEIO_TEST_PG at a server of its own: the server is part of the kind.
    static QString keyOf(TestPlant::Seed seed, const QString &station)
    {
        return QStringLiteral("%1|%2|%3|%4").arg(int(seed)).arg(station, QDate::currentDate().toString(Qt::ISODate), TestPlant::postgresServer());
    }

    // At the application's end a suite may have stopped its own server already: nothing to drop there.
    void remove()
    {
        for (const auto &[server, database] : std::as_const(m_made)) {
            try {
                onServer(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(database), nextName("testplant_template_drop"), false, server);
            } catch (const DataError &e) {
                qWarning("template plant %s left on %s: %s", qPrintable(database), qPrintable(server), qPrintable(e.message()));
            }
        }
        m_made.clear();
        m_postgres.clear();
        m_sqlite.clear();
        m_root.remove();
    }

    QTemporaryDir m_root;
    QHash<QString, QString> m_sqlite;
    QHash<QString, QString> m_postgres;
    QList<std::pair<QString, QString>> m_made; // server, database
};

// A plant folder as a copy of another's files, private as a made one is.
void copyPlantFolder(const QString &from, const QString &to)
{
    if (!PlantFiles::createPrivateFolder(to))
        throw DataError(QStringLiteral("Cannot create the plant folder \"%1\".").arg(to));
    const QStringList names = QDir(from).entryList(QDir::Files | QDir::Hidden);
    for (const QString &name : names) {
        QFile source(QDir(from).filePath(name));
        QFile copy(QDir(to).filePath(name));
        if (!PlantFiles::createPrivateFile(copy.fileName()) || !source.open(QIODevice::ReadOnly) || !copy.open(QIODevice::WriteOnly)
            || copy.write(source.readAll()) != source.size())
            throw DataError(QStringLiteral("Cannot copy the plant file \"%1\" to \"%2\".").arg(source.fileName(), copy.fileName()));
    }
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
    const bool copied = seed != Seed::None && Templates::enabled();
    if (engine == Engine::SQLite) {
        m_dir = std::make_unique<QTemporaryDir>();
        m_address = QStringLiteral("sqlite:") + m_dir->path() + QStringLiteral("/plant");
        if (copied)
            copyPlantFolder(Templates::instance().sqliteFolder(seed, station), m_dir->path() + QStringLiteral("/plant"));
        else if (seed != Seed::None)
            PlantSchema::createSqliteFolder(m_dir->path() + QStringLiteral("/plant"));
    } else {
        if (!postgresAvailable())
            return;
        m_pgDatabase = nextName("quarteio_test").toLower();
        QString create = QStringLiteral("CREATE DATABASE ") + m_pgDatabase;
        if (copied)
            create += QStringLiteral(" TEMPLATE ") + Templates::instance().postgresDatabase(seed, station);
        onServer(create, m_connectionName + QStringLiteral("_admin"));
        m_address = withDatabase(postgresServer(), m_pgDatabase);
    }
    m_available = true;
    if (seed == Seed::None)
        return;
    if (m_engine == Engine::SQLite) {
        m_db = PlantConnection::open(m_address, m_connectionName, sessionUser());
        if (!copied)
            createAndSeed(m_db, seed, m_station, sessionUser());
        return;
    }
    // The plant is made by the server's administrator, as IT makes it; the suites' station runs under a
    // station login, with a station's rights only.
    if (!copied) {
        QSqlDatabase &owner = ownerConnection();
        createAndSeed(owner, seed, m_station, sessionUser());
        ensureStationLogin(owner);
        closeOwnerConnection(); // opened again when a test needs it; a plant copied as a template must have no other user
    }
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
    onServer(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(m_pgDatabase), m_connectionName + QStringLiteral("_drop"), false);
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

// The session tables as the module's statements name them: on SQLite the connection's own TEMP views.
QString TestPlant::asModule(const QString &sql) const
{
    return m_engine == Engine::SQLite ? SqliteDialect::ownSessionTables(sql) : sql;
}

QVariant TestPlant::scalar(const QString &sql)
{
    QSqlQuery q(m_db);
    q.setNumericalPrecisionPolicy(QSql::LowPrecisionDouble);
    if (!q.exec(asModule(sql)))
        throw DataError(q.lastError().text(), sql);
    return q.next() ? q.value(0) : QVariant();
}

void TestPlant::exec(const QString &sql)
{
    QSqlQuery q(m_db);
    if (!q.exec(asModule(sql)))
        throw DataError(q.lastError().text(), sql);
}

namespace {

// The session views and lot trigger of a version 1 plant, as it made them.
const char *const kFirstVersionObjects[] = {
    "CREATE VIEW kelda.kelda_session AS SELECT name, c_value, n_value FROM kelda_session_base WHERE sessao = kelda_session_id()",
    "CREATE TRIGGER kelda.kelda_session_insert INSTEAD OF INSERT ON kelda_session BEGIN "
    "INSERT INTO kelda_session_base (sessao, name, c_value, n_value) VALUES (kelda_session_id(), NEW.name, NEW.c_value, NEW.n_value); END",
    "CREATE TRIGGER kelda.kelda_session_delete INSTEAD OF DELETE ON kelda_session BEGIN "
    "DELETE FROM kelda_session_base WHERE sessao = kelda_session_id() AND name IS OLD.name AND c_value IS OLD.c_value "
    "AND n_value IS OLD.n_value; END",
    "CREATE VIEW kelda.clausula_in AS SELECT chave, numero, data, caracter FROM clausula_in_base WHERE sessao = kelda_session_id()",
    "CREATE TRIGGER kelda.clausula_in_insert INSTEAD OF INSERT ON clausula_in BEGIN "
    "INSERT INTO clausula_in_base (sessao, chave, numero, data, caracter) VALUES (kelda_session_id(), NEW.chave, NEW.numero, NEW.data, "
    "NEW.caracter); END",
    "CREATE TRIGGER kelda.clausula_in_delete INSTEAD OF DELETE ON clausula_in BEGIN "
    "DELETE FROM clausula_in_base WHERE sessao = kelda_session_id() AND chave IS OLD.chave AND numero IS OLD.numero "
    "AND data IS OLD.data AND caracter IS OLD.caracter; END",
    "CREATE VIEW kelda_fis.inconsistencia_contabilizacao AS SELECT codigo_empresa, data, chave, especie, documento, descricao_erro "
    "FROM inconsistencia_contabilizacao_base WHERE sessao = kelda_session_id()",
    "CREATE TRIGGER kelda_fis.inconsistencia_contabilizacao_insert INSTEAD OF INSERT ON inconsistencia_contabilizacao BEGIN "
    "INSERT INTO inconsistencia_contabilizacao_base (sessao, codigo_empresa, data, chave, especie, documento, descricao_erro) "
    "VALUES (kelda_session_id(), NEW.codigo_empresa, NEW.data, NEW.chave, NEW.especie, NEW.documento, NEW.descricao_erro); END",
    "CREATE TRIGGER kelda_fis.inconsistencia_contabilizacao_delete INSTEAD OF DELETE ON inconsistencia_contabilizacao BEGIN "
    "DELETE FROM inconsistencia_contabilizacao_base WHERE sessao = kelda_session_id() AND codigo_empresa IS OLD.codigo_empresa "
    "AND data IS OLD.data AND chave IS OLD.chave AND especie IS OLD.especie AND documento IS OLD.documento "
    "AND descricao_erro IS OLD.descricao_erro; END",
    "CREATE TRIGGER kelda_pcp.lote_entrada_criacao AFTER INSERT ON lote_entrada BEGIN "
    "UPDATE lote_entrada SET usuario_criacao = coalesce(NEW.usuario_criacao, trim(kelda_user())), "
    "data_criacao = coalesce(NEW.data_criacao, sysdate()), data_etiqueta = coalesce(NEW.data_etiqueta, sysdate()), "
    "expedido = coalesce(NEW.expedido, 0) WHERE id_lote_entrada = NEW.id_lote_entrada; END",
};

void run(QSqlDatabase &db, const QString &sql)
{
    QSqlQuery q(db);
    if (!q.exec(sql))
        throw DataError(q.lastError().text(), sql);
}

} // namespace

void TestPlant::makeFirstVersionSqlitePlant()
{
    for (const char *drop : {"DROP VIEW kelda.kelda_session", "DROP VIEW kelda.clausula_in", "DROP VIEW kelda_fis.inconsistencia_contabilizacao",
                             "DROP TRIGGER kelda_pcp.lote_entrada_criacao"})
        run(m_db, QLatin1String(drop));
    for (const char *create : kFirstVersionObjects)
        run(m_db, QLatin1String(create));
    run(m_db, QStringLiteral("UPDATE kelda.schema_version SET version = 1"));
}

void TestPlant::attachSchemaFiles(QSqlDatabase &db, const QString &folder)
{
    for (const QString &schema : SqliteDialect::schemaNames()) {
        QSqlQuery q(db);
        q.prepare(QStringLiteral("ATTACH DATABASE ? AS ") + schema);
        q.addBindValue(QDir(folder).filePath(schema + QStringLiteral(".db")));
        if (!q.exec())
            throw DataError(q.lastError().text());
    }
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
