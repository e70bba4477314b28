// How long the virtual printer takes to preview a stock label (ZPL to PNG), and how long the module
// takes to send one label text to a file port. Prints figures; asserts nothing.
//   bench_printer [seconds per figure, default 1]

#include "BenchFigures.h"
#include "U_EnvioImpressora.h"
#include "ZplRenderer.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QSettings>
#include <QTemporaryDir>
#include <QTextStream>

namespace {

QTextStream out(stdout);
double g_seconds = 1.0;

// Runs body until the time is spent; returns milliseconds per call.
template<typename F>
double msPerCall(F body)
{
    const Run r = runFor(g_seconds, body);
    return r.ms / double(r.calls);
}

// A quartering stock label as the layouts print it: texts, frames, a reversed field and barcodes, on
// the default 4 x 6 in label of each resolution.
QByteArray stockLabel()
{
    return QByteArrayLiteral(
        "^XA^CI28^LH0,0\r\n"
        "^FO20,20^GB772,772,4^FS\r\n"
        "^FO40,40^A0N,50,50^FDTraseiro Bovino^FS\r\n"
        "^FO40,100^A0N,30,30^FDProduto: 10025  Lote: 4711  Caixa: 000123456^FS\r\n"
        "^FO40,140^FB700,2,0,L^A0N,26,26^FDProdução 15/12/2026  Validade 14/01/2027\\&Peso líquido 98,450 kg^FS\r\n"
        "^FO560,220^GB210,60,60^FS^FO580,232^FR^A0N,40,40^FDSIF 123^FS\r\n"
        "^BY3^FO40,300^BCN,120,Y,N,N^FD0123456789012345^FS\r\n"
        "^FO40,480^BEN,80,Y,N^FD789123456789^FS\r\n"
        "^FO560,480^BQN,2,5^FDQA,R1234567890123A1^FS\r\n"
        "^FO40,640^ADN,36,20^FDR1234567890123A1^FS\r\n"
        "^XZ\r\n");
}

void render(int dpi)
{
    const QByteArray zpl = stockLabel();
    const double ms = msPerCall([&] {
        const QList<QImage> labels = ZplRenderer::render(zpl, dpi);
        QBuffer png;
        png.open(QIODevice::WriteOnly);
        labels.first().save(&png, "PNG");
    });
    out << QStringLiteral("ZPL -> PNG preview, %1 dpi: %2 ms/label\n").arg(dpi).arg(ms, 0, 'f', 2);
}

void filePort()
{
    QTemporaryDir dir;
    const QString settings = dir.filePath(QStringLiteral("quarteio.ini"));
    qputenv("QUARTEIO_SETTINGS", QFile::encodeName(settings));
    {
        QSettings ini(settings, QSettings::IniFormat);
        ini.setValue(QStringLiteral("printing/file_folders"), dir.path());
    }
    QFile::setPermissions(settings, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const QString port = dir.filePath(QStringLiteral("label.prn"));
    const QString text = QString::fromUtf8(stockLabel());
    const double ms = msPerCall([&] { EnviaTextoImpressora(text, port); });
    out << QStringLiteral("label text -> file port: %1 ms/label\n").arg(ms, 0, 'f', 3);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc > 1)
        g_seconds = qMax(0.1, QString::fromLocal8Bit(argv[1]).toDouble());
    for (int dpi : {203, 300, 600})
        render(dpi);
    filePort();
    out.flush();
    return 0;
}
