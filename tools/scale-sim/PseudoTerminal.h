#pragma once

#include <QByteArray>
#include <QString>

// The master side of a pseudo-terminal pair: a serial line whose other end (the slave device) a
// program opens as it would a real port. Raw mode, non-blocking.
class PseudoTerminal
{
public:
    PseudoTerminal();
    ~PseudoTerminal();
    PseudoTerminal(const PseudoTerminal &) = delete;
    PseudoTerminal &operator=(const PseudoTerminal &) = delete;

    bool isOpen() const { return m_master >= 0; }
    QString errorString() const { return m_error; }
    QString slavePath() const { return m_slavePath; }
    int masterDescriptor() const { return m_master; }

    // Bytes written now; what the line cannot take at the moment is dropped, as on a wire.
    qint64 write(const QByteArray &bytes);
    // What the other end sent, without waiting.
    QByteArray readAvailable();

private:
    int m_master = -1;
    QString m_slavePath;
    QString m_error;
};
