// The shared library as the host uses it: loaded at run time, its three operations found by their
// plain names and called in the host's order on a real plant database.
#include "PlantSchema.h"
#include "TestPlant.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QSettings>
#include <QSqlError>
#include <QSqlQuery>
#include <QTimer>
#include <QtTest>
#include <dlfcn.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// A label printer that takes the connection and never reads: the kernel accepts it in its place, and
// with a small receive window a large label stays in the station's send buffers.
int impressoraQueNaoLe(quint16 &porta)
{
    const int escuta = ::socket(AF_INET, SOCK_STREAM, 0);
    const int janela = 4096;
    ::setsockopt(escuta, SOL_SOCKET, SO_RCVBUF, &janela, sizeof janela);
    sockaddr_in endereco{};
    endereco.sin_family = AF_INET;
    endereco.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t tamanho = sizeof endereco;
    if (escuta < 0 || ::bind(escuta, reinterpret_cast<sockaddr *>(&endereco), tamanho) != 0 || ::listen(escuta, 4) != 0
        || ::getsockname(escuta, reinterpret_cast<sockaddr *>(&endereco), &tamanho) != 0)
        return -1;
    porta = ntohs(endereco.sin_port);
    return escuta;
}

bool portaLida()
{
    for (QWidget *w : QApplication::allWidgets()) {
        if (auto *porta = qobject_cast<QComboBox *>(w); porta && porta->objectName() == QLatin1String("cmbPortaImpressora"))
            return porta->currentText() == QLatin1String("LPT1");
    }
    return false;
}

QWidget *janela(const QString &nome)
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w->objectName() == nome && w->isVisible())
            return w;
    }
    return nullptr;
}

// Answers the message box or dialog shown over the station, as the operator would; true when there was one.
bool respondeModalSobreEstacao()
{
    QWidget *modal = QApplication::activeModalWidget();
    if (!modal || modal->objectName() == QLatin1String("F_QuarteioDetalhe"))
        return false;
    if (auto *dialogo = qobject_cast<QDialog *>(modal))
        dialogo->accept();
    else
        modal->close();
    return true;
}

} // namespace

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

    // A host that opens the plant with a plain connection of its own (the schema files attached by name,
    // none of the module's functions) writes its session rows, hands the connection over and opens the
    // station; after LibExit its connection holds nothing of the library and still inserts lots. A plant
    // of version 1, once upgraded, serves it the same way.
    void plainHostConnectionOpensTheStation_data()
    {
        QTest::addColumn<bool>("firstVersion");
        QTest::newRow("demo plant") << false;
        QTest::newRow("upgraded version 1 plant") << true;
    }
    void plainHostConnectionOpensTheStation()
    {
        QFETCH(bool, firstVersion);
        qputenv("ClientName", "ESTACAO01");
        TestPlant plant(TestPlant::Engine::SQLite, TestPlant::Seed::Demo);
        if (firstVersion) {
            plant.makeFirstVersionSqlitePlant();
            PlantSchema::createOrUpgrade(plant.connection());
        }
        const QString hostName = QStringLiteral("plain-host-%1").arg(firstVersion);
        {
            QSqlDatabase host = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), hostName);
            host.setDatabaseName(QDir(plant.folder()).filePath(QStringLiteral("plant.db")));
            QVERIFY(host.open());
            TestPlant::attachSchemaFiles(host, plant.folder());
            QSqlQuery rows(host);
            QVERIFY(rows.prepare(QStringLiteral("INSERT INTO kelda.kelda_session (name, c_value, n_value) VALUES (?, ?, ?)")));
            const QList<QPair<QString, QString>> params{{QStringLiteral("*BDE*USER NAME"), plant.sessionUser()},
                                                        {QStringLiteral("*BDE*LANGUAGE"), QStringLiteral("1")},
                                                        {QStringLiteral("*BDE*DEFAULT COMPANY"), QStringLiteral("1")}};
            int order = 0;
            for (const auto &[name, value] : params) {
                rows.addBindValue(name);
                rows.addBindValue(value);
                rows.addBindValue(++order);
                QVERIFY2(rows.exec(), qPrintable(rows.lastError().text()));
            }

            void *lib = dlopen(QUARTEIO_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL);
            QVERIFY2(lib, dlerror());
            auto dbSync = reinterpret_cast<void (*)(void *, void *, void *)>(dlsym(lib, "DBSync"));
            auto exQuarteio = reinterpret_cast<void (*)(void *, unsigned char)>(dlsym(lib, "Ex_F_Quarteio"));
            auto libExit = reinterpret_cast<void (*)()>(dlsym(lib, "LibExit"));
            QVERIFY(dbSync && exQuarteio && libExit);
            dbSync(nullptr, &host, nullptr);
            // The rows were read and consumed by the module, from the plant itself.
            QSqlQuery left(host);
            QVERIFY(left.exec(QStringLiteral("SELECT COUNT(*) FROM kelda.kelda_session_base WHERE name LIKE '*BDE*%'")) && left.next());
            QCOMPARE(left.value(0).toInt(), 0);
            left.finish(); // a statement still running keeps the library's functions on the connection
            exQuarteio(nullptr, 0);

            // The operator opens the station and closes it once it has settled; every message is answered.
            bool estacaoAberta = false;
            QElapsedTimer aberta;
            QTimer operador;
            QObject::connect(&operador, &QTimer::timeout, [&] {
                if (respondeModalSobreEstacao())
                    return;
                QWidget *estacao = janela(QStringLiteral("F_QuarteioDetalhe"));
                if (!estacao)
                    return;
                if (!estacaoAberta) {
                    estacaoAberta = true;
                    aberta.start();
                } else if (aberta.elapsed() > 1000) {
                    QTimer::singleShot(0, estacao, &QWidget::close);
                }
            });
            operador.start(50);
            QWidget *lista = janela(QStringLiteral("F_Quarteio"));
            QVERIFY(lista);
            auto *pesagem = lista->findChild<QAbstractButton *>(QStringLiteral("btnPesagem"));
            QVERIFY(pesagem);
            QTimer::singleShot(0, pesagem, &QAbstractButton::click);
            QTRY_VERIFY_WITH_TIMEOUT(estacaoAberta && !janela(QStringLiteral("F_QuarteioDetalhe")), 60000);
            libExit();
            operador.stop();
            qDeleteAll(QApplication::topLevelWidgets());
            QCOMPARE(dlclose(lib), 0);

            QSqlQuery after(host);
            QVERIFY(after.exec(QStringLiteral("SELECT COUNT(*) FROM temp.sqlite_master WHERE type IN ('view', 'trigger')")) && after.next());
            QCOMPARE(after.value(0).toInt(), 0);
            QVERIFY2(after.exec(QStringLiteral("INSERT INTO kelda_pcp.lote_entrada (id_lote_entrada, numero_caixa) VALUES (990003, 'HOST')")),
                     qPrintable(after.lastError().text()));
            QVERIFY(after.exec(QStringLiteral("SELECT expedido FROM kelda_pcp.lote_entrada WHERE id_lote_entrada = 990003")) && after.next());
            QCOMPARE(after.value(0).toInt(), 0);
            host.close();
        }
        QSqlDatabase::removeDatabase(hostName);
        qunsetenv("ClientName");
    }

    // The station reprints its last label on a printer that takes the connection and never reads, with
    // the station's printer wait set far longer than the module waits for its label workers. Closing
    // the station, LibExit and unloading the library end in bounded time, and nothing of the worker
    // runs afterwards.
    void workerOnAPrinterThatNeverReadsAtUnload()
    {
        quint16 porta = 0;
        const int escuta = impressoraQueNaoLe(porta);
        QVERIFY(escuta >= 0);
        const auto fechaEscuta = qScopeGuard([escuta] { ::close(escuta); });
        QTemporaryDir pasta;
        const QString configuracao = pasta.filePath(QStringLiteral("quarteio.ini"));
        {
            QSettings ini(configuracao, QSettings::IniFormat);
            ini.setValue(QStringLiteral("devices/LPT1"), QStringLiteral("tcp://127.0.0.1:%1").arg(porta));
            ini.setValue(QStringLiteral("printing/wait_ms"), 50000);
            QSettings estacao(pasta.filePath(QStringLiteral("PORTIMPRESSORA.INI")), QSettings::IniFormat);
            estacao.setValue(QStringLiteral("F_QuarteioDetalhe/PORTIMPRESSORA"), QStringLiteral("LPT1"));
        }
        QFile::setPermissions(configuracao, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        qputenv("QUARTEIO_SETTINGS", QFile::encodeName(configuracao));
        const QString antes = QDir::currentPath();
        QVERIFY(QDir::setCurrent(pasta.path()));
        const auto restaura = qScopeGuard([antes] {
            QDir::setCurrent(antes);
            qputenv("QUARTEIO_SETTINGS", QByteArray("/nonexistent/quarteio.ini"));
        });

        qputenv("ClientName", "ESTACAO01");
        TestPlant plant(TestPlant::Engine::SQLite, TestPlant::Seed::Demo);
        plant.exec(QStringLiteral("INSERT INTO kelda.kelda_session (name, c_value, n_value) VALUES ('*BDE*USER NAME', '%1', 1)")
                       .arg(plant.sessionUser()));
        // Today's last label of the operator on line 1, several megabytes long.
        plant.exec(QStringLiteral("UPDATE kelda_pcp.quarteio SET data_movimentacao = sysdate() WHERE id_lote_entrada = 906"));
        plant.exec(QStringLiteral("UPDATE kelda_pcp.lote_entrada SET data_etiqueta = sysdate() WHERE id_lote_entrada = 906"));
        QSqlQuery grande(plant.connection());
        QVERIFY(grande.prepare(QStringLiteral("UPDATE kelda_ven.layout_exp SET layout_etiqueta = layout_etiqueta || ? WHERE id_layout_exp = 1")));
        grande.addBindValue(QStringLiteral("^FX") + QString(6 * 1024 * 1024, QLatin1Char('A')) + QStringLiteral("^FS"));
        QVERIFY(grande.exec());

        void *lib = dlopen(QUARTEIO_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL);
        QVERIFY2(lib, dlerror());
        auto dbSync = reinterpret_cast<void (*)(void *, void *, void *)>(dlsym(lib, "DBSync"));
        auto exQuarteio = reinterpret_cast<void (*)(void *, unsigned char)>(dlsym(lib, "Ex_F_Quarteio"));
        auto libExit = reinterpret_cast<void (*)()>(dlsym(lib, "LibExit"));
        QVERIFY(dbSync && exQuarteio && libExit);
        dbSync(nullptr, &plant.connection(), nullptr);
        plant.exec(QStringLiteral("SELECT pkg_kelda_set_empresa(1) FROM dual"));
        exQuarteio(nullptr, 0);

        // The operator's part, as events: open the station (modal), reprint the last label, close the
        // station while the label is still on its way; every message box is answered.
        bool impressa = false;
        bool estacaoFechada = false;
        QElapsedTimer relogio;
        QTimer operador;
        QObject::connect(&operador, &QTimer::timeout, [&] {
            if (respondeModalSobreEstacao())
                return;
            QWidget *estacao = janela(QStringLiteral("F_QuarteioDetalhe"));
            if (!estacao || estacaoFechada)
                return;
            if (!impressa) {
                // The station has read its printer port once it is shown.
                if (!portaLida())
                    return;
                auto *ultima = estacao->findChild<QAbstractButton *>(QStringLiteral("btnUltimaEtiqueta"));
                if (!ultima || !ultima->isEnabled())
                    return;
                impressa = true;
                relogio.start();
                ultima->click();
                return;
            }
            if (relogio.elapsed() > 500) {
                estacaoFechada = true;
                // From an event of its own: this timer answers the boxes that show while it closes.
                QTimer::singleShot(0, estacao, &QWidget::close);
            }
        });
        operador.start(50);
        QWidget *lista = janela(QStringLiteral("F_Quarteio"));
        QVERIFY(lista);
        auto *pesagem = lista->findChild<QAbstractButton *>(QStringLiteral("btnPesagem"));
        QVERIFY(pesagem);
        QTimer::singleShot(0, pesagem, &QAbstractButton::click);
        QTRY_VERIFY_WITH_TIMEOUT(estacaoFechada && !janela(QStringLiteral("F_QuarteioDetalhe")), 150000);
        QVERIFY(impressa);
        libExit();
        operador.stop();
        qDeleteAll(QApplication::topLevelWidgets());
        QCOMPARE(dlclose(lib), 0);
        // The printer's wait is bounded by what the module waits for its workers, whatever the station says.
        QVERIFY2(relogio.elapsed() < 45000, qPrintable(QString::number(relogio.elapsed())));
        // Nothing of the library runs any more: events and time pass without it.
        QTest::qWait(1000);
    }
};

QTEST_MAIN(TstExports)
#include "tst_exports.moc"
