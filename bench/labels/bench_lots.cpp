// Lot recording and request validation on a plant with a year of production (a copy of it, so the
// plant stays as it was): per label, the lot with its slaughter lots and its cancellation, and the
// validation with and without the remaining piece balance and the generic-order check.
//   bench_lots [--plant FOLDER] [--rounds N]     FOLDER defaults to /work/wt/year-labels,
//   made with: quarteio-plantdb sqlite:FOLDER --demo --year 1000000
#include "BenchFigures.h"
#include "BenchPlant.h"
#include "DataError.h"
#include "TEtiqueta.h"
#include "U_Datamodule_Library.h"
#include "U_GeraEtiquetaProducaoLote.h"
#include "U_GeraEtiquetaProducaoValidacao.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>

namespace {

// Writes one case as one flushed line. The rate keeps one decimal, because slow cases can fall to
// a few labels per second, where whole numbers would hide differences.
void print(QTextStream &out, const QString &what, const Figures &f)
{
    out << QStringLiteral("%1: %2 labels/s, median %3 ms, p99 %4 ms per label")
               .arg(what, -52)
               .arg(f.perSecond, 0, 'f', 1)
               .arg(f.medianMs, 0, 'f', 3)
               .arg(f.p99Ms, 0, 'f', 3)
        << Qt::endl;
}

// Builds the one request that all four cases share. main switches its flags between cases, so a
// field changed here affects every figure.
TEtiqueta pedido()
{
    TEtiqueta e;
    e.geraLoteEntrada = true;
    e.producao = 1;
    e.numeroCaixa = QStringLiteral("BENCH");
    e.sequencialProduto = 3001;
    e.codigoProduto = QStringLiteral("3001");
    e.qtdPC = 1;
    e.qtdEtiquetas = 1;
    e.pesoLiquido = 60;
    e.numeroLote = 1;
    e.idTabelaPcp = 1001;
    e.idItemTabelaPcp = 10011;
    e.idIdioma = 1;
    e.idLinhaProducao = 1;
    // Both dates are taken once, at the start of the run, and stay the same for all rounds: a
    // request built on 10 March is valid until 9 April.
    e.dataProducao = QDateTime::currentDateTime();
    e.dataValidade = QDateTime::currentDateTime().addDays(30);
    e.atualizaLoteAbate = 1;
    return e;
}

} // namespace

// Copies the plant, opens the copy and times four cases on one shared request and context. The
// cases depend on their order, because each starts from the flags the previous one left.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOption({QStringLiteral("plant"), QStringLiteral("SQLite plant folder"), QStringLiteral("folder"),
                      QStringLiteral("/work/wt/year-labels")});
    parser.addOption({QStringLiteral("rounds"), QStringLiteral("labels per figure"), QStringLiteral("n"), QStringLiteral("200")});
    parser.process(app);
    QTextStream out(stdout);
    qputenv("QUARTEIO_SETTINGS", QByteArray("/nonexistent/quarteio.ini"));
    // Takes all the writes of the run. It is declared outside the try block, so the database
    // objects on it are gone before the folder is deleted.
    QTemporaryDir copia;
    const QDir origem(parser.value(QStringLiteral("plant")));
    // Copies just the .db files directly in the folder, before anything is opened and outside the
    // timed part. The temporary disk needs room for the whole plant.
    for (const QString &arquivo : origem.entryList({QStringLiteral("*.db")}, QDir::Files))
        QFile::copy(origem.filePath(arquivo), QDir(copia.path()).filePath(arquivo));
    const int rounds = parser.value(QStringLiteral("rounds")).toInt();
    try {
        QSqlDatabase db = openBenchPlant(QStringLiteral("sqlite:") + copia.path());
        TDataModule_Library dm;
        dm.Database1->attach(db);
        TContextoEtiqueta contexto;
        int mensagens = 0;
        // Replaces the display of messages with a counter, so that no round waits for an operator
        // and the total can be printed at the end.
        contexto.mostraMensagem = [&] { ++mensagens; };
        TEtiqueta e = pedido();
        // The steps follow a label's life: the lot is recorded, its slaughter lots are stored,
        // then it is cancelled. The slaughter list and the validated flag are set anew in each
        // round, because the calls share one request and context and a round must not start from
        // what the last one left.
        print(out, QStringLiteral("lot + 2 slaughter lots + cancellation"), measure(rounds, [&](int) {
                  e.listaLoteAbate = {{1, 2}, {2, 3}};
                  contexto.validouEtq = true;
                  GeraLoteEntrada(e, contexto);
                  GravaLoteAbate(e, contexto);
                  CancelaEtiqueta(e, contexto, QStringLiteral("04-Falha na impressão"));
              }));
        // Uses the request as the last cancellation left it, with both optional checks still at
        // their defaults. It is the baseline for the next two cases.
        print(out, QStringLiteral("validation, order checks"), measure(rounds, [&](int) {
                  contexto.validouEtq = true;
                  ValidaEtiqueta(e, contexto);
              }));
        e.OrdemProducaoGenerica = true;
        // Runs a tenth of the rounds, but at least one: 200 gives 20, and 5 gives 1 instead of 0.
        // With so few samples the p99 lies close to the slowest call.
        print(out, QStringLiteral("validation, generic order (lots of the item)"), measure(std::max(1, rounds / 10), [&](int) {
                  contexto.validouEtq = true;
                  ValidaEtiqueta(e, contexto);
              }));
        // Turned off again before the piece balance is turned on, so that each of the last two
        // figures shows the cost of one extra check and not of both.
        e.OrdemProducaoGenerica = false;
        e.validaPcPrdRastreabilidade = true;
        print(out, QStringLiteral("validation, remaining piece balance"), measure(std::max(1, rounds / 10), [&](int) {
                  contexto.validouEtq = true;
                  ValidaEtiqueta(e, contexto);
              }));
        // The total over all four cases, so it does not tell which of them raised a message.
        out << "messages shown: " << mensagens << Qt::endl;
    } catch (const DataError &erro) {
        out << "bench_lots: " << erro.message() << Qt::endl;
        return 1;
    }
    return 0;
}
