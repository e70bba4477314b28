// The scale simulator as the station meets it: a separate process sending the demo plant's frames
// over TCP or a pseudo-terminal, read through the module's port routines, packet framer and parser
// with the demo plant's settings.

#include "ModalRunner.h"
#include "NumberFormat.h"
#include "PacketFramer.h"
#include "PeripheralsTest.h"
#include "Rotinas.h"
#include "TestPlant.h"
#include "U_Datamodule_Library.h"
#include "U_RotinaBalanca.h"

#include <QMessageBox>
#include <QProcess>
#include <QSerialPort>
#include <QTcpSocket>
#include <QtTest>
#include <cmath>

namespace {

struct Leitura
{
    double peso;
    bool estavel;
};

class Simulador
{
public:
    explicit Simulador(const QStringList &args)
    {
        m_processo.setProgram(QStringLiteral(QUARTEIO_SCALE_SIM));
        m_processo.setArguments(QStringList{"--no-window", "--fps", "40", "--settle", "4"} + args);
        m_processo.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_processo.start();
    }
    ~Simulador()
    {
        comando("quit");
        if (!m_processo.waitForFinished(5000))
            m_processo.kill();
        m_processo.waitForFinished(5000);
    }

    // The endpoint lines it prints before "ready".
    QStringList pontos()
    {
        QStringList linhas;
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
            m_processo.waitForBytesWritten(5000);
        }
    }

private:
    QProcess m_processo;
};

// The station's own set-up of its parser from the settings.
void configuraBalanca(TBalanca &b, const TParametrizacaoPeriferico &p)
{
    b.setPosicaoCaracterEstabilizacao(qint16(p.PosicoesInicioEstab));
    b.setCaracterPesoEstavel(p.CaracterEstab);
    b.setPosicaoInicioPeso(qint16(p.PosicoesInicioPeso));
    b.setTamanhoPeso(qint16(p.TamanhoString));
    b.setCasasDecimaisPeso(qint16(p.NumeroDecimais));
    b.setUtilizaEstabilizacaoBalanca(qint16(p.UtilizaEstabilizacaoBalanca));
    b.setQuantidadeVerificacoesPeso(qint16(p.QuantidadeVerificacaoPeso));
}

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
        TParametrizacaoPeriferico p = CarregaParametrizacaoPeriferico(1, plant.station(), 0);
        QVERIFY(p.Parametrizado);

        Simulador sim(serial ? QStringList{"--serial"} : QStringList{"--tcp", "0"});
        const QStringList pontos = sim.pontos();
        QCOMPARE(pontos.size(), 1);
        const QStringList partes = pontos.first().split(QLatin1Char(' '));

        QList<Leitura> leituras;
        TBalanca objBalanca;
        configuraBalanca(objBalanca, p);
        auto processa = [&](const QString &s) {
            objBalanca.processarString(s);
            leituras.append({objBalanca.Peso(), objBalanca.PesoEstavel()});
        };

        bool avisos = false;
        ScopedModalHandler h([&](QDialog *) {
            avisos = true;
            return int(QMessageBox::Ok);
        });
        QSerialPort ComPortBalanca;
        ComPortBalanca.setObjectName(QStringLiteral("ComPortBalanca"));
        PacketFramer ComDataPacketBalanca;
        ComDataPacketBalanca.setIncludeStrings(true);
        QTcpSocket ssClientBalanca;

        if (serial) {
            QCOMPARE(partes.value(0), QStringLiteral("serial"));
            writeDeviceMap({{QStringLiteral("COM1"), partes.value(1)}});
            p.balancaComunicacao = QStringLiteral("S");
            ComDataPacketBalanca.setComPort(&ComPortBalanca);
            ComDataPacketBalanca.setStartString(QString(QChar(p.CaracterInicio)));
            ComDataPacketBalanca.setStopString(QString(QChar(p.CaracterFim)));
            connect(&ComDataPacketBalanca, &PacketFramer::packet, this, processa);
            QVERIFY(AbrePortaBalanca(&ComPortBalanca, p));
        } else {
            QCOMPARE(partes.value(0), QStringLiteral("tcp"));
            p.balancaIP = partes.value(1);
            p.balancaIpPorta = qint16(partes.value(2).toUInt());
            connect(&ssClientBalanca, &QTcpSocket::readyRead, this, [&] { processa(QString::fromLatin1(ssClientBalanca.readAll())); });
            AbrePortaBalanca(&ssClientBalanca, p);
            QVERIFY(VerificaConexaoBalancaIP(&ssClientBalanca));
        }
        QVERIFY(!avisos);

        // A piece settles: unstable readings first, then its weight, stable.
        qsizetype desde = leituras.size();
        sim.comando("place 12.345");
        QTRY_VERIFY_WITH_TIMEOUT(viu(leituras, desde, 12.345, true), 10000);
        QVERIFY(viuInstavel(leituras, desde));

        // Overload: the weight shown stays, never stable.
        desde = leituras.size();
        sim.comando("overload 3");
        QTRY_VERIFY_WITH_TIMEOUT(viu(leituras, desde, 12.345, false), 10000);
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
            for (qsizetype i = desde; i < leituras.size(); ++i)
                QVERIFY2(leituras.at(i).peso == 0 || std::fabs(leituras.at(i).peso - 87.5) < 5, "no reading far from the piece");
        }
        FechaPorta(serial ? static_cast<QObject *>(&ComPortBalanca) : &ssClientBalanca);
    }

    void verificacaoPropria()
    {
        QProcess sim;
        sim.start(QStringLiteral(QUARTEIO_SCALE_SIM), {QStringLiteral("--check"), QStringLiteral("--fps"), QStringLiteral("40")});
        QVERIFY(sim.waitForFinished(120000));
        const QString saida = QString::fromLocal8Bit(sim.readAllStandardOutput());
        QVERIFY2(sim.exitStatus() == QProcess::NormalExit && sim.exitCode() == 0, qPrintable(saida));
        QVERIFY2(saida.contains(QStringLiteral("12.345 kg: estável nas duas linhas")), qPrintable(saida));
        QVERIFY(saida.trimmed().endsWith(QStringLiteral("OK")));
    }

    void opcoesInvalidas()
    {
        QProcess sim;
        sim.start(QStringLiteral(QUARTEIO_SCALE_SIM), {QStringLiteral("--no-window")});
        QVERIFY(sim.waitForFinished(30000));
        QCOMPARE(sim.exitCode(), 2);
    }
};

PERIPHERALS_TEST(ScaleSimTest);

#include "tst_ScaleSim.moc"
