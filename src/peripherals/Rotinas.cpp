#include "Rotinas.h"

#include "DeviceLog.h"
#include "DeviceMap.h"
#include "PacketFramer.h"
#include "PortIni.h"

#include <QDir>
#include <QSerialPort>
#include <QSettings>
#include <QTcpSocket>
#include <QTimer>
#include <QFileInfo>
#include <QMutex>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>
#include <QCoreApplication>

namespace {

QString kAdvertencia() { return QCoreApplication::translate("Rotinas", ".:: Advertência ::."); }
QString kAviso() { return QCoreApplication::translate("Rotinas", "Aviso"); }
const QString kArquivoPortas = QStringLiteral("PORT.INI");
const char *const kPropriedadePorta = "Port";
const char *const kPropriedadeHost = "Host";

// ---------------------------------------------------------------------------------------------------
// Serial settings
// ---------------------------------------------------------------------------------------------------

const QList<qint32> kVelocidadesBalanca = {110, 300, 600, 1200, 2400, 4800, 9600, 14400, 19200, 38400, 56000, 57600, 115200, 128000, 256000};
const QList<qint32> kVelocidadesLeitor = {2400, 4800, 9600, 14400, 19200, 38400};

void aplicaLinha(QSerialPort *porta, qint32 velocidade, const QList<qint32> &velocidades, qint32 bitsDados, double bitsParada,
                 TParidadePeriferico par, TControleFluxo fluxo)
{
    if (velocidades.contains(velocidade))
        porta->setBaudRate(velocidade);
    if (bitsDados >= 5 && bitsDados <= 8)
        porta->setDataBits(QSerialPort::DataBits(bitsDados));
    if (bitsParada == 1)
        porta->setStopBits(QSerialPort::OneStop);
    else if (bitsParada == 1.5)
        porta->setStopBits(QSerialPort::OneAndHalfStop);
    else
        porta->setStopBits(QSerialPort::TwoStop);
    switch (par) {
    case ppNenhum: porta->setParity(QSerialPort::NoParity); break;
    case ppPar: porta->setParity(QSerialPort::EvenParity); break;
    case ppImpar: porta->setParity(QSerialPort::OddParity); break;
    case ppMarca: porta->setParity(QSerialPort::MarkParity); break;
    case ppEspaco: porta->setParity(QSerialPort::SpaceParity); break;
    }
    switch (fluxo) {
    case cfNenhum: porta->setFlowControl(QSerialPort::NoFlowControl); break;
    case cfHardware: porta->setFlowControl(QSerialPort::HardwareControl); break;
    case cfSoftware: porta->setFlowControl(QSerialPort::SoftwareControl); break;
    }
}

// Empty when the file belongs in the temporary folder and the station has none of its own.
QString arquivoPortas(const QString &pasta, const QString &arquivo)
{
    const QString base = pasta.trimmed().isEmpty() ? PastaTemporaria() : pasta;
    return base.isEmpty() ? QString() : QDir(base).filePath(arquivo);
}

QString textoParidade(QSerialPort::Parity p)
{
    switch (p) {
    case QSerialPort::EvenParity: return QStringLiteral("Even");
    case QSerialPort::OddParity: return QStringLiteral("Odd");
    case QSerialPort::MarkParity: return QStringLiteral("Mark");
    case QSerialPort::SpaceParity: return QStringLiteral("Space");
    default: return QStringLiteral("None");
    }
}

QString textoBitsParada(QSerialPort::StopBits s)
{
    switch (s) {
    case QSerialPort::OneAndHalfStop: return QStringLiteral("1.5");
    case QSerialPort::TwoStop: return QStringLiteral("2");
    default: return QStringLiteral("1");
    }
}

QString textoFluxo(QSerialPort::FlowControl f)
{
    switch (f) {
    case QSerialPort::HardwareControl: return QStringLiteral("Hardware");
    case QSerialPort::SoftwareControl: return QStringLiteral("Software");
    default: return QStringLiteral("None");
    }
}

// ---------------------------------------------------------------------------------------------------
// Warnings
// ---------------------------------------------------------------------------------------------------

void informa(AvisoDispositivo *aviso, AvisoDispositivo::Tipo tipo, const QString &texto)
{
    if (aviso)
        *aviso = AvisoDispositivo{tipo, texto};
}

QString textoPortaInexistente(const QString &porta)
{
    return QCoreApplication::translate("Rotinas", "Porta de Comunicação parametrizada \"") + porta + QCoreApplication::translate("Rotinas", "\" não existe ou está indisponível.");
}

void avisaDispositivoDesconhecido(AvisoDispositivo *aviso)
{
    informa(aviso, AvisoDispositivo::DispositivoDesconhecido,
            QCoreApplication::translate("Rotinas", "Dispositivo desconhecido.\rEntre em contato com o suporte técnico!"));
}

// The port settings file may point the station at any device: it is taken only when it is a plain file
// of the station's own user that nobody else may write. A missing file is fine (nothing to read).
bool arquivoPortasConfiavel(const QString &caminho, AvisoDispositivo *aviso)
{
    struct stat st {};
    if (::lstat(QFile::encodeName(caminho).constData(), &st) != 0)
        return true;
    const bool proprio = S_ISREG(st.st_mode) && st.st_uid == ::geteuid();
    const bool soDoDono = (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
    if (proprio && soDoDono)
        return true;
    informa(aviso, AvisoDispositivo::ArquivoPortasRecusado,
            QCoreApplication::translate("Rotinas", "O arquivo de configuração de portas \"") + QDir::toNativeSeparators(caminho)
                + QCoreApplication::translate("Rotinas", "\" foi ignorado: ele pertence a outro usuário ou pode ser alterado por outros usuários."));
    return false;
}


bool abreSerial(QSerialPort *porta)
{
    if (!porta->open(QIODevice::ReadWrite))
        return false;
    porta->clear(QSerialPort::AllDirections);
    return true;
}

} // namespace

// ---------------------------------------------------------------------------------------------------

QString AvisoDispositivo::titulo() const
{
    return tipo == BalancaNaoLocalizada ? kAviso() : kAdvertencia();
}

namespace {

// A folder of the station's own user that nobody else may enter; false when it is not (another user's,
// a link, not a folder) and cannot be made so.
bool pastaPrivada(const QString &pasta)
{
    if (!QDir().mkpath(pasta))
        return false;
    struct stat st {};
    const QByteArray nativo = QFile::encodeName(pasta);
    if (::lstat(nativo.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid())
        return false;
    return (st.st_mode & 0777) == 0700 || ::chmod(nativo.constData(), 0700) == 0;
}

// The last resort when every usual folder is someone else's: one made now under a name nobody can
// foresee (mkdtemp makes it the user's alone), kept for the rest of the process. Empty when even that
// cannot be made: the station then has no temporary folder rather than one others may enter.
QString pastaUnica()
{
    static QMutex mutex;
    static QString feita;
    const QMutexLocker trava(&mutex);
    if (!feita.isEmpty() && pastaPrivada(feita))
        return feita;
    QByteArray modelo = QFile::encodeName(QStringLiteral("/tmp/KELDA-%1-XXXXXX").arg(::geteuid()));
    feita = ::mkdtemp(modelo.data()) ? QFile::decodeName(modelo) : QString();
    return feita;
}

} // namespace

QString PastaTemporaria()
{
    QString base = QDir::tempPath();
    if (base.isEmpty())
        base = QStringLiteral("/tmp");
    // The temporary folder is shared by every user of the machine: a TORVALEN left there by someone else
    // is not used; the station's user gets a folder of its own beside it.
    QString pasta = QDir(base).filePath(QStringLiteral("TORVALEN"));
    if (!pastaPrivada(pasta))
        pasta = QDir(base).filePath(QStringLiteral("TORVALEN-") + QString::number(::geteuid()));
    if (!pastaPrivada(pasta))
        pasta = QStringLiteral("/tmp/KELDA-") + QString::number(::geteuid());
    if (!pastaPrivada(pasta))
        pasta = pastaUnica();
    return pasta.isEmpty() ? QString() : pasta + QLatin1Char('/');
}

QString PortaComponente(const QSerialPort *componente)
{
    const QVariant nome = componente->property(kPropriedadePorta);
    if (nome.isValid())
        return nome.toString();
    return componente->portName();
}

void DefinePortaComponente(QSerialPort *componente, const QString &nomePorta)
{
    componente->setProperty(kPropriedadePorta, nomePorta);
    componente->setPortName(DeviceMap::devicePath(nomePorta));
}

QString HostCliente(const QTcpSocket *cliente)
{
    const QVariant host = cliente->property(kPropriedadeHost);
    return host.isValid() ? host.toString() : cliente->peerName();
}

int PortaCliente(const QTcpSocket *cliente)
{
    const QVariant porta = cliente->property(kPropriedadePorta);
    return porta.isValid() ? porta.toInt() : int(cliente->peerPort());
}

void DefineEnderecoCliente(QTcpSocket *cliente, const QString &host, int porta)
{
    cliente->setProperty(kPropriedadeHost, host);
    cliente->setProperty(kPropriedadePorta, porta);
}

bool PortaSerialExiste(const QString &nomePorta)
{
    const QString caminho = DeviceMap::devicePath(nomePorta);
    if (caminho.isEmpty())
        return false;
    // The same exclusive open the port components make: a device held by any of them (lock file) or
    // opened exclusively by another program is busy, and busy counts as absent.
    QSerialPort sonda;
    sonda.setPortName(caminho);
    if (!sonda.open(QIODevice::ReadWrite))
        return false;
    sonda.close();
    return true;
}

namespace {

bool abreBalancaSerial(QSerialPort *porta, const TParametrizacaoPeriferico &parametro, AvisoDispositivo *aviso)
{
    try {
        if (parametro.Parametrizado) {
            DefinePortaComponente(porta, parametro.PortaComunicacao);
            aplicaLinha(porta, parametro.BitsSegundos, kVelocidadesBalanca, parametro.BitsDados, parametro.BitsParada,
                        parametro.Paridade, parametro.ControleFluxo);
        } else {
            LeConfiguracaoPorta(porta, QString(), kArquivoPortas, aviso);
        }
        if (parametro.PortaComunicacao.isEmpty())
            return false;
        if (PortaSerialExiste(parametro.PortaComunicacao))
            return abreSerial(porta);
        informa(aviso, AvisoDispositivo::PortaIndisponivel, textoPortaInexistente(parametro.PortaComunicacao));
    } catch (...) {
        qCWarning(lcScale).noquote() << "scale port not opened:" << caughtReason();
    }
    return false;
}

void abreBalancaRede(QTcpSocket *cliente, const TParametrizacaoPeriferico &parametro, AvisoDispositivo *aviso)
{
    // The old connection is dropped at once; the new one completes while events go on being handled.
    cliente->abort();
    DefineEnderecoCliente(cliente, parametro.balancaIP, parametro.balancaIpPorta);
    auto falha = [&](const QString &erro) {
        informa(aviso, AvisoDispositivo::FalhaAberturaRede,
                QCoreApplication::translate("Rotinas", "Não foi possível abrir a porta de comunicação \"") + parametro.balancaIP + QLatin1Char(':')
                    + QString::number(parametro.balancaIpPorta) + QLatin1Char('\r') + erro);
    };
    // A port outside the TCP range is refused as it stands, never wrapped round to another port.
    if (parametro.balancaIpPorta < 1 || parametro.balancaIpPorta > 65535) {
        falha(QCoreApplication::translate("Rotinas", "Porta TCP fora do intervalo de 1 a 65535."));
        return;
    }
    cliente->connectToHost(parametro.balancaIP, quint16(parametro.balancaIpPorta));
    // A connection that fails at once (a socket that cannot even be created) is reported here; one that
    // fails later leaves the client inactive for VerificaConexaoBalancaIP.
    if (cliente->state() == QAbstractSocket::UnconnectedState && cliente->error() != QAbstractSocket::UnknownSocketError)
        falha(cliente->errorString());
}

} // namespace

bool AbrePortaBalanca(QObject *componente, TParametrizacaoPeriferico parametro, AvisoDispositivo *aviso)
{
    PastaTemporaria();
    FechaPorta(componente);
    if (auto *porta = qobject_cast<QSerialPort *>(componente))
        return abreBalancaSerial(porta, parametro, aviso);
    if (auto *cliente = qobject_cast<QTcpSocket *>(componente)) {
        abreBalancaRede(cliente, parametro, aviso);
        return false;
    }
    avisaDispositivoDesconhecido(aviso);
    return false;
}

bool AbrePortaLeitor(QObject *componente, PacketFramer *pacote, TParametrizacaoPeriferico parametro, AvisoDispositivo *aviso)
{
    PastaTemporaria();
    FechaPorta(componente);

    auto *porta = qobject_cast<QSerialPort *>(componente);
    if (!porta) {
        avisaDispositivoDesconhecido(aviso);
        return false;
    }

    QString portaLeitor;
    if (!parametro.Parametrizado) {
        if (!LeConfiguracaoPorta(porta, QString(), kArquivoPortas, aviso))
            return false;
        portaLeitor = PortaComponente(porta);
    } else {
        portaLeitor = parametro.PortaComunicacaoLeitor;
    }
    if (!PortaSerialExiste(portaLeitor)) {
        informa(aviso, AvisoDispositivo::PortaIndisponivel, textoPortaInexistente(portaLeitor));
        return false;
    }

    try {
        if (parametro.Parametrizado) {
            DefinePortaComponente(porta, portaLeitor);
            aplicaLinha(porta, parametro.BitsSegundosLeitor, kVelocidadesLeitor, parametro.BitsDadosLeitor,
                        parametro.BitsParadaLeitor, parametro.ParidadeLeitor, parametro.ControleFluxoLeitor);
        }
        if (!pacote)
            return false;
        pacote->setComPort(porta);
        pacote->setStartString(parametro.StringInicioLeitor);
        pacote->setStopString(parametro.StringFimLeitor);
        return abreSerial(porta);
    } catch (...) {
        qCWarning(lcReader).noquote() << "reader port not opened:" << caughtReason();
        return false;
    }
}

void FechaPorta(QObject *componente)
{
    if (auto *porta = qobject_cast<QSerialPort *>(componente)) {
        if (!porta->isOpen())
            return;
        try {
            GravaConfiguracaoPorta(porta, QString(), kArquivoPortas);
        } catch (...) {
            qCWarning(lcPorts).noquote() << "port settings not saved on close:" << caughtReason();
        }
        porta->clear(QSerialPort::AllDirections);
        porta->close();
        return;
    }
    if (auto *cliente = qobject_cast<QTcpSocket *>(componente)) {
        // Also a connection still under way: the scale is being closed either way.
        if (cliente->state() != QAbstractSocket::UnconnectedState)
            cliente->abort();
    }
}

bool GravaConfiguracaoPorta(QSerialPort *componente, const QString &pasta, const QString &arquivo, AvisoDispositivo *aviso)
{
    try {
        const QString caminho = arquivoPortas(pasta, arquivo);
        if (caminho.isEmpty() || !arquivoPortasConfiavel(caminho, aviso))
            return false;
        QSettings ini(caminho, QSettings::IniFormat);
        ini.beginGroup(componente->objectName());
        ini.setValue(QStringLiteral("Port"), PortaComponente(componente));
        const qint32 velocidade = componente->baudRate();
        if (kVelocidadesBalanca.contains(velocidade)) {
            ini.setValue(QStringLiteral("BaudRate"), QString::number(velocidade));
            ini.remove(QStringLiteral("CustomBaudRate"));
        } else {
            ini.setValue(QStringLiteral("BaudRate"), QStringLiteral("Custom"));
            ini.setValue(QStringLiteral("CustomBaudRate"), QString::number(velocidade));
        }
        ini.setValue(QStringLiteral("StopBits"), textoBitsParada(componente->stopBits()));
        ini.setValue(QStringLiteral("DataBits"), QString::number(int(componente->dataBits())));
        ini.setValue(QStringLiteral("Parity"), textoParidade(componente->parity()));
        ini.setValue(QStringLiteral("FlowControl"), textoFluxo(componente->flowControl()));
        ini.endGroup();
        ini.sync();
        return ini.status() == QSettings::NoError;
    } catch (...) {
        qCWarning(lcPorts).noquote() << "port settings not written:" << caughtReason();
        return false;
    }
}

bool LeConfiguracaoPorta(QSerialPort *componente, const QString &pasta, const QString &arquivo, AvisoDispositivo *aviso)
{
    const QString caminho = arquivoPortas(pasta, arquivo);
    if (caminho.isEmpty() || !arquivoPortasConfiavel(caminho, aviso))
        return false;
    QFile f(caminho);
    // A missing file leaves the component as it is.
    if (f.open(QIODevice::ReadOnly))
        LeConfiguracaoPortaTexto(componente, f.read(kTamanhoMaximoArquivoPortas));
    return true;
}

void LeConfiguracaoPortaTexto(QSerialPort *componente, const QByteArray &conteudo)
{
    const ConfiguracaoPortaIni c = LeConfiguracaoPortaIni(conteudo, componente->objectName());
    if (c.porta)
        DefinePortaComponente(componente, *c.porta);
    if (c.velocidade)
        componente->setBaudRate(*c.velocidade);
    if (c.bitsParada)
        componente->setStopBits(*c.bitsParada);
    if (c.bitsDados)
        componente->setDataBits(*c.bitsDados);
    if (c.paridade)
        componente->setParity(*c.paridade);
    if (c.fluxo)
        componente->setFlowControl(*c.fluxo);
}

bool VerificaConexaoBalancaIP(QTcpSocket *cliente, AvisoDispositivo *aviso)
{
    if (cliente->state() == QAbstractSocket::ConnectedState)
        return true;
    informa(aviso, AvisoDispositivo::RedeIndisponivel,
            textoPortaInexistente(HostCliente(cliente) + QLatin1Char(':') + QString::number(PortaCliente(cliente))));
    return false;
}

// ---------------------------------------------------------------------------------------------------
// Scale port search
// ---------------------------------------------------------------------------------------------------

SondaPortaSerial::SondaPortaSerial(QSerialPort *componente, QObject *parent) : QObject(parent), m_componente(componente)
{
    m_relogio.setInterval(kIntervaloLeituraMs);
    connect(&m_relogio, &QTimer::timeout, this, &SondaPortaSerial::le);
}

SondaPortaSerial::~SondaPortaSerial()
{
    cancela();
}

void SondaPortaSerial::LePortaSerial(const QString &nomePorta)
{
    solta();
    m_componente->close();
    DefinePortaComponente(m_componente, nomePorta);
    if (!m_componente->open(QIODevice::ReadWrite)) {
        termina(QString());
        return;
    }
    // The probe reads the device itself: a packet component attached to the port must not take the
    // bytes first, and an error of the line is the probe's answer, not a lost scale.
    m_sinaisBloqueados = m_componente->blockSignals(true);
    m_ouvindo = true;
    m_leituras = 0;
    m_relogio.start();
}

bool SondaPortaSerial::DetectaPortaSerialBalanca(const TParametrizacaoPeriferico &parametro)
{
    if (parametro.detectar_porta_serial != 1)
        return false;
    m_detectando = true;
    m_indice = 0;
    m_portaConfigurada = parametro.PortaComunicacao;
    LePortaSerial(PortaComponente(m_componente));
    return true;
}

void SondaPortaSerial::cancela()
{
    m_detectando = false;
    solta();
}

void SondaPortaSerial::solta()
{
    m_relogio.stop();
    if (!m_ouvindo)
        return;
    m_ouvindo = false;
    if (m_componente)
        m_componente->blockSignals(m_sinaisBloqueados);
}

void SondaPortaSerial::le()
{
    const QSerialPort::SerialPortError erro = m_componente->error();
    if (erro == QSerialPort::ReadError || erro == QSerialPort::ResourceError) {
        termina(QString());
        return;
    }
    const QByteArray lido = m_componente->read(1024);
    if (!lido.isEmpty()) {
        termina(QString::fromLatin1(lido));
        return;
    }
    if (++m_leituras >= kLeiturasPorPorta)
        termina(QString());
}

void SondaPortaSerial::termina(const QString &texto)
{
    solta();
    emit lida(texto);
    if (m_detectando)
        proxima(texto);
}

void SondaPortaSerial::proxima(const QString &texto)
{
    if (!texto.isEmpty()) {
        m_detectando = false;
        // A port of the loop is stored when it is not the one the settings already name; the component's
        // own port answering stores nothing.
        const QString encontrada = m_indice > 0 ? PortaComponente(m_componente) : QString();
        emit concluida(encontrada != m_portaConfigurada ? encontrada : QString(), AvisoDispositivo());
        return;
    }
    if (m_indice >= kUltimaPorta) {
        m_detectando = false;
        // No scale anywhere: the last probed port is not the scale's and is not kept open.
        m_componente->close();
        emit concluida(QString(), AvisoDispositivo{AvisoDispositivo::BalancaNaoLocalizada,
                                                   QCoreApplication::translate("Rotinas", "Atenção! Balança não localizada! Verifique se a Balança está ligada e "
                                                                  "conectada na Estação de Trabalho!!")});
        return;
    }
    ++m_indice;
    LePortaSerial(QStringLiteral("COM") + QString::number(m_indice));
}
