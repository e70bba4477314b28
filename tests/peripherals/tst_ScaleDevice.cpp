// The station's scale device on real lines: the same table of frames over a pseudo-terminal and over a
// TCP connection, the weights it hands on, a line that is lost (aborted, closed, silent, unplugged) and
// comes back, and an opening that leaves the thread free while it checks and searches.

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

using Pesagem = QPair<double, bool>;

// Opens the device and waits for its opening to end; the warnings it gave.
QStringList abre(ScaleDevice &balanca)
{
    QStringList avisos;
    bool concluida = false;
    const QMetaObject::Connection a =
        QObject::connect(&balanca, &ScaleDevice::aviso, &balanca, [&](const AvisoDispositivo &aviso) { avisos << aviso.texto; });
    const QMetaObject::Connection c = QObject::connect(&balanca, &ScaleDevice::aberturaConcluida, &balanca, [&] { concluida = true; });
    balanca.abre();
    QTest::qWaitFor([&] { return concluida; }, 10000);
    QObject::disconnect(a);
    QObject::disconnect(c);
    return concluida ? avisos : QStringList{QStringLiteral("abertura não concluída")};
}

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
        QList<Pesagem> pesos;
        connect(&balanca, &ScaleDevice::quadro, this, [&](const QString &s) { recebidos << s; });
        connect(&balanca, &ScaleDevice::peso, this, [&](double peso, bool estavel) { pesos.append({peso, estavel}); });
        QVERIFY(abre(balanca).isEmpty());
        QVERIFY(balanca.aberta());
        QTRY_VERIFY(serial || linha.lado());

        for (const QByteArray &pedaco : pedacos) {
            QVERIFY(linha.envia(pedaco));
            QTest::qWait(80);
        }
        QTRY_COMPARE(recebidos, quadros);
        // Without a wait every kept string is read at once.
        QCOMPARE(pesos.size(), quadros.size());
        QCOMPARE(pesos.last(), Pesagem(12.345, true));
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
        QSignalSpy pesos(&balanca, &ScaleDevice::peso);
        QSignalSpy perdidas(&balanca, &ScaleDevice::perdida);
        QSignalSpy recuperadas(&balanca, &ScaleDevice::recuperada);
        QVERIFY(abre(balanca).isEmpty());
        QTRY_VERIFY(serial || linha.lado());
        QVERIFY(linha.envia(kQuadro));
        QTRY_COMPARE(quadros.count(), 1);
        QCOMPARE(pesos.count(), 1);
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
        // Weights again, from the line that came back.
        QTRY_VERIFY(pesos.count() >= 2);
        QCOMPARE(pesos.last().at(0).toDouble(), 12.345);
        QVERIFY(pesos.last().at(1).toBool());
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
        QVERIFY(abre(balanca).isEmpty());
        QTRY_VERIFY(linha.lado());
        QTest::qWait(400);
        QCOMPARE(perdidas.count(), 0);
        balanca.fecha();
        QTest::qWait(300);
        QCOMPARE(perdidas.count(), 0);
        QVERIFY(!linha.lado() || linha.lado()->state() != QAbstractSocket::ConnectedState || !balanca.aberta());
    }
    // The weights the device hands on, from a scale on a pseudo-terminal: each string read after the
    // wait, only the newest of those that came meanwhile, and none while nobody weighs, which leave the
    // parser's counters where they were (stability by repetition starts over with the weighing).
    void pesosDaBalanca_data()
    {
        QTest::addColumn<int>("espera");
        QTest::addColumn<bool>("repeticao");
        QTest::addColumn<int>("ignorados");
        QTest::addColumn<int>("intervalo");
        QTest::addColumn<QList<QByteArray>>("quadros");
        QTest::addColumn<QList<Pesagem>>("pesos");

        const QByteArray instavel("\x02M011111\x03"), estavel("\x02S012345\x03"), zero("\x02S000000\x03");
        QTest::newRow("sem espera: cada quadro, estável pelo caractere")
            << 0 << false << 0 << 80 << QList<QByteArray>{estavel, instavel, zero}
            << QList<Pesagem>{{12.345, true}, {11.111, false}, {0.0, true}};
        QTest::newRow("com espera: só o mais novo")
            << 300 << false << 0 << 20 << QList<QByteArray>{instavel, instavel, estavel} << QList<Pesagem>{{12.345, true}};
        QTest::newRow("com espera: leituras afastadas")
            << 50 << false << 0 << 250 << QList<QByteArray>{instavel, estavel} << QList<Pesagem>{{11.111, false}, {12.345, true}};
        QTest::newRow("espera acima do limite conta o limite")
            << 60000 << false << 0 << 20 << QList<QByteArray>{instavel, estavel} << QList<Pesagem>{{12.345, true}};
        QTest::newRow("estável por repetição")
            << 0 << true << 0 << 80 << QList<QByteArray>{estavel, estavel, estavel}
            << QList<Pesagem>{{12.345, false}, {12.345, false}, {12.345, true}};
        QTest::newRow("ninguém pesa: descartados sem leitura")
            << 0 << true << 3 << 80 << QList<QByteArray>{estavel, estavel, estavel, estavel}
            << QList<Pesagem>{{12.345, false}};
    }

    void pesosDaBalanca()
    {
        QFETCH(int, espera);
        QFETCH(bool, repeticao);
        QFETCH(int, ignorados);
        QFETCH(int, intervalo);
        QFETCH(QList<QByteArray>, quadros);
        QFETCH(QList<Pesagem>, pesos);

        Linha linha(true);
        TParametrizacaoPeriferico p = configuracao(QStringLiteral("S"), 2, 3, 2, 3);
        p.TempoEspera = espera;
        if (repeticao) {
            p.UtilizaEstabilizacaoBalanca = 0;
            p.QuantidadeVerificacaoPeso = 2;
        }
        ScaleDevice balanca;
        balanca.configura(p);
        bool pesando = ignorados == 0;
        balanca.setQuerPeso([&] { return pesando; });
        QList<Pesagem> lidos;
        connect(&balanca, &ScaleDevice::peso, this, [&](double peso, bool estavel) { lidos.append({peso, estavel}); });
        QVERIFY(abre(balanca).isEmpty());

        for (int i = 0; i < quadros.size(); ++i) {
            if (i == ignorados && !pesando) {
                QTest::qWait(qMin(espera, int(ScaleDevice::kEsperaMaximaMs)) + 100); // the last ignored one falls due
                pesando = true;
            }
            QVERIFY(linha.envia(quadros.at(i)));
            QTest::qWait(intervalo);
        }
        QTest::qWait(qMin(espera, int(ScaleDevice::kEsperaMaximaMs)) + 150);
        QCOMPARE(lidos, pesos);
        balanca.fecha();
    }

    // Opening returns at once: the TCP check and the port search run while the thread goes on handling
    // its events, and end with their warning, the port found and aberturaConcluida.
    void aberturaNaoPrendeAThread_data()
    {
        QTest::addColumn<QString>("caso");
        QTest::addColumn<QStringList>("avisos");
        QTest::addColumn<QString>("encontrada");
        QTest::addColumn<bool>("aberta");
        // The TCP row's warning names the port picked when it runs.
        QTest::newRow("tcp sem resposta") << "tcp" << QStringList() << QString() << false;
        QTest::newRow("busca sem balança")
            << "nenhuma"
            << QStringList{QStringLiteral("Atenção! Balança não localizada! Verifique se a Balança está ligada e conectada na Estação de "
                                          "Trabalho!!")}
            << QString() << false;
        QTest::newRow("busca acha a balança na COM3") << "COM3" << QStringList() << "COM3" << true;
        QTest::newRow("busca ouve a porta configurada") << "COM1" << QStringList() << QString() << true;
    }

    void aberturaNaoPrendeAThread()
    {
        QFETCH(QString, caso);
        QFETCH(QStringList, avisos);
        QFETCH(QString, encontrada);
        QFETCH(bool, aberta);

        TParametrizacaoPeriferico p = configuracao(QStringLiteral("S"), 2, 3, 2, 3);
        p.detectar_porta_serial = 1;
        // A TCP port nobody listens on: the connection is refused and the check answers after its wait.
        QTcpServer fechado;
        QVERIFY(fechado.listen(QHostAddress::LocalHost, 0));
        const quint16 portaTcp = fechado.serverPort();
        fechado.close();
        PseudoTerminal com1, com3;
        QList<QPair<QString, QString>> mapa{{QStringLiteral("COM1"), com1.slavePath()}, {QStringLiteral("COM3"), com3.slavePath()}};
        for (int i = 4; i <= 20; ++i)
            mapa.append({QStringLiteral("COM%1").arg(i), testWorkFolder() + QStringLiteral("/sem-dispositivo/COM%1").arg(i)});
        mapa.append({QStringLiteral("COM2"), testWorkFolder() + QStringLiteral("/sem-dispositivo/COM2")});
        writeDeviceMap(mapa);
        if (caso == QLatin1String("tcp")) {
            p.balancaComunicacao = QStringLiteral("I");
            p.balancaIpPorta = portaTcp;
            avisos = QStringList{QStringLiteral("Porta de Comunicação parametrizada \"127.0.0.1:%1\" não existe ou está indisponível.")
                                     .arg(portaTcp)};
        }
        // The scale sends all the time on its port; the others are silent.
        QTimer balancaEnvia;
        connect(&balancaEnvia, &QTimer::timeout, this, [&] {
            if (caso == QLatin1String("COM3"))
                com3.write(kQuadro);
            if (caso == QLatin1String("COM1"))
                com1.write(kQuadro);
        });
        balancaEnvia.start(20);

        ScaleDevice balanca;
        balanca.configura(p);
        QStringList recebidos;
        QStringList portas;
        int concluidas = 0;
        int batidas = 0;
        int batidasAoConcluir = -1;
        connect(&balanca, &ScaleDevice::aviso, this, [&](const AvisoDispositivo &a) { recebidos << a.texto; });
        connect(&balanca, &ScaleDevice::portaEncontrada, this, [&](const QString &porta) { portas << porta; });
        connect(&balanca, &ScaleDevice::aberturaConcluida, this, [&] {
            ++concluidas;
            batidasAoConcluir = batidas;
        });
        QTimer batida;
        connect(&batida, &QTimer::timeout, this, [&] { ++batidas; });
        batida.start(10);

        balanca.abre();
        QVERIFY(balanca.abrindo());
        QCOMPARE(concluidas, 0);
        QCOMPARE(recebidos, QStringList());
        QTRY_COMPARE_WITH_TIMEOUT(concluidas, 1, 15000);
        // Events went on being handled while the line was checked or ports were listened to in vain
        // (600 ms, or at least 250 ms of silent ports); the configured port may answer at once.
        if (caso != QLatin1String("COM1"))
            QVERIFY2(batidasAoConcluir >= 10, qPrintable(QString::number(batidasAoConcluir)));
        QVERIFY(!balanca.abrindo());
        QCOMPARE(recebidos, avisos);
        QCOMPARE(portas, encontrada.isEmpty() ? QStringList() : QStringList{encontrada});
        QCOMPARE(balanca.aberta(), aberta);
        if (aberta) {
            QCOMPARE(PortaComponente(balanca.porta()), caso);
            QSignalSpy pesos(&balanca, &ScaleDevice::peso);
            QTRY_VERIFY(pesos.count() >= 1);
        }
        balanca.fecha();
    }
};

PERIPHERALS_TEST(ScaleDeviceTest);

#include "tst_ScaleDevice.moc"
