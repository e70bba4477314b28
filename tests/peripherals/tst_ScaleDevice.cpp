// The station's scale device on real lines: the same table of frames over a pseudo-terminal and over a
// TCP connection, and a line that is lost (aborted, closed, silent, unplugged) and comes back.

#include "NumberFormat.h"
#include "PeripheralsTest.h"
#include "PseudoTerminal.h"
#include "ScaleDevice.h"

#include <QSerialPort>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>
#include <memory>

namespace {

const QByteArray kQuadro("\x02S012345\x03");

// The demo plant's layout: stability at 2, six weight digits from 3, three decimals.
TParametrizacaoPeriferico configuracao(const QString &linha, int inicio, int fim, int posicaoEstab, int posicaoPeso)
{
    TParametrizacaoPeriferico p;
    p.Parametrizado = true;
    p.PortaComunicacao = QStringLiteral("COM1");
    p.balancaComunicacao = linha;
    p.balancaIP = QStringLiteral("127.0.0.1");
    p.BitsSegundos = 9600;
    p.BitsDados = 8;
    p.BitsParada = 1;
    p.CaracterInicio = inicio;
    p.CaracterFim = fim;
    p.PosicoesInicioEstab = posicaoEstab;
    p.CaracterEstab = QStringLiteral("S");
    p.PosicoesInicioPeso = posicaoPeso;
    p.TamanhoString = 6;
    p.NumeroDecimais = 3;
    p.UtilizaEstabilizacaoBalanca = 1;
    return p;
}

// One scale at the other end of the line: a pseudo-terminal, or a TCP server that takes the device's
// connection.
class Linha
{
public:
    explicit Linha(bool serial) : m_serial(serial)
    {
        if (m_serial) {
            m_pty = std::make_unique<PseudoTerminal>();
            writeDeviceMap({{QStringLiteral("COM1"), m_pty->slavePath()}});
        } else {
            m_servidor.listen(QHostAddress::LocalHost, 0);
        }
    }
    int porta() const { return m_servidor.serverPort(); }
    // The scale's side of the TCP connection, once the device has connected.
    QTcpSocket *lado()
    {
        if (m_servidor.hasPendingConnections())
            m_lado.reset(m_servidor.nextPendingConnection());
        return m_lado.get();
    }
    bool envia(const QByteArray &dados)
    {
        if (m_serial)
            return m_pty && m_pty->write(dados) == dados.size();
        QTcpSocket *s = lado();
        if (!s || s->state() != QAbstractSocket::ConnectedState)
            return false;
        s->write(dados);
        return s->flush() || s->bytesToWrite() == 0;
    }
    // The scale unplugged: the pseudo-terminal's master closed, the TCP connection as the case says.
    void perde(const QString &como)
    {
        if (m_serial) {
            m_pty.reset();
            return;
        }
        if (como == QLatin1String("abortada"))
            lado()->abort();
        else if (como == QLatin1String("fechada"))
            lado()->disconnectFromHost();
    }
    // The scale plugged in again: a new pseudo-terminal where COM1 points.
    void volta()
    {
        if (!m_serial)
            return;
        m_pty = std::make_unique<PseudoTerminal>();
        writeDeviceMap({{QStringLiteral("COM1"), m_pty->slavePath()}});
    }

private:
    bool m_serial;
    std::unique_ptr<PseudoTerminal> m_pty;
    QTcpServer m_servidor;
    std::unique_ptr<QTcpSocket> m_lado;
};

} // namespace

class ScaleDeviceTest : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        writeDeviceMap({});
        NumberFormat::setSeparators(QLatin1Char('.'), QLatin1Char(','));
    }

    // Each chunk is written alone and read alone; the device hands on the newest complete string of
    // each read, and never one too short to hold the weight.
    void quadrosNasDuasLinhas_data()
    {
        QTest::addColumn<bool>("serial");
        QTest::addColumn<int>("inicio");
        QTest::addColumn<int>("fim");
        QTest::addColumn<int>("posicaoEstab");
        QTest::addColumn<QList<QByteArray>>("pedacos");
        QTest::addColumn<QStringList>("quadros");

        struct Caso
        {
            const char *nome;
            int inicio, fim, posicaoEstab;
            QList<QByteArray> pedacos;
            QStringList quadros;
        };
        const QList<Caso> casos = {
            {"início e fim, um quadro", 2, 3, 2, {kQuadro}, {"\x02S012345\x03"}},
            {"início e fim, partido", 2, 3, 2, {"\x02S01", "2345\x03"}, {"\x02S012345\x03"}},
            {"início e fim, juntos: só o mais novo", 2, 3, 2, {"\x02M011111\x03\x02S012345\x03"}, {"\x02S012345\x03"}},
            {"início e fim, ruído antes", 2, 3, 2, {"xx\x02S012345\x03"}, {"\x02S012345\x03"}},
            {"início e fim, quadro curto ignorado", 2, 3, 2, {"\x02S0\x03", kQuadro}, {"\x02S012345\x03"}},
            {"só fim, partido", 0, 13, 1, {"S01", "2345\r"}, {"S012345\r"}},
            {"só fim, juntos", 0, 13, 1, {"M011111\rS012345\r"}, {"S012345\r"}},
            {"só fim, pedaço curto ignorado", 0, 13, 1, {"S0\r", "S012345\r"}, {"S012345\r"}},
            {"só início", 2, 0, 2, {"\x02S012345", "\x02S012346"}, {"\x02S012345"}},
            {"sem delimitadores, leitura inteira", 0, 0, 1, {"S012345", "S01"}, {"S012345"}},
        };
        for (bool serial : {true, false}) {
            for (const Caso &c : casos) {
                QTest::addRow("%s: %s", serial ? "serial" : "tcp", c.nome)
                    << serial << c.inicio << c.fim << c.posicaoEstab << c.pedacos << c.quadros;
            }
        }
    }

    void quadrosNasDuasLinhas()
    {
        QFETCH(bool, serial);
        QFETCH(int, inicio);
        QFETCH(int, fim);
        QFETCH(int, posicaoEstab);
        QFETCH(QList<QByteArray>, pedacos);
        QFETCH(QStringList, quadros);

        Linha linha(serial);
        TParametrizacaoPeriferico p = configuracao(serial ? QStringLiteral("S") : QStringLiteral("I"), inicio, fim, posicaoEstab, posicaoEstab + 1);
        p.balancaIpPorta = linha.porta();
        ScaleDevice balanca;
        balanca.configura(p);
        QStringList recebidos;
        connect(&balanca, &ScaleDevice::quadro, this, [&](const QString &s) {
            recebidos << s;
            balanca.le(s);
        });
        QCOMPARE(balanca.abre(), QList<AvisoDispositivo>());
        QVERIFY(balanca.aberta());
        QTRY_VERIFY(serial || linha.lado());

        for (const QByteArray &pedaco : pedacos) {
            QVERIFY(linha.envia(pedaco));
            QTest::qWait(80);
        }
        QTRY_COMPARE(recebidos, quadros);
        QCOMPARE(balanca.balanca().Peso(), 12.345);
        QVERIFY(balanca.balanca().PesoEstavel());
        balanca.fecha();
        QVERIFY(!balanca.aberta());
    }

    // Lost once, however many times it is retried; back, and then only once, when strings come again.
    void perdidaEVolta_data()
    {
        QTest::addColumn<bool>("serial");
        QTest::addColumn<QString>("como");
        QTest::newRow("tcp abortada") << false << "abortada";
        QTest::newRow("tcp fechada") << false << "fechada";
        QTest::newRow("tcp calada") << false << "calada";
        QTest::newRow("pseudo-terminal desligado no meio") << true << "desligada";
    }

    void perdidaEVolta()
    {
        QFETCH(bool, serial);
        QFETCH(QString, como);

        Linha linha(serial);
        TParametrizacaoPeriferico p = configuracao(serial ? QStringLiteral("S") : QStringLiteral("I"), 2, 3, 2, 3);
        p.balancaIpPorta = linha.porta();
        ScaleDevice balanca;
        balanca.setSilencioMaximoMs(400);
        balanca.setIntervaloReconexaoMs(100);
        balanca.configura(p);
        QSignalSpy quadros(&balanca, &ScaleDevice::quadro);
        QSignalSpy perdidas(&balanca, &ScaleDevice::perdida);
        QSignalSpy recuperadas(&balanca, &ScaleDevice::recuperada);
        QCOMPARE(balanca.abre(), QList<AvisoDispositivo>());
        QTRY_VERIFY(serial || linha.lado());
        QVERIFY(linha.envia(kQuadro));
        QTRY_COMPARE(quadros.count(), 1);
        if (!serial)
            QVERIFY(balanca.cliente()->socketOption(QAbstractSocket::KeepAliveOption).toInt() != 0);

        linha.perde(como); // "calada": the scale just stops sending
        QTRY_COMPARE_WITH_TIMEOUT(perdidas.count(), 1, 5000);
        QVERIFY(balanca.estaPerdida());
        QVERIFY(!balanca.aberta() || !serial);
        QTest::qWait(600); // several retries meanwhile
        QCOMPARE(perdidas.count(), 1);
        QCOMPARE(recuperadas.count(), 0);

        linha.volta();
        QTRY_VERIFY_WITH_TIMEOUT((linha.envia(kQuadro), recuperadas.count() == 1), 10000);
        QTRY_VERIFY(quadros.count() >= 2);
        QVERIFY(!balanca.estaPerdida());
        QCOMPARE(perdidas.count(), 1);
        QCOMPARE(recuperadas.count(), 1);
        balanca.fecha();
    }

    // A scale that was never heard is not lost by its silence, and a closed device is never lost.
    void fechadaNaoSePerde()
    {
        Linha linha(false);
        TParametrizacaoPeriferico p = configuracao(QStringLiteral("I"), 2, 3, 2, 3);
        p.balancaIpPorta = linha.porta();
        ScaleDevice balanca;
        balanca.setSilencioMaximoMs(200);
        balanca.setIntervaloReconexaoMs(100);
        balanca.configura(p);
        QSignalSpy perdidas(&balanca, &ScaleDevice::perdida);
        QCOMPARE(balanca.abre(), QList<AvisoDispositivo>());
        QTRY_VERIFY(linha.lado());
        QTest::qWait(400);
        QCOMPARE(perdidas.count(), 0);
        balanca.fecha();
        QTest::qWait(300);
        QCOMPARE(perdidas.count(), 0);
        QVERIFY(!linha.lado() || linha.lado()->state() != QAbstractSocket::ConnectedState || !balanca.aberta());
    }
};

PERIPHERALS_TEST(ScaleDeviceTest);

#include "tst_ScaleDevice.moc"
