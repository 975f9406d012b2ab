#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

class ConnectionInterface;
class QThread;

// Records the signals of one connection in the order they reach the test thread (queued when the
// connection runs in a worker thread, so nothing is touched across threads).
class LinkRecorder : public QObject
{
    Q_OBJECT

public:
    struct Event
    {
        QString name;
        QString type;
        QByteArray data;
        QString text;
    };

    explicit LinkRecorder(ConnectionInterface* connection);

    QList<Event> events() const { return m_events; }
    // The signal names in order ("dataSent", "dataReceived", ..., "openError").
    QStringList names() const;
    int count(const QString& name) const { return names().count(name); }
    // The data of every dataReceived, in order.
    QList<QByteArray> blocks() const;
    QList<Event> named(const QString& name) const;
    void clear() { m_events.clear(); }

private:
    void add(const QString& name,
        const QString& type = QString(),
        const QByteArray& data = QByteArray(),
        const QString& text = QString());

    QList<Event> m_events;
};

// Runs one connection in a worker thread of its own, as the manager does, but without the
// manager's removal on disconnected(), so a test can look at a link after it ended.
class LinkThread
{
public:
    explicit LinkThread(ConnectionInterface* connection);
    ~LinkThread();
    LinkThread(const LinkThread&) = delete;
    LinkThread& operator=(const LinkThread&) = delete;

    void send(const QByteArray& data);
    // Runs sendData in the worker thread and waits for it to return.
    void sendAndWait(const QByteArray& data);
    void stop();
    QThread* thread() const { return m_thread; }

private:
    ConnectionInterface* m_connection;
    QThread* m_thread;
};
