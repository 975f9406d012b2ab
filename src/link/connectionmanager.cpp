/*
 * Runs each link in a worker thread and maps its id to link, thread and registration number.
 * Adding a link moves it across, wires its signals and starts the thread; sends travel as queued
 * calls and so run in the link's thread in the order made. Data and disconnects come back queued
 * to the manager's thread, which alone touches the map, so there is no lock. Removal, replacement
 * and a reported disconnect share one blocking teardown.
 */
#include "link/connectionmanager.h"

#include "link/connectioninterface.h"
#include "link/serialconnection.h"

#include <QDebug>
#include <QThread>

#include <utility>

ConnectionManager::ConnectionManager(QObject* parent)
    : QObject(parent)
{
}

ConnectionManager::~ConnectionManager()
{
    removeAllConnections();
}

void ConnectionManager::addConnection(const QString& id, ConnectionInterface* connection)
{
    if (!connection) {
        qWarning() << "No connection given for" << id;
        return;
    }
    // A link that cannot be moved to its own thread would be stopped by a blocking call into the
    // calling thread itself, which never returns.
    if (connection->parent() || connection->thread() != QThread::currentThread()) {
        qWarning() << "Connection" << id << "not added: it has a parent or belongs to another thread.";
        return;
    }
    // A link already held under this id is stopped and its thread joined before the new one
    // starts, so the two never compete for the same port.
    removeConnection(id);

    Entry entry;
    entry.thread = new QThread;
    entry.connection = connection;
    entry.serial = ++m_nextSerial;

    connection->moveToThread(entry.thread);
    // The new thread emits started before its event loop runs, so start comes ahead of any queued
    // sendData or stop.
    connect(entry.thread, &QThread::started, connection, &ConnectionInterface::start);
    // The connection goes with its thread: it is deleted there once the event loop has ended, so
    // its socket notifiers and timers are released by the thread that owns them.
    connect(entry.thread, &QThread::finished, connection, &QObject::deleteLater);
    connect(connection, &ConnectionInterface::dataReceived, this,
        [this, id](const QString&, const QByteArray& data) { emit received(id, data); });
    // A disconnect queued by a replaced link can arrive after its successor is registered: if the
    // old link had serial 1 and the new one has 2, the numbers differ and the new link stays.
    const quint64 serial = entry.serial;
    connect(connection, &ConnectionInterface::disconnected, this, [this, id, serial] {
        const auto it = m_connections.constFind(id);
        if (it != m_connections.constEnd() && it->serial == serial)
            removeConnection(id);
    });

    // The link may fail at once, but its disconnect is queued to this thread and so runs after the
    // insert below.
    entry.thread->start();
    m_connections.insert(id, entry);
    logRemaining();
}

void ConnectionManager::removeConnection(const QString& id)
{
    const auto it = m_connections.find(id);
    if (it == m_connections.end())
        return;
    const Entry entry = it.value();
    // Erased before the teardown, so the disconnect that stop may emit finds no entry and starts
    // no second one.
    m_connections.erase(it);
    shutDown(entry);
    logRemaining();
}

void ConnectionManager::removeAllConnections()
{
    const QMap<QString, Entry> entries = std::exchange(m_connections, {});
    for (const Entry& entry : entries)
        shutDown(entry);
}

void ConnectionManager::sendData(const QString& id, const QByteArray& data)
{
    const auto it = m_connections.constFind(id);
    if (it == m_connections.constEnd() || !it->connection) {
        qWarning() << "No such connection:" << id;
        return;
    }
    ConnectionInterface* connection = it->connection;
    // The lambda carries its own copy of data, and with the link as context Qt drops the call if
    // the link is deleted first.
    QMetaObject::invokeMethod(
        connection, [connection, data] { connection->sendData(data); }, Qt::QueuedConnection);
}

QString ConnectionManager::addSerialConnection(const QString& port,
    int baudRate,
    int readTimeoutMs,
    QObject* context,
    const std::function<void(const QString& id, ConnectionInterface* link)>& connected,
    const std::function<void()>& openFailed,
    const std::function<void(ConnectionInterface* link)>& wire)
{
    const QString id = SerialConnection::makeId(port);
    qDebug() << "The next connection id:" << id;
    auto* serial = new SerialConnection(port, baudRate, readTimeoutMs);
    connect(serial, &SerialConnection::openError, context, [openFailed] {
        if (openFailed)
            openFailed();
    });
    // The report is queued from the link's thread; the link may have gone (and been deleted) since.
    connect(serial, &ConnectionInterface::connected, context, [this, id, serial, connected] {
        // Compares pointers only, since serial may already be deleted; an id no longer registered
        // gives null and fails the test too.
        if (connection(id) != serial) {
            qDebug() << "Connection" << id << "is gone before it was adopted";
            return;
        }
        connected(id, serial);
    });
    if (wire)
        wire(serial);
    addConnection(id, serial);
    return id;
}

bool ConnectionManager::sendRequest(const QString& id, const QByteArray& request, const char* what)
{
    if (request.isEmpty()) {
        qWarning() << "Not sending" << what << "- the request could not be built.";
        return false;
    }
    const auto it = m_connections.constFind(id);
    if (it == m_connections.constEnd() || !it->connection) {
        qWarning() << "Not sending" << what << "- no such connection:" << id;
        return false;
    }
    // From here true means queued: a write that fails later in the link's thread does not change
    // the result.
    sendData(id, request);
    return true;
}

QStringList ConnectionManager::connectionIds() const
{
    return m_connections.keys();
}

ConnectionInterface* ConnectionManager::connection(const QString& id) const
{
    // An unknown id yields a default Entry, hence a null pointer.
    return m_connections.value(id).connection;
}

void ConnectionManager::shutDown(const Entry& entry)
{
    if (entry.connection) {
        // Waits behind whatever the link is doing (a serial read may hold it for its read timeout).
        ConnectionInterface* connection = entry.connection;
        QMetaObject::invokeMethod(
            connection, [connection] { connection->stop(); }, Qt::BlockingQueuedConnection);
        if (!entry.thread) {
            delete entry.connection;
            return;
        }
    }
    if (entry.thread) {
        // Once the loop ends, finished triggers the link's deleteLater, which is carried out
        // before wait returns; only then may the thread object go.
        entry.thread->quit();
        entry.thread->wait();
        delete entry.thread;
    }
}

void ConnectionManager::logRemaining() const
{
    qDebug() << "Remaining connections:" << m_connections.size() << m_connections.keys();
}
