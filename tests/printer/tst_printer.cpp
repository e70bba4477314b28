// The virtual label printer: jobs kept byte for byte from TCP and a pseudo-terminal, the ~HS status
// answer, the command line without a display, the ZPL preview drawn to the printer's dots, and the
// graphics memory that downloads fill and later labels recall.

#include "JobStore.h"
#include "PrinterLines.h"
#include "PrinterWindow.h"
#include "VirtualPrinter.h"
#include "ZplRenderer.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QProcess>
#include <QTcpSocket>
#include <QtTest>
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

namespace {

QImage one(const QByteArray &zpl, int dpi = 203)
{
    const QList<QImage> labels = ZplRenderer::render(zpl, dpi);
    return labels.size() == 1 ? labels.first() : QImage();
}

bool black(const QImage &image, int x, int y)
{
    return qGray(image.pixel(x, y)) < 128;
}

// Widths of the dark runs along one row.
QList<int> runs(const QImage &image, int y)
{
    QList<int> widths;
    int run = 0;
    for (int x = 0; x < image.width(); ++x) {
        if (black(image, x, y)) {
            ++run;
        } else if (run) {
            widths << run;
            run = 0;
        }
    }
    if (run)
        widths << run;
    return widths;
}

QByteArray readFd(int fd, int timeoutMs)
{
    QByteArray out;
    QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired() && !out.endsWith("\x03\r\n\x02" "1234,0\x03\r\n")) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 100) > 0) {
            char buffer[512];
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n > 0)
                out.append(buffer, n);
        }
    }
    return out;
}

// The highest resident size the process has reached, in megabytes.
qint64 peakMegabytes()
{
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return qint64(usage.ru_maxrss) / 1024;
}

// zlib data that inflates to `megabytes` of zero bytes, made a megabyte at a time.
QByteArray zeroBomb(int megabytes)
{
    z_stream z{};
    if (deflateInit(&z, Z_BEST_COMPRESSION) != Z_OK)
        return {};
    const QByteArray zeros(1024 * 1024, '\0');
    QByteArray out;
    char buffer[65536];
    for (int i = 0; i < megabytes; ++i) {
        z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(zeros.constData()));
        z.avail_in = uInt(zeros.size());
        const int flush = i + 1 == megabytes ? Z_FINISH : Z_NO_FLUSH;
        do {
            z.next_out = reinterpret_cast<Bytef *>(buffer);
            z.avail_out = sizeof buffer;
            deflate(&z, flush);
            out.append(buffer, qsizetype(sizeof buffer - z.avail_out));
        } while (z.avail_out == 0);
    }
    deflateEnd(&z);
    return out;
}

} // namespace

class tst_Printer : public QObject
{
    Q_OBJECT

private slots:
    void answersWithoutDisplay_data();
    void answersWithoutDisplay();
    void tcpJobsAreKeptByteForByte();
    void ptyJobIsKeptAndStatusAnswered();
    void statusQuerySplitAcrossReads();
    void previewsFollowTheJob();
    void labelSizeFollowsDpiAndCommands_data();
    void labelSizeFollowsDpiAndCommands();
    void boxesHomeAndReverse();
    void textEncodingsDrawTheSameLabel_data();
    void textEncodingsDrawTheSameLabel();
    void typesetOriginIsTheBaseline();
    void fieldBlockCentresItsLines();
    void rotatedFieldStaysRightOfItsOrigin();
    void barcodesUseTheModuleWidth_data();
    void barcodesUseTheModuleWidth();
    void code128HasThePrintedWidth_data();
    void code128HasThePrintedWidth();
    void qrCodeKeepsItsErrorCorrection_data();
    void qrCodeKeepsItsErrorCorrection();
    void textFillsTheFontCell_data();
    void textFillsTheFontCell();
    void windowShowsTheNewestJob();
    void graphicDownloadsDecode_data();
    void graphicDownloadsDecode();
    void graphicsStayInMemoryForLaterLabels();
    void hostileJobsStayBounded_data();
    void hostileJobsStayBounded();
    void tcpLineLimits_data();
    void tcpLineLimits();
    void hostThatNeverReadsIsNotRead();
    void statusAnsweredWhileAJobIsDrawn();
    void jobsArePrivate();
};

void tst_Printer::answersWithoutDisplay_data()
{
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("expected");
    QTest::newRow("help") << QStringLiteral("--help") << QStringLiteral("--no-window");
    QTest::newRow("version") << QStringLiteral("--version") << QStringLiteral("quarteio-printer 0.1");
}

void tst_Printer::answersWithoutDisplay()
{
    QFETCH(QString, option);
    QFETCH(QString, expected);
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(QString::fromLatin1(name));
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(QUARTEIO_PRINTER), {option});
    QVERIFY(p.waitForFinished(20000));
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    QCOMPARE(p.exitCode(), 0);
    QVERIFY2(QString::fromLocal8Bit(p.readAllStandardOutput()).contains(expected), qPrintable(option));
}

void tst_Printer::tcpJobsAreKeptByteForByte()
{
    VirtualPrinter printer;
    QVERIFY(printer.start());
    QByteArray every;
    for (int b = 0; b < 256; ++b)
        every.append(char(b));
    const QList<QByteArray> jobs = {QByteArray("^XA^FO10,10^A0N,30,30^FDum^FS^XZ\r\n"), every + every};
    for (const QByteArray &job : jobs) {
        QTcpSocket s;
        s.connectToHost(QHostAddress::LocalHost, printer.tcpPort());
        QVERIFY(s.waitForConnected(5000));
        // In two pieces: a job is the whole connection, not one read.
        s.write(job.left(7));
        QVERIFY(s.waitForBytesWritten(5000));
        s.write(job.mid(7));
        s.disconnectFromHost();
        if (s.state() != QAbstractSocket::UnconnectedState)
            QVERIFY(s.waitForDisconnected(5000));
    }
    QCOMPARE(printer.waitJob(1), jobs.at(0));
    QCOMPARE(printer.waitJob(2), jobs.at(1));
    QFile log(QDir(printer.jobsFolder()).filePath(QStringLiteral("jobs.log")));
    QVERIFY(log.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = log.readAll().trimmed().split('\n');
    QCOMPARE(lines.size(), 2);
    QCOMPARE(lines.at(1).split('\t').value(0), QByteArray("0002"));
    QCOMPARE(lines.at(1).split('\t').value(3), QByteArray::number(jobs.at(1).size()));
    QVERIFY(QDateTime::fromString(QString::fromLatin1(lines.at(1).split('\t').value(1)), Qt::ISODateWithMs).isValid());
}

void tst_Printer::ptyJobIsKeptAndStatusAnswered()
{
    VirtualPrinter printer;
    QVERIFY(printer.start({QStringLiteral("--pty")}));
    const int fd = ::open(QFile::encodeName(printer.ptyPath()).constData(), O_RDWR | O_NOCTTY);
    QVERIFY(fd >= 0);
    const QByteArray job("^XA^FO10,10^FDlinha\r\n^FS^XZ~HS");
    QCOMPARE(::write(fd, job.constData(), size_t(job.size())), ssize_t(job.size()));
    QCOMPARE(readFd(fd, 10000), hostStatusReply());
    ::close(fd);
    QCOMPARE(printer.waitJob(1), job);

    QTcpSocket s;
    s.connectToHost(QHostAddress::LocalHost, printer.tcpPort());
    QVERIFY(s.waitForConnected(5000));
    s.write("~HS");
    QByteArray reply;
    while (reply.size() < hostStatusReply().size() && s.waitForReadyRead(5000))
        reply += s.readAll();
    QCOMPARE(reply, hostStatusReply());
}

void tst_Printer::statusQuerySplitAcrossReads()
{
    StatusQueryScanner scanner;
    QCOMPARE(scanner.feed("^XA~"), 0);
    QCOMPARE(scanner.feed("H"), 0);
    QCOMPARE(scanner.feed("S^XZ~HS~H"), 2);
    QCOMPARE(scanner.feed("S"), 1);
    QCOMPARE(scanner.feed("~H~HS"), 1);
}

void tst_Printer::previewsFollowTheJob()
{
    QTemporaryDir dir;
    JobStore store(dir.path(), 203);
    const int first = store.keep("^XA^FO0,0^GB10,10,10^FS^XZ^XA^FO20,20^GB10,10,10^FS^XZ", QDateTime::currentDateTime(), QStringLiteral("test"));
    const int second = store.keep("~HS", QDateTime::currentDateTime(), QStringLiteral("test"));
    QCOMPARE(first, 1);
    QCOMPARE(second, 2);
    QVERIFY(black(QImage(store.previewPath(1)), 5, 5));
    QVERIFY(black(QImage(store.previewPath(1, 2)), 25, 25));
    QVERIFY(!black(QImage(store.previewPath(1, 2)), 5, 5));
    QVERIFY(!QFile::exists(store.previewPath(2)));
    // A folder used again goes on after its last job.
    JobStore again(dir.path(), 203);
    QCOMPARE(again.keep("x", QDateTime::currentDateTime(), QStringLiteral("test")), 3);
}

void tst_Printer::labelSizeFollowsDpiAndCommands_data()
{
    QTest::addColumn<QByteArray>("zpl");
    QTest::addColumn<int>("dpi");
    QTest::addColumn<QSize>("size");
    QTest::newRow("203 dpi, 4 x 6 in") << QByteArray("^XA^XZ") << 203 << QSize(812, 1218);
    QTest::newRow("300 dpi, 4 x 6 in") << QByteArray("^XA^XZ") << 300 << QSize(1200, 1800);
    QTest::newRow("600 dpi, 4 x 6 in") << QByteArray("^XA^XZ") << 600 << QSize(2400, 3600);
    QTest::newRow("^PW and ^LL") << QByteArray("^XA^PW400^LL300^XZ") << 203 << QSize(400, 300);
    QTest::newRow("absurd size is cut") << QByteArray("^XA^PW999999^LL999999^XZ") << 203 << QSize(8000, 8000);
}

void tst_Printer::labelSizeFollowsDpiAndCommands()
{
    QFETCH(QByteArray, zpl);
    QFETCH(int, dpi);
    QFETCH(QSize, size);
    QCOMPARE(one(zpl, dpi).size(), size);
}

void tst_Printer::boxesHomeAndReverse()
{
    // A 100 x 60 frame of 4 dots at home 10,20 + origin 30,40; then a reversed solid box over its
    // left half turns the frame white there and the inside black.
    const QImage frame = one("^XA^PW300^LL200^LH10,20^FO30,40^GB100,60,4^FS^XZ");
    QCOMPARE(VirtualPrinter::inked(frame), QRect(40, 60, 100, 60));
    QVERIFY(black(frame, 41, 90));
    QVERIFY(!black(frame, 60, 90));
    const QImage reversed = one("^XA^PW300^LL200^LH10,20^FO30,40^GB100,60,4^FS^FO30,40^FR^GB50,60,60^FS^XZ");
    QVERIFY(!black(reversed, 41, 90));
    QVERIFY(black(reversed, 60, 90));
    QVERIFY(black(reversed, 138, 90));
}

void tst_Printer::textEncodingsDrawTheSameLabel_data()
{
    QTest::addColumn<QByteArray>("a");
    QTest::addColumn<QByteArray>("b");
    QTest::newRow("^CI28 UTF-8 and the default 8-bit") << QByteArray("^XA^CI28^FO10,10^A0N,40,40^FDA\xC3\xA7\xC3\xA3o^FS^XZ")
                                                     << QByteArray("^XA^FO10,10^A0N,40,40^FDA\xE7\xE3o^FS^XZ");
    QTest::newRow("^FH hexadecimal and plain") << QByteArray("^XA^FO10,10^A0N,40,40^FH^FD_41_42C^FS^XZ")
                                               << QByteArray("^XA^FO10,10^A0N,40,40^FDABC^FS^XZ");
}

void tst_Printer::textEncodingsDrawTheSameLabel()
{
    QFETCH(QByteArray, a);
    QFETCH(QByteArray, b);
    const QImage first = one(a);
    QVERIFY(!VirtualPrinter::inked(first).isNull());
    QCOMPARE(first, one(b));
}

void tst_Printer::typesetOriginIsTheBaseline()
{
    // Capitals without descenders sit on the baseline that ^FT gives; ^FO gives their top instead.
    const QRect typeset = VirtualPrinter::inked(one("^XA^PW400^LL200^FT20,100^A0N,40,40^FDHEH^FS^XZ"));
    QVERIFY(!typeset.isNull());
    QVERIFY2(qAbs(typeset.bottom() - 99) <= 1, qPrintable(QString::number(typeset.bottom())));
    const QRect top = VirtualPrinter::inked(one("^XA^PW400^LL200^FO20,100^A0N,40,40^FDHEH^FS^XZ"));
    QVERIFY(top.top() > 100);
    QVERIFY(top.top() < 100 + 20);
}

void tst_Printer::fieldBlockCentresItsLines()
{
    const QImage label = one("^XA^PW600^LL300^FO100,50^FB400,3,0,C^A0N,30,30^FDmeio\\&centro^FS^XZ");
    const QRect r = VirtualPrinter::inked(label);
    QVERIFY(!r.isNull());
    QVERIFY2(qAbs(r.center().x() - 300) <= 3, qPrintable(QString::number(r.center().x())));
    // Two lines: the second below the first.
    QVERIFY(r.height() > 40);
}

void tst_Printer::rotatedFieldStaysRightOfItsOrigin()
{
    const QImage label = one("^XA^PW400^LL400^FO200,100^A0R,40,40^FDROTA^FS^XZ");
    const QRect r = VirtualPrinter::inked(label);
    QVERIFY(!r.isNull());
    QVERIFY(r.left() >= 200);
    QVERIFY(r.top() >= 100);
    // Written downwards: taller than wide.
    QVERIFY(r.height() > r.width());
}

void tst_Printer::barcodesUseTheModuleWidth_data()
{
    QTest::addColumn<QByteArray>("zpl");
    QTest::addColumn<int>("module");
    QTest::addColumn<int>("row");
    QTest::newRow("^BC Code 128") << QByteArray("^XA^BY3^FO20,20^BCN,80,N^FD0123456789^FS^XZ") << 3 << 60;
    QTest::newRow("^BE EAN-13") << QByteArray("^XA^BY2^FO20,20^BEN,80,Y^FD789123456789^FS^XZ") << 2 << 60;
    QTest::newRow("^B2 interleaved 2 of 5") << QByteArray("^XA^BY2,3^FO20,20^B2N,80,N^FD12345678^FS^XZ") << 2 << 60;
    QTest::newRow("^B3 Code 39") << QByteArray("^XA^BY2^FO20,20^B3N,N,80,N^FDABC123^FS^XZ") << 2 << 60;
    QTest::newRow("^BQ QR code") << QByteArray("^XA^FO20,20^BQN,2,4^FDQA,LOTE 12345^FS^XZ") << 4 << 40;
    QTest::newRow("^BX Data Matrix") << QByteArray("^XA^FO20,20^BXN,5,200^FDLOTE 12345^FS^XZ") << 5 << 40;
}

void tst_Printer::barcodesUseTheModuleWidth()
{
    QFETCH(QByteArray, zpl);
    QFETCH(int, module);
    QFETCH(int, row);
    const QImage label = one(zpl);
    const QRect r = VirtualPrinter::inked(label);
    QVERIFY(!r.isNull());
    QVERIFY(r.left() >= 20 && r.top() >= 20);
    const QList<int> widths = runs(label, row);
    QVERIFY(widths.size() >= 3);
    for (int w : widths)
        QVERIFY2(w % module == 0, qPrintable(QStringLiteral("bar of %1 dots").arg(w)));
    QCOMPARE(*std::min_element(widths.begin(), widths.end()), module);
}

void tst_Printer::code128HasThePrintedWidth_data()
{
    // A Code 128 symbol is 11 modules a character (start, data, subset switches, check) and 13 for the
    // stop; the printer changes subset only where the mode or the data says so.
    QTest::addColumn<QByteArray>("zpl");
    QTest::addColumn<int>("module");
    QTest::addColumn<int>("characters");
    QTest::newRow("no mode: digits stay in subset B") << QByteArray("^XA^BY3^FO20,20^BCN,80,N^FD0123456789^FS^XZ") << 3 << 12;
    QTest::newRow("no mode: lot code in subset B") << QByteArray("^XA^BY2^FO20,20^BCN,80,N^FDLOTE 12345^FS^XZ") << 2 << 12;
    QTest::newRow(">; starts in subset C") << QByteArray("^XA^BY2^FO20,20^BCN,80,N^FD>;0123456789^FS^XZ") << 2 << 7;
    QTest::newRow(">: then >5 switches to subset C") << QByteArray("^XA^BY2^FO20,20^BCN,80,N^FD>:AB>512345678^FS^XZ") << 2 << 9;
    QTest::newRow(">9 starts in subset A") << QByteArray("^XA^BY2^FO20,20^BCN,80,N^FD>9ABC^FS^XZ") << 2 << 5;
    QTest::newRow("automatic: digits in subset C") << QByteArray("^XA^BY3^FO20,20^BCN,80,N,N,N,A^FD0123456789^FS^XZ") << 3 << 7;
    QTest::newRow("UCC case: 19 digits and a check digit after FNC1")
        << QByteArray("^XA^BY2^FO20,20^BCN,80,N,N,N,U^FD12345678901234567^FS^XZ") << 2 << 13;
    QTest::newRow("UCC/EAN: FNC1 first, parentheses not encoded")
        << QByteArray("^XA^BY2^FO20,20^BCN,80,N,N,N,D^FD(21)1234^FS^XZ") << 2 << 6;
}

void tst_Printer::code128HasThePrintedWidth()
{
    QFETCH(QByteArray, zpl);
    QFETCH(int, module);
    QFETCH(int, characters);
    const QRect r = VirtualPrinter::inked(one(zpl));
    QVERIFY(!r.isNull());
    QCOMPARE(r.width(), (11 * characters + 13) * module);
    QCOMPARE(r.left(), 20);
}

void tst_Printer::qrCodeKeepsItsErrorCorrection_data()
{
    // 40 letters and digits: version 2 (25 modules a side) holds them at level L, version 3 (29) at
    // M and Q, version 4 (33) at H.
    const QByteArray text("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789ABCD");
    QTest::addColumn<QByteArray>("zpl");
    QTest::addColumn<int>("side");
    QTest::newRow("QA, high reliability") << QByteArray("^XA^FO20,20^BQN,2,4^FDQA," + text + "^FS^XZ") << 29 * 4;
    QTest::newRow("HA, ultra-high reliability") << QByteArray("^XA^FO20,20^BQN,2,4^FDHA," + text + "^FS^XZ") << 33 * 4;
    QTest::newRow("MM, manual alphanumeric") << QByteArray("^XA^FO20,20^BQN,2,4^FDMM,A" + text + "^FS^XZ") << 29 * 4;
}

void tst_Printer::qrCodeKeepsItsErrorCorrection()
{
    QFETCH(QByteArray, zpl);
    QFETCH(int, side);
    const QRect r = VirtualPrinter::inked(one(zpl));
    QCOMPARE(r.size(), QSize(side, side));
}

void tst_Printer::textFillsTheFontCell_data()
{
    // Bitmap fonts advance one cell a character (matrix width and gap, both magnified); font 0
    // advances half its width a digit, its capitals 0.72 of its height.
    QTest::addColumn<QByteArray>("font");
    QTest::addColumn<QByteArray>("sample");
    QTest::addColumn<int>("pitch");
    QTest::addColumn<int>("lowest");
    QTest::addColumn<int>("highest");
    QTest::newRow("font 0, 40 x 40") << QByteArray("^A0N,40,40") << QByteArray("H") << 20 << 28 << 30;
    QTest::newRow("font 0, 60 x 30") << QByteArray("^A0N,60,30") << QByteArray("H") << 15 << 42 << 44;
    QTest::newRow("font 0, height only") << QByteArray("^A0N,30") << QByteArray("H") << 15 << 21 << 23;
    QTest::newRow("font A, its matrix") << QByteArray("^AAN") << QByteArray("Hg") << 6 << 8 << 9;
    QTest::newRow("font B, twice") << QByteArray("^ABN,22,14") << QByteArray("Hg") << 18 << 20 << 22;
    QTest::newRow("font D, twice") << QByteArray("^ADN,36,20") << QByteArray("Hg") << 24 << 33 << 36;
    QTest::newRow("font D, 52 rounds to three times") << QByteArray("^ADN,52") << QByteArray("Hg") << 36 << 50 << 54;
    QTest::newRow("font D from ^CF, height only") << QByteArray("^CFD,36") << QByteArray("Hg") << 24 << 33 << 36;
    QTest::newRow("font E, its matrix") << QByteArray("^AEN") << QByteArray("Hg") << 20 << 25 << 28;
    QTest::newRow("font G, its matrix") << QByteArray("^AGN") << QByteArray("Hg") << 48 << 55 << 60;
}

void tst_Printer::textFillsTheFontCell()
{
    QFETCH(QByteArray, font);
    QFETCH(QByteArray, sample);
    QFETCH(int, pitch);
    QFETCH(int, lowest);
    QFETCH(int, highest);
    const auto box = [&font](const QByteArray &text) {
        return VirtualPrinter::inked(one("^XA^PW1200^LL300^FO10,10" + font + "^FD" + text + "^FS^XZ"));
    };
    // Eleven digits are ten advances wider than one.
    const int advances = box(QByteArray(11, '0')).width() - box("0").width();
    QVERIFY2(qAbs(advances - 10 * pitch) <= 2, qPrintable(QStringLiteral("ten advances of %1 dots").arg(advances)));
    const int height = box(sample).height();
    QVERIFY2(height >= lowest && height <= highest, qPrintable(QStringLiteral("%1 dots high").arg(height)));
}

void tst_Printer::windowShowsTheNewestJob()
{
    QTemporaryDir dir;
    JobStore store(dir.path(), 203);
    PrinterWindow window(store, QStringLiteral("tcp 127.0.0.1 9100"));
    window.show();
    store.keep("^XA^FO0,0^GB50,50,50^FS^XZ", QDateTime::currentDateTime(), QStringLiteral("tcp 127.0.0.1"));
    store.keep("^XA^FO0,0^GB80,80,80^FS^XZ", QDateTime::currentDateTime(), QStringLiteral("pty /dev/pts/9"));
    auto *jobs = window.findChild<QListWidget *>(QStringLiteral("jobs"));
    auto *preview = window.findChild<QLabel *>(QStringLiteral("preview"));
    QVERIFY(jobs && preview);
    QCOMPARE(jobs->count(), 2);
    QVERIFY(jobs->item(0)->text().startsWith(QStringLiteral("0002")));
    QVERIFY(!preview->pixmap().isNull());
}

void tst_Printer::graphicDownloadsDecode_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<int>("total");
    QTest::addColumn<int>("perRow");
    QTest::addColumn<QStringList>("rows");
    QTest::newRow("plain hex") << QByteArray("FF8181FF") << 4 << 1 << QStringList{"11111111", "10000001", "10000001", "11111111"};
    QTest::newRow("line breaks ignored") << QByteArray("FF\r\n81\n") << 2 << 1 << QStringList{"11111111", "10000001"};
    QTest::newRow("fill, repeat row, ones") << QByteArray("HF,:!") << 6 << 2
                                            << QStringList{"1111111100000000", "1111111100000000", "1111111111111111"};
    QTest::newRow("counts of twenty") << QByteArray("gH8") << 11 << 11 << QStringList{QString(QStringLiteral("1000")).repeated(22)};
    QTest::newRow("short data is blank") << QByteArray("F") << 2 << 1 << QStringList{"11110000", "00000000"};
    QTest::newRow("base64") << QByteArray(":B64:/4E=:1A2B") << 2 << 1 << QStringList{"11111111", "10000001"};
    const QByteArray zipped = qCompress(QByteArray("\xFF\x81\x81\xFF", 4)).mid(4).toBase64();
    QTest::newRow("zlib base64") << QByteArray(":Z64:" + zipped + ":1A2B") << 4 << 1
                                 << QStringList{"11111111", "10000001", "10000001", "11111111"};
}

void tst_Printer::graphicDownloadsDecode()
{
    QFETCH(QByteArray, data);
    QFETCH(int, total);
    QFETCH(int, perRow);
    QFETCH(QStringList, rows);
    const QImage image = ZplRenderer::decodeGraphic(data, total, perRow);
    QStringList bits;
    for (int y = 0; y < image.height(); ++y) {
        QString row;
        for (int x = 0; x < image.width(); ++x)
            row += black(image, x, y) ? QLatin1Char('1') : QLatin1Char('0');
        bits << row;
    }
    QCOMPARE(bits, rows);
}

void tst_Printer::graphicsStayInMemoryForLaterLabels()
{
    QTemporaryDir dir;
    JobStore store(dir.path(), 203);
    const QDateTime now = QDateTime::currentDateTime();
    // An 8 x 8 frame downloaded on its own: no label, nothing previewed.
    QCOMPARE(store.keep("~DGR:QUADRO.GRF,8,1,FF818181818181FF\r\n", now, QStringLiteral("test")), 1);
    QVERIFY(!QFile::exists(store.previewPath(1)));
    QCOMPARE(store.memory().names(), QStringList{QStringLiteral("R:QUADRO.GRF")});
    // Recalled by a later job, magnified 2 x 3, with and without drive and extension.
    store.keep("^XA^PW100^LL100^LH5,0^FO10,20^XGR:QUADRO.GRF,2,3^FS^XZ", now, QStringLiteral("test"));
    const QImage recalled(store.previewPath(2));
    QCOMPARE(VirtualPrinter::inked(recalled), QRect(15, 20, 16, 24));
    QVERIFY(!black(recalled, 20, 30));
    store.keep("^XA^PW100^LL100^FO0,0^XGquadro^FS^FT50,60^IMR:QUADRO.GRF^FS^XZ", now, QStringLiteral("test"));
    const QImage both(store.previewPath(3));
    QCOMPARE(VirtualPrinter::inked(both), QRect(0, 0, 58, 60));
    QVERIFY(black(both, 50, 52) && black(both, 57, 59));
    // A download inside a label is there for the same label; ^ID takes graphics out of memory.
    store.keep("^XA^PW100^LL100~DGR:PONTO.GRF,1,1,80^FO1,1^XGR:PONTO.GRF^FS^XZ", now, QStringLiteral("test"));
    QCOMPARE(VirtualPrinter::inked(QImage(store.previewPath(4))), QRect(1, 1, 1, 1));
    store.keep("^XA^IDR:Q*.GRF^FS^XZ", now, QStringLiteral("test"));
    QCOMPARE(store.memory().names(), QStringList{QStringLiteral("R:PONTO.GRF")});
    store.keep("^XA^PW100^LL100^FO0,0^XGR:QUADRO.GRF^FS^XZ", now, QStringLiteral("test"));
    QVERIFY(VirtualPrinter::inked(QImage(store.previewPath(6))).isNull());
    // Graphics belong to the printer: a preview of its own starts with an empty memory.
    QVERIFY(VirtualPrinter::inked(one("^XA^PW100^LL100^FO0,0^XGR:PONTO.GRF^FS^XZ")).isNull());
}

void tst_Printer::hostileJobsStayBounded_data()
{
    QTest::addColumn<QByteArray>("zpl");
    QTest::addColumn<int>("previews");
    QTest::addColumn<int>("graphics"); // kept in the memory afterwards; -1: not looked at
    QTest::addColumn<bool>("inked");   // the first preview shows something
    QTest::addColumn<int>("maxMs");
    QTest::addColumn<int>("maxMegabytes"); // growth of the process's peak size
    const QByteArray bigBlank("~DGR:G.GRF,8000000,1000,,\r\n"); // 8000 x 8000 dots
    // Unbounded, 26 s and 400 MB: now the first labels are previewed and the rest only read.
    QTest::newRow("3,000 empty labels") << QByteArray("^XA^XZ").repeated(3000) << ZplRenderer::kMaxLabelsPerJob << -1 << false
                                        << 8000 << 200;
    QTest::newRow("biggest labels, ten times") << QByteArray("^XA^PW8000^LL8000^XZ").repeated(10) << 4 << -1 << false << 8000 << 200;
    // 25 GB asked for: now only the part on the label is drawn.
    QTest::newRow("^XG of 8000 dots at scale 10") << QByteArray("~DGR:G.GRF,8000000,1000,!\r\n^XA^FO0,0^XGR:G.GRF,10,10^FS^XZ") << 1 << 1 << true
                                                  << 3000 << 200;
    QTest::newRow("^BQ magnification 1,000,000") << QByteArray("^XA^FO0,0^BQN,2,1000000^FDQA,LOTE^FS^XZ") << 1 << -1 << true << 3000 << 200;
    QTest::newRow("^BC 999,999,999 dots tall") << QByteArray("^XA^FO0,0^BCN,999999999,N^FD123^FS^XZ") << 1 << -1 << true << 3000 << 200;
    // 512 MB of zeros in 500 KB: inflated no further than the 8 bytes the download announces.
    QTest::newRow("Z64 inflating to 512 MB") << QByteArray("~DGR:Z.GRF,8,1,:Z64:" + zeroBomb(512).toBase64() + ":0000") << 0 << 1
                                              << false << 3000 << 100;
    // 2,000,000,000 hex digits asked for by 5,000,000 repeat letters: the count stops at the graphic.
    QTest::newRow("hex repeat count of 2,000,000,000") << QByteArray("~DGR:H.GRF,16,2," + QByteArray(5000000, 'z') + "F") << 0 << 1
                                                       << false << 3000 << 100;
    QTest::newRow("~DG without data") << QByteArray("~DGR:E.GRF,8000000,1000,\r\n") << 0 << 0 << false << 3000 << 100;
    // Three 8 MB graphics: the memory holds two.
    QTest::newRow("graphics beyond the memory") << QByteArray(bigBlank + QByteArray(bigBlank).replace("G.GRF", "H.GRF")
                                                              + QByteArray(bigBlank).replace("G.GRF", "I.GRF"))
                                                << 0 << 2 << false << 3000 << 100;
}

// Whatever a job asks for, it is kept byte for byte and previewed in bounded time and memory.
void tst_Printer::hostileJobsStayBounded()
{
    QFETCH(QByteArray, zpl);
    QFETCH(int, previews);
    QFETCH(int, graphics);
    QFETCH(bool, inked);
    QFETCH(int, maxMs);
    QFETCH(int, maxMegabytes);
    QTemporaryDir dir;
    JobStore store(dir.path(), 203);
    const qint64 before = peakMegabytes();
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(store.keep(zpl, QDateTime::currentDateTime(), QStringLiteral("test")), 1);
    const qint64 ms = clock.elapsed();
    const qint64 grown = peakMegabytes() - before;
    QVERIFY2(ms <= maxMs, qPrintable(QStringLiteral("%1 ms").arg(ms)));
    QVERIFY2(grown <= maxMegabytes, qPrintable(QStringLiteral("%1 MB").arg(grown)));
    QFile kept(store.bytesPath(1));
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QVERIFY(kept.readAll() == zpl);
    const QStringList pngs = QDir(dir.path()).entryList({QStringLiteral("*.png")}, QDir::Files);
    QCOMPARE(int(pngs.size()), previews);
    if (graphics >= 0)
        QCOMPARE(int(store.memory().names().size()), graphics);
    if (previews > 0) {
        const QImage first(store.previewPath(1));
        QVERIFY(first.width() <= ZplRenderer::kMaxLabelDots && first.height() <= ZplRenderer::kMaxLabelDots);
        QCOMPARE(!VirtualPrinter::inked(first).isNull(), inked);
    }
}

void tst_Printer::tcpLineLimits_data()
{
    QTest::addColumn<int>("held");             // connections open before this one
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<bool>("hostCloses");
    QTest::addColumn<int>("closedWithinMs");   // the connection is over by then
    QTest::addColumn<QByteArray>("jobStart");  // empty: no job
    QTest::addColumn<int>("maxJobBytes");
    // Limits of the line under test: 1 MB jobs, 2 connections, 1 s idle.
    QTest::newRow("job beyond its size is cut") << 0 << QByteArray(1500000, 'x') << true << 5000 << QByteArray(1000000, 'x') << 1000000;
    QTest::newRow("idle connection is closed, its bytes kept") << 0 << QByteArray("^XA^FO") << false << 4000 << QByteArray("^XA^FO") << 6;
    QTest::newRow("connection beyond the limit is refused") << 2 << QByteArray("^XA") << false << 600 << QByteArray() << 0;
}

void tst_Printer::tcpLineLimits()
{
    QFETCH(int, held);
    QFETCH(QByteArray, payload);
    QFETCH(bool, hostCloses);
    QFETCH(int, closedWithinMs);
    QFETCH(QByteArray, jobStart);
    QFETCH(int, maxJobBytes);
    QList<QByteArray> jobs;
    TcpPrinterLine line;
    TcpPrinterLine::Limits limits;
    limits.maxJobBytes = 1000000;
    limits.maxConnections = 2;
    limits.idleMs = 1000;
    limits.maxPendingReplyBytes = 4096;
    line.setLimits(limits);
    QVERIFY(line.listen(QHostAddress::LocalHost, 0));
    connect(&line, &TcpPrinterLine::jobReceived, this, [&jobs](const QByteArray &bytes) { jobs << bytes; });
    std::vector<std::unique_ptr<QTcpSocket>> others;
    for (int i = 0; i < held; ++i) {
        others.push_back(std::make_unique<QTcpSocket>());
        others.back()->connectToHost(QHostAddress::LocalHost, line.port());
        QVERIFY(others.back()->waitForConnected(5000));
    }
    QTest::qWait(100);
    QTcpSocket host;
        QElapsedTimer clock;
    clock.start();
    host.connectToHost(QHostAddress::LocalHost, line.port());
    QVERIFY(host.waitForConnected(5000));
    host.write(payload);
    if (hostCloses)
        host.disconnectFromHost();
    QTRY_VERIFY_WITH_TIMEOUT(host.state() == QAbstractSocket::UnconnectedState, closedWithinMs);
    QVERIFY2(clock.elapsed() <= closedWithinMs, qPrintable(QString::number(clock.elapsed())));
    if (jobStart.isEmpty()) {
        QTest::qWait(200);
        QVERIFY(jobs.isEmpty());
        return;
    }
    QTRY_COMPARE_WITH_TIMEOUT(jobs.size(), 1, 5000);
    QVERIFY(jobs.first().startsWith(jobStart));
    QVERIFY2(jobs.first().size() <= maxJobBytes, qPrintable(QString::number(jobs.first().size())));
}

// A host sends status queries and never reads a reply: the line stops taking its bytes once the
// replies pile up, and the idle time ends the connection, instead of reading (and answering) all.
void tst_Printer::hostThatNeverReadsIsNotRead()
{
    QList<QByteArray> jobs;
    TcpPrinterLine line;
    TcpPrinterLine::Limits limits;
    limits.idleMs = 1000;
    limits.maxPendingReplyBytes = 4096;
    line.setLimits(limits);
    QVERIFY(line.listen(QHostAddress::LocalHost, 0));
    connect(&line, &TcpPrinterLine::jobReceived, this, [&jobs](const QByteArray &bytes) { jobs << bytes; });
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
    QVERIFY(fd >= 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(line.port());
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::connect(fd, reinterpret_cast<sockaddr *>(&to), sizeof to);
    // 30 MB of queries (3 GB of replies), written as fast as the line takes them.
    const QByteArray queries = QByteArray("~HS").repeated(10000);
    qint64 sent = 0;
    QDeadlineTimer deadline(15000);
    while (jobs.isEmpty() && sent < 1000 * queries.size() && !deadline.hasExpired()) {
        const ssize_t n = ::send(fd, queries.constData(), size_t(queries.size()), MSG_NOSIGNAL);
        if (n > 0)
            sent += n;
        QTest::qWait(n > 0 ? 0 : 10);
    }
    ::close(fd);
    QTRY_COMPARE_WITH_TIMEOUT(jobs.size(), 1, 5000);
    QVERIFY2(jobs.first().size() < 4 * 1024 * 1024, qPrintable(QString::number(jobs.first().size())));
    QVERIFY(jobs.first().startsWith("~HS~HS"));
}

void tst_Printer::statusAnsweredWhileAJobIsDrawn()
{
    VirtualPrinter printer;
    QVERIFY(printer.start());
    // Four labels of the biggest size: seconds of drawing.
    QTcpSocket big;
    big.connectToHost(QHostAddress::LocalHost, printer.tcpPort());
    QVERIFY(big.waitForConnected(5000));
    big.write(QByteArray("^XA^PW8000^LL8000^FO0,0^GB8000,8000,8000^FS^XZ").repeated(4));
    big.disconnectFromHost();
    if (big.state() != QAbstractSocket::UnconnectedState)
        QVERIFY(big.waitForDisconnected(5000));
    QTest::qWait(300);
    QElapsedTimer clock;
    clock.start();
    QTcpSocket s;
    s.connectToHost(QHostAddress::LocalHost, printer.tcpPort());
    QVERIFY(s.waitForConnected(5000));
    s.write("~HS");
    QByteArray reply;
    while (reply.size() < hostStatusReply().size() && s.waitForReadyRead(10000))
        reply += s.readAll();
    QCOMPARE(reply, hostStatusReply());
    QVERIFY2(clock.elapsed() < 500, qPrintable(QStringLiteral("%1 ms").arg(clock.elapsed())));
    QVERIFY(!printer.waitPreview(1, 60000).isNull() || QFile::exists(printer.jobPath(1, QStringLiteral("png"))));
}

void tst_Printer::jobsArePrivate()
{
    // The default folder, in the temporary folder the program is given.
    QTemporaryDir tmp;
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TMPDIR"), tmp.path());
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(QUARTEIO_PRINTER), {QStringLiteral("--no-window"), QStringLiteral("--tcp"), QStringLiteral("0")});
    QVERIFY(p.waitForStarted(10000));
    QByteArray out;
    while (!out.contains("ready\n") && p.waitForReadyRead(20000))
        out += p.readAllStandardOutput();
    QVERIFY(out.contains("ready\n"));
    p.terminate();
    p.waitForFinished(5000);
    const QString folder = QDir(tmp.path()).filePath(QStringLiteral("quarteio-printer/jobs"));
    for (const QString &path : {QFileInfo(folder).path(), folder}) {
        struct stat st{};
        QCOMPARE(::stat(QFile::encodeName(path).constData(), &st), 0);
        QCOMPARE(st.st_mode & 0777, 0700u);
    }
    // Files are this account's alone, and a link put in the log's place is not followed.
    QTemporaryDir dir;
    const QString target = QDir(tmp.path()).filePath(QStringLiteral("elsewhere"));
    QVERIFY(QFile::link(target, QDir(dir.path()).filePath(QStringLiteral("jobs.log"))));
    JobStore store(dir.path(), 203);
    QCOMPARE(store.keep("^XA^FO0,0^GB10,10,10^FS^XZ", QDateTime::currentDateTime(), QStringLiteral("test")), 1);
    QVERIFY(!QFile::exists(target));
    for (const QString &path : {store.bytesPath(1), store.previewPath(1)}) {
        struct stat st{};
        QCOMPARE(::stat(QFile::encodeName(path).constData(), &st), 0);
        QCOMPARE(st.st_mode & 0777, 0600u);
    }
}

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    tst_Printer t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_printer.moc"
