#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QTemporaryDir>
#include <memory>

// A real plant database for a test: a fresh SQLite plant in a temporary folder, or a fresh database on
// the PostgreSQL server that QUARTEIO_TEST_PG names (a connection URI to a database the test user may
// create databases from). Created with the schema and, unless asked otherwise, the demo plant: a copy of
// one the test program made once for that kind of plant (see TestPlant.cpp).
class TestPlant
{
public:
    enum class Engine { SQLite, PostgreSQL };
    enum class Seed { Demo, Empty, None };

    explicit TestPlant(Engine engine = Engine::SQLite, Seed seed = Seed::Demo, const QString &station = QStringLiteral("ESTACAO01"));
    ~TestPlant();

    // False when the engine is not available here (no QUARTEIO_TEST_PG for PostgreSQL).
    bool isAvailable() const { return m_available; }
    QString address() const { return m_address; }
    QString station() const { return m_station; }
    QSqlDatabase &connection() { return m_db; }
    QString folder() const; // SQLite plant folder (empty for PostgreSQL)

    // A second, independent connection to the same plant (as another station or a checking reader).
    QSqlDatabase openAnother(const QString &connectionName);

    // On the station's connection (the one the module is handed): a statement's first value, for checks,
    // and statements a station may run. Both run a statement as the module would on its connection: the
    // session tables are the connection's own.
    QVariant scalar(const QString &sql);
    void exec(const QString &sql);
    QString asModule(const QString &sql) const;
    // On PostgreSQL the plant is made by the server's administrator and the station logs in with a station
    // login of the plant's station role; set-up a station may not do (tables, triggers, roles, the role
    // password table) runs on the administrator's own connection. On SQLite it is the station's connection.
    // Statements there are run as written, on the plant's own objects.
    QSqlDatabase &ownerConnection();
    QVariant ownerScalar(const QString &sql);
    void ownerExec(const QString &sql);

    QString sessionUser() const;
    // The login every PostgreSQL test station uses, and the plant's address with it as the user (for a
    // station of another process); on SQLite the address itself.
    static QString stationLogin() { return QStringLiteral("quarteio_test_station"); }
    static QString stationPassword() { return QStringLiteral("estacao-de-teste"); }
    QString stationAddress() const;

    // Turns this SQLite plant into one of schema version 1, whose session views and lot trigger called
    // functions that only the module's connections have.
    void makeFirstVersionSqlitePlant();
    // The plant's schema files attached under their schemas' names on a connection to its main file, as
    // any program opens the plant.
    static void attachSchemaFiles(QSqlDatabase &db, const QString &folder);

    static bool postgresAvailable();
    // The engines the suites run their rows on: SQLite, and PostgreSQL when a server is given.
    static QList<Engine> engines();
    static QString postgresServer(); // QUARTEIO_TEST_PG
    static const char *engineName(Engine e) { return e == Engine::SQLite ? "sqlite" : "postgresql"; }

private:
    void closeOwnerConnection();

    bool m_available = false;
    Engine m_engine;
    QString m_station;
    QString m_address;
    QString m_connectionName;
    QString m_pgDatabase;
    std::unique_ptr<QTemporaryDir> m_dir;
    QSqlDatabase m_db;
    QSqlDatabase m_owner;
};

// Adds the engine column to a data-driven test: one row for SQLite, one for PostgreSQL when given.
#define QUARTEIO_ENGINE_ROWS()                                                                                                  \
    do {                                                                                                                        \
        QTest::addColumn<int>("engine");                                                                                        \
        for (TestPlant::Engine e : TestPlant::engines())                                                                        \
            QTest::newRow(TestPlant::engineName(e)) << int(e);                                                                  \
    } while (0)

class TDataModule_Library;

// A test plant with the module's data module attached to it, so queries and routines run on it.
struct AttachedPlant
{
    std::unique_ptr<TestPlant> plant;
    std::unique_ptr<TDataModule_Library> dm;

    AttachedPlant();
    ~AttachedPlant();
    // False when the engine is not available here.
    bool open(TestPlant::Engine engine, TestPlant::Seed seed);
    void reset();
};
