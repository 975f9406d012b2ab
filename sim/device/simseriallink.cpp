/*
 * Carries bytes between a terminal and a SimSession. open() configures the descriptor first and
 * creates the session and the read notifier last, so the handlers find both in place. Incoming
 * chunks go to the session, and its replies come back through write(). With pacing on, each
 * direction queues its chunks with the time their last byte is through, and a single-shot timer
 * wakes for the front one; with pacing off, bytes pass straight on.
 */
#include "sim/device/simseriallink.h"

#include "sim/device/simdevice.h"
#include "sim/device/simframelog.h"
#include "sim/device/simsession.h"

#include <QDebug>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

namespace {
speed_t speedOf(int baud)
{
    switch (baud) {
    case 9600:
        return B9600;
    case 19200:
        return B19200;
    case 38400:
        return B38400;
    case 57600:
        return B57600;
    case 115200:
        return B115200;
    // B0 marks an unsupported rate; makeRaw() then leaves the port's speed as it is, since setting
    // B0 would ask for a hang-up.
    default:
        return B0;
    }
}

bool makeRaw(int fd, int baud)
{
    termios t;
    if (tcgetattr(fd, &t) != 0)
        return false;
    cfmakeraw(&t);
    // CLOCAL ignores the modem control lines, so a missing carrier does not matter. The next step
    // leaves one stop bit, no parity and no hardware flow control.
    t.c_cflag |= CLOCAL | CREAD;
    t.c_cflag &= ~(CSTOPB | PARENB | CRTSCTS);
    const speed_t speed = speedOf(baud);
    if (speed != B0) {
        cfsetispeed(&t, speed);
        cfsetospeed(&t, speed);
    }
    return tcsetattr(fd, TCSANOW, &t) == 0;
}
} // namespace

SimSerialLink::SimSerialLink(SimDevice* device, const QString& tag, QObject* parent)
    : QObject(parent)
    , m_device(device)
    , m_tag(tag)
{
    m_clock.start();
    m_rxTimer.setSingleShot(true);
    m_rxTimer.setTimerType(Qt::PreciseTimer);
    m_txTimer.setSingleShot(true);
    m_txTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_rxTimer, &QTimer::timeout, this, &SimSerialLink::deliverDue);
    connect(&m_txTimer, &QTimer::timeout, this, &SimSerialLink::sendDue);
}

SimSerialLink::~SimSerialLink()
{
    if (m_fd >= 0)
        ::close(m_fd);
    if (m_slaveFd >= 0)
        ::close(m_slaveFd);
}

bool SimSerialLink::open(const QString& path, int baudRate, QString* error)
{
    // lineTime() divides by this, so a zero or negative rate falls back to 9600.
    m_baudRate = baudRate > 0 ? baudRate : 9600;
    if (path.isEmpty()) {
        m_fd = posix_openpt(O_RDWR | O_NOCTTY);
        if (m_fd < 0 || grantpt(m_fd) != 0 || unlockpt(m_fd) != 0) {
            *error = QStringLiteral("cannot create a pseudo-terminal: %1").arg(QString::fromLocal8Bit(strerror(errno)));
            return false;
        }
        // ptsname() returns a static buffer, so the path is copied at once. The slave can be
        // opened only after grantpt() and unlockpt().
        m_path = QString::fromLocal8Bit(ptsname(m_fd));
        m_slaveFd = ::open(ptsname(m_fd), O_RDWR | O_NOCTTY);
        // Raw on the slave side: no echo of our replies, no line editing of the tool's bytes.
        if (m_slaveFd < 0 || !makeRaw(m_slaveFd, baudRate)) {
            *error = QStringLiteral("cannot set up %1: %2").arg(m_path, QString::fromLocal8Bit(strerror(errno)));
            return false;
        }
    } else {
        m_path = path;
        m_fd = ::open(path.toLocal8Bit().constData(), O_RDWR | O_NOCTTY);
        if (m_fd < 0 || !makeRaw(m_fd, baudRate)) {
            *error = QStringLiteral("cannot open %1: %2").arg(path, QString::fromLocal8Bit(strerror(errno)));
            return false;
        }
    }
    m_session = new SimSession(m_device, SimSession::Transport::Serial, m_tag, this);
    connect(m_session, &SimSession::writeBytes, this, &SimSerialLink::write);
    m_notifier = new QSocketNotifier(m_fd, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &SimSerialLink::onReadable);
    qInfo().noquote() << m_tag << "serial port" << m_path;
    return true;
}

void SimSerialLink::onReadable()
{
    char buffer[4096];
    const ssize_t n = ::read(m_fd, buffer, sizeof buffer);
    if (n <= 0) {
        // A lasting error would make the notifier fire again and again, so it is turned off.
        if (n < 0 && errno != EAGAIN && errno != EINTR) {
            qWarning().noquote() << m_tag << "read failed:" << strerror(errno) << "- serial port closed";
            m_notifier->setEnabled(false);
        }
        return;
    }
    const QByteArray bytes(buffer, int(n));
    if (m_device->isRestarting()) {
        SimFrameLog::received(bytes);
        qInfo().noquote() << m_tag << "restarting, ignored:" << QString::fromLatin1(bytes.toHex(' ').toUpper());
        return;
    }
    if (!m_paced) {
        m_session->receive(bytes);
        return;
    }
    m_incoming.append({ lineTime(&m_rxFreeAt, bytes.size()), bytes });
    deliverDue();
}

// An idle line starts from now, a busy one from *freeAt. At 9600 baud 96 bytes take 96 * 10 *
// 1000000 / 9600 = 100000 microseconds; with now at 100000 and the line busy until 150000, they
// end at 250000.
qint64 SimSerialLink::lineTime(qint64* freeAt, int bytes)
{
    // Microseconds on the device's clock; 10 bit times per byte.
    const qint64 now = m_clock.nsecsElapsed() / 1000;
    *freeAt = qMax(now, *freeAt) + qint64(bytes) * 10 * 1000000 / m_baudRate;
    return *freeAt;
}

void SimSerialLink::deliverDue()
{
    const qint64 now = m_clock.nsecsElapsed() / 1000;
    while (!m_incoming.isEmpty() && m_incoming.first().first <= now)
        m_session->receive(m_incoming.takeFirst().second);
    // Rounded up to whole milliseconds: 1500 microseconds give 2 ms. Rounding down would wake the
    // timer before the chunk is due.
    if (!m_incoming.isEmpty())
        m_rxTimer.start(int((m_incoming.first().first - now + 999) / 1000));
}

void SimSerialLink::sendDue()
{
    const qint64 now = m_clock.nsecsElapsed() / 1000;
    // Queued times never decrease, so checking the front is enough and replies keep their order.
    while (!m_outgoing.isEmpty() && m_outgoing.first().first <= now)
        writeNow(m_outgoing.takeFirst().second);
    if (!m_outgoing.isEmpty())
        m_txTimer.start(int((m_outgoing.first().first - now + 999) / 1000));
}

void SimSerialLink::write(const QByteArray& bytes)
{
    if (!m_paced) {
        writeNow(bytes);
        return;
    }
    m_outgoing.append({ lineTime(&m_txFreeAt, bytes.size()), bytes });
    sendDue();
}

void SimSerialLink::writeNow(const QByteArray& bytes)
{
    // One contiguous write per reply: the tool ends a block after 100 ms of silence.
    int done = 0;
    while (done < bytes.size()) {
        // write() may take only part of the bytes, so the loop goes on from done; an interrupted
        // call is repeated, any other error drops the rest of the reply.
        const ssize_t n = ::write(m_fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            qWarning().noquote() << m_tag << "write failed:" << strerror(errno);
            return;
        }
        done += int(n);
    }
}
