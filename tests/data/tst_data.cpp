// The data layer against real plant databases: parameters and their types, cached rows and
// navigation, name resolution, and transactions that span several schemas.
#include "DataError.h"
#include "Database.h"
#include "Query.h"
#include "TestPlant.h"
#include "U_Datamodule_Library.h"

#include <QtTest>

class TstData : public QObject
{
    Q_OBJECT

private:
    AttachedPlant m_env;

    bool attach()
    {
        QFETCH(int, engine);
        return m_env.open(TestPlant::Engine(engine), TestPlant::Seed::Empty);
    }

    int count(const QString &table)
    {
        Query q;
        q.setSql(QStringLiteral("SELECT COUNT(*) N FROM ") + table);
        q.open();
        return int(q.fieldByName(QStringLiteral("N")).asInteger());
    }

private slots:
    void initTestCase() { qputenv("QUARTEIO_SETTINGS", QByteArray("/nonexistent/quarteio.ini")); }
    void cleanup() { m_env.reset(); }

    void typesAreTheSameOnBothEngines_data() { QUARTEIO_ENGINE_ROWS(); }
    void typesAreTheSameOnBothEngines()
    {
        QVERIFY(attach());
        const QDateTime when(QDate(2026, 3, 4), QTime(5, 6, 7));
        Query ins;
        ins.setSql(QStringLiteral("INSERT INTO kelda.clausula_in (chave, numero, data, caracter) VALUES (:c, :n, :d, :t)"));
        ins.paramByName(QStringLiteral("c")).setAsInteger(7);
        ins.paramByName(QStringLiteral("n")).setAsFloat(12.345);
        ins.paramByName(QStringLiteral("d")).setAsDateTime(when);
        ins.paramByName(QStringLiteral("t")).setAsString(QStringLiteral("O'Neil: 10:30"));
        ins.execSql();
        QCOMPARE(ins.rowsAffected(), 1);

        Query q;
        q.setSql(QStringLiteral("SELECT chave, numero, data, caracter, numero * 2 dobro FROM kelda.clausula_in WHERE data = :d"));
        q.paramByName(QStringLiteral("D")).setAsDateTime(when); // names match in any case
        q.open();
        QCOMPARE(q.recordCount(), 1);
        QCOMPARE(q.fieldByName(QStringLiteral("CHAVE")).value().metaType().id(), QMetaType::Double);
        QCOMPARE(q.fieldByName(QStringLiteral("numero")).asFloat(), 12.345);
        QCOMPARE(q.fieldByName(QStringLiteral("dobro")).asFloat(), 24.69);
        QCOMPARE(q.fieldByName(QStringLiteral("data")).value().metaType().id(), QMetaType::QDateTime);
        QCOMPARE(q.fieldByName(QStringLiteral("data")).asDateTime(), when);
        QCOMPARE(q.fieldByName(QStringLiteral("caracter")).asString(), QStringLiteral("O'Neil: 10:30"));
    }

    void nullsAndMissingNames_data() { QUARTEIO_ENGINE_ROWS(); }
    void nullsAndMissingNames()
    {
        QVERIFY(attach());
        Query q;
        q.setSql(QStringLiteral("SELECT CAST(NULL AS NUMERIC) vazio FROM dual WHERE 1 = :um"));
        q.paramByName(QStringLiteral("um")).setAsInteger(1);
        q.open();
        QVERIFY(q.fieldByName(QStringLiteral("VAZIO")).isNull());
        QCOMPARE(q.fieldByName(QStringLiteral("VAZIO")).asFloat(), 0.0);
        QCOMPARE(q.fieldByName(QStringLiteral("VAZIO")).asString(), QString());
        QVERIFY_THROWS_EXCEPTION(DataError, q.fieldByName(QStringLiteral("nao_existe")));
        QVERIFY_THROWS_EXCEPTION(DataError, q.paramByName(QStringLiteral("nao_existe")));

        // A null parameter matches nothing, as a null key would.
        q.paramByName(QStringLiteral("um")).clear(FieldType::Integer);
        q.open();
        QVERIFY(q.isEmpty());
        QVERIFY(q.eof());
    }

    void navigationOverCachedRows_data() { QUARTEIO_ENGINE_ROWS(); }
    void navigationOverCachedRows()
    {
        QVERIFY(attach());
        for (int i = 1; i <= 3; ++i) {
            Query ins;
            ins.setSql(QStringLiteral("INSERT INTO kelda.clausula_in (chave, caracter) VALUES (5, :t)"));
            ins.paramByName(QStringLiteral("t")).setAsString(QStringLiteral("linha %1").arg(i));
            ins.execSql();
        }
        Query q;
        q.setSql(QStringLiteral("SELECT caracter FROM kelda.clausula_in WHERE chave = 5 ORDER BY caracter"));
        q.open();
        QCOMPARE(q.recordCount(), 3);
        QStringList seen;
        for (q.first(); !q.eof(); q.next())
            seen << q.fieldByName(QStringLiteral("caracter")).asString();
        QCOMPARE(seen, QStringList({"linha 1", "linha 2", "linha 3"}));
        // Past the end the last row stays current, as the screens expect.
        QCOMPARE(q.fieldByName(QStringLiteral("caracter")).asString(), QStringLiteral("linha 3"));
        QVERIFY(q.locate(QStringLiteral("CARACTER"), QStringLiteral("LINHA 2"), true));
        QCOMPARE(q.recNo(), 1);
        QVERIFY(!q.locate(QStringLiteral("CARACTER"), QStringLiteral("LINHA 2")));
        // The rows stay readable after the table changed under them.
        Query del;
        del.setSql(QStringLiteral("DELETE FROM kelda.clausula_in"));
        del.execSql();
        q.last();
        QCOMPARE(q.fieldByName(QStringLiteral("caracter")).asString(), QStringLiteral("linha 3"));
    }

    void editingTheTextKeepsParameterValues()
    {
        TestPlant plant(TestPlant::Engine::SQLite, TestPlant::Seed::Empty);
        TDataModule_Library dm;
        dm.Database1->attach(plant.connection());
        Query q;
        q.addLine(QStringLiteral("SELECT COUNT(*) n FROM dual"));
        q.addLine(QStringLiteral("WHERE 1 = :a"));
        q.paramByName(QStringLiteral("a")).setAsInteger(1);
        q.addLine(QStringLiteral("AND 2 = :b"));
        q.paramByName(QStringLiteral("b")).setAsInteger(2);
        q.open();
        QCOMPARE(q.fieldByName(QStringLiteral("n")).asInteger(), 1);
        QCOMPARE(q.paramNames(), QStringList({"a", "b"}));
    }

    void databaseNamesResolveInAnyCase()
    {
        TestPlant plant(TestPlant::Engine::SQLite, TestPlant::Seed::Empty);
        TDataModule_Library dm;
        dm.Database1->attach(plant.connection());
        QCOMPARE(Session::find(QStringLiteral("data_base")), dm.Database1);
        QCOMPARE(Session::find(QStringLiteral("DATA_BASE")), dm.Database1);
        Query q(QStringLiteral("Outra_Base"));
        q.setSql(QStringLiteral("SELECT 1 FROM dual"));
        QVERIFY_THROWS_EXCEPTION(DataError, q.open());
    }

    void closingAnAttachedDatabaseLeavesTheHostConnectionOpen()
    {
        TestPlant plant(TestPlant::Engine::SQLite, TestPlant::Seed::Empty);
        auto dm = std::make_unique<TDataModule_Library>();
        dm->Database1->attach(plant.connection());
        Query q;
        q.setSql(QStringLiteral("SELECT 1 um FROM dual"));
        q.open();
        dm->Database1->close();
        QVERIFY(!q.isActive()); // datasets close with the database
        dm.reset();
        QVERIFY(plant.connection().isOpen());
        QCOMPARE(plant.scalar(QStringLiteral("SELECT COUNT(*) FROM dual")).toInt(), 1);
    }

    void transactionOverSeveralSchemasRollsBackWhole_data() { QUARTEIO_ENGINE_ROWS(); }
    void transactionOverSeveralSchemasRollsBackWhole()
    {
        QVERIFY(attach());
        Database &db = *m_env.dm->Database1;
        const QStringList tables{QStringLiteral("kelda.clausula_in"), QStringLiteral("kelda.kelda_session")};
        try {
            Transaction t(db);
            Query a;
            a.setSql(QStringLiteral("INSERT INTO kelda.clausula_in (chave, numero) VALUES (1, 1)"));
            a.execSql();
            Query b;
            b.setSql(QStringLiteral("INSERT INTO kelda.kelda_session (name, c_value, n_value) VALUES ('x', 'y', 1)"));
            b.execSql();
            Query c;
            c.setSql(QStringLiteral("INSERT INTO kelda_pcp.tabela_que_nao_existe (a) VALUES (1)"));
            c.execSql(); // fails: the transaction object rolls everything back as the exception leaves
            t.commit();
            QFAIL("the insert into a missing table should have failed");
        } catch (const DataError &) {
        }
        QVERIFY(!db.inTransaction());
        QCOMPARE(count(QStringLiteral("kelda.clausula_in")), 0);
        QCOMPARE(count(QStringLiteral("kelda.kelda_session")), 0);

        {
            Transaction t(db);
            Query a;
            a.setSql(QStringLiteral("INSERT INTO kelda.clausula_in (chave, numero) VALUES (1, 1)"));
            a.execSql();
            {
                Transaction inner(db); // a savepoint inside the open transaction
                Query b;
                b.setSql(QStringLiteral("INSERT INTO kelda.kelda_session (name, c_value, n_value) VALUES ('x', 'y', 1)"));
                b.execSql();
            } // not committed: only the inner part goes
            t.commit();
        }
        QCOMPARE(count(QStringLiteral("kelda.clausula_in")), 1);
        QCOMPARE(count(QStringLiteral("kelda.kelda_session")), 0);
    }

    // Grids and "first row" choices depend on where nulls sort and on LIKE being exact.
    void orderingAndLikeAnswerAlikeOnBothEngines_data() { QUARTEIO_ENGINE_ROWS(); }
    void orderingAndLikeAnswerAlikeOnBothEngines()
    {
        QVERIFY(attach());
        Query ins;
        ins.setSql(QStringLiteral("INSERT INTO kelda.clausula_in (chave, numero, caracter) "
                                  "SELECT 1, 2, 'Abc' FROM dual UNION ALL SELECT 2, NULL, 'abc' FROM dual "
                                  "UNION ALL SELECT 3, 1, NULL FROM dual"));
        ins.execSql();
        const QString from = QStringLiteral("SELECT chave FROM kelda.clausula_in ");
        const QList<QPair<QString, QList<int>>> cases{
            {from + QStringLiteral("ORDER BY numero"), {3, 1, 2}},
            {from + QStringLiteral("ORDER BY numero DESC"), {2, 1, 3}},
            {from + QStringLiteral("ORDER BY numero ASC, chave"), {3, 1, 2}},
            {from + QStringLiteral("ORDER BY numero NULLS FIRST"), {2, 3, 1}},
            {from + QStringLiteral("/* ORDER BY chave */ ORDER BY caracter DESC LIMIT 1"), {3}},
            {from + QStringLiteral("WHERE coalesce(caracter, 'order by x') <> 'ORDER BY' ORDER BY coalesce(numero, 0) DESC, chave"), {1, 3, 2}},
            {from + QStringLiteral("WHERE chave IN (SELECT c.chave FROM kelda.clausula_in c ORDER BY c.numero LIMIT 2) ORDER BY chave"), {1, 3}},
            {from + QStringLiteral("WHERE caracter LIKE 'a%' ORDER BY chave"), {2}},
            {from + QStringLiteral("WHERE caracter LIKE 'AB_' ORDER BY chave"), {}},
        };
        for (const auto &c : cases) {
            Query q;
            q.setSql(c.first);
            q.open();
            QList<int> got;
            for (q.first(); !q.eof(); q.next())
                got << int(q.field(0).asInteger());
            QVERIFY2(got == c.second, qPrintable(c.first));
        }
    }

    void aFailedStatementSaysWhatFailed()
    {
        TestPlant plant(TestPlant::Engine::SQLite, TestPlant::Seed::Empty);
        TDataModule_Library dm;
        dm.Database1->attach(plant.connection());
        Query q;
        q.setSql(QStringLiteral("SELECT coluna_inexistente FROM dual"));
        try {
            q.open();
            QFAIL("expected a failure");
        } catch (const DataError &e) {
            QVERIFY(e.message().contains(QStringLiteral("coluna_inexistente")));
            QCOMPARE(e.statement(), QStringLiteral("SELECT coluna_inexistente FROM dual"));
        }
    }
};

QTEST_GUILESS_MAIN(TstData)
#include "tst_data.moc"
