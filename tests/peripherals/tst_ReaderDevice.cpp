// The station's serial reader device on a pseudo-terminal: codes framed, deaf while one is handled,
// and a reader unplugged and plugged in again.

#include "PeripheralsTest.h"
#include "PseudoTerminal.h"
#include "ReaderDevice.h"

#include <QSerialPort>
#include <QSignalSpy>
#include <QtTest>
#include <memory>

namespace {

// Settings the tests here share. COM2 is only a name: each test uses writeDeviceMap to point it at
// a path before opening the device.
TParametrizacaoPeriferico leitor()
{
    TParametrizacaoPeriferico p;
    p.Parametrizado = true;
    p.TipoLeitor = QStringLiteral("S");
    p.PortaComunicacaoLeitor = QStringLiteral("COM2");
    p.BitsSegundosLeitor = 9600;
    p.BitsDadosLeitor = 8;
    p.BitsParadaLeitor = 1;
    // A code starts after character 2 and ends before CR LF. Neither delimiter shows up in the
    // strings the tests expect from codigo.
    p.StringInicioLeitor = QString(QChar(2));
    p.StringFimLeitor = QStringLiteral("\r\n");
    return p;
}

} // namespace

class ReaderDeviceTest : public QObject
{
    Q_OBJECT

private slots:
    void codigosEmPacotesESurdoNoMeio()
    {
        PseudoTerminal linha;
        writeDeviceMap({{QStringLiteral("COM2"), linha.slavePath()}});
        ReaderDevice dispositivo;
        dispositivo.configura(leitor());
        QStringList codigos;
        connect(&dispositivo, &ReaderDevice::codigo, this, [&](const QString &c) { codigos << c; });
        // A default-constructed AvisoDispositivo stands for an opening without a warning.
        QCOMPARE(dispositivo.abre(), AvisoDispositivo());
        QVERIFY(dispositivo.aberta());
        QCOMPARE(dispositivo.porta()->objectName(), QStringLiteral("ComPortLeitor"));

        // The noise before character 2 must be dropped, and the two writes joined: R12345 and
        // 67890123 give R1234567890123. The \x02 escape ends at R because R is no hex digit; a
        // code starting with 0-9 or A-F would need the literal split there.
        linha.write("ruido\x02R12345");
        QTest::qWait(20);
        linha.write("67890123\r\n");
        QTRY_COMPARE(codigos, QStringList({"R1234567890123"}));

        // While a code is handled, what the reader sends is dropped; then it listens again.
        dispositivo.surdo();
        linha.write("\x02P00099999\r\n");
        // Gives the dropped code time to arrive while the device is still deaf. If ouve() came
        // straight after the write, P00099999 could be read as a normal code.
        QTest::qWait(100);
        dispositivo.ouve();
        linha.write("\x02P00012345\r\n");
        QTRY_COMPARE(codigos, QStringList({"R1234567890123", "P00012345"}));
        dispositivo.fecha();
        QVERIFY(!dispositivo.aberta());
    }

    void portaInexistenteAvisa()
    {
        // Nothing creates a device at this path, so the opening has to fail, and abre() itself
        // returns the warning.
        writeDeviceMap({{QStringLiteral("COM2"), testWorkFolder() + QStringLiteral("/sem-dispositivo/COM2")}});
        ReaderDevice dispositivo;
        dispositivo.configura(leitor());
        const AvisoDispositivo aviso = dispositivo.abre();
        QCOMPARE(aviso.tipo, AvisoDispositivo::PortaIndisponivel);
        QCOMPARE(aviso.titulo(), QStringLiteral(".:: Advertência ::."));
        QCOMPARE(aviso.texto, QStringLiteral("Porta de Comunicação parametrizada \"COM2\" não existe ou está indisponível."));
    }

    void desligadoEReligado()
    {
        // Held by pointer so that the test can destroy the terminal halfway, while the device
        // still has it open.
        auto linha = std::make_unique<PseudoTerminal>();
        writeDeviceMap({{QStringLiteral("COM2"), linha->slavePath()}});
        ReaderDevice dispositivo;
        dispositivo.setIntervaloReconexaoMs(100);
        dispositivo.configura(leitor());
        QSignalSpy perdidos(&dispositivo, &ReaderDevice::perdido);
        QSignalSpy recuperados(&dispositivo, &ReaderDevice::recuperado);
        QSignalSpy codigos(&dispositivo, &ReaderDevice::codigo);
        QCOMPARE(dispositivo.abre(), AvisoDispositivo());

        linha.reset(); // unplugged
        QTRY_COMPARE_WITH_TIMEOUT(perdidos.count(), 1, 5000);
        QVERIFY(dispositivo.estaPerdido());
        // About four retry intervals of 100 ms: failed retries must neither repeat perdido nor
        // emit recuperado.
        QTest::qWait(400);
        QCOMPARE(perdidos.count(), 1);
        QCOMPARE(recuperados.count(), 0);

        linha = std::make_unique<PseudoTerminal>();
        // The new terminal may have another path, so the map is written again before the device
        // can find COM2.
        writeDeviceMap({{QStringLiteral("COM2"), linha->slavePath()}});
        QTRY_COMPARE_WITH_TIMEOUT(recuperados.count(), 1, 5000);
        QVERIFY(dispositivo.aberta());
        linha->write("\x02P00012345\r\n");
        QTRY_COMPARE(codigos.count(), 1);
        QCOMPARE(perdidos.count(), 1);
        dispositivo.fecha();
    }
};

PERIPHERALS_TEST(ReaderDeviceTest);

#include "tst_ReaderDevice.moc"
