// quarteio-printer: a virtual label printer for the demo and the tests. It takes raw jobs on a TCP port
// (as a network label printer on 9100) and, with --pty, on a pseudo-terminal whose device it prints
// for a station's device map; keeps every job byte for byte in a jobs folder, answers the host-status
// query ~HS as a ready printer, keeps downloaded graphics in its memory, and previews each ZPL label as
// a PNG.

#include "JobStore.h"
#include "PrinterLines.h"
#include "PrinterWindow.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTextStream>
#include <QThread>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool hasArgument(int argc, char **argv, const char *name)
{
    for (int i = 1; i < argc; ++i) {
        if (qstrcmp(argv[i], name) == 0)
            return true;
    }
    return false;
}

bool answersWithoutDisplay(int argc, char **argv)
{
    return hasArgument(argc, argv, "--help") || hasArgument(argc, argv, "-h") || hasArgument(argc, argv, "--version")
        || hasArgument(argc, argv, "-v") || hasArgument(argc, argv, "--help-all");
}

std::unique_ptr<QCoreApplication> makeApplication(int &argc, char **argv)
{
    if (answersWithoutDisplay(argc, argv))
        return std::make_unique<QCoreApplication>(argc, argv);
    if (!hasArgument(argc, argv, "--no-window"))
        return std::make_unique<QApplication>(argc, argv);
    // Previews need fonts, not a screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    return std::make_unique<QGuiApplication>(argc, argv);
}

QString defaultJobsFolder()
{
    return QDir::temp().filePath(QStringLiteral("quarteio-printer/jobs"));
}

// The default folder lies in the shared temporary folder: made for this account alone, and refused
// when it is not.
bool makePrivateFolder(const QString &folder)
{
    for (const QString &path : {QFileInfo(folder).path(), folder}) {
        const QByteArray name = QFile::encodeName(path);
        ::mkdir(name.constData(), 0700);
        struct stat st{};
        if (::lstat(name.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid())
            return false;
        if ((st.st_mode & 077) != 0 && ::chmod(name.constData(), 0700) != 0)
            return false;
    }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    std::unique_ptr<QCoreApplication> app = makeApplication(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("quarteio-printer"));
    QCoreApplication::setApplicationVersion(QStringLiteral(QUARTEIO_VERSION));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Virtual label printer. Keeps job N as DIR/job-NNNN.zpl (the bytes, dated with their arrival) and\n"
        "DIR/job-NNNN.png (the preview of its first ZPL label; job-NNNN-2.png, ... for further labels),\n"
        "and logs each job in DIR/jobs.log. Graphics downloaded with ~DG stay in its memory while it runs, for\n"
        "the labels that recall them (^XG, ^IM). Prints 'tcp ADDRESS PORT', 'pty DEVICE', 'jobs DIR' and 'ready'."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addOptions({
        {QStringLiteral("tcp"), QStringLiteral("Listen for raw jobs on this TCP port (default 9100; 0: any free port)."), QStringLiteral("port"), QStringLiteral("9100")},
        {QStringLiteral("bind"), QStringLiteral("Address to listen on (default 127.0.0.1)."), QStringLiteral("address"), QStringLiteral("127.0.0.1")},
        {QStringLiteral("pty"), QStringLiteral("Also take jobs on a pseudo-terminal; its device is printed.")},
        {QStringLiteral("jobs"), QStringLiteral("Jobs folder (default %1).").arg(defaultJobsFolder()), QStringLiteral("dir"), defaultJobsFolder()},
        {QStringLiteral("dpi"), QStringLiteral("Resolution of the previews: 203, 300 or 600 (default 203)."), QStringLiteral("dpi"), QStringLiteral("203")},
        {QStringLiteral("no-window"), QStringLiteral("Run without a window (scripts and tests).")},
    });
    parser.process(*app);

    const int dpi = parser.value(QStringLiteral("dpi")).toInt();
    bool portOk = false;
    const uint port = parser.value(QStringLiteral("tcp")).toUInt(&portOk);
    if ((dpi != 203 && dpi != 300 && dpi != 600) || !portOk || port > 65535) {
        QTextStream(stderr) << "invalid option value" << Qt::endl;
        return 2;
    }
    const QString jobsFolder = parser.value(QStringLiteral("jobs"));
    if (jobsFolder == defaultJobsFolder() && !makePrivateFolder(jobsFolder)) {
        QTextStream(stderr) << "the jobs folder " << jobsFolder << " is not a private folder of this account" << Qt::endl;
        return 1;
    }
    JobStore store(jobsFolder, dpi);
    if (!store.isReady()) {
        QTextStream(stderr) << store.errorString() << Qt::endl;
        return 1;
    }

    QStringList endpoints;
    TcpPrinterLine tcp;
    if (!tcp.listen(QHostAddress(parser.value(QStringLiteral("bind"))), quint16(port))) {
        QTextStream(stderr) << "tcp: " << tcp.errorString() << Qt::endl;
        return 1;
    }
    QObject::connect(&tcp, &TcpPrinterLine::jobReceived, &store, &JobStore::keep);
    endpoints << QStringLiteral("tcp %1 %2").arg(tcp.address().toString()).arg(tcp.port());
    std::unique_ptr<PtyPrinterLine> pty;
    if (parser.isSet(QStringLiteral("pty"))) {
        pty = std::make_unique<PtyPrinterLine>();
        if (!pty->isOpen()) {
            QTextStream(stderr) << "pty: " << pty->errorString() << Qt::endl;
            return 1;
        }
        QObject::connect(pty.get(), &PtyPrinterLine::jobReceived, &store, &JobStore::keep);
        endpoints << QStringLiteral("pty %1").arg(pty->devicePath());
    }
    QTextStream out(stdout);
    for (const QString &e : std::as_const(endpoints))
        out << e << Qt::endl;
    out << "jobs " << store.folder() << Qt::endl << "ready" << Qt::endl;

    // Jobs are stored and drawn on a thread of their own: the lines go on taking jobs and answering
    // status queries while a big job is previewed.
    QThread worker;
    worker.setObjectName(QStringLiteral("jobs"));
    store.moveToThread(&worker);
    worker.start();
    QObject::connect(app.get(), &QCoreApplication::aboutToQuit, &worker, [&worker] {
        worker.quit();
        worker.wait();
    });

    std::unique_ptr<PrinterWindow> window;
    if (!parser.isSet(QStringLiteral("no-window"))) {
        window = std::make_unique<PrinterWindow>(store, endpoints.join(QLatin1Char('\n')));
        window->show();
    }
    return app->exec();
}
