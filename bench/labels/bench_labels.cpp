// Label parameters to label bytes at a file port, new-style (ZPL template) and old-style (lines), on a
// plant with a year of production: median and 99th percentile per label, labels per second.
//   bench_labels [--db ADDRESS] [--rounds N]     ADDRESS defaults to sqlite:/work/wt/year-labels,
//   made with: quarteio-plantdb sqlite:FOLDER --demo --year 1000000
#include "BenchFigures.h"
#include "BenchPlant.h"
#include "DataError.h"
#include "Query.h"
#include "U_Datamodule_Library.h"
#include "U_EtiquetaZPL.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextStream>

namespace {

// Writes one case as one flushed line. Beside the elapsed times it gives processor time per label,
// which helps to tell computing from waiting.
void print(QTextStream &out, const QString &what, const Figures &f)
{
    out << QStringLiteral("%1: %2 labels/s, median %3 ms, p99 %4 ms per label, %5 ms processor time per label")
               .arg(what, -40)
               .arg(f.perSecond, 0, 'f', 0)
               .arg(f.medianMs, 0, 'f', 3)
               .arg(f.p99Ms, 0, 'f', 3)
               .arg(f.cpuMs, 0, 'f', 3)
        << Qt::endl;
}

// Reads the SQL text stored with a layout. The Query is given no connection, so main attaches the
// plant before calling this, and it calls it outside the timed bodies so that fetching the layout
// is not part of any figure.
QString layoutSql(double id)
{
    Query q;
    q.setSql(QStringLiteral("SELECT sql FROM kelda_ven.layout_exp WHERE id_layout_exp = :id"));
    q.paramByName(QStringLiteral("id")).setAsFloat(id);
    q.open();
    return q.field(0).asString();
}

} // namespace

// Opens an existing plant, which it neither creates nor fills, and times three cases over the same
// series of lots: a template label sent to a file, a line label written to a print file, and the
// same line label without the file.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOption({QStringLiteral("db"), QStringLiteral("plant address"), QStringLiteral("address"),
                      QStringLiteral("sqlite:/work/wt/year-labels")});
    parser.addOption({QStringLiteral("rounds"), QStringLiteral("labels per rendering"), QStringLiteral("n"), QStringLiteral("3000")});
    parser.process(app);
    QTextStream out(stdout);
    qputenv("QUARTEIO_SETTINGS", QByteArray("/nonexistent/quarteio.ini"));
    const QString address = parser.value(QStringLiteral("db"));
    // Holds both output files of the run. Being outside the try block, it outlives the open port
    // file, and it is deleted with its contents at the end.
    QTemporaryDir dir;
    try {
        const auto a = PlantConnection::parse(address);
        QSqlDatabase db = openBenchPlant(address);
        TDataModule_Library dm;
        dm.Database1->attach(db);
        // Done before the first label is built, so that every case runs as the same station.
        standAsThePlantStation(db);
        QSqlQuery setup(db);
        setup.exec(QStringLiteral("SELECT MAX(id_lote_entrada) FROM kelda_pcp.lote_entrada"));
        setup.next();
        const qint64 maxLote = setup.value(0).toLongLong();
        out << a.engine << ": " << maxLote << " lots in the plant" << Qt::endl;
        const int rounds = parser.value(QStringLiteral("rounds")).toInt();
        // Opened once and kept open for all rounds, so the new-style figure includes the writes
        // but not opening a file per label.
        QFile porta(dir.filePath(QStringLiteral("porta")));
        porta.open(QIODevice::WriteOnly);
        // Stands in for the real sending: the second argument is ignored, so the LPT1 named below
        // is never opened. Each text gets a CR LF and goes out as UTF-8, which the byte count at
        // the end includes.
        const EnviaTextoEtiqueta envia = [&](const QString &texto, const QString &) { porta.write((texto + QStringLiteral("\r\n")).toUtf8()); };
        const QString sqlNovo = layoutSql(1);
        // The body covers the whole path of a label: the parameter names are taken from the
        // layout's SQL, the list is filled for the lot, and the rendered text leaves through
        // envia. The Query is rebuilt in each round, so reading the names out of the SQL is timed
        // too.
        print(out, a.engine + QStringLiteral(" new-style (ZPL template)"), measure(rounds, [&](int i) {
                  TEtiqueta etq;
                  // Ids run from 1 to maxLote in strides of 7919, so neighbouring rounds use
                  // distant lots. The other two cases repeat the formula and so print the same
                  // lots, which keeps the three figures comparable.
                  etq.idLoteEntrada = double(1 + (i * 7919) % maxLote);
                  Query sql;
                  sql.setSql(sqlNovo);
                  TParametrosEtiquetaList lista;
                  MontaParametrosEtiqueta(lista, sql.paramNames(), etq, true);
                  ImprimeEtiquetaZPL(lista, QStringLiteral("LPT1"), QString(), QString(), 1, envia);
              }));
        const QString sqlAntigo = layoutSql(3);
        const QString arquivo = dir.filePath(QStringLiteral("etiqueta"));
        // Builds the lines and writes them to the same path in each round, so the figure includes
        // the file work that the next case leaves out.
        print(out, a.engine + QStringLiteral(" old-style (lines to a print file)"), measure(rounds, [&](int i) {
                  TEtiqueta etq;
                  etq.idLoteEntrada = double(1 + (i * 7919) % maxLote);
                  const TEtiquetaAntiga r = MontaEtiquetaAntiga(etq, sqlAntigo, 3, QStringLiteral("Data_Base"));
                  GravaArquivoEtiqueta(arquivo, r.linhas);
              }));
        // The same building with the result dropped. The gap to the previous case is roughly the
        // cost of the print file: medians of 0.9 and 0.7 ms would put it near 0.2 ms.
        print(out, a.engine + QStringLiteral(" old-style (lines, no print file)"), measure(rounds, [&](int i) {
                  TEtiqueta etq;
                  etq.idLoteEntrada = double(1 + (i * 7919) % maxLote);
                  MontaEtiquetaAntiga(etq, sqlAntigo, 3, QStringLiteral("Data_Base"));
              }));
        // Counts the new-style case alone, since the old-style lines go to another file or
        // nowhere. QFile flushes its buffer before giving the size, so the last label is included.
        out << "bytes written to the port: " << porta.size() << Qt::endl;
    } catch (const DataError &e) {
        out << "bench_labels: " << e.message() << Qt::endl;
        return 1;
    }
    return 0;
}
