/*
 * Gives links their common behaviour: start and stop assert that they run in the object's own
 * thread and log the thread id, and reportDisconnected lets the disconnected signal out once.
 */
#include "link/connectioninterface.h"

#include "platform/systemthreadid.h"

#include <QDebug>
#include <QThread>

ConnectionInterface::ConnectionInterface(QObject* parent)
    : QObject(parent)
{
}

ConnectionInterface::~ConnectionInterface() = default;

void ConnectionInterface::start()
{
    assertOwnThread();
    logThread("Starting connection in thread");
}

void ConnectionInterface::stop()
{
    assertOwnThread();
    logThread("Stopping connection in thread");
}

void ConnectionInterface::assertOwnThread() const
{
    Q_ASSERT_X(
        QThread::currentThread() == thread(), "ConnectionInterface", "a link slot runs outside the link's own thread");
}

bool ConnectionInterface::blockIsFull(const QByteArray& block, const QElapsedTimer& collecting, int timeCapMs)
{
    // Either limit ends the block: the time cap also closes one that grows too slowly to reach
    // kMaxBlockBytes.
    return block.size() >= kMaxBlockBytes || collecting.hasExpired(timeCapMs);
}

void ConnectionInterface::logThread(const char* what)
{
    qDebug() << what << Qt::hex << Qt::showbase << qulonglong(currentSystemThreadId());
}

void ConnectionInterface::reportDisconnected()
{
    if (m_disconnectReported)
        return;
    // Set before the emit, so that a directly connected slot leading back here does not emit a
    // second time.
    m_disconnectReported = true;
    emit disconnected();
}
