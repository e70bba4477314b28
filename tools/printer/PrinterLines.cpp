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

bool TcpPrinterLine::listen(const QHostAddress &address, quint16 port)
{
    return m_server.listen(address, port);
}

void TcpPrinterLine::accept()
{
    while (QTcpSocket *socket = m_server.nextPendingConnection()) {
        m_pending.insert(socket, Pending{{}, QDateTime::currentDateTime(), {}});
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { read(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] { finish(socket); });
        read(socket);
    }
}

void TcpPrinterLine::read(QTcpSocket *socket)
{
    auto it = m_pending.find(socket);
    if (it == m_pending.end())
        return;
    const QByteArray chunk = socket->readAll();
    it->bytes.append(chunk);
    for (int n = it->status.feed(chunk); n > 0; --n)
        socket->write(hostStatusReply());
    // Sent now: a host that closes its side after the query still gets the answer.
    socket->flush();
}

void TcpPrinterLine::finish(QTcpSocket *socket)
{
    read(socket);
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
