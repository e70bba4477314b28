#include "PacketFramer.h"

#include <QIODevice>

PacketFramer::PacketFramer(QObject *parent) : QObject(parent) {}

void PacketFramer::setComPort(QIODevice *device)
{
    if (m_readConnection)
        disconnect(m_readConnection);
    m_device = device;
    clear();
    if (device)
        m_readConnection = connect(device, &QIODevice::readyRead, this, &PacketFramer::readDevice);
}

void PacketFramer::setStartString(const QString &text)
{
    m_start = text.toLatin1();
    clear();
}

void PacketFramer::setStopString(const QString &text)
{
    m_stop = text.toLatin1();
    clear();
}

void PacketFramer::clear()
{
    m_buffer.clear();
    m_inPacket = false;
}

void PacketFramer::readDevice()
{
    if (m_device)
        feed(m_device->readAll());
}

void PacketFramer::feed(const QByteArray &data)
{
    const QList<QByteArray> packets = frame(data);
    for (const QByteArray &p : packets)
        emit packet(QString::fromLatin1(p));
}

QByteArray PacketFramer::finish(QByteArray raw, bool hasStart, bool hasStop) const
{
    if (m_includeStrings)
        return raw;
    if (hasStart)
        raw.remove(0, m_start.size());
    if (hasStop)
        raw.chop(m_stop.size());
    return raw;
}

QList<QByteArray> PacketFramer::frame(const QByteArray &data)
{
    QList<QByteArray> packets;
    if (m_start.isEmpty() && m_stop.isEmpty()) {
        if (!data.isEmpty())
            packets.append(data);
        return packets;
    }
    m_buffer.append(data);

    // pos is where the unconsumed bytes begin; the buffer is compacted once at the end, so a long read
    // holding many packets costs one pass.
    qsizetype pos = 0;
    for (;;) {
        if (!m_start.isEmpty() && !m_inPacket) {
            const qsizetype at = m_buffer.indexOf(m_start, pos);
            if (at < 0) {
                // Keep what may be the beginning of a start text split over two reads.
                pos = qMax(pos, m_buffer.size() - (m_start.size() - 1));
                break;
            }
            pos = at;
            m_inPacket = true;
        }
        const qsizetype from = pos + m_start.size();

        if (m_stop.isEmpty()) {
            const qsizetype next = m_buffer.indexOf(m_start, from);
            if (next < 0)
                break;
            packets.append(finish(m_buffer.mid(pos, next - pos), true, false));
            pos = next;
            continue;
        }

        const qsizetype stop = m_buffer.indexOf(m_stop, from);
        if (!m_start.isEmpty()) {
            // A new start before the stop cuts the frame short, unless a stop not yet complete may
            // still begin before it (a start text that is part of the stop text).
            const qsizetype restart = m_buffer.indexOf(m_start, from);
            const bool stopMayPrecede = stop < 0 && restart >= m_buffer.size() - m_stop.size() + 1;
            if (restart >= 0 && (stop < 0 || restart < stop) && !stopMayPrecede) {
                pos = restart;
                continue;
            }
        }
        if (stop < 0)
            break;
        const qsizetype end = stop + m_stop.size();
        packets.append(finish(m_buffer.mid(pos, end - pos), !m_start.isEmpty(), true));
        pos = end;
        m_inPacket = false;
    }
    // A read that ends on a packet's end (the usual case) leaves nothing: no copy of the rest.
    if (pos >= m_buffer.size())
        m_buffer.truncate(0); // keeps its capacity for the next read
    else
        m_buffer.remove(0, pos);

    if (m_buffer.size() > m_maxBufferSize) {
        // A packet that never ends: drop it, keeping only what may begin the next start or stop text.
        const qsizetype keep = qMax(m_start.size(), m_stop.size()) - 1;
        m_buffer.remove(0, m_buffer.size() - keep);
        m_inPacket = false;
    }
    return packets;
}
