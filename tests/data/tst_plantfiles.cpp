// The plant's files and processes: rollback journals on every schema file, commits that stay whole when a
// writer is killed, writers of two processes that wait for each other, files that only the station's
// account can read, the settings file that holds passwords, addresses whose password never shows, and the
// parameters of an address (TLS among them) that reach the server as written.
#include "DataError.h"
#include "Database.h"
#include "DeploymentSettings.h"
#include "PasswordHash.h"
#include "PlantConnection.h"
#include "PlantRoles.h"
#include "PlantSchema.h"
#include "Query.h"
#include "Sql.h"
#include "TestPlant.h"
#include "U_Datamodule_Library.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QtTest>

#include <arpa/inet.h>
#include <csignal>
#include <netinet/in.h>
#include <pwd.h>
#include <sqlite3.h>
#include <sys/socket.h>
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

// A port of 127.0.0.1 that nobody listens on now.
int freePort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof sa;
    int port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr *>(&sa), len) == 0 && ::getsockname(fd, reinterpret_cast<sockaddr *>(&sa), &len) == 0)
        port = ntohs(sa.sin_port);
    ::close(fd);
    return port;
}

// A private PostgreSQL server of the test's own with TLS on: a self-signed certificate for 127.0.0.1, TLS
// connections trusted and every connection without TLS rejected. The server refuses to run as root, so a
// test run as root runs it as the postgres account.
class TlsServer
{
public:
    QString skipReason;
    QString failure;
    QTemporaryDir dir;
    int port = 0;

    void start()
    {
        const QStringList bins = QDir(QStringLiteral("/usr/lib/postgresql")).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
        for (const QString &v : bins)
            if (QFileInfo::exists(QStringLiteral("/usr/lib/postgresql/%1/bin/initdb").arg(v)))
                m_bin = QStringLiteral("/usr/lib/postgresql/%1/bin/").arg(v);
        if (m_bin.isEmpty() && !QStandardPaths::findExecutable(QStringLiteral("initdb")).isEmpty())
            m_bin = QFileInfo(QStandardPaths::findExecutable(QStringLiteral("initdb"))).absolutePath() + QLatin1Char('/');
        if (m_bin.isEmpty())
            return void(skipReason = QStringLiteral("the PostgreSQL server programs (initdb, pg_ctl) are not installed"));
        if (QStandardPaths::findExecutable(QStringLiteral("openssl")).isEmpty())
            return void(skipReason = QStringLiteral("openssl is not installed to make the server's certificate"));
        if (::geteuid() == 0) {
            const passwd *pw = ::getpwnam("postgres");
            if (!pw)
                return void(skipReason = QStringLiteral("run as root without a postgres account to run the server"));
            m_owner = pw->pw_uid;
            ::chown(QFile::encodeName(dir.path()).constData(), pw->pw_uid, pw->pw_gid);
        }
        const QString data = dir.filePath(QStringLiteral("data"));
        if (!run(m_bin + QStringLiteral("initdb"), {QStringLiteral("-D"), data, QStringLiteral("-U"), QStringLiteral("quarteio"),
                                                    QStringLiteral("--auth=trust"), QStringLiteral("-E"), QStringLiteral("UTF8"),
                                                    QStringLiteral("--no-locale")}))
            return;
        if (!makeCertificate(data + QStringLiteral("/server"), true) || !makeCertificate(dir.filePath(QStringLiteral("other")), false))
            return;
        QFile hba(data + QStringLiteral("/pg_hba.conf"));
        if (!hba.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return void(failure = QStringLiteral("cannot write pg_hba.conf"));
        hba.write("local all all trust\nhostssl all all 127.0.0.1/32 trust\nhostnossl all all 127.0.0.1/32 reject\n");
        hba.close();
        port = freePort();
        // Every statement, and every failing one with its text, goes to the log, for tests that look for
        // what must never reach it.
        const QString options = QStringLiteral("-c listen_addresses=127.0.0.1 -p %1 -k %2 -c fsync=off -c ssl=on "
                                               "-c ssl_cert_file=server.crt -c ssl_key_file=server.key "
                                               "-c log_statement=all -c log_min_error_statement=error")
                                    .arg(port)
                                    .arg(dir.path());
        m_started = run(m_bin + QStringLiteral("pg_ctl"), {QStringLiteral("-D"), data, QStringLiteral("-l"), dir.filePath(QStringLiteral("server.log")),
                                                           QStringLiteral("-w"), QStringLiteral("-o"), options, QStringLiteral("start")});
    }
    ~TlsServer()
    {
        if (m_started)
            run(m_bin + QStringLiteral("pg_ctl"), {QStringLiteral("-D"), dir.filePath(QStringLiteral("data")), QStringLiteral("-m"),
                                                   QStringLiteral("immediate"), QStringLiteral("stop")});
    }
    QString certificate() const { return dir.filePath(QStringLiteral("data/server.crt")); }
    QString otherCertificate() const { return dir.filePath(QStringLiteral("other.crt")); }
    QString address(const QString &query, const QString &database = QStringLiteral("postgres")) const
    {
        return QStringLiteral("postgresql://quarteio@127.0.0.1:%1/%2%3").arg(port).arg(database, query);
    }
    QString log() const
    {
        QFile f(dir.filePath(QStringLiteral("server.log")));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

private:
    QString m_bin;
    uid_t m_owner = uid_t(-1);
    bool m_started = false;

    bool run(const QString &program, QStringList args)
    {
        QString exe = program;
        if (m_owner != uid_t(-1)) {
            args = QStringList{QStringLiteral("-u"), QStringLiteral("postgres"), QStringLiteral("--"), program} + args;
            exe = QStringLiteral("runuser");
        }
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(exe, args);
        if (p.waitForFinished(120000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0)
            return true;
        failure = program + QStringLiteral(" failed: ") + QString::fromLocal8Bit(p.readAll());
        return false;
    }
    bool makeCertificate(const QString &base, bool serverOwned)
    {
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(QStringLiteral("openssl"), {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("rsa:2048"),
                                            QStringLiteral("-nodes"), QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-subj"),
                                            QStringLiteral("/CN=127.0.0.1"), QStringLiteral("-addext"), QStringLiteral("subjectAltName=IP:127.0.0.1"),
                                            QStringLiteral("-keyout"), base + QStringLiteral(".key"), QStringLiteral("-out"), base + QStringLiteral(".crt")});
        if (!p.waitForFinished(60000) || p.exitCode() != 0) {
            failure = QStringLiteral("openssl failed: ") + QString::fromLocal8Bit(p.readAll());
            return false;
        }
        // The server takes a key that is its account's alone.
        ::chmod(QFile::encodeName(base + QStringLiteral(".key")).constData(), 0600);
        if (serverOwned && m_owner != uid_t(-1))
            for (const char *ext : {".key", ".crt"})
                ::chown(QFile::encodeName(base + QLatin1String(ext)).constData(), m_owner, gid_t(-1));
        return true;
    }
};


// Logins of two stations on a PostgreSQL test plant: they own nothing and hold what a station needs on the
// session tables and their views. Roles belong to the whole server, so their names carry the test
// database's; they are dropped, with what was granted to them, when the test ends.
class StationLogins
{
public:
    explicit StationLogins(TestPlant &plant) : m_plant(plant)
    {
        const QString database = plant.connection().databaseName();
        for (const char *suffix : {"_a", "_b"}) {
            const QString login = database + QLatin1String(suffix);
            plant.ownerExec(QStringLiteral("CREATE ROLE %1 LOGIN").arg(login));
            m_logins << login;
            plant.ownerExec(QStringLiteral("GRANT USAGE ON SCHEMA kelda, kelda_fis TO %1").arg(login));
            plant.ownerExec(QStringLiteral("GRANT SELECT, INSERT, UPDATE, DELETE ON kelda.kelda_session, kelda.clausula_in, "
                                      "kelda_fis.inconsistencia_contabilizacao, kelda.kelda_session_base, kelda.clausula_in_base, "
                                      "kelda_fis.inconsistencia_contabilizacao_base TO %1")
                           .arg(login));
        }
    }
    ~StationLogins()
    {
        for (const QString &name : std::as_const(m_connections))
            QSqlDatabase::removeDatabase(name);
        for (const QString &login : std::as_const(m_logins)) {
            try {
                m_plant.ownerExec(QStringLiteral("DROP OWNED BY %1").arg(login));
                m_plant.ownerExec(QStringLiteral("DROP ROLE %1").arg(login));
            } catch (const DataError &e) {
                qWarning("login %s stays on the server: %s", qPrintable(login), qPrintable(e.message()));
            }
        }
    }
    // A connection of station 0 or 1, opened as the module opens one; `query` is added to the address.
    QSqlDatabase open(int station, const QString &connectionName, const QString &query = {})
    {
        m_connections << connectionName;
        return PlantConnection::open(m_plant.address() + query, connectionName, m_logins.at(station));
    }
    // Closes a connection and waits until its server process has gone.
    void end(QSqlDatabase &db, const QString &connectionName)
    {
        const int pid = Sql::scalar(db, QStringLiteral("SELECT pg_backend_pid()")).toInt();
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(connectionName);
        m_connections.removeAll(connectionName);
        QTRY_VERIFY_WITH_TIMEOUT(m_plant.ownerScalar(QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE pid = %1").arg(pid)).toInt() == 0,
                                 10000);
    }

private:
    TestPlant &m_plant;
    QStringList m_logins;
    QStringList m_connections;
};

// One row in each session table, through the views, as a station writes them.
void writeSessionRows(QSqlDatabase &db, const QString &value)
{
    Sql::exec(db, QStringLiteral("INSERT INTO kelda.kelda_session (name, c_value, n_value) VALUES ('*BDE*SERVER NAME', ?, 1)"), {value});
    Sql::exec(db, QStringLiteral("INSERT INTO kelda.clausula_in (chave, caracter) VALUES (99, ?)"), {value});
    Sql::exec(db, QStringLiteral("INSERT INTO kelda_fis.inconsistencia_contabilizacao (codigo_empresa, chave) VALUES (1, ?)"), {value});
}

// What the session tables hold under a key, read by the plant's owner.
QString rowsUnder(TestPlant &plant, const QString &key)
{
    return plant
        .ownerScalar(QStringLiteral("SELECT string_agg(r, ' ' ORDER BY r) FROM ("
                               "SELECT 's:' || coalesce(name, '') || '=' || coalesce(c_value, '') r FROM kelda.kelda_session_base WHERE sessao = '%1' "
                               "UNION ALL SELECT 'c:' || coalesce(chave::text, '') || '=' || coalesce(caracter, '') FROM kelda.clausula_in_base "
                               "WHERE sessao = '%1' UNION ALL SELECT 'i:' || coalesce(chave, '') FROM kelda_fis.inconsistencia_contabilizacao_base "
                               "WHERE sessao = '%1') t")
                    .arg(key))
        .toString();
}

const char *const kSessionRowCounts = "SELECT (SELECT COUNT(*) FROM kelda.kelda_session_base) + (SELECT COUNT(*) FROM kelda.clausula_in_base)"
                                      " + (SELECT COUNT(*) FROM kelda_fis.inconsistencia_contabilizacao_base)";
} // namespace

class TstPlantFiles : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { qputenv("QUARTEIO_SETTINGS", QByteArray("/nonexistent/quarteio.ini")); }

private:
    std::unique_ptr<TlsServer> m_tls;
    bool m_logPlantMade = false;

    // A plant on the test's server: a station login granted the suite's role (itself a member of the
    // station role), a station login without it, and the role's password stored as the plant keeps it.
    static void makeLogPlant(const TlsServer &server, const QString &plant)
    {
        {
            QSqlDatabase admin = PlantConnection::open(server.address(QStringLiteral("?sslmode=require")), QStringLiteral("log-admin"));
            Sql::exec(admin, QStringLiteral("CREATE DATABASE planta_log"));
        }
        QSqlDatabase::removeDatabase(QStringLiteral("log-admin"));
        {
            QSqlDatabase owner = PlantConnection::open(plant, QStringLiteral("log-owner"));
            PlantSchema::createOrUpgrade(owner);
            PlantRoles::addStation(owner, QStringLiteral("estacao_log"), QStringLiteral("senha-da-estacao"));
            PlantRoles::addStation(owner, QStringLiteral("estacao_sem_papel"), QStringLiteral("senha-da-estacao"));
            Sql::exec(owner, QStringLiteral("CREATE ROLE kelda_user NOLOGIN IN ROLE quarteio_station"));
            Sql::exec(owner, QStringLiteral("GRANT kelda_user TO estacao_log"));
            Sql::exec(owner, QStringLiteral("INSERT INTO kelda.kelda_role (role_name, salt, password_hash) VALUES ('KELDA_USER', '', '%1')")
                                 .arg(PasswordHash::make(QStringLiteral("Certo-4K9Z"))));
        }
        QSqlDatabase::removeDatabase(QStringLiteral("log-owner"));
    }

    // Started once, by the first test that needs it.
    const TlsServer &tlsServer()
    {
        if (!m_tls) {
            m_tls = std::make_unique<TlsServer>();
            m_tls->start();
        }
        return *m_tls;
    }

private slots:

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
        plant.ownerConnection(); // the rows are counted as the owner, on a connection that starts before the child ends
        QProcess child;
        child.start(QStringLiteral(PLANT_CHILD), {QStringLiteral("session"), plant.stationAddress()});
        QVERIFY(child.waitForFinished(10000));
        QCOMPARE(child.exitCode(), 0);
        const QString rows = QStringLiteral("SELECT (SELECT COUNT(*) FROM kelda.kelda_session_base) + (SELECT COUNT(*) FROM kelda.clausula_in_base)"
                                            " + (SELECT COUNT(*) FROM kelda_fis.inconsistencia_contabilizacao_base)");
        // Counted as the owner: a station login sees only its own session's rows.
        QCOMPARE(plant.ownerScalar(rows).toInt(), 4);
        int round = 0;
        auto afterAnotherConnects = [&] {
            const QString name = QStringLiteral("next-%1").arg(++round);
            { plant.openAnother(name); }
            QSqlDatabase::removeDatabase(name);
            return plant.ownerScalar(rows).toInt();
        };
        // The server notices the ended connection a moment after the child has gone.
        QTRY_COMPARE_WITH_TIMEOUT(afterAnotherConnects(), 1, 10000);
        QCOMPARE(plant.scalar(QStringLiteral("SELECT COUNT(*) FROM kelda.clausula_in")).toInt(), 1);
    }

    // A session row whose key names no connection (written by hand or by another program) never stops a
    // connection from opening; on the server it belongs to no live connection, so the next one removes it.
    void malformedSessionKeyNeverStopsAConnection_data() { QUARTEIO_ENGINE_ROWS(); }
    void malformedSessionKeyNeverStopsAConnection()
    {
        QFETCH(int, engine);
        TestPlant plant(TestPlant::Engine(engine), TestPlant::Seed::Empty);
        for (const QString &key : {QStringLiteral("estacao-7"), QStringLiteral("99999999999:1"), QString()})
            plant.ownerExec(QStringLiteral("INSERT INTO kelda.kelda_session_base (sessao, name, c_value) VALUES ('%1', '*BDE*SERVER NAME', 'x')")
                           .arg(key));
        try {
            { plant.openAnother(QStringLiteral("after")); }
            QSqlDatabase::removeDatabase(QStringLiteral("after"));
        } catch (const DataError &e) {
            QFAIL(qPrintable(e.message()));
        }
        // SQLite keeps keys that do not name a process of this machine: they may be another machine's.
        const int left = TestPlant::Engine(engine) == TestPlant::Engine::SQLite ? 3 : 0;
        QCOMPARE(plant.ownerScalar(QStringLiteral("SELECT COUNT(*) FROM kelda.kelda_session_base")).toInt(), left);
    }

    // A station login reaches only its own session rows, whatever it does to the key its connection
    // reports or to the tables under the views: another station's rows (its server name among them) can
    // be neither read, changed, deleted nor added to. {key} is the other station's key.
    void sessionRowsAreTheirStationsAlone_data()
    {
        QTest::addColumn<QString>("forge"); // how the key is set first: session, transaction, login, or not at all
        QTest::addColumn<QString>("statement");
        QTest::addColumn<bool>("refused");
        // Reads count the other station's rows it finds.
        const QString count = QStringLiteral("SELECT COUNT(*) FROM ");
        QTest::newRow("view read") << "" << count + "kelda.kelda_session WHERE c_value = 'plant-a'" << false;
        QTest::newRow("view read, key set") << "session" << count + "kelda.kelda_session WHERE c_value = 'plant-a'" << false;
        QTest::newRow("view read, key set for the transaction") << "transaction" << count + "kelda.clausula_in WHERE caracter = 'plant-a'"
                                                                << false;
        QTest::newRow("view read, key given at login") << "login" << count + "kelda_fis.inconsistencia_contabilizacao WHERE chave = 'plant-a'"
                                                       << false;
        QTest::newRow("table read by key") << "" << count + "kelda.kelda_session_base WHERE sessao = '{key}'" << false;
        QTest::newRow("table read, key set") << "session" << count + "kelda.clausula_in_base WHERE caracter = 'plant-a'" << false;
        QTest::newRow("view update, key set") << "session" << "UPDATE kelda.kelda_session SET c_value = 'trocado'" << false;
        QTest::newRow("view delete, key set") << "session" << "DELETE FROM kelda.clausula_in" << false;
        QTest::newRow("view insert, key set") << "session"
                                              << "INSERT INTO kelda.kelda_session (name, c_value, n_value) VALUES ('*BDE*SERVER NAME', 'falso', 0)"
                                              << false;
        QTest::newRow("table update by key") << "" << "UPDATE kelda.kelda_session_base SET c_value = 'trocado' WHERE sessao = '{key}'" << false;
        QTest::newRow("table delete, key set") << "session" << "DELETE FROM kelda_fis.inconsistencia_contabilizacao_base" << false;
        QTest::newRow("table insert under the key") << ""
                                                    << "INSERT INTO kelda.kelda_session_base (sessao, name, c_value, n_value) "
                                                       "VALUES ('{key}', '*BDE*SERVER NAME', 'falso', 0)"
                                                    << true;
        QTest::newRow("table insert under the key, key set") << "session"
                                                             << "INSERT INTO kelda.clausula_in_base (sessao, chave, caracter) "
                                                                "VALUES ('{key}', 99, 'falso')"
                                                             << true;
        QTest::newRow("own row moved under the key") << "" << "UPDATE kelda.kelda_session_base SET sessao = '{key}'" << true;
    }
    void sessionRowsAreTheirStationsAlone()
    {
        QFETCH(QString, forge);
        QFETCH(QString, statement);
        QFETCH(bool, refused);
        TestPlant plant(TestPlant::Engine::PostgreSQL, TestPlant::Seed::Empty);
        if (!plant.isAvailable())
            QSKIP("QUARTEIO_TEST_PG is not set");
        StationLogins logins(plant);
        QSqlDatabase a = logins.open(0, QStringLiteral("station_a"));
        writeSessionRows(a, QStringLiteral("plant-a"));
        const QString key = Sql::scalar(a, QStringLiteral("SELECT kelda_session_id()")).toString();
        const QString before = rowsUnder(plant, key);
        QCOMPARE(before, QStringLiteral("c:99=plant-a i:plant-a s:*BDE*SERVER NAME=plant-a"));

        const QString login = forge == QLatin1String("login")
            ? QStringLiteral("?options=") + QString::fromLatin1(QUrl::toPercentEncoding(QStringLiteral("-c kelda.session_id=") + key))
            : QString();
        QSqlDatabase b = logins.open(1, QStringLiteral("station_b"), login);
        if (forge == QLatin1String("login"))
            QCOMPARE(Sql::scalar(b, QStringLiteral("SELECT current_setting('kelda.session_id')")).toString(), key);
        writeSessionRows(b, QStringLiteral("plant-b"));
        if (forge == QLatin1String("transaction"))
            QVERIFY(b.transaction());
        if (forge == QLatin1String("session") || forge == QLatin1String("transaction"))
            Sql::exec(b, QStringLiteral("SELECT set_config('kelda.session_id', ?, ?)"), {key, forge == QLatin1String("transaction")});
        try {
            QSqlQuery q(b);
            if (!q.exec(QString(statement).replace(QLatin1String("{key}"), key)))
                throw DataError(q.lastError().text());
            QVERIFY2(!refused, "the statement was run");
            if (q.isSelect()) {
                QVERIFY(q.next());
                QCOMPARE(q.value(0).toInt(), 0);
            }
        } catch (const DataError &e) {
            QVERIFY2(refused, qPrintable(e.message()));
            QVERIFY2(e.message().contains(QLatin1String("row-level security")), qPrintable(e.message()));
        }
        if (forge == QLatin1String("transaction"))
            b.rollback();
        QCOMPARE(rowsUnder(plant, key), before);
        QCOMPARE(Sql::scalar(a, QStringLiteral("SELECT c_value FROM kelda.kelda_session WHERE name = '*BDE*SERVER NAME'")).toString(),
                 QStringLiteral("plant-a"));
        QCOMPARE(Sql::scalar(a, QStringLiteral("SELECT COUNT(*) FROM kelda.kelda_session")).toInt(), 1);
    }

    // As a station's connection starts, it removes the rows of connections that have ended, also those of
    // other stations and rows whose key names no connection, none of which it may read; a live station's rows
    // stay, unseen. Its own rows work through the views.
    void stationStartRemovesEndedSessionsItCannotSee()
    {
        TestPlant plant(TestPlant::Engine::PostgreSQL, TestPlant::Seed::Empty);
        if (!plant.isAvailable())
            QSKIP("QUARTEIO_TEST_PG is not set");
        StationLogins logins(plant);
        QSqlDatabase live = logins.open(0, QStringLiteral("live"));
        writeSessionRows(live, QStringLiteral("viva"));
        const QString liveKey = Sql::scalar(live, QStringLiteral("SELECT kelda_session_id()")).toString();
        QSqlDatabase ended = logins.open(0, QStringLiteral("ended"));
        writeSessionRows(ended, QStringLiteral("encerrada"));
        logins.end(ended, QStringLiteral("ended"));
        for (const QString &key : {QStringLiteral("estacao-7"), QStringLiteral("99999999999:1"), QString()})
            plant.ownerExec(QStringLiteral("INSERT INTO kelda.kelda_session_base (sessao, name, c_value) VALUES ('%1', '*BDE*SERVER NAME', 'x')")
                           .arg(key));
        QCOMPARE(plant.ownerScalar(QLatin1String(kSessionRowCounts)).toInt(), 9);

        QSqlDatabase other;
        try {
            other = logins.open(1, QStringLiteral("other"));
        } catch (const DataError &e) {
            QFAIL(qPrintable(e.message()));
        }
        QCOMPARE(plant.ownerScalar(QLatin1String(kSessionRowCounts)).toInt(), 3);
        QCOMPARE(rowsUnder(plant, liveKey), QStringLiteral("c:99=viva i:viva s:*BDE*SERVER NAME=viva"));
        QCOMPARE(Sql::scalar(other, QLatin1String(kSessionRowCounts)).toInt(), 0);

        writeSessionRows(other, QStringLiteral("outra"));
        Sql::exec(other, QStringLiteral("UPDATE kelda.clausula_in SET numero = 5 WHERE chave = 99"));
        QCOMPARE(Sql::scalar(other, QStringLiteral("SELECT numero FROM kelda.clausula_in WHERE chave = 99")).toInt(), 5);
        QCOMPARE(Sql::scalar(other, QStringLiteral("SELECT c_value FROM kelda.kelda_session")).toString(), QStringLiteral("outra"));
        Sql::exec(other, QStringLiteral("DELETE FROM kelda_fis.inconsistencia_contabilizacao"));
        QCOMPARE(Sql::scalar(other, QLatin1String(kSessionRowCounts)).toInt(), 2);
        QCOMPARE(plant.ownerScalar(QLatin1String(kSessionRowCounts)).toInt(), 5);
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

    // Every parameter of the address reaches the server: a value is read percent-decoded and arrives whole,
    // and an address with a parameter that libpq does not know is refused before any connection, naming it.
    void addressParametersReachTheServer_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("applicationName"); // what the session reports, when the address is taken
        QTest::addColumn<QStringList>("refused");     // the names the refusal gives, when it is not
        QTest::newRow("percent-encoded value") << "?sslmode=require&application_name=linha%201%20d'um%20lado%26outro"
                                               << QStringLiteral("linha 1 d'um lado&outro") << QStringList();
        QTest::newRow("backslash, plus and equals") << "?application_name=a%5Cb+c%3Dd&connect_timeout=5"
                                                    << QStringLiteral("a\\b+c=d") << QStringList();
        QTest::newRow("the last of a repeated parameter") << "?application_name=primeiro&application_name=segundo"
                                                          << QStringLiteral("segundo") << QStringList();
        QTest::newRow("options and keepalives") << "?keepalives=1&keepalives_idle=30&options=-c%20application_name%3Dopcao"
                                                << QStringLiteral("opcao") << QStringList();
        QTest::newRow("unknown parameter") << "?sslmode=require&colour=blue" << QString() << QStringList{"colour"};
        QTest::newRow("misspelt parameter") << "?ssl_mode=require" << QString() << QStringList{"ssl_mode"};
        QTest::newRow("two unknown parameters") << "?sslmode=require&foo=1&connect_timout=5" << QString()
                                                << QStringList{"foo", "connect_timout"};
        QTest::newRow("port that is no number") << "?port=porta" << QString() << QStringList{"port"};
        QTest::newRow("a value the driver would cut") << "?application_name=a%3Bsslmode%3Ddisable" << QString()
                                                      << QStringList{"application_name"};
    }
    void addressParametersReachTheServer()
    {
        QFETCH(QString, query);
        QFETCH(QString, applicationName);
        QFETCH(QStringList, refused);
        if (!refused.isEmpty()) {
            // Refused by the reading of the address: no server is asked, none needs to run.
            const QString address = QStringLiteral("postgresql://quarteio@127.0.0.1:1/postgres") + query;
            try {
                PlantConnection::open(address, QStringLiteral("parameters"));
                QFAIL("the address must be refused");
            } catch (const DataError &e) {
                QVERIFY2(!e.message().contains(QStringLiteral("refused the connection")), qPrintable(e.message()));
                for (const QString &name : refused)
                    QVERIFY2(e.message().contains(name), qPrintable(e.message()));
            }
            QVERIFY_THROWS_EXCEPTION(DataError, PlantConnection::parse(address));
            return;
        }
        const TlsServer &server = tlsServer();
        if (!server.skipReason.isEmpty())
            QSKIP(qPrintable(server.skipReason));
        QVERIFY2(server.failure.isEmpty(), qPrintable(server.failure));
        {
            QSqlDatabase db = PlantConnection::open(server.address(query), QStringLiteral("parameters"));
            QCOMPARE(Sql::scalar(db, QStringLiteral("SELECT current_setting('application_name')")).toString(), applicationName);
        }
        QSqlDatabase::removeDatabase(QStringLiteral("parameters"));
    }

    // The TLS settings of the address decide how the station talks to the server, over libpq's environment:
    // the environment here asks for no TLS and the server rejects every connection without it, so a station
    // that dropped the address's settings would connect (or fail) the other way.
    void tlsSettingsOfTheAddressAreUsed_data()
    {
        QTest::addColumn<QString>("query"); // {root}: the server's certificate, {other}: a certificate of someone else
        QTest::addColumn<bool>("connects");
        QTest::addColumn<QString>("why");
        QTest::newRow("sslmode=require") << "?sslmode=require" << true << QString();
        QTest::newRow("verify-full with the server's root") << "?sslmode=verify-full&sslrootcert={root}" << true << QString();
        QTest::newRow("verify-full with another root") << "?sslmode=verify-full&sslrootcert={other}" << false << "certificate verify failed";
        QTest::newRow("verify-ca with another root") << "?sslmode=verify-ca&sslrootcert={other}&connect_timeout=10" << false
                                                     << "certificate verify failed";
        QTest::newRow("sslmode=disable meets the reject rule") << "?sslmode=disable" << false << "no encryption";
        QTest::newRow("no sslmode meets the reject rule") << "?connect_timeout=10" << false << "no encryption";
    }
    void tlsSettingsOfTheAddressAreUsed()
    {
        QFETCH(QString, query);
        QFETCH(bool, connects);
        QFETCH(QString, why);
        const TlsServer &server = tlsServer();
        if (!server.skipReason.isEmpty())
            QSKIP(qPrintable(server.skipReason));
        QVERIFY2(server.failure.isEmpty(), qPrintable(server.failure));
        const QString address = server.address(query.replace(QLatin1String("{root}"), QString::fromLatin1(QUrl::toPercentEncoding(server.certificate())))
                                                    .replace(QLatin1String("{other}"), QString::fromLatin1(QUrl::toPercentEncoding(server.otherCertificate()))));
        const QByteArray before = qgetenv("PGSSLMODE");
        qputenv("PGSSLMODE", "disable");
        const auto restore = qScopeGuard([&before] {
            if (before.isNull())
                qunsetenv("PGSSLMODE");
            else
                qputenv("PGSSLMODE", before);
        });
        try {
            QSqlDatabase db = PlantConnection::open(address, QStringLiteral("tls"));
            QVERIFY2(connects, "the address's TLS settings were not used");
            QVERIFY(Sql::scalar(db, QStringLiteral("SELECT ssl FROM pg_stat_ssl WHERE pid = pg_backend_pid()")).toBool());
        } catch (const DataError &e) {
            QVERIFY2(!connects, qPrintable(e.message()));
            QVERIFY2(e.message().contains(why), qPrintable(e.message()));
        }
        QSqlDatabase::removeDatabase(QStringLiteral("tls"));
    }

    // On the server the suite's role is taken by the login's membership: the role password of the settings
    // file, wrong or right, is never sent, so the server's log (which holds every statement, and every
    // failing one) holds neither. A login that was not granted the role is refused without it too.
    void rolePasswordNeverReachesTheServerLog_data()
    {
        QTest::addColumn<QString>("login");
        QTest::addColumn<QString>("rolePassword");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("wrong role password") << "estacao_log" << "Errado-7Q2W" << QString();
        QTest::newRow("right role password") << "estacao_log" << "Certo-4K9Z" << QString();
        QTest::newRow("login not granted the role") << "estacao_sem_papel" << "Certo-4K9Z" << "was not granted role KELDA_USER";
    }
    void rolePasswordNeverReachesTheServerLog()
    {
        QFETCH(QString, login);
        QFETCH(QString, rolePassword);
        QFETCH(QString, refusal);
        const TlsServer &server = tlsServer();
        if (!server.skipReason.isEmpty())
            QSKIP(qPrintable(server.skipReason));
        QVERIFY2(server.failure.isEmpty(), qPrintable(server.failure));
        const QString plant = server.address(QStringLiteral("?sslmode=require"), QStringLiteral("planta_log"));
        if (!m_logPlantMade) {
            makeLogPlant(server, plant);
            m_logPlantMade = true;
        }
        QTemporaryDir settingsDir;
        const QString settings = settingsDir.filePath(QStringLiteral("quarteio.ini"));
        {
            QFile f(settings);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(QStringLiteral("[database]\nserver_name=%1\nuser_name=%2\nrole_password=%3\n").arg(plant, login, rolePassword).toUtf8());
            f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        }
        qputenv("QUARTEIO_SETTINGS", QFile::encodeName(settings));
        const auto restore = qScopeGuard([] { qputenv("QUARTEIO_SETTINGS", QByteArray("/nonexistent/quarteio.ini")); });
        const qsizetype logBefore = server.log().size();
        QString role;
        QString error;
        {
            TDataModule_Library dm; // its own connection, set up as the module sets it up
            Query q;
            q.setSql(QStringLiteral("SELECT current_user PAPEL FROM dual"));
            try {
                q.open();
                role = q.field(0).asString();
            } catch (const DataError &e) {
                error = e.message();
            }
        }
        // The log holds the statement that took the role, so it was written; it holds no role password.
        QTRY_VERIFY(server.log().mid(logBefore).contains(QStringLiteral("kelda_set_role")));
        const QString log = server.log();
        QVERIFY2(!log.contains(rolePassword), qPrintable(log.mid(logBefore)));
        QVERIFY(!log.contains(QStringLiteral("Errado-7Q2W")) && !log.contains(QStringLiteral("Certo-4K9Z")));
        if (refusal.isEmpty()) {
            QVERIFY2(error.isEmpty(), qPrintable(error));
            QCOMPARE(role, QStringLiteral("kelda_user"));
        } else {
            QVERIFY2(error.contains(refusal), qPrintable(error.isEmpty() ? QStringLiteral("the login must be refused the role") : error));
        }
    }

    void addressPasswordNeverShows_data()
    {
        QTest::addColumn<QString>("address");
        QTest::newRow("no database") << QStringLiteral("postgresql://kelda:segredo@host:5432/");
        QTest::newRow("unreadable") << QStringLiteral("postgresql://kelda:segredo@host:porta/plant");
        QTest::newRow("bad escape") << QStringLiteral("postgresql://kelda:se%zzgredo@host/plant");
        QTest::newRow("unknown scheme") << QStringLiteral("mysql://kelda:segredo@host/plant");
        QTest::newRow("no scheme") << QStringLiteral("kelda:segredo@host/plant");
        QTest::newRow("password parameter") << QStringLiteral("postgresql://kelda@host/plant?password=segredo&bogus=1");
        QTest::newRow("key password parameter") << QStringLiteral("postgresql://kelda@host/plant?sslmode=require&sslpassword=segredo&bogus=1");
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
