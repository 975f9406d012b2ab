#include "link/connectioninterface.h"

#include <QDebug>

#include <sys/syscall.h>
#include <unistd.h>

ConnectionInterface::ConnectionInterface(QObject* parent)
    : QObject(parent)
{
}

ConnectionInterface::~ConnectionInterface() = default;

void ConnectionInterface::start()
{
    logThread("Starting connection in thread");
}

void ConnectionInterface::stop()
{
    logThread("Stopping connection in thread");
}

void ConnectionInterface::logThread(const char* what)
{
    const auto tid = static_cast<qulonglong>(::syscall(SYS_gettid));
    qDebug() << what << Qt::hex << Qt::showbase << tid;
}

void ConnectionInterface::reportDisconnected()
{
    if (m_disconnectReported)
        return;
    m_disconnectReported = true;
    emit disconnected();
}
