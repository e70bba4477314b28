#include "PrinterLines.h"

#include <QSocketNotifier>
#include <QTcpSocket>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

QByteArray hostStatusReply()
{
    return QByteArrayLiteral("\x02" "030,0,0,1218,000,0,0,0,000,0,0,0" "\x03\r\n"
                             "\x02" "000,0,0,0,1,2,6,0,00000000,1,000" "\x03\r\n"
                             "\x02" "1234,0" "\x03\r\n");
}

int StatusQueryScanner::feed(const QByteArray &bytes)
{
    QByteArray window = m_tail + bytes;
    int found = 0;
    qsizetype from = 0;
    qsizetype at;
    while ((at = window.indexOf("~HS", from)) >= 0) {
        ++found;
        from = at + 3;
    }
    // Keep what could be the start of a query cut by the read.
    const qsizetype keep = qMin<qsizetype>(2, window.size() - from);
    m_tail = window.right(keep);
    return found;
}

TcpPrinterLine::TcpPrinterLine(QObject *parent) : QObject(parent)
{
    connect(&m_server, &QTcpServer::newConnection, this, &TcpPrinterLine::accept);
}

// The server's sockets go with it: none of them may call back into a line being taken apart.
TcpPrinterLine::~TcpPrinterLine()
{
    for (auto it = m_pending.cbegin(); it != m_pending.cend(); ++it) {
        it.key()->disconnect(this);
        it->idle->disconnect(this);
    }
}

bool TcpPrinterLine::listen(const QHostAddress &address, quint16 port)
{
    return m_server.listen(address, port);
}

void TcpPrinterLine::accept()
{
    while (QTcpSocket *socket = m_server.nextPendingConnection()) {
        if (m_pending.size() >= m_limits.maxConnections) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        // Bytes the printer has not taken stay with the host, not in the printer's memory.
        socket->setReadBufferSize(64 * 1024);
        auto *idle = new QTimer(socket);
        idle->setSingleShot(true);
        idle->setInterval(m_limits.idleMs);
        connect(idle, &QTimer::timeout, this, [this, socket] { close(socket); });
        idle->start();
        m_pending.insert(socket, Pending{{}, QDateTime::currentDateTime(), {}, idle, false});
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { read(socket); });
        // Taken up again, outside the write that drained the replies, once the host reads them.
        connect(socket, &QTcpSocket::bytesWritten, this, [this, socket] {
            if (m_pending.contains(socket) && m_pending[socket].paused && socket->bytesToWrite() <= m_limits.maxPendingReplyBytes)
                QMetaObject::invokeMethod(socket, [this, socket] { read(socket); }, Qt::QueuedConnection);
        });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] { finish(socket); });
        read(socket);
    }
}

void TcpPrinterLine::read(QTcpSocket *socket)
{
    auto it = m_pending.find(socket);
    if (it == m_pending.end())
        return;
    // A host that does not read its status replies is not read either, until it does.
    it->paused = socket->state() == QAbstractSocket::ConnectedState && socket->bytesToWrite() > m_limits.maxPendingReplyBytes;
    if (it->paused)
        return;
    const qint64 room = m_limits.maxJobBytes - it->bytes.size();
    const QByteArray chunk = socket->read(qMax<qint64>(0, room));
    if (!chunk.isEmpty())
        it->idle->start();
    it->bytes.append(chunk);
    for (int n = it->status.feed(chunk); n > 0; --n)
        socket->write(hostStatusReply());
    // Sent now: a host that closes its side after the query still gets the answer.
    socket->flush();
    if (it->bytes.size() >= m_limits.maxJobBytes)
        close(socket);
}

// The printer ends the connection: what came so far is the job.
void TcpPrinterLine::close(QTcpSocket *socket)
{
    if (!m_pending.contains(socket))
        return;
    const Pending job = m_pending.take(socket);
    const QString source = QStringLiteral("tcp %1").arg(socket->peerAddress().toString());
    socket->abort();
    socket->deleteLater();
    if (!job.bytes.isEmpty())
        emit jobReceived(job.bytes, job.arrival, source);
}

void TcpPrinterLine::finish(QTcpSocket *socket)
{
    auto it = m_pending.find(socket);
    if (it == m_pending.end())
        return;
    // The host is gone: what it sent and the printer had not taken yet is still part of the job.
    it->bytes.append(socket->read(qMax<qint64>(0, m_limits.maxJobBytes - it->bytes.size())));
    const Pending job = m_pending.take(socket);
    socket->deleteLater();
    if (!job.bytes.isEmpty())
        emit jobReceived(job.bytes, job.arrival, QStringLiteral("tcp %1").arg(socket->peerAddress().toString()));
}

PtyPrinterLine::PtyPrinterLine(int quietMs, QObject *parent) : QObject(parent)
{
    if (!m_pty.isOpen())
        return;
    m_keepOpen = ::open(m_pty.slavePath().toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (m_keepOpen < 0)
        m_error = QString::fromLocal8Bit(std::strerror(errno));
    m_notifier = new QSocketNotifier(m_pty.masterDescriptor(), QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &PtyPrinterLine::read);
    m_quiet.setSingleShot(true);
    m_quiet.setInterval(quietMs);
    connect(&m_quiet, &QTimer::timeout, this, &PtyPrinterLine::finish);
}

PtyPrinterLine::~PtyPrinterLine()
{
    if (m_keepOpen >= 0)
        ::close(m_keepOpen);
}

void PtyPrinterLine::read()
{
    const QByteArray chunk = m_pty.readAvailable();
    if (chunk.isEmpty())
        return;
    if (m_bytes.isEmpty())
        m_arrival = QDateTime::currentDateTime();
    m_bytes.append(chunk);
    for (int n = m_status.feed(chunk); n > 0; --n)
        m_pty.write(hostStatusReply());
    m_quiet.start();
}

void PtyPrinterLine::finish()
{
    const QByteArray bytes = std::exchange(m_bytes, {});
    if (!bytes.isEmpty())
        emit jobReceived(bytes, m_arrival, QStringLiteral("pty %1").arg(m_pty.slavePath()));
}
