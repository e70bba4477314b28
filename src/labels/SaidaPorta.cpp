#include "SaidaPorta.h"

#include "DeploymentSettings.h"
#include "DeviceMap.h"

#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QHostAddress>
#include <QHostInfo>
#include <QSettings>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <termios.h>
#include <unistd.h>

ConfiguracaoImpressao ConfiguracaoImpressao::carrega()
{
    ConfiguracaoImpressao c;
    // A file others could change would open their folders to the station's print files.
    const QString arquivo = DeploymentSettings::usablePath();
    if (arquivo.isEmpty())
        return c;
    QSettings ini(arquivo, QSettings::IniFormat);
    ini.beginGroup(QStringLiteral("printing"));
    c.paginaCodigoAnsi = ini.value(QStringLiteral("ansi_codepage"), c.paginaCodigoAnsi).toString().trimmed();
    const QString pastas = ini.value(QStringLiteral("file_folders")).toStringList().join(QLatin1Char(':'));
    for (const QString &p : pastas.split(QLatin1Char(':'), Qt::SkipEmptyParts))
        c.pastasArquivo << p.trimmed();
    c.esperaMs = qBound(100, ini.value(QStringLiteral("wait_ms"), c.esperaMs).toInt(), kEsperaMaximaRotaMs);
    return c;
}

namespace {
// A wait is cut into slices this long, so a route sees the module's end within one.
constexpr int kFatiaMs = 100;
QAtomicInteger<bool> g_rotasEncerradas = false;
thread_local const PrazoRota *t_prazoAtual = nullptr;
} // namespace

void EncerraRotasImpressao(bool encerradas)
{
    g_rotasEncerradas.storeRelease(encerradas);
}

bool RotasImpressaoEncerradas()
{
    return g_rotasEncerradas.loadAcquire();
}

PrazoRota::PrazoRota(int esperaMs) : m_prazo(qMax(esperaMs, 0)), m_anterior(t_prazoAtual)
{
    // A route inside a route (a spooler call of a port) ends when the outer one does, at the latest.
    if (m_anterior && m_anterior->m_prazo < m_prazo)
        m_prazo = m_anterior->m_prazo;
    t_prazoAtual = this;
}

PrazoRota::~PrazoRota()
{
    t_prazoAtual = m_anterior;
}

int PrazoRota::restaMs() const
{
    return RotasImpressaoEncerradas() ? 0 : int(m_prazo.remainingTime());
}

int PrazoRota::fatiaMs() const
{
    return qMin(restaMs(), kFatiaMs);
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

// A parallel printer (lp) or a USB printer (usb/lp, the first 16 minors of the USB major).
bool ehImpressora(const struct stat &st)
{
    constexpr unsigned kMajorLp = 6;
    constexpr unsigned kMajorUsb = 180;
    constexpr unsigned kMinoresUsbLp = 16;
    const unsigned maior = major(st.st_rdev);
    return maior == kMajorLp || (maior == kMajorUsb && minor(st.st_rdev) < kMinoresUsbLp);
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
        d.pastaPermitida = pastaPermitida(QFileInfo(mapeado).absoluteFilePath(), configuracao.pastasArquivo);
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
        d.pastaPermitida = true;
    }
    return d;
}

QString ChavePorta(const QString &porta, const DestinoPorta &destino)
{
    switch (destino.tipo) {
    case DestinoPorta::Tcp:
        return QStringLiteral("tcp://%1:%2").arg(destino.host.toLower()).arg(destino.porta);
    case DestinoPorta::Recusado:
        // Refused when it is opened: it shares its thread with nothing.
        return QStringLiteral("refused:") + porta.trimmed();
    default:
        break;
    }
    const QFileInfo info(destino.caminho);
    const QString canonico = info.canonicalFilePath();
    return canonico.isEmpty() ? info.absoluteFilePath() : canonico;
}

SaidaPorta::SaidaPorta(int esperaMs) : m_prazo(esperaMs) {}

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
    // Only an allowed folder gets new files; nothing is created in /dev for a device that is not there.
    const QByteArray caminho = QFile::encodeName(destino.caminho);
    int flags = O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC | O_NOFOLLOW;
    if (destino.tipo == DestinoPorta::Arquivo)
        flags |= O_CREAT | O_TRUNC;
    m_fd = ::open(caminho.constData(), flags, 0640);
    // A map entry may lead through a link (/dev/serial/by-id/...), but only to a device: checked below,
    // before anything is written.
    const bool porLink = m_fd < 0 && errno == ELOOP && destino.tipo == DestinoPorta::Mapeado;
    if (porLink)
        m_fd = ::open(caminho.constData(), flags & ~O_NOFOLLOW);
    if (m_fd < 0) {
        m_erro = erroSistema();
        return false;
    }
    struct stat st{};
    if (::fstat(m_fd, &st) != 0) {
        m_erro = erroSistema();
        return false;
    }
    if (!aceitaAberto(destino, st, porLink))
        return false;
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

// What was opened, judged on the open descriptor so that nothing swapped in meanwhile is written.
bool SaidaPorta::aceitaAberto(const DestinoPorta &destino, const struct stat &st, bool porLink)
{
    // A typed device is a printer or a serial line (a tty): not /dev/null, which would take every label.
    if (destino.tipo == DestinoPorta::Dispositivo && !(S_ISCHR(st.st_mode) && (ehImpressora(st) || ::isatty(m_fd)))) {
        m_erro = QStringLiteral("refused: %1 is neither a printer nor a serial line").arg(destino.caminho);
        return false;
    }
    if (porLink && !S_ISCHR(st.st_mode)) {
        m_erro = QStringLiteral("refused: the device-map entry %1 is a link that does not lead to a device").arg(destino.caminho);
        return false;
    }
    if (destino.tipo == DestinoPorta::Mapeado && S_ISREG(st.st_mode) && !destino.pastaPermitida) {
        m_erro = QStringLiteral("refused: the device-map entry %1 is a file outside the allowed folders (printing/file_folders)").arg(destino.caminho);
        return false;
    }
    return true;
}

bool SaidaPorta::abreTcp(const DestinoPorta &destino)
{
    const QHostAddress literal(destino.host);
    const QList<QHostAddress> enderecos = literal.isNull() ? resolveNoPrazo(destino.host) : QList<QHostAddress>{literal};
    if (enderecos.isEmpty())
        return false;
    for (const QHostAddress &endereco : enderecos) {
        const int fd = conectaNoPrazo(endereco, destino.porta);
        if (fd < 0) {
            if (m_prazo.esgotado())
                break;
            continue;
        }
        m_tcp = std::make_unique<QTcpSocket>();
        if (m_tcp->setSocketDescriptor(fd))
            return true;
        m_erro = m_tcp->errorString();
        m_tcp.reset();
        ::close(fd);
    }
    return false;
}

// The printer's host name is looked up within the route's wait: a name server that does not answer
// holds the route no longer than a printer that does not. The lookup runs on Qt's resolver threads;
// one given up is abandoned there and its answer dropped. Routes run on their port's thread, where
// nothing else waits for this thread's events.
QList<QHostAddress> SaidaPorta::resolveNoPrazo(const QString &host)
{
    QEventLoop espera;
    std::optional<QList<QHostAddress>> enderecos;
    const int pedido = QHostInfo::lookupHost(host, &espera, [&](const QHostInfo &info) {
        enderecos = info.addresses();
        espera.quit();
    });
    QTimer fatia;
    fatia.setSingleShot(true);
    QObject::connect(&fatia, &QTimer::timeout, &espera, &QEventLoop::quit);
    while (!enderecos) {
        const int ms = m_prazo.fatiaMs();
        if (ms <= 0) {
            QHostInfo::abortHostLookup(pedido);
            m_erro = QStringLiteral("the printer's host name was not resolved in time");
            return {};
        }
        fatia.start(ms);
        espera.exec();
    }
    if (enderecos->isEmpty())
        m_erro = QStringLiteral("no address for the printer's host");
    return *enderecos;
}

// The connection is made here rather than by the socket, which gives up a connection whose wait ran
// out: the slices watch it, so the module's end is seen while a printer does not answer.
int SaidaPorta::conectaNoPrazo(const QHostAddress &endereco, quint16 porta)
{
    sockaddr_storage alvo{};
    socklen_t tamanho = 0;
    if (endereco.protocol() == QAbstractSocket::IPv6Protocol) {
        auto *a = reinterpret_cast<sockaddr_in6 *>(&alvo);
        a->sin6_family = AF_INET6;
        a->sin6_port = htons(porta);
        const Q_IPV6ADDR bytes = endereco.toIPv6Address();
        std::memcpy(&a->sin6_addr, &bytes, sizeof bytes);
        tamanho = sizeof *a;
    } else {
        auto *a = reinterpret_cast<sockaddr_in *>(&alvo);
        a->sin_family = AF_INET;
        a->sin_port = htons(porta);
        a->sin_addr.s_addr = htonl(endereco.toIPv4Address());
        tamanho = sizeof *a;
    }
    const int fd = ::socket(alvo.ss_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        m_erro = erroSistema();
        return -1;
    }
    if (::connect(fd, reinterpret_cast<sockaddr *>(&alvo), tamanho) != 0 && errno != EINPROGRESS) {
        m_erro = erroSistema();
        ::close(fd);
        return -1;
    }
    for (;;) {
        const int fatia = m_prazo.fatiaMs();
        if (fatia <= 0) {
            m_erro = QStringLiteral("the printer did not answer in time");
            ::close(fd);
            return -1;
        }
        pollfd p{fd, POLLOUT, 0};
        const int n = ::poll(&p, 1, fatia);
        if (n > 0)
            break;
        if (n < 0 && errno != EINTR) {
            m_erro = erroSistema();
            ::close(fd);
            return -1;
        }
    }
    int falha = 0;
    socklen_t tamanhoFalha = sizeof falha;
    if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &falha, &tamanhoFalha) != 0 || falha != 0) {
        m_erro = QString::fromLocal8Bit(std::strerror(falha ? falha : errno));
        ::close(fd);
        return -1;
    }
    return fd;
}

bool SaidaPorta::escreve(const QByteArray &dados)
{
    if (m_fd >= 0)
        return escreveDescritor(dados);
    if (!m_tcp)
        return false;
    if (m_tcp->write(dados) != dados.size())
        return false;
    while (m_tcp->bytesToWrite() > 0) {
        const int fatia = m_prazo.fatiaMs();
        if (fatia <= 0 || m_tcp->state() != QAbstractSocket::ConnectedState) {
            m_erro = QStringLiteral("the printer did not take the bytes in time");
            return false;
        }
        m_tcp->waitForBytesWritten(fatia);
    }
    return true;
}

// A device that takes nothing (a serial line nobody reads, a printer off line) fails after the wait.
bool SaidaPorta::escreveDescritor(const QByteArray &dados)
{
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
        const int fatia = m_prazo.fatiaMs();
        if (fatia <= 0 || (::poll(&p, 1, fatia) < 0 && errno != EINTR)) {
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
        // What a device never took is dropped, so closing it does not wait for the device to drain.
        if (m_prazo.esgotado() && ::isatty(m_fd))
            ::tcflush(m_fd, TCOFLUSH);
        ok = ::close(m_fd) == 0;
        if (!ok)
            m_erro = erroSistema();
        m_fd = -1;
    }
    if (m_tcp) {
        m_tcp->disconnectFromHost();
        while (m_tcp->state() != QAbstractSocket::UnconnectedState) {
            const int fatia = m_prazo.fatiaMs();
            if (fatia <= 0) {
                m_erro = QStringLiteral("the printer did not close the connection in time");
                m_tcp->abort();
                ok = false;
                break;
            }
            m_tcp->waitForDisconnected(fatia);
        }
        m_tcp.reset();
    }
    return ok;
}
