#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>


// Cuts the byte stream of a serial device into packets between a start text and a stop text, however
// the reads happen to be fragmented. Bytes are 8-bit text (Latin-1), as the devices send them.
//
//  - start and stop: bytes before a start are dropped; a packet runs from a start to the first stop
//    after it. A start arriving before the stop means the frame was cut short: it is dropped and the
//    packet begins again at the new start.
//  - start only: a packet runs from one start to just before the next start.
//  - stop only: a packet is everything up to and including the next stop.
//  - neither: whatever a read delivers is one packet.
// With includeStrings the packet keeps its start and stop texts, otherwise they are cut off. A packet
// that grows past maxBufferSize without ending is dropped.
class PacketFramer : public QObject
{
    Q_OBJECT
public:
    explicit PacketFramer(QObject *parent = nullptr);

    // The device whose reads this framer takes (the packet component's port). Null detaches.
    void setComPort(QIODevice *device);
    QIODevice *comPort() const { return m_device; }

    QString startString() const { return QString::fromLatin1(m_start); }
    void setStartString(const QString &text);
    QString stopString() const { return QString::fromLatin1(m_stop); }
    void setStopString(const QString &text);
    bool includeStrings() const { return m_includeStrings; }
    void setIncludeStrings(bool include) { m_includeStrings = include; }
    qsizetype maxBufferSize() const { return m_maxBufferSize; }
    void setMaxBufferSize(qsizetype size) { m_maxBufferSize = qMax<qsizetype>(size, 1); }

    // Takes bytes and returns the packets they complete, without emitting anything.
    QList<QByteArray> frame(const QByteArray &data);
    // Takes bytes and emits packet() for each packet they complete.
    void feed(const QByteArray &data);
    // Forgets a packet in progress.
    void clear();
    qsizetype bufferedSize() const { return m_buffer.size(); }

signals:
    void packet(const QString &str);

private:
    void readDevice();
    QByteArray finish(QByteArray raw, bool hasStart, bool hasStop) const;

    QPointer<QIODevice> m_device;
    QMetaObject::Connection m_readConnection;
    QByteArray m_start;
    QByteArray m_stop;
    bool m_includeStrings = false;
    qsizetype m_maxBufferSize = 64 * 1024;
    QByteArray m_buffer;
    bool m_inPacket = false;
};
