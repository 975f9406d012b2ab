#pragma once

#include <QMap>
#include <QObject>
#include <QStringList>

#include <functional>

class ConnectionInterface;
class QThread;

// Owns the live links of one user of the link layer, each in a worker thread of its own. All
// calls belong to the thread the manager lives in. A link that emits disconnected() is removed
// by the manager itself; removing a link stops it in its thread (blocking), then ends and joins
// the thread, and deletes both.
class ConnectionManager : public QObject
{
    Q_OBJECT

public:
    explicit ConnectionManager(QObject* parent = nullptr);
    ~ConnectionManager() override;

    // Takes ownership of `connection` (which must have no parent) and starts it in a new thread,
    // replacing any link registered under `id`. Connect to its signals before calling this: its
    // start may already emit before this returns.
    void addConnection(const QString& id, ConnectionInterface* connection);
    // Opens a serial link to port and registers it under SerialConnection::makeId(port), which it
    // returns. connected(id, link) runs in context's thread once the port is open, if the link is
    // still the one registered then (it may have been replaced or removed meanwhile); openFailed()
    // when the port cannot be opened. wire, when given, connects more of the link's signals before it
    // starts.
    QString addSerialConnection(const QString& port,
        int baudRate,
        int readTimeoutMs,
        QObject* context,
        const std::function<void(const QString& id, ConnectionInterface* link)>& connected,
        const std::function<void()>& openFailed,
        const std::function<void(ConnectionInterface* link)>& wire = {});
    void removeConnection(const QString& id);
    void removeAllConnections();
    // Queues `data` for the link's sendData in its thread and returns at once.
    void sendData(const QString& id, const QByteArray& data);
    // sendData for a request a builder made: an empty one (the builder refused its input) is never
    // sent, nor anything to a link that does not exist; both are logged with `what`. True when sent.
    bool sendRequest(const QString& id, const QByteArray& request, const char* what);

    QStringList connectionIds() const;
    ConnectionInterface* connection(const QString& id) const;

signals:
    void received(const QString& id, const QByteArray& data);

private:
    struct Entry
    {
        QThread* thread = nullptr;
        ConnectionInterface* connection = nullptr;
        // Tells this registration apart from a later one under the same id.
        quint64 serial = 0;
    };

    static void shutDown(const Entry& entry);
    void logRemaining() const;

    QMap<QString, Entry> m_connections;
    quint64 m_nextSerial = 0;
};
