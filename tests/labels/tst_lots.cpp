// Lot recording on a real plant database (both engines where given): the lot row and its column rules,
// the reprocessing exit, internal labels, the production log, slaughter lots, shelves, cancellation with
// the plant's cancellation variables, failures that leave nothing half-written, slaughter records and
// second copies.
#include "Database.h"
#include "ExceptionHook.h"
#include "NumberFormat.h"
#include "Query.h"
#include "RotinasBD.h"
#include "TEtiqueta.h"
#include "TestPlant.h"
#include "U_Datamodule_Library.h"
#include "U_GeraEtiquetaProducaoLote.h"
#include "U_NumeroCaixa.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

namespace {

// One message as it stood when the context asked for it to be shown. The values are copied, so a
// later message that overwrites the context fields does not change the ones already collected.
struct Mensagem
{
    QString texto;
    int fonte = 0;
    bool som = false;
};

// Turns a database value into comparable text. Date-times get one fixed pattern because QVariant's
// own conversion would put a T between date and time. A NULL becomes an empty string, so callers
// that must tell NULL from empty text read the QVariant itself.
QString texto(const QVariant &v)
{
    if (v.metaType().id() == QMetaType::QDateTime)
        return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    return v.toString();
}

} // namespace

// Qt Test runs every slot on this one object, so the members outlive a single row. Each test
// therefore begins with attach(), which opens a new plant and rebuilds the label, the context and
// the two collected lists, and cleanup() closes the plant after the row.
class TstLots : public QObject
{
    Q_OBJECT

private:
    // Owns the plant database of the current row. The helpers below reach the connection through
    // it, so they can be used only after attach() has succeeded.
    AttachedPlant m_env;
    // The label request that is passed from step to step. The steps also write into it: the lot
    // step leaves the new lot's id in idLoteEntradaGerado, which the shelf, slaughter-lot and
    // cancellation checks then read.
    TEtiqueta m_etq;
    TContextoEtiqueta m_ctx;
    // Filled by the mostraMensagem callback, one entry per call, so its size shows how many
    // messages a step raised.
    QList<Mensagem> m_mensagens;
    // Filled by the cancelaEtiqueta callback with each reason it is given, including reasons that
    // arrive after the label is already cancelled.
    QStringList m_motivos;

    // Prepares one data row. It fetches the engine column, so every test that calls it needs a
    // data function supplying that column. It returns false instead of asserting, because a failed
    // QVERIFY in here would leave only this helper; the tests wrap the call in QVERIFY.
    bool attach()
    {
        QFETCH(int, engine);
        if (!m_env.open(TestPlant::Engine(engine), TestPlant::Seed::Demo))
            return false;
        m_etq = pedido();
        // The fresh context has to be assigned before the callbacks are set, since this assignment
        // would otherwise wipe them. It also drops flags left by the previous row, such as a label
        // marked cancelled or not valid.
        m_ctx = TContextoEtiqueta();
        m_mensagens.clear();
        m_motivos.clear();
        // The callback has no arguments: the text, font size and sound flag travel in context
        // fields, so they are read at the moment of the call.
        m_ctx.mostraMensagem = [this] { m_mensagens.append({m_ctx.mensagemSincronizada, m_ctx.tamanhoFonteMsg, m_ctx.disparaSomErro}); };
        // The worker's guarded cancellation: at most once per label.
        m_ctx.cancelaEtiqueta = [this](const QString &motivo) {
            // The reason is noted before the guard, so a second attempt to cancel still shows in
            // the list, and a test expecting exactly one reason would fail on it.
            m_motivos.append(motivo);
            if (m_ctx.etiquetaCancelada)
                return;
            // Set before the cancellation runs, so that a failure inside it which calls back here
            // stops at the guard instead of cancelling again without end.
            m_ctx.etiquetaCancelada = true;
            CancelaEtiqueta(m_etq, m_ctx, motivo);
        };
        return true;
    }

    // Decides by the Qt driver name of the open connection. Whatever is not QPSQL is handled as
    // SQLite by the helpers that branch on this.
    bool postgres() const { return m_env.plant->connection().driverName() == QLatin1String("QPSQL"); }
    void run(const QString &sql) { m_env.plant->exec(sql); }
    // Changes to what the plant is made of: on PostgreSQL the owner's, not the station's.
    void runAsOwner(const QString &sql) { m_env.plant->ownerExec(sql); }
    QVariant val(const QString &sql) { return m_env.plant->scalar(sql); }
    // A NULL comes back as 0.0 here, the same as a stored zero. Checks where that difference
    // matters use val() with isNull().
    double num(const QString &sql) { return val(sql).toDouble(); }

    // The valid request that every attach() starts from; a test changes only the fields it is
    // about. Several expected values come straight from here, such as product 3001, order 1001 and
    // terminal ESTACAO01, so a change here has to be carried over to those checks.
    static TEtiqueta pedido()
    {
        TEtiqueta e;
        e.geraLoteEntrada = true;
        e.producao = 1;
        e.numeroCaixa = QStringLiteral("00000777007");
        e.sequencialProduto = 3001;
        e.qtdPC = 2;
        e.pesoLiquido = 62.5;
        // The total agrees with its two parts below: 0.15 for the packaging plus 2.45 for the box
        // gives 2.6.
        e.tara = 2.6;
        e.taraEmbalagem = 0.15;
        e.taraCaixa = 2.45;
        // This and the next two date-times carry a time of day other than midnight. The lot row is
        // expected to drop it, while the production log is expected to keep 14:35:10, so a
        // midnight value here would hide the difference.
        e.dataProducao = QDateTime(QDate(2026, 3, 4), QTime(14, 35, 10));
        e.dataValidade = QDateTime(QDate(2026, 4, 3), QTime(9, 1, 2));
        e.dataImpressa = QDateTime(QDate(2026, 3, 5), QTime(23, 59, 59));
        e.dataAbate = QDate(2026, 3, 2);
        e.tipoMovimento = 101;
        e.especieMovimento = QStringLiteral("PRD");
        e.idParametroLote = 1;
        e.tipoEmbalagem = 3;
        e.idTabelaPcp = 1001;
        e.idItemTabelaPcp = 10011;
        e.idIdioma = 1;
        e.sexo = QStringLiteral("M");
        e.codigoSif = QStringLiteral("1234");
        e.idLinhaProducao = 1;
        e.nomeTerminal = QStringLiteral("ESTACAO01");
        e.agruparProcesso = QStringLiteral("N");
        return e;
    }

    // Reads one column of the lot recorded last, so GeraLoteEntrada must have filled in the id
    // first. The column name goes in as SQL text. Both placeholders are replaced in a single arg
    // call, so a percent sign in the first value cannot be taken for the second placeholder.
    QString lote(const QString &coluna) { return texto(val(QStringLiteral("SELECT %1 FROM kelda_pcp.lote_entrada WHERE id_lote_entrada = %2")
                                                             .arg(coluna, m_etq.idLoteEntradaGerado.toString()))); }

    // An earlier lot to reprocess, with a movement of an earlier day and one of today in its account.
    void loteAnterior()
    {
        // The earlier lot has product 3002 and weight 18.25, where the label has 3001 and 62.5. A
        // movement that copied its data from the new label instead of the earlier lot would
        // therefore be noticed.
        run(QStringLiteral("INSERT INTO kelda_pcp.lote_entrada (id_lote_entrada, numero_caixa, data_producao, sequencial_produto, "
                           "peso, tipo_movimento, especie_movimento, reprocessamento, cancelado) VALUES (5000, 'ANT-5000', "
                           "'2026-02-01 10:00:00', 3002, 18.25, 101, 'PRD', 0, 0)"));
        run(QStringLiteral("INSERT INTO kelda_pcp.conta_corrente_lote (id_conta_corrente_lote, id_lote_entrada, entrada_saida, "
                           "data_criacao) VALUES (nextval('kelda_pcp.sq_conta_corrente_lote'), 5000, 'E', '2026-02-01 10:00:00')"));
        // An entry dated now, next to the old one. A cancellation that removed all of today's
        // movements, and not just the exit, would take this row too, and the count of 2 checked
        // later would drop to 1.
        run(QStringLiteral("INSERT INTO kelda_pcp.conta_corrente_lote (id_conta_corrente_lote, id_lote_entrada, entrada_saida, "
                           "data_criacao) VALUES (nextval('kelda_pcp.sq_conta_corrente_lote'), 5000, 'E', sysdate())"));
        // Links the request to lot 5000. Nothing is reprocessed yet; that happens when the test
        // calls GeraLoteEntrada.
        m_etq.reprocessamento = 1;
        m_etq.idLoteAnteriorRep = 5000;
    }

    // Records, at each deletion of a lot, what the plant's cancellation variables said.
    void registraExclusoes()
    {
        if (!postgres()) {
            // Temporary objects are used because in SQLite an ordinary trigger can refer only to
            // its own database, while a temporary one may watch a table in the attached kelda_pcp
            // and write to a log elsewhere. They vanish when the connection closes.
            run(QStringLiteral("CREATE TEMP TABLE log_exclusao (id_lote_entrada, cancelando, motivo)"));
            run(QStringLiteral("CREATE TEMP TRIGGER tr_log_exclusao AFTER DELETE ON kelda_pcp.lote_entrada BEGIN "
                               "INSERT INTO log_exclusao VALUES (OLD.id_lote_entrada, pkg_lote_entrada_get_v_cancelando_impressao(), "
                               "pkg_lote_entrada_get_v_motivo_nao_impressao()); END"));
            return;
        }
        runAsOwner(QStringLiteral("CREATE TABLE public.log_exclusao (id_lote_entrada numeric, cancelando numeric, motivo text)"));
        runAsOwner(QStringLiteral("GRANT SELECT, INSERT ON public.log_exclusao TO quarteio_station")); // the station's deletes log there
        // The trigger runs inside the session that deletes, so it reads the cancellation variables
        // exactly as that session has them at that moment. PostgreSQL ignores what an AFTER row
        // trigger returns; RETURN OLD only satisfies the language.
        runAsOwner(QStringLiteral("CREATE FUNCTION public.fn_log_exclusao() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
                           "INSERT INTO public.log_exclusao VALUES (OLD.id_lote_entrada, pkg_lote_entrada_get_v_cancelando_impressao(), "
                           "pkg_lote_entrada_get_v_motivo_nao_impressao()); RETURN OLD; END $$"));
        runAsOwner(QStringLiteral("CREATE TRIGGER tr_log_exclusao AFTER DELETE ON kelda_pcp.lote_entrada FOR EACH ROW "
                           "EXECUTE FUNCTION public.fn_log_exclusao()"));
    }

    // Refuses a slaughter-lot row of 999 pieces, so a list can fail half-way.
    void recusaNovecentos()
    {
        if (!postgres()) {
            // ABORT in SQLite undoes only the failing statement and leaves the transaction open,
            // so rows inserted earlier in the list stay until the code under test rolls back.
            // SQLite wants the table name unqualified here, because the trigger lives in the same
            // database as the table.
            run(QStringLiteral("CREATE TRIGGER kelda_pcp.tr_recusa BEFORE INSERT ON lote_entrada_lote_abate "
                               "WHEN NEW.quantidade_peca = 999 BEGIN SELECT RAISE(ABORT, 'quantidade recusada'); END"));
            return;
        }
        // Raises the same text as the SQLite trigger, because the test looks for that text in the
        // message shown. After this error PostgreSQL refuses further statements in the transaction
        // until it is rolled back.
        runAsOwner(QStringLiteral("CREATE FUNCTION public.fn_recusa() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
                           "IF NEW.quantidade_peca = 999 THEN RAISE EXCEPTION 'quantidade recusada'; END IF; RETURN NEW; END $$"));
        runAsOwner(QStringLiteral("CREATE TRIGGER tr_recusa BEFORE INSERT ON kelda_pcp.lote_entrada_lote_abate FOR EACH ROW "
                           "EXECUTE FUNCTION public.fn_recusa()"));
    }

    // Adds a shelf without any positions; itens() adds those. A null product is stored as NULL,
    // which makes a loose shelf that belongs to no product.
    void prateleira(int id, int numero, const QVariant &produto, int corredor)
    {
        run(QStringLiteral("INSERT INTO kelda_pcp.prateleira (id_prateleira, numero_prateleira, sequencial_produto, corredor) "
                           "VALUES (%1, %2, %3, %4)").arg(id).arg(numero).arg(produto.isNull() ? QStringLiteral("NULL") : produto.toString()).arg(corredor));
    }

    // Items 1..posicoes of a shelf (ids prateleira*100 + ordem); the first `ocupadas` hold lot 901.
    void itens(int idPrateleira, int posicoes, int ocupadas)
    {
        // With itens(1, 6, 3) the ids run from 101 to 106, where 101 to 103 hold lot 901 and 104
        // to 106 are free. The id encodes shelf and position, so a test can tell from one number
        // where a box went; this stays unique up to 99 positions a shelf.
        for (int ordem = 1; ordem <= posicoes; ++ordem)
            run(QStringLiteral("INSERT INTO kelda_pcp.item_prateleira (id_item_prateleira, id_prateleira, ordem, id_lote_entrada) "
                               "VALUES (%1, %2, %3, %4)").arg(idPrateleira * 100 + ordem).arg(idPrateleira).arg(ordem)
                    .arg(ordem <= ocupadas ? QStringLiteral("901") : QStringLiteral("NULL")));
    }

    // Finds the shelf position that holds a lot. The argument is the lot id as text, not the box
    // number, and the result is null when the lot has no place.
    QVariant itemDaCaixa(const QString &lote)
    {
        return val(QStringLiteral("SELECT id_item_prateleira FROM kelda_pcp.item_prateleira WHERE id_lote_entrada = %1").arg(lote));
    }

    // The lot sequence stops answering: on SQLite another connection holds its file locked (the draw fails
    // after the busy wait), on PostgreSQL it is renamed away. Given back with false.
    void travaSequencia(bool travar)
    {
        if (postgres()) {
            // Renaming makes the next draw fail at once because the name is no longer found. The
            // sequence keeps its counter, so after the rename back later labels simply go on
            // counting.
            runAsOwner(travar ? QStringLiteral("ALTER SEQUENCE kelda_pcp.sq_lote_entrada RENAME TO sq_lote_entrada_fora")
                       : QStringLiteral("ALTER SEQUENCE kelda_pcp.sq_lote_entrada_fora RENAME TO sq_lote_entrada"));
            return;
        }
        const QString nome = QStringLiteral("trava_sequencia");
        if (!travar) {
            // The order matters: the lock is released, the connection closed, and only then its
            // name removed. No QSqlDatabase copy is kept in a variable here, because Qt complains
            // when a connection is removed while a copy still refers to it.
            QSqlDatabase::database(nome).exec(QStringLiteral("ROLLBACK"));
            QSqlDatabase::database(nome).close();
            QSqlDatabase::removeDatabase(nome);
            return;
        }
        // A second, separately named connection is needed, since a lock held by the plant's own
        // connection would not keep that connection out.
        QSqlDatabase trava = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nome);
        trava.setDatabaseName(QDir(m_env.plant->folder()).filePath(QStringLiteral("sequence.db")));
        QVERIFY(trava.open());
        // IMMEDIATE takes the write lock right away. A plain BEGIN in SQLite waits with locking
        // until the first statement, so the sequence would still answer.
        QVERIFY(!trava.exec(QStringLiteral("BEGIN IMMEDIATE")).lastError().isValid());
    }

private slots:
    void initTestCase()
    {
        // Qt Test calls this slot once before the first test, so the variable is in place before
        // any plant is opened.
        qputenv("QUARTEIO_SETTINGS", QByteArray("/nonexistent/quarteio.ini"));
        NumberFormat::setSeparators(QLatin1Char('.'), QLatin1Char(','));
    }
    // Qt Test calls this after every data row, also after a failed one, so a plant with dropped
    // tables or extra triggers never reaches the next row.
    void cleanup() { m_env.reset(); }

    // The macro fills in the rows with the engine column that attach() fetches, so the test body
    // runs once for each engine row.
    void threeLabelsGiveThreeLotsAndThreeBoxNumbers_data() { QUARTEIO_ENGINE_ROWS(); }
    void threeLabelsGiveThreeLotsAndThreeBoxNumbers()
    {
        QVERIFY(attach());
        // The demo plant already holds lots, so the test compares growth instead of an absolute
        // count.
        const double antes = num(QStringLiteral("SELECT COUNT(*) FROM kelda_pcp.lote_entrada"));
        QStringList caixas;
        QSet<double> ids;
        for (int etiqueta = 1; etiqueta <= 3; ++etiqueta) {
            // The number is drawn before the lot step because GeraLoteEntrada writes whatever
            // number the label carries at that point.
            m_etq.numeroCaixa = GeraNumeroCaixa(m_etq, m_ctx.dataBaseNameThread);
            QVERIFY(!m_etq.numeroCaixa.isEmpty());
            GeraLoteEntrada(m_etq, m_ctx);
            caixas << m_etq.numeroCaixa;
            ids << m_etq.idLoteEntradaGerado.toDouble();
            QCOMPARE(lote(QStringLiteral("numero_caixa")), m_etq.numeroCaixa);
        }
        QCOMPARE(ids.size(), 3);
        QCOMPARE(QSet<QString>(caixas.begin(), caixas.end()).size(), 3);
        QCOMPARE(num(QStringLiteral("SELECT COUNT(*) FROM kelda_pcp.lote_entrada")), antes + 3);
        // Counts in the database as well as in memory. Joining with quote, comma, quote and adding
        // the outer quotes in the pattern gives a list such as 'a','b','c', so three different
        // stored numbers must come back as 3.
        QCOMPARE(num(QStringLiteral("SELECT COUNT(DISTINCT numero_caixa) FROM kelda_pcp.lote_entrada WHERE numero_caixa IN ('%1')")
                         .arg(caixas.join(QStringLiteral("','")))),
                 3.0);
        QVERIFY(m_mensagens.isEmpty());
    }

    void lotRowTakesTheRequestValues_data() { QUARTEIO_ENGINE_ROWS(); }
    void lotRowTakesTheRequestValues()
    {
        QVERIFY(attach());
        m_etq.numeroCaixa = QStringLiteral("O'Brien; DROP TABLE x"); // a value, never statement text
        GeraLoteEntrada(m_etq, m_ctx);
        QCOMPARE(lote(QStringLiteral("numero_caixa")), m_etq.numeroCaixa);
        // The request said 14:35:10 on this day; the lot row keeps the day and sets the time to
        // midnight. The same holds for the validity and printed dates below.
        QCOMPARE(lote(QStringLiteral("data_producao")), QStringLiteral("2026-03-04 00:00:00"));
        QCOMPARE(lote(QStringLiteral("data_validade")), QStringLiteral("2026-04-03 00:00:00"));
        QCOMPARE(lote(QStringLiteral("data_impressa")), QStringLiteral("2026-03-05 00:00:00"));
        QCOMPARE(lote(QStringLiteral("data_abate")), QStringLiteral("2026-03-02 00:00:00"));
        QCOMPARE(lote(QStringLiteral("peso")).toDouble(), 62.5);
        QCOMPARE(lote(QStringLiteral("tara_total")).toDouble(), 2.6);
        QCOMPARE(lote(QStringLiteral("quantidade")).toDouble(), 2.0);
        QCOMPARE(lote(QStringLiteral("producao")).toDouble(), 1.0);
        QCOMPARE(lote(QStringLiteral("id_item_tabela_pcp")).toDouble(), 10011.0);
        QCOMPARE(lote(QStringLiteral("id_idioma")).toDouble(), 1.0);
        QCOMPARE(lote(QStringLiteral("sexo")), QStringLiteral("M"));
        QCOMPARE(lote(QStringLiteral("nome_terminal")), QStringLiteral("ESTACAO01"));
        QCOMPARE(lote(QStringLiteral("utiliza_processo_producao")).toDouble(), 0.0);
    }

    // Crosses 15 cases with the engines, giving 15 rows on SQLite alone or 30 with PostgreSQL.
    // Each case sets one field of the label and names the one column to read back.
    void lotInsertNullRules_data()
    {
        QTest::addColumn<int>("engine");
        QTest::addColumn<QString>("campo");
        // A QVariant column lets one table carry numbers, a boolean and a true null, which a typed
        // column could not.
        QTest::addColumn<QVariant>("valor");
        QTest::addColumn<QString>("coluna");
        QTest::addColumn<QString>("gravado"); // "" = NULL
        // Shows where zero and null fall together. For the receipt of origin both 0 and null are
        // stored as NULL, while 77 is stored as 77; the standard weight does the same with 0 and
        // 12.5.
        const QList<std::tuple<const char *, QString, QVariant, QString, QString>> casos{
            {"standard real weight 0", "pesoPadraoReal", 0.0, "peso_padrao_real", ""},
            {"standard real weight 12.5", "pesoPadraoReal", 12.5, "peso_padrao_real", "12.5"},
            {"process 0", "idProcesso", 0.0, "id_processo", ""},
            {"process 4", "idProcesso", 4.0, "id_processo", "4"},
            {"container 0", "idRecipienteIndustrial", 0.0, "id_recipiente_industrial", ""},
            {"receipt of origin 0", "idRecepcaoOrigem", 0.0, "id_recepcao_origem", ""},
            {"receipt of origin Null", "idRecepcaoOrigem", QVariant(), "id_recepcao_origem", ""},
            {"receipt of origin 77", "idRecepcaoOrigem", 77.0, "id_recepcao_origem", "77"},
            {"traced item 0", "idRastreioOrigem", 0.0, "id_rastreio_origem", ""},
            {"traced item 88", "idRastreioOrigem", 88.0, "id_rastreio_origem", "88"},
            {"order Null", "idTabelaPcp", QVariant(), "id_tabela_pcp", ""},
            {"language Null", "idIdioma", QVariant(), "id_idioma", ""},
            {"sex Null", "sexo", QVariant(), "sexo", ""},
            {"slaughter date Null", "dataAbate", QVariant(), "data_abate", ""},
            {"production process in use", "utilizaProcessoProducao", true, "utiliza_processo_producao", "1"},
        };
        QList<TestPlant::Engine> engines{TestPlant::Engine::SQLite};
        // The PostgreSQL rows are added only when a server can be reached, so the suite still runs
        // in full on SQLite without one.
        if (TestPlant::postgresAvailable())
            engines << TestPlant::Engine::PostgreSQL;
        for (TestPlant::Engine e : engines)
            for (const auto &[nome, campo, valor, coluna, gravado] : casos)
                QTest::newRow(qPrintable(QStringLiteral("%1: %2").arg(TestPlant::engineName(e), nome)))
                    << int(e) << campo << valor << coluna << gravado;
    }
    void lotInsertNullRules()
    {
        QFETCH(QString, campo);
        QFETCH(QVariant, valor);
        QFETCH(QString, coluna);
        QFETCH(QString, gravado);
        QVERIFY(attach());
        // Maps the field name from the data row to the assignment it stands for, since C++ cannot
        // set a member by its name. The number fields convert the value, while the QVariant fields
        // take it unchanged, so a null stays null.
        const QHash<QString, std::function<void()>> atribui{
            {"pesoPadraoReal", [&] { m_etq.pesoPadraoReal = valor.toDouble(); }},
            {"idProcesso", [&] { m_etq.idProcesso = valor.toDouble(); }},
            {"idRecipienteIndustrial", [&] { m_etq.idRecipienteIndustrial = valor.toDouble(); }},
            {"idRecepcaoOrigem", [&] { m_etq.idRecepcaoOrigem = valor; }},
            {"idRastreioOrigem", [&] { m_etq.idRastreioOrigem = valor; }},
            {"idTabelaPcp", [&] { m_etq.idTabelaPcp = valor; }},
            {"idIdioma", [&] { m_etq.idIdioma = valor; }},
            {"sexo", [&] { m_etq.sexo = valor; }},
            {"dataAbate", [&] { m_etq.dataAbate = valor; }},
            {"utilizaProcessoProducao", [&] { m_etq.utilizaProcessoProducao = valor.toBool(); }},
        };
        // A name missing from the table would yield an empty function, and calling that throws. A
        // new case with a new field therefore needs an entry above as well.
        atribui.value(campo)();
        GeraLoteEntrada(m_etq, m_ctx);
        // Reads the raw value instead of going through lote(), which would turn NULL into empty
        // text and lose what this test is about.
        const QVariant lido = val(QStringLiteral("SELECT %1 FROM kelda_pcp.lote_entrada WHERE id_lote_entrada = %2")
                                      .arg(coluna, m_etq.idLoteEntradaGerado.toString()));
        // Expected values that are not empty are compared as numbers, so 4 and 4.0 count as equal
        // whichever form the engine returns.
        if (gravado.isEmpty())
            QVERIFY2(lido.isNull(), qPrintable(texto(lido)));
        else
            QCOMPARE(lido.toDouble(), gravado.toDouble());
    }

    void reprocessingTakesTheEarlierLotOut_data() { QUARTEIO_ENGINE_ROWS(); }
    // Checks both sides of a reprocessing: the new lot points back to 5000, and lot 5000 is
    // flagged, cancelled and given an exit movement filled with its own data.
    void reprocessingTakesTheEarlierLotOut()
    {
        QVERIFY(attach());
        loteAnterior();
        GeraLoteEntrada(m_etq, m_ctx);
        QCOMPARE(lote(QStringLiteral("id_lote_anterior")).toDouble(), 5000.0);
        QCOMPARE(num(QStringLiteral("SELECT reprocessamento FROM kelda_pcp.lote_entrada WHERE id_lote_entrada = 5000")), 1.0);
        QCOMPARE(num(QStringLiteral("SELECT cancelado FROM kelda_pcp.lote_entrada WHERE id_lote_entrada = 5000")), 1.0);
        // The column is left open so one pattern serves all the checks. loteAnterior() wrote only
        // 'E' rows, so an 'S' row for lot 5000 can only come from the lot step.
        const QString saida = QStringLiteral("SELECT %1 FROM kelda_pcp.conta_corrente_lote WHERE id_lote_entrada = 5000 AND entrada_saida = 'S'");
        QCOMPARE(num(saida.arg(QStringLiteral("COUNT(*)"))), 1.0);
        QCOMPARE(num(saida.arg(QStringLiteral("id_lote_entrada_origem"))), 5000.0);
        QCOMPARE(num(saida.arg(QStringLiteral("sequencial_produto"))), 3002.0);
        QCOMPARE(num(saida.arg(QStringLiteral("codigo_almoxarifado"))), 10.0); // the material's, the lot has none
        QCOMPARE(texto(val(saida.arg(QStringLiteral("numero_caixa")))), QStringLiteral("ANT-5000"));
        // The movement carries the earlier lot's production date and time, not the moment of the
        // exit.
        QCOMPARE(texto(val(saida.arg(QStringLiteral("data_movimento")))), QStringLiteral("2026-02-01 10:00:00"));
        QCOMPARE(num(saida.arg(QStringLiteral("peso"))), 18.25);
        QCOMPARE(texto(val(saida.arg(QStringLiteral("especie_movimento")))), QStringLiteral("PRD"));
        QVERIFY(val(saida.arg(QStringLiteral("id_pallet"))).isNull());
    }

    void reprocessingOfALotThatDoesNotExistOnlyInsertsTheLot_data() { QUARTEIO_ENGINE_ROWS(); }
    // The label asks to reprocess a lot id that is not there. The new lot is still recorded with
    // its reprocessing flag, but no movement is written, no lot is cancelled, and the context
    // holds no reprocessed lot.
    void reprocessingOfALotThatDoesNotExistOnlyInsertsTheLot()
    {
        QVERIFY(attach());
        m_etq.reprocessamento = 1;
        m_etq.idLoteAnteriorRep = 424242;
        const double lotes = num(QStringLiteral("SELECT COUNT(*) FROM kelda_pcp.lote_entrada"));
        const double movimentos = num(QStringLiteral("SELECT COUNT(*) FROM kelda_pcp.conta_corrente_lote"));
        // Counted over the whole table, because with no lot 424242 to look at, a wrong update
        // would show only as a change in the total.
        const double cancelados = num(QStringLiteral("SELECT COUNT(*) FROM kelda_pcp.lote_entrada WHERE cancelado = 1"));
        GeraLoteEntrada(m_etq, m_ctx);
        QCOMPARE(num(QStringLiteral("SELECT COUNT(*) FROM kelda_pcp.lote_entrada")), lotes + 1);
        QCOMPARE(lote(QStringLiteral("reprocessamento")).toDouble(), 1.0);
        QCOMPARE(num(QStringLiteral("SELECT COUNT(*) FROM kelda_pcp.conta_corrente_lote")), movimentos);
        QCOMPARE(num(QStringLiteral("SELECT COUNT(*) FROM kelda_pcp.lote_entrada WHERE cancelado = 1")), cancelados);
        QVERIFY(m_ctx.loteReprocessadoGravado.isNull());
    }

    void internalLabelsAndProductionLogFollowTheLot_data() { QUARTEIO_ENGINE_ROWS(); }
    void internalLabelsAndProductionLogFollowTheLot()
    {
        QVERIFY(attach());
        // Label 73 is inserted but not listed in the request. It must stay without a lot, which
        // shows that the update touches only the listed ids.
        for (int id : {71, 72, 73})
            run(QStringLiteral("INSERT INTO kelda_pcp.etiqueta_interna (id_etiqueta_interna, codigo_barras) VALUES (%1, 'X%1')").arg(id));
        m_etq.etiquetasInternas = {71.0, 72.0};
        m_etq.geraProducaoAutomatica = true;
        m_etq.PreEtiquetaID = 55;
        m_etq.PreEtiquetaQtdePecas = 4;
        m_etq.PreEtiquetasLeitura = QStringLiteral("R");
        m_etq.pesoLiquido = 12.5;
        GeraLoteEntrada(m_etq, m_ctx);
        const double id = m_etq.idLoteEntradaGerado.toDouble();
        QCOMPARE(num(QStringLiteral("SELECT COUNT(*) FROM kelda_pcp.etiqueta_interna WHERE id_lote_entrada = %1").arg(id)), 2.0);
        QVERIFY(val(QStringLiteral("SELECT id_lote_entrada FROM kelda_pcp.etiqueta_interna WHERE id_etiqueta_interna = 73")).isNull());
        QCOMPARE(num(QStringLiteral("SELECT COUNT(*) FROM kelda_pcp.etiqueta_interna WHERE id_etiqueta_interna IN (71, 72) "
                                    "AND id_lote_entrada = %1").arg(id)), 2.0);
        const QString log = QStringLiteral("SELECT %1 FROM kelda_pcp.producao_automatica WHERE id_lote_entrada = %2");
        // The text is built from the reading, the pieces in two digits and the weight in grams: R,
        // then 4 as 04, then 12.5 times 1000 as 12500 followed by g.
        QCOMPARE(texto(val(log.arg(QStringLiteral("string_plc")).arg(id))), QStringLiteral("R%04%12500g"));
        QCOMPARE(texto(val(log.arg(QStringLiteral("mensagem_erro")).arg(id))), QStringLiteral("Gerado Lote Entrada (Saída de Produção)"));
        QCOMPARE(num(log.arg(QStringLiteral("origem_automatica")).arg(id)), 0.0);
        QCOMPARE(num(log.arg(QStringLiteral("id_pre_etiqueta")).arg(id)), 55.0);
        QCOMPARE(num(log.arg(QStringLiteral("id_tabela_pcp")).arg(id)), 1001.0);
        QCOMPARE(texto(val(log.arg(QStringLiteral("data_producao")).arg(id))), QStringLiteral("2026-03-04 14:35:10"));
        // The log text is composed from this field, yet the request itself must come out
        // unchanged.
        QCOMPARE(m_etq.PreEtiquetasLeitura, QStringLiteral("R"));
    }

    void slaughterLotsOfOneLotAddUp_data() { QUARTEIO_ENGINE_ROWS(); }
    void slaughterLotsOfOneLotAddUp()
    {
        QVERIFY(attach());
        m_etq.atualizaLoteAbate = 1;
        // Each pair is a slaughter lot and its pieces. Lot 1 appears twice and collects 2 + 3 = 5
        // in one row, lot 2 has 5 in its own row, so three items leave two rows.
        m_etq.listaLoteAbate = {{1, 2}, {2, 5}, {1, 3}};
        GeraLoteEntrada(m_etq, m_ctx);
        GravaLoteAbate(m_etq, m_ctx);
        // Passing %1 as the value for %1 keeps that placeholder open for the column name while the
        // id is filled in. It works because both are replaced in one call and inserted text is not
        // scanned again.
        const QString linhas = QStringLiteral("SELECT %1 FROM kelda_pcp.lote_entrada_lote_abate WHERE id_lote_entrada = %2")
                                   .arg(QStringLiteral("%1"), m_etq.idLoteEntradaGerado.toString());
        QCOMPARE(num(linhas.arg(QStringLiteral("COUNT(*)"))), 2.0);
        QCOMPARE(num(linhas.arg(QStringLiteral("quantidade_peca")) + QStringLiteral(" AND id_lote_abate = 1")), 5.0);
        QCOMPARE(num(linhas.arg(QStringLiteral("quantidade_peca")) + QStringLiteral(" AND id_lote_abate = 2")), 2.0 + 3.0);
        QVERIFY(m_etq.listaLoteAbate.isEmpty());
        // Only the first label records them.
        GeraLoteEntrada(m_etq, m_ctx);
        // The first call emptied the list, so the second label finds nothing to record, although
        // atualizaLoteAbate is still set.
        GravaLoteAbate(m_etq, m_ctx);
        QCOMPARE(num(QStringLiteral("SELECT COUNT(*) FROM kelda_pcp.lote_entrada_lote_abate WHERE id_lote_entrada = %1")
                         .arg(m_etq.idLoteEntradaGerado.toString())),
                 0.0);
    }

    void invalidLabelRecordsNothing_data() { QUARTEIO_ENGINE_ROWS(); }
    void invalidLabelRecordsNothing()
    {
        QVERIFY(attach());
        const double lotes = num(QStringLiteral("SELECT COUNT(*) FROM kelda_pcp.lote_entrada"));
        // The request still asks for a lot, so without this flag GeraLoteEntrada would insert a
        // row. The steps return quietly here: no exception is expected, and only the shelf step
        // reports the refusal, by returning false.
        m_ctx.validouEtq = false;
        m_etq.listaLoteAbate = {{1, 2}};
        GeraLoteEntrada(m_etq, m_ctx);
        GravaLoteAbate(m_etq, m_ctx);
        QVERIFY(!AlocaPrateleira(m_etq, m_ctx));
        QCOMPARE(num(QStringLiteral("SELECT COUNT(*) FROM kelda_pcp.lote_entrada")), lotes);
        QCOMPARE(num(QStringLiteral("SELECT COUNT(*) FROM kelda_pcp.lote_entrada_lote_abate")), 0.0);
        QCOMPARE(m_etq.listaLoteAbate.size(), 1); // kept for a valid label
    }

    void productShelvesNotFullTakeTheNextPosition_data() { QUARTEIO_ENGINE_ROWS(); }
    void productShelvesNotFullTakeTheNextPosition()
    {
        QVERIFY(attach());
        // Type P looks at the shelves of product 3001, here 1 and 2. The highest occupied order
        // among them is 3, on shelf 1, so the next is 4. Both shelves have it free, and shelf 2
        // wins with aisle 1 against aisle 2, giving item 204 even though 201 to 203 are free.
        prateleira(1, 1, 3001, 2);
        prateleira(2, 2, 3001, 1);
        prateleira(3, 3, 3002, 0); // another product's shelf is out of scope
        prateleira(4, 4, QVariant(), 0);
        itens(1, 6, 3);
        itens(2, 6, 0);
        itens(3, 6, 5);
        itens(4, 6, 0);
        m_etq.atualizaPrateleira = true;
        m_etq.tipoPrateleira = QStringLiteral("P");
        GeraLoteEntrada(m_etq, m_ctx);
        QVERIFY(AlocaPrateleira(m_etq, m_ctx));
        QCOMPARE(itemDaCaixa(m_etq.idLoteEntradaGerado.toString()).toDouble(), 204.0); // ordem 4 on the lower aisle
        // The shelf step must finish its own transaction; one left open would swallow the work of
        // the next step.
        QVERIFY(!m_env.dm->Database1->inTransaction());
    }

    void fullScopeTakesTheLowestFreePositionByAisle_data() { QUARTEIO_ENGINE_ROWS(); }
    void fullScopeTakesTheLowestFreePositionByAisle()
    {
        QVERIFY(attach());
        prateleira(1, 1, QVariant(), 5);
        prateleira(2, 2, QVariant(), 3);
        prateleira(3, 3, 3001, 1);
        itens(1, 4, 4); // its last item holds a lot: the loose shelves are full
        itens(2, 4, 1);
        // Together with item 201 this leaves 202 as the only gap on shelf 2. Its last position is
        // taken, so the box can get there only through the search for free gaps, not by going on
        // after the last one.
        run(QStringLiteral("UPDATE kelda_pcp.item_prateleira SET id_lote_entrada = 901 WHERE id_item_prateleira IN (203, 204)"));
        itens(3, 4, 0);
        prateleira(5, 5, QVariant(), 4);
        itens(5, 2, 0);
        m_etq.atualizaPrateleira = true;
        // Type A covers the loose shelves only. Shelf 3 is empty and has the lowest aisle of all,
        // but it belongs to product 3001 and is passed over.
        m_etq.tipoPrateleira = QStringLiteral("A");
        GeraLoteEntrada(m_etq, m_ctx);
        QVERIFY(AlocaPrateleira(m_etq, m_ctx));
        QCOMPARE(itemDaCaixa(m_etq.idLoteEntradaGerado.toString()).toDouble(), 202.0); // shelf 2's lowest free (ordem 2) comes before shelf 5's (ordem 1) by aisle
    }

    void looseShelvesNotFullAndNoScope_data() { QUARTEIO_ENGINE_ROWS(); }
    void looseShelvesNotFullAndNoScope()
    {
        QVERIFY(attach());
        prateleira(4, 4, QVariant(), 0);
        itens(4, 3, 1);
        m_etq.atualizaPrateleira = true;
        GeraLoteEntrada(m_etq, m_ctx);
        QVERIFY(AlocaPrateleira(m_etq, m_ctx)); // tipoPrateleira empty: nothing changes, and it commits
        QVERIFY(itemDaCaixa(m_etq.idLoteEntradaGerado.toString()).isNull());
        QVERIFY(!m_env.dm->Database1->inTransaction());
        // The same lot is placed again, now with a scope. Only item 401 is taken, so the next
        // position is 402.
        m_etq.tipoPrateleira = QStringLiteral("A");
        QVERIFY(AlocaPrateleira(m_etq, m_ctx));
        QCOMPARE(itemDaCaixa(m_etq.idLoteEntradaGerado.toString()).toDouble(), 402.0);
    }

    void shelfFailureCancelsWithoutMessage_data() { QUARTEIO_ENGINE_ROWS(); }
    void shelfFailureCancelsWithoutMessage()
    {
        QVERIFY(attach());
        m_etq.atualizaPrateleira = true;
        m_etq.tipoPrateleira = QStringLiteral("P");
        GeraLoteEntrada(m_etq, m_ctx);
        // Dropped after the lot was recorded, so the shelf step is the one that fails and the
        // cancellation has a lot to delete.
        runAsOwner(QStringLiteral("DROP TABLE kelda_pcp.prateleira"));
        QVERIFY(!AlocaPrateleira(m_etq, m_ctx));
        QVERIFY(!m_ctx.validouEtq);
        QVERIFY(m_mensagens.isEmpty());
        QCOMPARE(m_motivos.size(), 1);
        // The prefix names the failing step, and the length check requires some error text after
        // its three characters.
        QVERIFY2(m_motivos.first().startsWith(QStringLiteral("01-")) && m_motivos.first().size() > 3, qPrintable(m_motivos.first()));
        QCOMPARE(num(QStringLiteral("SELECT COUNT(*) FROM kelda_pcp.lote_entrada WHERE id_lote_entrada = %1")
                         .arg(m_etq.idLoteEntradaGerado.toString())),
                 0.0);
    }

    void cancellationUndoesLotShelfAndReprocessing_data() { QUARTEIO_ENGINE_ROWS(); }
    // Walks the full way back: lot, reprocessing and shelf place are written first, then one
    // cancellation has to undo them all. The deletion log is installed beforehand, because the
    // variables are expected to be reset afterwards and can be seen only during the delete.
    void cancellationUndoesLotShelfAndReprocessing()
    {
        QVERIFY(attach());
        registraExclusoes();
        loteAnterior();
        prateleira(1, 1, 3001, 1);
        itens(1, 3, 0);
        m_etq.atualizaPrateleira = true;
        m_etq.tipoPrateleira = QStringLiteral("P");
        GeraLoteEntrada(m_etq, m_ctx);
        QVERIFY(AlocaPrateleira(m_etq, m_ctx));
        const QString id = m_etq.idLoteEntradaGerado.toString();
        QCOMPARE(itemDaCaixa(id).toDouble(), 101.0);

        // Called directly and not through the context callback, so the once-only guard there plays
        // no part and the second call further down really runs.
        CancelaEtiqueta(m_etq, m_ctx, QStringLiteral("04-Falha na impressão"));
        QVERIFY(itemDaCaixa(id).isNull());
        QCOMPARE(num(QStringLiteral("SELECT COUNT(*) FROM kelda_pcp.item_prateleira WHERE id_lote_entrada IS NOT NULL")), 0.0);
        QCOMPARE(num(QStringLiteral("SELECT COUNT(*) FROM kelda_pcp.lote_entrada WHERE id_lote_entrada = %1").arg(id)), 0.0);
        // The database saw a cancelled print and its reason while deleting; afterwards it is no longer cancelling.
        QCOMPARE(num(QStringLiteral("SELECT COUNT(*) FROM log_exclusao")), 1.0);
        QCOMPARE(num(QStringLiteral("SELECT id_lote_entrada FROM log_exclusao")), m_etq.idLoteEntradaGerado.toDouble());
        QCOMPARE(num(QStringLiteral("SELECT cancelando FROM log_exclusao")), 1.0);
        QCOMPARE(texto(val(QStringLiteral("SELECT motivo FROM log_exclusao"))), QStringLiteral("04-Falha na impressão"));
        QCOMPARE(num(QStringLiteral("SELECT pkg_lote_entrada_get_v_cancelando_impressao() FROM dual")), 0.0);
        // The earlier lot is back, its exit of today removed, its older movements kept.
        QCOMPARE(num(QStringLiteral("SELECT reprocessamento + cancelado FROM kelda_pcp.lote_entrada WHERE id_lote_entrada = 5000")), 0.0);
        QCOMPARE(num(QStringLiteral("SELECT COUNT(*) FROM kelda_pcp.conta_corrente_lote WHERE id_lote_entrada = 5000 AND entrada_saida = 'S'")),
                 0.0);
        // The two entries from loteAnterior() remain, including the one dated today; only the exit
        // written by this label is gone.
        QCOMPARE(num(QStringLiteral("SELECT COUNT(*) FROM kelda_pcp.conta_corrente_lote WHERE id_lote_entrada = 5000")), 2.0);
        QVERIFY(!m_env.dm->Database1->inTransaction());

        // A second cancellation of the same label leaves today's other movement alone.
        CancelaEtiqueta(m_etq, m_ctx, QStringLiteral("04-Falha na impressão"));
        QCOMPARE(num(QStringLiteral("SELECT COUNT(*) FROM kelda_pcp.conta_corrente_lote WHERE id_lote_entrada = 5000")), 2.0);
    }

    // A reprocessing this label did not write (another label's, or none) is never reversed by its cancellation.
    void cancellationLeavesAReprocessingItDidNotWrite_data() { QUARTEIO_ENGINE_ROWS(); }
    void cancellationLeavesAReprocessingItDidNotWrite()
    {
        QVERIFY(attach());
        loteAnterior();
        // Puts lot 5000 in the state a reprocessing leaves behind, without running the lot step.
        // The request still names the lot, but the context has no record of having written it, and
        // that must be enough to leave it alone.
        run(QStringLiteral("UPDATE kelda_pcp.lote_entrada SET reprocessamento = 1, cancelado = 1 WHERE id_lote_entrada = 5000"));
        m_etq.geraLoteEntrada = false;
        CancelaEtiqueta(m_etq, m_ctx, QStringLiteral("04-Falha na impressão"));
        // A sum of 2 means both flags are still set.
        QCOMPARE(num(QStringLiteral("SELECT reprocessamento + cancelado FROM kelda_pcp.lote_entrada WHERE id_lote_entrada = 5000")), 2.0);
        QCOMPARE(num(QStringLiteral("SELECT COUNT(*) FROM kelda_pcp.conta_corrente_lote WHERE id_lote_entrada = 5000")), 2.0);
        QVERIFY(!m_env.dm->Database1->inTransaction());
    }

    void lotFailureLeavesNothingWritten_data() { QUARTEIO_ENGINE_ROWS(); }
    // By the time the log insert fails, the step has already inserted the lot, flagged lot 5000
    // and written its exit. The counts and flags must all be back at their earlier values, which
    // shows that the step works as one transaction.
    void lotFailureLeavesNothingWritten()
    {
        QVERIFY(attach());
        registraExclusoes();
        loteAnterior();
        m_etq.geraProducaoAutomatica = true;
        runAsOwner(QStringLiteral("DROP TABLE kelda_pcp.producao_automatica")); // the last statement of the step fails
        const double lotes = num(QStringLiteral("SELECT COUNT(*) FROM kelda_pcp.lote_entrada"));
        // The step reports the failure through the context and then throws Abort, so its caller
        // does not go on to the next step.
        QVERIFY_THROWS_EXCEPTION(ExceptionHook::Abort, GeraLoteEntrada(m_etq, m_ctx));
        QCOMPARE(num(QStringLiteral("SELECT COUNT(*) FROM kelda_pcp.lote_entrada")), lotes);
        QCOMPARE(num(QStringLiteral("SELECT reprocessamento + cancelado FROM kelda_pcp.lote_entrada WHERE id_lote_entrada = 5000")), 0.0);
        QCOMPARE(num(QStringLiteral("SELECT COUNT(*) FROM kelda_pcp.conta_corrente_lote WHERE id_lote_entrada = 5000")), 2.0);
        QCOMPARE(m_mensagens.size(), 1);
        QVERIFY2(m_mensagens.first().texto.startsWith(QStringLiteral("Problemas ao gerar Etiqueta Testeira! \r")), qPrintable(m_mensagens.first().texto));
        QVERIFY(m_mensagens.first().texto.size() > QStringLiteral("Problemas ao gerar Etiqueta Testeira! \r").size());
        QCOMPARE(m_mensagens.first().fonte, 12);
        QVERIFY(m_mensagens.first().som);
        // Exactly one reason is expected: the step's prefix followed by the same text the operator
        // was shown.
        QCOMPARE(m_motivos, QStringList{QStringLiteral("05-") + m_mensagens.first().texto});
        QVERIFY(!m_env.dm->Database1->inTransaction());
    }

    void slaughterLotFailureLeavesNothingWritten_data() { QUARTEIO_ENGINE_ROWS(); }
    void slaughterLotFailureLeavesNothingWritten()
    {
        QVERIFY(attach());
        registraExclusoes();
        recusaNovecentos();
        m_etq.atualizaLoteAbate = 1;
        // The first pair is accepted and the second is refused by the trigger, so one row has
        // already been written when the step fails. That row must disappear too.
        m_etq.listaLoteAbate = {{1, 2}, {2, 999}};
        GeraLoteEntrada(m_etq, m_ctx);
        const QString id = m_etq.idLoteEntradaGerado.toString();
        QVERIFY_THROWS_EXCEPTION(ExceptionHook::Abort, GravaLoteAbate(m_etq, m_ctx));
        QCOMPARE(num(QStringLiteral("SELECT COUNT(*) FROM kelda_pcp.lote_entrada_lote_abate")), 0.0);
        // The lot came from the earlier, separate step, so undoing the slaughter rows is not
        // enough; the cancellation has to delete it.
        QCOMPARE(num(QStringLiteral("SELECT COUNT(*) FROM kelda_pcp.lote_entrada WHERE id_lote_entrada = %1").arg(id)), 0.0);
        QVERIFY(m_etq.listaLoteAbate.isEmpty());
        QCOMPARE(m_mensagens.size(), 1);
        QVERIFY2(m_mensagens.first().texto.contains(QStringLiteral("quantidade recusada")), qPrintable(m_mensagens.first().texto));
        QCOMPARE(m_mensagens.first().fonte, 12);
        QCOMPARE(m_motivos, QStringList{QStringLiteral("06-") + m_mensagens.first().texto});
        // The deletion was logged with the same reason the callback received, so the database saw
        // the full text and not just the step's prefix.
        QCOMPARE(texto(val(QStringLiteral("SELECT motivo FROM log_exclusao"))), m_motivos.first());
    }

    // Lists the state before and the marks expected after. The third case is the special one:
    // asking for a second copy of a record that was never printed counts as its first print, so it
    // is marked printed and not as a second copy.
    void slaughterRecordMarks_data()
    {
        QTest::addColumn<int>("engine");
        QTest::addColumn<bool>("segundaVia");
        QTest::addColumn<int>("imprimiuAntes");
        QTest::addColumn<int>("imprimiu");
        QTest::addColumn<int>("segunda");
        QList<TestPlant::Engine> engines{TestPlant::Engine::SQLite};
        if (TestPlant::postgresAvailable())
            engines << TestPlant::Engine::PostgreSQL;
        for (TestPlant::Engine e : engines) {
            const QString n = QString::fromLatin1(TestPlant::engineName(e));
            QTest::newRow(qPrintable(n + QStringLiteral(": first print"))) << int(e) << false << 0 << 1 << 0;
            QTest::newRow(qPrintable(n + QStringLiteral(": second copy of a printed record"))) << int(e) << true << 1 << 1 << 1;
            QTest::newRow(qPrintable(n + QStringLiteral(": second copy of a record never printed"))) << int(e) << true << 0 << 1 << 0;
        }
    }
    void slaughterRecordMarks()
    {
        QFETCH(bool, segundaVia);
        QFETCH(int, imprimiuAntes);
        QFETCH(int, imprimiu);
        QFETCH(int, segunda);
        QVERIFY(attach());
        // Runs without a condition so that every record starts from the same known state, whatever
        // the demo data holds.
        run(QStringLiteral("UPDATE kelda_pec.registro_abate SET imprimiu = %1, segunda_via = 0").arg(imprimiuAntes));
        // The label's badge is 1001AB. This record ends differently but shares the first four
        // characters, so it must be marked as well.
        run(QStringLiteral("UPDATE kelda_pec.registro_abate SET cracha = '1001X' WHERE id_registro_abate = 102"));
        TEtiqueta e;
        e.cracha = QStringLiteral("1001AB");
        e.dataAbate = QDate::currentDate();
        e.codigoEmpresa = 1;
        e.seta2ViaImpressa = segundaVia;
        MarcaRegistroAbate(e, m_ctx);
        // COALESCE makes an unset flag read as 0, so NULL and 0 both count as not marked.
        const QString reg = QStringLiteral("SELECT COALESCE(%1, 0) FROM kelda_pec.registro_abate WHERE id_registro_abate = %2");
        for (int id : {101, 102}) { // the same first four characters of the badge
            QCOMPARE(num(reg.arg(QStringLiteral("imprimiu")).arg(id)), double(imprimiu));
            QCOMPARE(num(reg.arg(QStringLiteral("segunda_via")).arg(id)), double(segunda));
        }
        QCOMPARE(num(reg.arg(QStringLiteral("imprimiu")).arg(103)), double(imprimiuAntes)); // another badge
        if (segunda) {
            // Checked first because two empty names would be equal, and the comparison below would
            // then pass without proving anything.
            QVERIFY(!UsuarioAtual().trimmed().isEmpty());
            QCOMPARE(texto(val(QStringLiteral("SELECT usuario_segunda_via FROM kelda_pec.registro_abate WHERE id_registro_abate = 101"))),
                     UsuarioAtual().trimmed());
        }
    }

    void secondCopyFlagAndLog_data() { QUARTEIO_ENGINE_ROWS(); }
    // Setting the mark raises the flag on the lot and writes a log row with the reason and the
    // station. Clearing it lowers the flag, but the log row stays as history.
    void secondCopyFlagAndLog()
    {
        QVERIFY(attach());
        TEtiqueta e;
        e.numeroCaixa = QStringLiteral("00000901007");
        e.idLoteEntrada = 901;
        e.idMotivoSegundaVia = 2;
        e.nomeTerminal = QStringLiteral("ESTACAO01");
        MarcaSegundaVia(e, m_ctx);
        QCOMPARE(num(QStringLiteral("SELECT segunda_via FROM kelda_pcp.lote_entrada WHERE id_lote_entrada = 901")), 1.0);
        QCOMPARE(num(QStringLiteral("SELECT COUNT(*) FROM kelda_pcp.segunda_via WHERE id_lote_entrada = 901 "
                                    "AND id_motivo_segunda_via = 2 AND estacao = 'ESTACAO01'")),
                 1.0);
        DesmarcaSegundaVia(e, m_ctx);
        QCOMPARE(num(QStringLiteral("SELECT segunda_via FROM kelda_pcp.lote_entrada WHERE id_lote_entrada = 901")), 0.0);
        QCOMPARE(num(QStringLiteral("SELECT COUNT(*) FROM kelda_pcp.segunda_via WHERE id_lote_entrada = 901")), 1.0);
    }

    // The lot step of a later label fails before its own insert (the lot sequence does not answer): its
    // cancellation leaves the lots earlier labels recorded, and their shelf places, alone.
    void failedLaterLotStepLeavesEarlierLots_data() { QUARTEIO_ENGINE_ROWS(); }
    // Labels 1 and 3 succeed and label 2 fails. One label object is used for all three, so during
    // the failure it has already carried label 1's lot id; a cancellation that trusted that id
    // would delete the wrong lot.
    void failedLaterLotStepLeavesEarlierLots()
    {
        QVERIFY(attach());
        prateleira(1, 1, 3001, 1);
        itens(1, 3, 0);
        m_etq.atualizaPrateleira = true;
        m_etq.tipoPrateleira = QStringLiteral("P");
        QStringList lotes;
        for (int etiqueta = 1; etiqueta <= 3; ++etiqueta) {
            // The failed label leaves these flags changed, and with them label 3 would be skipped
            // or its cancellation ignored. They are set back for each label, as each one starts
            // afresh.
            m_ctx.etiquetaCancelada = false;
            m_ctx.validouEtq = true;
            m_etq.numeroCaixa = QStringLiteral("0000077700%1").arg(etiqueta);
            if (etiqueta != 2) {
                GeraLoteEntrada(m_etq, m_ctx);
                QVERIFY(AlocaPrateleira(m_etq, m_ctx));
                lotes << m_etq.idLoteEntradaGerado.toString();
                continue;
            }
            travaSequencia(true);
            QVERIFY_THROWS_EXCEPTION(ExceptionHook::Abort, GeraLoteEntrada(m_etq, m_ctx));
            // Given back straight after the failure, because the third label and its shelf place
            // need the sequence to answer again.
            travaSequencia(false);
            QVERIFY(!m_env.dm->Database1->inTransaction());
        }
        QVERIFY2(m_motivos.size() == 1 && m_motivos.first().startsWith(QStringLiteral("05-")), qPrintable(m_motivos.join('|')));
        for (int i = 0; i < lotes.size(); ++i) {
            QCOMPARE(num(QStringLiteral("SELECT COUNT(*) FROM kelda_pcp.lote_entrada WHERE id_lote_entrada = %1").arg(lotes.at(i))), 1.0);
            // The list holds the lots of labels 1 and 3, which stand at 101 and 102. There is no
            // gap between them, so the failed label took no position.
            QCOMPARE(itemDaCaixa(lotes.at(i)).toDouble(), 101.0 + i);
        }
        QCOMPARE(num(QStringLiteral("SELECT COUNT(*) FROM kelda_pcp.lote_entrada WHERE numero_caixa = '00000777002'")), 0.0);
    }

    // The badge's records of another company or another slaughter date are not the label's: a first
    // print and a second copy leave them as they were.
    void slaughterRecordMarksOnlyItsDateAndCompany_data()
    {
        QTest::addColumn<int>("engine");
        QTest::addColumn<bool>("segundaVia");
        for (TestPlant::Engine e : TestPlant::engines()) {
            const QString n = QString::fromLatin1(TestPlant::engineName(e));
            QTest::newRow(qPrintable(n + QStringLiteral(": first print"))) << int(e) << false;
            QTest::newRow(qPrintable(n + QStringLiteral(": second copy"))) << int(e) << true;
        }
    }
    void slaughterRecordMarksOnlyItsDateAndCompany()
    {
        QFETCH(bool, segundaVia);
        QVERIFY(attach());
        // A second copy is marked only on a record already printed, so that case starts from 1 and
        // the first print from 0.
        const int imprimiu = segundaVia ? 1 : 0;
        run(QStringLiteral("UPDATE kelda_pec.registro_abate SET imprimiu = %1, segunda_via = 0").arg(imprimiu));
        const QString ontem = QDate::currentDate().addDays(-1).toString(QStringLiteral("yyyy-MM-dd 00:00:00"));
        const QString hoje = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd 00:00:00"));
        // Record 201 differs from the label only in its company and record 202 only in its date.
        // Each one thus tests a single condition; a record differing in both would not show which
        // one was missing.
        run(QStringLiteral("INSERT INTO kelda_pec.registro_abate (id_registro_abate, codigo_empresa, data_abate, sequencia_abate, cracha, "
                           "imprimiu, segunda_via) VALUES (201, 2, '%1', 1, '1001', %2, 0)").arg(hoje).arg(imprimiu));
        run(QStringLiteral("INSERT INTO kelda_pec.registro_abate (id_registro_abate, codigo_empresa, data_abate, sequencia_abate, cracha, "
                           "imprimiu, segunda_via) VALUES (202, 1, '%1', 1, '1001', %2, 0)").arg(ontem).arg(imprimiu));
        TEtiqueta e;
        e.cracha = QStringLiteral("1001AB");
        e.dataAbate = QDate::currentDate();
        e.codigoEmpresa = 1;
        e.seta2ViaImpressa = segundaVia;
        MarcaRegistroAbate(e, m_ctx);
        const QString reg = QStringLiteral("SELECT COALESCE(%1, 0) FROM kelda_pec.registro_abate WHERE id_registro_abate = %2");
        // The label's own record is marked...
        QCOMPARE(num(reg.arg(segundaVia ? QStringLiteral("segunda_via") : QStringLiteral("imprimiu")).arg(101)), 1.0);
        // ...the same badge of another company and of another day are not.
        for (int id : {201, 202}) {
            // In the second-copy case this flag was 1 from the start and proves little; there the
            // check on segunda_via below carries the test.
            QCOMPARE(num(reg.arg(QStringLiteral("imprimiu")).arg(id)), double(imprimiu));
            QCOMPARE(num(reg.arg(QStringLiteral("segunda_via")).arg(id)), 0.0);
        }
    }

    // Every slaughter lot of the list draws its row id, also the one that adds to a row already there.
    void slaughterLotIdIsDrawnForEveryItem_data() { QUARTEIO_ENGINE_ROWS(); }
    void slaughterLotIdIsDrawnForEveryItem()
    {
        QVERIFY(attach());
        // Reading the sequence also draws from it, so every use of this query moves the counter on
        // by one.
        const QString sequencia = QStringLiteral("SELECT nextval('kelda_pcp.sq_lote_entrada_lote_abate') FROM dual");
        m_etq.atualizaLoteAbate = 1;
        m_etq.listaLoteAbate = {{1, 2}, {2, 5}, {1, 3}};
        GeraLoteEntrada(m_etq, m_ctx);
        // Taken after the lot step, so that only the draws of GravaLoteAbate fall between the two
        // readings.
        const double antes = num(sequencia);
        GravaLoteAbate(m_etq, m_ctx);
        // Three items draw antes + 1 to antes + 3, and this reading itself draws antes + 4. If the
        // repeated lot 1 drew no id, the result would be antes + 3.
        QCOMPARE(num(sequencia), antes + 4);
        const QString id = QStringLiteral("SELECT id_lote_entrada_lote_abate FROM kelda_pcp.lote_entrada_lote_abate "
                                          "WHERE id_lote_entrada = %1 AND id_lote_abate = %2");
        // Lot 1 keeps the id of its first item. The id drawn for the third item, antes + 3, goes
        // unused because that item only adds pieces to the existing row.
        QCOMPARE(num(id.arg(m_etq.idLoteEntradaGerado.toString()).arg(1)), antes + 1);
        QCOMPARE(num(id.arg(m_etq.idLoteEntradaGerado.toString()).arg(2)), antes + 2);
    }
};

// Creates a main with a QCoreApplication, so the tests need no display. The moc include after it
// is required because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_GUILESS_MAIN(TstLots)
#include "tst_lots.moc"
