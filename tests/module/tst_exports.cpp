// The shared library as the host uses it: loaded at run time, its three operations found by their
// plain names and called in the host's order on a real plant database.
#include "TestPlant.h"

#include <QApplication>
#include <QDir>
#include <QSqlQuery>
#include <QTimer>
#include <QtTest>
#include <dlfcn.h>

class TstExports : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { qputenv("QUARTEIO_SETTINGS", QByteArray("/nonexistent/quarteio.ini")); }

    // The library loaded next to a translation file it cannot read (a folder by that name): the load
    // itself survives, the first export raises the failure, and once the file is fixed the next export
    // starts the module, making each long-lived window once.
    void unreadableTranslationFileAtLoad()
    {
        QTemporaryDir exeDir;
        QVERIFY(QDir(exeDir.path()).mkdir(QStringLiteral("traducaodevexpress.ini")));
        qputenv("QUARTEIO_EXE_DIR", exeDir.path().toUtf8());
        TestPlant plant(TestPlant::Engine::SQLite, TestPlant::Seed::Empty);

        void *lib = dlopen(QUARTEIO_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL);
        QVERIFY2(lib, dlerror());
        auto dbSync = reinterpret_cast<void (*)(void *, void *, void *)>(dlsym(lib, "DBSync"));
        auto libExit = reinterpret_cast<void (*)()>(dlsym(lib, "LibExit"));
        QVERIFY(dbSync && libExit);
        try {
            dbSync(nullptr, &plant.connection(), nullptr);
            QFAIL("the failed start-up must reach the host");
        } catch (const std::exception &e) {
            QVERIFY2(QString::fromUtf8(e.what()).contains(QStringLiteral("traducaodevexpress.ini")), e.what());
        }

        QVERIFY(QDir(exeDir.path()).rmdir(QStringLiteral("traducaodevexpress.ini")));
        dbSync(nullptr, &plant.connection(), nullptr);
        QMap<QString, int> windows;
        for (QWidget *w : QApplication::topLevelWidgets())
            ++windows[QString::fromLatin1(w->metaObject()->className())];
        QCOMPARE(windows.value(QStringLiteral("TF_PesquisaGlobal")), 1);
        QCOMPARE(windows.value(QStringLiteral("TF_Erro")), 1);
        libExit();
        qunsetenv("QUARTEIO_EXE_DIR");
        QCOMPARE(dlclose(lib), 0);
    }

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
