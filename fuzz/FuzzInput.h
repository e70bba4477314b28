#pragma once

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>

// Takes typed values off the front of the fuzzer's bytes; what is left is the payload.
class FuzzInput
{
public:
    FuzzInput(const uint8_t *data, size_t size) : m_data(data), m_size(size) {}

    bool empty() const { return m_pos >= m_size; }
    size_t remaining() const { return m_size - m_pos; }

    uint8_t byte()
    {
        return m_pos < m_size ? m_data[m_pos++] : 0;
    }
    int16_t int16()
    {
        const uint16_t lo = byte();
        const uint16_t hi = byte();
        return int16_t(uint16_t(lo | (hi << 8)));
    }
    // Up to max bytes as 8-bit text.
    QByteArray bytes(size_t max)
    {
        const size_t n = max < remaining() ? max : remaining();
        QByteArray b(reinterpret_cast<const char *>(m_data + m_pos), qsizetype(n));
        m_pos += n;
        return b;
    }
    QString latin1(size_t max) { return QString::fromLatin1(bytes(max)); }

private:
    const uint8_t *m_data;
    size_t m_size;
    size_t m_pos = 0;
};
