// A plant connection that drops under the module: the server ends the session while it is idle or in the
// middle of a transaction. The statement after it works on a reopened connection set up as before, a
// transaction that lost its connection fails as a whole and rolls back quietly, and statements kept
// prepared are prepared again. Both the host's connection handed over and the module's own are covered.
#include "DataError.h"
#include "Database.h"
#include "Query.h"
#include "RotinasBD.h"
#include "Sql.h"
#include "TestPlant.h"

#include <QThread>
#include <QtTest>

#include <functional>

namespace {

enum class Mode { Attached, Own };

// The name the module's routines (the error wording among them) run their queries under.
const QString kBase = QStringLiteral("Data_Base");

// What the connection's category said while a capture was installed: its level and its text.
struct Logged
{
    QtMsgType type;
    QString text;
};

QList<Logged> &logged()
{
    static QList<Logged> lines;
    return lines;
}

// Collects the lines of one category for as long as it lives; every other line goes on as before.
class LogCapture
{
public:
    explicit LogCapture(const char *category)
    {
        s_category = category;
        logged().clear();
        s_previous = qInstallMessageHandler(&LogCapture::handle);
    }
    ~LogCapture() { qInstallMessageHandler(s_previous); }

private:
    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &text)
    {
        if (context.category && qstrcmp(context.category, s_category) == 0) {
            logged().append({type, text});
            return;
        }
        s_previous(type, context, text);
    }

    static inline const char *s_category = nullptr;
    static inline QtMessageHandler s_previous = nullptr;
};

} // namespace

class TstReconnect : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TestPlant> m_plant;
    std::unique_ptr<Database> m_db;
    QSqlDatabase m_checker; // another session, to see what the plant holds
    int m_connects = 0;

    static void addRows(const QStringList &variants = {QString()})
    {
        QTest::addColumn<int>("engine");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("variant");
        for (TestPlant::Engine e : TestPlant::engines()) {
            for (Mode m : {Mode::Attached, Mode::Own}) {
                for (const QString &v : variants) {
                    const QString name = QStringLiteral("%1-%2%3").arg(QLatin1String(TestPlant::engineName(e)),
                                                                       m == Mode::Attached ? QStringLiteral("attached") : QStringLiteral("own"),
                                                                       v.isEmpty() ? QString() : QLatin1Char('-') + v);
                    QTest::newRow(qPrintable(name)) << int(e) << int(m) << v;
                }
            }
        }
    }

    bool postgres() const { return m_plant->connection().driverName() == QLatin1String("QPSQL"); }

    // The host hands its connection over and then sets the session's company; the module's own connection
    // is set up by its after-connect routine, with another company.
    void openStation()
    {
        QFETCH(int, engine);
        QFETCH(int, mode);
        m_plant = std::make_unique<TestPlant>(TestPlant::Engine(engine), TestPlant::Seed::Empty);
        QVERIFY(m_plant->isAvailable());
        m_checker = m_plant->openAnother(QStringLiteral("reconnect-checker"));
        m_db = std::make_unique<Database>(kBase);
        if (Mode(mode) == Mode::Attached) {
            m_db->attach(m_plant->connection());
            m_plant->exec(QStringLiteral("SELECT pkg_kelda_set_empresa(4) FROM dual"));
            return;
        }
        m_db->setParams({QStringLiteral("SERVER NAME=") + m_plant->address(), QStringLiteral("USER NAME=") + m_plant->sessionUser()});
        m_db->afterConnect = [this](Database &db) {
            ++m_connects;
            Query q(db.databaseName());
            q.setSql(QStringLiteral("SELECT set_nls_parameters() FROM dual"));
            q.execSql();
            q.setSql(QStringLiteral("SELECT pkg_kelda_set_empresa(:e) FROM dual"));
            q.paramByName(QStringLiteral("e")).setAsInteger(3);
            q.execSql();
        };
    }

    QVariant value(const QString &sql)
    {
        Query q(kBase);
        q.setSql(sql);
        q.open();
        return q.field(0).value();
    }

    void insertCompany(int code)
    {
        Query q(kBase);
        q.setSql(QStringLiteral("INSERT INTO kelda_fis.empresa (codigo_empresa, razao_social) VALUES (:c, :n)"));
        q.paramByName(QStringLiteral("c")).setAsInteger(code);
        q.paramByName(QStringLiteral("n")).setAsString(QStringLiteral("Empresa %1").arg(code));
        q.execSql();
    }

    QList<int> companiesInPlant()
    {
        QSqlQuery q(m_checker);
        if (!q.exec(QStringLiteral("SELECT codigo_empresa FROM kelda_fis.empresa ORDER BY codigo_empresa")))
            throw DataError(q.lastError().text());
        QList<int> codes;
        while (q.next())
            codes << q.value(0).toInt();
        return codes;
    }

    // The server ends the module's session, as a restart or an administrator would; the wait is over once
    // its process is gone. SQLite has no server to end it: the connection is closed under the module.
    void cut(qint64 backend)
    {
        if (!postgres()) {
            QSqlDatabase::database(m_db->connectionName(), false).close();
            return;
        }
        QVERIFY(Sql::scalar(m_checker, QStringLiteral("SELECT pg_terminate_backend(CAST(? AS integer))"), {backend}).toBool());
        for (int i = 0; i < 1000; ++i) {
            if (!Sql::hasRow(m_checker, QStringLiteral("SELECT 1 FROM pg_stat_activity WHERE pid = ?"), {backend}))
                return;
            QThread::msleep(5);
        }
        QFAIL("the terminated session is still listed after 5 seconds");
    }

    qint64 backend() { return postgres() ? value(QStringLiteral("SELECT pg_backend_pid() FROM dual")).toLongLong() : 0; }

    QVariantList column(const QString &sql)
    {
        Query q(kBase);
        q.setSql(sql);
        q.open();
        QVariantList values;
        for (q.first(); !q.eof(); q.next())
            values << q.field(0).value();
        return values;
    }

    void run(const QString &sql, const QVariant &value = QVariant())
    {
        Query q(kBase);
        q.setSql(sql);
        if (value.isValid())
            q.paramByName(QStringLiteral("v")).setValue(value.typeId() == QMetaType::QString ? FieldType::String : FieldType::Float, value);
        q.execSql();
    }

    static QString failureOf(const std::function<void()> &statement)
    {
        try {
            statement();
        } catch (const DataError &e) {
            return e.message();
        }
        return QString();
    }

    // What the session holds, written through the module before the loss; checked after it.
    void writeSessionState(const QString &kind)
    {
        if (kind == QLatin1String("in-list-refused")) {
            InsereClausulaIn(99, QVariant(5.0));
            InsereClausulaIn(99, QVariant(7.0));
        } else if (kind == QLatin1String("in-list")) {
            InsereClausulaIn(99, QVariant(5.0));
            InsereClausulaIn(99, QVariant(7.0));
            InsereClausulaIn(2, QVariant(QStringLiteral("A")));
            InsereClausulaIn(1, QVariant(3.0));
            LimpaClausulaIn(1);
            // Undone by its rollback (of the transaction, of a savepoint), so not written again either.
            m_db->startTransaction();
            LimpaClausulaIn(99);
            InsereClausulaIn(99, QVariant(9.0));
            m_db->rollback();
            Transaction outer(*m_db);
            {
                Transaction inner(*m_db);
                LimpaClausulaIn(2);
            }
            outer.commit();
        } else if (kind == QLatin1String("package-variables")) {
            run(QStringLiteral("SELECT pkg_lote_entrada_set_v_cancelando_impressao(:v) FROM dual"), 1.0);
            run(QStringLiteral("SELECT pkg_lote_entrada_set_v_motivo_nao_impressao(:v) FROM dual"), QStringLiteral("sem ribbon"));
            run(QStringLiteral("SELECT pkg_lote_entrada_set_v_motivo_nao_impressao(:v) FROM dual"), QStringLiteral("papel acabou"));
        } else if (kind == QLatin1String("temp-table")) {
            run(QStringLiteral("CREATE TEMP TABLE pesagem_pendente (peso numeric)"));
            run(QStringLiteral("INSERT INTO pesagem_pendente (peso) VALUES (12.5)"));
            QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM pesagem_pendente")).toInt(), 1);
        } else {
            run(QStringLiteral("SELECT pkg_inconsistencia_contabil_registrar(1, 'CTB', 'NF', '123', 'conta sem saldo') FROM dual"));
        }
    }

    // The lost session's temporary rows cannot come back: the first statement that uses them says so, in
    // the plant's wording of a lost connection, instead of finding nothing; from then on it starts anew.
    void expectLostTemporaryRows(const QString &statement, const QString &table)
    {
        const QString said = failureOf([&] { run(statement); });
        QVERIFY2(said.contains(QLatin1String("server closed the connection")) && said.contains(table), qPrintable(said));
        QCOMPARE(MensagemErroPkg(said), QStringLiteral("A conexão com o banco de dados foi perdida. Verifique a rede e tente novamente."));
    }

    // The first statement after the loss, one of the three ways statements reach the connection.
    void runFirst(const QString &variant)
    {
        if (variant == QLatin1String("query")) {
            Query q(kBase);
            q.setSql(QStringLiteral("SELECT CAST(:um AS integer) + 1 FROM dual"));
            q.paramByName(QStringLiteral("um")).setAsInteger(1);
            q.open();
            QCOMPARE(q.field(0).asInteger(), 2);
        } else if (variant == QLatin1String("transaction")) {
            m_db->startTransaction();
            insertCompany(905);
            m_db->commit();
            QCOMPARE(companiesInPlant(), QList<int>{905});
        } else {
            QCOMPARE(Sql::scalar(m_db->connection(), QStringLiteral("SELECT CAST(? AS integer) + 1 FROM dual"), {41}).toInt(), 42);
        }
    }

private slots:
    // The connection's life shows in its own category: the loss once, with why, then the reopening once,
    // and nothing that names the plant's address.
    void lossAndReopenAreLogged_data() { addRows(); }
    void lossAndReopenAreLogged()
    {
        openStation();
        QCOMPARE(value(QStringLiteral("SELECT 1 FROM dual")).toInt(), 1);
        const qint64 pid = backend();
        QList<Logged> lines;
        {
            LogCapture capture("quarteio.data.connection");
            cut(pid);
            QCOMPARE(value(QStringLiteral("SELECT 2 FROM dual")).toInt(), 2);
            QCOMPARE(value(QStringLiteral("SELECT 3 FROM dual")).toInt(), 3);
            lines = logged();
        }
        QStringList said;
        for (const Logged &l : std::as_const(lines))
            said << QString::number(int(l.type)) + QLatin1Char(' ') + l.text;
        QVERIFY2(lines.size() == 2, qPrintable(said.join(QLatin1String(" | "))));
        QCOMPARE(lines[0].type, QtWarningMsg);
        QVERIFY2(lines[0].text.startsWith(QLatin1String("connection to Data_Base lost: ")), qPrintable(lines[0].text));
        QVERIFY2(lines[0].text.size() > QStringLiteral("connection to Data_Base lost: ").size(), qPrintable(lines[0].text));
        QCOMPARE(lines[1].type, QtInfoMsg);
        QCOMPARE(lines[1].text, QStringLiteral("connection to Data_Base reopened"));
        for (const Logged &l : std::as_const(lines))
            QVERIFY2(!l.text.contains(m_plant->address()), qPrintable(l.text));
    }

    void initTestCase() { qputenv("QUARTEIO_SETTINGS", QByteArray("/nonexistent/quarteio.ini")); }

    void cleanup()
    {
        m_db.reset();
        m_checker.close();
        m_checker = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("reconnect-checker"));
        m_plant.reset();
        m_connects = 0;
    }

    void idleLossReopensSetUpAsBefore_data() { addRows({QStringLiteral("query"), QStringLiteral("transaction"), QStringLiteral("sql")}); }
    void idleLossReopensSetUpAsBefore()
    {
        QFETCH(int, mode);
        QFETCH(QString, variant);
        openStation();
        const QString user = value(QStringLiteral("SELECT kelda_user() FROM dual")).toString();
        const QString oldKey = value(QStringLiteral("SELECT kelda_session_id() FROM dual")).toString();
        Query row(kBase);
        row.setSql(QStringLiteral("INSERT INTO kelda.kelda_session (name, c_value, n_value) VALUES ('RECONNECT', 'antes', 1)"));
        row.execSql();

        cut(backend());
        runFirst(variant);

        QCOMPARE(value(QStringLiteral("SELECT kelda_user() FROM dual")).toString(), user);
        const QString newKey = value(QStringLiteral("SELECT kelda_session_id() FROM dual")).toString();
        QVERIFY(newKey != oldKey);
        // The session tables answer for the new session: the old one's rows are not its own.
        QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM kelda.kelda_session")).toInt(), 0);
        row.setSql(QStringLiteral("INSERT INTO kelda.kelda_session (name, c_value, n_value) VALUES ('RECONNECT', 'depois', 2)"));
        row.execSql();
        QCOMPARE(value(QStringLiteral("SELECT c_value FROM kelda.kelda_session WHERE name = 'RECONNECT'")).toString(), QStringLiteral("depois"));

        if (Mode(mode) == Mode::Own) {
            QCOMPARE(m_connects, 2);
            QCOMPARE(value(QStringLiteral("SELECT pkg_kelda_get_empresa() FROM dual")).toInt(), 3);
        }
        if (!postgres())
            return;
        // The company the host set after handing the connection over, and the ended session's rows
        // removed as on any connect.
        if (Mode(mode) == Mode::Attached)
            QCOMPARE(value(QStringLiteral("SELECT pkg_kelda_get_empresa() FROM dual")).toInt(), 4);
        QCOMPARE(Sql::scalar(m_checker, QStringLiteral("SELECT COUNT(*) FROM kelda.kelda_session_base WHERE sessao = ?"), {oldKey}).toInt(), 0);
        if (Mode(mode) == Mode::Attached) // the host's own handle is the reopened connection
            QCOMPARE(m_plant->scalar(QStringLiteral("SELECT kelda_session_id()")).toString(), newKey);
    }

    void sessionStateAfterLoss_data()
    {
        addRows({QStringLiteral("in-list"), QStringLiteral("in-list-refused"), QStringLiteral("package-variables"), QStringLiteral("temp-table"),
                 QStringLiteral("plant-temp")});
    }
    void sessionStateAfterLoss()
    {
        QFETCH(int, mode);
        QFETCH(QString, variant);
        openStation();
        if (variant == QLatin1String("temp-table") && postgres())
            QSKIP("PostgreSQL does not prepare a CREATE statement: there a query makes no table, the plant's routines do");
        writeSessionState(variant);
        if (QTest::currentTestFailed())
            return;

        cut(backend());

        if (variant == QLatin1String("in-list")) {
            QCOMPARE(column(QStringLiteral("SELECT numero FROM kelda.clausula_in WHERE chave = 99 ORDER BY numero")), (QVariantList{5.0, 7.0}));
            QCOMPARE(column(QStringLiteral("SELECT caracter FROM kelda.clausula_in WHERE chave = 2")), QVariantList{QStringLiteral("A")});
            QCOMPARE(column(QStringLiteral("SELECT numero FROM kelda.clausula_in WHERE chave = 1")), QVariantList{});
            // Written once more, not once per reopen.
            cut(backend());
            QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM kelda.clausula_in")).toInt(), 3);
        } else if (variant == QLatin1String("in-list-refused")) {
            // The plant refuses the second row on the new connection: a list written again in part would
            // answer wrong, so the statement that found the connection lost says the session's state is gone.
            int rows = 0;
            m_db->beforeStatement = [&rows](const QString &statement) {
                if (statement.startsWith(QLatin1String("INSERT INTO KELDA.CLAUSULA_IN")) && ++rows == 2)
                    throw DataError(QStringLiteral("permission denied for view clausula_in"));
            };
            const QString said = failureOf([this] { value(QStringLiteral("SELECT 1 FROM dual")); });
            m_db->beforeStatement = nullptr;
            QVERIFY2(said.contains(QLatin1String("server closed the connection")) && said.contains(QLatin1String("could not be set again")),
                     qPrintable(said));
            QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM kelda.clausula_in WHERE chave = 99")).toInt(), 0);
        } else if (variant == QLatin1String("package-variables")) {
            QCOMPARE(value(QStringLiteral("SELECT pkg_lote_entrada_get_v_motivo_nao_impressao() FROM dual")).toString(), QStringLiteral("papel acabou"));
            QCOMPARE(value(QStringLiteral("SELECT pkg_lote_entrada_get_v_cancelando_impressao() FROM dual")).toInt(), 1);
            // The company the host (or the module's own connection) set, and then the one the module sets.
            QCOMPARE(value(QStringLiteral("SELECT pkg_kelda_get_empresa() FROM dual")).toInt(), Mode(mode) == Mode::Own ? 3 : 4);
            run(QStringLiteral("SELECT pkg_kelda_set_empresa(:v) FROM dual"), 8.0);
            cut(backend());
            QCOMPARE(value(QStringLiteral("SELECT pkg_kelda_get_empresa() FROM dual")).toInt(), 8);
        } else if (variant == QLatin1String("temp-table")) {
            expectLostTemporaryRows(QStringLiteral("SELECT COUNT(*) FROM pesagem_pendente"), QStringLiteral("pesagem_pendente"));
            run(QStringLiteral("CREATE TEMP TABLE pesagem_pendente (peso numeric)"));
            run(QStringLiteral("INSERT INTO pesagem_pendente (peso) VALUES (3)"));
            QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM pesagem_pendente")).toInt(), 1);
        } else {
            expectLostTemporaryRows(QStringLiteral("SELECT pkg_inconsistencia_contabil_grava_inconsistencia() FROM dual"),
                                    QStringLiteral("inconsistencia_contabil_pendente"));
            QCOMPARE(value(QStringLiteral("SELECT pkg_inconsistencia_contabil_grava_inconsistencia() FROM dual")).toInt(), 0);
            writeSessionState(variant);
            QCOMPARE(value(QStringLiteral("SELECT pkg_inconsistencia_contabil_grava_inconsistencia() FROM dual")).toInt(), 1);
        }
    }

    void lossInsideTransactionRollsBackWhole_data() { addRows({QStringLiteral("statement"), QStringLiteral("commit")}); }
    void lossInsideTransactionRollsBackWhole()
    {
        QFETCH(QString, variant);
        openStation();
        const qint64 pid = backend();
        InsereClausulaIn(99, QVariant(5.0));
        m_db->startTransaction();
        insertCompany(901);
        InsereClausulaIn(99, QVariant(6.0));
        cut(pid);

        QString said;
        try {
            if (variant == QLatin1String("commit"))
                m_db->commit();
            else
                insertCompany(902);
        } catch (const DataError &e) {
            said = e.message();
        }
        // The operator is told in the plant's wording, looked up before the rollback as the station does.
        QVERIFY2(said.contains(QLatin1String("server closed the connection")), qPrintable(said));
        QCOMPARE(MensagemErroPkg(said), QStringLiteral("A conexão com o banco de dados foi perdida. Verifique a rede e tente novamente."));
        // Nothing is written in the transaction's place until it is rolled back.
        QVERIFY(m_db->inTransaction());
        QVERIFY_THROWS_EXCEPTION(DataError, insertCompany(903));
        QVERIFY_THROWS_EXCEPTION(DataError, m_db->commit());
        QVERIFY_THROWS_NO_EXCEPTION(m_db->rollback());
        QVERIFY(!m_db->inTransaction());
        QCOMPARE(companiesInPlant(), QList<int>{});
        // The IN-list as it stood before the transaction, on the connection that replaced the lost one.
        QCOMPARE(column(QStringLiteral("SELECT numero FROM kelda.clausula_in WHERE chave = 99")), QVariantList{5.0});

        m_db->startTransaction();
        insertCompany(904);
        m_db->commit();
        QCOMPARE(companiesInPlant(), QList<int>{904});
    }

    void serverAwayThenBack_data() { addRows(); }
    void serverAwayThenBack()
    {
        openStation();
        if (!postgres())
            QSKIP("SQLite opens a file on this computer: there is no server to be away");
        QFETCH(int, mode);
        QCOMPARE(value(QStringLiteral("SELECT 1 FROM dual")).toInt(), 1);
        QSqlDatabase handle = QSqlDatabase::database(m_db->connectionName(), false);
        const int port = handle.port();
        cut(backend());
        handle.setPort(1); // nothing listens there: the server is away

        QString said;
        try {
            value(QStringLiteral("SELECT 1 FROM dual"));
        } catch (const DataError &e) {
            said = e.message();
        }
        QVERIFY2(said.contains(QLatin1String("server closed the connection")), qPrintable(said));
        QVERIFY_THROWS_EXCEPTION(DataError, m_db->startTransaction());
        QVERIFY(!m_db->inTransaction());

        handle.setPort(port);
        m_db->startTransaction();
        insertCompany(920);
        m_db->commit();
        QCOMPARE(companiesInPlant(), QList<int>{920});
        QCOMPARE(value(QStringLiteral("SELECT pkg_kelda_get_empresa() FROM dual")).toInt(), Mode(mode) == Mode::Own ? 3 : 4);
    }

    void hostRowsLostBeforeTheyAreRead_data()
    {
        QTest::addColumn<int>("engine");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("variant");
        for (TestPlant::Engine e : TestPlant::engines())
            QTest::newRow(TestPlant::engineName(e)) << int(e) << int(Mode::Attached) << QString();
    }
    void hostRowsLostBeforeTheyAreRead()
    {
        openStation();
        // The host writes its session rows on the connection it has handed over; that session ends before
        // they are read.
        const QString row = QStringLiteral("INSERT INTO kelda.kelda_session (name, c_value, n_value) VALUES ('*BDE*LANGUAGE', '2', 1)");
        m_plant->exec(row);
        cut(backend());

        const QString said = failureOf([] { CopiaParametrosSessao(); });
        QVERIFY2(said.contains(QLatin1String("server closed the connection")) && said.contains(QLatin1String("host wrote")), qPrintable(said));

        // Handed over again with its rows, they are read.
        m_plant->exec(row);
        m_db->attach(m_plant->connection());
        QCOMPARE(CopiaParametrosSessao(), QStringLiteral("LANGUAGE=2\n"));
    }

    void keptStatementPreparedAgain_data() { addRows(); }
    void keptStatementPreparedAgain()
    {
        openStation();
        insertCompany(910);
        Query kept(kBase);
        kept.setKeepPrepared(true);
        kept.setSql(QStringLiteral("SELECT razao_social FROM kelda_fis.empresa WHERE codigo_empresa = :c"));
        kept.paramByName(QStringLiteral("c")).setAsInteger(910);
        kept.open();
        QCOMPARE(kept.field(0).asString(), QStringLiteral("Empresa 910"));

        cut(backend());
        // A kept statement reaches the server at once: on a lost session it fails and is not run again
        // (it may have been done); the run after it prepares it on the reopened connection.
        if (postgres()) {
            QString said;
            try {
                kept.open();
            } catch (const DataError &e) {
                said = e.message();
            }
            QVERIFY2(said.contains(QLatin1String("server closed the connection")), qPrintable(said));
        }
        kept.open();
        QCOMPARE(kept.field(0).asString(), QStringLiteral("Empresa 910"));

        // Prepared again inside a transaction, the old statement is not freed on the new connection.
        cut(backend());
        QCOMPARE(value(QStringLiteral("SELECT 7 FROM dual")).toInt(), 7);
        m_db->startTransaction();
        insertCompany(911);
        kept.paramByName(QStringLiteral("c")).setAsInteger(911);
        kept.open();
        QCOMPARE(kept.field(0).asString(), QStringLiteral("Empresa 911"));
        kept.paramByName(QStringLiteral("c")).setAsInteger(910);
        kept.open();
        QCOMPARE(kept.field(0).asString(), QStringLiteral("Empresa 910"));
        m_db->commit();
        QCOMPARE(companiesInPlant(), (QList<int>{910, 911}));
    }
};

QTEST_GUILESS_MAIN(TstReconnect)
#include "tst_reconnect.moc"
