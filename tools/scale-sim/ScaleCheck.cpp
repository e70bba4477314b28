#include "ScaleCheck.h"

#include "ModalRunner.h"
#include "NumberFormat.h"
#include "PacketFramer.h"
#include "Rotinas.h"
#include "ScaleEmitter.h"
#include "ScaleLines.h"
#include "U_RotinaBalanca.h"

#include <QDeadlineTimer>
#include <QDialog>
#include <QEventLoop>
#include <QMessageBox>
#include <QSerialPort>
#include <QTcpSocket>
#include <QTextStream>
#include <cmath>

namespace {

QTextStream &out()
{
    static QTextStream s(stdout);
    return s;
}

TParametrizacaoPeriferico settingsFor(const ScaleLayout &layout)
{
    TParametrizacaoPeriferico p;
    p.Parametrizado = true;
    p.CaracterInicio = layout.startChar;
    p.CaracterFim = layout.endChar;
    p.PosicoesInicioEstab = layout.stabilityPos;
    p.CaracterEstab = QString(QLatin1Char(layout.stableChar));
    p.PosicoesInicioPeso = layout.weightPos;
    p.TamanhoString = layout.weightLen;
    p.NumeroDecimais = layout.decimals;
    p.UtilizaEstabilizacaoBalanca = 1;
    p.BitsSegundos = 9600;
    p.BitsDados = 8;
    p.BitsParada = 1;
    p.Paridade = ppNenhum;
    p.ControleFluxo = cfNenhum;
    return p;
}

// As the station configures its parser from the settings.
void configure(TBalanca &b, const TParametrizacaoPeriferico &p)
{
    b.setPosicaoCaracterEstabilizacao(qint16(p.PosicoesInicioEstab));
    b.setCaracterPesoEstavel(p.CaracterEstab);
    b.setPosicaoInicioPeso(qint16(p.PosicoesInicioPeso));
    b.setTamanhoPeso(qint16(p.TamanhoString));
    b.setCasasDecimaisPeso(qint16(p.NumeroDecimais));
    b.setUtilizaEstabilizacaoBalanca(qint16(p.UtilizaEstabilizacaoBalanca));
    b.setQuantidadeVerificacoesPeso(qint16(p.QuantidadeVerificacaoPeso));
}

QString framing(int code)
{
    return code == 0 ? QString() : QString(QChar(code));
}

struct Reader
{
    QString name;
    TBalanca balanca;
    bool sawUnstable = false;
    int strings = 0;
};

void read(Reader &r, const QString &text)
{
    NumberFormat::setSeparators(QLatin1Char('.'), QLatin1Char(','));
    r.balanca.processarString(text);
    ++r.strings;
    if (!r.balanca.PesoEstavel())
        r.sawUnstable = true;
}

bool waitFor(QList<Reader *> readers, double kg, int timeoutMs)
{
    for (Reader *r : readers)
        r->sawUnstable = false;
    QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired()) {
        bool all = true;
        for (Reader *r : readers) {
            const bool there = r->sawUnstable && r->balanca.PesoEstavel() && std::fabs(r->balanca.Peso() - kg) < 1e-9;
            all = all && there;
        }
        if (all)
            return true;
        QEventLoop loop;
        loop.processEvents(QEventLoop::WaitForMoreEvents, 50);
    }
    return false;
}

} // namespace

int runScaleCheck(const ScaleLayout &layout, double fps, const QList<double> &weights)
{
    int failures = 0;
    ModalRunner::setHandler([&](QDialog *d) {
        auto *box = qobject_cast<QMessageBox *>(d);
        out() << "mensagem: " << (box ? box->text() : d->windowTitle()) << Qt::endl;
        ++failures;
        return int(QMessageBox::Ok);
    });

    ScaleEmitter emitter(layout);
    emitter.setFramesPerSecond(fps);
    TcpScaleLine tcp;
    PtyScaleLine pty;
    if (!tcp.listen(QHostAddress::LocalHost, 0) || !pty.isOpen()) {
        out() << "falha: " << tcp.errorString() << ' ' << pty.errorString() << Qt::endl;
        return 2;
    }
    QObject::connect(&emitter, &ScaleEmitter::bytesReady, &tcp, &TcpScaleLine::send);
    QObject::connect(&emitter, &ScaleEmitter::bytesReady, &pty, &PtyScaleLine::send);
    emitter.start();

    TParametrizacaoPeriferico p = settingsFor(layout);
    p.PortaComunicacao = pty.devicePath();
    p.balancaComunicacao = QStringLiteral("S");
    p.balancaIP = QStringLiteral("127.0.0.1");
    p.balancaIpPorta = qint16(tcp.port());

    Reader serial{QStringLiteral("serial"), {}, false, 0};
    Reader rede{QStringLiteral("tcp"), {}, false, 0};
    configure(serial.balanca, p);
    configure(rede.balanca, p);

    QSerialPort ComPortBalanca;
    ComPortBalanca.setObjectName(QStringLiteral("ComPortBalanca"));
    PacketFramer ComDataPacketBalanca;
    ComDataPacketBalanca.setIncludeStrings(true);
    ComDataPacketBalanca.setStartString(framing(p.CaracterInicio));
    ComDataPacketBalanca.setStopString(framing(p.CaracterFim));
    ComDataPacketBalanca.setComPort(&ComPortBalanca);
    QObject::connect(&ComDataPacketBalanca, &PacketFramer::packet, [&](const QString &s) { read(serial, s); });
    const bool serialOpen = AbrePortaBalanca(&ComPortBalanca, p);
    out() << "serial " << pty.devicePath() << (serialOpen ? " aberta" : " não abriu") << Qt::endl;

    QTcpSocket ssClientBalanca;
    QObject::connect(&ssClientBalanca, &QTcpSocket::readyRead, [&] { read(rede, QString::fromLatin1(ssClientBalanca.readAll())); });
    AbrePortaBalanca(&ssClientBalanca, p);
    const bool tcpOpen = VerificaConexaoBalancaIP(&ssClientBalanca);
    out() << "tcp 127.0.0.1:" << tcp.port() << (tcpOpen ? " conectada" : " não conectou") << Qt::endl;
    if (!serialOpen || !tcpOpen)
        return 1;

    const int settleMs = int(1000.0 / fps * 20) + 5000;
    for (double kg : weights) {
        emitter.splitNext(2);
        emitter.place(kg);
        const bool ok = waitFor({&serial, &rede}, kg, settleMs);
        out() << QString::number(kg, 'f', layout.decimals) << " kg: " << (ok ? "estável nas duas linhas" : "NÃO LIDO") << Qt::endl;
        failures += ok ? 0 : 1;
        emitter.remove();
        const bool empty = waitFor({&serial, &rede}, 0, settleMs);
        out() << "retirada: " << (empty ? "zero estável nas duas linhas" : "NÃO LIDO") << Qt::endl;
        failures += empty ? 0 : 1;
    }
    out() << "leituras: serial " << serial.strings << ", tcp " << rede.strings << Qt::endl;
    FechaPorta(&ComPortBalanca);
    FechaPorta(&ssClientBalanca);
    ModalRunner::clearHandler();
    out() << (failures == 0 ? "OK" : "FALHOU") << Qt::endl;
    return failures == 0 ? 0 : 1;
}
