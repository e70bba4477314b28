// quarteio-scale-sim: a scale indicator for the demo and the tests. It sends positional weight frames
// over TCP (it listens) and/or a serial line (a pseudo-terminal whose device it prints), and takes
// commands on its standard input or from its window.

#include "QuarteioVersion.h"
#include "ScaleCheck.h"
#include "ScaleCommands.h"
#include "ScaleEmitter.h"
#include "ScaleLines.h"
#include "SimWindow.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTextStream>
#include <memory>
#include <unistd.h>

namespace {

// Looks for an exact match in the raw arguments, skipping the program name at index 0. It needs no
// application object, so main can use it before the parser is able to run.
bool hasArgument(int argc, char **argv, const char *name)
{
    for (int i = 1; i < argc; ++i) {
        if (qstrcmp(argv[i], name) == 0)
            return true;
    }
    return false;
}

// Clears *ok on a bad number and never sets it to true, so one flag can be passed through many
// calls and still show that any of them failed. The caller must start it at true. For "12x" the
// result is 0 with *ok false; an absent option gives the fallback and leaves *ok alone.
int intOption(const QCommandLineParser &p, const QString &name, int fallback, bool *ok)
{
    if (!p.isSet(name))
        return fallback;
    bool good = false;
    const int v = p.value(name).toInt(&good);
    if (!good)
        *ok = false;
    return v;
}

// Shares the *ok convention of intOption. The value must be exactly one Latin-1 byte: "SS" clears
// *ok and still returns 'S', while an empty value clears it and returns the fallback, so at(0) is
// never called on an empty array.
char charOption(const QCommandLineParser &p, const QString &name, char fallback, bool *ok)
{
    if (!p.isSet(name))
        return fallback;
    const QByteArray v = p.value(name).toLatin1();
    if (v.size() != 1)
        *ok = false;
    return v.isEmpty() ? fallback : v.at(0);
}

// Reads command lines from standard input without blocking the event loop.
class StdinCommands : public QObject
{
public:
    // Keeps a reference to the emitter without owning it, so the emitter must be alive whenever
    // the event loop can deliver input.
    StdinCommands(ScaleEmitter &emitter, QObject *parent) : QObject(parent), m_emitter(emitter), m_notifier(STDIN_FILENO, QSocketNotifier::Read)
    {
        connect(&m_notifier, &QSocketNotifier::activated, this, [this] { readSome(); });
    }

private:
    void readSome()
    {
        char chunk[1024];
        // Reads once per activation. The notifier fires only when there is something to read, so
        // this does not block, and it fires again if more than one chunk is waiting.
        const ssize_t n = ::read(STDIN_FILENO, chunk, sizeof chunk);
        // Covers read errors as well as end of input. A descriptor at its end stays readable, so a
        // notifier left enabled would fire over and over and keep the process busy.
        if (n <= 0) {
            m_notifier.setEnabled(false); // end of input: keep sending until killed
            return;
        }
        // A chunk can end in the middle of a line or hold several. If "place 1" arrives first and
        // "2.5\nremove\n" next, the first read runs nothing and the second runs "place 12.5" and
        // then "remove".
        m_pending.append(chunk, n);
        qsizetype nl;
        while ((nl = m_pending.indexOf('\n')) >= 0) {
            const QString line = QString::fromLocal8Bit(m_pending.left(nl));
            m_pending.remove(0, nl + 1);
            bool quit = false;
            const QString error = runScaleCommand(m_emitter, line, &quit);
            if (!error.isEmpty())
                QTextStream(stderr) << error << Qt::endl;
            // quit() only asks the event loop to end, so complete lines already buffered after
            // this one still run before control returns to it.
            if (quit)
                QCoreApplication::quit();
        }
    }

    ScaleEmitter &m_emitter;
    QSocketNotifier m_notifier;
    // Bytes received but not yet run; between activations it holds only an unfinished line,
    // without a newline.
    QByteArray m_pending;
};

// Every option but --help and --version.
void addSimulatorOptions(QCommandLineParser &parser)
{
    // Options with a fourth string carry their default in the parser, so value() returns it when
    // they are absent. The layout options have none: their defaults come from ScaleLayout through
    // the isSet test in intOption and charOption.
    parser.addOptions({
        {QStringLiteral("tcp"), QStringLiteral("Listen for the station on this TCP port (0: any free port)."), QStringLiteral("port")},
        {QStringLiteral("bind"), QStringLiteral("Address to listen on (default 127.0.0.1)."), QStringLiteral("address"), QStringLiteral("127.0.0.1")},
        {QStringLiteral("serial"), QStringLiteral("Send on a pseudo-terminal; its device is printed for the station.")},
        {QStringLiteral("fps"), QStringLiteral("Frames per second (default 10)."), QStringLiteral("n"), QStringLiteral("10")},
        {QStringLiteral("settle"), QStringLiteral("Unstable frames before a weight settles (default 5)."), QStringLiteral("frames"), QStringLiteral("5")},
        {QStringLiteral("weight"), QStringLiteral("Weight on the platform at start, stable (default 0)."), QStringLiteral("kg"), QStringLiteral("0")},
        {QStringLiteral("piece"), QStringLiteral("Weight the window proposes for a piece (default 25)."), QStringLiteral("kg"), QStringLiteral("25")},
        {QStringLiteral("start-char"), QStringLiteral("Code of the frame's start character, 0 for none (default 2)."), QStringLiteral("code")},
        {QStringLiteral("end-char"), QStringLiteral("Code of the frame's end character, 0 for none (default 3)."), QStringLiteral("code")},
        {QStringLiteral("stability-pos"), QStringLiteral("1-based position of the stability character (default 2)."), QStringLiteral("n")},
        {QStringLiteral("stable-char"), QStringLiteral("Stability character of a stable weight (default S)."), QStringLiteral("c")},
        {QStringLiteral("unstable-char"), QStringLiteral("Stability character of a moving weight (default M)."), QStringLiteral("c")},
        {QStringLiteral("weight-pos"), QStringLiteral("1-based position of the weight field (default 3)."), QStringLiteral("n")},
        {QStringLiteral("weight-len"), QStringLiteral("Characters of the weight field (default 6)."), QStringLiteral("n")},
        {QStringLiteral("decimals"), QStringLiteral("Implied decimals of the weight field (default 3)."), QStringLiteral("n")},
        {QStringLiteral("no-window"), QStringLiteral("Run without a window (scripts and tests).")},
        {QStringLiteral("language"), QStringLiteral("Language of the window: 1 Portuguese (default), 2 Spanish, 3 English."), QStringLiteral("n"),
         QStringLiteral("1")},
        {QStringLiteral("check"), QStringLiteral("Check the station's port routines and scale parser against this simulator over TCP and a "
                                                 "pseudo-terminal, then exit (0 when every weight was read).")},
    });
}

ScaleLayout layoutFromOptions(const QCommandLineParser &parser, bool *ok)
{
    // Starts from the defaults of ScaleLayout and passes each field as its own fallback, so only
    // the options given on the command line change it.
    ScaleLayout layout;
    layout.startChar = intOption(parser, QStringLiteral("start-char"), layout.startChar, ok);
    layout.endChar = intOption(parser, QStringLiteral("end-char"), layout.endChar, ok);
    layout.stabilityPos = intOption(parser, QStringLiteral("stability-pos"), layout.stabilityPos, ok);
    layout.stableChar = charOption(parser, QStringLiteral("stable-char"), layout.stableChar, ok);
    layout.unstableChar = charOption(parser, QStringLiteral("unstable-char"), layout.unstableChar, ok);
    layout.weightPos = intOption(parser, QStringLiteral("weight-pos"), layout.weightPos, ok);
    layout.weightLen = intOption(parser, QStringLiteral("weight-len"), layout.weightLen, ok);
    layout.decimals = intOption(parser, QStringLiteral("decimals"), layout.decimals, ok);
    return layout;
}

bool validLayout(const ScaleLayout &layout)
{
    // Start and end characters must fit in one byte, 0 meaning none, so 300 is refused.
    return layout.startChar >= 0 && layout.startChar <= 255 && layout.endChar >= 0 && layout.endChar <= 255 && layout.decimals >= 0
        && layout.decimals <= 9;
}

// The check runs offscreen when there is no display; --help and --version are answered without a window,
// so without a display.
std::unique_ptr<QCoreApplication> makeApplication(int &argc, char **argv, bool check, bool windowless)
{
    // Qt picks its platform plugin while QApplication is being constructed, so the variable has to
    // be set before that. A platform chosen by the user is kept.
    if (check && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY")
        && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // --check takes precedence over --no-window and still gets a QApplication. Qt keeps the
    // reference to argc, which is why it is passed by reference down from main: a by-value copy
    // would be gone when this function returns.
    if ((windowless && !check) || quarteioAsksHelpOrVersion(argc, argv))
        return std::make_unique<QCoreApplication>(argc, argv);
    return std::make_unique<QApplication>(argc, argv);
}

} // namespace

int main(int argc, char **argv)
{
    // These two are read from argv directly because they decide which application class to build,
    // and the parser runs only after that.
    const bool check = hasArgument(argc, argv, "--check");
    const bool windowless = hasArgument(argc, argv, "--no-window");
    const std::unique_ptr<QCoreApplication> app = makeApplication(argc, argv, check, windowless);
    QCoreApplication::setApplicationName(QStringLiteral("quarteio-scale-sim"));
    QCoreApplication::setApplicationVersion(QStringLiteral(QUARTEIO_VERSION));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Scale indicator simulator. Commands on standard input, one per line:\n"
        "  place <kg> | remove | show <kg> [stable|unstable] | noise [bytes] | overload [frames] | split [frames] | fps <n> | quit"));
    parser.addHelpOption();
    parser.addVersionOption();
    addSimulatorOptions(parser);
    // Prints and exits by itself for --help, --version and unknown options, so nothing below runs
    // in those cases.
    parser.process(*app);

    bool ok = true;
    const ScaleLayout layout = layoutFromOptions(parser, &ok);
    // Text that is not a number becomes 0 here, which the fps <= 0 test below refuses.
    const double fps = parser.value(QStringLiteral("fps")).toDouble();
    const int settle = parser.value(QStringLiteral("settle")).toInt();
    const double initial = parser.value(QStringLiteral("weight")).toDouble();
    // The piece weight has its own flag, since 0 from unreadable text would look the same as a
    // typed 0.
    bool pieceOk = false;
    const double piece = parser.value(QStringLiteral("piece")).toDouble(&pieceOk);
    // Exit code 2 means a wrong command line; 1 is used further down when a line cannot be opened.
    if (!ok || !pieceOk || !validLayout(layout) || fps <= 0) {
        QTextStream(stderr) << "invalid option value" << Qt::endl;
        return 2;
    }

    // The check returns before the emitter and lines below are created, so it needs neither --tcp
    // nor --serial. Its result becomes the exit code.
    if (check)
        return runScaleCheck(layout, fps, {12.345, 87.5, 0.25});

    QTextStream out(stdout);
    ScaleEmitter emitter(layout);
    emitter.setFramesPerSecond(fps);
    emitter.setSettleFrames(settle);
    emitter.show(initial, true);

    QStringList endpoints;
    // Exists even without --tcp, so that the window can be connected to it unconditionally below;
    // it listens only when the option is given.
    TcpScaleLine tcp;
    PtyScaleLine *pty = nullptr;
    if (parser.isSet(QStringLiteral("tcp"))) {
        const QHostAddress address(parser.value(QStringLiteral("bind")));
        if (!tcp.listen(address, quint16(parser.value(QStringLiteral("tcp")).toUInt()))) {
            QTextStream(stderr) << "tcp: " << tcp.errorString() << Qt::endl;
            return 1;
        }
        // Each line has its own connection to the emitter, so with both --tcp and --serial the
        // same bytes go to both.
        QObject::connect(&emitter, &ScaleEmitter::bytesReady, &tcp, &TcpScaleLine::send);
        // The port is asked of the line after listening, not copied from the option, because port
        // 0 leaves the choice to the system.
        endpoints << QStringLiteral("tcp %1 %2").arg(tcp.address().toString()).arg(tcp.port());
    }
    if (parser.isSet(QStringLiteral("serial"))) {
        // Owned by the application object, so no delete is needed here.
        pty = new PtyScaleLine(app.get());
        if (!pty->isOpen()) {
            QTextStream(stderr) << "serial: " << pty->errorString() << Qt::endl;
            return 1;
        }
        QObject::connect(&emitter, &ScaleEmitter::bytesReady, pty, &PtyScaleLine::send);
        endpoints << QStringLiteral("serial %1").arg(pty->devicePath());
    }
    if (endpoints.isEmpty()) {
        QTextStream(stderr) << "nothing to send on: give --tcp PORT and/or --serial" << Qt::endl;
        return 2;
    }
    // Qt::endl flushes, so a script reading through a pipe gets the endpoints at once. "ready"
    // follows them, when the requested lines are already open.
    for (const QString &e : std::as_const(endpoints))
        out << e << Qt::endl;
    out << "ready" << Qt::endl;

    new StdinCommands(emitter, app.get());
    // Declared after the emitter and the TCP line, so it is destroyed before them and its
    // reference to the emitter stays valid for its whole life.
    std::unique_ptr<SimWindow> window;
    if (!windowless) {
        window = std::make_unique<SimWindow>(emitter, endpoints.join(QLatin1Char('\n')), piece, parser.value(QStringLiteral("language")).toInt());
        QObject::connect(&tcp, &TcpScaleLine::clientsChanged, window.get(), &SimWindow::setClients);
        window->show();
    }
    // Started last, once the lines, the command reader and any window are in place.
    emitter.start();
    return app->exec();
}
