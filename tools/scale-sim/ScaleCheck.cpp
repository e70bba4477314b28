/*
 * Runs an emitter and two readers in one process and compares the weights that come back with
 * those placed. Each bytesReady signal feeds the TCP line and the pseudo-terminal alike, and each
 * Reader keeps the latest reading its ScaleDevice reports. waitFor keeps processing events while
 * it polls, because the emitter's timer and the TCP server depend on this thread's event loop. The
 * result is 2 when the simulator's own lines cannot be set up, 1 when a line fails to open, warns
 * or misses a weight, and 0 otherwise.
 */
#include "ScaleCheck.h"

#include "NumberFormat.h"
#include "ScaleDevice.h"
#include "ScaleEmitter.h"
#include "ScaleLines.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTextStream>
#include <cmath>

namespace {

QTextStream &out()
{
    static QTextStream s(stdout);
    return s;
}

// Frame positions, marks and decimals are copied from the layout the emitter builds with, so both
// ends agree on a custom layout too. The line speed and format are fixed.
TParametrizacaoPeriferico settingsFor(const ScaleLayout &layout)
{
    TParametrizacaoPeriferico p;
    p.Parametrizado = true;
    p.CaracterInicio = layout.startChar;
    p.CaracterFim = layout.endChar;
    p.PosicoesInicioEstab = layout.stabilityPos;
    p.CaracterEstab = QString(QLatin1Char(layout.stableChar));
    p.PosicoesInicioPeso = layout.weightPos;
    p.TamanhoString = layout.weightLen;
    p.NumeroDecimais = layout.decimals;
    p.UtilizaEstabilizacaoBalanca = 1;
    p.BitsSegundos = 9600;
    p.BitsDados = 8;
    p.BitsParada = 1;
    p.Paridade = ppNenhum;
    p.ControleFluxo = cfNenhum;
    return p;
}

// One line of the scale read as the station reads it: the station's own device, every weight it hands on.
struct Reader
{
    QString name;
    ScaleDevice device;
    // Stays true once an unstable reading has come, until waitFor clears it for the next weight.
    bool sawUnstable = false;
    int strings = 0;
    double lastWeight = 0;
    bool lastStable = false;
    bool opened = false;
    QStringList warnings;

    Reader(const QString &n, const TParametrizacaoPeriferico &p) : name(n)
    {
        NumberFormat::setSeparators(QLatin1Char('.'), QLatin1Char(','));
        device.configura(p);
        // The connections are made before open() calls abre, so a signal sent during opening is
        // not lost. The lambdas hold this reader's address, so a Reader must stay where it was
        // built.
        QObject::connect(&device, &ScaleDevice::peso, &device, [this](double weight, bool stable) {
            ++strings;
            lastWeight = weight;
            lastStable = stable;
            if (!stable)
                sawUnstable = true;
        });
        QObject::connect(&device, &ScaleDevice::aviso, &device, [this](const AvisoDispositivo &a) { warnings << a.texto; });
        QObject::connect(&device, &ScaleDevice::aberturaConcluida, &device, [this] { opened = true; });
    }
    double weight() { return lastWeight; }
    bool stable() { return lastStable; }
    // Opens the line; every warning the station would show is printed and counts as a failure.
    bool open(int &failures)
    {
        device.abre();
        QDeadlineTimer deadline(10000);
        // Opening completes through a signal, so events have to run here. Handling them in slices
        // of about 50 ms lets the ten-second limit be tested in between.
        while (!opened && !deadline.hasExpired()) {
            QEventLoop loop;
            loop.processEvents(QEventLoop::WaitForMoreEvents, 50);
        }
        for (const QString &w : std::as_const(warnings))
            out() << "mensagem: " << w << Qt::endl;
        failures += int(warnings.size());
        return opened && device.aberta();
    }
};

// Succeeds when every reader has seen an unstable reading since this call began and now holds a
// stable one at kg. Without clearing the flags, a reading left from an earlier step could pass at
// once.
bool waitFor(QList<Reader *> readers, double kg, int timeoutMs)
{
    for (Reader *r : readers)
        r->sawUnstable = false;
    QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired()) {
        bool all = true;
        for (Reader *r : readers) {
            // The tolerance only absorbs floating-point error. A weight needs no more decimals
            // than the layout sends: with three, 1.2344 goes out as 001234 and comes back as
            // 1.234, which never matches.
            const bool there = r->sawUnstable && r->stable() && std::fabs(r->weight() - kg) < 1e-9;
            all = all && there;
        }
        if (all)
            return true;
        QEventLoop loop;
        loop.processEvents(QEventLoop::WaitForMoreEvents, 50);
    }
    return false;
}

} // namespace

int runScaleCheck(const ScaleLayout &layout, double fps, const QList<double> &weights)
{
    int failures = 0;

    ScaleEmitter emitter(layout);
    emitter.setFramesPerSecond(fps);
    TcpScaleLine tcp;
    PtyScaleLine pty;
    // Port 0 lets the system pick a free one; tcp.port() gives the real number for the settings
    // below.
    if (!tcp.listen(QHostAddress::LocalHost, 0) || !pty.isOpen()) {
        out() << "falha: " << tcp.errorString() << ' ' << pty.errorString() << Qt::endl;
        return 2;
    }
    QObject::connect(&emitter, &ScaleEmitter::bytesReady, &tcp, &TcpScaleLine::send);
    QObject::connect(&emitter, &ScaleEmitter::bytesReady, &pty, &PtyScaleLine::send);
    emitter.start();

    TParametrizacaoPeriferico p = settingsFor(layout);
    p.PortaComunicacao = pty.devicePath();
    p.balancaComunicacao = QStringLiteral("S");
    p.balancaIP = QStringLiteral("127.0.0.1");
    p.balancaIpPorta = tcp.port();

    // The settings hold both endpoints and balancaComunicacao selects between them. Each Reader
    // configures its device in its constructor, so the serial one must be built before the value
    // changes for TCP.
    Reader serial(QStringLiteral("serial"), p);
    p.balancaComunicacao = QStringLiteral("I");
    Reader rede(QStringLiteral("tcp"), p);

    const bool serialOpen = serial.open(failures);
    out() << "serial " << pty.devicePath() << (serialOpen ? " aberta" : " não abriu") << Qt::endl;
    const bool tcpOpen = rede.open(failures);
    out() << "tcp 127.0.0.1:" << tcp.port() << (tcpOpen ? " conectada" : " não conectou") << Qt::endl;
    if (!serialOpen || !tcpOpen)
        return 1;

    // Twenty frame periods plus five seconds: at 10 frames per second, 2000 + 5000 = 7000 ms, well
    // above the emitter's five unstable frames.
    const int settleMs = int(1000.0 / fps * 20) + 5000;
    for (double kg : weights) {
        // Requested before the weight, so the first frames of the settling arrive in pieces and
        // the reader has to join them.
        emitter.splitNext(2);
        emitter.place(kg);
        const bool ok = waitFor({&serial, &rede}, kg, settleMs);
        out() << QString::number(kg, 'f', layout.decimals) << " kg: " << (ok ? "estável nas duas linhas" : "NÃO LIDO") << Qt::endl;
        failures += ok ? 0 : 1;
        emitter.remove();
        const bool empty = waitFor({&serial, &rede}, 0, settleMs);
        out() << "retirada: " << (empty ? "zero estável nas duas linhas" : "NÃO LIDO") << Qt::endl;
        failures += empty ? 0 : 1;
    }
    out() << "leituras: serial " << serial.strings << ", tcp " << rede.strings << Qt::endl;
    serial.device.fecha();
    rede.device.fecha();
    out() << (failures == 0 ? "OK" : "FALHOU") << Qt::endl;
    return failures == 0 ? 0 : 1;
}
