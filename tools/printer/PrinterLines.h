#pragma once

#include "PseudoTerminal.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QTcpServer>
#include <QTimer>

class QSocketNotifier;
class QTcpSocket;

// What a ready printer answers to the host-status query ~HS: three framed status strings with no
// paper out, no pause, no error, head down and nothing waiting.
QByteArray hostStatusReply();

// Finds ~HS queries in a byte stream that may split them across reads.
class StatusQueryScanner
{
public:
    // How many queries end in these bytes.
    int feed(const QByteArray &bytes);

private:
    QByteArray m_tail;
};

// Raw jobs over TCP, as a network label printer takes them on port 9100: one connection is one job,
// kept when the host closes it.
class TcpPrinterLine : public QObject
{
    Q_OBJECT
public:
    // What one host may hold of the printer.
    struct Limits
    {
        // A job is cut here and its connection closed.
        qint64 maxJobBytes = 64 * 1024 * 1024;
        // Connections beyond these are closed as they come.
        int maxConnections = 16;
        // A connection that sends nothing for this long is closed; what it sent is a job.
        int idleMs = 60000;
        // Status replies waiting for a host that does not read them: past this, it is not read either.
        qint64 maxPendingReplyBytes = 64 * 1024;
    };

    explicit TcpPrinterLine(QObject *parent = nullptr);
    ~TcpPrinterLine() override;
    void setLimits(const Limits &limits) { m_limits = limits; }

    bool listen(const QHostAddress &address, quint16 port);
    QString errorString() const { return m_server.errorString(); }
    quint16 port() const { return m_server.serverPort(); }
    QHostAddress address() const { return m_server.serverAddress(); }

signals:
    void jobReceived(const QByteArray &bytes, const QDateTime &arrival, const QString &source);

private:
    struct Pending
    {
        QByteArray bytes;
        QDateTime arrival;
        StatusQueryScanner status;
        QTimer *idle = nullptr;
        bool paused = false;
    };

    void accept();
    void read(QTcpSocket *socket);
    void finish(QTcpSocket *socket);
    void close(QTcpSocket *socket);

    QTcpServer m_server;
    Limits m_limits;
    QHash<QTcpSocket *, Pending> m_pending;
};

// Raw jobs over a serial line: a pseudo-terminal whose device stands for the printer's COM port. A
// serial line has no end of job, so a job ends when the line has been quiet for a moment.
class PtyPrinterLine : public QObject
{
    Q_OBJECT
public:
    explicit PtyPrinterLine(int quietMs = 300, QObject *parent = nullptr);
    ~PtyPrinterLine() override;

    bool isOpen() const { return m_pty.isOpen() && m_keepOpen >= 0; }
    QString errorString() const { return m_error.isEmpty() ? m_pty.errorString() : m_error; }
    QString devicePath() const { return m_pty.slavePath(); }

signals:
    void jobReceived(const QByteArray &bytes, const QDateTime &arrival, const QString &source);

private:
    void read();
    void finish();

    PseudoTerminal m_pty;
    // Our own hold on the device: without it the line hangs up whenever the host closes it.
    int m_keepOpen = -1;
    QSocketNotifier *m_notifier = nullptr;
    QTimer m_quiet;
    QByteArray m_bytes;
    QDateTime m_arrival;
    StatusQueryScanner m_status;
    QString m_error;
};
