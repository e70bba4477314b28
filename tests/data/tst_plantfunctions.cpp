// The plant's stored routines answer the same on SQLite (registered on the connection) and on
// PostgreSQL (created by the schema script), on the demo plant.
#include "DataError.h"
#include "DemoSupervisor.h"
#include "PasswordHash.h"
#include "PlantSchema.h"
#include "Query.h"
#include "TestPlant.h"
#include "U_Datamodule_Library.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

class TstPlantFunctions : public QObject
{
    Q_OBJECT

private:
    AttachedPlant m_env;
    std::unique_ptr<TestPlant> m_stationPlant;

    bool attach()
    {
        QFETCH(int, engine);
        return m_env.open(TestPlant::Engine(engine), TestPlant::Seed::Demo);
    }

    static QString value(const QString &sql)
    {
        Query q;
        q.setSql(sql);
        q.open();
        return q.field(0).asString();
    }

    // The role-password check and its table: on the server only the plant's owner may reach them.
    QString asOwner(const QString &sql) { return m_env.plant->ownerScalar(sql).toString(); }

    QString roleColumn(const QString &column)
    {
        return m_env.plant->ownerScalar(QStringLiteral("SELECT %1 FROM kelda.kelda_role WHERE role_name = 'PAPEL_TESTE'").arg(column)).toString();
    }

private slots:
    void initTestCase() { qputenv("QUARTEIO_SETTINGS", QByteArray("/nonexistent/quarteio.ini")); }
    void cleanup() { m_env.reset(); }
    void cleanupTestCase() { m_stationPlant.reset(); }

    void answers_data()
    {
        QTest::addColumn<int>("engine");
        QTest::addColumn<QStringList>("setup");
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("expected");
        const QList<std::tuple<const char *, QStringList, QString, QString>> cases{
            {"company unset", {}, "SELECT pkg_kelda_get_empresa() FROM dual", ""},
            {"company set", {"SELECT pkg_kelda_set_empresa(1) FROM dual"}, "SELECT pkg_kelda_get_empresa() FROM dual", "1"},
            {"user may work for the company", {}, "SELECT permissao_empresa(1) FROM dual", "1"},
            {"user may not work for another", {}, "SELECT permissao_empresa(2) FROM dual", "0"},
            {"gross weight, film packaging", {}, "SELECT peso_bruto_produto(3001, 55) FROM dual", "55.2"},
            {"gross weight, box packaging", {}, "SELECT peso_bruto_produto(3002, 18) FROM dual", "19.3"},
            {"gross weight, unknown product", {}, "SELECT peso_bruto_produto(9999, 18) FROM dual", ""},
            {"known error worded", {}, "SELECT pkg_erro_mensagem_pkg('ERROR: duplicate key value violates unique constraint x') FROM dual",
             "Operação não permitida! O registro já existe no banco de dados."},
            {"unknown error: empty wording", {}, "SELECT pkg_erro_mensagem_pkg('algo estranho') FROM dual", ""},
            {"unknown error: message itself", {}, "SELECT pkg_erro_mensagem_erro('algo estranho') FROM dual", "algo estranho"},
            {"lot variable default", {}, "SELECT pkg_lote_entrada_get_v_cancelando_impressao() FROM dual", "0"},
            {"lot variable set",
             {"SELECT pkg_lote_entrada_set_v_motivo_nao_impressao('sem papel') FROM dual"},
             "SELECT pkg_lote_entrada_get_v_motivo_nao_impressao() FROM dual",
             "sem papel"},
            {"order never started", {}, "SELECT pkg_historico_horas_tabela_pcp_situacao_tabela_pcp(999) FROM dual", "Não Iniciada"},
            {"order paused",
             {"SELECT pkg_historico_horas_tabela_pcp_iniciar(999) FROM dual", "SELECT pkg_historico_horas_tabela_pcp_pausar(999) FROM dual"},
             "SELECT pkg_historico_horas_tabela_pcp_situacao_tabela_pcp(999) FROM dual",
             "Pausada"},
            {"order closed",
             {"SELECT pkg_historico_horas_tabela_pcp_iniciar(999) FROM dual", "SELECT pkg_historico_horas_tabela_pcp_encerrar(999) FROM dual"},
             "SELECT pkg_historico_horas_tabela_pcp_situacao_tabela_pcp(999) FROM dual",
             "Encerrada"},
        };
        for (int engine : {int(TestPlant::Engine::SQLite), int(TestPlant::Engine::PostgreSQL)}) {
            if (engine == int(TestPlant::Engine::PostgreSQL) && !TestPlant::postgresAvailable())
                continue;
            for (const auto &[name, setup, sql, expected] : cases)
                QTest::addRow("%s-%s", TestPlant::engineName(TestPlant::Engine(engine)), name) << engine << setup << sql << expected;
        }
    }
    void answers()
    {
        QVERIFY(attach());
        QFETCH(QStringList, setup);
        QFETCH(QString, sql);
        QFETCH(QString, expected);
        for (const QString &s : setup)
            value(s);
        QCOMPARE(value(sql), expected);
    }

    void packageStateBelongsToItsConnection_data() { QUARTEIO_ENGINE_ROWS(); }
    void packageStateBelongsToItsConnection()
    {
        QVERIFY(attach());
        value(QStringLiteral("SELECT pkg_kelda_set_empresa(1) FROM dual"));
        {
            QSqlDatabase other = m_env.plant->openAnother(QStringLiteral("other-station"));
            QSqlQuery q(other);
            QVERIFY(q.exec(QStringLiteral("SELECT pkg_kelda_get_empresa() FROM dual")));
            QVERIFY(q.next());
            QVERIFY(q.value(0).isNull()); // another station's session has its own company
        }
        QSqlDatabase::removeDatabase(QStringLiteral("other-station"));
        // Attaching the same connection again (a second hand-over) keeps the session's state.
        m_env.dm->Database1->close();
        m_env.dm->Database1->attach(m_env.plant->connection());
        QCOMPARE(value(QStringLiteral("SELECT pkg_kelda_get_empresa() FROM dual")), QStringLiteral("1"));
    }

    void currentAccountMovementGetsItsId_data() { QUARTEIO_ENGINE_ROWS(); }
    void currentAccountMovementGetsItsId()
    {
        QVERIFY(attach());
        value(QStringLiteral("SELECT pkg_kelda_set_empresa(1) FROM dual"));
        const QString before = value(QStringLiteral("SELECT COUNT(*) FROM kelda_pcp.conta_corrente_lote"));
        Query q;
        q.setSql(QStringLiteral("SELECT pkg_conta_corrente_lote_incluir(:a1, :a2, :a3, :a4, :a5, :a6, :a7, :a8, :a9, :a10, :a11, "
                                ":a12, :a13, :a14, :a15, :a16, :a17) id FROM dual"));
        for (const QString &name : q.paramNames())
            q.paramByName(name).setAsFloat(1);
        q.paramByName(QStringLiteral("a9")).setAsString(QStringLiteral("0000000100007"));
        q.paramByName(QStringLiteral("a10")).setAsDateTime(QDateTime::currentDateTime());
        q.paramByName(QStringLiteral("a14")).setAsString(QStringLiteral("E"));
        q.paramByName(QStringLiteral("a15")).setAsString(QStringLiteral("teste"));
        q.paramByName(QStringLiteral("a16")).setAsString(QStringLiteral("e"));
        q.open();
        QVERIFY(q.field(0).asFloat() > 0);
        QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM kelda_pcp.conta_corrente_lote")).toInt(), before.toInt() + 1);
    }

    // Role passwords keep a slow salted hash; an older SHA-256 one still opens and is replaced as it does.
    void rolePasswordHashes_data() { QUARTEIO_ENGINE_ROWS(); }
    void rolePasswordHashes()
    {
        QVERIFY(attach());
        const QString salt = PasswordHash::newSalt();
        m_env.plant->ownerExec(QStringLiteral("INSERT INTO kelda.kelda_role (role_name, salt, password_hash) VALUES ('PAPEL_TESTE', '%1', '%2')")
                              .arg(salt, PasswordHash::hash(salt, QStringLiteral("certa"))));
        QVERIFY_THROWS_EXCEPTION(DataError, asOwner(QStringLiteral("SELECT kelda_set_role('PAPEL_TESTE', 'errada') FROM dual")));
        QCOMPARE(roleColumn(QStringLiteral("salt")), salt); // a wrong password changes nothing

        QCOMPARE(asOwner(QStringLiteral("SELECT kelda_set_role('papel_teste', 'certa') FROM dual")), QStringLiteral("1"));
        const QString renewed = roleColumn(QStringLiteral("password_hash"));
        QVERIFY2(renewed.startsWith(QStringLiteral("$2a$10$")), qPrintable(renewed));
        QVERIFY(roleColumn(QStringLiteral("salt")).isEmpty());
        QVERIFY(PasswordHash::verify(QStringLiteral("certa"), renewed)); // both sides read the same format
        QVERIFY(!PasswordHash::verify(QStringLiteral("errada"), renewed));
        QCOMPARE(asOwner(QStringLiteral("SELECT kelda_set_role('PAPEL_TESTE', 'certa') FROM dual")), QStringLiteral("1"));
        QVERIFY_THROWS_EXCEPTION(DataError, asOwner(QStringLiteral("SELECT kelda_set_role('PAPEL_TESTE', 'errada') FROM dual")));

        // A hash made here opens on the server too.
        m_env.plant->ownerExec(QStringLiteral("UPDATE kelda.kelda_role SET password_hash = '%1' WHERE role_name = 'PAPEL_TESTE'")
                              .arg(PasswordHash::make(QStringLiteral("nova"))));
        QCOMPARE(asOwner(QStringLiteral("SELECT kelda_set_role('PAPEL_TESTE', 'nova') FROM dual")), QStringLiteral("1"));
    }

    // Only bcrypt opens a role: a stored hash of another crypt(3) method, or none, is refused on both engines
    // even with the password it was made from ("x").
    void otherHashMethodsRefused_data()
    {
        QTest::addColumn<int>("engine");
        QTest::addColumn<QString>("stored");
        const QList<QPair<const char *, QString>> hashes{
            {"MD5-crypt", QStringLiteral("$1$abcdefgh$znAnv9M.XU2pRYfmSs46h/")},
            {"SHA-256-crypt", QStringLiteral("$5$abcdefgh$sI6g8tHKrJ6RX7w.YoN9B7a/5wK5jYEOMmMnt3tPl0/")},
            {"SHA-512-crypt", QStringLiteral("$6$abcdefgh$D7W7qyozKBT.t6FD3DVYHvADbIO0eSyI4.p20LaEUjro8PqTGYYo/EQcuNjhFbzo9Yg5ir1KIEqFY/yJpgFph0")},
            {"yescrypt", QStringLiteral("$y$j9T$abcdefghijklmnop$xxI14acrF4kcY59GsyqJ1DqdhVdc9N0f1.omTKnq.61")},
            {"DES", QStringLiteral("abiQ6Ep3EYTHc")},
            {"empty", QString()},
        };
        for (TestPlant::Engine e : TestPlant::engines())
            for (const auto &h : hashes)
                QTest::addRow("%s %s", TestPlant::engineName(e), h.first) << int(e) << h.second;
    }
    void otherHashMethodsRefused()
    {
        QFETCH(QString, stored);
        QVERIFY(!PasswordHash::verify(QStringLiteral("x"), stored));
        QVERIFY(!PasswordHash::verify(QStringLiteral("x"), stored, QStringLiteral("ab")));
        if (!attach())
            QSKIP("engine not available");
        m_env.plant->ownerExec(QStringLiteral("INSERT INTO kelda.kelda_role (role_name, salt, password_hash) VALUES ('PAPEL_TESTE', '', '%1')").arg(stored));
        QVERIFY_THROWS_EXCEPTION(DataError, asOwner(QStringLiteral("SELECT kelda_set_role('PAPEL_TESTE', 'x') FROM dual")));
        QCOMPARE(roleColumn(QStringLiteral("password_hash")), stored); // nothing renewed from it
    }

    // A role not found is refused by the same check as a wrong password: the stand-in hash is worked
    // through, so the refusal takes as long.
    void unknownRoleCostsAWrongPassword()
    {
        TestPlant plant(TestPlant::Engine::SQLite, TestPlant::Seed::Empty);
        plant.exec(QStringLiteral("INSERT INTO kelda.kelda_role (role_name, salt, password_hash) VALUES ('PAPEL_TESTE', '', '%1')")
                       .arg(PasswordHash::make(QStringLiteral("certa"))));
        QSqlQuery q(plant.connection());
        int before = PasswordHash::standInCount();
        QVERIFY(!q.exec(QStringLiteral("SELECT kelda_set_role('NINGUEM', 'certa')")));
        QCOMPARE(q.lastError().databaseText(), QStringLiteral("invalid password for role NINGUEM"));
        QCOMPARE(PasswordHash::standInCount(), before + 1);
        before = PasswordHash::standInCount();
        QVERIFY(!q.exec(QStringLiteral("SELECT kelda_set_role('PAPEL_TESTE', 'errada')")));
        QCOMPARE(q.lastError().databaseText(), QStringLiteral("invalid password for role PAPEL_TESTE"));
        QCOMPARE(PasswordHash::standInCount(), before); // its own hash was checked
    }

    // On the server, a login that is not the owner cannot run the check at all: it would let anyone guess
    // role passwords. A role not found is worked through the stand-in hash there too.
    void rolePasswordCheckNotForEveryLogin()
    {
        if (!TestPlant::postgresAvailable())
            QSKIP("PostgreSQL rows skipped: QUARTEIO_TEST_PG is not set");
        TestPlant plant(TestPlant::Engine::PostgreSQL, TestPlant::Seed::Empty);
        plant.ownerExec(QStringLiteral("SET track_functions = 'all'"));
        plant.ownerExec(QStringLiteral("BEGIN"));
        QCOMPARE(plant.ownerScalar(QStringLiteral("SELECT kelda.kelda_check_role_password('NINGUEM', 'x')")).toBool(), false);
        QCOMPARE(plant.ownerScalar(QStringLiteral("SELECT pg_stat_get_xact_function_calls('public.crypt(text,text)'::regprocedure)")).toInt(), 1);
        plant.ownerExec(QStringLiteral("COMMIT"));

        plant.ownerExec(QStringLiteral("DO $$ BEGIN CREATE ROLE kelda_intruso LOGIN; "
                                  "EXCEPTION WHEN duplicate_object OR unique_violation THEN NULL; END $$"));
        plant.ownerExec(QStringLiteral("GRANT USAGE ON SCHEMA kelda TO kelda_intruso"));
        plant.ownerExec(QStringLiteral("SET ROLE kelda_intruso"));
        QSqlQuery q(plant.ownerConnection());
        const bool ran = q.exec(QStringLiteral("SELECT kelda.kelda_check_role_password('KELDA_USER', 'x')"));
        const QString error = q.lastError().text();
        plant.ownerExec(QStringLiteral("RESET ROLE"));
        QVERIFY(!ran);
        QVERIFY2(error.contains(QStringLiteral("permission denied")), qPrintable(error));
    }

    // The demo supervisor's role password is a SCRAM verifier even where the server would still make MD5.
    void demoSupervisorIsScram()
    {
        if (!TestPlant::postgresAvailable())
            QSKIP("PostgreSQL rows skipped: QUARTEIO_TEST_PG is not set");
        TestPlant plant(TestPlant::Engine::PostgreSQL, TestPlant::Seed::Empty);
        plant.ownerExec(QStringLiteral("DROP ROLE IF EXISTS supervisor"));
        plant.ownerExec(QStringLiteral("SET password_encryption = 'md5'"));
        QSqlDatabase db = plant.ownerConnection();
        QVERIFY(!DemoSupervisor::create(db).isEmpty());
        const QString verifier = plant.ownerScalar(QStringLiteral("SELECT rolpassword FROM pg_authid WHERE rolname = 'supervisor'")).toString();
        plant.ownerExec(QStringLiteral("DROP ROLE supervisor"));
        QVERIFY2(verifier.startsWith(QStringLiteral("SCRAM-SHA-256$")), qPrintable(verifier));
    }

    // A station logs in with its own login, a member of the plant's station role: it reads and writes the
    // plant's rows, draws its sequences and runs its functions, and can neither read the password tables,
    // run the password check, change what the plant is made of, nor reach the owner's rights.
    void stationLoginRights_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("read a plant table") << "SELECT COUNT(*) FROM kelda_pcp.quarteio" << true;
        QTest::newRow("write a plant row") << "UPDATE kelda_ven.layout_exp SET ativo = ativo" << true;
        QTest::newRow("add and remove a row") << "WITH n AS (INSERT INTO kelda_pcp.lote_entrada (id_lote_entrada) VALUES (990001) RETURNING 1) "
                                                 "DELETE FROM kelda_pcp.lote_entrada WHERE id_lote_entrada = 990001" << true;
        QTest::newRow("draw a sequence") << "SELECT nextval('kelda_pcp.sq_quarteio')" << true;
        QTest::newRow("run a plant function") << "SELECT pkg_kelda_set_empresa(1) FROM dual" << true;
        QTest::newRow("write its session rows") << "INSERT INTO kelda.clausula_in (chave, numero) VALUES (5, 1)" << true;
        QTest::newRow("take the suite role by membership") << "SELECT kelda_set_role('KELDA_USER') FROM dual" << true;
        QTest::newRow("read the schema version") << "SELECT version FROM kelda.schema_version" << true;
        QTest::newRow("a temporary table of its session") << "CREATE TEMP TABLE rascunho (a integer)" << true;
        QTest::newRow("read the role password hashes") << "SELECT password_hash FROM kelda.kelda_role" << false;
        QTest::newRow("read the user password hashes") << "SELECT password_hash FROM kelda.kelda_user" << false;
        QTest::newRow("write a role password hash") << "INSERT INTO kelda.kelda_role (role_name, salt, password_hash) VALUES ('X', '', 'y')"
                                                    << false;
        QTest::newRow("guess a role password") << "SELECT kelda.kelda_check_role_password('KELDA_USER', 'x')" << false;
        QTest::newRow("guess through the password form") << "SELECT kelda_set_role('KELDA_USER', 'x') FROM dual" << false;
        QTest::newRow("change the schema version") << "UPDATE kelda.schema_version SET version = 99" << false;
        QTest::newRow("create a table in a plant schema") << "CREATE TABLE kelda.intrusa (a integer)" << false;
        QTest::newRow("create a function in public") << "CREATE FUNCTION public.upper(a integer) RETURNS integer LANGUAGE sql AS 'SELECT a'"
                                                     << false;
        QTest::newRow("replace a plant function") << "CREATE OR REPLACE FUNCTION public.kelda_user() RETURNS text LANGUAGE sql "
                                                     "AS $$ SELECT 'outro'::text $$" << false;
        QTest::newRow("create a schema") << "CREATE SCHEMA intrusa" << false;
        QTest::newRow("alter a plant table") << "ALTER TABLE kelda_pcp.quarteio ADD COLUMN intrusa integer" << false;
        QTest::newRow("drop a plant table") << "DROP TABLE kelda_pcp.quarteio" << false;
        QTest::newRow("empty a plant table at once") << "TRUNCATE kelda_pcp.quarteio" << false;
        QTest::newRow("restart a sequence") << "ALTER SEQUENCE kelda_pcp.sq_quarteio RESTART" << false;
        QTest::newRow("take the owner's role") << "SET ROLE quarteio_owner" << false;
        QTest::newRow("grant itself the owner's role") << "GRANT quarteio_owner TO quarteio_test_station" << false;
        QTest::newRow("make a login") << "CREATE ROLE intrusa LOGIN" << false;
        QTest::newRow("open the password table to all") << "GRANT SELECT ON kelda.kelda_role TO PUBLIC" << false;
    }
    void stationLoginRights()
    {
        if (!TestPlant::postgresAvailable())
            QSKIP("PostgreSQL rows skipped: QUARTEIO_TEST_PG is not set");
        QFETCH(QString, sql);
        QFETCH(bool, allowed);
        if (!m_stationPlant) {
            // One plant for every row: a refused statement changes nothing, an allowed one nothing the next needs.
            m_stationPlant = std::make_unique<TestPlant>(TestPlant::Engine::PostgreSQL, TestPlant::Seed::Demo);
            m_stationPlant->ownerExec(QStringLiteral("DO $$ BEGIN CREATE ROLE kelda_user NOLOGIN; "
                                                     "EXCEPTION WHEN duplicate_object OR unique_violation THEN NULL; END $$"));
            m_stationPlant->ownerExec(QStringLiteral("GRANT quarteio_station TO kelda_user"));
            m_stationPlant->ownerExec(QStringLiteral("GRANT kelda_user TO quarteio_test_station"));
        }
        TestPlant &plant = *m_stationPlant;
        QCOMPARE(plant.scalar(QStringLiteral("SELECT session_user")).toString(), QStringLiteral("quarteio_test_station"));
        QSqlQuery q(plant.connection());
        const bool ran = q.exec(sql);
        const QString error = q.lastError().text();
        plant.exec(QStringLiteral("RESET ROLE"));
        QVERIFY2(ran == allowed, qPrintable(ran ? QStringLiteral("ran") : error));
        if (!allowed) // refused for want of the right, not for some other fault of the statement
            QVERIFY2(q.lastError().nativeErrorCode() == QLatin1String("42501"), qPrintable(error));
    }

    // What a station may do comes from the role alone: the station login owns nothing and has no powers of
    // its own, and every object of the plant belongs to the owner role.
    void stationOwnsNothing()
    {
        if (!TestPlant::postgresAvailable())
            QSKIP("PostgreSQL rows skipped: QUARTEIO_TEST_PG is not set");
        TestPlant plant(TestPlant::Engine::PostgreSQL, TestPlant::Seed::Demo);
        const QString station = QStringLiteral("(SELECT oid FROM pg_roles WHERE rolname = session_user)");
        QCOMPARE(plant.scalar(QStringLiteral("SELECT rolsuper OR rolcreaterole OR rolcreatedb OR rolbypassrls FROM pg_roles "
                                             "WHERE rolname = session_user")).toBool(), false);
        QCOMPARE(plant.scalar(QStringLiteral("SELECT COUNT(*) FROM pg_class WHERE relowner = %1").arg(station)).toInt(), 0);
        QCOMPARE(plant.scalar(QStringLiteral("SELECT COUNT(*) FROM pg_proc WHERE proowner = %1").arg(station)).toInt(), 0);
        QCOMPARE(plant.scalar(QStringLiteral("SELECT COUNT(*) FROM pg_namespace WHERE nspowner = %1").arg(station)).toInt(), 0);
        const QString plantObjects = QStringLiteral("FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
                                                    "WHERE n.nspname LIKE 'kelda%' AND c.relkind IN ('r', 'v', 'S')");
        QVERIFY(plant.scalar(QStringLiteral("SELECT COUNT(*) ") + plantObjects).toInt() > 50);
        QCOMPARE(plant.scalar(QStringLiteral("SELECT COUNT(*) ") + plantObjects
                              + QStringLiteral(" AND pg_get_userbyid(c.relowner) <> 'quarteio_owner'")).toInt(), 0);
        QCOMPARE(plant.scalar(QStringLiteral("SELECT COUNT(*) FROM pg_namespace WHERE nspname LIKE 'kelda%' "
                                             "AND pg_get_userbyid(nspowner) <> 'quarteio_owner'")).toInt(), 0);
        QCOMPARE(plant.scalar(QStringLiteral("SELECT pg_get_userbyid(proowner) FROM pg_proc WHERE proname = 'kelda_check_role_password'")).toString(),
                 QStringLiteral("quarteio_owner"));
        // Creating the plant again (an upgrade) keeps it so, and the station's rights with it.
        PlantSchema::createOrUpgrade(plant.ownerConnection());
        QCOMPARE(plant.scalar(QStringLiteral("SELECT COUNT(*) FROM kelda_pcp.quarteio")).toInt() > 0, true);
    }

    // A station that took the suite's role still answers with its login as the current user, and cannot
    // read the role hashes; the password check works for it all the same.
    void takenRoleKeepsTheLoginAsUser()
    {
        if (!TestPlant::postgresAvailable())
            QSKIP("PostgreSQL rows skipped: QUARTEIO_TEST_PG is not set");
        TestPlant plant(TestPlant::Engine::PostgreSQL, TestPlant::Seed::Empty);
        plant.ownerExec(QStringLiteral("DO $$ BEGIN CREATE ROLE kelda_user NOLOGIN; "
                                  "EXCEPTION WHEN duplicate_object OR unique_violation THEN NULL; END $$"));
        plant.ownerExec(QStringLiteral("GRANT USAGE ON SCHEMA kelda TO kelda_user"));
        plant.ownerExec(QStringLiteral("GRANT SELECT ON public.dual TO kelda_user"));
        plant.ownerExec(QStringLiteral("GRANT EXECUTE ON FUNCTION kelda.kelda_check_role_password(text, text) TO kelda_user"));
        plant.ownerExec(QStringLiteral("INSERT INTO kelda.kelda_role (role_name, salt, password_hash) VALUES ('KELDA_USER', '', '%1')")
                       .arg(PasswordHash::make(QStringLiteral("segredo"))));
        const QString login = plant.ownerScalar(QStringLiteral("SELECT session_user")).toString();
        QCOMPARE(plant.ownerScalar(QStringLiteral("SELECT kelda_set_role('KELDA_USER', 'segredo') FROM dual")).toInt(), 1);
        QCOMPARE(plant.ownerScalar(QStringLiteral("SELECT current_user")).toString(), QStringLiteral("kelda_user"));
        QCOMPARE(plant.ownerScalar(QStringLiteral("SELECT kelda_user() FROM dual")).toString(), login);
        QSqlQuery q(plant.ownerConnection());
        QVERIFY(!q.exec(QStringLiteral("SELECT COUNT(*) FROM kelda.kelda_role")));
        QVERIFY(q.lastError().text().contains(QStringLiteral("permission denied")));
        QVERIFY(q.exec(QStringLiteral("SELECT kelda.kelda_check_role_password('KELDA_USER', 'segredo')")) && q.next());
        QVERIFY(q.value(0).toBool());
        plant.ownerExec(QStringLiteral("RESET ROLE"));
    }
};

QTEST_GUILESS_MAIN(TstPlantFunctions)
#include "tst_plantfunctions.moc"
