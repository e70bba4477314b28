// The plant's files and processes: rollback journals on every schema file, commits that stay whole when a
// writer is killed, writers of two processes that wait for each other, files that only the station's
// account can read, the settings file that holds passwords, and addresses whose password never shows.
#include "DataError.h"
#include "Database.h"
#include "DeploymentSettings.h"
#include "PlantConnection.h"
#include "Query.h"
#include "Sql.h"
#include "TestPlant.h"
#include "U_Datamodule_Library.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QtTest>

#include <csignal>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

int modeOf(const QString &path)
{
    struct stat st{};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return -1;
    return int(st.st_mode & 07777);
}

// Byte 18 of a SQLite file header: 1 for a rollback journal, 2 for WAL.
int journalByte(const QString &file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    return int(uchar(f.read(20).at(18)));
}

// A connection of another program that switched the file to WAL; kept open while `reading` holds a read.
struct WalUser
{
    sqlite3 *db = nullptr;
    explicit WalUser(const QString &file, bool reading)
    {
        sqlite3_open(QFile::encodeName(file).constData(), &db);
        sqlite3_exec(db, "PRAGMA journal_mode = WAL; CREATE TABLE IF NOT EXISTS outro (a); INSERT INTO outro VALUES (1)", nullptr, nullptr, nullptr);
        if (reading)
            sqlite3_exec(db, "BEGIN; SELECT COUNT(*) FROM outro", nullptr, nullptr, nullptr);
    }
    ~WalUser() { sqlite3_close_v2(db); }
};

void createPairTables(TestPlant &plant)
{
    plant.exec(QStringLiteral("CREATE TABLE kelda.par_um (id INTEGER PRIMARY KEY, texto TEXT)"));
    plant.exec(QStringLiteral("CREATE TABLE kelda_pcp.par_dois (id INTEGER PRIMARY KEY, texto TEXT)"));
    plant.exec(QStringLiteral("CREATE TABLE kelda_ven.par_tres (id INTEGER PRIMARY KEY, texto TEXT)"));
}

} // namespace

class TstPlantFiles : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { qputenv("QUARTEIO_SETTINGS", QByteArray("/nonexistent/quarteio.ini")); }

    void attachedFileInWalIsSwitchedBackToARollbackJournal()
    {
        TestPlant plant(TestPlant::Engine::SQLite, TestPlant::Seed::Empty);
        plant.connection().close();
        const QString file = plant.folder() + QStringLiteral("/kelda_pcp.db");
        { WalUser other(file, false); }
        QCOMPARE(journalByte(file), 2);
        {
            QSqlDatabase db = PlantConnection::open(plant.address(), QStringLiteral("wal"));
            QCOMPARE(Sql::scalar(db, QStringLiteral("PRAGMA kelda_pcp.journal_mode")).toString(), QStringLiteral("delete"));
        }
        QSqlDatabase::removeDatabase(QStringLiteral("wal"));
        QCOMPARE(journalByte(file), 1);
    }

    void aFileThatMustStayInWalIsRefused()
    {
        TestPlant plant(TestPlant::Engine::SQLite, TestPlant::Seed::Empty);
        plant.connection().close();
        WalUser other(plant.folder() + QStringLiteral("/kelda_ven.db"), true);
        try {
            PlantConnection::open(plant.address(), QStringLiteral("wal"));
            QFAIL("a plant whose file cannot leave WAL must not open");
        } catch (const DataError &e) {
            QVERIFY2(e.message().contains(QStringLiteral("kelda_ven.db")) && e.message().contains(QStringLiteral("rollback journal")),
                     qPrintable(e.message()));
        }
        QVERIFY(!QSqlDatabase::contains(QStringLiteral("wal")));
    }

    // A writer killed anywhere in a transaction over three schema files leaves each transaction whole.
    void killedWriterLeavesWholeTransactions()
    {
        TestPlant plant(TestPlant::Engine::SQLite, TestPlant::Seed::Empty);
        createPairTables(plant);
        const quint32 seed = QRandomGenerator::global()->generate();
        QRandomGenerator random(seed);
        qInfo("random seed %u", seed);
        for (int round = 0; round < 200; ++round) {
            QProcess child;
            child.start(QStringLiteral(PLANT_CHILD), {QStringLiteral("pairs"), plant.address()});
            QVERIFY(child.waitForReadyRead(10000)); // its first transaction is in
            QThread::usleep(random.bounded(15000));
            ::kill(pid_t(child.processId()), SIGKILL);
            QVERIFY(child.waitForFinished(10000));
            for (const char *schema : {"main", "kelda", "kelda_pcp", "kelda_ven"})
                QCOMPARE(plant.scalar(QStringLiteral("PRAGMA %1.integrity_check").arg(QLatin1String(schema))).toString(), QStringLiteral("ok"));
            const qint64 um = plant.scalar(QStringLiteral("SELECT COUNT(*) FROM kelda.par_um")).toLongLong();
            QCOMPARE(plant.scalar(QStringLiteral("SELECT COUNT(*) FROM kelda_pcp.par_dois")).toLongLong(), um);
            QCOMPARE(plant.scalar(QStringLiteral("SELECT COUNT(*) FROM kelda_ven.par_tres")).toLongLong(), um);
            QCOMPARE(plant.scalar(QStringLiteral("SELECT COUNT(*) FROM kelda.par_um a JOIN kelda_pcp.par_dois b ON b.id = a.id "
                                                 "JOIN kelda_ven.par_tres c ON c.id = a.id"))
                         .toLongLong(),
                     um);
        }
        QVERIFY(plant.scalar(QStringLiteral("SELECT COUNT(*) FROM kelda.par_um")).toLongLong() >= 200);
    }

    // The module's transaction waits for another process's write lock instead of failing at its first write.
    void writersOfTwoProcessesWaitForEachOther()
    {
        TestPlant plant(TestPlant::Engine::SQLite, TestPlant::Seed::Empty);
        createPairTables(plant);
        TDataModule_Library dm;
        dm.Database1->attach(plant.connection());
        QProcess child;
        child.start(QStringLiteral(PLANT_CHILD), {QStringLiteral("hold"), plant.address(), QStringLiteral("700")});
        QVERIFY(child.waitForReadyRead(10000));
        QCOMPARE(child.readLine().trimmed(), QByteArray("holding"));
        {
            Transaction t(*dm.Database1);
            Query read;
            read.setSql(QStringLiteral("SELECT COUNT(*) N FROM kelda.par_um"));
            read.open();
            Query write;
            write.setSql(QStringLiteral("INSERT INTO kelda.par_um (id, texto) VALUES (:n + 1, 'aqui')"));
            write.paramByName(QStringLiteral("n")).setAsInteger(int(read.fieldByName(QStringLiteral("N")).asInteger()));
            write.execSql();
            t.commit();
        }
        QVERIFY(child.waitForFinished(10000));
        QCOMPARE(child.exitCode(), 0);
        QCOMPARE(plant.scalar(QStringLiteral("SELECT COUNT(*) FROM kelda.par_um")).toInt(), 2);
    }

    // Rows a connection left in the session tables go once it has ended, when the next connection starts.
    void rowsOfEndedSessionsAreRemoved_data() { QUARTEIO_ENGINE_ROWS(); }
    void rowsOfEndedSessionsAreRemoved()
    {
        QFETCH(int, engine);
        TestPlant plant(TestPlant::Engine(engine), TestPlant::Seed::Empty);
        plant.exec(QStringLiteral("INSERT INTO kelda.clausula_in (chave, numero) VALUES (1, 1)")); // a live session's row
        QProcess child;
        child.start(QStringLiteral(PLANT_CHILD), {QStringLiteral("session"), plant.address()});
        QVERIFY(child.waitForFinished(10000));
        QCOMPARE(child.exitCode(), 0);
        const QString rows = QStringLiteral("SELECT (SELECT COUNT(*) FROM kelda.kelda_session_base) + (SELECT COUNT(*) FROM kelda.clausula_in_base)"
                                            " + (SELECT COUNT(*) FROM kelda_fis.inconsistencia_contabilizacao_base)");
        QCOMPARE(plant.scalar(rows).toInt(), 4);
        int round = 0;
        auto afterAnotherConnects = [&] {
            const QString name = QStringLiteral("next-%1").arg(++round);
            { plant.openAnother(name); }
            QSqlDatabase::removeDatabase(name);
            return plant.scalar(rows).toInt();
        };
        // The server notices the ended connection a moment after the child has gone.
        QTRY_COMPARE_WITH_TIMEOUT(afterAnotherConnects(), 1, 10000);
        QCOMPARE(plant.scalar(QStringLiteral("SELECT COUNT(*) FROM kelda.clausula_in")).toInt(), 1);
    }

    void plantFilesAreTheStationAccountsAlone()
    {
        TestPlant plant(TestPlant::Engine::SQLite, TestPlant::Seed::Empty);
        QCOMPARE(modeOf(plant.folder()), 0700);
        const QStringList files = QDir(plant.folder()).entryList(QDir::Files);
        QVERIFY(files.contains(QStringLiteral("plant.db")) && files.contains(QStringLiteral("kelda_rh.db"))
                && files.contains(QStringLiteral("sequence.db")));
        for (const QString &f : files)
            QVERIFY2(modeOf(plant.folder() + QLatin1Char('/') + f) == 0600, qPrintable(f));
    }

    void settingsFileWithPasswordsMustBePrivate_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("foreignOwner");
        QTest::addColumn<bool>("used");
        QTest::newRow("owner only") << 0600 << false << true;
        QTest::newRow("owner read only") << 0400 << false << true;
        QTest::newRow("group may read") << 0640 << false << false;
        QTest::newRow("others may read") << 0604 << false << false;
        QTest::newRow("others may write") << 0602 << false << false;
        QTest::newRow("another owner") << 0600 << true << false;
    }
    void settingsFileWithPasswordsMustBePrivate()
    {
        QFETCH(int, mode);
        QFETCH(bool, foreignOwner);
        QFETCH(bool, used);
        if (foreignOwner && ::geteuid() != 0)
            QSKIP("giving a file to another owner needs root");
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("quarteio.ini"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("[database]\nserver_name = sqlite:/tmp/plant\npassword = segredo-da-conta\nrole_password = segredo-do-papel\n");
        f.close();
        QCOMPARE(::chmod(QFile::encodeName(path).constData(), mode_t(mode)), 0);
        if (foreignOwner)
            QCOMPARE(::chown(QFile::encodeName(path).constData(), 65534, 65534), 0);
        qputenv("QUARTEIO_SETTINGS", QFile::encodeName(path));
        try {
            const DeploymentSettings s = DeploymentSettings::load();
            QVERIFY(used);
            QCOMPARE(s.password, QStringLiteral("segredo-da-conta"));
        } catch (const DataError &e) {
            QVERIFY2(!used, qPrintable(e.message()));
            QVERIFY(e.message().contains(path));
            QVERIFY(!e.message().contains(QStringLiteral("segredo")));
        }
        // The module itself still loads; the refused file gives no server to connect to.
        TDataModule_Library dm;
        QCOMPARE(dm.Database1->paramValue(QStringLiteral("SERVER NAME")).isEmpty(), !used);
        qputenv("QUARTEIO_SETTINGS", QByteArray("/nonexistent/quarteio.ini"));
    }

    void addressPasswordNeverShows_data()
    {
        QTest::addColumn<QString>("address");
        QTest::newRow("no database") << QStringLiteral("postgresql://kelda:segredo@host:5432/");
        QTest::newRow("unreadable") << QStringLiteral("postgresql://kelda:segredo@host:porta/plant");
        QTest::newRow("bad escape") << QStringLiteral("postgresql://kelda:se%zzgredo@host/plant");
        QTest::newRow("unknown scheme") << QStringLiteral("mysql://kelda:segredo@host/plant");
        QTest::newRow("no scheme") << QStringLiteral("kelda:segredo@host/plant");
    }
    void addressPasswordNeverShows()
    {
        QFETCH(QString, address);
        QVERIFY(!PlantConnection::describe(address).contains(QStringLiteral("gredo")));
        try {
            PlantConnection::open(address, QStringLiteral("badaddress"));
            QFAIL("the address must be refused");
        } catch (const DataError &e) {
            QVERIFY2(!e.message().contains(QStringLiteral("gredo")), qPrintable(e.message()));
        }
    }
};

QTEST_GUILESS_MAIN(TstPlantFiles)
#include "tst_plantfiles.moc"
