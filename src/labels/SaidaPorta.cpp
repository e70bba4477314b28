#include "SaidaPorta.h"

#include "DeploymentSettings.h"
#include "DeviceMap.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSettings>
#include <QTcpSocket>
#include <QUrl>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

ConfiguracaoImpressao ConfiguracaoImpressao::carrega()
{
    ConfiguracaoImpressao c;
    QSettings ini(DeploymentSettings::filePath(), QSettings::IniFormat);
    ini.beginGroup(QStringLiteral("printing"));
    c.paginaCodigoAnsi = ini.value(QStringLiteral("ansi_codepage"), c.paginaCodigoAnsi).toString().trimmed();
    const QString pastas = ini.value(QStringLiteral("file_folders")).toStringList().join(QLatin1Char(':'));
    for (const QString &p : pastas.split(QLatin1Char(':'), Qt::SkipEmptyParts))
        c.pastasArquivo << p.trimmed();
    c.esperaMs = qBound(100, ini.value(QStringLiteral("wait_ms"), c.esperaMs).toInt(), 600000);
    return c;
}

namespace {

QString erroSistema()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

DestinoPorta destinoTcp(const QString &endereco)
{
    const QUrl url(endereco);
    DestinoPorta d;
    if (!url.isValid() || url.host().isEmpty())
        return d;
    d.tipo = DestinoPorta::Tcp;
    d.host = url.host();
    d.porta = quint16(url.port(9100));
    return d;
}

// A typed name is a file only inside an allowed folder, compared after resolving both folders.
bool pastaPermitida(const QString &caminho, const QStringList &pastas)
{
    const QString pasta = QFileInfo(QFileInfo(caminho).absolutePath()).canonicalFilePath();
    if (pasta.isEmpty())
        return false;
    for (const QString &p : pastas) {
        const QString permitida = QFileInfo(p).canonicalFilePath();
        if (!permitida.isEmpty() && permitida == pasta)
            return true;
    }
    return false;
}

} // namespace

DestinoPorta ResolvePorta(const QString &porta, const ConfiguracaoImpressao &configuracao)
{
    const QString nome = porta.trimmed();
    DestinoPorta d;
    if (nome.isEmpty())
        return d;
    const QString mapeado = DeviceMap::devicePath(nome);
    if (mapeado.startsWith(QLatin1String("tcp://"), Qt::CaseInsensitive))
        return destinoTcp(mapeado);
    if (mapeado != nome) {
        d.tipo = DestinoPorta::Mapeado;
        d.caminho = mapeado;
        return d;
    }
    const QString absoluto = QFileInfo(nome).absoluteFilePath();
    struct stat st{};
    const bool existe = ::lstat(absoluto.toLocal8Bit().constData(), &st) == 0;
    if (existe && S_ISCHR(st.st_mode)) {
        d.tipo = DestinoPorta::Dispositivo;
        d.caminho = absoluto;
    } else if ((!existe || S_ISREG(st.st_mode)) && pastaPermitida(absoluto, configuracao.pastasArquivo)) {
        d.tipo = DestinoPorta::Arquivo;
        d.caminho = absoluto;
    }
    return d;
}

SaidaPorta::SaidaPorta(int esperaMs) : m_esperaMs(esperaMs) {}

SaidaPorta::~SaidaPorta()
{
    fecha();
}

bool SaidaPorta::abre(const DestinoPorta &destino)
{
    switch (destino.tipo) {
    case DestinoPorta::Tcp:
        return abreTcp(destino);
    case DestinoPorta::Mapeado:
    case DestinoPorta::Dispositivo:
    case DestinoPorta::Arquivo:
        return abreArquivo(destino);
    default:
        m_erro = QStringLiteral("refused: neither a device-map entry, a device node nor a file in an allowed folder (printing/file_folders)");
        return false;
    }
}

bool SaidaPorta::abreArquivo(const DestinoPorta &destino)
{
    // Only the settings' map may lead through a link (/dev/serial/by-id/...); only an allowed folder
    // gets new files. Nothing is created in /dev for a device that is not there.
    int flags = O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC;
    if (destino.tipo != DestinoPorta::Mapeado)
        flags |= O_NOFOLLOW;
    if (destino.tipo == DestinoPorta::Arquivo)
        flags |= O_CREAT | O_TRUNC;
    m_fd = ::open(destino.caminho.toLocal8Bit().constData(), flags, 0640);
    if (m_fd < 0) {
        m_erro = erroSistema();
        return false;
    }
    struct stat st{};
    if (::fstat(m_fd, &st) != 0) {
        m_erro = erroSistema();
        return false;
    }
    // A typed device must still be one when opened; a map entry may name a file, which is rewritten.
    if (destino.tipo == DestinoPorta::Dispositivo && !S_ISCHR(st.st_mode)) {
        m_erro = QStringLiteral("not a device");
        return false;
    }
    if (destino.tipo == DestinoPorta::Mapeado && S_ISREG(st.st_mode) && ::ftruncate(m_fd, 0) != 0) {
        m_erro = erroSistema();
        return false;
    }
    // A serial line takes the bytes as they are: no newline translation on the way out.
    termios tio{};
    if (::isatty(m_fd) && ::tcgetattr(m_fd, &tio) == 0) {
        tio.c_oflag &= ~OPOST;
        ::tcsetattr(m_fd, TCSANOW, &tio);
    }
    return true;
}

bool SaidaPorta::abreTcp(const DestinoPorta &destino)
{
    m_tcp = std::make_unique<QTcpSocket>();
    m_tcp->connectToHost(destino.host, destino.porta);
    if (m_tcp->waitForConnected(m_esperaMs))
        return true;
    m_erro = m_tcp->errorString();
    m_tcp.reset();
    return false;
}

bool SaidaPorta::escreve(const QByteArray &dados)
{
    if (m_fd >= 0)
        return escreveDescritor(dados);
    if (!m_tcp)
        return false;
    if (m_tcp->write(dados) != dados.size())
        return false;
    QElapsedTimer espera;
    espera.start();
    while (m_tcp->bytesToWrite() > 0) {
        const int resta = m_esperaMs - int(espera.elapsed());
        if (resta <= 0 || !m_tcp->waitForBytesWritten(resta)) {
            m_erro = QStringLiteral("the printer did not take the bytes in time");
            return false;
        }
    }
    return true;
}

// A device that takes nothing (a serial line nobody reads, a printer off line) fails after the wait.
bool SaidaPorta::escreveDescritor(const QByteArray &dados)
{
    QElapsedTimer espera;
    espera.start();
    qsizetype feito = 0;
    while (feito < dados.size()) {
        const ssize_t n = ::write(m_fd, dados.constData() + feito, size_t(dados.size() - feito));
        if (n > 0) {
            feito += n;
            continue;
        }
        if (n < 0 && errno != EAGAIN && errno != EINTR) {
            m_erro = erroSistema();
            return false;
        }
        pollfd p{m_fd, POLLOUT, 0};
        const int resta = m_esperaMs - int(espera.elapsed());
        if (resta <= 0 || (::poll(&p, 1, resta) <= 0 && errno != EINTR)) {
            m_erro = QStringLiteral("the device did not take the bytes in time");
            return false;
        }
    }
    return true;
}

bool SaidaPorta::fecha()
{
    bool ok = true;
    if (m_fd >= 0) {
        ok = ::close(m_fd) == 0;
        if (!ok)
            m_erro = erroSistema();
        m_fd = -1;
    }
    if (m_tcp) {
        m_tcp->disconnectFromHost();
        if (m_tcp->state() != QAbstractSocket::UnconnectedState && !m_tcp->waitForDisconnected(m_esperaMs)) {
            m_erro = QStringLiteral("the printer did not close the connection in time");
            ok = false;
        }
        m_tcp.reset();
    }
    return ok;
}
