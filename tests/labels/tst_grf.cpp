// The GRF upload screens on a real plant (SQLite and PostgreSQL): the packages the layouts in use need
// ticked beforehand, the selection buttons, the port file, and the files written to real printers (the
// virtual printer over a pseudo-terminal and TCP, a raw TCP listener, a file), logged per file.
#include "DBGrid.h"
#include "ExceptionHook.h"
#include "ModalRecorder.h"
#include "Query.h"
#include "TestPlant.h"
#include "U_Datamodule_Library.h"
#include "U_EnvioImpressora.h"
#include "U_ImpressaoEtiquetaInternaGRF.h"
#include "U_ImpressaoEtiquetaInternaGRF_Enviar.h"
#include "SpoolerCups.h"
#include "U_PortaImpressao.h"
#include "U_Quarteio.h"
#include "VirtualPrinter.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QSqlError>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>
#include <functional>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Two packages of the test plant: A.GRF and B.GRF in package 10, C.GRF in package 20.
const QByteArray kA = "~DGR:A.GRF,4,1,FF8181FF";
const QByteArray kB = "~DGR:B.GRF,2,1,F00F";
const QByteArray kC = "~DGE:C.GRF,8,2,FFFF80018001FFFF";

const QString kSemPorta = QStringLiteral("A porta de impressão não foi selecionada!");
const QString kSemPacote = QStringLiteral("É Necessário selecionar ao menos um pacote com arquivo!");
const QString kSemArquivo = QStringLiteral("É Necessário selecionar ao menos um arquivo!");
const QString kConcluido = QStringLiteral("Procedimento de Envio concluído!");
const QString kComFalhas = QStringLiteral("Procedimento de Envio concluído com falhas, verifique e tente novamente!");
const QString kEnviado = QStringLiteral("Enviado com sucesso!");

using Enviar = TF_ImpressaoEtiquetaInternaGRF_Enviar;

// What one press of "&Enviar" left on the screen.
struct Rodada
{
    QStringList memo;
    QStringList status;
    QList<int> marcados;
    QStringList dialogos; // caption|text of each box shown during the press
};

QList<int> colunaInteira(const QueryModel *m, const QString &campo)
{
    QList<int> v;
    for (int r = 0; r < m->rowCount(); ++r)
        v << m->value(r, campo).toInt();
    return v;
}

QStringList colunaTexto(const QueryModel *m, const QString &campo)
{
    QStringList v;
    for (int r = 0; r < m->rowCount(); ++r)
        v << m->value(r, campo).toString().trimmed();
    return v;
}

// Rows for each engine and each case of a table: "engine: case".
template<typename F>
void linhaPorMotor(const char *caso, F valores)
{
    QList<TestPlant::Engine> motores{TestPlant::Engine::SQLite};
    if (TestPlant::postgresAvailable())
        motores << TestPlant::Engine::PostgreSQL;
    for (TestPlant::Engine e : motores) {
        QTestData &linha = QTest::newRow(qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(TestPlant::engineName(e)), QLatin1String(caso))))
            << int(e);
        valores(linha);
    }
}

// A raw TCP printer that answers one connection at a time: its backlog holds one, so while nobody takes
// it a second connection is not answered and the sender gives up after its wait.
class ImpressoraUmaConexao
{
public:
    ~ImpressoraUmaConexao()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    quint16 escuta()
    {
        m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t n = sizeof a;
        if (m_fd < 0 || ::bind(m_fd, reinterpret_cast<sockaddr *>(&a), n) != 0 || ::listen(m_fd, 0) != 0
            || ::getsockname(m_fd, reinterpret_cast<sockaddr *>(&a), &n) != 0)
            return 0;
        return ntohs(a.sin_port);
    }
    // Takes the waiting connection and reads it to its end.
    QByteArray atende()
    {
        const int c = ::accept(m_fd, nullptr, nullptr);
        if (c < 0)
            return {};
        QByteArray bytes;
        char buf[4096];
        ssize_t n;
        while ((n = ::read(c, buf, sizeof buf)) > 0)
            bytes.append(buf, n);
        ::close(c);
        return bytes;
    }

private:
    int m_fd = -1;
};

} // namespace

class TstGrf : public QObject
{
    Q_OBJECT

    QTemporaryDir m_tmp;
    QString m_trabalho;
    QString m_fora;
    QString m_original;
    VirtualPrinter m_impressora;
    ImpressoraUmaConexao m_umaConexao;
    quint16 m_portaUmaConexao = 0;
    quint16 m_portaFechada = 0;
    int m_jobs = 0;
    std::unique_ptr<TestPlant> m_plant;
    std::unique_ptr<TDataModule_Library> m_dm;

    // The demo plant on the row's engine, attached as the host attaches it (the session's user first).
    bool planta()
    {
        QFETCH(int, engine);
        m_plant = std::make_unique<TestPlant>(TestPlant::Engine(engine), TestPlant::Seed::Demo);
        if (!m_plant->isAvailable())
            return false;
        m_dm = std::make_unique<TDataModule_Library>();
        m_dm->Database1->setParams({QStringLiteral("USER NAME=") + m_plant->sessionUser()});
        m_dm->Database1->attach(m_plant->connection());
        m_dm->SetEmpresa(1);
        return true;
    }

    void exec(const QString &sql) { m_plant->exec(sql); }

    // The test's packages in place of the demo's, linked to layout 1, which is in use (keyed list 99).
    void pacotesDeTeste(const QList<int> &pacotes, const QList<int> &ligados)
    {
        exec(QStringLiteral("DELETE FROM kelda_pcp.arquivos_grf"));
        exec(QStringLiteral("DELETE FROM kelda_pcp.pacote_grf"));
        exec(QStringLiteral("DELETE FROM kelda_ven.layout_exp_grf"));
        exec(QStringLiteral("DELETE FROM kelda.clausula_in"));
        for (int p : pacotes)
            exec(QStringLiteral("INSERT INTO kelda_pcp.pacote_grf (id_pacote_grf, descricao) VALUES (%1, 'PACOTE %1')").arg(p));
        for (int p : ligados)
            exec(QStringLiteral("INSERT INTO kelda_ven.layout_exp_grf (id_layout_exp, id_pacote_grf) VALUES (1, %1)").arg(p));
        exec(QStringLiteral("INSERT INTO kelda.clausula_in (chave, numero) VALUES (99, 1)"));
    }

    void arquivo(int id, int pacote, const QString &nome, const QByteArray &conteudo)
    {
        QSqlQuery q(m_plant->connection());
        q.prepare(QStringLiteral("INSERT INTO kelda_pcp.arquivos_grf (id_arquivos_grf, id_pacote_grf, nome_arquivo, arquivo) VALUES (?, ?, ?, ?)"));
        q.addBindValue(id);
        q.addBindValue(pacote);
        q.addBindValue(nome);
        q.addBindValue(QString::fromUtf8(conteudo));
        QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
    }

    // Package 10 with A and B, linked to layout 1.
    void doisArquivos()
    {
        pacotesDeTeste({10}, {10});
        arquivo(101, 10, QStringLiteral("A.GRF"), kA);
        arquivo(102, 10, QStringLiteral("B.GRF"), kB);
    }

    // Packages 10 and 20 with A, B and C, both linked to layout 1.
    void tresArquivos()
    {
        doisArquivos();
        exec(QStringLiteral("INSERT INTO kelda_pcp.pacote_grf (id_pacote_grf, descricao) VALUES (20, 'PACOTE 20')"));
        exec(QStringLiteral("INSERT INTO kelda_ven.layout_exp_grf (id_layout_exp, id_pacote_grf) VALUES (1, 20)"));
        arquivo(201, 20, QStringLiteral("C.GRF"), kC);
    }

    void portaArquivo(const QString &porta)
    {
        QFile f(QDir(m_trabalho).filePath(QStringLiteral("PORT.INI")));
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("[PORTA] " + porta.toLocal8Bit());
    }

    // "&Arquivos", then "&Enviar" once per entry of `antes` (each run on the sending screen before its
    // press); what each press left is returned. The sending screen is closed afterwards.
    QList<Rodada> envia(TF_ImpressaoEtiquetaInternaGRF &tela, ModalRecorder &modal, const QList<std::function<void(Enviar *)>> &antes)
    {
        QList<Rodada> rodadas;
        modal.answerNext([&](QDialog *d) {
            auto *envio = qobject_cast<Enviar *>(d);
            if (!envio)
                return int(QDialog::Rejected);
            for (const auto &passo : antes) {
                if (passo)
                    passo(envio);
                const qsizetype antesDaRodada = modal.shown.size();
                envio->btnConfirmar->click();
                Rodada r;
                r.memo = envio->Memo1->toPlainText().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
                r.status = colunaTexto(envio->grdGRFItem->queryModel(), QStringLiteral("STATUS"));
                r.marcados = colunaInteira(envio->grdGRFItem->queryModel(), QStringLiteral("SELECIONADO"));
                for (qsizetype i = antesDaRodada; i < modal.shown.size(); ++i)
                    r.dialogos << modal.shown.at(i).caption + QLatin1Char('|') + modal.shown.at(i).text;
                rodadas << r;
            }
            return int(QDialog::Accepted);
        });
        tela.btnConfirmar->click();
        return rodadas;
    }

    // The package screen on the plant as it stands, its port file naming the port, "&Arquivos" and the
    // presses of "&Enviar".
    QList<Rodada> enviaPara(const QString &porta, const QList<std::function<void(Enviar *)>> &antes)
    {
        portaArquivo(porta);
        ModalRecorder modal;
        TF_ImpressaoEtiquetaInternaGRF tela;
        tela.show();
        return envia(tela, modal, antes);
    }

    QList<QStringList> registros()
    {
        QList<QStringList> linhas;
        QSqlQuery q(m_plant->connection());
        q.exec(QStringLiteral("SELECT id_arquivos_grf, descricao_pacote, nome_arquivo, usuario_impressao, estacao_trabalho, porta_impressao,"
                              " CASE WHEN data_impressao IS NULL THEN 'sem data' ELSE 'com data' END"
                              " FROM kelda_pcp.arquivos_grf_impressao ORDER BY id_arquivos_grf_impressao"));
        while (q.next()) {
            QStringList l;
            for (int i = 0; i < 7; ++i)
                l << (i == 0 ? QString::number(q.value(i).toInt()) : q.value(i).toString());
            linhas << l;
        }
        return linhas;
    }

    QString usuario() { return m_plant->scalar(QStringLiteral("SELECT trim(kelda_user()) FROM dual")).toString(); }

    // Jobs of the virtual printer from the next one on, joined, once they add up to `tamanho` bytes.
    QByteArray jobsAte(qsizetype tamanho)
    {
        QByteArray tudo;
        while (tudo.size() < tamanho) {
            const QByteArray job = m_impressora.waitJob(m_jobs + 1, QStringLiteral("zpl"), 10000);
            if (job.isNull())
                break;
            ++m_jobs;
            tudo += job;
        }
        return tudo;
    }

    void configuracao(quint16 portaLpt6)
    {
        const QString file = m_tmp.filePath(QStringLiteral("quarteio.ini"));
        qputenv("QUARTEIO_SETTINGS", QFile::encodeName(file));
        QSettings ini(file, QSettings::IniFormat);
        ini.beginGroup(QStringLiteral("devices"));
        ini.setValue(QStringLiteral("COM3"), m_impressora.ptyPath());
        ini.setValue(QStringLiteral("LPT2"), QStringLiteral("tcp://127.0.0.1:%1").arg(m_impressora.tcpPort()));
        ini.setValue(QStringLiteral("LPT3"), QStringLiteral("tcp://127.0.0.1:%1").arg(m_portaFechada));
        ini.setValue(QStringLiteral("LPT6"), QStringLiteral("tcp://127.0.0.1:%1").arg(portaLpt6));
        ini.endGroup();
        ini.beginGroup(QStringLiteral("printing"));
        ini.setValue(QStringLiteral("file_folders"), m_trabalho);
        ini.setValue(QStringLiteral("wait_ms"), 500);
        ini.endGroup();
        ini.sync();
        // The station uses its settings only while the file is its own alone.
        QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_tmp.isValid());
        m_original = QDir::currentPath();
        m_trabalho = m_tmp.filePath(QStringLiteral("trabalho"));
        m_fora = m_tmp.filePath(QStringLiteral("fora"));
        QDir().mkpath(m_trabalho);
        QDir().mkpath(m_fora);
        qputenv("TMPDIR", QFile::encodeName(m_tmp.path()));
        QVERIFY2(m_impressora.start({QStringLiteral("--pty")}), "the virtual printer did not start");
        QTcpServer fechada;
        QVERIFY(fechada.listen(QHostAddress::LocalHost));
        m_portaFechada = fechada.serverPort();
        fechada.close();
        m_portaUmaConexao = m_umaConexao.escuta();
        QVERIFY(m_portaUmaConexao != 0);
        configuracao(m_portaUmaConexao);
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    }
    void init()
    {
        qputenv("ClientName", "ESTACAO01");
        QVERIFY(QDir::setCurrent(m_trabalho));
        QFile::remove(QStringLiteral("PORT.INI"));
        m_jobs = m_impressora.jobCount();
    }
    void cleanup()
    {
        ExceptionHook::clearHandler();
        F_Quarteio = nullptr;
        m_dm.reset(); // the data module lets go of the connection before the plant closes it
        m_plant.reset();
        QDir::setCurrent(m_original);
    }

    void preselectsThePackagesOfTheLayoutsInUse_data()
    {
        QTest::addColumn<int>("engine");
        QTest::addColumn<QList<int>>("ligados");
        QTest::addColumn<QList<int>>("marcados");
        // Packages 10, 20, 30 and 40 are in the table.
        linhaPorMotor("linked ones ticked", [](QTestData &r) { r << QList<int>{20, 40} << QList<int>{0, 1, 0, 1}; });
        linhaPorMotor("all linked", [](QTestData &r) { r << QList<int>{10, 20, 30, 40} << QList<int>{1, 1, 1, 1}; });
        linhaPorMotor("none linked", [](QTestData &r) { r << QList<int>{} << QList<int>{0, 0, 0, 0}; });
        linhaPorMotor("missing package stops the walk", [](QTestData &r) { r << QList<int>{20, 25, 40} << QList<int>{0, 1, 0, 0}; });
        linhaPorMotor("missing first package", [](QTestData &r) { r << QList<int>{5, 30} << QList<int>{0, 0, 0, 0}; });
    }
    void preselectsThePackagesOfTheLayoutsInUse()
    {
        QVERIFY(planta());
        QFETCH(QList<int>, ligados);
        QFETCH(QList<int>, marcados);
        pacotesDeTeste({10, 20, 30, 40}, ligados);
        ModalRecorder modal;
        TF_ImpressaoEtiquetaInternaGRF tela;
        tela.show();
        QCOMPARE(modal.shown.size(), 0);
        QCOMPARE(tela.windowTitle(), QStringLiteral("Selecionar Pacotes GRF"));
        QCOMPARE(colunaInteira(tela.grdGRF->queryModel(), QStringLiteral("ID_PACOTE_GRF")), QList<int>({10, 20, 30, 40}));
        QCOMPARE(colunaInteira(tela.grdGRF->queryModel(), QStringLiteral("SELECIONADO")), marcados);
        QCOMPARE(tela.grdGRF->currentRow(), 0);
        QCOMPARE(tela.PageControl1->currentWidget(), tela.tabPacotes);
        QVERIFY(tela.btnConfirmar->isEnabled());
        // The layouts page shows the layout in use.
        QCOMPARE(colunaInteira(tela.cxGridLayout->queryModel(), QStringLiteral("ID_LAYOUT_EXP")), QList<int>({1}));
        // Arquivos, Porta, Sair from the left.
        QTRY_VERIFY(tela.btnConfirmar->x() < tela.btnPorta->x() && tela.btnPorta->x() < tela.B_Sair->x());
    }

    void screensShowTheirComponents_data() { QUARTEIO_ENGINE_ROWS(); }
    void screensShowTheirComponents()
    {
        QVERIFY(planta());
        tresArquivos();
        portaArquivo(QStringLiteral("LPT2"));
        ModalRecorder modal;
        TF_ImpressaoEtiquetaInternaGRF tela;
        tela.show();
        const QStringList nomes = {"btnConfirmar", "btnPorta", "B_Sair", "PageControl1", "tabPacotes", "tabLayoutsUtilizados", "grdGRF",
                                   "b_SelecionarTodos", "b_DesmarcarTodos", "b_InverterSelecao", "cxGridLayout"};
        for (const QString &n : nomes)
            QVERIFY2(tela.findChild<QWidget *>(n), qPrintable(n));
        QCOMPARE(tela.btnConfirmar->text(), QStringLiteral("&Arquivos"));
        QCOMPARE(tela.btnConfirmar->toolTip(), QStringLiteral("Envia .GRF para a Impressora"));
        QCOMPARE(tela.btnPorta->text(), QStringLiteral("&Porta"));
        QCOMPARE(tela.btnPorta->toolTip(), QStringLiteral("Porta Impressora"));
        QCOMPARE(tela.b_SelecionarTodos->toolTip(), QStringLiteral("Selecionar Todos"));
        QCOMPARE(tela.b_DesmarcarTodos->toolTip(), QStringLiteral("Desmarcar Todos"));
        QCOMPARE(tela.b_InverterSelecao->toolTip(), QStringLiteral("Inverter Seleção"));
        QCOMPARE(tela.PageControl1->tabText(0), QStringLiteral("Pacotes"));
        QCOMPARE(tela.PageControl1->tabText(1), QStringLiteral("Layouts Utilizados"));
        const auto titulos = [](DBGrid *g) {
            QStringList t;
            for (int c = 0; c < g->model()->columnCount(); ++c)
                t << g->model()->headerData(c, Qt::Horizontal).toString();
            return t;
        };
        QCOMPARE(titulos(tela.grdGRF), QStringList({"", "Código Pacote", "Descrição Pacote"}));
        QCOMPARE(titulos(tela.cxGridLayout), QStringList({"Código", "Descrição"}));

        QStringList enviar;
        modal.answerNext([&](QDialog *d) {
            auto *e = qobject_cast<Enviar *>(d);
            enviar << e->windowTitle() << e->btnConfirmar->text() << e->btnConfirmar->toolTip() << e->sPorta << titulos(e->grdGRFItem);
            enviar << (e->findChild<QPlainTextEdit *>(QStringLiteral("Memo1")) ? QStringLiteral("Memo1") : QString());
            enviar << QString::number(e->btnConfirmar->x() < e->B_Sair->x());
            enviar << colunaTexto(e->grdGRFItem->queryModel(), QStringLiteral("NOME_ARQUIVO"));
            enviar << colunaTexto(e->grdGRFItem->queryModel(), QStringLiteral("DESCRICAO_PACOTE"));
            enviar << QString::number(colunaInteira(e->grdGRFItem->queryModel(), QStringLiteral("SELECIONADO")).count(1));
            return int(QDialog::Rejected);
        });
        tela.btnConfirmar->click();
        QCOMPARE(enviar, QStringList({"Selecionar Arquivos", "&Enviar", "Envia .GRF para a Impressora", "LPT2", "", "Arquivo GRF", "ID",
                                      "Pacote", "Status", "Memo1", "1", "A.GRF", "B.GRF", "C.GRF", "PACOTE 10", "PACOTE 10",
                                      "PACOTE 20", "3"}));
    }

    void portaChoosesThePortOfArquivos_data() { QUARTEIO_ENGINE_ROWS(); }
    void portaChoosesThePortOfArquivos()
    {
        QVERIFY(planta());
        tresArquivos();
        portaArquivo(QStringLiteral("COM3"));
        ModalRecorder modal;
        TF_ImpressaoEtiquetaInternaGRF tela;
        tela.show();
        QString mostrada;
        modal.answerNext([&](QDialog *d) {
            auto *porta = qobject_cast<TF_PortaImpressao *>(d);
            mostrada = porta->windowTitle() + QLatin1Char('|') + porta->ComboBox1->currentText();
            porta->ComboBox1->setEditText(QStringLiteral("LPT2"));
            porta->b_OK->click();
            return porta->result();
        });
        tela.btnPorta->click();
        QCOMPARE(mostrada, QStringLiteral("Porta Impressão|COM3"));
        QString usada;
        modal.answerNext([&](QDialog *d) {
            usada = qobject_cast<Enviar *>(d)->sPorta;
            return int(QDialog::Rejected);
        });
        tela.btnConfirmar->click();
        QCOMPARE(usada, QStringLiteral("LPT2"));
    }

    void selectionButtons_data() { QUARTEIO_ENGINE_ROWS(); }
    void selectionButtons()
    {
        QVERIFY(planta());
        pacotesDeTeste({10, 20, 30}, {20});
        ModalRecorder modal;
        TF_ImpressaoEtiquetaInternaGRF tela;
        tela.show();
        const auto marcas = [&] { return colunaInteira(tela.grdGRF->queryModel(), QStringLiteral("SELECIONADO")); };
        QCOMPARE(marcas(), QList<int>({0, 1, 0}));
        tela.b_InverterSelecao->click();
        QCOMPARE(marcas(), QList<int>({1, 0, 1}));
        tela.b_SelecionarTodos->click();
        QCOMPARE(marcas(), QList<int>({1, 1, 1}));
        tela.b_DesmarcarTodos->click();
        QCOMPARE(marcas(), QList<int>({0, 0, 0}));
        tela.b_InverterSelecao->click();
        QCOMPARE(marcas(), QList<int>({1, 1, 1}));
        // A tick on the grid's check box is taken at once.
        QAbstractItemModel *m = tela.grdGRF->model();
        QVERIFY(m->setData(m->index(1, 0), Qt::Unchecked, Qt::CheckStateRole));
        QCOMPARE(marcas(), QList<int>({1, 0, 1}));
        // Nothing of it reaches the database; Sair empties the layouts in use.
        tela.B_Sair->click();
        QCOMPARE(m_plant->scalar(QStringLiteral("SELECT COUNT(*) FROM kelda.clausula_in WHERE chave = 99")).toInt(), 0);
        QCOMPARE(m_plant->scalar(QStringLiteral("SELECT COUNT(*) FROM kelda_pcp.pacote_grf")).toInt(), 3);
    }

    void noPackagesLeavesArquivosDisabled_data() { QUARTEIO_ENGINE_ROWS(); }
    void noPackagesLeavesArquivosDisabled()
    {
        QVERIFY(planta());
        pacotesDeTeste({}, {10});
        ModalRecorder modal;
        TF_ImpressaoEtiquetaInternaGRF tela;
        tela.show();
        QCOMPARE(modal.shown.size(), 0);
        QVERIFY(!tela.btnConfirmar->isEnabled());
        QCOMPARE(tela.grdGRF->queryModel()->rowCount(), 0);
    }

    void arquivosStopsWithoutPortOrFiles_data()
    {
        QTest::addColumn<int>("engine");
        QTest::addColumn<QString>("porta"); // empty: no PORT.INI
        QTest::addColumn<QList<int>>("marcar"); // packages ticked before the press
        QTest::addColumn<QString>("mensagem");
        QTest::addColumn<QList<int>>("chave1"); // keyed list 1 afterwards
        linhaPorMotor("no PORT.INI", [](QTestData &r) { r << QString() << QList<int>{10} << QStringLiteral("Erro|") + kSemPorta << QList<int>{}; });
        linhaPorMotor("no package ticked", [](QTestData &r) { r << QStringLiteral("LPT2") << QList<int>{} << QStringLiteral("Aviso|") + kSemPacote << QList<int>{}; });
        linhaPorMotor("ticked package without files",
                      [](QTestData &r) { r << QStringLiteral("LPT2") << QList<int>{30} << QStringLiteral("Aviso|") + kSemPacote << QList<int>{30}; });
    }
    void arquivosStopsWithoutPortOrFiles()
    {
        QVERIFY(planta());
        QFETCH(QString, porta);
        QFETCH(QList<int>, marcar);
        QFETCH(QString, mensagem);
        QFETCH(QList<int>, chave1);
        tresArquivos();
        exec(QStringLiteral("INSERT INTO kelda_pcp.pacote_grf (id_pacote_grf, descricao) VALUES (30, 'VAZIO')"));
        exec(QStringLiteral("INSERT INTO kelda.clausula_in (chave, numero) VALUES (1, 777)")); // left by an earlier press
        if (!porta.isEmpty())
            portaArquivo(porta);
        ModalRecorder modal;
        TF_ImpressaoEtiquetaInternaGRF tela;
        tela.show();
        tela.b_DesmarcarTodos->click();
        QueryModel *m = tela.grdGRF->queryModel();
        for (int r = 0; r < m->rowCount(); ++r) {
            if (marcar.contains(m->value(r, QStringLiteral("ID_PACOTE_GRF")).toInt()))
                m->setValue(r, QStringLiteral("SELECIONADO"), 1.0);
        }
        tela.btnConfirmar->click();
        QCOMPARE(modal.shown.size(), 1); // the message, no sending screen
        QCOMPARE(modal.shown.at(0).caption + QLatin1Char('|') + modal.shown.at(0).text, mensagem);
        QList<int> lista;
        QSqlQuery q(m_plant->connection());
        q.exec(m_plant->asModule(QStringLiteral("SELECT numero FROM kelda.clausula_in WHERE chave = 1 ORDER BY numero")));
        while (q.next())
            lista << q.value(0).toInt();
        QCOMPARE(lista, chave1);
    }

    void sendsEachFileToThePrinter_data()
    {
        QTest::addColumn<int>("engine");
        QTest::addColumn<QString>("porta");
        linhaPorMotor("pseudo-terminal", [](QTestData &r) { r << QStringLiteral("COM3"); });
        linhaPorMotor("TCP", [](QTestData &r) { r << QStringLiteral("LPT2"); });
    }
    void sendsEachFileToThePrinter()
    {
        QVERIFY(planta());
        QFETCH(QString, porta);
        tresArquivos();
        // What is stored goes as it is: an empty file and text that is not GRF included.
        arquivo(202, 20, QStringLiteral("VAZIO.GRF"), QByteArray());
        arquivo(203, 20, QStringLiteral("TEXTO.GRF"), "isto não é GRF\r\n");
        const QList<Rodada> r = enviaPara(QStringLiteral(" ") + porta + QStringLiteral("  "), {nullptr, nullptr});
        QCOMPARE(r.size(), 2);
        QCOMPARE(r.at(0).memo, QStringList({"SUCESSO: Arquivo A.GRF OK!", "SUCESSO: Arquivo B.GRF OK!", "SUCESSO: Arquivo C.GRF OK!",
                                            "SUCESSO: Arquivo VAZIO.GRF OK!", "SUCESSO: Arquivo TEXTO.GRF OK!"}));
        QCOMPARE(r.at(0).status, QStringList(5, kEnviado));
        QCOMPARE(r.at(0).marcados, QList<int>({0, 0, 0, 0, 0}));
        QCOMPARE(r.at(0).dialogos, QStringList({QStringLiteral("Informação|") + kConcluido}));
        const QByteArray esperado = kA + kB + kC + QByteArray("isto não é GRF\r\n");
        QCOMPARE(jobsAte(esperado.size()), esperado);
        // All sent: a second press finds nothing ticked.
        QCOMPARE(r.at(1).dialogos, QStringList({QStringLiteral("Aviso|") + kSemArquivo}));
        QCOMPARE(r.at(1).memo, QStringList());
        const QString u = usuario();
        QCOMPARE(registros(), QList<QStringList>({{"101", "PACOTE 10", "A.GRF", u, "ESTACAO01", porta, "com data"},
                                                  {"102", "PACOTE 10", "B.GRF", u, "ESTACAO01", porta, "com data"},
                                                  {"201", "PACOTE 20", "C.GRF", u, "ESTACAO01", porta, "com data"},
                                                  {"202", "PACOTE 20", "VAZIO.GRF", u, "ESTACAO01", porta, "com data"},
                                                  {"203", "PACOTE 20", "TEXTO.GRF", u, "ESTACAO01", porta, "com data"}}));
        // Keyed list 1 holds the chosen packages.
        QCOMPARE(m_plant->scalar(QStringLiteral("SELECT COUNT(*) FROM kelda.clausula_in WHERE chave = 1")).toInt(), 2);
    }

    void untickedFilesAndPackagesStayBehind_data() { QUARTEIO_ENGINE_ROWS(); }
    void untickedFilesAndPackagesStayBehind()
    {
        QVERIFY(planta());
        tresArquivos();
        // The layout does not need package 20, so it is not ticked and C is not listed; of A and B the
        // operator unticks A.
        exec(QStringLiteral("DELETE FROM kelda_ven.layout_exp_grf WHERE id_pacote_grf = 20"));
        const QList<Rodada> r = enviaPara(QStringLiteral("LPT2"), {[](Enviar *e) {
            QAbstractItemModel *m = e->grdGRFItem->model();
            m->setData(m->index(0, 0), Qt::Unchecked, Qt::CheckStateRole);
        }});
        QCOMPARE(r.at(0).memo, QStringList({"SUCESSO: Arquivo B.GRF OK!"}));
        QCOMPARE(r.at(0).status, QStringList({"", kEnviado}));
        QCOMPARE(jobsAte(kB.size()), kB);
        QCOMPARE(registros().size(), 1);
    }

    void aPortThatCannotBeOpenedFailsEachFile_data()
    {
        QTest::addColumn<int>("engine");
        QTest::addColumn<QString>("porta");
        linhaPorMotor("TCP printer off", [](QTestData &r) { r << QStringLiteral("LPT3"); });
        linhaPorMotor("file outside the allowed folders", [this](QTestData &r) { r << QDir(m_fora).filePath(QStringLiteral("impressora")); });
        linhaPorMotor("device that is not there", [](QTestData &r) { r << QStringLiteral("/dev/nao-existe"); });
    }
    void aPortThatCannotBeOpenedFailsEachFile()
    {
        QVERIFY(planta());
        QFETCH(QString, porta);
        tresArquivos();
        const QList<Rodada> r = enviaPara(porta, {nullptr});
        QCOMPARE(r.at(0).memo, QStringList({"FALHA: Acesso Negado. Arquivo A.GRF", "FALHA: Acesso Negado. Arquivo B.GRF",
                                            "FALHA: Acesso Negado. Arquivo C.GRF"}));
        QCOMPARE(r.at(0).status, QStringList(3, QStringLiteral("Falhou")));
        QCOMPARE(r.at(0).marcados, QList<int>({1, 1, 1}));
        QCOMPARE(r.at(0).dialogos, QStringList({QStringLiteral("Aviso|") + kComFalhas}));
        QCOMPARE(registros().size(), 0);
        QVERIFY(!QFile::exists(QDir(m_fora).filePath(QStringLiteral("impressora"))));
    }

    void secondSendTakesOnlyWhatFailed_data() { QUARTEIO_ENGINE_ROWS(); }
    void secondSendTakesOnlyWhatFailed()
    {
        QVERIFY(planta());
        tresArquivos();
        QByteArray primeiro;
        QByteArray segundo;
        // Before the second press the printer takes the connection that waited: B and C find it free again,
        // one at a time.
        const QList<Rodada> r = enviaPara(QStringLiteral("LPT6"), {nullptr, [&](Enviar *) { primeiro = m_umaConexao.atende(); }});
        segundo = m_umaConexao.atende();
        // The printer holds one connection: A goes, B and C are not answered in time.
        QCOMPARE(r.at(0).memo, QStringList({"SUCESSO: Arquivo A.GRF OK!", "FALHA: Acesso Negado. Arquivo B.GRF",
                                            "FALHA: Acesso Negado. Arquivo C.GRF"}));
        QCOMPARE(r.at(0).status, QStringList({kEnviado, "Falhou", "Falhou"}));
        QCOMPARE(r.at(0).marcados, QList<int>({0, 1, 1}));
        QCOMPARE(r.at(0).dialogos, QStringList({QStringLiteral("Aviso|") + kComFalhas}));
        QCOMPARE(primeiro, kA);
        // The second press sends only what failed: B goes, C waits again.
        QCOMPARE(r.at(1).memo, QStringList({"SUCESSO: Arquivo B.GRF OK!", "FALHA: Acesso Negado. Arquivo C.GRF"}));
        QCOMPARE(r.at(1).status, QStringList({kEnviado, kEnviado, "Falhou"}));
        QCOMPARE(r.at(1).marcados, QList<int>({0, 0, 1}));
        QCOMPARE(segundo, kB);
        QCOMPARE(registros().size(), 2);
        QCOMPARE(registros().at(1).at(2), QStringLiteral("B.GRF"));
    }

    void genericIsRefusedForEachFile_data() { QUARTEIO_ENGINE_ROWS(); }
    void genericIsRefusedForEachFile()
    {
        QVERIFY(planta());
        doisArquivos();
        const QList<Rodada> r = enviaPara(QStringLiteral("GENERIC"), {nullptr});
        QCOMPARE(r.at(0).dialogos, QStringList({"Erro|Porta inválida! (GENERIC)", "Erro|Porta inválida! (GENERIC)", QStringLiteral("Aviso|") + kComFalhas}));
        QCOMPARE(r.at(0).memo, QStringList({"FALHA: Porta inválida! (GENERIC). Arquivo A.GRF", "FALHA: Porta inválida! (GENERIC). Arquivo B.GRF"}));
        QCOMPARE(r.at(0).status, QStringList(2, QStringLiteral("Falhou")));
        QCOMPARE(registros().size(), 0);
    }

    void lowerCaseGenericIsAFile_data() { QUARTEIO_ENGINE_ROWS(); }
    void lowerCaseGenericIsAFile()
    {
        QVERIFY(planta());
        doisArquivos();
        const QList<Rodada> r = enviaPara(QStringLiteral("generic"), {nullptr});
        QCOMPARE(r.at(0).dialogos, QStringList({QStringLiteral("Informação|") + kConcluido}));
        // Each file is written anew: the file holds the last one.
        QFile f(QDir(m_trabalho).filePath(QStringLiteral("generic")));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), kB);
        QCOMPARE(registros().at(1).at(5), QStringLiteral("generic"));
    }

    void fileNamesAreNeverPaths_data() { QUARTEIO_ENGINE_ROWS(); }
    void fileNamesAreNeverPaths()
    {
        QVERIFY(planta());
        pacotesDeTeste({10}, {10});
        exec(QStringLiteral("UPDATE kelda_pcp.pacote_grf SET descricao = '../../fora/pacote' WHERE id_pacote_grf = 10"));
        arquivo(101, 10, QStringLiteral("../fora/A.GRF"), kA);
        arquivo(102, 10, QStringLiteral("/tmp/B.GRF\n"), kB);
        const QList<Rodada> r = enviaPara(QStringLiteral("LPT2"), {nullptr});
        QCOMPARE(r.at(0).status, QStringList(2, kEnviado));
        QCOMPARE(jobsAte(kA.size() + kB.size()), kA + kB);
        QCOMPARE(QDir(m_fora).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
        QCOMPARE(registros().at(0).at(2), QStringLiteral("../fora/A.GRF"));
        QCOMPARE(registros().at(0).at(1), QStringLiteral("../../fora/pacote"));
    }

    void textDevicePortsGoThroughTheCurrentPrinter_data()
    {
        QTest::addColumn<int>("engine");
        QTest::addColumn<QString>("porta");
        linhaPorMotor("TSPRN", [](QTestData &r) { r << QStringLiteral("TSPRN"); });
        linhaPorMotor("PRN", [](QTestData &r) { r << QStringLiteral("PRN"); });
    }
    void textDevicePortsGoThroughTheCurrentPrinter()
    {
        if (qEnvironmentVariableIsEmpty("QUARTEIO_TEST_CUPS"))
            QSKIP("no private CUPS scheduler: run this test through scripts/cups-test-env");
        QVERIFY(planta());
        QFETCH(QString, porta);
        const int rc = QProcess::execute(QStringLiteral("lpadmin"), {QStringLiteral("-p"), QStringLiteral("Balcao_Texto"), QStringLiteral("-v"),
                                                                     QStringLiteral("socket://127.0.0.1:%1").arg(m_impressora.tcpPort()),
                                                                     QStringLiteral("-E")});
        QCOMPARE(rc, 0);
        SpoolerCups::DefineImpressoraAtual(QStringLiteral("Balcao_Texto"));
        doisArquivos();
        const QList<Rodada> r = enviaPara(porta, {nullptr});
        QCOMPARE(r.at(0).dialogos, QStringList({QStringLiteral("Informação|") + kConcluido}));
        // One job per file on the current printer, its text as stored.
        QCOMPARE(m_impressora.waitJob(++m_jobs), kA);
        QCOMPARE(m_impressora.waitJob(++m_jobs), kB);
        // Without a current printer nothing can be opened.
        SpoolerCups::DefineImpressoraAtual(QString());
        const QList<Rodada> sem = enviaPara(porta, {nullptr});
        QCOMPARE(sem.at(0).memo, QStringList({"FALHA: Acesso Negado. Arquivo A.GRF", "FALHA: Acesso Negado. Arquivo B.GRF"}));
    }

    void listScreenOpensTheDemosPackages_data() { QUARTEIO_ENGINE_ROWS(); }
    void listScreenOpensTheDemosPackages()
    {
        QVERIFY(planta());
        ModalRecorder modal;
        TF_Quarteio lista;
        F_Quarteio = &lista;
        lista.show();
        QStringList visto;
        QList<int> marcados;
        modal.answerNext([&](QDialog *d) {
            visto << d->metaObject()->className() << d->windowTitle();
            auto *grf = qobject_cast<TF_ImpressaoEtiquetaInternaGRF *>(d);
            if (grf) {
                marcados = colunaInteira(grf->grdGRF->queryModel(), QStringLiteral("SELECIONADO"));
                visto << QString::number(grf->cxGridLayout->queryModel()->rowCount());
            }
            return int(QDialog::Rejected);
        });
        lista.B_CarregarGRF->click();
        QCOMPARE(visto, QStringList({"TF_ImpressaoEtiquetaInternaGRF", "Selecionar Pacotes GRF", "1"}));
        // Every demo package is one the quartering layout needs.
        QVERIFY(!marcados.isEmpty());
        QCOMPARE(marcados, QList<int>(marcados.size(), 1));
    }

    void demoGraphicsShowOnTheNextLabel_data() { QUARTEIO_ENGINE_ROWS(); }
    void demoGraphicsShowOnTheNextLabel()
    {
        QVERIFY(planta());
        portaArquivo(QStringLiteral("LPT2"));
        exec(QStringLiteral("DELETE FROM kelda.clausula_in"));
        exec(QStringLiteral("INSERT INTO kelda.clausula_in (chave, numero) VALUES (99, 1)"));
        ModalRecorder modal;
        TF_ImpressaoEtiquetaInternaGRF tela;
        tela.show();
        const QList<Rodada> r = envia(tela, modal, {nullptr});
        QCOMPARE(r.at(0).dialogos, QStringList({QStringLiteral("Informação|") + kConcluido}));
        const int arquivos = m_plant->scalar(QStringLiteral("SELECT COUNT(*) FROM kelda_pcp.arquivos_grf")).toInt();
        QCOMPARE(r.at(0).memo.size(), arquivos);
        for (int i = 0; i < arquivos; ++i)
            QVERIFY(!m_impressora.waitJob(++m_jobs).isNull());
        // The quartering layout's label, as stored: the preview shows ink where it recalls each graphic.
        const QString layout = m_plant->scalar(QStringLiteral("SELECT layout_etiqueta FROM kelda_ven.layout_exp WHERE id_layout_exp = 1")).toString();
        static const QRegularExpression recall(QStringLiteral("\\^FO(\\d+),(\\d+)\\^XG([^,^]+)"));
        QStringList lembrados;
        QList<QPoint> lugares;
        for (auto it = recall.globalMatch(layout); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            lugares << QPoint(m.captured(1).toInt(), m.captured(2).toInt());
            lembrados << m.captured(3);
        }
        lembrados.sort();
        QCOMPARE(lembrados, QStringList({"R:FRIO.GRF", "R:LOGO.GRF", "R:MARCA.GRF"}));
        EnviaTextoImpressora(layout, QStringLiteral("LPT2"));
        QVERIFY(!m_impressora.waitJob(++m_jobs).isNull());
        // The preview is written after the job's bytes.
        const QImage preview = QImage::fromData(m_impressora.waitJob(m_jobs, QStringLiteral("png")));
        QVERIFY(!preview.isNull());
        for (const QPoint &p : std::as_const(lugares)) {
            int tinta = 0;
            for (int y = p.y(); y < p.y() + 16; ++y)
                for (int x = p.x(); x < p.x() + 16; ++x)
                    tinta += qGray(preview.pixel(x, y)) < 128;
            QVERIFY2(tinta > 0, qPrintable(QStringLiteral("no graphic at %1,%2").arg(p.x()).arg(p.y())));
        }
    }

    // The printer took B, but its log row is refused: B was sent and stays unticked, yet it counts as
    // failed, with the database's reason in the log, and the summary says so.
    void failedLogOfASentFileCountsAsFailed_data() { QUARTEIO_ENGINE_ROWS(); }
    void failedLogOfASentFileCountsAsFailed()
    {
        QVERIFY(planta());
        doisArquivos();
        if (m_plant->connection().driverName() == QLatin1String("QPSQL")) {
            m_plant->ownerExec(QStringLiteral("CREATE FUNCTION public.fn_recusa_log() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
                                "IF NEW.nome_arquivo = 'B.GRF' THEN RAISE EXCEPTION 'registro recusado'; END IF; RETURN NEW; END $$"));
            m_plant->ownerExec(QStringLiteral("CREATE TRIGGER tr_recusa_log BEFORE INSERT ON kelda_pcp.arquivos_grf_impressao FOR EACH ROW "
                                "EXECUTE FUNCTION public.fn_recusa_log()"));
        } else {
            exec(QStringLiteral("CREATE TRIGGER kelda_pcp.tr_recusa_log BEFORE INSERT ON arquivos_grf_impressao "
                                "WHEN NEW.nome_arquivo = 'B.GRF' BEGIN SELECT RAISE(ABORT, 'registro recusado'); END"));
        }
        const QList<Rodada> r = enviaPara(QStringLiteral("LPT2"), {nullptr});
        QCOMPARE(jobsAte(kA.size() + kB.size()), kA + kB);
        QCOMPARE(r.at(0).memo.mid(0, 2), QStringList({"SUCESSO: Arquivo A.GRF OK!", "SUCESSO: Arquivo B.GRF OK!"}));
        // The database's text may run over several lines.
        const QString falha = r.at(0).memo.mid(2).join(QLatin1Char('\n'));
        QVERIFY2(falha.startsWith(QStringLiteral("FALHA: ")) && falha.contains(QStringLiteral("registro recusado"))
                     && falha.endsWith(QStringLiteral(". Arquivo B.GRF")),
                 qPrintable(falha));
        QCOMPARE(r.at(0).status, QStringList({kEnviado, "Falhou"}));
        QCOMPARE(r.at(0).marcados, QList<int>({0, 0}));
        QCOMPARE(r.at(0).dialogos, QStringList({QStringLiteral("Aviso|") + kComFalhas}));
        QCOMPARE(registros().size(), 1);
    }
};

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    TstGrf t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_grf.moc"
