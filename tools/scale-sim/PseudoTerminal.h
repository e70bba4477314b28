#pragma once

#include <QByteArray>
#include <QFlags>
#include <QString>

// The master side of a pseudo-terminal pair: a serial line whose other end (the slave device) a
// program opens as it would a real port.
class PseudoTerminal
{
public:
    // How the master is set up. The simulators want it raw (no echo of what they send coming back to
    // them, no line editing, until a reader opens the device and sets its own line) and non-blocking (a
    // write never waits for a reader). Plain: the system's default line, and a write waits while the line
    // is full, as the station's tests have it: a device that is plugged in but not read yet.
    enum Option { Plain = 0x0, Raw = 0x1, NonBlocking = 0x2 };
    Q_DECLARE_FLAGS(Options, Option)

    explicit PseudoTerminal(Options options = Options(Raw | NonBlocking));
    ~PseudoTerminal();
    PseudoTerminal(const PseudoTerminal &) = delete;
    PseudoTerminal &operator=(const PseudoTerminal &) = delete;

    bool isOpen() const { return m_master >= 0; }
    QString errorString() const { return m_error; }
    QString slavePath() const { return m_slavePath; }
    int masterDescriptor() const { return m_master; }

    // Bytes written now; what a non-blocking line cannot take at the moment is dropped, as on a wire.
    qint64 write(const QByteArray &bytes);
    // Whether the line took every byte.
    bool writeAll(const QByteArray &bytes) { return write(bytes) == bytes.size(); }
    // What the other end sent, without waiting.
    QByteArray readAvailable();

private:
    int m_master = -1;
    QString m_slavePath;
    QString m_error;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(PseudoTerminal::Options)
