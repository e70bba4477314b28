/*
 * Opens the master of a pseudo-terminal pair, publishes the path of its slave device and moves raw
 * bytes over it. The constructor either completes every step or leaves m_master at -1 with an
 * error text. The other methods test that descriptor first, so on an object that failed to open,
 * write returns -1 and readAvailable returns nothing.
 */
#include "PseudoTerminal.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

PseudoTerminal::PseudoTerminal(Options options)
{
    const int fd = posix_openpt(O_RDWR | O_NOCTTY | (options.testFlag(NonBlocking) ? O_NONBLOCK : 0));
    if (fd < 0) {
        m_error = QString::fromLocal8Bit(std::strerror(errno));
        return;
    }
    if (grantpt(fd) != 0 || unlockpt(fd) != 0) {
        m_error = QString::fromLocal8Bit(std::strerror(errno));
        ::close(fd);
        return;
    }
    const char *name = ptsname(fd);
    if (!name) {
        m_error = QString::fromLocal8Bit(std::strerror(errno));
        ::close(fd);
        return;
    }
    // Raw from the start: no echo of what we send back to us, no line editing, until a reader
    // opens the device and sets its own line.
    termios tio{};
    if (options.testFlag(Raw) && tcgetattr(fd, &tio) == 0) {
        cfmakeraw(&tio);
        tcsetattr(fd, TCSANOW, &tio);
    }
    // Stored only once every step has worked: the early returns close fd themselves, and the
    // destructor must find -1 then and not close it again.
    m_master = fd;
    m_slavePath = QString::fromLocal8Bit(name);
}

PseudoTerminal::~PseudoTerminal()
{
    if (m_master >= 0)
        ::close(m_master);
}

qint64 PseudoTerminal::write(const QByteArray &bytes)
{
    if (m_master < 0)
        return -1;
    qint64 done = 0;
    // One call may take only part of the bytes, so each pass resumes at done. An interrupted call
    // is repeated; any other failure, such as a full non-blocking line, ends the loop and the
    // caller gets a short count.
    while (done < bytes.size()) {
        const ssize_t n = ::write(m_master, bytes.constData() + done, size_t(bytes.size() - done));
        if (n > 0) {
            done += n;
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        break;
    }
    return done;
}

QByteArray PseudoTerminal::readAvailable()
{
    QByteArray out;
    if (m_master < 0)
        return out;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(m_master, buffer, sizeof buffer);
        if (n > 0) {
            out.append(buffer, n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        break;
    }
    return out;
}
