#include "ScaleLines.h"

#include <QTcpSocket>

TcpScaleLine::TcpScaleLine(QObject *parent) : QObject(parent)
{
    connect(&m_server, &QTcpServer::newConnection, this, &TcpScaleLine::accept);
}

TcpScaleLine::~TcpScaleLine()
{
    // The clients belong to the server; they go first, without telling a list that is going too.
    const QList<QPointer<QTcpSocket>> clients = m_clients;
    m_clients.clear();
    for (const QPointer<QTcpSocket> &client : clients) {
        if (!client)
            continue;
        client->disconnect(this);
        delete client.data();
    }
}

bool TcpScaleLine::listen(const QHostAddress &address, quint16 port)
{
    return m_server.listen(address, port);
}

void TcpScaleLine::accept()
{
    while (QTcpSocket *client = m_server.nextPendingConnection()) {
        m_clients.append(client);
        connect(client, &QTcpSocket::disconnected, this, [this, client] {
            m_clients.removeAll(client);
            client->deleteLater();
            emit clientsChanged(clientCount());
        });
        // The indicator ignores what a client sends.
        connect(client, &QTcpSocket::readyRead, client, [client] { client->readAll(); });
        emit clientsChanged(clientCount());
    }
}

void TcpScaleLine::send(const QByteArray &bytes)
{
    for (const QPointer<QTcpSocket> &client : std::as_const(m_clients)) {
        if (client && client->state() == QAbstractSocket::ConnectedState)
            client->write(bytes);
    }
}

PtyScaleLine::PtyScaleLine(QObject *parent) : QObject(parent) {}

void PtyScaleLine::send(const QByteArray &bytes)
{
    m_pty.write(bytes);
    // Whatever the station writes back is read and dropped, so it never fills the line.
    m_pty.readAvailable();
}
