// Round trips per second of the two routines the station calls most (a value by key, the next value
// of a sequence) on a plant with a year of production.
//   bench_routines                       a new SQLite plant in a temporary folder, demo + a year
//   bench_routines --db ADDRESS [--fresh] an existing plant (with --fresh: create it, seed, add the year)
#include "BenchFigures.h"
#include "BenchPlant.h"
#include "DataError.h"
#include "PlantSchema.h"
#include "ProductionYear.h"
#include "RotinasBD.h"
#include "U_Datamodule_Library.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextStream>

namespace {

// Writes one measured case as one line. The figures arrive finished from measure(), so this only
// formats them, and Qt::endl flushes, so each case shows up as soon as it is done.
void print(QTextStream &out, const QString &what, const Figures &f)
{
    // The negative width pads the name on the right to 34 characters, which keeps the figures of
    // successive lines in one column; a longer name is not cut, it only shifts its own line.
    out << QStringLiteral("%1: %2 round trips/s, median %3 ms, p99 %4 ms")
               .arg(what, -34)
               .arg(f.perSecond, 0, 'f', 0)
               .arg(f.medianMs, 0, 'f', 3)
               .arg(f.p99Ms, 0, 'f', 3)
        << Qt::endl;
}

} // namespace

// Settles the plant address, optionally builds the plant, attaches it to the library module and
// then times both routines over the same number of rounds. A DataError from any step inside the
// try ends the run with exit code 1.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOption({QStringLiteral("db"), QStringLiteral("plant address"), QStringLiteral("address")});
    parser.addOption({QStringLiteral("fresh"), QStringLiteral("create, seed and fill the plant first")});
    parser.addOption({QStringLiteral("records"), QStringLiteral("records of the generated year"), QStringLiteral("n"), QStringLiteral("1000000")});
    parser.addOption({QStringLiteral("rounds"), QStringLiteral("calls per routine"), QStringLiteral("n"), QStringLiteral("5000")});
    parser.process(app);
    QTextStream out(stdout);
    // Set before the first plant call, so that a settings lookup through this variable does not
    // pick up the machine's own station file.
    qputenv("QUARTEIO_SETTINGS", QByteArray("/nonexistent/quarteio.ini"));

    // Declared outside the try block so that it outlives the database objects inside it; the
    // folder is deleted only when main returns.
    QTemporaryDir dir;
    QString address = parser.value(QStringLiteral("db"));
    // Without --db the plant is always built. With --db alone it is measured as it stands, and
    // only --db together with --fresh creates, seeds and fills it.
    const bool fresh = address.isEmpty() || parser.isSet(QStringLiteral("fresh"));
    if (address.isEmpty())
        address = QStringLiteral("sqlite:") + dir.path();
    try {
        const auto a = PlantConnection::parse(address);
        // The folder must be there before the connection is opened, so this step does not depend
        // on fresh.
        if (a.engine == QLatin1String("sqlite"))
            PlantSchema::createSqliteFolder(a.folder);
        QSqlDatabase db = openBenchPlant(address);
        if (fresh) {
            // The order matters: the tables first, then the demo data, then the year on top. The
            // timer starts after the seeding, so the printed seconds cover the generated year
            // alone.
            PlantSchema::createOrUpgrade(db);
            PlantSchema::seedDemo(db, QStringLiteral("BENCH"), QStringLiteral("demo"));
            QElapsedTimer t;
            t.start();
            const auto r = ProductionYear::generate(db, parser.value(QStringLiteral("records")).toInt());
            out << QStringLiteral("%1: generated %2 quartering records and %3 lots in %4 s")
                       .arg(a.engine)
                       .arg(r.records)
                       .arg(r.lots)
                       .arg(t.elapsed() / 1000.0, 0, 'f', 1)
                << Qt::endl;
        }
        TDataModule_Library dm;
        // Neither measured routine is handed a connection, so the plant is attached to the library
        // module before the first of them runs.
        dm.Database1->attach(db);
        const int rounds = parser.value(QStringLiteral("rounds")).toInt();
        QSqlQuery count(db);
        count.exec(QStringLiteral("SELECT MAX(id_lote_entrada) FROM kelda_pcp.lote_entrada"));
        const double maxLote = count.next() ? count.value(0).toDouble() : 0;
        out << a.engine << ": " << qint64(maxLote) << " lots in the plant" << Qt::endl;
        // Stepping by the prime 7919 makes successive calls ask for lots far apart instead of
        // neighbouring rows. With 10000 lots, rounds 0, 1 and 2 ask for ids 1, 7920 and 5839; the
        // added 1 keeps the id between 1 and the highest one.
        print(out, a.engine + QStringLiteral(" BuscaCampo (lot by id)"), measure(rounds, [&](int i) {
                  BuscaCampo(QStringLiteral("KELDA_PCP.LOTE_ENTRADA"), QStringLiteral("NUMERO_CAIXA"), QStringLiteral("ID_LOTE_ENTRADA"),
                             QString(), double(1 + (i * 7919) % qint64(maxLote)));
              }));
        // The round number is not needed here, because each call asks for the next value. On a
        // plant given with --db the sequence therefore moves on with the benchmark.
        print(out, a.engine + QStringLiteral(" ProximoSequencial"),
              measure(rounds, [&](int) { ProximoSequencial(QStringLiteral("KELDA_PCP.SQ_NUMERO_CAIXA")); }));
    } catch (const DataError &e) {
        out << "bench_routines: " << e.message() << Qt::endl;
        return 1;
    }
    return 0;
}
