// The database routines every screen uses, on a real plant database (both engines where given).
#include "DataError.h"
#include "Dialect.h"
#include "Database.h"
#include "Query.h"
#include "RotinasBD.h"
#include "TestPlant.h"
#include "U_Datamodule_Library.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

class TstRoutines : public QObject
{
    Q_OBJECT

private:
    AttachedPlant m_env;

    bool attach()
    {
        QFETCH(int, engine);
        return m_env.open(TestPlant::Engine(engine), TestPlant::Seed::Empty);
    }

    void run(const QString &sql) { m_env.plant->exec(sql); }

private slots:
    void initTestCase() { qputenv("QUARTEIO_SETTINGS", QByteArray("/nonexistent/quarteio.ini")); }
    void cleanup() { m_env.reset(); }

    void buscaCampo_data() { QUARTEIO_ENGINE_ROWS(); }
    void buscaCampo()
    {
        QVERIFY(attach());
        run(QStringLiteral("INSERT INTO kelda_fis.empresa (codigo_empresa, razao_social) VALUES (1, 'Frigorífico Demo')"));
        run(QStringLiteral("INSERT INTO kelda_fis.empresa (codigo_empresa, razao_social) VALUES (2, NULL)"));
        const QString t = QStringLiteral("KELDA_FIS.EMPRESA");
        const QString c = QStringLiteral("RAZAO_SOCIAL");
        const QString k = QStringLiteral("CODIGO_EMPRESA");
        QCOMPARE(BuscaCampo(t, c, k, QString(), 1).toString(), QStringLiteral("Frigorífico Demo"));
        QCOMPARE(BuscaCampo(t, c, k, QString(), 1.0).toString(), QStringLiteral("Frigorífico Demo"));
        QCOMPARE(BuscaCampo(t, c, k, QString(), QStringLiteral("1")).toString(), QStringLiteral("Frigorífico Demo"));
        QVERIFY(BuscaCampo(t, c, k, QString(), 9).isNull());                       // no row
        QVERIFY(BuscaCampo(t, c, k, QString(), QVariant()).isNull());              // Null key matches nothing
        QVERIFY(BuscaCampo(t, c, k, QString(), 2).isNull());                       // null column looks the same
        QVERIFY(BuscaCampo(t, c, k, QStringLiteral("CODIGO_EMPRESA > 1"), 1).isNull()); // extra condition applies
        QCOMPARE(BuscaCampo(t, k, k, QString(), 1).toDouble(), 1.0);                // the column's type is kept
        // A key with a quote is a value, not SQL.
        QVERIFY(BuscaCampo(t, c, QStringLiteral("RAZAO_SOCIAL"), QString(), QStringLiteral("x' OR '1'='1")).isNull());
    }

    void valorConfig_data() { QUARTEIO_ENGINE_ROWS(); }
    void valorConfig()
    {
        QVERIFY(attach());
        QVERIFY(ValorConfig(QStringLiteral("VERSAO_CONTROLE_ESTOQUE")).isNull()); // empty table
        run(QStringLiteral("INSERT INTO kelda.config_kelda (versao_controle_estoque) VALUES (2)"));
        QCOMPARE(ValorConfig(QStringLiteral("VERSAO_CONTROLE_ESTOQUE")).toDouble(), 2.0);
    }

    void proximoSequencial_data() { QUARTEIO_ENGINE_ROWS(); }
    void proximoSequencial()
    {
        QVERIFY(attach());
        const double first = ProximoSequencial(QStringLiteral("KELDA_PCP.SQ_QUARTEIO"));
        QCOMPARE(ProximoSequencial(QStringLiteral("  kelda_pcp.sq_quarteio  ")), first + 1);
        try {
            ProximoSequencial(QStringLiteral(" KELDA_PCP.SQ_NAO_EXISTE "));
            QFAIL("a missing sequence must fail");
        } catch (const DataError &e) {
            QCOMPARE(e.message(), QStringLiteral("Sequence KELDA_PCP.SQ_NAO_EXISTE não existe!"));
        }
        // The name is a value: it cannot smuggle a statement in.
        QVERIFY_THROWS_EXCEPTION(DataError, ProximoSequencial(QStringLiteral("kelda_pcp.sq_quarteio'); DELETE FROM dual; --")));
        QCOMPARE(m_env.plant->scalar(QStringLiteral("SELECT COUNT(*) FROM dual")).toInt(), 1);
    }

    void sequenceNumbersAreNeverHandedOutTwice_data() { QUARTEIO_ENGINE_ROWS(); }
    void sequenceNumbersAreNeverHandedOutTwice()
    {
        QVERIFY(attach());
        Database &db = *m_env.dm->Database1;
        double drawn = 0;
        {
            Transaction t(db);
            drawn = ProximoSequencial(QStringLiteral("KELDA_PCP.SQ_QUARTEIO"));
        } // rolled back: the number stays used
        QCOMPARE(ProximoSequencial(QStringLiteral("KELDA_PCP.SQ_QUARTEIO")), drawn + 1);
        {
            Transaction t(db);
            const double mine = ProximoSequencial(QStringLiteral("KELDA_PCP.SQ_QUARTEIO"));
            // Another station draws while this transaction is open, without waiting for it.
            QSqlDatabase other = m_env.plant->openAnother(QStringLiteral("other-station"));
            QSqlQuery q(other);
            QVERIFY2(q.exec(QStringLiteral("SELECT nextval('kelda_pcp.sq_quarteio') FROM dual")), qPrintable(q.lastError().text()));
            QVERIFY(q.next());
            QCOMPARE(q.value(0).toDouble(), mine + 1);
        }
        QSqlDatabase::removeDatabase(QStringLiteral("other-station"));
        QCOMPARE(ProximoSequencial(QStringLiteral("KELDA_PCP.SQ_QUARTEIO")), drawn + 4);
    }

    // Two hosts on one plant at the same time: each reads and clears only what its own connection wrote.
    void sessionTablesArePrivateToTheirConnection_data() { QUARTEIO_ENGINE_ROWS(); }
    void sessionTablesArePrivateToTheirConnection()
    {
        QVERIFY(attach());
        QSqlDatabase other = m_env.plant->openAnother(QStringLiteral("other-host"));
        // The other host runs its statements as the module does on its connection.
        const auto dialect = Dialect::forConnection(other);
        auto onOther = [&](const QString &sql) {
            QSqlQuery q(other);
            QVERIFY2(q.exec(dialect->statementFor(sql)), qPrintable(q.lastError().text()));
        };
        auto countOnOther = [&](const QString &sql) {
            QSqlQuery q(other);
            return q.exec(dialect->statementFor(sql)) && q.next() ? q.value(0).toInt() : -1;
        };
        run(QStringLiteral("INSERT INTO kelda.kelda_session (name, c_value, n_value) VALUES ('*BDE*LANGUAGE', '1', 1)"));
        onOther(QStringLiteral("INSERT INTO kelda.kelda_session (name, c_value, n_value) VALUES ('*BDE*LANGUAGE', '3', 1)"));
        onOther(QStringLiteral("INSERT INTO kelda.kelda_session (name, c_value, n_value) VALUES ('*BDE*USER NAME', 'outro', 2)"));
        InsereClausulaIn(99, QVariant(10.0));
        onOther(QStringLiteral("INSERT INTO kelda.clausula_in (chave, numero) VALUES (99, 20)"));
        onOther(QStringLiteral("INSERT INTO kelda_fis.inconsistencia_contabilizacao (codigo_empresa, chave) VALUES (1, 'da outra')"));

        QCOMPARE(CopiaParametrosSessao(), QStringLiteral("LANGUAGE=1\n"));
        Query q;
        q.setSql(QStringLiteral("SELECT numero FROM kelda.clausula_in WHERE chave = 99"));
        q.open();
        QCOMPARE(q.recordCount(), 1);
        QCOMPARE(q.fieldByName(QStringLiteral("numero")).asFloat(), 10.0);
        LimpaClausulaIn(99);
        Query limpa;
        limpa.setSql(QStringLiteral("DELETE FROM KELDA_FIS.INCONSISTENCIA_CONTABILIZACAO"));
        limpa.execSql();

        QCOMPARE(countOnOther(QStringLiteral("SELECT COUNT(*) FROM kelda.kelda_session WHERE name LIKE '*BDE*%'")), 2);
        QCOMPARE(countOnOther(QStringLiteral("SELECT SUM(numero) FROM kelda.clausula_in WHERE chave = 99")), 20);
        QCOMPARE(countOnOther(QStringLiteral("SELECT COUNT(*) FROM kelda_fis.inconsistencia_contabilizacao")), 1);
        QCOMPARE(m_env.plant->scalar(QStringLiteral("SELECT COUNT(*) FROM kelda.kelda_session")).toInt(), 0);
        other = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("other-host"));
    }

    void clausulaIn_data()
    {
        QTest::addColumn<int>("engine");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("column"); // empty: refused
        const QList<std::tuple<const char *, QVariant, QString>> cases{
            {"int", QVariant(int(42)), QStringLiteral("numero")},
            {"short", QVariant::fromValue<short>(7), QStringLiteral("numero")},
            {"double", QVariant(3.5), QStringLiteral("numero")},
            {"byte", QVariant::fromValue<uchar>(9), QStringLiteral("numero")},
            {"datetime", QVariant(QDateTime(QDate(2026, 12, 1), QTime(0, 0))), QStringLiteral("data")},
            {"string", QVariant(QStringLiteral("PA")), QStringLiteral("caracter")},
            {"bool", QVariant(true), QString()},
            {"int64", QVariant(qint64(5)), QString()},
            {"empty", QVariant(), QString()},
        };
        for (int engine : {int(TestPlant::Engine::SQLite), int(TestPlant::Engine::PostgreSQL)}) {
            if (engine == int(TestPlant::Engine::PostgreSQL) && !TestPlant::postgresAvailable())
                continue;
            for (const auto &[name, value, column] : cases)
                QTest::addRow("%s-%s", TestPlant::engineName(TestPlant::Engine(engine)), name) << engine << value << column;
        }
    }
    void clausulaIn()
    {
        QVERIFY(attach());
        QFETCH(QVariant, value);
        QFETCH(QString, column);
        InsereClausulaIn(99, QStringLiteral("fica")); // another key's row must survive the clearing below
        LimpaClausulaIn(1);
        if (column.isEmpty()) {
            try {
                InsereClausulaIn(1, value);
                QFAIL("the value's type must be refused");
            } catch (const DataError &e) {
                QCOMPARE(e.message(), QStringLiteral("Tipo de dado inválido!"));
            }
            QCOMPARE(m_env.plant->scalar(QStringLiteral("SELECT COUNT(*) FROM kelda.clausula_in WHERE chave = 1")).toInt(), 0);
            return;
        }
        InsereClausulaIn(1, value);
        Query q;
        q.setSql(QStringLiteral("SELECT numero, data, caracter FROM kelda.clausula_in WHERE chave = 1"));
        q.open();
        QCOMPARE(q.recordCount(), 1);
        for (const QString &c : {QStringLiteral("numero"), QStringLiteral("data"), QStringLiteral("caracter")})
            QCOMPARE(q.fieldByName(c).isNull(), c != column);
        if (column == QLatin1String("data"))
            QCOMPARE(q.fieldByName(column).asDateTime(), value.toDateTime());
        else if (column == QLatin1String("numero"))
            QCOMPARE(q.fieldByName(column).asFloat(), value.toDouble());
        else
            QCOMPARE(q.fieldByName(column).asString(), value.toString());
        LimpaClausulaIn(1);
        QCOMPARE(m_env.plant->scalar(QStringLiteral("SELECT COUNT(*) FROM kelda.clausula_in")).toInt(), 1);
    }

    void companyAndUser_data() { QUARTEIO_ENGINE_ROWS(); }
    void companyAndUser()
    {
        QVERIFY(attach());
        run(QStringLiteral("INSERT INTO kelda_fis.empresa (codigo_empresa, razao_social) VALUES (3, 'Frigorífico Sul')"));
        QCOMPARE(NomeEmpresa(0), QStringLiteral("<Todas>"));
        QCOMPARE(NomeEmpresa(-2), QStringLiteral("<Todas>"));
        QCOMPARE(NomeEmpresa(3), QStringLiteral("FRIGORÍFICO SUL"));
        QCOMPARE(NomeEmpresa(4), QString());
        m_env.dm->SetEmpresa(3);
        QCOMPARE(EmpresaAtual(), QVariant(3));
        QVERIFY(!UsuarioAtual().isEmpty());
        const QDateTime server = DataServidor();
        QVERIFY(qAbs(server.secsTo(QDateTime::currentDateTime())) < 120);
        QCOMPARE(server.time().msec(), 0);
    }

    void layouts_data() { QUARTEIO_ENGINE_ROWS(); }
    void layouts()
    {
        QVERIFY(attach());
        run(QStringLiteral("INSERT INTO kelda_ven.layout_exp (id_layout_exp, ativo) VALUES (10, 1)"));
        run(QStringLiteral("INSERT INTO kelda_ven.layout_exp (id_layout_exp, ativo) VALUES (11, 0)"));
        QCOMPARE(LayoutAtivo(10), 1.0);
        QCOMPARE(LayoutAtivo(11), 0.0);
        QCOMPARE(LayoutAtivo(12), 0.0); // no such layout
        SetaDataUtilizacaoLayout(QStringLiteral("Data_Base"), 10);
        QVERIFY(!m_env.plant->scalar(QStringLiteral("SELECT data_utilizacao FROM kelda_ven.layout_exp WHERE id_layout_exp = 10")).isNull());
        QVERIFY(m_env.plant->scalar(QStringLiteral("SELECT data_utilizacao FROM kelda_ven.layout_exp WHERE id_layout_exp = 11")).isNull());
    }

    void mensagemErroPkg_data() { QUARTEIO_ENGINE_ROWS(); }
    void mensagemErroPkg()
    {
        QVERIFY(attach());
        // Text the package does not know comes back as it was given.
        QCOMPARE(MensagemErroPkg(QStringLiteral("falha qualquer")), QStringLiteral("falha qualquer"));
        QCOMPARE(MensagemErroPkg(QStringLiteral("   ")), QStringLiteral("   "));
        // A message the package knows comes back in its wording, as the package gives it.
        run(QStringLiteral("INSERT INTO kelda.mensagem_erro (id_mensagem_erro, trecho, mensagem) VALUES (900, 'ORA-99999', ' Falha conhecida. ')"));
        QCOMPARE(MensagemErroPkg(QStringLiteral("erro ORA-99999 na gravação")), QStringLiteral(" Falha conhecida. "));
        QCOMPARE(MensagemErroPkg(QStringLiteral("duplicate key value violates unique constraint \"pk\"")),
                 QStringLiteral("Operação não permitida! O registro já existe no banco de dados."));
    }

    // The plant database fills who and when made a lot and its label, and a new lot is not shipped.
    void lotInsertFillsItsCreation_data() { QUARTEIO_ENGINE_ROWS(); }
    void lotInsertFillsItsCreation()
    {
        QVERIFY(attach());
        const QDateTime antes = DataServidor();
        Query q;
        q.setSql(QStringLiteral("INSERT INTO kelda_pcp.lote_entrada (id_lote_entrada, numero_caixa, peso) VALUES (:id, :caixa, :peso)"));
        q.paramByName(QStringLiteral("id")).setAsFloat(501);
        q.paramByName(QStringLiteral("caixa")).setAsString(QStringLiteral("00000501007"));
        q.paramByName(QStringLiteral("peso")).setAsFloat(55.2);
        q.execSql();
        const QDateTime depois = DataServidor();
        QSqlQuery r(m_env.plant->connection());
        QVERIFY(r.exec(QStringLiteral("SELECT usuario_criacao, data_criacao, data_etiqueta, expedido FROM kelda_pcp.lote_entrada WHERE id_lote_entrada = 501")));
        QVERIFY(r.next());
        QCOMPARE(r.value(0).toString(), UsuarioAtual().trimmed());
        for (int coluna : {1, 2}) {
            const QDateTime quando = r.value(coluna).toDateTime();
            QVERIFY2(quando.isValid() && quando >= antes && quando <= depois, qPrintable(r.value(coluna).toString()));
        }
        QCOMPARE(r.value(3).toInt(), 0);
        QVERIFY(!r.value(3).isNull());
        // What the inserting program gives is kept.
        run(QStringLiteral("INSERT INTO kelda_pcp.lote_entrada (id_lote_entrada, usuario_criacao, data_criacao, data_etiqueta, expedido) "
                           "VALUES (502, 'outro', '2020-01-02 03:04:05', '2020-01-02 03:04:06', 1)"));
        QCOMPARE(m_env.plant->scalar(QStringLiteral("SELECT usuario_criacao FROM kelda_pcp.lote_entrada WHERE id_lote_entrada = 502")).toString(),
                 QStringLiteral("outro"));
        QCOMPARE(m_env.plant->scalar(QStringLiteral("SELECT data_etiqueta FROM kelda_pcp.lote_entrada WHERE id_lote_entrada = 502")).toDateTime(),
                 QDateTime(QDate(2020, 1, 2), QTime(3, 4, 6)));
        QCOMPARE(m_env.plant->scalar(QStringLiteral("SELECT expedido FROM kelda_pcp.lote_entrada WHERE id_lote_entrada = 502")).toInt(), 1);
    }

    // Two stations read the same label at once: the database keeps one live record of the piece; the
    // other station's transaction is undone, it is told in the operator's words and goes on working.
    void oneLiveRecordPerCarcassPiece_data() { QUARTEIO_ENGINE_ROWS(); }
    void oneLiveRecordPerCarcassPiece()
    {
        QVERIFY(attach());
        const QString peca = QStringLiteral("INSERT INTO kelda_pcp.quarteio (id_quarteio, id_registro_abate, banda, tipo_peca, id_lote_entrada) "
                                            "VALUES (%1, 101, 1, %2, %1)");
        const QString lote = QStringLiteral("INSERT INTO kelda_pcp.lote_entrada (id_lote_entrada, numero_caixa) VALUES (%1, 'CX%1')");
        {
            // The other station records the piece first.
            QSqlDatabase outra = m_env.plant->openAnother(QStringLiteral("outra-estacao"));
            QVERIFY(outra.transaction());
            QSqlQuery q(outra);
            QVERIFY2(q.exec(lote.arg(1)) && q.exec(peca.arg(1).arg(1)), qPrintable(q.lastError().text()));
            QVERIFY(outra.commit());
        }
        QSqlDatabase::removeDatabase(QStringLiteral("outra-estacao"));

        Database &estacao = *m_env.dm->Database1;
        estacao.startTransaction();
        QString mensagem;
        try {
            Query q;
            q.setSql(lote.arg(2));
            q.execSql();
            q.setSql(peca.arg(2).arg(1));
            q.execSql();
            QFAIL("a second live record of the piece must be refused");
        } catch (const DataError &e) {
            // Undone first: PostgreSQL answers nothing more in a failed transaction, the wording included.
            estacao.rollback();
            mensagem = MensagemErroPkg(e.message());
        }
        QCOMPARE(mensagem, QStringLiteral("Esta Etiqueta já foi lida!"));
        QVERIFY(!estacao.inTransaction());
        QCOMPARE(m_env.plant->scalar(QStringLiteral("SELECT COUNT(*) FROM kelda_pcp.lote_entrada WHERE id_lote_entrada = 2")).toInt(), 0);
        QCOMPARE(m_env.plant->scalar(QStringLiteral("SELECT COUNT(*) FROM kelda_pcp.quarteio WHERE id_registro_abate = 101")).toInt(), 1);

        // The station goes on: another piece of the same half is its own record.
        estacao.startTransaction();
        run(peca.arg(3).arg(3));
        estacao.commit();
        // A reversed record no longer holds the piece.
        run(QStringLiteral("UPDATE kelda_pcp.quarteio SET data_estorno = sysdate() WHERE id_quarteio = 1"));
        run(peca.arg(4).arg(1));
        QCOMPARE(m_env.plant->scalar(QStringLiteral("SELECT COUNT(*) FROM kelda_pcp.quarteio WHERE id_registro_abate = 101 AND tipo_peca = 1")).toInt(), 2);
        // Any other duplicate keeps the general wording.
        QCOMPARE(MensagemErroPkg(QStringLiteral("duplicate key value violates unique constraint \"quarteio_pkey\"")),
                 QStringLiteral("Operação não permitida! O registro já existe no banco de dados."));
    }

    void nomeEstacao_data()
    {
        QTest::addColumn<QString>("client");
        QTest::addColumn<QString>("expected");
        QTest::newRow("usable client, lower case") << "balanca-3" << "BALANCA-3";
        QTest::newRow("usable client kept untrimmed") << " sala1 " << " SALA1 ";
        QTest::newRow("none") << "" << "PC-CORTE";
        QTest::newRow("blank") << "    " << "PC-CORTE";
        QTest::newRow("console") << "Console" << "PC-CORTE";
        QTest::newRow("font name") << "MS Sans Serif" << "PC-CORTE";
        QTest::newRow("two letters") << "ab" << "PC-CORTE";
        QTest::newRow("three letters") << "abc" << "PC-CORTE";
        QTest::newRow("four letters") << "abcd" << "ABCD";
        QTest::newRow("question mark") << "sala?1" << "PC-CORTE";
        QTest::newRow("y diaeresis") << QStringLiteral("sala\u00ff1") << "PC-CORTE";
    }
    void nomeEstacao()
    {
        QFETCH(QString, client);
        QFETCH(QString, expected);
        QCOMPARE(NomeEstacaoDe(client, QStringLiteral("pc-corte")), expected);
    }

    void nomeEstacaoReadsTheEnvironment()
    {
        qputenv("ClientName", "terminal7");
        QCOMPARE(NomeEstacao(), QStringLiteral("TERMINAL7"));
        qunsetenv("ClientName");
        QCOMPARE(NomeEstacao(), QSysInfo::machineHostName().toUpper());
    }

    void hexParaTexto_data()
    {
        QTest::addColumn<QByteArray>("hex");
        QTest::addColumn<QString>("expected");
        QTest::newRow("A") << QByteArray("4100") << "A";
        QTest::newRow("three bytes: last dropped") << QByteArray("410042") << "A";
        QTest::newRow("empty") << QByteArray() << "";
        QTest::newRow("accented") << QByteArray("E9004300") << QStringLiteral("éC");
        QTest::newRow("odd digit ignored") << QByteArray("410042004") << "AB";
        QTest::newRow("lower-case digits") << QByteArray("e000") << QStringLiteral("à");
        QTest::newRow("bad pair stops") << QByteArray("4100ZZ00") << "A";
    }
    void hexParaTexto()
    {
        QFETCH(QByteArray, hex);
        QFETCH(QString, expected);
        QCOMPARE(HexParaTexto(hex), expected);
    }
};

QTEST_GUILESS_MAIN(TstRoutines)
#include "tst_routines.moc"
