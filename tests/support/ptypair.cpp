/*
 * Opens a raw pseudo-terminal pair and moves bytes through its master side, which is set
 * non-blocking so that poll() does the waiting. read() builds on waitForReadable() and
 * readAvailable(), looping until enough bytes or the deadline. After a failed open or
 * closeMaster() the master is -1, which makes reads return nothing and writes return false.
 */
#include "support/ptypair.h"

#include <QElapsedTimer>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

PtyPair::PtyPair()
{
    char name[256] = {};
    termios raw {};
    cfmakeraw(&raw);
    if (::openpty(&m_master, &m_slave, name, &raw, nullptr) != 0) {
        m_error = QString::fromLocal8Bit(std::strerror(errno));
        m_master = m_slave = -1;
        return;
    }
    ::fcntl(m_master, F_SETFL, ::fcntl(m_master, F_GETFL) | O_NONBLOCK);
    m_devicePath = QString::fromLocal8Bit(name);
}

PtyPair::~PtyPair()
{
    closeMaster();
    if (m_slave >= 0)
        ::close(m_slave);
}

bool PtyPair::write(const QByteArray& data)
{
    qint64 done = 0;
    while (m_master >= 0 && done < data.size()) {
        const ssize_t n = ::write(m_master, data.constData() + done, size_t(data.size() - done));
        if (n > 0) {
            // One write may take just part of the data, so the next round goes on from this
            // offset.
            done += n;
        } else if (n < 0 && errno == EAGAIN) {
            // The terminal's buffer is full: wait up to 100 ms for room, then try again.
            pollfd p { m_master, POLLOUT, 0 };
            ::poll(&p, 1, 100);
        } else if (errno != EINTR) {
            return false;
        }
    }
    return m_master >= 0 && done == data.size();
}

bool PtyPair::waitForReadable(int timeoutMs)
{
    if (m_master < 0)
        return false;
    pollfd p { m_master, POLLIN, 0 };
    int rc;
    do {
        rc = ::poll(&p, 1, timeoutMs);
    } while (rc < 0 && errno == EINTR);
    return rc > 0 && (p.revents & POLLIN);
}

QByteArray PtyPair::readAvailable()
{
    QByteArray data;
    char chunk[4096];
    while (m_master >= 0) {
        const ssize_t n = ::read(m_master, chunk, sizeof(chunk));
        // Ends the loop on an empty buffer as well as on end of file or an error; the caller gets
        // what came before.
        if (n <= 0)
            break;
        data.append(chunk, int(n));
    }
    return data;
}

QByteArray PtyPair::read(int expected, int timeoutMs)
{
    QByteArray data;
    QElapsedTimer clock;
    clock.start();
    while (data.size() < expected) {
        // The time left shrinks each round, so bytes that trickle in cannot stretch the total
        // wait. The result may hold more than expected, since everything available is taken.
        const qint64 left = timeoutMs - clock.elapsed();
        if (left <= 0 || !waitForReadable(int(left)))
            break;
        data += readAvailable();
    }
    return data;
}

void PtyPair::closeMaster()
{
    if (m_master >= 0)
        ::close(m_master);
    m_master = -1;
}
