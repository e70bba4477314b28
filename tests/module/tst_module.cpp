// The module's lifecycle: the host's session hand-over, the language, the clock check before the
// list screen, and the connection the module makes by itself when no host has attached one.
#include "C_PesquisaGlobal.h"
#include "DataError.h"
#include "ModalRecorder.h"
#include "ModalRunner.h"
#include "PasswordHash.h"
#include "Query.h"
#include "Quarteio.h"
#include "RotinasBD.h"
#include "TestPlant.h"
#include "U_Datamodule_Library.h"
#include "U_Erro.h"

#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QScopeGuard>
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

class TstModule : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_settingsDir;

    static void writeSession(TestPlant &plant, const QList<std::tuple<QString, QString, int>> &rows)
    {
        QSqlQuery q(plant.connection());
        q.prepare(QStringLiteral("INSERT INTO kelda.kelda_session (name, c_value, n_value) VALUES (?, ?, ?)"));
        for (const auto &[name, value, order] : rows) {
            q.addBindValue(name);
            q.addBindValue(value);
            q.addBindValue(order);
            QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
        }
    }

    void writeSettings(const QString &server, const QString &rolePassword)
    {
        QFile f(m_settingsDir.filePath(QStringLiteral("quarteio.ini")));
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QStringLiteral("[database]\nserver_name=%1\nuser_name=demo\nrole_password=%2\n").arg(server, rolePassword).toUtf8());
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner); // it holds a password
    }

    static void storeRolePassword(TestPlant &plant, const QString &password)
    {
        const QString salt = PasswordHash::newSalt();
        plant.exec(QStringLiteral("INSERT INTO kelda.kelda_role (role_name, salt, password_hash) VALUES ('KELDA_USER', '%1', '%2')")
                       .arg(salt, PasswordHash::hash(salt, password)));
    }

private slots:
    void initTestCase()
    {
        qputenv("QUARTEIO_SETTINGS", m_settingsDir.filePath(QStringLiteral("quarteio.ini")).toUtf8());
        qputenv("ClientName", "ESTACAO01"); // the work station the test plant's devices are set up for
    }

    void cleanup()
    {
        Quarteio::LibExit();
        ModalRunner::clearHandler();
        Quarteio::localClock = [] { return QDateTime::currentDateTime(); };
    }

    void startupTouchesNoDatabase()
    {
        writeSettings(QStringLiteral("sqlite:/nonexistent"), QString());
        Quarteio::Startup();
        QVERIFY(DataModule_Library);
        QCOMPARE(DataModule_Library->Database1->state(), Database::State::Detached);
        QCOMPARE(QLocale().dateFormat(QLocale::ShortFormat), QStringLiteral("dd/MM/yyyy"));
        Quarteio::LibExit();
        QVERIFY(!DataModule_Library);
    }

    // A translation file that is there but cannot be read (a folder of that name cannot be read even
    // by root) fails the start-up at load: the failure waits for the first export, and the retry
    // completes the start-up without making a second copy of what the failed one made.
    void unreadableTranslationFileAtLoad()
    {
        QTemporaryDir exeDir;
        QVERIFY(QDir(exeDir.path()).mkdir(QStringLiteral("traducaodevexpress.ini")));
        qputenv("QUARTEIO_EXE_DIR", exeDir.path().toUtf8());
        const auto restore = qScopeGuard([] { qunsetenv("QUARTEIO_EXE_DIR"); });
        TestPlant plant(TestPlant::Engine::SQLite, TestPlant::Seed::Empty);

        Quarteio::StartupAtLoad(); // as the library's loading runs it: nothing escapes
        QVERIFY(!DataModule_Library);
        TF_PesquisaGlobal *const lookup = F_PesquisaGlobal;
        TF_Erro *const errorDialog = F_Erro;
        QVERIFY(lookup && errorDialog);
        QVERIFY_THROWS_EXCEPTION(DataError, Quarteio::DBSync(&plant.connection()));

        QVERIFY(QDir(exeDir.path()).rmdir(QStringLiteral("traducaodevexpress.ini")));
        Quarteio::DBSync(&plant.connection());
        QCOMPARE(Quarteio::state(), Quarteio::State::Attached);
        QCOMPARE(F_PesquisaGlobal, lookup);
        QCOMPARE(F_Erro, errorDialog);
        int lookups = 0;
        for (QWidget *w : QApplication::topLevelWidgets())
            lookups += qobject_cast<TF_PesquisaGlobal *>(w) != nullptr;
        QCOMPARE(lookups, 1);
    }

    // A failed load that no export got to see is still reported, by LibExit, after it freed what
    // the start-up made.
    void failedLoadReportedByLibExit()
    {
        QTemporaryDir exeDir;
        QVERIFY(QDir(exeDir.path()).mkdir(QStringLiteral("traducaodevexpress.ini")));
        qputenv("QUARTEIO_EXE_DIR", exeDir.path().toUtf8());
        const auto restore = qScopeGuard([] { qunsetenv("QUARTEIO_EXE_DIR"); });
        Quarteio::StartupAtLoad();
        QVERIFY_THROWS_EXCEPTION(DataError, Quarteio::LibExit());
        QVERIFY(!F_PesquisaGlobal && !F_Erro && !DataModule_Library);
    }

    void sessionHandOver_data()
    {
        QTest::addColumn<int>("engine");
        QTest::addColumn<QStringList>("rows"); // name|value|order
        QTest::addColumn<QStringList>("params");
        QTest::addColumn<int>("language");
        const QList<std::tuple<const char *, QStringList, QStringList, int>> cases{
            {"in order of n_value",
             {"*BDE*LANGUAGE|3|2", "*BDE*SERVER NAME|X|1", "*BDE*USER NAME|demo|3"},
             {"SERVER NAME=X", "LANGUAGE=3", "USER NAME=demo"},
             3},
            {"duplicate names: first wins",
             {"*BDE*LANGUAGE|2|1", "*BDE*LANGUAGE|3|2"},
             {"LANGUAGE=2", "LANGUAGE=3"},
             2},
            {"empty table", {}, {}, 1},
            {"language not a number", {"*BDE*LANGUAGE|ingles|1"}, {"LANGUAGE=ingles"}, 1},
            {"language out of range", {"*BDE*LANGUAGE|7|1"}, {"LANGUAGE=7"}, 1},
            {"empty value kept, name not trimmed", {"*BDE* SQLQRYMODE||1"}, {" SQLQRYMODE="}, 1},
            {"only rows that start with the marker",
             {"x*BDE*LANGUAGE|3|1", "*bde*LANGUAGE|3|2", "*BDE*OPEN MODE|READ/WRITE|3"},
             {"OPEN MODE=READ/WRITE"},
             1},
        };
        for (int engine : {int(TestPlant::Engine::SQLite), int(TestPlant::Engine::PostgreSQL)}) {
            if (engine == int(TestPlant::Engine::PostgreSQL) && !TestPlant::postgresAvailable())
                continue;
            for (const auto &[name, rows, params, language] : cases)
                QTest::addRow("%s-%s", TestPlant::engineName(TestPlant::Engine(engine)), name) << engine << rows << params << language;
        }
    }
    void sessionHandOver()
    {
        QFETCH(int, engine);
        QFETCH(QStringList, rows);
        QFETCH(QStringList, params);
        QFETCH(int, language);
        TestPlant plant(TestPlant::Engine(engine), TestPlant::Seed::Empty);
        QList<std::tuple<QString, QString, int>> session;
        for (const QString &r : rows) {
            const QStringList p = r.split(u'|');
            session.append({p.at(0), p.at(1), p.at(2).toInt()});
        }
        writeSession(plant, session);
        const int foreignRows = int(std::count_if(rows.cbegin(), rows.cend(), [](const QString &r) { return !r.startsWith(QLatin1String("*BDE*")); }));

        Quarteio::Startup();
        Quarteio::DBSync(&plant.connection());
        QCOMPARE(DataModule_Library->Database1->params(), params);
        QCOMPARE(DataModule_Library->siLangDispatcher_Main->activeLanguage(), language);
        QCOMPARE(DataModule_Library->Database1->state(), Database::State::Attached);
        // The rows were consumed; rows of other owners stay.
        QCOMPARE(plant.scalar(QStringLiteral("SELECT COUNT(*) FROM kelda.kelda_session")).toInt(), foreignRows);

        // A second hand-over without new rows empties the list; the attachment still works.
        Quarteio::DBSync(&plant.connection());
        QCOMPARE(DataModule_Library->Database1->params(), QStringList());
        QCOMPARE(DataModule_Library->siLangDispatcher_Main->activeLanguage(), 1);
        QCOMPARE(plant.scalar(QStringLiteral("SELECT COUNT(*) FROM dual")).toInt(), 1);
        QVERIFY(DataServidor().isValid());
    }

    void clockBounds_data()
    {
        QTest::addColumn<int>("offsetSeconds");
        QTest::addColumn<bool>("opens");
        QTest::newRow("same time") << 0 << true;
        QTest::newRow("local exactly 3 h ahead") << 3 * 3600 << true;
        QTest::newRow("local exactly 3 h behind") << -3 * 3600 << true;
        QTest::newRow("local 3 h 01 ahead") << 3 * 3600 + 60 << false;
        QTest::newRow("local 3 h 01 behind") << -(3 * 3600 + 60) << false;
        QTest::newRow("local 3 h and a second ahead") << 3 * 3600 + 1 << false;
    }
    void clockBounds()
    {
        QFETCH(int, offsetSeconds);
        QFETCH(bool, opens);
        const QDateTime server(QDate(2026, 12, 15), QTime(23, 30, 0));
        QCOMPARE(Quarteio::ClockWithinBounds(server, server.addSecs(offsetSeconds)), opens);
    }

    void clockCheckBeforeTheListScreen_data()
    {
        QTest::addColumn<int>("offsetSeconds");
        QTest::addColumn<bool>("warned");
        QTest::newRow("clocks agree") << 0 << false;
        QTest::newRow("local 5 h ahead") << 5 * 3600 << true;
        QTest::newRow("local 5 h behind") << -5 * 3600 << true;
    }
    void clockCheckBeforeTheListScreen()
    {
        QFETCH(int, offsetSeconds);
        QFETCH(bool, warned);
        TestPlant plant(TestPlant::Engine::SQLite, TestPlant::Seed::Demo);
        Quarteio::Startup();
        Quarteio::DBSync(&plant.connection());
        Quarteio::localClock = [offsetSeconds] { return QDateTime::currentDateTime().addSecs(offsetSeconds); };
        {
            ModalRecorder modal; // the list screen, if shown, is closed at once
            Quarteio::ExFQuarteio(true);
            // Either the warning alone, with no list screen after it, or the list screen alone.
            if (warned) {
                QCOMPARE(modal.classes(), QStringList{QStringLiteral("QMessageBox")});
                QCOMPARE(modal.texts(), QStringList{Quarteio::kClockWarning});
                QCOMPARE(modal.shown.first().icon, QMessageBox::Warning);
            } else {
                QCOMPARE(modal.classes(), QStringList{QStringLiteral("TF_Quarteio")});
            }
        }
        // The module stays usable for the next call.
        Quarteio::localClock = [] { return QDateTime::currentDateTime(); };
        ModalRecorder modal;
        Quarteio::ExFQuarteio(true);
        QCOMPARE(modal.classes(), QStringList{QStringLiteral("TF_Quarteio")});
    }

    void serverClockFailureRaisesToTheHost()
    {
        writeSettings(QString(), QString());
        Quarteio::Startup(); // no DBSync and no configured server: reading the clock must fail, not pass
        QVERIFY_THROWS_EXCEPTION(DataError, Quarteio::ExFQuarteio(true));
    }

    void standAloneConnection()
    {
        TestPlant plant(TestPlant::Engine::SQLite, TestPlant::Seed::Empty);
        storeRolePassword(plant, QStringLiteral("segredo-do-papel"));
        writeSettings(plant.address(), QStringLiteral("segredo-do-papel"));
        Quarteio::Startup();
        Database *db = DataModule_Library->Database1;
        QCOMPARE(db->paramValue(QStringLiteral("DEFAULT COMPANY")), QStringLiteral("1"));
        QVERIFY(!db->params().join(u'\n').contains(QStringLiteral("segredo-do-papel")));

        // A query before any hand-over makes the module connect by itself and set the session up.
        QCOMPARE(EmpresaAtual(), QVariant(1));
        QCOMPARE(db->state(), Database::State::Connected);
        QCOMPARE(UsuarioAtual(), QStringLiteral("demo"));

        // The host's hand-over drops that connection and attaches the host's.
        Quarteio::DBSync(&plant.connection());
        QCOMPARE(db->state(), Database::State::Attached);
        QVERIFY(!QSqlDatabase::connectionNames().join(u',').contains(QStringLiteral("quarteio-Data_Base")));
    }

    void standAloneWithAWrongRolePassword()
    {
        TestPlant plant(TestPlant::Engine::SQLite, TestPlant::Seed::Empty);
        storeRolePassword(plant, QStringLiteral("certo"));
        writeSettings(plant.address(), QStringLiteral("errado"));
        Quarteio::Startup();
        try {
            DataServidor();
            QFAIL("the role must refuse a wrong password");
        } catch (const DataError &e) {
            QVERIFY2(e.message().contains(QStringLiteral("invalid password for role KELDA_USER")), qPrintable(e.message()));
            QVERIFY(!e.message().contains(QStringLiteral("errado")));
        }
        // The connection stays open; the statements after the failing one did not run.
        QCOMPARE(DataModule_Library->Database1->state(), Database::State::Connected);
        QVERIFY(DataServidor().isValid());
    }
};

QTEST_MAIN(TstModule)
#include "tst_module.moc"
