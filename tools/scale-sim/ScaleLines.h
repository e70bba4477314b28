#pragma once

#include "PseudoTerminal.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QTcpServer>

class QTcpSocket;

// The indicator's TCP side: it listens, and every connected client gets every byte.
class TcpScaleLine : public QObject
{
    Q_OBJECT
public:
    explicit TcpScaleLine(QObject *parent = nullptr);
    ~TcpScaleLine() override;

    bool listen(const QHostAddress &address, quint16 port);
    QString errorString() const { return m_server.errorString(); }
    quint16 port() const { return m_server.serverPort(); }
    QHostAddress address() const { return m_server.serverAddress(); }
    int clientCount() const { return int(m_clients.size()); }

    void send(const QByteArray &bytes);

signals:
    void clientsChanged(int count);

private:
    void accept();

    QTcpServer m_server;
    QList<QPointer<QTcpSocket>> m_clients;
};

// The indicator's serial side: a pseudo-terminal whose slave device stands for the COM port.
class PtyScaleLine : public QObject
{
    Q_OBJECT
public:
    explicit PtyScaleLine(QObject *parent = nullptr);

    bool isOpen() const { return m_pty.isOpen(); }
    QString errorString() const { return m_pty.errorString(); }
    QString devicePath() const { return m_pty.slavePath(); }

    void send(const QByteArray &bytes);

private:
    PseudoTerminal m_pty;
};
