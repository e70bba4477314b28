#include "ScaleDevice.h"

#include "DeviceLog.h"

#include <QSerialPort>
#include <QTcpSocket>
#include <utility>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

namespace {

// A connection whose scale stopped answering (cable cut, indicator switched off without closing) is
// noticed by the system after about this long, not after the default two hours.
constexpr int kKeepAliveOciosoS = 10;
constexpr int kKeepAliveIntervaloS = 3;
constexpr int kKeepAliveTentativas = 3;

QString caractere(int codigo)
{
    return codigo == 0 ? QString() : QString(QChar(codigo));
}

void ligaKeepAlive(QTcpSocket *cliente)
{
    cliente->setSocketOption(QAbstractSocket::KeepAliveOption, 1);
    const qintptr fd = cliente->socketDescriptor();
    if (fd < 0)
        return;
    ::setsockopt(int(fd), IPPROTO_TCP, TCP_KEEPIDLE, &kKeepAliveOciosoS, sizeof kKeepAliveOciosoS);
    ::setsockopt(int(fd), IPPROTO_TCP, TCP_KEEPINTVL, &kKeepAliveIntervaloS, sizeof kKeepAliveIntervaloS);
    ::setsockopt(int(fd), IPPROTO_TCP, TCP_KEEPCNT, &kKeepAliveTentativas, sizeof kKeepAliveTentativas);
}

} // namespace

ScaleDevice::ScaleDevice(QObject *parent) : QObject(parent)
{
    m_porta = new QSerialPort(this);
    m_porta->setObjectName(QStringLiteral("ComPortBalanca"));
    m_porta->setBaudRate(2400);
    DefinePortaComponente(m_porta, QStringLiteral("COM1"));
    m_pacote = new PacketFramer(this);
    m_pacote->setObjectName(QStringLiteral("ComDataPacketBalanca"));
    m_pacote->setIncludeStrings(true);
    m_cliente = new QTcpSocket(this);
    m_cliente->setObjectName(QStringLiteral("ssClientBalanca"));

    m_silencio.setSingleShot(true);
    m_silencio.setInterval(kSilencioMaximoMs);
    m_reconexao.setInterval(kIntervaloReconexaoMs);
    connect(&m_silencio, &QTimer::timeout, this, &ScaleDevice::silencio);
    connect(&m_reconexao, &QTimer::timeout, this, &ScaleDevice::reabre);

    connect(m_porta, &QSerialPort::readyRead, this, &ScaleDevice::leLinha);
    connect(m_porta, &QSerialPort::errorOccurred, this, [this](QSerialPort::SerialPortError erro) {
        if (erro == QSerialPort::ResourceError || erro == QSerialPort::ReadError)
            perde();
    });
    connect(m_cliente, &QTcpSocket::readyRead, this, &ScaleDevice::leLinha);
    connect(m_cliente, &QTcpSocket::connected, this, [this] {
        ligaKeepAlive(m_cliente);
        m_vigiando = true;
        m_conectouAgora = true;
    });
    connect(m_cliente, &QTcpSocket::disconnected, this, &ScaleDevice::perde);
    // Socket errors are never shown: a connection that fails is seen as a lost scale, or by the check.
    connect(m_cliente, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError) {
        if (m_cliente->state() == QAbstractSocket::UnconnectedState)
            perde();
    });
}

ScaleDevice::~ScaleDevice()
{
    m_vigiando = false;
}

bool ScaleDevice::serial() const
{
    return m_parametro.balancaComunicacao == QLatin1String("S");
}

bool ScaleDevice::rede() const
{
    return m_parametro.balancaComunicacao == QLatin1String("I");
}

void ScaleDevice::configura(const TParametrizacaoPeriferico &p)
{
    m_parametro = p;
    TBalanca &b = *m_parser;
    b.setPosicaoCaracterEstabilizacao(qint16(p.PosicoesInicioEstab));
    b.setCaracterPesoEstavel(p.CaracterEstab);
    b.setPosicaoInicioPeso(qint16(p.PosicoesInicioPeso));
    b.setTamanhoPeso(qint16(p.TamanhoString));
    b.setCasasDecimaisPeso(qint16(p.NumeroDecimais));
    b.setUtilizaEstabilizacaoBalanca(qint16(p.UtilizaEstabilizacaoBalanca));
    b.setQuantidadeVerificacoesPeso(qint16(p.QuantidadeVerificacaoPeso));
    // The framer keeps its delimiters with the string: positions count the start character as 1.
    m_pacote->setStartString(caractere(p.CaracterInicio));
    m_pacote->setStopString(caractere(p.CaracterFim));
}

QList<AvisoDispositivo> ScaleDevice::abre()
{
    fecha();
    QList<AvisoDispositivo> avisos;
    AvisoDispositivo aviso;
    auto guarda = [&] {
        if (aviso)
            avisos.append(aviso);
        aviso = {};
    };
    if (serial()) {
        AbrePortaBalanca(m_porta, m_parametro, &aviso);
        guarda();
        DetectaPortaSerialBalanca(m_parametro, m_porta, &aviso);
    } else if (rede()) {
        AbrePortaBalanca(m_cliente, m_parametro, &aviso);
        guarda();
        VerificaConexaoBalancaIP(m_cliente, &aviso);
    }
    guarda();
    m_pacote->clear();
    m_ouvida = false;
    m_vigiando = aberta();
    return avisos;
}

void ScaleDevice::fecha()
{
    m_vigiando = false;
    m_perdida = false;
    m_silencio.stop();
    m_reconexao.stop();
    FechaPorta(m_porta);
    FechaPorta(m_cliente);
    m_pacote->clear();
}

bool ScaleDevice::aberta() const
{
    return m_porta->isOpen() || m_cliente->state() == QAbstractSocket::ConnectedState;
}

void ScaleDevice::leLinha()
{
    if (m_porta->isOpen())
        alimenta(m_porta->readAll());
    if (m_cliente->state() == QAbstractSocket::ConnectedState)
        alimenta(m_cliente->readAll());
}

bool ScaleDevice::quadroCompleto(const QString &texto) const
{
    const int posicao = m_parametro.PosicoesInicioPeso;
    const int tamanho = m_parametro.TamanhoString;
    if (posicao <= 0 || tamanho <= 0)
        return !texto.isEmpty();
    // Line ends are not part of the string the weight is read from.
    qsizetype comprimento = texto.size() - texto.count(QLatin1Char('\r')) - texto.count(QLatin1Char('\n'));
    return comprimento >= qsizetype(posicao) + tamanho - 1;
}

void ScaleDevice::alimenta(const QByteArray &dados)
{
    if (dados.isEmpty())
        return;
    const QList<QByteArray> quadros = m_pacote->frame(dados);
    QString novo;
    for (qsizetype i = quadros.size() - 1; i >= 0 && novo.isEmpty(); --i) {
        const QString texto = QString::fromLatin1(quadros.at(i));
        if (quadroCompleto(texto))
            novo = texto;
    }
    if (novo.isEmpty())
        return;
    m_ouvida = true;
    if (m_vigiando)
        m_silencio.start();
    if (m_perdida) {
        m_perdida = false;
        m_reconexao.stop();
        qCInfo(lcScale) << "scale back";
        emit recuperada();
    }
    emit quadro(novo);
}

void ScaleDevice::le(const QString &texto)
{
    m_parser->processarString(texto);
    emit peso(m_parser->Peso(), m_parser->PesoEstavel());
}

void ScaleDevice::silencio()
{
    // Strings may be waiting behind a long handler of the station: they are not silence.
    leLinha();
    if (m_silencio.isActive())
        return;
    perde();
}

// Read before the port or the connection is closed, which clears what went wrong.
QString ScaleDevice::motivoDaPerda() const
{
    if (m_porta->error() != QSerialPort::NoError)
        return m_porta->errorString();
    if (m_cliente->error() != QAbstractSocket::UnknownSocketError)
        return m_cliente->errorString();
    if (rede() && m_cliente->state() == QAbstractSocket::UnconnectedState)
        return QStringLiteral("connection closed");
    return QStringLiteral("no string for %1 ms").arg(m_silencio.interval());
}

void ScaleDevice::perde()
{
    if (!m_vigiando || m_perdida)
        return;
    m_perdida = true;
    qCWarning(lcScale).noquote() << "scale lost:" << motivoDaPerda();
    m_silencio.stop();
    if (m_porta->isOpen())
        m_porta->close();
    if (m_cliente->state() != QAbstractSocket::UnconnectedState)
        m_cliente->abort();
    m_pacote->clear();
    m_reconexao.start();
    emit perdida();
}

void ScaleDevice::reabre()
{
    if (!m_perdida)
        return;
    if (serial()) {
        // A line that is open again waits for its strings; one that is still missing is tried later.
        if (!m_porta->isOpen()) {
            AvisoDispositivo ignorado;
            AbrePortaBalanca(m_porta, m_parametro, &ignorado);
        }
    } else if (rede()) {
        // A connection made since the last try gets one more interval to send its first string.
        if (m_cliente->state() == QAbstractSocket::ConnectedState && std::exchange(m_conectouAgora, false))
            return;
        m_cliente->abort();
        m_cliente->connectToHost(m_parametro.balancaIP, quint16(m_parametro.balancaIpPorta));
    }
    m_ouvida = false;
}
