// The scale simulator as the station meets it: a separate process sending the demo plant's frames
// over TCP or a pseudo-terminal, read through the station's scale device with the demo plant's settings.

#include "NumberFormat.h"
#include "ParametrizacaoEstacao.h"
#include "PeripheralsTest.h"
#include "ScaleDevice.h"
#include "TestPlant.h"
#include "U_Datamodule_Library.h"

#include <QProcess>
#include <QSignalSpy>
#include <QtTest>
#include <cmath>

namespace {

struct Leitura
{
    double peso;
    bool estavel;
};

// Runs the simulator as a child process for as long as the object lives. Call pontos() before the
// first comando(): it waits for "ready", and comando() drops whatever is sent before the process
// is running.
class Simulador
{
public:
    explicit Simulador(const QStringList &args)
    {
        m_processo.setProgram(QStringLiteral(QUARTEIO_SCALE_SIM));
        m_processo.setArguments(QStringList{"--no-window", "--fps", "40", "--settle", "4"} + args);
        // Error output goes to the test's own, so standard output carries just the lines pontos()
        // parses.
        m_processo.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_processo.start();
    }
    ~Simulador()
    {
        comando("quit");
        // Asks first and kills after 5 s. The second wait collects a killed process and returns at
        // once if it has already ended.
        if (!m_processo.waitForFinished(5000))
            m_processo.kill();
        m_processo.waitForFinished(5000);
    }

    // The endpoint lines it prints before "ready".
    QStringList pontos()
    {
        QStringList linhas;
        // Lines still buffered are read even after the process has ended. Without "ready", the
        // loop ends when the process exits or stays quiet for 10 s, and returns the lines read so
        // far.
        while (m_processo.state() != QProcess::NotRunning || m_processo.canReadLine()) {
            if (!m_processo.canReadLine() && !m_processo.waitForReadyRead(10000))
                break;
            while (m_processo.canReadLine()) {
                const QString l = QString::fromLocal8Bit(m_processo.readLine()).trimmed();
                if (l == QLatin1String("ready"))
                    return linhas;
                linhas << l;
            }
        }
        return linhas;
    }

    void comando(const char *texto)
    {
        if (m_processo.state() == QProcess::Running) {
            m_processo.write(QByteArray(texto) + '\n');
            // Pushes the command out now, without relying on the event loop to write it later.
            m_processo.waitForBytesWritten(5000);
        }
    }

private:
    QProcess m_processo;
};

bool viu(const QList<Leitura> &leituras, qsizetype desde, double peso, bool estavel)
{
    for (qsizetype i = desde; i < leituras.size(); ++i) {
        if (leituras.at(i).estavel == estavel && std::fabs(leituras.at(i).peso - peso) < 1e-9)
            return true;
    }
    return false;
}

bool viuInstavel(const QList<Leitura> &leituras, qsizetype desde)
{
    for (qsizetype i = desde; i < leituras.size(); ++i) {
        if (!leituras.at(i).estavel)
            return true;
    }
    return false;
}

} // namespace

class ScaleSimTest : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        writeDeviceMap({});
        NumberFormat::setSeparators(QLatin1Char('.'), QLatin1Char(','));
    }

    void pesosAoVivo_data()
    {
        QTest::addColumn<bool>("serial");
        QTest::newRow("tcp") << false;
        QTest::newRow("pseudo-terminal") << true;
    }

    void pesosAoVivo()
    {
        QFETCH(bool, serial);

        TestPlant plant;
        TDataModule_Library dm;
        dm.Database1->attach(plant.connection());
        // The plant's settings are kept as loaded, frame layout included; only the fields that
        // choose the line are replaced below.
        TParametrizacaoPeriferico p = CarregaParametrizacaoPeriferico(1, plant.station(), 0);
        QVERIFY(p.Parametrizado);

        Simulador sim(serial ? QStringList{"--serial"} : QStringList{"--tcp", "0"});
        const QStringList pontos = sim.pontos();
        QCOMPARE(pontos.size(), 1);
        // The line reads "serial", then a path, or "tcp", then an address and a port. The port is
        // taken from here, since the 0 passed to --tcp is no port to connect to.
        const QStringList partes = pontos.first().split(QLatin1Char(' '));

        QList<Leitura> leituras;
        if (serial) {
            QCOMPARE(partes.value(0), QStringLiteral("serial"));
            writeDeviceMap({{QStringLiteral("COM1"), partes.value(1)}});
            p.balancaComunicacao = QStringLiteral("S");
        } else {
            QCOMPARE(partes.value(0), QStringLiteral("tcp"));
            p.balancaComunicacao = QStringLiteral("I");
            p.balancaIP = partes.value(1);
            p.balancaIpPorta = qint32(partes.value(2).toUInt());
        }
        ScaleDevice balanca;
        balanca.configura(p);
        // The lambda holds leituras by reference; the list is declared before balanca and so
        // outlives it.
        connect(&balanca, &ScaleDevice::peso, this, [&](double peso, bool estavel) { leituras.append({peso, estavel}); });
        QSignalSpy avisos(&balanca, &ScaleDevice::aviso);
        QSignalSpy aberturas(&balanca, &ScaleDevice::aberturaConcluida);
        balanca.abre();
        QTRY_COMPARE(aberturas.count(), 1);
        QCOMPARE(avisos.count(), 0);
        QVERIFY(balanca.aberta());

        // A piece settles: unstable readings first, then its weight, stable.
        qsizetype desde = leituras.size();
        sim.comando("place 12.345");
        QTRY_VERIFY_WITH_TIMEOUT(viu(leituras, desde, 12.345, true), 10000);
        // Checked after the stable weight has arrived, when the readings taken while settling are
        // already in the list.
        QVERIFY(viuInstavel(leituras, desde));

        // Overload: the weight shown stays, never stable.
        desde = leituras.size();
        sim.comando("overload 3");
        QTRY_VERIFY_WITH_TIMEOUT(viu(leituras, desde, 12.345, false), 10000);
        // Moves the start past the overload. Stable 12.345 readings that came in before the
        // command took effect would otherwise pass as the recovery.
        desde = leituras.size();
        QTRY_VERIFY_WITH_TIMEOUT(viu(leituras, desde, 12.345, true), 10000);

        // Lifted off: zero, stable.
        desde = leituras.size();
        sim.comando("remove");
        QTRY_VERIFY_WITH_TIMEOUT(viu(leituras, desde, 0, true), 10000);

        if (serial) {
            // Noise and frames in pieces on the line: the framer still hands over whole frames.
            desde = leituras.size();
            sim.comando("noise 64");
            sim.comando("split 6");
            sim.comando("place 87.5");
            QTRY_VERIFY_WITH_TIMEOUT(viu(leituras, desde, 87.5, true), 10000);
            // Zero is allowed because the scale is empty until the piece lands. Any other reading
            // must lie between 82.5 and 92.5, so a frame damaged by noise or badly joined from its
            // pieces would show up as a stray weight.
            for (qsizetype i = desde; i < leituras.size(); ++i)
                QVERIFY2(leituras.at(i).peso == 0 || std::fabs(leituras.at(i).peso - 87.5) < 5, "no reading far from the piece");
        }
        balanca.fecha();
        QVERIFY(!balanca.aberta());
    }

    void verificacaoPropria()
    {
        QProcess sim;
        sim.start(QStringLiteral(QUARTEIO_SCALE_SIM), {QStringLiteral("--check"), QStringLiteral("--fps"), QStringLiteral("40")});
        QVERIFY(sim.waitForFinished(120000));
        const QString saida = QString::fromLocal8Bit(sim.readAllStandardOutput());
        // The simulator's whole output is the failure message, so a failed check shows what it
        // printed.
        QVERIFY2(sim.exitStatus() == QProcess::NormalExit && sim.exitCode() == 0, qPrintable(saida));
        QVERIFY2(saida.contains(QStringLiteral("12.345 kg: estável nas duas linhas")), qPrintable(saida));
        QVERIFY(saida.trimmed().endsWith(QStringLiteral("OK")));
    }

    void opcoesInvalidas_data()
    {
        QTest::addColumn<QStringList>("args");
        // No line is chosen here, neither --tcp nor --serial; the next row has a valid line but a
        // piece that is not a number. Both must end with exit code 2.
        QTest::newRow("sem linha") << QStringList{"--no-window"};
        QTest::newRow("peça sem número") << QStringList{"--no-window", "--tcp", "0", "--piece", "pesada"};
    }

    void opcoesInvalidas()
    {
        QFETCH(QStringList, args);
        QProcess sim;
        sim.start(QStringLiteral(QUARTEIO_SCALE_SIM), args);
        QVERIFY(sim.waitForFinished(30000));
        QCOMPARE(sim.exitCode(), 2);
    }
};

PERIPHERALS_TEST(ScaleSimTest);

#include "tst_ScaleSim.moc"
