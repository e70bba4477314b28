#include "ScaleDevice.h"

#include "DeviceLog.h"

#include <QScopeGuard>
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

    m_sonda = new SondaPortaSerial(m_porta, this);
    connect(m_sonda, &SondaPortaSerial::concluida, this, &ScaleDevice::deteccaoConcluida);

    m_espera.setSingleShot(true);
    connect(&m_espera, &QTimer::timeout, this, &ScaleDevice::lePendente);
    m_verificacao.setSingleShot(true);
    m_verificacao.setInterval(kEsperaConexaoBalancaIPMs);
    connect(&m_verificacao, &QTimer::timeout, this, &ScaleDevice::verificaConexao);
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
        // Connected within the check's wait: the check is passed now, whatever becomes of the line later.
        if (m_verificacao.isActive()) {
            m_verificacao.stop();
            verificaConexao();
        }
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
    m_sonda->cancela(); // before the port it listens on goes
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
    TBalanca &b = m_balanca;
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

void ScaleDevice::abre()
{
    fecha();
    m_abrindo = true;
    if (serial()) {
        AvisoDispositivo falha;
        AbrePortaBalanca(m_porta, m_parametro, &falha);
        avisa(falha);
        // The search answers later, through deteccaoConcluida.
        if (m_abrindo && m_sonda->DetectaPortaSerialBalanca(m_parametro))
            return;
    } else if (rede()) {
        AvisoDispositivo falha;
        AbrePortaBalanca(m_cliente, m_parametro, &falha);
        avisa(falha);
        if (m_abrindo) {
            m_verificacao.start();
            return;
        }
    }
    concluiAbertura();
}

void ScaleDevice::avisa(const AvisoDispositivo &falha)
{
    if (falha)
        emit aviso(falha);
}

void ScaleDevice::verificaConexao()
{
    AvisoDispositivo falha;
    VerificaConexaoBalancaIP(m_cliente, &falha);
    avisa(falha);
    concluiAbertura();
}

void ScaleDevice::deteccaoConcluida(const QString &portaNova, const AvisoDispositivo &falha)
{
    if (!portaNova.isEmpty())
        emit portaEncontrada(portaNova);
    // Storing the port may have ended with the station closing the device.
    if (!m_abrindo)
        return;
    avisa(falha);
    concluiAbertura();
}

// Whatever was framed while the line was being opened or searched is not a reading.
void ScaleDevice::concluiAbertura()
{
    if (!m_abrindo)
        return;
    m_abrindo = false;
    m_pacote->clear();
    m_ouvida = false;
    m_vigiando = aberta();
    emit aberturaConcluida();
}

void ScaleDevice::fecha()
{
    m_abrindo = false;
    m_vigiando = false;
    m_perdida = false;
    m_sonda->cancela();
    m_verificacao.stop();
    m_silencio.stop();
    m_reconexao.stop();
    m_espera.stop();
    m_pendente.clear();
    FechaPorta(m_porta);
    FechaPorta(m_cliente);
    m_pacote->clear();
}

void ScaleDevice::limpaEntrada()
{
    if (m_porta->isOpen())
        m_porta->clear();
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
    guarda(novo);
}

void ScaleDevice::guarda(const QString &texto)
{
    m_pendente = texto;
    const int espera = qBound(0, m_parametro.TempoEspera, kEsperaMaximaMs);
    if (espera == 0 && !m_entregando) {
        lePendente();
        return;
    }
    if (!m_espera.isActive())
        m_espera.start(espera);
}

void ScaleDevice::lePendente()
{
    if (m_entregando || m_pendente.isNull())
        return;
    const QString texto = std::exchange(m_pendente, QString());
    if (m_querPeso && !m_querPeso())
        return;
    m_entregando = true;
    const auto fim = qScopeGuard([this] {
        m_entregando = false;
        if (!m_pendente.isNull() && !m_espera.isActive())
            m_espera.start(0);
    });
    le(texto);
}

void ScaleDevice::le(const QString &texto)
{
    m_balanca.processarString(texto);
    emit peso(m_balanca.Peso(), m_balanca.PesoEstavel());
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
    m_espera.stop();
    m_pendente.clear();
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
