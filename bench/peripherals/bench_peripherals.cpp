// How fast the scale parser, the packet framer and the scale device go on one core. Prints figures; asserts nothing.
//   bench_peripherals [seconds per figure, default 1]

#include "BenchFigures.h"
#include "NumberFormat.h"
#include "PacketFramer.h"
#include "ScaleDevice.h"
#include "U_RotinaBalanca.h"

#include <QCoreApplication>
#include <QTextStream>
#include <cstdio>

namespace {

QTextStream out(stdout);
// Seconds spent on each figure, not on the whole run; main replaces it before the first
// measurement.
double g_seconds = 1.0;

// Runs body in rounds until the time is spent; returns items per second.
template<typename F>
double rate(qint64 itemsPerRound, F body)
{
    const Run r = runFor(g_seconds, body);
    // r.ms is in milliseconds, hence the division by 1e3: 50 calls of 10000 items in 1000 ms give
    // 500000 items per second.
    return double(r.calls * itemsPerRound) / (r.ms / 1e3);
}

// Feeds the strings to b in a cycle, so its state carries over from one string and one round to
// the next. The list must not be empty, as its size is the divisor of the modulo.
void parser(const char *name, TBalanca &b, const QStringList &strings)
{
    const qint64 round = 10000;
    // Volatile, so that the compiler cannot drop the reads of the weight as unused.
    volatile double sink = 0;
    const double fps = rate(round, [&] {
        for (qint64 i = 0; i < round; ++i) {
            b.processarString(strings.at(int(i % strings.size())));
            sink = sink + b.Peso();
        }
    });
    out << QStringLiteral("processarString %1: %2 frames/s\n").arg(QLatin1String(name), -24).arg(fps, 0, 'f', 0);
}

void framer(const char *name, int chunk)
{
    QByteArray stream;
    // Each frame is 9 bytes: start, letter, six digits, stop. The number stays within 100000 to
    // 999999, so its width never changes, and the stream ends on a whole frame just past 16 MiB.
    for (int i = 0; stream.size() < 16 * 1024 * 1024; ++i)
        stream += QByteArray("\x02") + (i % 3 ? "S" : "M") + QByteArray::number(100000 + i % 900000) + "\x03";
    const qint64 frames = stream.count('\x03');
    PacketFramer f;
    f.setStartString(QString(QChar(2)));
    f.setStopString(QString(QChar(3)));
    f.setIncludeStrings(true);
    qint64 got = 0;
    const double perSecond = rate(frames, [&] {
        // fromRawData wraps the bytes without copying them, so stream must stay alive and
        // unchanged during the call. The last read is cut to what is left: 8 bytes with chunks of
        // 4096.
        for (qsizetype pos = 0; pos < stream.size(); pos += chunk)
            got += f.frame(QByteArray::fromRawData(stream.constData() + pos, qMin<qsizetype>(chunk, stream.size() - pos))).size();
    });
    // Frames per second times the mean frame length gives bytes per second: a million 9-byte
    // frames are about 8.6 MiB/s.
    const double mbPerSecond = perSecond * double(stream.size()) / double(frames) / (1024.0 * 1024.0);
    out << QStringLiteral("PacketFramer %1: %2 frames/s, %3 MiB/s\n")
               .arg(QLatin1String(name), -27)
               .arg(perSecond, 0, 'f', 0)
               .arg(mbPerSecond, 0, 'f', 1);
    if (got == 0)
        out << "(no packets?)\n";
}

// The station's path through its scale device: a read framed, its newest string parsed and the stable
// weight checked. (Until the device existed every string of the read was parsed.)
void frameToConfirm(const char *name, int framesPerRead)
{
    // With the start character as position 1, S is at 2 and the six weight digits begin at 3,
    // matching the parameters below; the first frame reads 010000, or 10.000 with three decimals.
    QByteArray read;
    for (int i = 0; i < framesPerRead; ++i)
        read += QByteArray("\x02S0") + QByteArray::number(10000 + i % 90000) + "\x03";
    TParametrizacaoPeriferico p;
    p.CaracterInicio = 2;
    p.CaracterFim = 3;
    p.PosicoesInicioEstab = 2;
    p.CaracterEstab = QStringLiteral("S");
    p.PosicoesInicioPeso = 3;
    p.TamanhoString = 6;
    p.NumeroDecimais = 3;
    p.UtilizaEstabilizacaoBalanca = 1;
    ScaleDevice device;
    device.configura(p);
    volatile qint64 ready = 0;
    // As the station takes it: the weight the device read and its stability.
    QObject::connect(&device, &ScaleDevice::peso, &device, [&](double peso, bool estavel) {
        if (estavel && peso > 0)
            ready = ready + 1;
    });
    // One item is a whole read, however many frames it holds: 10000 reads/s of 200 frames means 2
    // million frames/s delivered.
    const double perSecond = rate(1, [&] { device.alimenta(read); });
    out << QStringLiteral("frame -> confirm %1: %2 reads/s\n").arg(QLatin1String(name), -23).arg(perSecond, 0, 'f', 0);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc > 1)
        g_seconds = qMax(0.1, QByteArray(argv[1]).toDouble());
    NumberFormat::setSeparators(QLatin1Char('.'), QLatin1Char(','));

    TBalanca positional;
    positional.setPosicaoCaracterEstabilizacao(2);
    positional.setCaracterPesoEstavel(QStringLiteral("S"));
    positional.setPosicaoInicioPeso(3);
    positional.setTamanhoPeso(6);
    positional.setCasasDecimaisPeso(3);
    positional.setUtilizaEstabilizacaoBalanca(1);
    parser("positional", positional,
           {QStringLiteral("\x02M012301\x03"), QStringLiteral("\x02M012349\x03"), QStringLiteral("\x02S012345\x03"), QStringLiteral("\x02S012345\x03")});

    // Within a round at most two equal weights follow each other. A round ends on the first string
    // again (9999 % 3 is 0), so three equal ones meet where two rounds join.
    TBalanca repetition;
    repetition.setPosicaoInicioPeso(3);
    repetition.setTamanhoPeso(6);
    repetition.setCasasDecimaisPeso(3);
    repetition.setQuantidadeVerificacoesPeso(3);
    parser("positional, repetition", repetition, {QStringLiteral("\x02 012345\x03"), QStringLiteral("\x02 012345\x03"), QStringLiteral("\x02 012346\x03")});

    TBalanca bracketed;
    bracketed.setProtocoloCapturaPeso(2);
    bracketed.setUtilizaEstabilizacaoBalanca(1);
    parser("bracketed", bracketed, {QStringLiteral("[U 12.5]"), QStringLiteral("[12.5]"), QStringLiteral("[12.5]"), QStringLiteral("[12.5]")});

    // The leading 17 stays for three strings, then becomes 18 as the weight drops to zero.
    TBalanca sequence;
    sequence.setFormaEnvioPeso(1);
    sequence.setPosicaoInicioIndicadorPesagem(1);
    sequence.setTamanhoPeso(6);
    sequence.setCasasDecimaisPeso(3);
    parser("sequence indicator", sequence, {QStringLiteral("17 012345"), QStringLiteral("17 012345"), QStringLiteral("17 012345"), QStringLiteral("18 000000")});

    // The read size sets how often a frame is split: 4096 bytes hold about 455 frames, 64 bytes
    // about 7, and single bytes need nine calls per frame.
    framer("4 KiB reads", 4096);
    framer("64-byte reads", 64);
    framer("one byte per read", 1);
    frameToConfirm("1 frame per read", 1);
    frameToConfirm("200 frames per read", 200);
    out.flush();
    return 0;
}
