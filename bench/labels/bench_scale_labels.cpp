// A stable scale frame while label requests work: the time from a frame written to the station's scale
// socket to an enabled confirmation on the GUI thread (the station's parser reads the frame; a stable
// weight at or above the minimum after an emptied scale arms the confirmation), with no label request
// running and with several running at once. Each request is the station's stock label of a recorded lot,
// started again as soon as it ends, so that as many are always at work (spool-flagged, so none waits
// for the turn of the direct ports); they print to the virtual printer over TCP. Prints median and 99th
// percentile; asserts nothing. Rounds come an interval apart, as pieces come to a scale, so that the
// requests work all along.
//   bench_scale_labels --db ADDRESS [--rounds N (300)] [--requests R (8)] [--layout ID (1)] [--interval MS (20)]
//   ADDRESS: a plant made with quarteio-plantdb ADDRESS --demo
#include "BancadaEtiquetas.h"
#include "BenchFigures.h"
#include "BenchPlant.h"
#include "ScaleFrame.h"
#include "U_Datamodule_Library.h"
#include "U_GeraEtiquetaProducao.h"
#include "U_RotinaBalanca.h"
#include "VirtualPrinter.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTextStream>

namespace {

QTextStream out(stdout);

constexpr auto quadro = scaleFrame;

// The station's side of the scale: frames from the socket through the station's parser; a stable weight
// at or above the minimum arms the confirmation once after the scale was emptied.
class Estacao : public QObject
{
public:
    explicit Estacao(QTcpSocket *balanca) : m_balanca(balanca)
    {
        m_parser.setPosicaoCaracterEstabilizacao(2);
        m_parser.setCaracterPesoEstavel(QStringLiteral("S"));
        m_parser.setPosicaoInicioPeso(3);
        m_parser.setTamanhoPeso(6);
        m_parser.setCasasDecimaisPeso(3);
        m_parser.setUtilizaEstabilizacaoBalanca(1);
        confirma.setEnabled(false);
        connect(balanca, &QTcpSocket::readyRead, this, [this] { le(); });
    }

    QPushButton confirma;
    bool novaPesagem = false;

private:
    void le()
    {
        m_recebido += m_balanca->readAll();
        for (qsizetype fim = m_recebido.indexOf('\x03'); fim >= 0; fim = m_recebido.indexOf('\x03')) {
            const QString frame = QString::fromLatin1(m_recebido.left(fim + 1));
            m_recebido.remove(0, fim + 1);
            m_parser.processarString(frame);
            pesa(m_parser.Peso(), m_parser.PesoEstavel());
        }
    }

    void pesa(double peso, bool estavel)
    {
        if (peso < kMinimo) {
            novaPesagem = true;
            confirma.setEnabled(false);
            return;
        }
        if (estavel && novaPesagem) {
            novaPesagem = false;
            confirma.setEnabled(true);
        }
    }

    static constexpr double kMinimo = 1.0;
    QTcpSocket *m_balanca;
    TBalanca m_parser;
    QByteArray m_recebido;
};

// Keeps `quantos` label requests at work: each one that ends is replaced by the next.
class Carga : public QObject
{
public:
    Carga(const std::vector<double> &lotes, double layout) : m_lotes(lotes), m_layout(layout) {}

    void inicia(int quantos)
    {
        m_ativa = true;
        for (int i = 0; i < quantos; ++i)
            proximo();
    }
    void para() { m_ativa = false; }
    int concluidos() const { return m_concluidos; }
    // How long each request's start held the GUI thread (reading what its connection needs).
    const QList<double> &inicios() const { return m_inicios; }

private:
    void proximo()
    {
        TEtiqueta e = TEtiqueta::SomenteImpressao(m_layout, QStringLiteral("LPT2"), 1);
        e.usaSpoolImpressora = true;
        e.idLoteEntrada = m_lotes[(m_n++ * 7919) % m_lotes.size()];
        e.idIdioma = 1;
        e.codigoEmpresa = 1;
        e.numeroCaixa = QStringLiteral("ISENTO");
        QElapsedTimer t;
        t.start();
        TGeraEtiquetaTesteira *worker = TGeraEtiquetaTesteira::CriarEtq(e, false);
        m_inicios << double(t.nsecsElapsed()) / 1e6;
        connect(worker, &QObject::destroyed, this, [this] {
            ++m_concluidos;
            if (m_ativa)
                proximo();
        });
    }

    std::vector<double> m_lotes;
    double m_layout;
    size_t m_n = 0;
    int m_concluidos = 0;
    bool m_ativa = false;
    QList<double> m_inicios;
};

// The benchmark's waits turn the event loop in 1 ms slices.
template<typename F>
bool espera(F cond, int limiteMs = 5000)
{
    return turnEventsUntil(cond, limiteMs, 1);
}

// The scale emptied, then a stable weight: the time until the confirmation is enabled, per round.
QList<double> mede(Estacao &estacao, QTcpSocket &balanca, int rodadas, int intervaloMs, int &perdidos)
{
    QList<double> ms;
    for (int i = 0; i < rodadas; ++i) {
        QElapsedTimer pausa;
        pausa.start();
        espera([&] { return pausa.elapsed() >= intervaloMs; });
        balanca.write(quadro(0.0, true));
        balanca.flush();
        if (!espera([&] { return !estacao.confirma.isEnabled() && estacao.novaPesagem; })) {
            ++perdidos;
            continue;
        }
        QElapsedTimer t;
        t.start();
        balanca.write(quadro(55.2 + (i % 10) * 0.1, true));
        balanca.flush();
        if (!espera([&] { return estacao.confirma.isEnabled(); })) {
            ++perdidos;
            continue;
        }
        ms << double(t.nsecsElapsed()) / 1e6;
    }
    return ms;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOption({QStringLiteral("db"), QStringLiteral("plant address"), QStringLiteral("address")});
    parser.addOption({QStringLiteral("rounds"), QStringLiteral("frames per case"), QStringLiteral("n"), QStringLiteral("300")});
    parser.addOption({QStringLiteral("requests"), QStringLiteral("label requests at work at once"), QStringLiteral("n"), QStringLiteral("8")});
    parser.addOption({QStringLiteral("layout"), QStringLiteral("label layout (1: the station's new-style stock label)"), QStringLiteral("id"),
                      QStringLiteral("1")});
    parser.addOption({QStringLiteral("interval"), QStringLiteral("pause between rounds"), QStringLiteral("ms"), QStringLiteral("20")});
    parser.process(app);
    if (!parser.isSet(QStringLiteral("db"))) {
        out << "usage: bench_scale_labels --db ADDRESS [--rounds N] [--requests R] [--layout ID] [--interval MS]" << Qt::endl;
        return 2;
    }
    QTemporaryDir dir;
    VirtualPrinter impressora;
    if (!preparaImpressao(impressora, dir, out)) {
        out << "bench_scale_labels: the virtual printer did not start" << Qt::endl;
        return 1;
    }
    const QString address = parser.value(QStringLiteral("db"));
    try {
        const auto a = PlantConnection::parse(address);
        QSqlDatabase db = openBenchPlant(address);
        TDataModule_Library dm;
        dm.Database1->attach(db);
        const std::vector<double> lotes = amostraLotes(db);
        QTcpServer servidor;
        servidor.listen(QHostAddress::LocalHost, 0);
        QTcpSocket balanca;
        balanca.connectToHost(QHostAddress::LocalHost, servidor.serverPort());
        if (!espera([&] { return servidor.hasPendingConnections(); })) {
            out << "bench_scale_labels: the scale socket did not connect" << Qt::endl;
            return 1;
        }
        Estacao estacao(servidor.nextPendingConnection());
        const int rodadas = parser.value(QStringLiteral("rounds")).toInt();
        const int pedidos = parser.value(QStringLiteral("requests")).toInt();
        const int intervalo = parser.value(QStringLiteral("interval")).toInt();
        out << a.engine << ", " << lotes.size() << " sampled lots, layout " << parser.value(QStringLiteral("layout")) << ", " << rodadas
            << " frames per case, " << intervalo << " ms apart" << Qt::endl;
        int perdidos = 0;
        printFigures(out, QStringLiteral("stable frame -> confirmation enabled, no label request"), mede(estacao, balanca, rodadas, intervalo, perdidos));
        Carga carga(lotes, parser.value(QStringLiteral("layout")).toDouble());
        carga.inicia(pedidos);
        espera([&] { return TGeraEtiquetaTesteira::emExecucao() >= pedidos; });
        QElapsedTimer durante;
        durante.start();
        const QList<double> comCarga = mede(estacao, balanca, rodadas, intervalo, perdidos);
        const double segundos = double(durante.nsecsElapsed()) / 1e9;
        const int concluidos = carga.concluidos();
        carga.para();
        printFigures(out, QStringLiteral("stable frame -> confirmation enabled, %1 label requests at work").arg(pedidos), comCarga);
        out << QStringLiteral("label requests ended meanwhile: %1 (%2 per second)").arg(concluidos).arg(concluidos / segundos, 0, 'f', 1)
            << Qt::endl;
        printFigures(out, QStringLiteral("GUI thread held by a request's start"), carga.inicios());
        if (perdidos)
            out << perdidos << " rounds without an enabled confirmation" << Qt::endl;
        TGeraEtiquetaTesteira::AguardaTermino(60000);
    } catch (const DataError &e) {
        out << "bench_scale_labels: " << e.message() << Qt::endl;
        return 1;
    }
    return 0;
}
