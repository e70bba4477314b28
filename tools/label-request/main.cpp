// quarteio-label-request: runs one label request through the label worker against a plant database,
// so a person can watch lot recording, validation and several labels reach a (virtual) printer. The
// request is a file of field=value lines; the printer ports resolve through the station's settings
// (QUARTEIO_SETTINGS). The worker's messages appear as the station's dialogs, or on standard error.

#include "PedidoEtiqueta.h"
#include "PlantConnection.h"
#include "Query.h"
#include "Quarteio.h"
#include "U_GeraEtiquetaProducao.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QFile>
#include <QSqlDatabase>
#include <QTextStream>
#include <QTimer>
#include <memory>

namespace {

bool temArgumento(int argc, char **argv, const char *nome)
{
    for (int i = 1; i < argc; ++i) {
        if (qstrcmp(argv[i], nome) == 0)
            return true;
    }
    return false;
}

std::unique_ptr<QCoreApplication> criaAplicacao(int &argc, char **argv)
{
    const bool semTela = temArgumento(argc, argv, "--help") || temArgumento(argc, argv, "-h") || temArgumento(argc, argv, "--version")
                         || temArgumento(argc, argv, "-v") || temArgumento(argc, argv, "--help-all")
                         || temArgumento(argc, argv, "--no-window");
    if (semTela)
        return std::make_unique<QCoreApplication>(argc, argv);
    return std::make_unique<QApplication>(argc, argv);
}

void mensagemNoTerminal(const QString &texto, int tamanhoFonte, bool somErro)
{
    QString linhas = texto;
    linhas.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QTextStream(stderr) << "[message, font " << tamanhoFonte << (somErro ? ", error sound" : "") << "]\n" << linhas << Qt::endl;
}

// The company the layouts and box numbers of the request belong to.
void defineEmpresa(const QVariant &empresa)
{
    if (empresa.isNull())
        return;
    Query q;
    q.setSql(QStringLiteral("SELECT pkg_kelda_set_empresa(:empresa) FROM dual"));
    q.paramByName(QStringLiteral("empresa")).setAsInteger(empresa.toLongLong());
    q.open();
}

int executa(const TEtiqueta &etiqueta, const QString &endereco)
{
    QSqlDatabase db = PlantConnection::open(endereco, QStringLiteral("label-request"));
    Quarteio::Startup();
    Quarteio::DBSync(&db);
    defineEmpresa(etiqueta.codigoEmpresa);
    int impressas = 0;
    int etiquetas = 0;
    TGeraEtiquetaTesteira *worker = TGeraEtiquetaTesteira::CriarEtq(etiqueta, false);
    QObject::connect(worker, &TGeraEtiquetaTesteira::etiquetaConcluida, qApp, [&](int numero, bool impressa) {
        ++etiquetas;
        impressas += impressa ? 1 : 0;
        QTextStream(stdout) << "label " << numero << (impressa ? " printed" : " not printed") << Qt::endl;
    });
    QTimer fim;
    QObject::connect(&fim, &QTimer::timeout, qApp, [] {
        if (TGeraEtiquetaTesteira::emExecucao() == 0)
            QCoreApplication::quit();
    });
    fim.start(50);
    QCoreApplication::exec();
    QCoreApplication::sendPostedEvents(); // the last label's report
    Quarteio::LibExit();
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("label-request"));
    QTextStream(stdout) << impressas << " of " << etiquetas << " label(s) printed" << Qt::endl;
    return etiquetas > 0 && impressas == etiquetas ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
    std::unique_ptr<QCoreApplication> app = criaAplicacao(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("quarteio-label-request"));
    QCoreApplication::setApplicationVersion(QStringLiteral(QUARTEIO_VERSION));
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Runs one label request through the label worker against a plant database and exits when the worker\n"
        "ends. FILE holds one field=value line per field of the request (# starts a comment). Printer ports\n"
        "resolve through the station settings named by QUARTEIO_SETTINGS. Prints 'label N printed' per label.\n"
        "Exit status: 0 when every label was printed, 1 otherwise, 2 on a bad request or database."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addOptions({
        {QStringLiteral("db"), QStringLiteral("Plant database address (sqlite:FOLDER or postgresql://...)."), QStringLiteral("address")},
        {QStringLiteral("no-window"), QStringLiteral("Print the worker's messages on standard error instead of showing them.")},
    });
    parser.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("The request."));
    parser.process(*app);
    QTextStream erro(stderr);
    if (!parser.isSet(QStringLiteral("db")) || parser.positionalArguments().size() != 1) {
        erro << "usage: quarteio-label-request --db ADDRESS FILE (see --help)" << Qt::endl;
        return 2;
    }
    QFile arquivo(parser.positionalArguments().constFirst());
    if (!arquivo.open(QIODevice::ReadOnly)) {
        erro << "cannot read " << arquivo.fileName() << ": " << arquivo.errorString() << Qt::endl;
        return 2;
    }
    const LeituraPedido pedido = LePedidoEtiqueta(QString::fromUtf8(arquivo.readAll()));
    for (const QString &e : pedido.erros)
        erro << arquivo.fileName() << ": " << e << Qt::endl;
    if (!pedido.erros.isEmpty())
        return 2;
    if (parser.isSet(QStringLiteral("no-window")))
        TGeraEtiquetaTesteira::setApresentador(mensagemNoTerminal);
    try {
        return executa(pedido.etiqueta, parser.value(QStringLiteral("db")));
    } catch (const std::exception &e) {
        erro << "quarteio-label-request: " << e.what() << Qt::endl;
    }
    return 2;
}
