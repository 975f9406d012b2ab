/*
 * Lets a test run one connection in a worker thread and look afterwards at the signals it gave.
 * The recorder turns each signal it listens to into an event in a single list, which its queries
 * then filter. Create the recorder before the thread wrapper, since the wrapper starts the
 * connection at once and earlier signals would be missed.
 */
#include "linkharness.h"

#include "link/connectioninterface.h"
#include "link/serialconnection.h"

#include <QThread>

LinkRecorder::LinkRecorder(ConnectionInterface* connection)
{
    connect(connection, &ConnectionInterface::dataSent, this,
        [this](const QString& type, const QByteArray& data) { add(QStringLiteral("dataSent"), type, data); });
    connect(connection, &ConnectionInterface::dataReceived, this,
        [this](const QString& type, const QByteArray& data) { add(QStringLiteral("dataReceived"), type, data); });
    connect(connection, &ConnectionInterface::errorOccurred, this, [this](const QString& type, const QString& error) {
        add(QStringLiteral("errorOccurred"), type, QByteArray(), error);
    });
    connect(connection, &ConnectionInterface::connected, this, [this] { add(QStringLiteral("connected")); });
    connect(connection, &ConnectionInterface::disconnected, this, [this] { add(QStringLiteral("disconnected")); });
    connect(connection, &ConnectionInterface::peerAddrReady, this,
        [this](const QString& peer) { add(QStringLiteral("peerAddrReady"), QString(), QByteArray(), peer); });
    // openError exists on serial connections alone, so other kinds skip this step.
    if (auto* serial = qobject_cast<SerialConnection*>(connection))
        connect(serial, &SerialConnection::openError, this, [this] { add(QStringLiteral("openError")); });
}

QStringList LinkRecorder::names() const
{
    QStringList result;
    for (const Event& event : m_events)
        result << event.name;
    return result;
}

QList<QByteArray> LinkRecorder::blocks() const
{
    QList<QByteArray> result;
    for (const Event& event : named(QStringLiteral("dataReceived")))
        result << event.data;
    return result;
}

QList<LinkRecorder::Event> LinkRecorder::named(const QString& name) const
{
    QList<Event> result;
    for (const Event& event : m_events)
        if (event.name == name)
            result << event;
    return result;
}

void LinkRecorder::add(const QString& name, const QString& type, const QByteArray& data, const QString& text)
{
    m_events.append({ name, type, data, text });
}

LinkThread::LinkThread(ConnectionInterface* connection)
    : m_connection(connection)
    , m_thread(new QThread)
{
    // Moved before the thread starts, so that start() runs in the worker. Qt refuses to move an
    // object that has a parent.
    connection->moveToThread(m_thread);
    QObject::connect(m_thread, &QThread::started, connection, &ConnectionInterface::start);
    m_thread->start();
}

LinkThread::~LinkThread()
{
    // The order matters: stop() needs the worker's event loop, so it comes before quit(), and the
    // connection is deleted here once wait() has shown that the worker ended.
    stop();
    m_thread->quit();
    m_thread->wait();
    delete m_connection;
    delete m_thread;
}

void LinkThread::send(const QByteArray& data)
{
    ConnectionInterface* connection = m_connection;
    // Returns at once; the lambda holds its own copy of the data until the worker gets to it.
    QMetaObject::invokeMethod(
        connection, [connection, data] { connection->sendData(data); }, Qt::QueuedConnection);
}

void LinkThread::sendAndWait(const QByteArray& data)
{
    ConnectionInterface* connection = m_connection;
    // Must not be called from the worker itself, which would then wait for itself forever.
    QMetaObject::invokeMethod(
        connection, [connection, data] { connection->sendData(data); }, Qt::BlockingQueuedConnection);
}

void LinkThread::stop()
{
    // Without a running thread nobody would serve the blocking call and it would never return. The
    // destructor comes here too, so a connection may be stopped twice.
    if (m_thread->isRunning())
        QMetaObject::invokeMethod(
            m_connection, [this] { m_connection->stop(); }, Qt::BlockingQueuedConnection);
}
