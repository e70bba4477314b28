// Stands in for the suite's host application: opens the plant database, writes its session parameters
// the way the suite does, loads the quartering library and calls its three operations in order.
#include "HostSession.h"
#include "QuarteioVersion.h"

#include "DataError.h"
#include "DeploymentSettings.h"
#include "PlantConnection.h"
#include "PlantSchema.h"
#include "RotinasBD.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QProcess>
#include <QScopeGuard>
#include <QSettings>
#include <QSqlDatabase>
#include <QStandardPaths>
#include <QTextStream>
#include <memory>

namespace {

using DBSyncFn = void (*)(void *, void *, void *);
using ExFn = void (*)(void *, unsigned char);
using ExitFn = void (*)();

QString defaultDemoFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/quarteio/demo-plant");
}

// The library by its name: next to the host (the build tree), in the library folder of the
// installation the host runs from, or in the one it was configured for; else the system's search.
QString defaultLibrary()
{
    const QString name = QStringLiteral("libquarteio.so");
    const QDir here(QCoreApplication::applicationDirPath());
    const QStringList folders{here.path(), here.filePath(QStringLiteral(QUARTEIO_LIBDIR_FROM_BINDIR)),
                              QStringLiteral(QUARTEIO_INSTALL_LIBDIR)};
    for (const QString &folder : folders) {
        const QString candidate = QDir(folder).filePath(name);
        if (QFileInfo::exists(candidate))
            return QDir::cleanPath(candidate);
    }
    return name;
}

// The demo's helper windows keep above the station and take their place on X11 (XWayland under a Wayland
// session, where a client may neither stay above nor place itself).
QProcessEnvironment demoWindowEnvironment()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (!env.contains(QStringLiteral("QT_QPA_PLATFORM")) && !env.value(QStringLiteral("DISPLAY")).isEmpty())
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    return env;
}

// The demo's scale: the simulator on the port the demo plant configures, with its window so a person
// can place and remove pieces, in the host's language; it proposes a hindquarter's weight, which the demo
// order takes. It goes when the host ends.
void startDemoScale(QProcess &scale, const QString &language)
{
    const QString program = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("quarteio-scale-sim"));
    QStringList args{QStringLiteral("--tcp"), QStringLiteral("4001"), QStringLiteral("--piece"), QStringLiteral("55.2"),
                     QStringLiteral("--language"), language};
    if (qEnvironmentVariable("QT_QPA_PLATFORM") == QLatin1String("offscreen"))
        args << QStringLiteral("--no-window");
    scale.setProgram(program);
    scale.setArguments(args);
    scale.setProcessEnvironment(demoWindowEnvironment());
    scale.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    scale.start();
    if (scale.waitForStarted(3000) && scale.waitForReadyRead(3000))
        QTextStream(stdout) << "quarteio-host: demo scale on 127.0.0.1:4001 (" << program << ")" << Qt::endl;
    else
        QTextStream(stderr) << "quarteio-host: the demo scale did not start: " << scale.errorString() << Qt::endl;
}

// LPT1 of the station's device map names the virtual printer, and the station's and the graphics
// upload's printer ports are LPT1, each only when nothing else was chosen. The settings file holds passwords too: it stays private.
void pointDemoStationAtPrinter()
{
    const QString settingsFile = DeploymentSettings::filePath();
    QDir().mkpath(QFileInfo(settingsFile).path());
    {
        QSettings settings(settingsFile, QSettings::IniFormat);
        if (settings.value(QStringLiteral("devices/LPT1")).toString().isEmpty())
            settings.setValue(QStringLiteral("devices/LPT1"), QStringLiteral("tcp://127.0.0.1:9100"));
    }
    QFile::setPermissions(settingsFile, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QSettings port(QStringLiteral("PORTIMPRESSORA.INI"), QSettings::IniFormat);
    if (port.value(QStringLiteral("F_QuarteioDetalhe/PORTIMPRESSORA")).toString().isEmpty())
        port.setValue(QStringLiteral("F_QuarteioDetalhe/PORTIMPRESSORA"), QStringLiteral("LPT1"));
    // The graphics upload's port file: one line, the port after its "[PORTA]" mark.
    QFile graphicsPort(QStringLiteral("PORT.INI"));
    if (!graphicsPort.exists() && graphicsPort.open(QIODevice::WriteOnly))
        graphicsPort.write("[PORTA] LPT1");
}

// The demo's label printer: the virtual printer on the raw port network Zebras use, keeping every job
// and its preview in the demo plant's folder. The station's printer port LPT1 is pointed at it unless
// the station's settings already say where LPT1 is.
void startDemoPrinter(QProcess &printer, const QString &jobsFolder)
{
    const QString program = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("quarteio-printer"));
    QStringList args{QStringLiteral("--tcp"), QStringLiteral("9100"), QStringLiteral("--jobs"), jobsFolder};
    if (qEnvironmentVariable("QT_QPA_PLATFORM") == QLatin1String("offscreen"))
        args << QStringLiteral("--no-window");
    printer.setProgram(program);
    printer.setArguments(args);
    printer.setProcessEnvironment(demoWindowEnvironment());
    printer.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    printer.start();
    QByteArray said;
    if (printer.waitForStarted(3000)) {
        while (!said.contains("ready") && printer.waitForReadyRead(5000))
            said += printer.readAllStandardOutput();
    }
    if (!said.contains("ready")) {
        QTextStream(stderr) << "quarteio-host: the demo printer did not start: " << printer.errorString() << Qt::endl;
        return;
    }
    pointDemoStationAtPrinter();
    QTextStream(stdout) << "quarteio-host: demo printer on 127.0.0.1:9100, jobs and previews in " << jobsFolder << Qt::endl;
}

int fail(const QString &message)
{
    QTextStream(stderr) << "quarteio-host: " << message << Qt::endl;
    return 1;
}

} // namespace

int main(int argc, char **argv)
{
    // --help and --version are answered without the widgets' application object: no display needed.
    std::unique_ptr<QCoreApplication> app;
    if (quarteioAsksHelpOrVersion(argc, argv))
        app = std::make_unique<QCoreApplication>(argc, argv);
    else
        app = std::make_unique<QApplication>(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Quarteio"));
    QCoreApplication::setApplicationVersion(QStringLiteral(QUARTEIO_VERSION));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Host of the quartering module"));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addOption({QStringLiteral("db"), QStringLiteral("Plant database: sqlite:FOLDER or postgresql://..."), QStringLiteral("address")});
    parser.addOption({QStringLiteral("demo"), QStringLiteral("Create (first time) and use the demo plant")});
    parser.addOption({QStringLiteral("language"), QStringLiteral("1 Portuguese, 2 Spanish, 3 English"), QStringLiteral("n"), QStringLiteral("1")});
    parser.addOption({QStringLiteral("user"), QStringLiteral("Database user of the session (SQLite default: demo)"), QStringLiteral("name"), QStringLiteral("demo")});
    parser.addOption({QStringLiteral("modeless"), QStringLiteral("Open the list screen modelessly")});
    parser.addOption({QStringLiteral("library"), QStringLiteral("Path of libquarteio"), QStringLiteral("path")});
    parser.process(*app);

    QString address = parser.value(QStringLiteral("db"));
    if (address.isEmpty())
        address = QStringLiteral("sqlite:") + defaultDemoFolder();

    try {
        // SQLite has no logins: the session's user is the one named here. PostgreSQL logs in as the
        // address's user unless --user names another.
        const bool sqlite = PlantConnection::parse(address).engine == QLatin1String("sqlite");
        const QString loginUser = parser.isSet(QStringLiteral("user")) || sqlite ? parser.value(QStringLiteral("user")) : QString();
        QProcess scale;
        QProcess printer;
        const auto stopDevices = qScopeGuard([&scale, &printer] {
            for (QProcess *device : {&scale, &printer}) {
                if (device->state() == QProcess::NotRunning)
                    continue;
                device->kill();
                device->waitForFinished(2000);
            }
        });
        HostSession::StationLogin station; // the demo's station login on a server plant
        if (parser.isSet(QStringLiteral("demo"))) {
            HostSession::DemoPassword supervisor;
            QTextStream(stdout) << HostSession::ensureDemoPlant(address, loginUser, &supervisor, &station) << Qt::endl;
            HostSession::showSupervisorPassword(supervisor);
            startDemoScale(scale, parser.value(QStringLiteral("language")));
            const PlantConnection::Address plant = PlantConnection::parse(address);
            const QString jobs = sqlite ? QDir(plant.folder).filePath(QStringLiteral("printer-jobs"))
                                        : QDir::temp().filePath(QStringLiteral("quarteio-printer/jobs"));
            startDemoPrinter(printer, jobs);
        }

        QSqlDatabase db = station.user.isEmpty() ? PlantConnection::open(address, QStringLiteral("host"), loginUser)
                                                 : PlantConnection::open(address, QStringLiteral("host"), station.user, station.password);
        const QString sessionUser = sqlite ? loginUser : db.userName();
        HostSession::writeSessionRows(db, address, sessionUser, parser.value(QStringLiteral("language")));

        QLibrary library(parser.isSet(QStringLiteral("library")) ? parser.value(QStringLiteral("library")) : defaultLibrary());
        if (!library.load())
            return fail(QStringLiteral("cannot load the quartering library: %1").arg(library.errorString()));
        auto dbSync = reinterpret_cast<DBSyncFn>(library.resolve("DBSync"));
        auto exQuarteio = reinterpret_cast<ExFn>(library.resolve("Ex_F_Quarteio"));
        auto libExit = reinterpret_cast<ExitFn>(library.resolve("LibExit"));
        if (!dbSync || !exQuarteio || !libExit)
            return fail(QStringLiteral("the library lacks DBSync, Ex_F_Quarteio or LibExit"));

        QTextStream(stdout) << "quarteio-host: attached to " << PlantConnection::describe(address) << Qt::endl;
        dbSync(nullptr, &db, nullptr);
        HostSession::setCompany(db, 1);
        const bool modeless = parser.isSet(QStringLiteral("modeless"));
        exQuarteio(nullptr, modeless ? 0 : 1);
        int rc = 0;
        if (modeless && !QApplication::topLevelWidgets().isEmpty())
            rc = QApplication::exec();
        libExit();
        library.unload();
        return rc;
    } catch (const DataError &e) {
        return fail(e.message());
    } catch (const std::exception &e) {
        return fail(QString::fromUtf8(e.what()));
    }
}
