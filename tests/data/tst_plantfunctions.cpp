// The plant's stored routines answer the same on SQLite (registered on the connection) and on
// PostgreSQL (created by the schema script), on the demo plant.
#include "DataError.h"
#include "Query.h"
#include "TestPlant.h"
#include "U_Datamodule_Library.h"

#include <QSqlQuery>
#include <QtTest>

class TstPlantFunctions : public QObject
{
    Q_OBJECT

private:
    AttachedPlant m_env;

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

private slots:
    void initTestCase() { qputenv("QUARTEIO_SETTINGS", QByteArray("/nonexistent/quarteio.ini")); }
    void cleanup() { m_env.reset(); }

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
};

QTEST_GUILESS_MAIN(TstPlantFunctions)
#include "tst_plantfunctions.moc"
