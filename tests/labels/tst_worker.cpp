// The label worker as a real thread against a real plant (SQLite and PostgreSQL) and the virtual
// printer: what reaches the printer, the messages the operator sees, the cancellations, the order of
// direct-port workers, a message dialog that blocks only the worker, and the module closing while a
// worker runs.

#include "LanguageDispatcher.h"
#include "U_GeraEtiquetaProducao.h"

#include "Database.h"
#include "PedidoEtiqueta.h"
#include "Query.h"
#include "Quarteio.h"
#include "TestPlant.h"
#include "U_MensagemPadrao.h"
#include "VirtualPrinter.h"

#include <QApplication>
#include <QMutex>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStatusBar>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>
#include <QtTest>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

const int kEspera = 30000;

// What the worker logs about cancellations and refused steps, collected from any thread.
struct Registro
{
    QMutex mutex;
    QStringList cancelamentos;
    int recusados = 0;
    int outraThread = 0; // statements refused for running on a thread that did not open their connection
};

Registro g_registro;
QtMessageHandler g_anterior = nullptr;

void capturaLog(QtMsgType tipo, const QMessageLogContext &contexto, const QString &texto)
{
    if (contexto.category && QByteArray(contexto.category) == "quarteio.labels.worker") {
        QMutexLocker lock(&g_registro.mutex);
        if (texto.startsWith(QLatin1String("label cancelled: ")))
            g_registro.cancelamentos << texto.mid(17);
        if (texto.contains(QLatin1String("step refused")))
            ++g_registro.recusados;
    }
    if (contexto.category && QByteArray(contexto.category) == "quarteio.data.connection" && tipo == QtCriticalMsg
        && texto.contains(QLatin1String("did not open its connection"))) {
        QMutexLocker lock(&g_registro.mutex);
        ++g_registro.outraThread;
    }
    g_anterior(tipo, contexto, texto);
}

QStringList cancelamentos()
{
    QMutexLocker lock(&g_registro.mutex);
    return g_registro.cancelamentos;
}

void executa(const QString &sql)
{
    Query q;
    q.setSql(sql);
    q.execSql();
}

QString valor(const QString &sql)
{
    Query q;
    q.setSql(sql);
    q.open();
    return q.field(0).asString();
}

// Old-style layout `id` printing the box number and the badge the request carries, one label per row.
void layoutCaixaCracha(int id, const QString &sql, int ativo = 1)
{
    Query q;
    q.setSql(QStringLiteral("INSERT INTO kelda_ven.layout_exp (id_layout_exp, descricao, sql, ativo, novo_layout) "
                            "VALUES (:id, 'TESTE', :sql, :ativo, 0)"));
    q.paramByName(QStringLiteral("id")).setAsFloat(id);
    q.paramByName(QStringLiteral("sql")).setAsString(sql);
    q.paramByName(QStringLiteral("ativo")).setAsInteger(ativo);
    q.execSql();
    const int r = id * 10;
    executa(QStringLiteral("INSERT INTO kelda_ven.layout_exp_registro (id_layout_exp_registro, id_layout_exp, ordem, fixo) "
                           "VALUES (%1, %2, 1, 0)").arg(r).arg(id));
    const QStringList campos{"'C', NULL, NULL, '^XA^FD'", "'V', NULL, NULL, 'CAIXA'", "'C', NULL, NULL, '|'",
                             "'V', NULL, NULL, 'CRACHA'", "'C', NULL, NULL, '^FS^XZ'"};
    for (int i = 0; i < campos.size(); ++i)
        executa(QStringLiteral("INSERT INTO kelda_ven.layout_exp_campo (id_layout_exp_campo, id_layout_exp_registro, ordem, tipo, "
                               "formato, tamanho, conteudo, elimina_espaco_vazio) VALUES (%1, %2, %3, %4, 0)")
                    .arg(r * 10 + i)
                    .arg(r)
                    .arg(i + 1)
                    .arg(campos.at(i)));
}

// A printer that never answers a connection: its queue of connections is full, so the kernel drops
// every further request and the sender waits until it gives up.
quint16 portaSemResposta(QList<int> &descritores)
{
    const int escuta = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in endereco{};
    endereco.sin_family = AF_INET;
    endereco.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t tamanho = sizeof endereco;
    if (escuta < 0 || ::bind(escuta, reinterpret_cast<sockaddr *>(&endereco), tamanho) != 0 || ::listen(escuta, 0) != 0
        || ::getsockname(escuta, reinterpret_cast<sockaddr *>(&endereco), &tamanho) != 0)
        return 0;
    descritores << escuta;
    for (int i = 0; i < 3; ++i) {
        const int enchimento = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
        ::connect(enchimento, reinterpret_cast<sockaddr *>(&endereco), tamanho);
        descritores << enchimento;
    }
    QTest::qWait(200);
    return ntohs(endereco.sin_port);
}

const QString kSqlCaixaCracha = QStringLiteral("SELECT :NUMERO_CAIXA AS CAIXA, :CRACHA AS CRACHA FROM dual");

} // namespace

class TstWorker : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_tmp;
    VirtualPrinter m_printer;
    std::unique_ptr<TestPlant> m_plant;
    QStringList m_mensagens; // "size|sound|text"
    QList<int> m_descritores;
    quint16 m_semResposta = 0;
    int m_jobsAntes = 0;

    bool abre()
    {
        QFETCH(int, engine);
        m_plant = std::make_unique<TestPlant>(TestPlant::Engine(engine), TestPlant::Seed::Demo);
        if (!m_plant->isAvailable())
            return false;
        Quarteio::Startup();
        Quarteio::DBSync(&m_plant->connection());
        executa(QStringLiteral("SELECT pkg_kelda_set_empresa(1) FROM dual"));
        layoutCaixaCracha(95, kSqlCaixaCracha);
        layoutCaixaCracha(96, kSqlCaixaCracha + QStringLiteral(" WHERE 1 = 0"));
        layoutCaixaCracha(97, kSqlCaixaCracha, 0);
        m_jobsAntes = m_printer.jobCount();
        return true;
    }

    void gravaConfiguracao(const QString &extraDevice = {}, const QString &extraDestino = {}, int esperaMs = 500)
    {
        const QString file = m_tmp.filePath(QStringLiteral("quarteio.ini"));
        QSettings ini(file, QSettings::IniFormat);
        ini.beginGroup(QStringLiteral("devices"));
        ini.setValue(QStringLiteral("COM3"), m_printer.ptyPath());
        ini.setValue(QStringLiteral("LPT2"), QStringLiteral("tcp://127.0.0.1:%1").arg(m_printer.tcpPort()));
        if (!extraDevice.isEmpty())
            ini.setValue(extraDevice, extraDestino);
        ini.endGroup();
        ini.beginGroup(QStringLiteral("printing"));
        ini.setValue(QStringLiteral("wait_ms"), esperaMs);
        ini.endGroup();
        ini.sync();
        // The station's settings file may hold passwords: it is only read while private to its owner.
        QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }

    static TEtiqueta pedido(double layout, const QString &porta, int quantidade, const QString &caixa = QStringLiteral("ISENTO"))
    {
        TEtiqueta e;
        e.imprimeTesteira = true;
        e.qtdEtiquetas = quantidade;
        e.portaImpressora = porta;
        e.idLayoutImpressao = layout;
        e.idLoteEntrada = 901;
        e.idIdioma = 1;
        e.codigoEmpresa = 1;
        e.nomeTerminal = QStringLiteral("ESTACAO01");
        e.numeroCaixa = caixa;
        e.cracha = QStringLiteral("R0001");
        return e;
    }

    // The jobs that arrived since the test began, each as its text without the line end.
    QStringList jobsNovos(int esperados)
    {
        QStringList out;
        for (int i = 1; i <= esperados; ++i)
            out << QString::fromUtf8(m_printer.waitJob(m_jobsAntes + i)).trimmed();
        return out;
    }

    bool postgres() const { return m_plant->connection().driverName() == QLatin1String("QPSQL"); }

    // Every update of the table fails, as a plant that lost the statement would.
    void recusaAtualizacao(const QString &schema, const QString &tabela)
    {
        if (!postgres()) {
            m_plant->exec(QStringLiteral("CREATE TRIGGER %1.tr_recusa BEFORE UPDATE ON %2 BEGIN SELECT RAISE(ABORT, 'gravação recusada'); END")
                              .arg(schema, tabela));
            return;
        }
        m_plant->ownerExec(QStringLiteral("CREATE OR REPLACE FUNCTION public.fn_recusa() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
                                     "RAISE EXCEPTION 'gravação recusada'; END $$"));
        m_plant->ownerExec(QStringLiteral("CREATE TRIGGER tr_recusa BEFORE UPDATE ON %1.%2 FOR EACH ROW EXECUTE FUNCTION public.fn_recusa()")
                          .arg(schema, tabela));
    }

    // PostgreSQL: the first update of a layout ends this session on the server, as a lost connection does.
    void cortaConexao()
    {
        m_plant->ownerExec(QStringLiteral("CREATE OR REPLACE FUNCTION public.fn_corta() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
                                     "PERFORM pg_terminate_backend(pg_backend_pid()); RETURN NEW; END $$"));
        m_plant->ownerExec(QStringLiteral("CREATE TRIGGER tr_corta BEFORE UPDATE ON kelda_ven.layout_exp FOR EACH ROW EXECUTE FUNCTION public.fn_corta()"));
    }

    // Another station holds a write transaction on the SQLite plant (or, with sequencia, on its sequence
    // file): this station's writes fail after their busy wait. Closed with liberaTrava.
    void travaSqlite(bool sequencia)
    {
        QSqlDatabase trava = sequencia ? QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("trava"))
                                       : m_plant->openAnother(QStringLiteral("trava"));
        if (sequencia)
            trava.setDatabaseName(QDir(m_plant->folder()).filePath(QStringLiteral("sequence.db")));
        QVERIFY(trava.isOpen() || trava.open());
        QVERIFY(!trava.exec(QStringLiteral("BEGIN IMMEDIATE")).lastError().isValid());
        if (sequencia)
            return;
        QVERIFY(!trava.exec(QStringLiteral("UPDATE kelda_ven.layout_exp SET ativo = ativo")).lastError().isValid());
        QVERIFY(!trava.exec(QStringLiteral("UPDATE kelda_pec.registro_abate SET imprimiu = imprimiu")).lastError().isValid());
    }

    static void liberaTrava()
    {
        if (!QSqlDatabase::contains(QStringLiteral("trava")))
            return;
        {
            QSqlDatabase trava = QSqlDatabase::database(QStringLiteral("trava"));
            trava.exec(QStringLiteral("ROLLBACK"));
            trava.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("trava"));
    }

    // The lot sequence stops answering: locked by another connection on SQLite, renamed away on PostgreSQL.
    void travaSequenciaLote()
    {
        if (postgres())
            m_plant->ownerExec(QStringLiteral("ALTER SEQUENCE kelda_pcp.sq_lote_entrada RENAME TO sq_lote_entrada_fora"));
        else
            travaSqlite(true);
    }

    // A request that records a lot for each label and puts its box on the product's shelves (items 101 to
    // 103 of shelf 1), box numbers drawn per label.
    TEtiqueta pedidoComLote(double layout, int quantidade)
    {
        m_plant->exec(QStringLiteral("INSERT INTO kelda_pcp.prateleira (id_prateleira, numero_prateleira, sequencial_produto, corredor) "
                                     "VALUES (1, 1, 3001, 1)"));
        for (int ordem = 1; ordem <= 3; ++ordem)
            m_plant->exec(QStringLiteral("INSERT INTO kelda_pcp.item_prateleira (id_item_prateleira, id_prateleira, ordem) VALUES (%1, 1, %2)")
                              .arg(100 + ordem)
                              .arg(ordem));
        TEtiqueta e = pedido(layout, QStringLiteral("LPT2"), quantidade, QString());
        e.geraLoteEntrada = true;
        e.atualizaPrateleira = true;
        e.tipoPrateleira = QStringLiteral("P");
        e.sequencialProduto = 3001;
        e.codigoProduto = QStringLiteral("3001");
        e.qtdPC = 2;
        e.pesoLiquido = 20.5;
        e.dataProducao = QDateTime::currentDateTime();
        e.dataValidade = QDateTime::currentDateTime().addDays(30);
        e.dataImpressa = e.dataProducao;
        e.tipoMovimento = 101;
        e.especieMovimento = QStringLiteral("PRD");
        e.idParametroLote = 1;
        e.idLinhaProducao = 1;
        e.agruparProcesso = QStringLiteral("N");
        return e;
    }

    // The lots pedidoComLote's requests recorded, each as "box:shelf item" (item empty when the lot holds
    // no shelf place).
    QStringList lotesGravados()
    {
        QStringList out;
        Query q;
        q.setSql(QStringLiteral("SELECT l.numero_caixa, i.id_item_prateleira FROM kelda_pcp.lote_entrada l LEFT JOIN "
                                "kelda_pcp.item_prateleira i ON i.id_lote_entrada = l.id_lote_entrada WHERE l.sequencial_produto = 3001 "
                                "AND l.peso = 20.5 ORDER BY l.id_lote_entrada"));
        q.open();
        for (; !q.eof(); q.next())
            out << q.field(0).asString() + QLatin1Char(':') + q.field(1).asString();
        return out;
    }

    // Print files left in the temporary folder.
    QStringList arquivosImpressao() const
    {
        return QDir(m_tmp.filePath(QStringLiteral("tmp/KELDA"))).entryList(QDir::Files);
    }

    void registraMensagens()
    {
        TGeraEtiquetaTesteira::setApresentador([this](const QString &texto, int fonte, bool som) {
            m_mensagens << QStringLiteral("%1|%2|%3").arg(fonte).arg(som).arg(texto);
        });
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_tmp.isValid());
        qputenv("TMPDIR", QFile::encodeName(m_tmp.filePath(QStringLiteral("tmp"))));
        QDir().mkpath(m_tmp.filePath(QStringLiteral("tmp")));
        qputenv("QUARTEIO_SETTINGS", QFile::encodeName(m_tmp.filePath(QStringLiteral("quarteio.ini"))));
        qputenv("ClientName", "ESTACAO01");
        QVERIFY2(m_printer.start({QStringLiteral("--pty")}), "the virtual printer did not start");
        gravaConfiguracao();
        m_semResposta = portaSemResposta(m_descritores);
        QVERIFY(m_semResposta != 0);
        g_anterior = qInstallMessageHandler(capturaLog);
    }

    void cleanupTestCase()
    {
        for (int fd : std::as_const(m_descritores))
            ::close(fd);
    }

    void init()
    {
        m_mensagens.clear();
        QMutexLocker lock(&g_registro.mutex);
        g_registro.cancelamentos.clear();
        g_registro.recusados = 0;
        g_registro.outraThread = 0;
        registraMensagens();
    }

    void cleanup()
    {
        QVERIFY(TGeraEtiquetaTesteira::AguardaTermino(kEspera));
        liberaTrava();
        Quarteio::LibExit();
        m_plant.reset();
        gravaConfiguracao();
    }

    // A request of 0 labels prints one; the status bar and the gauge count to 1.
    void zeroLabelsPrintOne_data() { QUARTEIO_ENGINE_ROWS(); }
    void zeroLabelsPrintOne()
    {
        if (!abre())
            QSKIP("engine not available");
        QStatusBar status;
        QProgressBar barra;
        QStringList textos;
        connect(&status, &QStatusBar::messageChanged, this, [&](const QString &t) {
            if (!t.isEmpty())
                textos << t;
        });
        TEtiqueta e = pedido(1, QStringLiteral("COM3"), 0);
        TTelaEtiqueta tela;
        tela.BarraStatus = &status;
        tela.BarraProgressao = &barra;
        TGeraEtiquetaTesteira::CriarEtq(e, false, tela);
        QVERIFY(TGeraEtiquetaTesteira::AguardaTermino(kEspera));
        QCOMPARE(textos, (QStringList{"Etiquetas : 1 de 1", "Etiquetas Impressas: 1 de 1"}));
        QCOMPARE(barra.maximum(), 1);
        QCOMPARE(barra.value(), 1);
        const QString job = jobsNovos(1).value(0);
        QVERIFY2(job.contains(QLatin1String("00000901007")), qPrintable(job)); // the stock label of lot 901
        QCOMPARE(m_printer.jobCount(), m_jobsAntes + 1);
        QCOMPARE(m_mensagens, QStringList());
        QVERIFY(!valor(QStringLiteral("SELECT data_utilizacao FROM kelda_ven.layout_exp WHERE id_layout_exp = 1")).isEmpty());
    }

    // ISENTO keeps no box number on every label; a given number stays on the first label only;
    // request values reach the label as they are (bound, never spliced into the statement).
    void boxNumbers_data()
    {
        QTest::addColumn<int>("engine");
        QTest::addColumn<QString>("caixa");
        QTest::addColumn<QString>("cracha");
        for (const auto &[nome, engine] : {std::pair{"sqlite", TestPlant::Engine::SQLite}, std::pair{"postgresql", TestPlant::Engine::PostgreSQL}}) {
            if (engine == TestPlant::Engine::PostgreSQL && !TestPlant::postgresAvailable())
                continue;
            QTest::addRow("%s isento", nome) << int(engine) << QStringLiteral("isento") << QStringLiteral("R1");
            QTest::addRow("%s given", nome) << int(engine) << QStringLiteral("CX77") << QStringLiteral("R1");
            QTest::addRow("%s none", nome) << int(engine) << QString() << QStringLiteral("R1");
            QTest::addRow("%s quoted badge", nome) << int(engine) << QStringLiteral("ISENTO")
                                                   << QStringLiteral("R1' || 'X'); DELETE FROM kelda_ven.layout_exp; --");
        }
    }
    void boxNumbers()
    {
        if (!abre())
            QSKIP("engine not available");
        QFETCH(QString, caixa);
        QFETCH(QString, cracha);
        TEtiqueta e = pedido(95, QStringLiteral("LPT2"), 3, caixa);
        e.cracha = cracha;
        TGeraEtiquetaTesteira::CriarEtq(e, false);
        QVERIFY(TGeraEtiquetaTesteira::AguardaTermino(kEspera));
        QCOMPARE(m_mensagens, QStringList());
        const QStringList jobs = jobsNovos(3);
        QStringList caixas;
        for (const QString &j : jobs) {
            QVERIFY2(j.startsWith(QLatin1String("^XA^FD")) && j.endsWith(QStringLiteral("|") + cracha + QStringLiteral("^FS^XZ")), qPrintable(j));
            caixas << j.mid(6).section(QLatin1Char('|'), 0, 0);
        }
        if (caixa.compare(QLatin1String("ISENTO"), Qt::CaseInsensitive) == 0) {
            QCOMPARE(caixas, QStringList(3, caixa));
        } else {
            if (!caixa.isEmpty())
                QCOMPARE(caixas.at(0), caixa);
            for (int i = caixa.isEmpty() ? 0 : 1; i < 3; ++i)
                QVERIFY2(!caixas.at(i).isEmpty() && caixas.at(i) != caixa, qPrintable(caixas.join(',')));
            QCOMPARE(QSet<QString>(caixas.begin(), caixas.end()).size(), 3);
        }
        QCOMPARE(valor(QStringLiteral("SELECT COUNT(*) FROM kelda_ven.layout_exp")).toInt() > 3, true);
        QCOMPARE(cancelamentos(), QStringList());
    }

    // A missing layout shows its message and ends the request: no label, no cancellation.
    void missingLayoutEndsWithoutCancelling_data() { QUARTEIO_ENGINE_ROWS(); }
    void missingLayoutEndsWithoutCancelling()
    {
        if (!abre())
            QSKIP("engine not available");
        TGeraEtiquetaTesteira::CriarEtq(pedido(999, QStringLiteral("LPT2"), 3), false);
        QVERIFY(TGeraEtiquetaTesteira::AguardaTermino(kEspera));
        QCOMPARE(m_mensagens, QStringList{"20|1|Verifique a existência do Layout Informado(999)!"});
        QCOMPARE(cancelamentos(), QStringList());
        QTest::qWait(100);
        QCOMPARE(m_printer.jobCount(), m_jobsAntes);
    }

    // A failed old-style label is cancelled once with its reason; the send step that finds no print file
    // does not cancel it again. The request goes on with its next label.
    void failedOldStyleLabelIsCancelledOnce_data()
    {
        QTest::addColumn<int>("engine");
        QTest::addColumn<double>("layout");
        QTest::addColumn<QStringList>("mensagens");
        QTest::addColumn<QString>("motivo");
        QTest::addColumn<int>("idioma");
        const QString erro = QStringLiteral("Erro ao Imprimir Etiqueta. Verifique Lay-Out de Impressão !\r97 - TESTE!\r\rOperation aborted");
        const QString vazia = QStringLiteral("Etiqueta não impressa, faça a pesagem novamente.Layout (96) ! Parametros: "
                                             "NUMERO_CAIXA = ISENTO\rCRACHA = R0001\rTotal parametros: 2");
        for (const auto &[nome, engine] : {std::pair{"sqlite", TestPlant::Engine::SQLite}, std::pair{"postgresql", TestPlant::Engine::PostgreSQL}}) {
            if (engine == TestPlant::Engine::PostgreSQL && !TestPlant::postgresAvailable())
                continue;
            QTest::addRow("%s inactive", nome)
                << int(engine) << 97.0
                << QStringList{"20|1|O Layout Informado(97) encontra-se inativo! Por favor, verifique!", "9|1|" + erro} << "03-" + erro << 1;
            QTest::addRow("%s no row", nome) << int(engine) << 96.0 << QStringList{"20|1|" + vazia} << "02-" + vazia << 1;
            // The operator reads English; the reason stored with the cancelled label stays Portuguese.
            QTest::addRow("%s inactive, English", nome)
                << int(engine) << 97.0
                << QStringList{"20|1|The given Layout(97) is inactive! Please check!",
                               "9|1|Error printing the label. Check the Print Layout!\r97 - TESTE!\r\rOperation aborted"}
                << "03-" + erro << 3;
            QTest::addRow("%s no row, English", nome)
                << int(engine) << 96.0
                << QStringList{"20|1|Label not printed, weigh again.Layout (96) ! Parameters: NUMERO_CAIXA = ISENTO\rCRACHA = R0001\rTotal parameters: 2"}
                << "02-" + vazia << 3;
        }
    }
    void failedOldStyleLabelIsCancelledOnce()
    {
        if (!abre())
            QSKIP("engine not available");
        QFETCH(double, layout);
        QFETCH(QStringList, mensagens);
        QFETCH(QString, motivo);
        QFETCH(int, idioma);
        LanguageDispatcher idiomas;
        idiomas.setActiveLanguage(idioma);
        TGeraEtiquetaTesteira::CriarEtq(pedido(layout, QStringLiteral("LPT2"), 2), false);
        QVERIFY(TGeraEtiquetaTesteira::AguardaTermino(kEspera));
        QCOMPARE(m_mensagens, mensagens + mensagens);
        QCOMPARE(cancelamentos(), (QStringList{motivo.left(120), motivo.left(120)}));
        QCOMPARE(m_printer.jobCount(), m_jobsAntes);
        QVERIFY(!valor(QStringLiteral("SELECT data_utilizacao FROM kelda_ven.layout_exp WHERE id_layout_exp = %1").arg(layout)).isEmpty());
    }

    // A failed primary label skips the secondary layout.
    void failedPrimarySkipsSecondary_data() { QUARTEIO_ENGINE_ROWS(); }
    void failedPrimarySkipsSecondary()
    {
        if (!abre())
            QSKIP("engine not available");
        TEtiqueta e = pedido(97, QStringLiteral("LPT2"), 1);
        e.idLayoutImpressaoSecundaria = 95;
        TGeraEtiquetaTesteira::CriarEtq(e, false);
        QVERIFY(TGeraEtiquetaTesteira::AguardaTermino(kEspera));
        QCOMPARE(m_mensagens.size(), 2);
        QTest::qWait(100);
        QCOMPARE(m_printer.jobCount(), m_jobsAntes);
        QVERIFY(valor(QStringLiteral("SELECT data_utilizacao FROM kelda_ven.layout_exp WHERE id_layout_exp = 95")).isEmpty());

        // And a good primary prints the secondary right after it.
        e.idLayoutImpressao = 1;
        TGeraEtiquetaTesteira::CriarEtq(e, false);
        QVERIFY(TGeraEtiquetaTesteira::AguardaTermino(kEspera));
        const QStringList jobs = jobsNovos(2);
        QVERIFY2(jobs.at(0).contains(QLatin1String("00000901007")), qPrintable(jobs.at(0)));
        QCOMPARE(jobs.at(1), QStringLiteral("^XA^FDISENTO|R0001^FS^XZ"));
    }

    // A second copy: the box is flagged and the copy logged before printing; a failed primary label
    // clears the flag again (the log row stays), a printed one keeps it.
    void secondCopyFlag_data()
    {
        QTest::addColumn<int>("engine");
        QTest::addColumn<double>("layout");
        QTest::addColumn<int>("flag");
        for (const auto &[nome, engine] : {std::pair{"sqlite", TestPlant::Engine::SQLite}, std::pair{"postgresql", TestPlant::Engine::PostgreSQL}}) {
            if (engine == TestPlant::Engine::PostgreSQL && !TestPlant::postgresAvailable())
                continue;
            QTest::addRow("%s primary fails", nome) << int(engine) << 97.0 << 0;
            QTest::addRow("%s printed", nome) << int(engine) << 3.0 << 1;
        }
    }
    void secondCopyFlag()
    {
#if !__has_include("U_GeraEtiquetaProducaoLote.h")
        QSKIP("built without the lot recording unit");
#endif
        if (!abre())
            QSKIP("engine not available");
        QFETCH(double, layout);
        QFETCH(int, flag);
        executa(QStringLiteral("UPDATE kelda_pcp.lote_entrada SET segunda_via = NULL WHERE id_lote_entrada = 901"));
        TEtiqueta e = pedido(layout, QStringLiteral("LPT2"), 1, valor(QStringLiteral("SELECT numero_caixa FROM kelda_pcp.lote_entrada WHERE id_lote_entrada = 901")));
        e.seta2ViaImpressa = true;
        e.idMotivoSegundaVia = 1;
        e.idLayoutImpressaoSecundaria = 95;
        TGeraEtiquetaTesteira::CriarEtq(e, false);
        QVERIFY(TGeraEtiquetaTesteira::AguardaTermino(kEspera));
        QCOMPARE(valor(QStringLiteral("SELECT segunda_via FROM kelda_pcp.lote_entrada WHERE id_lote_entrada = 901")).toInt(), flag);
        QCOMPARE(valor(QStringLiteral("SELECT COUNT(*) FROM kelda_pcp.segunda_via WHERE id_lote_entrada = 901 AND estacao = 'ESTACAO01'")),
                 QStringLiteral("1"));
        QTest::qWait(100);
        QCOMPARE(m_printer.jobCount(), m_jobsAntes + 2 * flag); // the secondary only after a printed primary
    }

    // Direct-port workers started back to back print one request after the other, in creation order.
    void directPortWorkersTakeTurns_data() { QUARTEIO_ENGINE_ROWS(); }
    void directPortWorkersTakeTurns()
    {
        if (!abre())
            QSKIP("engine not available");
        // Eight workers at once, three labels each: every worker's labels come out together, in the
        // order the workers were created.
        const QStringList workers{"A", "B", "C", "D", "E", "F", "G", "H"};
        QStringList esperados;
        for (const QString &c : workers) {
            TEtiqueta e = pedido(95, QStringLiteral("LPT2"), 3);
            e.cracha = c;
            TGeraEtiquetaTesteira::CriarEtq(e, false);
            esperados << c << c << c;
        }
        QVERIFY(TGeraEtiquetaTesteira::AguardaTermino(kEspera));
        QStringList crachas;
        for (const QString &j : jobsNovos(int(esperados.size())))
            crachas << j.section(QLatin1Char('|'), 1).section(QLatin1Char('^'), 0, 0);
        QCOMPARE(crachas, esperados);
    }

    // While a direct-port worker waits on its message, a later direct-port worker waits for its turn
    // but a spool-route worker prints.
    void spoolWorkersDoNotWaitForTheTurn_data() { QUARTEIO_ENGINE_ROWS(); }
    void spoolWorkersDoNotWaitForTheTurn()
    {
        if (!abre())
            QSKIP("engine not available");
        bool verificado = false;
        TGeraEtiquetaTesteira::setApresentador([&](const QString &texto, int, bool) {
            m_mensagens << texto;
            if (m_mensagens.size() != 1)
                return;
            TEtiqueta direta = pedido(95, QStringLiteral("LPT2"), 1);
            direta.cracha = QStringLiteral("DIRETA");
            TGeraEtiquetaTesteira::CriarEtq(direta, false);
            TEtiqueta spool = pedido(95, QStringLiteral("LPT2"), 1);
            spool.usaSpoolImpressora = true;
            spool.idLayoutImpressao = 1; // a new-style label goes to the port on either route
            TGeraEtiquetaTesteira::CriarEtq(spool, false);
            const QString job = QString::fromUtf8(m_printer.waitJob(m_jobsAntes + 1));
            QVERIFY2(job.contains(QLatin1String("00000901007")), qPrintable(job));
            QTest::qWait(300);
            QCOMPARE(m_printer.jobCount(), m_jobsAntes + 1);
            verificado = true;
        });
        TGeraEtiquetaTesteira::CriarEtq(pedido(999, QStringLiteral("LPT2"), 1), false);
        QVERIFY(TGeraEtiquetaTesteira::AguardaTermino(kEspera));
        QVERIFY(verificado);
        QCOMPARE(QString::fromUtf8(m_printer.waitJob(m_jobsAntes + 2)).trimmed(), QStringLiteral("^XA^FDISENTO|DIRETA^FS^XZ"));
    }

    // The standard message dialog of a worker blocks the worker only: timers and sockets of the GUI
    // thread keep firing while it is open, and the worker goes on once the operator closes it.
    void openMessageBlocksOnlyTheWorker_data() { QUARTEIO_ENGINE_ROWS(); }
    void openMessageBlocksOnlyTheWorker()
    {
        if (!abre())
            QSKIP("engine not available");
        TGeraEtiquetaTesteira::setApresentador([](const QString &t, int f, bool s) { ExibeMensagemPadrao(t, f, s); });
        QTcpServer servidor;
        QVERIFY(servidor.listen(QHostAddress::LocalHost));
        QTcpSocket balanca;
        balanca.connectToHost(QHostAddress::LocalHost, servidor.serverPort());
        QVERIFY(servidor.waitForNewConnection(5000));
        QTcpSocket *estacao = servidor.nextPendingConnection();
        int quadrosDuranteDialogo = 0;
        bool workerRodando = true;
        TGeraEtiquetaTesteira *worker = nullptr;
        connect(estacao, &QTcpSocket::readyRead, this, [&] {
            const QByteArray quadros = estacao->readAll();
            TF_MensagemPadrao *dialogo = qobject_cast<TF_MensagemPadrao *>(QApplication::activeModalWidget());
            if (!dialogo)
                return;
            quadrosDuranteDialogo += int(quadros.count('\x03'));
            workerRodando = workerRodando && TGeraEtiquetaTesteira::emExecucao() == 1 && !worker->processoTerminado();
            if (quadrosDuranteDialogo >= 5)
                dialogo->btnOk->click();
        });
        QTimer frames;
        connect(&frames, &QTimer::timeout, this, [&] { balanca.write("\x02" "  12.345 kg\x03"); });
        frames.start(10);
        TEtiqueta e = pedido(999, QStringLiteral("LPT2"), 1);
        worker = TGeraEtiquetaTesteira::CriarEtq(e, false);
        QVERIFY(TGeraEtiquetaTesteira::AguardaTermino(kEspera));
        frames.stop();
        QVERIFY(quadrosDuranteDialogo >= 5);
        QVERIFY(workerRodando);
        QCOMPARE(TGeraEtiquetaTesteira::emExecucao(), 0);
    }

    // A printer that goes away in the middle of a request: each later label shows the route's message
    // and is cancelled exactly once; the request still runs to its end.
    void printerGoesAwayMidRequest_data() { QUARTEIO_ENGINE_ROWS(); }
    void printerGoesAwayMidRequest()
    {
        auto impressora = std::make_unique<VirtualPrinter>();
        QVERIFY(impressora->start());
        gravaConfiguracao(QStringLiteral("LPT6"), QStringLiteral("tcp://127.0.0.1:%1").arg(impressora->tcpPort()));
        if (!abre())
            QSKIP("engine not available");
        QWidget painel;
        painel.installEventFilter(this);
        m_aoMostrarPainel = [&] {
            if (impressora)
                impressora.reset(); // the printer is switched off while the first label's panel shows
        };
        TEtiqueta e = pedido(95, QStringLiteral("LPT6"), 3);
        TTelaEtiqueta tela;
        tela.pnlConfirmaPesagem = &painel;
        TGeraEtiquetaTesteira::CriarEtq(e, false, tela);
        QVERIFY(TGeraEtiquetaTesteira::AguardaTermino(kEspera));
        m_aoMostrarPainel = nullptr;
        const QString porta = QStringLiteral("20|1|Problemas ao abrir a porta LPT6 da impressora !");
        QCOMPARE(m_mensagens, (QStringList{porta, porta}));
        QCOMPARE(cancelamentos(), (QStringList{"04-Falha na impressão", "04-Falha na impressão"}));
    }

    // LibExit waits for a running worker: its steps finish on the open connection and nothing of it is
    // left afterwards.
    void libExitWaitsForARunningWorker_data() { QUARTEIO_ENGINE_ROWS(); }
    void libExitWaitsForARunningWorker()
    {
        if (!abre())
            QSKIP("engine not available");
        gravaConfiguracao(QStringLiteral("LPT7"), QStringLiteral("tcp://127.0.0.1:%1").arg(m_semResposta));
        executa(QStringLiteral("UPDATE kelda_ven.layout_exp SET data_utilizacao = NULL WHERE id_layout_exp = 95"));
        TGeraEtiquetaTesteira::CriarEtq(pedido(95, QStringLiteral("LPT7"), 2), false);
        QCOMPARE(TGeraEtiquetaTesteira::emExecucao(), 1);
        Quarteio::LibExit();
        QCOMPARE(TGeraEtiquetaTesteira::emExecucao(), 0);
        QCOMPARE(Quarteio::state(), Quarteio::State::Released);
        const QString porta = QStringLiteral("20|1|Problemas ao abrir a porta LPT7 da impressora !");
        QCOMPARE(m_mensagens, (QStringList{porta, porta}));
        QCOMPARE(cancelamentos(), (QStringList{"04-Falha na impressão", "04-Falha na impressão"}));
        QCOMPARE(g_registro.recusados, 0);
        QVERIFY(!m_plant->scalar(QStringLiteral("SELECT data_utilizacao FROM kelda_ven.layout_exp WHERE id_layout_exp = 95")).isNull());
    }

    // When the module stops waiting for a worker that hangs on its printer, the worker runs no further
    // statement or screen step once it wakes: it ends quietly.
    void workerThatOutlivesTheWaitRunsNoFurtherStep_data() { QUARTEIO_ENGINE_ROWS(); }
    void workerThatOutlivesTheWaitRunsNoFurtherStep()
    {
        if (!abre())
            QSKIP("engine not available");
        gravaConfiguracao(QStringLiteral("LPT7"), QStringLiteral("tcp://127.0.0.1:%1").arg(m_semResposta), 1500);
        executa(QStringLiteral("UPDATE kelda_ven.layout_exp SET data_utilizacao = NULL WHERE id_layout_exp = 1"));
        // New style: the layout is marked used only after the printer took the label.
        TGeraEtiquetaTesteira::CriarEtq(pedido(1, QStringLiteral("LPT7"), 1), false);
        QTest::qWait(300);
        QVERIFY(!TGeraEtiquetaTesteira::EncerraTrabalhos(50));
        Quarteio::LibExit();
        QTRY_COMPARE_WITH_TIMEOUT(TGeraEtiquetaTesteira::emExecucao(), 0, kEspera);
        QCOMPARE(m_mensagens, QStringList());
        QVERIFY(g_registro.recusados >= 1);
        QVERIFY(m_plant->scalar(QStringLiteral("SELECT data_utilizacao FROM kelda_ven.layout_exp WHERE id_layout_exp = 1")).isNull());
    }

    // The worker's statements (layout, box numbers, the layout's data, its last use) and its rendering
    // run on its own thread and connection: the labels reach the printer while the GUI thread turns no
    // event loop, and the station's connection runs none of them.
    void statementsAndRenderingRunOffTheGuiThread_data()
    {
        QTest::addColumn<int>("engine");
        QTest::addColumn<double>("layout");
        QTest::addColumn<int>("etiquetas");
        QTest::addColumn<QString>("caixa");
        for (TestPlant::Engine engine : TestPlant::engines()) {
            const char *nome = TestPlant::engineName(engine);
            QTest::addRow("%s old style, box numbers drawn", nome) << int(engine) << 95.0 << 2 << QString();
            QTest::addRow("%s new style", nome) << int(engine) << 1.0 << 1 << QStringLiteral("ISENTO");
        }
    }
    void statementsAndRenderingRunOffTheGuiThread()
    {
        if (!abre())
            QSKIP("engine not available");
        QFETCH(double, layout);
        QFETCH(int, etiquetas);
        QFETCH(QString, caixa);
        executa(QStringLiteral("UPDATE kelda_ven.layout_exp SET data_utilizacao = NULL WHERE id_layout_exp = %1").arg(layout));
        Database *estacao = Session::find(QStringLiteral("Data_Base"));
        QMutex mutex;
        QStringList naEstacao;
        TGeraEtiquetaTesteira::CriarEtq(pedido(layout, QStringLiteral("LPT2"), etiquetas, caixa), false);
        estacao->beforeStatement = [&](const QString &sql) {
            QMutexLocker lock(&mutex);
            naEstacao << sql;
        };
        const QDeadlineTimer prazo(20000);
        while (!QFile::exists(m_printer.jobPath(m_jobsAntes + etiquetas)) && !prazo.hasExpired())
            QThread::msleep(10);
        const bool semGui = QFile::exists(m_printer.jobPath(m_jobsAntes + etiquetas));
        QVERIFY(TGeraEtiquetaTesteira::AguardaTermino(kEspera));
        estacao->beforeStatement = nullptr;
        QVERIFY2(semGui, "the labels waited for the GUI thread");
        QCOMPARE(naEstacao, QStringList());
        const QStringList jobs = jobsNovos(etiquetas);
        for (const QString &job : jobs)
            QVERIFY2(job.contains(layout == 1 ? QStringLiteral("00000901007") : QStringLiteral("|R0001^FS^XZ")), qPrintable(job));
        if (caixa.isEmpty())
            QVERIFY2(jobs.at(0) != jobs.at(1) && !jobs.at(0).startsWith(QLatin1String("^XA^FD|")), qPrintable(jobs.join(',')));
        QCOMPARE(m_mensagens, QStringList());
        QVERIFY(!valor(QStringLiteral("SELECT data_utilizacao FROM kelda_ven.layout_exp WHERE id_layout_exp = %1").arg(layout)).isEmpty());
    }

    // A request made inside the station's write transaction waits for its commit: the worker's own
    // connection sees the station's rows only then.
    void requestInsideTheStationsTransactionWaitsForItsCommit_data() { QUARTEIO_ENGINE_ROWS(); }
    void requestInsideTheStationsTransactionWaitsForItsCommit()
    {
        if (!abre())
            QSKIP("engine not available");
        // A layout that prints the box number the lot has in the plant.
        layoutCaixaCracha(98, QStringLiteral("SELECT numero_caixa AS CAIXA, :CRACHA AS CRACHA FROM kelda_pcp.lote_entrada "
                                             "WHERE id_lote_entrada = :ID_LOTE_ENTRADA"));
        Database *estacao = Session::find(QStringLiteral("Data_Base"));
        estacao->startTransaction();
        executa(QStringLiteral("UPDATE kelda_pcp.lote_entrada SET numero_caixa = 'CX-GRAVADA' WHERE id_lote_entrada = 901"));
        TGeraEtiquetaTesteira::CriarEtq(pedido(98, QStringLiteral("LPT2"), 1), false);
        QTest::qWait(500);
        const int antesDoCommit = m_printer.jobCount();
        estacao->commit();
        QVERIFY(TGeraEtiquetaTesteira::AguardaTermino(kEspera));
        QCOMPARE(antesDoCommit, m_jobsAntes);
        QCOMPARE(jobsNovos(1), QStringList{"^XA^FDCX-GRAVADA|R0001^FS^XZ"});
        QCOMPARE(m_mensagens, QStringList());
    }

    // A statement on a connection from a thread that did not open it is refused with its error (and
    // logged); the connection goes on working on its own thread.
    void statementOnAnotherThreadIsRefused_data()
    {
        QTest::addColumn<int>("engine");
        QTest::addColumn<QString>("passo");
        for (TestPlant::Engine engine : TestPlant::engines()) {
            const char *nome = TestPlant::engineName(engine);
            for (const char *passo : {"open", "exec", "connection", "transaction"})
                QTest::addRow("%s %s", nome, passo) << int(engine) << QString::fromLatin1(passo);
        }
    }
    void statementOnAnotherThreadIsRefused()
    {
        if (!abre())
            QSKIP("engine not available");
        QFETCH(QString, passo);
        const QString antes = valor(QStringLiteral("SELECT COUNT(*) FROM kelda_ven.layout_exp"));
        QString erro;
        bool rodou = false;
        std::unique_ptr<QThread> outra(QThread::create([&] {
            try {
                if (passo == QLatin1String("open")) {
                    Query q;
                    q.setSql(QStringLiteral("SELECT COUNT(*) FROM kelda_ven.layout_exp"));
                    q.open();
                } else if (passo == QLatin1String("exec")) {
                    executa(QStringLiteral("UPDATE kelda_ven.layout_exp SET descricao = 'OUTRA' WHERE id_layout_exp = 95"));
                } else if (passo == QLatin1String("connection")) {
                    Session::find(QStringLiteral("Data_Base"))->connection();
                } else {
                    Transaction t(*Session::find(QStringLiteral("Data_Base")));
                    t.commit();
                }
                rodou = true;
            } catch (const DataError &e) {
                erro = e.message();
            }
        }));
        outra->start();
        QVERIFY(outra->wait(kEspera));
        QVERIFY(!rodou);
        QCOMPARE(erro, QStringLiteral("A statement on Data_Base ran on a thread that did not open its connection: a connection is used "
                                      "only on the thread that opened it."));
        QCOMPARE(g_registro.outraThread, 1);
        QCOMPARE(valor(QStringLiteral("SELECT COUNT(*) FROM kelda_ven.layout_exp")), antes);
        QCOMPARE(valor(QStringLiteral("SELECT descricao FROM kelda_ven.layout_exp WHERE id_layout_exp = 95")), QStringLiteral("TESTE"));
        QVERIFY(!Session::find(QStringLiteral("Data_Base"))->inTransaction());
    }

    // The module's end with requests in flight: it waits its bound, then the label under way ends on the
    // worker's connection (its printer gives up, so its lot is cancelled, shelf place and all) and the
    // requests waiting for their turn begin nothing. No lot is left recorded without its label, nothing
    // is shown to an operator who has gone, and no print file stays behind.
    void shutdownEndsEveryJobCleanly_data() { QUARTEIO_ENGINE_ROWS(); }
    void shutdownEndsEveryJobCleanly()
    {
        if (!abre())
            QSKIP("engine not available");
        gravaConfiguracao(QStringLiteral("LPT7"), QStringLiteral("tcp://127.0.0.1:%1").arg(m_semResposta), 1500);
        TEtiqueta e = pedidoComLote(95, 1);
        e.portaImpressora = QStringLiteral("LPT7");
        for (int i = 0; i < 3; ++i)
            TGeraEtiquetaTesteira::CriarEtq(e, false);
        // The first request has recorded its lot and waits on the printer.
        QTRY_COMPARE_WITH_TIMEOUT(lotesGravados().size(), 1, kEspera);
        QVERIFY(!TGeraEtiquetaTesteira::EncerraTrabalhos(50));
        QCOMPARE(TGeraEtiquetaTesteira::emExecucao(), 0);
        QCOMPARE(lotesGravados(), QStringList());
        QCOMPARE(m_plant->scalar(QStringLiteral("SELECT COUNT(*) FROM kelda_pcp.item_prateleira WHERE id_lote_entrada IS NOT NULL")).toInt(), 0);
        QCOMPARE(cancelamentos(), QStringList{"04-Falha na impressão"});
        QCOMPARE(m_mensagens, QStringList());
        QCOMPARE(arquivosImpressao(), QStringList());
        QCOMPARE(m_printer.jobCount(), m_jobsAntes);
    }

    // The screen's dataset of the request's internal labels is opened again once their lot is recorded:
    // it shows the link.
    void internalLabelsDatasetShowsTheLink_data() { QUARTEIO_ENGINE_ROWS(); }
    void internalLabelsDatasetShowsTheLink()
    {
        if (!abre())
            QSKIP("engine not available");
        for (int id : {71, 72, 73})
            executa(QStringLiteral("INSERT INTO kelda_pcp.etiqueta_interna (id_etiqueta_interna, codigo_barras) VALUES (%1, 'X%1')").arg(id));
        Query internas;
        internas.setSql(QStringLiteral("SELECT id_etiqueta_interna ID, id_lote_entrada FROM kelda_pcp.etiqueta_interna "
                                       "WHERE id_etiqueta_interna IN (71, 72) ORDER BY 1"));
        internas.open();
        TEtiqueta e = pedidoComLote(95, 1);
        e.etiquetasInternas = {71.0, 72.0};
        TTelaEtiqueta tela;
        tela.Q_EtiquetaInterna = &internas;
        TGeraEtiquetaTesteira::CriarEtq(e, false, tela);
        QVERIFY(TGeraEtiquetaTesteira::AguardaTermino(kEspera));
        QCOMPARE(lotesGravados().size(), 1);
        const double lote = valor(QStringLiteral("SELECT id_lote_entrada FROM kelda_pcp.lote_entrada WHERE sequencial_produto = 3001 "
                                                 "AND peso = 20.5")).toDouble();
        QVERIFY(internas.isActive());
        for (internas.first(); !internas.eof(); internas.next())
            QCOMPARE(internas.fieldByName(QStringLiteral("id_lote_entrada")).asFloat(), lote);
        QCOMPARE(internas.recordCount(), 2);
        QVERIFY(valor(QStringLiteral("SELECT id_lote_entrada FROM kelda_pcp.etiqueta_interna WHERE id_etiqueta_interna = 73")).isEmpty());
        QCOMPARE(m_mensagens, QStringList());
    }

    // The request file of quarteio-label-request: every kind of field, and the lines it refuses.
    void requestFile()
    {
        const LeituraPedido ok = LePedidoEtiqueta(QStringLiteral(
            "# comment\n\nimprimeTesteira=S\nQTDETIQUETAS=3\r\nportaImpressora= LPT2 \npesoLiquido=12.5\ndataProducao=05/03/2026 14:30\n"
            "idLoteEntrada=901\nsexo=M\ndataAbate=2026-03-04\nidPallet=\natualizaLoteAbate=1\nlistaLoteAbate=7:2\nlistaLoteAbate=8:3\n"
            "cracha=a=b\n"));
        QCOMPARE(ok.erros, QStringList());
        const TEtiqueta &e = ok.etiqueta;
        QVERIFY(e.imprimeTesteira);
        QCOMPARE(e.qtdEtiquetas, 3);
        QCOMPARE(e.portaImpressora, QStringLiteral(" LPT2 "));
        QCOMPARE(e.pesoLiquido, 12.5);
        QCOMPARE(e.dataProducao, QDateTime(QDate(2026, 3, 5), QTime(14, 30)));
        QCOMPARE(e.idLoteEntrada, QVariant(901.0));
        QCOMPARE(e.sexo, QVariant(QStringLiteral("M")));
        QCOMPARE(e.dataAbate.toDateTime().date(), QDate(2026, 3, 4));
        QVERIFY(e.idPallet.isNull());
        QCOMPARE(e.atualizaLoteAbate, qint16(1));
        QCOMPARE(e.listaLoteAbate.size(), 2);
        QCOMPARE(e.listaLoteAbate.at(1).quantidadePeca, QVariant(3.0));
        QCOMPARE(e.cracha, QStringLiteral("a=b"));
        const LeituraPedido ruim = LePedidoEtiqueta(
            QStringLiteral("qtdEtiquetas=tres\nBarraStatus=1\nnaoExiste=1\nsem igual\nimprimeTesteira=talvez\nlistaLoteAbate=7\n"));
        QCOMPARE(ruim.erros, (QStringList{"line 1: bad value for qtdEtiquetas: \"tres\"",
                                          "line 2: BarraStatus is a screen component or dataset and cannot be given",
                                          "line 3: unknown field naoExiste", "line 4: no '=' in \"sem igual\"",
                                          "line 5: bad value for imprimeTesteira: \"talvez\"",
                                          "line 6: bad value for listaLoteAbate: \"7\""}));
    }

    // The command end to end: a request file against the plant, labels at the printer, messages on
    // standard error, the exit status.
    void requestCommand_data()
    {
        QTest::addColumn<int>("engine");
        QTest::addColumn<int>("layout");
        QTest::addColumn<int>("jobs");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("saida");
        QTest::addColumn<QString>("mensagem");
        for (const auto &[nome, engine] : {std::pair{"sqlite", TestPlant::Engine::SQLite}, std::pair{"postgresql", TestPlant::Engine::PostgreSQL}}) {
            if (engine == TestPlant::Engine::PostgreSQL && !TestPlant::postgresAvailable())
                continue;
            QTest::addRow("%s two labels", nome) << int(engine) << 3 << 2 << 0
                                                 << "label 1 printed\nlabel 2 printed\n2 of 2 label(s) printed\n" << QString();
            QTest::addRow("%s missing layout", nome)
                << int(engine) << 999 << 0 << 1 << "0 of 0 label(s) printed\n"
                << "[message, font 20, error sound]\nVerifique a existência do Layout Informado(999)!\n";
        }
    }
    void requestCommand()
    {
        if (!abre())
            QSKIP("engine not available");
        QFETCH(int, layout);
        QFETCH(int, jobs);
        QFETCH(int, status);
        QFETCH(QString, saida);
        QFETCH(QString, mensagem);
        const QString arquivo = m_tmp.filePath(QStringLiteral("pedido.txt"));
        QFile f(arquivo);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QStringLiteral("imprimeTesteira=true\nqtdEtiquetas=2\nportaImpressora=LPT2\nidLayoutImpressao=%1\nidLoteEntrada=901\n"
                               "idIdioma=1\ncodigoEmpresa=1\nnumeroCaixa=ISENTO\n").arg(layout).toUtf8());
        f.close();
        QProcess comando;
        comando.start(QStringLiteral(QUARTEIO_LABEL_REQUEST), {"--no-window", "--db", m_plant->address(), arquivo});
        QVERIFY(comando.waitForFinished(kEspera));
        QCOMPARE(QString::fromUtf8(comando.readAllStandardError()), mensagem);
        QCOMPARE(QString::fromUtf8(comando.readAllStandardOutput()), saida);
        QCOMPARE(comando.exitCode(), status);
        const QStringList recebidos = jobsNovos(jobs);
        for (const QString &j : recebidos)
            QVERIFY2(j.contains(QLatin1String("00000901007")), qPrintable(j));
        QTest::qWait(100);
        QCOMPARE(m_printer.jobCount(), m_jobsAntes + jobs);
    }

    // A bookkeeping step of a printed label (the layout's last use, the slaughter record's printed mark)
    // that fails is reported on its own: the label still reaches the printer and counts as printed, no
    // print file stays behind, the request's next label runs, and nothing is cancelled.
    void bookkeepingFailureKeepsTheLabel_data()
    {
        QTest::addColumn<int>("engine");
        QTest::addColumn<double>("layout");
        QTest::addColumn<QString>("tabela");
        QTest::addColumn<int>("etiquetas");
        QTest::addColumn<QStringList>("mensagens");
        const QString uso = QStringLiteral("20|1|Não foi possível registrar a utilização do Layout (%1)!\r\r");
        const QString abate = QStringLiteral("20|1|Não foi possível marcar o registro de abate do crachá 1001 como impresso!\r\r");
        for (TestPlant::Engine engine : TestPlant::engines()) {
            const char *nome = TestPlant::engineName(engine);
            QTest::addRow("%s old style, layout use refused", nome) << int(engine) << 95.0 << "kelda_ven.layout_exp" << 2 << QStringList{uso.arg(95)};
            QTest::addRow("%s old style, slaughter record refused", nome)
                << int(engine) << 95.0 << "kelda_pec.registro_abate" << 2 << QStringList{abate};
            QTest::addRow("%s new style, layout use refused", nome) << int(engine) << 1.0 << "kelda_ven.layout_exp" << 2 << QStringList{uso.arg(1)};
        }
        // Another station holds the plant's write lock: both steps fail after their busy wait.
        QTest::addRow("sqlite old style, plant locked") << int(TestPlant::Engine::SQLite) << 95.0 << QString() << 1
                                                        << QStringList{uso.arg(95), abate};
        // The server ends the session in the middle of marking the layout used: the connection is lost
        // (and opened again by the next statement).
        if (TestPlant::postgresAvailable())
            QTest::addRow("postgresql old style, connection cut") << int(TestPlant::Engine::PostgreSQL) << 95.0 << "corta" << 2
                                                                  << QStringList{uso.arg(95)};
    }
    void bookkeepingFailureKeepsTheLabel()
    {
        if (!abre())
            QSKIP("engine not available");
        QFETCH(double, layout);
        QFETCH(QString, tabela);
        QFETCH(int, etiquetas);
        QFETCH(QStringList, mensagens);
        if (tabela.isEmpty())
            travaSqlite(false);
        else if (tabela == QLatin1String("corta"))
            cortaConexao();
        else
            recusaAtualizacao(tabela.section(QLatin1Char('.'), 0, 0), tabela.section(QLatin1Char('.'), 1));
        TEtiqueta e = pedido(layout, QStringLiteral("LPT2"), etiquetas);
        e.cracha = QStringLiteral("1001");
        e.dataAbate = QDate::currentDate();
        e.setaImpressaoClassificacaoFinalRastreabilidade = true;
        QMutex mutex;
        QList<bool> impressas;
        TGeraEtiquetaTesteira *worker = TGeraEtiquetaTesteira::CriarEtq(e, false);
        connect(worker, &TGeraEtiquetaTesteira::etiquetaConcluida, this, [&](int, bool impressa) {
            QMutexLocker lock(&mutex);
            impressas << impressa;
        }, Qt::DirectConnection);
        QVERIFY(TGeraEtiquetaTesteira::AguardaTermino(etiquetas * 15000));
        liberaTrava();
        for (const QString &job : jobsNovos(etiquetas))
            QVERIFY2(job.contains(layout == 1 ? QStringLiteral("00000901007") : QStringLiteral("ISENTO|1001")), qPrintable(job));
        QTest::qWait(100);
        QCOMPARE(m_printer.jobCount(), m_jobsAntes + etiquetas);
        QCOMPARE(impressas, QList<bool>(etiquetas, true));
        QCOMPARE(m_mensagens.size(), etiquetas * mensagens.size());
        for (int i = 0; i < m_mensagens.size(); ++i) {
            const QString &esperada = mensagens.at(i % mensagens.size());
            QVERIFY2(m_mensagens.at(i).startsWith(esperada) && m_mensagens.at(i).size() > esperada.size(), qPrintable(m_mensagens.at(i)));
        }
        QCOMPARE(cancelamentos(), QStringList());
        QCOMPARE(arquivosImpressao(), QStringList());
    }

    // The lot step of the second label fails before its own insert (the lot sequence does not answer):
    // the request stops with that step's message and cancellation, and the first label's lot, printed,
    // keeps its row and its shelf place.
    void failedLaterLotStepKeepsTheEarlierLabel_data() { QUARTEIO_ENGINE_ROWS(); }
    void failedLaterLotStepKeepsTheEarlierLabel()
    {
        if (!abre())
            QSKIP("engine not available");
        QWidget painel;
        painel.installEventFilter(this);
        int paineis = 0;
        m_aoMostrarPainel = [&] {
            if (++paineis == 1) // the first label is printed: the sequence goes away before the second's lot
                travaSequenciaLote();
        };
        TEtiqueta e = pedidoComLote(95, 3);
        TTelaEtiqueta tela;
        tela.pnlConfirmaPesagem = &painel;
        TGeraEtiquetaTesteira::CriarEtq(e, false, tela);
        QVERIFY(TGeraEtiquetaTesteira::AguardaTermino(kEspera));
        m_aoMostrarPainel = nullptr;
        liberaTrava();
        const QString job = jobsNovos(1).value(0);
        const QString caixa = job.mid(6).section(QLatin1Char('|'), 0, 0);
        QVERIFY2(!caixa.isEmpty() && caixa != QLatin1String("ISENTO"), qPrintable(job));
        QCOMPARE(lotesGravados(), QStringList{caixa + QStringLiteral(":101")});
        QCOMPARE(m_mensagens.size(), 1);
        QVERIFY2(m_mensagens.first().startsWith(QStringLiteral("12|1|Problemas ao gerar Etiqueta Testeira! \r")), qPrintable(m_mensagens.first()));
        QCOMPARE(cancelamentos().size(), 1);
        QVERIFY2(cancelamentos().first().startsWith(QStringLiteral("05-")), qPrintable(cancelamentos().first()));
        QTest::qWait(100);
        QCOMPARE(m_printer.jobCount(), m_jobsAntes + 1);
    }

    // An error that no step handles (here the layout table is gone once the lot is recorded) ends the
    // request with one message, and the lot the label recorded is cancelled with its shelf place.
    void unexpectedErrorCancelsTheRecordedLot_data() { QUARTEIO_ENGINE_ROWS(); }
    void unexpectedErrorCancelsTheRecordedLot()
    {
        if (!abre())
            QSKIP("engine not available");
        TEtiqueta e = pedidoComLote(95, 2);
        m_plant->ownerExec(QStringLiteral("ALTER TABLE kelda_ven.layout_exp RENAME TO layout_exp_fora"));
        TGeraEtiquetaTesteira::CriarEtq(e, false);
        QVERIFY(TGeraEtiquetaTesteira::AguardaTermino(kEspera));
        QCOMPARE(m_mensagens.size(), 1);
        const QString problemas = QStringLiteral("Problemas ao gerar Etiqueta Testeira! \r");
        QVERIFY2(m_mensagens.first().startsWith(QStringLiteral("12|1|") + problemas) && m_mensagens.first().size() > problemas.size() + 5,
                 qPrintable(m_mensagens.first()));
        QCOMPARE(cancelamentos(), QStringList{(QStringLiteral("07-") + m_mensagens.first().mid(5)).left(120)});
        QCOMPARE(lotesGravados(), QStringList());
        QCOMPARE(m_plant->scalar(QStringLiteral("SELECT COUNT(*) FROM kelda_pcp.item_prateleira WHERE id_lote_entrada IS NOT NULL")).toInt(), 0);
        QTest::qWait(100);
        QCOMPARE(m_printer.jobCount(), m_jobsAntes);
    }

    // Requests that validate, record lots, take shelf places and return raw material, end to end: what
    // reaches the printer, the lots and their shelf places, the messages, which labels count as printed.
    // A refused label records and prints nothing and the request goes on, except a raw-material return
    // label, whose refusal stops the request; a failed new-style label is reported and not cancelled.
    void requestSteps_data()
    {
        QTest::addColumn<int>("engine");
        QTest::addColumn<QString>("caso");
        QTest::addColumn<int>("etiquetas");
        QTest::addColumn<QStringList>("prateleiras"); // the shelf item of each recorded lot
        QTest::addColumn<QStringList>("mensagens");   // how each message begins
        QTest::addColumn<QList<bool>>("impressas");
        const QString vencida = QStringLiteral("20|1|Data de Validade(");
        const QString parada = QStringLiteral("25|1|Ordem de Produção não Iniciada pelo Controle de Produção!");
        for (TestPlant::Engine engine : TestPlant::engines()) {
            const char *nome = TestPlant::engineName(engine);
            QTest::addRow("%s valid labels record lots on shelves", nome)
                << int(engine) << "valida" << 2 << QStringList{"101", "102"} << QStringList() << QList<bool>{true, true};
            QTest::addRow("%s refused labels record nothing", nome)
                << int(engine) << "vencida" << 2 << QStringList() << QStringList{vencida, vencida} << QList<bool>{false, false};
            QTest::addRow("%s refused return label stops the request", nome)
                << int(engine) << "retorno" << 5 << QStringList{"101", "102"} << QStringList{parada} << QList<bool>{true, true};
            QTest::addRow("%s failed new-style label", nome)
                << int(engine) << "novo" << 2 << QStringList() << QStringList{"20|1|", "20|1|"} << QList<bool>{false, false};
        }
    }
    void requestSteps()
    {
        if (!abre())
            QSKIP("engine not available");
        QFETCH(QString, caso);
        QFETCH(int, etiquetas);
        QFETCH(QStringList, prateleiras);
        QFETCH(QStringList, mensagens);
        QFETCH(QList<bool>, impressas);
        TEtiqueta e = pedidoComLote(95, etiquetas);
        e.validaTesteira = true;
        e.origemProcessoLinha = QStringLiteral("T");
        e.idTabelaPcp = 1001;
        QWidget painel;
        painel.installEventFilter(this);
        TTelaEtiqueta tela;
        tela.pnlConfirmaPesagem = &painel;
        int paineis = 0;
        if (caso == QLatin1String("vencida"))
            e.dataValidade = QDateTime::currentDateTime().addDays(-1);
        if (caso == QLatin1String("retorno")) {
            e.etiquetaRetornoMateriaPrima = true;
            e.qtdeEtiquetaRetorno = etiquetas;
            // The order is paused while the second label's panel shows: the third label is refused.
            m_aoMostrarPainel = [&] {
                if (++paineis == 2)
                    executa(QStringLiteral("UPDATE kelda_pcp.historico_horas_tabela_pcp SET situacao = 'P' WHERE id_tabela_pcp = 1001"));
            };
        }
        if (caso == QLatin1String("novo")) {
            e.geraLoteEntrada = e.atualizaPrateleira = e.validaTesteira = false;
            e.idLayoutImpressao = 1;
            e.sqlFixaImpressao = QStringLiteral("SELECT * FROM kelda_ven.tabela_que_nao_existe");
        }
        QMutex mutex;
        QList<bool> concluidas;
        TGeraEtiquetaTesteira *worker = TGeraEtiquetaTesteira::CriarEtq(e, false, tela);
        connect(worker, &TGeraEtiquetaTesteira::etiquetaConcluida, this, [&](int, bool impressa) {
            QMutexLocker lock(&mutex);
            concluidas << impressa;
        }, Qt::DirectConnection);
        QVERIFY(TGeraEtiquetaTesteira::AguardaTermino(kEspera));
        m_aoMostrarPainel = nullptr;
        QCOMPARE(concluidas, impressas);
        const int jobs = int(impressas.count(true));
        QStringList caixas;
        for (const QString &job : jobsNovos(jobs))
            caixas << job.mid(6).section(QLatin1Char('|'), 0, 0);
        QTest::qWait(100);
        QCOMPARE(m_printer.jobCount(), m_jobsAntes + jobs);
        QStringList lotes;
        for (int i = 0; i < prateleiras.size(); ++i)
            lotes << caixas.value(i) + QLatin1Char(':') + prateleiras.at(i);
        QCOMPARE(lotesGravados(), lotes);
        QCOMPARE(m_mensagens.size(), mensagens.size());
        for (int i = 0; i < mensagens.size(); ++i)
            QVERIFY2(m_mensagens.at(i).startsWith(mensagens.at(i)) && m_mensagens.at(i).size() > 5, qPrintable(m_mensagens.at(i)));
        QCOMPARE(cancelamentos(), QStringList());
    }

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override
    {
        if (evento->type() == QEvent::Show && m_aoMostrarPainel)
            m_aoMostrarPainel();
        return QObject::eventFilter(objeto, evento);
    }

private:
    std::function<void()> m_aoMostrarPainel;
};

QTEST_MAIN(TstWorker)
#include "tst_worker.moc"
