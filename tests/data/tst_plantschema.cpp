// Creating, recognising and upgrading the plant database on both engines.
#include "DataError.h"
#include "Dialect.h"
#include "PlantConnection.h"
#include "PlantSchema.h"
#include "TestPlant.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QtTest>

class TstPlantSchema : public QObject
{
    Q_OBJECT

private slots:
    void rewrites_data()
    {
        QTest::addColumn<QString>("statement");
        QTest::addColumn<QString>("sqlite");
        QTest::addColumn<QString>("postgres");
        QTest::newRow("index") << "CREATE INDEX ix_q ON kelda_pcp.quarteio (a, b)"
                               << "CREATE INDEX IF NOT EXISTS kelda_pcp.ix_q ON quarteio (a, b)"
                               << "CREATE INDEX IF NOT EXISTS ix_q ON kelda_pcp.quarteio (a, b)";
        QTest::newRow("unique index") << "create unique index ux ON kelda.t (a)"
                                      << "CREATE UNIQUE INDEX IF NOT EXISTS kelda.ux ON t (a)"
                                      << "CREATE UNIQUE INDEX IF NOT EXISTS ux ON kelda.t (a)";
        QTest::newRow("partial unique index") << "CREATE UNIQUE INDEX ux ON kelda_pcp.q (a, b) WHERE d IS NULL"
                                              << "CREATE UNIQUE INDEX IF NOT EXISTS kelda_pcp.ux ON q (a, b) WHERE d IS NULL"
                                              << "CREATE UNIQUE INDEX IF NOT EXISTS ux ON kelda_pcp.q (a, b) WHERE d IS NULL";
        QTest::newRow("blob") << "CREATE TABLE kelda_pcp.g (id NUMERIC, dados BLOB)"
                              << "CREATE TABLE kelda_pcp.g (id NUMERIC, dados BLOB)"
                              << "CREATE TABLE kelda_pcp.g (id NUMERIC, dados BYTEA)";
    }
    void rewrites()
    {
        QFETCH(QString, statement);
        QFETCH(QString, sqlite);
        QFETCH(QString, postgres);
        QCOMPARE(PlantSchema::rewriteFor(statement, Dialect::Engine::SQLite), QStringList{sqlite});
        QCOMPARE(PlantSchema::rewriteFor(statement, Dialect::Engine::PostgreSQL), QStringList{postgres});
    }

    void splitting()
    {
        const QString script = QStringLiteral("-- a comment; with a semicolon\n"
                                              "INSERT INTO t VALUES ('a;b');\n"
                                              "CREATE FUNCTION f() RETURNS int AS $$ BEGIN RETURN 1; END $$ LANGUAGE plpgsql;\n"
                                              "SELECT 1");
        const QStringList parts = PlantSchema::splitStatements(script);
        QCOMPARE(parts.size(), 3);
        QCOMPARE(parts.at(0), QStringLiteral("INSERT INTO t VALUES ('a;b')"));
        QVERIFY(parts.at(1).contains(QStringLiteral("RETURN 1; END")));
    }

    void tablesAreParsed()
    {
        const auto tables = PlantSchema::tables(QStringLiteral(
            "CREATE TABLE kelda_pcp.quarteio (\n id_quarteio NUMERIC(15) PRIMARY KEY,\n peso NUMERIC(12,3) NOT NULL,\n"
            " PRIMARY KEY (id_quarteio)\n)"));
        QCOMPARE(tables.size(), 1);
        QCOMPARE(tables.first().schema, QStringLiteral("kelda_pcp"));
        QCOMPARE(tables.first().columns.size(), 2);
        QCOMPARE(tables.first().columns.at(1).name, QStringLiteral("peso"));
        QCOMPARE(tables.first().columns.at(1).definition, QStringLiteral("NUMERIC(12,3) NOT NULL"));
    }

    void everyTableExistsAfterCreation_data() { QUARTEIO_ENGINE_ROWS(); }
    void everyTableExistsAfterCreation()
    {
        QFETCH(int, engine);
        TestPlant plant(TestPlant::Engine(engine), TestPlant::Seed::Empty);
        QVERIFY(plant.isAvailable());
        const auto tables = PlantSchema::tables(PlantSchema::resourceText(QStringLiteral("schema.sql")));
        QVERIFY2(tables.size() > 60, "the plant schema holds the module's whole data model");
        for (const auto &t : tables) {
            QStringList columns;
            for (const auto &c : t.columns)
                columns << c.name;
            QSqlQuery q(plant.ownerConnection()); // the password tables are the owner's alone
            QVERIFY2(q.exec(QStringLiteral("SELECT %1 FROM %2.%3 WHERE 1 = 0").arg(columns.join(u','), t.schema, t.name)),
                     qPrintable(t.schema + u'.' + t.name));
        }
        QCOMPARE(PlantSchema::version(plant.connection()), PlantSchema::currentVersion);
        // Running the creator again changes nothing.
        QVERIFY(PlantSchema::createOrUpgrade(plant.ownerConnection()).contains(QStringLiteral("up to date")));
    }

    void upgradeKeepsRows_data() { QUARTEIO_ENGINE_ROWS(); }
    void upgradeKeepsRows()
    {
        QFETCH(int, engine);
        TestPlant plant(TestPlant::Engine(engine), TestPlant::Seed::Empty);
        // An older plant: a table without a column that came later, and one table missing altogether.
        plant.exec(QStringLiteral("INSERT INTO kelda_fis.empresa (codigo_empresa, razao_social) VALUES (1, 'Antiga')"));
        plant.ownerExec(QStringLiteral("DROP TABLE kelda.config_kelda"));
        if (engine == int(TestPlant::Engine::SQLite)) {
            plant.ownerExec(QStringLiteral("ALTER TABLE kelda_fis.empresa DROP COLUMN razao_social"));
        } else {
            plant.ownerExec(QStringLiteral("ALTER TABLE kelda_fis.empresa DROP COLUMN razao_social"));
        }
        const QString said = PlantSchema::createOrUpgrade(plant.ownerConnection());
        QVERIFY2(said.contains(QStringLiteral("kelda_fis.empresa.razao_social")), qPrintable(said));
        QCOMPARE(plant.scalar(QStringLiteral("SELECT COUNT(*) FROM kelda_fis.empresa WHERE codigo_empresa = 1")).toInt(), 1);
        QVERIFY(plant.scalar(QStringLiteral("SELECT razao_social FROM kelda_fis.empresa")).isNull());
        QCOMPARE(plant.scalar(QStringLiteral("SELECT COUNT(*) FROM kelda.config_kelda")).toInt(), 0);
    }

    // An older plant gains the lot's creation trigger, the one-live-record index and its wording.
    void upgradeAddsTheLotTriggerAndThePieceIndex_data() { QUARTEIO_ENGINE_ROWS(); }
    void upgradeAddsTheLotTriggerAndThePieceIndex()
    {
        QFETCH(int, engine);
        TestPlant plant(TestPlant::Engine(engine), TestPlant::Seed::Empty);
        QVERIFY(plant.isAvailable());
        if (engine == int(TestPlant::Engine::SQLite)) {
            plant.ownerExec(QStringLiteral("DROP TRIGGER kelda_pcp.lote_entrada_criacao"));
            plant.ownerExec(QStringLiteral("DROP INDEX kelda_pcp.ux_quarteio_peca_viva"));
        } else {
            plant.ownerExec(QStringLiteral("DROP TRIGGER lote_entrada_criacao ON kelda_pcp.lote_entrada"));
            plant.ownerExec(QStringLiteral("DROP INDEX kelda_pcp.ux_quarteio_peca_viva"));
        }
        plant.exec(QStringLiteral("DELETE FROM kelda.mensagem_erro WHERE id_mensagem_erro IN (20, 21)"));
        plant.exec(QStringLiteral("INSERT INTO kelda_pcp.lote_entrada (id_lote_entrada) VALUES (1)"));
        QVERIFY(plant.scalar(QStringLiteral("SELECT expedido FROM kelda_pcp.lote_entrada WHERE id_lote_entrada = 1")).isNull());
        plant.exec(QStringLiteral("INSERT INTO kelda_pcp.quarteio (id_quarteio, id_registro_abate, banda, tipo_peca) VALUES (1, 7, 1, 1)"));

        PlantSchema::createOrUpgrade(plant.ownerConnection());
        plant.exec(QStringLiteral("INSERT INTO kelda_pcp.lote_entrada (id_lote_entrada) VALUES (2)"));
        QCOMPARE(plant.scalar(QStringLiteral("SELECT expedido FROM kelda_pcp.lote_entrada WHERE id_lote_entrada = 2")).toInt(), 0);
        QVERIFY(!plant.scalar(QStringLiteral("SELECT data_criacao FROM kelda_pcp.lote_entrada WHERE id_lote_entrada = 2")).isNull());
        QVERIFY(!plant.scalar(QStringLiteral("SELECT data_etiqueta FROM kelda_pcp.lote_entrada WHERE id_lote_entrada = 2")).isNull());
        QVERIFY(!plant.scalar(QStringLiteral("SELECT usuario_criacao FROM kelda_pcp.lote_entrada WHERE id_lote_entrada = 2")).isNull());
        QSqlQuery q(plant.connection());
        QVERIFY(!q.exec(QStringLiteral("INSERT INTO kelda_pcp.quarteio (id_quarteio, id_registro_abate, banda, tipo_peca) VALUES (2, 7, 1, 1)")));
        QCOMPARE(plant.scalar(QStringLiteral("SELECT COUNT(*) FROM kelda.mensagem_erro WHERE mensagem = 'Esta Etiqueta já foi lida!'")).toInt(), 2);
    }

    // The sqlite3 shell, with nothing of the module, reads every table and view of the plant, inserts a
    // lot and writes, reads and deletes a session row; a plant of version 1 does so once upgraded. The
    // module's connection does not see the shell's session row, and the lot has its dates but no user.
    void plainSqliteShellUsesThePlant_data()
    {
        QTest::addColumn<bool>("firstVersion");
        QTest::newRow("demo plant") << false;
        QTest::newRow("upgraded version 1 plant") << true;
    }
    void plainSqliteShellUsesThePlant()
    {
        QFETCH(bool, firstVersion);
        const QString shell = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
        QVERIFY2(!shell.isEmpty(), "the sqlite3 program is part of the development set-up");
        TestPlant plant(TestPlant::Engine::SQLite, TestPlant::Seed::Demo);
        if (firstVersion) {
            plant.makeFirstVersionSqlitePlant();
            QVERIFY(PlantSchema::createOrUpgrade(plant.connection()).contains(QStringLiteral("upgraded plant database from version 1")));
            QCOMPARE(PlantSchema::version(plant.connection()), PlantSchema::currentVersion);
        }

        QStringList script;
        QStringList objects;
        for (const QString &schema : SqliteDialect::schemaNames())
            script << QStringLiteral("ATTACH DATABASE '%1' AS %2;").arg(QDir(plant.folder()).filePath(schema + QStringLiteral(".db")), schema);
        for (const QString &schema : QStringList{QStringLiteral("main")} + SqliteDialect::schemaNames()) {
            QSqlQuery q(plant.connection());
            QVERIFY(q.exec(QStringLiteral("SELECT name FROM %1.sqlite_master WHERE type IN ('table', 'view') ORDER BY name").arg(schema)));
            while (q.next())
                objects << schema + QLatin1Char('.') + q.value(0).toString();
        }
        QVERIFY(objects.contains(QStringLiteral("kelda.kelda_session")) && objects.contains(QStringLiteral("kelda_pcp.lote_entrada")));
        for (const QString &object : std::as_const(objects))
            script << QStringLiteral("SELECT 'read', COUNT(*) FROM %1;").arg(object);
        script << QStringLiteral("INSERT INTO kelda_pcp.lote_entrada (id_lote_entrada, numero_caixa, peso) VALUES (990001, 'SHELL', 12.5);")
               << QStringLiteral("SELECT 'lot', coalesce(usuario_criacao, '-'), data_criacao, data_etiqueta, expedido FROM kelda_pcp.lote_entrada "
                                 "WHERE id_lote_entrada = 990001;")
               << QStringLiteral("INSERT INTO kelda.kelda_session (name, c_value, n_value) VALUES ('*BDE*LANGUAGE', '2', 1);")
               << QStringLiteral("SELECT 'session', name, c_value FROM kelda.kelda_session;")
               << QStringLiteral("INSERT INTO kelda.clausula_in (chave, numero) VALUES (7, 1);")
               << QStringLiteral("DELETE FROM kelda.clausula_in WHERE chave = 7;")
               << QStringLiteral("SELECT 'clausula', COUNT(*) FROM kelda.clausula_in;");
        const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
        QProcess sqlite;
        sqlite.start(shell, {QStringLiteral("-bail"), QStringLiteral("-batch"), QDir(plant.folder()).filePath(SqliteDialect::mainFileName())});
        QVERIFY(sqlite.waitForStarted());
        sqlite.write(script.join(QLatin1Char('\n')).toUtf8() + '\n');
        sqlite.closeWriteChannel();
        QVERIFY(sqlite.waitForFinished(60000));
        const QString errors = QString::fromUtf8(sqlite.readAllStandardError());
        QVERIFY2(sqlite.exitCode() == 0 && errors.isEmpty(), qPrintable(errors));
        const QStringList lines = QString::fromUtf8(sqlite.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);

        QCOMPARE(lines.filter(QRegularExpression(QStringLiteral("^read\\|\\d+$"))).size(), objects.size());
        const QStringList lot = lines.filter(QRegularExpression(QStringLiteral("^lot\\|"))).value(0).split(QLatin1Char('|'));
        QCOMPARE(lot.size(), 5);
        QCOMPARE(lot.at(1), QStringLiteral("-"));
        for (const QString &stamp : {lot.at(2), lot.at(3)}) {
            const QDateTime when = QDateTime::fromString(stamp, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
            QVERIFY2(when >= before && when <= QDateTime::currentDateTime().addSecs(1), qPrintable(stamp));
        }
        QCOMPARE(lot.at(4), QStringLiteral("0"));
        QCOMPARE(lines.filter(QRegularExpression(QStringLiteral("^session\\|"))), QStringList{QStringLiteral("session|*BDE*LANGUAGE|2")});
        QVERIFY(lines.contains(QStringLiteral("clausula|0")));
        // The module's own session does not see the shell's row; a lot the module inserts has its user.
        QCOMPARE(plant.scalar(QStringLiteral("SELECT COUNT(*) FROM kelda.kelda_session")).toInt(), 0);
        QCOMPARE(plant.scalar(QStringLiteral("SELECT COUNT(*) FROM kelda.kelda_session_base WHERE name = '*BDE*LANGUAGE'")).toInt(), 1);
        plant.exec(QStringLiteral("INSERT INTO kelda_pcp.lote_entrada (id_lote_entrada, numero_caixa) VALUES (990002, 'MODULE')"));
        QCOMPARE(plant.scalar(QStringLiteral("SELECT usuario_criacao || '|' || expedido || '|' || (data_criacao IS NOT NULL) "
                                             "FROM kelda_pcp.lote_entrada WHERE id_lote_entrada = 990002"))
                     .toString(),
                 plant.sessionUser() + QStringLiteral("|0|1"));
    }

    // An older plant kept the session tables shared by every connection; the upgrade makes them private.
    void upgradeMakesSharedSessionTablesPrivate_data() { QUARTEIO_ENGINE_ROWS(); }
    void upgradeMakesSharedSessionTablesPrivate()
    {
        QFETCH(int, engine);
        TestPlant plant(TestPlant::Engine(engine), TestPlant::Seed::Empty);
        // The older plant's own objects, named as that plant had them.
        plant.ownerExec(QStringLiteral("DROP VIEW kelda.clausula_in"));
        plant.ownerExec(QStringLiteral("CREATE TABLE kelda.clausula_in (chave NUMERIC(10), numero NUMERIC, data TIMESTAMP, caracter VARCHAR(4000))"));
        plant.ownerExec(QStringLiteral("INSERT INTO kelda.clausula_in (chave, numero) VALUES (99, 1)"));
        PlantSchema::createOrUpgrade(plant.ownerConnection());
        plant.exec(QStringLiteral("INSERT INTO kelda.clausula_in (chave, numero) VALUES (99, 2)"));
        QCOMPARE(plant.scalar(QStringLiteral("SELECT SUM(numero) FROM kelda.clausula_in WHERE chave = 99")).toInt(), 2);
        {
            QSqlDatabase other = plant.openAnother(QStringLiteral("other-station"));
            QSqlQuery q(other);
            QVERIFY(q.exec(QStringLiteral("SELECT COUNT(*) FROM kelda.clausula_in")));
            QVERIFY(q.next());
            QCOMPARE(q.value(0).toInt(), 0);
        }
        QSqlDatabase::removeDatabase(QStringLiteral("other-station"));
    }

    // A PostgreSQL plant made before the server kept the session rows private gains it on upgrade: row
    // security on the session tables, views read with the reader's rights, nothing granted to every login,
    // the key and the clean-up immune to the session's search path, the clean-up run as the owner.
    void upgradeMakesTheServerKeepSessionRowsPrivate()
    {
        TestPlant plant(TestPlant::Engine::PostgreSQL, TestPlant::Seed::Empty);
        if (!plant.isAvailable())
            QSKIP("QUARTEIO_TEST_PG is not set");
        const QStringList tables{QStringLiteral("kelda.kelda_session_base"), QStringLiteral("kelda.clausula_in_base"),
                                 QStringLiteral("kelda_fis.inconsistencia_contabilizacao_base")};
        for (const QString &t : tables) {
            plant.ownerExec(QStringLiteral("DROP POLICY IF EXISTS own_session_rows ON %1").arg(t));
            plant.ownerExec(QStringLiteral("ALTER TABLE %1 DISABLE ROW LEVEL SECURITY").arg(t));
            plant.ownerExec(QStringLiteral("GRANT ALL ON %1 TO PUBLIC").arg(t));
        }
        for (const char *view : {"kelda.kelda_session", "kelda.clausula_in", "kelda_fis.inconsistencia_contabilizacao"})
            plant.ownerExec(QStringLiteral("ALTER VIEW %1 RESET (security_invoker)").arg(QLatin1String(view)));
        plant.ownerExec(QStringLiteral("ALTER FUNCTION public.kelda_session_cleanup() SECURITY INVOKER RESET ALL"));
        plant.ownerExec(QStringLiteral("ALTER FUNCTION public.kelda_session_id() RESET ALL"));

        PlantSchema::createOrUpgrade(plant.ownerConnection());
        for (const QString &t : tables) {
            QVERIFY2(plant.ownerScalar(QStringLiteral("SELECT relrowsecurity FROM pg_class WHERE oid = '%1'::regclass").arg(t)).toBool(), qPrintable(t));
            QCOMPARE(plant.ownerScalar(QStringLiteral("SELECT COUNT(*) FROM pg_policy WHERE polrelid = '%1'::regclass AND polcmd = '*' "
                                                 "AND polqual IS NOT NULL AND polwithcheck IS NOT NULL")
                                      .arg(t))
                         .toInt(),
                     1);
            QCOMPARE(plant.ownerScalar(QStringLiteral("SELECT COUNT(*) FROM pg_class c, aclexplode(c.relacl) a WHERE c.oid = '%1'::regclass "
                                                 "AND a.grantee = 0")
                                      .arg(t))
                         .toInt(),
                     0);
        }
        QCOMPARE(plant.ownerScalar(QStringLiteral("SELECT COUNT(*) FROM pg_class WHERE relkind = 'v' AND "
                                             "'security_invoker=true' = ANY(reloptions) AND oid IN ('kelda.kelda_session'::regclass, "
                                             "'kelda.clausula_in'::regclass, 'kelda_fis.inconsistencia_contabilizacao'::regclass)"))
                     .toInt(),
                 3);
        QVERIFY(plant.ownerScalar(QStringLiteral("SELECT prosecdef FROM pg_proc WHERE oid = 'public.kelda_session_cleanup()'::regprocedure")).toBool());
        for (const char *function : {"public.kelda_session_cleanup()", "public.kelda_session_id()"})
            QCOMPARE(plant.ownerScalar(QStringLiteral("SELECT array_to_string(proconfig, ',') FROM pg_proc WHERE oid = '%1'::regprocedure")
                                      .arg(QLatin1String(function)))
                         .toString(),
                     QStringLiteral("search_path=pg_catalog, pg_temp"));
    }

    // The demo's dates follow the day it is seeded, and the ids the station draws next do not collide with
    // the pieces and lots it ships with.
    void demoSeedDatesAndSequences_data() { QUARTEIO_ENGINE_ROWS(); }
    void demoSeedDatesAndSequences()
    {
        QFETCH(int, engine);
        TestPlant plant(TestPlant::Engine(engine), TestPlant::Seed::Demo);
        QVERIFY(plant.isAvailable());
        const QDate hoje = QDate::currentDate();
        auto dia = [&](const QString &sql) { return plant.scalar(sql).toDateTime().date(); };
        QCOMPARE(dia(QStringLiteral("SELECT data_abate FROM kelda_pec.registro_abate WHERE id_registro_abate = 101")), hoje);
        QCOMPARE(dia(QStringLiteral("SELECT data_abate FROM kelda_pec.registro_abate WHERE id_registro_abate = 109")), hoje.addDays(-6));
        QCOMPARE(dia(QStringLiteral("SELECT data_validade FROM kelda_pcp.lote_entrada WHERE id_lote_entrada = 901")), hoje.addDays(29));
        QVERIFY(plant.scalar(QStringLiteral("SELECT COUNT(*) FROM kelda_pcp.quarteio")).toInt() > 0);
        const qint64 quarteio = plant.scalar(QStringLiteral("SELECT MAX(id_quarteio) FROM kelda_pcp.quarteio")).toLongLong();
        const qint64 lote = plant.scalar(QStringLiteral("SELECT MAX(id_lote_entrada) FROM kelda_pcp.lote_entrada")).toLongLong();
        QCOMPARE(plant.scalar(QStringLiteral("SELECT nextval('kelda_pcp.sq_quarteio') FROM dual")).toLongLong(), quarteio + 1);
        QCOMPARE(plant.scalar(QStringLiteral("SELECT nextval('kelda_pcp.sq_lote_entrada') FROM dual")).toLongLong(), lote + 1);
        QCOMPARE(plant.scalar(QStringLiteral("SELECT nextval('kelda_pcp.sq_numero_caixa') FROM dual")).toLongLong(), lote + 1);
        // Sequences of tables the demo leaves empty start at 1.
        QCOMPARE(plant.scalar(QStringLiteral("SELECT nextval('kelda_pcp.sq_producao_automatica') FROM dual")).toLongLong(), 1);
    }

    // The plant tool logs in to PostgreSQL as the address's user, and the demo's user is that login.
    void plantToolLogsInAsTheAddressSays_data() { QUARTEIO_ENGINE_ROWS(); }
    void plantToolLogsInAsTheAddressSays()
    {
        QFETCH(int, engine);
        TestPlant plant(TestPlant::Engine(engine), TestPlant::Seed::None);
        QVERIFY(plant.isAvailable());
        QProcess tool;
        tool.start(QStringLiteral(PLANTDB_TOOL), {plant.address(), QStringLiteral("--demo"), QStringLiteral("--station"), QStringLiteral("ESTACAO09")});
        QVERIFY(tool.waitForFinished(120000));
        QVERIFY2(tool.exitCode() == 0, tool.readAllStandardError().constData());
        const QString expected = engine == int(TestPlant::Engine::SQLite) ? QStringLiteral("demo") : QUrl(plant.address()).userName();
        {
            QSqlDatabase db = PlantConnection::open(plant.address(), QStringLiteral("after-tool"));
            QSqlQuery q(db);
            QVERIFY(q.exec(QStringLiteral("SELECT usuario FROM kelda.usuario_empresa")));
            QVERIFY(q.next());
            QCOMPARE(q.value(0).toString(), expected);
        }
        QSqlDatabase::removeDatabase(QStringLiteral("after-tool"));
    }

    // An older SQLite plant kept its sequences in kelda.kelda_sequence: they carry on from where they were.
    void olderSqliteSequencesCarryOn()
    {
        TestPlant plant(TestPlant::Engine::SQLite, TestPlant::Seed::Empty);
        plant.exec(QStringLiteral("CREATE TABLE kelda.kelda_sequence (name TEXT PRIMARY KEY, value NUMERIC NOT NULL)"));
        plant.exec(QStringLiteral("INSERT INTO kelda.kelda_sequence (name, value) VALUES ('kelda_pcp.sq_quarteio', 41), "
                                  "('kelda_pcp.sq_lote_entrada', 7)"));
        plant.connection().close();
        QVERIFY(QFile::remove(plant.folder() + QStringLiteral("/sequence.db")));
        {
            QSqlDatabase db = PlantConnection::open(plant.address(), QStringLiteral("older"));
            PlantSchema::createOrUpgrade(db);
            QSqlQuery q(db);
            QVERIFY(q.exec(QStringLiteral("SELECT nextval('kelda_pcp.sq_quarteio'), nextval('KELDA_PCP.SQ_LOTE_ENTRADA') FROM dual")));
            QVERIFY(q.next());
            QCOMPARE(q.value(0).toLongLong(), 42);
            QCOMPARE(q.value(1).toLongLong(), 8);
        }
        QSqlDatabase::removeDatabase(QStringLiteral("older"));
    }

    void refusesAForeignDatabase()
    {
        QTemporaryDir dir;
        PlantSchema::createSqliteFolder(dir.path());
        {
            QSqlDatabase db = PlantConnection::open(QStringLiteral("sqlite:") + dir.path(), QStringLiteral("foreign"));
            QSqlQuery(db).exec(QStringLiteral("CREATE TABLE main.clientes (id INTEGER)"));
            try {
                PlantSchema::createOrUpgrade(db);
                QFAIL("a database with tables of its own is not a plant");
            } catch (const DataError &e) {
                QVERIFY(e.message().contains(QStringLiteral("not a plant database")));
            }
            QSqlQuery q(db);
            q.exec(QStringLiteral("SELECT COUNT(*) FROM kelda.sqlite_master"));
            q.next();
            QCOMPARE(q.value(0).toInt(), 0); // nothing was written
        }
        QSqlDatabase::removeDatabase(QStringLiteral("foreign"));
    }

    void clearMessagesForBadPlaces_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("expected");
        QTest::newRow("missing folder") << "sqlite:/nonexistent/plant" << "does not exist";
        QTest::newRow("folder without the main file") << "sqlite:/tmp" << "is not a plant database";
        QTest::newRow("unknown scheme") << "mysql://x/y" << "expected sqlite:FOLDER or postgresql://";
        QTest::newRow("no database name") << "postgresql://u:secret@127.0.0.1:1/" << "names no database";
        QTest::newRow("server that refuses") << "postgresql://u:secret@127.0.0.1:1/plant" << "refused the connection";
    }
    void clearMessagesForBadPlaces()
    {
        QFETCH(QString, address);
        QFETCH(QString, expected);
        try {
            PlantConnection::open(address, QStringLiteral("bad"));
            QFAIL("expected a failure");
        } catch (const DataError &e) {
            QVERIFY2(e.message().contains(expected), qPrintable(e.message()));
            QVERIFY2(!e.message().contains(QStringLiteral("secret")), "a password never appears in a message");
        }
        QVERIFY(!QSqlDatabase::contains(QStringLiteral("bad"))); // nothing half-open stays behind
    }

    void folderThatCannotBeWritten()
    {
        QTemporaryFile file;
        QVERIFY(file.open());
        // A folder below a plain file can never be made, whoever runs the test.
        try {
            PlantSchema::createSqliteFolder(file.fileName() + QStringLiteral("/plant"));
            QFAIL("expected a failure");
        } catch (const DataError &e) {
            QVERIFY(e.message().contains(QStringLiteral("Cannot create the plant database folder")));
        }
    }

    // The tool makes a station login with the password it reads from standard input: a member of the
    // station role with a SCRAM verifier and nothing else; run again it gives the login a new password.
    void addStationMakesAStationLogin()
    {
        if (!TestPlant::postgresAvailable())
            QSKIP("PostgreSQL rows skipped: QUARTEIO_TEST_PG is not set");
        TestPlant plant(TestPlant::Engine::PostgreSQL, TestPlant::Seed::Empty);
        const QString login = QStringLiteral("linha_%1").arg(QCoreApplication::applicationPid());
        plant.ownerExec(QStringLiteral("DROP ROLE IF EXISTS %1").arg(login));
        const QString verifier = QStringLiteral("SELECT rolpassword FROM pg_authid WHERE rolname = '%1'").arg(login);
        // A password with quotes, a backslash and dollar quoting reaches the verifier as typed.
        const QByteArray senha = "a'b\\c$$;-- \"x\"";
        QCOMPARE(addStation(plant, QStringLiteral("Linha_%1").arg(QCoreApplication::applicationPid()), senha + "\n"), QString());
        const QString first = plant.ownerScalar(verifier).toString();
        QVERIFY2(first.startsWith(QStringLiteral("SCRAM-SHA-256$")), qPrintable(first));
        QCOMPARE(plant.ownerScalar(QStringLiteral("SELECT rolcanlogin AND NOT (rolsuper OR rolcreaterole OR rolcreatedb OR rolreplication "
                                                  "OR rolbypassrls) FROM pg_roles WHERE rolname = '%1'").arg(login)).toBool(), true);
        QCOMPARE(plant.ownerScalar(QStringLiteral("SELECT string_agg(pg_get_userbyid(roleid), ',') FROM pg_auth_members "
                                                  "WHERE member = '%1'::regrole").arg(login)).toString(), QStringLiteral("quarteio_station"));
        // The login works as a station: it reads the plant and may not change what the plant is made of.
        {
            QSqlDatabase db = PlantConnection::open(plant.address(), QStringLiteral("linha"), login);
            QSqlQuery q(db);
            QVERIFY2(q.exec(QStringLiteral("SELECT COUNT(*) FROM kelda_pcp.quarteio")), qPrintable(q.lastError().text()));
            QVERIFY(!q.exec(QStringLiteral("CREATE TABLE kelda.intrusa (a integer)")));
        }
        QSqlDatabase::removeDatabase(QStringLiteral("linha"));
        QCOMPARE(addStation(plant, login, "outra\r\n"), QString());
        const QString second = plant.ownerScalar(verifier).toString();
        QVERIFY(second.startsWith(QStringLiteral("SCRAM-SHA-256$")) && second != first);
        plant.ownerExec(QStringLiteral("DROP ROLE %1").arg(login));
    }

    // Names that are not a plain login of a station, roles that are not station logins, and a missing
    // password are refused: nothing is made and no existing role's password changes.
    void addStationRefuses_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QStringList>("extra");
        QTest::addColumn<QString>("said");
        const QString plain = QStringLiteral("cannot be a station login");
        const QString other = QStringLiteral("is not a station login");
        QTest::newRow("statement in the name") << "x\"; DROP ROLE quarteio_owner; --" << QByteArray("s\n") << QStringList() << plain;
        QTest::newRow("quote in the name") << "linha'1" << QByteArray("s\n") << QStringList() << plain;
        QTest::newRow("space in the name") << "linha 1" << QByteArray("s\n") << QStringList() << plain;
        QTest::newRow("starts with a digit") << "1linha" << QByteArray("s\n") << QStringList() << plain;
        QTest::newRow("longer than the server keeps") << QString(64, QLatin1Char('a')) << QByteArray("s\n") << QStringList() << plain;
        QTest::newRow("the server's own prefix") << "pg_linha" << QByteArray("s\n") << QStringList() << plain;
        QTest::newRow("the owner role") << "quarteio_owner" << QByteArray("s\n") << QStringList() << plain;
        QTest::newRow("the station role, other case") << "QUARTEIO_STATION" << QByteArray("s\n") << QStringList() << plain;
        QTest::newRow("an administrator's login") << "{admin}" << QByteArray("s\n") << QStringList() << other;
        QTest::newRow("a station with other powers") << "{powers}" << QByteArray("s\n") << QStringList() << other;
        QTest::newRow("empty password") << "{new}" << QByteArray("\n") << QStringList() << "needs a password";
        QTest::newRow("nothing on standard input") << "{new}" << QByteArray() << QStringList() << "needs a password";
        QTest::newRow("two readers of standard input") << "{new}" << QByteArray("s\n") << QStringList{"--role-password-stdin"}
                                                       << "both read standard input";
    }
    void addStationRefuses()
    {
        if (!TestPlant::postgresAvailable())
            QSKIP("PostgreSQL rows skipped: QUARTEIO_TEST_PG is not set");
        QFETCH(QString, name);
        QFETCH(QByteArray, input);
        QFETCH(QStringList, extra);
        QFETCH(QString, said);
        TestPlant plant(TestPlant::Engine::PostgreSQL, TestPlant::Seed::Empty);
        const QString pid = QString::number(QCoreApplication::applicationPid());
        const QString powers = QStringLiteral("poderes_") + pid;
        plant.ownerExec(QStringLiteral("DROP ROLE IF EXISTS %1").arg(powers));
        plant.ownerExec(QStringLiteral("CREATE ROLE %1 LOGIN CREATEDB IN ROLE quarteio_station").arg(powers));
        name.replace(QLatin1String("{admin}"), QUrl(TestPlant::postgresServer()).userName());
        name.replace(QLatin1String("{powers}"), powers);
        name.replace(QLatin1String("{new}"), QStringLiteral("nova_") + pid);
        // The roles a row could touch (other tests make and drop roles of their own meanwhile).
        const QString roles = QStringLiteral("SELECT string_agg(rolname || ':' || coalesce(rolpassword, '-'), ',' ORDER BY rolname) FROM pg_authid "
                                             "WHERE rolname IN ('quarteio_owner', 'quarteio_station', '%1', '%2', 'nova_%3')")
                                  .arg(QUrl(TestPlant::postgresServer()).userName(), powers, pid);
        const QString before = plant.ownerScalar(roles).toString();
        const QString error = addStation(plant, name, input, extra);
        QVERIFY2(error.contains(said), qPrintable(error));
        QCOMPARE(plant.ownerScalar(roles).toString(), before);
        plant.ownerExec(QStringLiteral("DROP ROLE %1").arg(powers));
    }

private:
    // Runs the tool's --add-station; the error it printed, empty when it succeeded.
    static QString addStation(TestPlant &plant, const QString &name, const QByteArray &input, const QStringList &extra = {})
    {
        QProcess tool;
        tool.start(QStringLiteral(PLANTDB_TOOL), QStringList{plant.address(), QStringLiteral("--add-station"), name} + extra);
        tool.write(input);
        tool.closeWriteChannel();
        if (!tool.waitForFinished(120000))
            return QStringLiteral("the tool did not finish");
        if (tool.exitCode() == 0)
            return {}; // the server's notices of an upgrade go to standard error too
        const QString error = QString::fromUtf8(tool.readAllStandardError());
        return error.isEmpty() ? QStringLiteral("failed without a word") : error;
    }
};

QTEST_GUILESS_MAIN(TstPlantSchema)
#include "tst_plantschema.moc"
