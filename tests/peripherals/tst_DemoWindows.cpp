// The demo's scale simulator and virtual printer windows beside a maximised station: kept above it,
// small, and placed where they hide none of its weights, buttons, messages or newest rows.

#include "DemoPlacement.h"
#include "JobStore.h"
#include "PeripheralsTest.h"
#include "PrinterWindow.h"
#include "ScaleEmitter.h"
#include "SimWindow.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

using DemoPlacement::Window;

namespace {

// The station maximised on an available area, as measured on screen: a title bar of up to 40 pixels,
// 361 pixels of tool bar, carcass label, weighing panel and confirmation button with the grid's header,
// the grid's first row (22 pixels, the newest piece), and the message bar's 52 pixels at the bottom.
QList<QRect> stationControls(const QRect &available)
{
    const int top = 40 + 361 + 22;
    const int bottom = 52;
    return {QRect(available.left(), available.top(), available.width(), top),
            QRect(available.left(), available.bottom() - bottom + 1, available.width(), bottom)};
}

QString describe(const QRect &r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// The largest frame a helper window may take: small beside the station.
constexpr QSize kLargest(480, 300);

} // namespace

class DemoWindowsTest : public QObject
{
    Q_OBJECT

private slots:
    void placement_data()
    {
        QTest::addColumn<QRect>("available");
        // Whether the screen is one the station is made for (1024 pixels wide or more, 741 or more high):
        // on a smaller one the helper windows only stay on the screen.
        QTest::addColumn<bool>("room");
        QTest::newRow("1024x768") << QRect(0, 0, 1024, 768) << true;
        QTest::newRow("1280x800") << QRect(0, 0, 1280, 800) << true;
        QTest::newRow("1366x768") << QRect(0, 0, 1366, 768) << true;
        QTest::newRow("1366x768 under a top panel") << QRect(0, 27, 1366, 741) << true;
        QTest::newRow("1280x1024") << QRect(0, 0, 1280, 1024) << true;
        QTest::newRow("1600x900") << QRect(0, 0, 1600, 900) << true;
        QTest::newRow("1920x1080") << QRect(0, 0, 1920, 1080) << true;
        QTest::newRow("second monitor 1920x1080") << QRect(1920, 0, 1920, 1080) << true;
        QTest::newRow("800x600") << QRect(0, 0, 800, 600) << false;
    }

    void placement()
    {
        QFETCH(QRect, available);
        QFETCH(bool, room);
        const QRect scale = DemoPlacement::frameFor(Window::Scale, available);
        const QRect printer = DemoPlacement::frameFor(Window::Printer, available);
        for (const QRect &frame : {scale, printer}) {
            QVERIFY2(available.contains(frame), qPrintable(describe(frame)));
            QVERIFY2(frame.width() <= kLargest.width() && frame.height() <= kLargest.height(), qPrintable(describe(frame)));
        }
        if (!room)
            return;
        for (const QRect &frame : {scale, printer}) {
            for (const QRect &control : stationControls(available))
                QVERIFY2(!frame.intersects(control), qPrintable(describe(frame) + QStringLiteral(" covers ") + describe(control)));
        }
        QVERIFY(!scale.intersects(printer));
        QVERIFY(scale.left() > printer.right()); // the scale on the right, where the station's confirmation is
    }

    // The demo's scale window speaks the language the host was started in.
    void scaleWindowInTheHostsLanguage_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QStringList>("texts"); // title, place, remove
        QTest::newRow("pt") << 1 << QStringList{QStringLiteral("Simulador de balança"), QStringLiteral("&Colocar peça"), QStringLiteral("&Retirar peça")};
        QTest::newRow("es") << 2 << QStringList{QStringLiteral("Simulador de báscula"), QStringLiteral("&Colocar pieza"), QStringLiteral("&Retirar pieza")};
        QTest::newRow("en") << 3 << QStringList{QStringLiteral("Scale simulator"), QStringLiteral("&Place piece"), QStringLiteral("&Remove piece")};
    }
    void scaleWindowInTheHostsLanguage()
    {
        QFETCH(int, language);
        QFETCH(QStringList, texts);
        ScaleEmitter emitter(ScaleLayout{});
        SimWindow window(emitter, QStringLiteral("tcp 127.0.0.1 4001"), 55.2, language);
        QCOMPARE((QStringList{window.windowTitle(), window.findChild<QPushButton *>(QStringLiteral("place"))->text(),
                              window.findChild<QPushButton *>(QStringLiteral("remove"))->text()}),
                 texts);
    }

    void windows_data()
    {
        QTest::addColumn<int>("which");
        QTest::addColumn<QRect>("available");
        QTest::newRow("scale 1366x768") << int(Window::Scale) << QRect(0, 0, 1366, 768);
        QTest::newRow("scale 1024x768") << int(Window::Scale) << QRect(0, 0, 1024, 768);
        QTest::newRow("printer 1366x768") << int(Window::Printer) << QRect(0, 0, 1366, 768);
        QTest::newRow("printer 1920x1080") << int(Window::Printer) << QRect(0, 0, 1920, 1080);
    }

    // The real windows: flags that keep them reachable over a maximised station without taking its
    // keyboard when they appear, and contents that fit the size planned for them, a label included.
    void windows()
    {
        QFETCH(int, which);
        QFETCH(QRect, available);
        const Window kind = Window(which);
        QTemporaryDir jobs;
        ScaleEmitter emitter(ScaleLayout{});
        JobStore store(jobs.path(), 203);
        std::unique_ptr<QWidget> window;
        if (kind == Window::Scale)
            window = std::make_unique<SimWindow>(emitter, QStringLiteral("tcp 127.0.0.1 4001"), 55.2);
        else
            window = std::make_unique<PrinterWindow>(store, QStringLiteral("tcp 127.0.0.1 9100"));

        QCOMPARE(window->windowType(), Qt::Tool);
        QVERIFY(window->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        QVERIFY(window->windowFlags().testFlag(Qt::WindowCloseButtonHint));
        QVERIFY(!window->windowFlags().testFlag(Qt::WindowMinimizeButtonHint)); // minimised, a tool window could not be found again
        QVERIFY(!window->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus)); // its buttons and fields take clicks and typing
        QVERIFY(window->testAttribute(Qt::WA_ShowWithoutActivating));
        QVERIFY(window->testAttribute(Qt::WA_QuitOnClose)); // closing it ends the simulator or printer

        DemoPlacement::placeOn(window.get(), kind, available);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        if (kind == Window::Printer) {
            store.keep("^XA^PW799^LL559^FO0,0^GB799,559,8^FS^FO40,40^A0N,60,60^FDTRASEIRO^FS^XZ", QDateTime::currentDateTime(),
                       QStringLiteral("tcp 127.0.0.1"));
            auto *preview = window->findChild<QLabel *>(QStringLiteral("preview"));
            QVERIFY(preview && !preview->pixmap().isNull());
            const QSize room = window->findChild<QScrollArea *>()->viewport()->size();
            QVERIFY(preview->pixmap().width() <= room.width() && preview->pixmap().height() <= room.height());
        }
        const QRect frame = DemoPlacement::frameFor(kind, available);
        QCOMPARE(window->size(), DemoPlacement::clientSizeFor(frame)); // nothing inside made it grow
        QCOMPARE(window->pos(), frame.topLeft());
        QVERIFY(frame.contains(window->geometry()));
    }
};

PERIPHERALS_TEST(DemoWindowsTest);

#include "tst_DemoWindows.moc"
