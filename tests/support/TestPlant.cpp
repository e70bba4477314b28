#include "TestPlant.h"

#include "DataError.h"
#include "Dialect.h"
#include "PlantConnection.h"
#include "PlantSchema.h"
#include "U_Datamodule_Library.h"

#include <QAtomicInt>
#include <QDir>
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
    m_db = PlantConnection::open(m_address, m_connectionName, sessionUser());
    PlantSchema::createOrUpgrade(m_db);
    if (seed == Seed::Demo)
        PlantSchema::seedDemo(m_db, m_station, m_engine == Engine::SQLite ? QStringLiteral("demo") : m_db.userName());
}

TestPlant::~TestPlant()
{
    if (m_db.isValid())
        m_db.close();
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_connectionName);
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
// server URI's user.
QString TestPlant::sessionUser() const
{
    return m_engine == Engine::SQLite ? QStringLiteral("demo") : QString();
}

QString TestPlant::folder() const
{
    return m_dir ? m_dir->path() + QStringLiteral("/plant") : QString();
}

QSqlDatabase TestPlant::openAnother(const QString &connectionName)
{
    return PlantConnection::open(m_address, connectionName, sessionUser());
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
