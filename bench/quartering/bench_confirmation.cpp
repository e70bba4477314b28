// The station's confirmation against a plant (best one holding a year of production, see quarteio-plantdb
// --year): F5 to the piece committed (record, lot, label worker started) and to the return of the
// confirmation (the grid refreshed) on one station alone, then on several stations confirming at once,
// each a process of its own (station_child); and the station's grid refresh and the list screen's query of the day. Prints median and 99th percentile;
// asserts nothing. Adds the fresh carcasses it confirms to the plant (the demo's labels run out).
//   bench_confirmation ADDRESS [--pieces N (300)] [--stations S (8 on PostgreSQL, 1 on SQLite)]
//                      [--per-station M (60)] [--views V (200)]
#include "BenchFigures.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QProcess>
#include <QSet>
#include <QTextStream>

#include <memory>
#include <vector>

namespace {

QTextStream out(stdout);

struct Resultado
{
    QList<double> confirmacoes; // F5 to the piece committed
    QList<double> inteiras; // F5 to the return of the confirmation (the grid refreshed)
    QList<double> cpu; // processor time of the station's process in it
    QHash<QString, QList<double>> vistas; // "grid today", "list yesterday", ...
    int recusadas = 0;
    QStringList recusas;
};

std::unique_ptr<QProcess> inicia(const QStringList &args)
{
    auto p = std::make_unique<QProcess>();
    p->setProgram(QStringLiteral(STATION_CHILD));
    p->setArguments(args);
    p->setProcessChannelMode(QProcess::SeparateChannels);
    p->setStandardErrorFile(QProcess::nullDevice());
    p->start();
    return p;
}

// The lines of a station's output, read as it ends. Refused pieces are not timed: they end early.
void le(QProcess &p, Resultado &r)
{
    QSet<QString> recusadas;
    for (const QString &linha : QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QStringList c = linha.trimmed().split(QLatin1Char(' '));
        if (c.first() == QLatin1String("ms") && c.size() == 5 && !recusadas.contains(c.at(1))) {
            r.confirmacoes << c.at(2).toDouble();
            r.inteiras << c.at(3).toDouble();
            r.cpu << c.at(4).toDouble();
        }
        else if (c.first() == QLatin1String("view") && c.size() == 4)
            r.vistas[c.at(1) + QLatin1Char(' ') + c.at(2)] << c.at(3).toDouble();
        else if (c.first() == QLatin1String("refused")) {
            recusadas << c.value(1);
            ++r.recusadas;
            r.recusas << linha;
        }
    }
}

QStringList carcacasNovas(const QString &endereco, int pecas)
{
    QProcess p;
    p.start(QStringLiteral(STATION_CHILD), {endereco, QStringLiteral("--add-carcasses"), QString::number((pecas + 5) / 6)});
    p.waitForFinished(600000);
    return QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

bool esperaPronta(QProcess &p)
{
    QDeadlineTimer prazo(120000);
    while (!prazo.hasExpired()) {
        while (p.canReadLine()) {
            if (p.readLine().trimmed() == "ready")
                return true;
        }
        if (!p.waitForReadyRead(1000) && p.state() == QProcess::NotRunning)
            return false;
    }
    return false;
}

void relataRecusas(const Resultado &r)
{
    if (r.recusadas)
        out << "  " << r.recusadas << " pieces refused, e.g. " << r.recusas.first() << "\n";
}

Figures sozinha(const QString &endereco, const QStringList &pecas, int vistas)
{
    auto p = inicia(QStringList{endereco, QStringLiteral("--bench"), QStringLiteral("--views"), QString::number(vistas)} + pecas);
    p->waitForFinished(-1);
    Resultado r;
    le(*p, r);
    out << "one station, " << pecas.size() << " pieces:\n";
    printFigures(out, QStringLiteral("  confirmation F5 -> committed"), r.confirmacoes);
    printFigures(out, QStringLiteral("  confirmation F5 -> return (grid refreshed)"), r.inteiras);
    printFigures(out, QStringLiteral("  processor time of the station in it"), r.cpu);
    relataRecusas(r);
    for (const QString &v : {QStringLiteral("grid today"), QStringLiteral("grid yesterday"), QStringLiteral("list today"),
                             QStringLiteral("list yesterday")})
        printFigures(out, QStringLiteral("  ") + (v.startsWith(QLatin1String("grid")) ? QStringLiteral("Atualiza_Grids ") : QStringLiteral("B_LocalizaClick "))
                              + v.section(QLatin1Char(' '), 1),
                     r.vistas.value(v));
    return figures(r.confirmacoes);
}

// Several stations released together once all are up, each confirming its own pieces.
void juntas(const QString &endereco, const QStringList &pecas, int estacoes, int porEstacao, const Figures &sozinha)
{
    std::vector<std::unique_ptr<QProcess>> filhos;
    for (int k = 0; k < estacoes; ++k)
        filhos.push_back(inicia(QStringList{endereco, QStringLiteral("--station"), QString::number(k + 1), QStringLiteral("--wait-go"),
                                            QStringLiteral("--bench")}
                                + pecas.mid(k * porEstacao, porEstacao)));
    for (auto &f : filhos) {
        if (!esperaPronta(*f)) {
            out << "a station did not come up\n";
            return;
        }
    }
    for (auto &f : filhos) {
        f->write("go\n");
        f->waitForBytesWritten(5000);
    }
    out << estacoes << " stations at once, " << porEstacao << " pieces each:\n";
    Resultado todas;
    for (int k = 0; k < estacoes; ++k) {
        filhos[k]->waitForFinished(-1);
        Resultado r;
        le(*filhos[k], r);
        const Figures f = figures(r.confirmacoes);
        printFigures(out, QStringLiteral("  station %1 F5 -> committed").arg(k + 1), r.confirmacoes);
        if (sozinha.medianMs > 0)
            out << QStringLiteral("    median / one station's median = %1\n").arg(f.medianMs / sozinha.medianMs, 0, 'f', 2);
        relataRecusas(r);
        todas.confirmacoes += r.confirmacoes;
        todas.inteiras += r.inteiras;
        todas.cpu += r.cpu;
    }
    printFigures(out, QStringLiteral("  all stations F5 -> committed"), todas.confirmacoes);
    printFigures(out, QStringLiteral("  all stations F5 -> return"), todas.inteiras);
    printFigures(out, QStringLiteral("  processor time of a station in it"), todas.cpu);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addPositionalArgument(QStringLiteral("address"), QStringLiteral("sqlite:FOLDER or a PostgreSQL URI"));
    parser.addOption({QStringLiteral("pieces"), QStringLiteral("pieces of the single station"), QStringLiteral("n"), QStringLiteral("300")});
    parser.addOption({QStringLiteral("stations"), QStringLiteral("stations at once"), QStringLiteral("s")});
    parser.addOption({QStringLiteral("per-station"), QStringLiteral("pieces of each station at once"), QStringLiteral("m"), QStringLiteral("60")});
    parser.addOption({QStringLiteral("views"), QStringLiteral("grid and list refreshes"), QStringLiteral("v"), QStringLiteral("200")});
    parser.addHelpOption();
    parser.process(app);
    if (parser.positionalArguments().size() != 1)
        parser.showHelp(2);
    const QString endereco = parser.positionalArguments().first();
    const bool sqlite = endereco.startsWith(QLatin1String("sqlite:"));
    const int pecas = parser.value(QStringLiteral("pieces")).toInt();
    const int estacoes = parser.isSet(QStringLiteral("stations")) ? parser.value(QStringLiteral("stations")).toInt() : (sqlite ? 1 : 8);
    const int porEstacao = parser.value(QStringLiteral("per-station")).toInt();
    const int total = pecas + (estacoes > 1 ? estacoes * porEstacao : 0);

    const QStringList novas = carcacasNovas(endereco, total);
    if (novas.size() < total) {
        out << "could not add the fresh carcasses\n";
        return 1;
    }
    const Figures uma = sozinha(endereco, novas.mid(0, pecas), parser.value(QStringLiteral("views")).toInt());
    if (estacoes > 1)
        juntas(endereco, novas.mid(pecas), estacoes, porEstacao, uma);
    return 0;
}
