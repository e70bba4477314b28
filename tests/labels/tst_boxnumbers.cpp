// Box numbers on a real plant database (both engines where given): the company's mask and factory code,
// the sequence draw, the empty number on any failure, and the rule of which labels draw one.
#include "FormatFloat.h"
#include "PlantSchema.h"
#include "SqliteSequences.h"

#include <QDir>
#include <QSqlError>
#include <QSqlQuery>
#include "Query.h"
#include "TEtiqueta.h"
#include "TestPlant.h"
#include "U_Datamodule_Library.h"
#include "U_NumeroCaixa.h"

#include <QtTest>

namespace {

QList<TestPlant::Engine> engines()
{
    QList<TestPlant::Engine> list{TestPlant::Engine::SQLite};
    if (TestPlant::postgresAvailable())
        list << TestPlant::Engine::PostgreSQL;
    return list;
}

} // namespace

class TstBoxNumbers : public QObject
{
    Q_OBJECT

private:
    AttachedPlant m_env;

    bool attach()
    {
        QFETCH(int, engine);
        return m_env.open(TestPlant::Engine(engine), TestPlant::Seed::Demo);
    }

    void run(const QString &sql) { m_env.plant->exec(sql); }
    // SQLite sequences live in a file of their own in the plant folder, out of the plant connection's reach.
    void dropSqliteSequence(const QString &name)
    {
        const QString connection = QStringLiteral("sequences-of-the-test");
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
            db.setDatabaseName(QDir(m_env.plant->folder()).filePath(SqliteSequences::fileName()));
            QVERIFY(db.open());
            QSqlQuery q(db);
            q.prepare(QStringLiteral("DELETE FROM kelda_sequence WHERE name = ?"));
            q.addBindValue(name);
            QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
            QCOMPARE(q.numRowsAffected(), 1);
        }
        QSqlDatabase::removeDatabase(connection);
    }

    double nextSequenceValue()
    {
        Query q;
        q.setSql(QStringLiteral("SELECT nextval('kelda_pcp.sq_numero_caixa') AS n FROM dual"));
        q.open();
        return q.field(0).asFloat();
    }

private slots:
    void initTestCase() { qputenv("QUARTEIO_SETTINGS", QByteArray("/nonexistent/quarteio.ini")); }
    void cleanup() { m_env.reset(); }

    void composition_data()
    {
        QTest::addColumn<int>("engine");
        QTest::addColumn<QString>("setup");     // statement run before the draw ("" for none)
        QTest::addColumn<double>("linha");
        QTest::addColumn<qint64>("sequencia");  // the value the draw gets
        QTest::addColumn<QString>("numero");
        QTest::addColumn<QString>("fabrica");   // codigoFabricaCodBar afterwards
        const QList<std::tuple<const char *, QString, double, qint64, QString, QString>> cases{
            {"empty mask, no factory code", "UPDATE kelda_pcp.parametro_numero_etiqueta SET imprime_empresa = 0", 1, 1234, "00001234", "7"},
            {"empty mask and factory code", "", 1, 1234, "00001234007", "7"},
            {"mask and factory code",
             "UPDATE kelda_pcp.parametro_numero_etiqueta SET formato_numero_caixa = '0000000000'; "
             "UPDATE kelda_pcp.linha_producao SET codigo_fabrica = '12' WHERE id_linha_producao = 1",
             1, 55, "0000000055012", "12"},
            {"nine digits are not cut", "UPDATE kelda_pcp.parametro_numero_etiqueta SET imprime_empresa = 0", 1, 123456789, "123456789", "7"},
            {"factory code of four digits in full",
             "UPDATE kelda_pcp.linha_producao SET codigo_fabrica = '1234' WHERE id_linha_producao = 1", 1, 5, "000000051234", "1234"},
            {"mask with literal and optional digits",
             "UPDATE kelda_pcp.parametro_numero_etiqueta SET formato_numero_caixa = '\"CX-\"#####0', imprime_empresa = 0", 1, 77,
             "CX-77", "7"},
            {"imprime_empresa other than 1", "UPDATE kelda_pcp.parametro_numero_etiqueta SET imprime_empresa = 2", 1, 9, "00000009", "7"},
            {"no numbering row for the company", "DELETE FROM kelda_pcp.parametro_numero_etiqueta", 1, 42, "00000042", "7"},
            {"line that does not exist", "", 99, 42, "00000042", ""},
            {"no factory code: empty number", "UPDATE kelda_pcp.linha_producao SET codigo_fabrica = NULL WHERE id_linha_producao = 1", 1,
             42, "", ""},
            {"factory code not a number: empty number",
             "UPDATE kelda_pcp.linha_producao SET codigo_fabrica = 'AB' WHERE id_linha_producao = 1", 1, 42, "", "AB"},
        };
        for (TestPlant::Engine e : engines()) {
            for (const auto &[name, setup, linha, sequencia, numero, fabrica] : cases)
                QTest::newRow(qPrintable(QStringLiteral("%1: %2").arg(TestPlant::engineName(e), name)))
                    << int(e) << setup << linha << sequencia << numero << fabrica;
        }
    }
    void composition()
    {
        QFETCH(QString, setup);
        QFETCH(double, linha);
        QFETCH(qint64, sequencia);
        QFETCH(QString, numero);
        QFETCH(QString, fabrica);
        QVERIFY(attach());
        for (const QString &s : setup.split(QStringLiteral("; "), Qt::SkipEmptyParts))
            run(s);
        PlantSchema::advanceSequence(m_env.plant->connection(), QStringLiteral("kelda_pcp.sq_numero_caixa"), sequencia - 1);
        TEtiqueta etq;
        etq.idLinhaProducao = linha;
        etq.codigoFabricaCodBar = QStringLiteral("antes");
        QCOMPARE(GeraNumeroCaixa(etq, QStringLiteral("Data_Base")), numero);
        QCOMPARE(etq.codigoFabricaCodBar, fabrica);
        QCOMPARE(nextSequenceValue(), double(sequencia + 1)); // exactly one value drawn, also when the number is empty
    }

    void missingSequenceGivesAnEmptyNumber_data() { QUARTEIO_ENGINE_ROWS(); }
    void missingSequenceGivesAnEmptyNumber()
    {
        QVERIFY(attach());
        QFETCH(int, engine);
        if (TestPlant::Engine(engine) == TestPlant::Engine::SQLite)
            dropSqliteSequence(QStringLiteral("kelda_pcp.sq_numero_caixa"));
        else
            m_env.plant->ownerExec(QStringLiteral("DROP SEQUENCE kelda_pcp.sq_numero_caixa"));
        TEtiqueta etq;
        etq.idLinhaProducao = 1;
        QCOMPARE(GeraNumeroCaixa(etq, QStringLiteral("Data_Base")), QString());
        QCOMPARE(etq.codigoFabricaCodBar, QStringLiteral("7")); // the factory code step ran before
    }

    void unknownDatabaseNameGivesAnEmptyNumber_data() { QUARTEIO_ENGINE_ROWS(); }
    void unknownDatabaseNameGivesAnEmptyNumber()
    {
        QVERIFY(attach());
        TEtiqueta etq;
        etq.idLinhaProducao = 1;
        etq.codigoFabricaCodBar = QStringLiteral("antes");
        QCOMPARE(GeraNumeroCaixa(etq, QStringLiteral("NaoExiste")), QString());
        QCOMPARE(etq.codigoFabricaCodBar, QStringLiteral("antes")); // an unreadable factory code keeps the old one
    }

    void whichLabelsDrawANumber_data()
    {
        QTest::addColumn<QString>("numeroCaixa");
        QTest::addColumn<int>("etiqueta");
        QTest::addColumn<bool>("sorteia");
        QTest::newRow("exempt, lower case, first") << "isento" << 1 << false;
        QTest::newRow("exempt, fifth") << "Isento" << 5 << false;
        QTest::newRow("no number yet") << "" << 1 << true;
        QTest::newRow("a number comes with the first label") << "00000077" << 1 << false;
        QTest::newRow("the second label gets its own") << "00000077" << 2 << true;
        QTest::newRow("exempt with blanks is not exempt") << " ISENTO" << 2 << true;
    }
    void whichLabelsDrawANumber()
    {
        QFETCH(QString, numeroCaixa);
        QFETCH(int, etiqueta);
        QFETCH(bool, sorteia);
        QCOMPARE(PrecisaNumeroCaixa(numeroCaixa, etiqueta), sorteia);
    }

    void numberMasks_data()
    {
        QTest::addColumn<QString>("mascara");
        QTest::addColumn<double>("valor");
        QTest::addColumn<QString>("texto");
        QTest::newRow("zero places") << "00000000" << 1234.0 << "00001234";
        QTest::newRow("more digits than places") << "000" << 12345.0 << "12345";
        QTest::newRow("optional places") << "#####" << 12.0 << "12";
        QTest::newRow("optional then zero") << "##0" << 0.0 << "0";
        QTest::newRow("only optional: zero is empty") << "#" << 0.0 << "";
        QTest::newRow("group separators") << "#,##0" << 1234567.0 << "1,234,567";
        QTest::newRow("decimal places") << "0.00" << 2.5 << "2.50";
        QTest::newRow("optional decimals") << "0.##" << 2.5 << "2.5";
        QTest::newRow("quoted literals") << "'CX'0000\"-A\"" << 12.0 << "CX0012-A";
        QTest::newRow("literal between places") << "000\"-\"000" << 123456.0 << "123-456";
        QTest::newRow("negative section") << "0000;(0000)" << -12.0 << "(0012)";
        QTest::newRow("zero section") << "0000;(0000);\"ZERO\"" << 0.0 << "ZERO";
        QTest::newRow("semicolon inside quotes") << "\"a;b\"0" << 3.0 << "a;b3";
    }
    void numberMasks()
    {
        QFETCH(QString, mascara);
        QFETCH(double, valor);
        QFETCH(QString, texto);
        QCOMPARE(FormatFloat(mascara, valor), texto); // the default (C) locale: "." and ","
    }
};

QTEST_GUILESS_MAIN(TstBoxNumbers)
#include "tst_boxnumbers.moc"
