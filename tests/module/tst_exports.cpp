// The shared library as the host uses it: loaded at run time, its three operations found by their
// plain names and called in the host's order on a real plant database.
#include "PlantConnection.h"
#include "TestPlant.h"

#include <QApplication>
#include <QSqlQuery>
#include <QTimer>
#include <QtTest>
#include <dlfcn.h>

class TstExports : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { qputenv("QUARTEIO_SETTINGS", QByteArray("/nonexistent/quarteio.ini")); }

    void hostCallsTheExportsInOrder()
    {
        TestPlant plant(TestPlant::Engine::SQLite, TestPlant::Seed::Demo);
        plant.exec(QStringLiteral("INSERT INTO kelda.kelda_session (name, c_value, n_value) VALUES ('*BDE*LANGUAGE', '3', 1)"));

        void *lib = dlopen(QUARTEIO_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL);
        QVERIFY2(lib, dlerror());
        auto dbSync = reinterpret_cast<void (*)(void *, void *, void *)>(dlsym(lib, "DBSync"));
        auto exQuarteio = reinterpret_cast<void (*)(void *, unsigned char)>(dlsym(lib, "Ex_F_Quarteio"));
        auto libExit = reinterpret_cast<void (*)()>(dlsym(lib, "LibExit"));
        QVERIFY(dbSync && exQuarteio && libExit);
        // Nothing but the three operations is reachable by name.
        QVERIFY(!dlsym(lib, "_ZN8Quarteio6DBSyncEP12QSqlDatabase"));

        // What the library shows modally from inside is answered as an operator would: closed.
        QTimer closer;
        QObject::connect(&closer, &QTimer::timeout, [] {
            if (QWidget *modal = QApplication::activeModalWidget())
                modal->close();
        });
        closer.start(50);

        dbSync(nullptr, &plant.connection(), nullptr);
        QCOMPARE(plant.scalar(QStringLiteral("SELECT COUNT(*) FROM kelda.kelda_session")).toInt(), 0);
        exQuarteio(nullptr, 0); // modeless: returns at once
        QApplication::processEvents();
        libExit();
        // The host's connection is still its own and still open.
        QVERIFY(plant.connection().isOpen());
        QCOMPARE(plant.scalar(QStringLiteral("SELECT COUNT(*) FROM dual")).toInt(), 1);
        // A modeless list screen outlives LibExit; it goes before the code it runs is unloaded.
        qDeleteAll(QApplication::topLevelWidgets());
        QCOMPARE(dlclose(lib), 0);
    }
};

QTEST_MAIN(TstExports)
#include "tst_exports.moc"
