// Label requests through the whole label worker (thread start, its own connection, its statements and
// rendering, sending) to a file port and to the virtual printer over TCP, one and ten labels per
// request, on a plant with a year of production: requests per second, and median and 99th percentile
// of the time from the request to its last byte at the printer.
//   bench_worker [--db ADDRESS] [--rounds N] [--layout ID]   ADDRESS defaults to sqlite:/work/wt/year-worker,
//   made with: quarteio-plantdb sqlite:FOLDER --demo --year 1000000
#include "BancadaEtiquetas.h"
#include "BenchFigures.h"
#include "BenchPlant.h"
#include "DataError.h"
#include "U_Datamodule_Library.h"
#include "U_GeraEtiquetaProducao.h"
#include "VirtualPrinter.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QSettings>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextStream>
#include <vector>

namespace {

// Starts one request and turns the event loop until the worker has gone.
void executaPedido(const TEtiqueta &etiqueta)
{
    QEventLoop loop;
    TGeraEtiquetaTesteira *worker = TGeraEtiquetaTesteira::CriarEtq(etiqueta, false);
    QObject::connect(worker, &QObject::destroyed, &loop, &QEventLoop::quit);
    loop.exec();
}

void imprime(QTextStream &out, const QString &oque, const Figures &f)
{
    out << QStringLiteral("%1: %2 requests/s, request to last byte median %3 ms, p99 %4 ms")
               .arg(oque, -44)
               .arg(f.perSecond, 0, 'f', 1)
               .arg(f.medianMs, 0, 'f', 2)
               .arg(f.p99Ms, 0, 'f', 2)
        << Qt::endl;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOption({QStringLiteral("db"), QStringLiteral("plant address"), QStringLiteral("address"),
                      QStringLiteral("sqlite:/work/wt/year-worker")});
    parser.addOption({QStringLiteral("rounds"), QStringLiteral("requests per case"), QStringLiteral("n"), QStringLiteral("300")});
    parser.addOption({QStringLiteral("layout"), QStringLiteral("label layout (1: the station's new-style stock label, 3: old-style lines)"),
                      QStringLiteral("id"), QStringLiteral("1")});
    parser.process(app);
    QTextStream out(stdout);
    QTemporaryDir dir;
    VirtualPrinter impressora;
    if (!preparaImpressao(impressora, dir, out)) {
        out << "bench_worker: the virtual printer did not start" << Qt::endl;
        return 1;
    }
    const QString address = parser.value(QStringLiteral("db"));
    try {
        const auto a = PlantConnection::parse(address);
        QSqlDatabase db = openBenchPlant(address);
        TDataModule_Library dm;
        dm.Database1->attach(db);
        const std::vector<double> lotes = amostraLotes(db);
        const int rodadas = parser.value(QStringLiteral("rounds")).toInt();
        const double layout = parser.value(QStringLiteral("layout")).toDouble();
        out << a.engine << ": " << lotes.size() << " sampled lots from " << qint64(lotes.front()) << " to " << qint64(lotes.back())
            << " in the plant, layout " << layout << ", " << rodadas << " requests per case" << Qt::endl;
        int jobs = 0;
        for (const int etiquetas : {1, 10}) {
            for (const QString &porta : {QStringLiteral("LPT9"), QStringLiteral("LPT2")}) {
                const bool tcp = porta == QLatin1String("LPT2");
                const Figures f = measure(rodadas, [&](int i) {
                    TEtiqueta e;
                    e.imprimeTesteira = true;
                    e.qtdEtiquetas = etiquetas;
                    e.portaImpressora = porta;
                    e.idLayoutImpressao = layout;
                    e.idLoteEntrada = lotes[(size_t(i) * 7919) % lotes.size()];
                    e.idIdioma = 1;
                    e.codigoEmpresa = 1;
                    e.numeroCaixa = QStringLiteral("ISENTO");
                    executaPedido(e);
                    if (tcp) {
                        jobs += etiquetas;
                        // A job is at the printer once its file is kept.
                        impressora.waitKept(jobs, QStringLiteral("zpl"), 30000, VirtualPrinter::Waiting::Polling);
                    }
                });
                imprime(out, QStringLiteral("%1 label(s) per request, %2").arg(etiquetas).arg(tcp ? "virtual printer (TCP)" : "file port"), f);
            }
        }
        out << "bytes at the file port after its last request: " << QFileInfo(dir.filePath(QStringLiteral("porta-arquivo"))).size() << Qt::endl;
    } catch (const DataError &e) {
        out << "bench_worker: " << e.message() << Qt::endl;
        return 1;
    }
    return 0;
}
