#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

class QElapsedTimer;

// One link to a device. The link lives in a worker thread of its own (ConnectionManager moves it
// there) and creates its port or socket there, in start; the manager reaches it only through the
// slots start, sendData and stop, each of which runs in that thread. Blocks travel as opaque bytes: a
// link neither frames nor reads what it carries. A block ends when the link's silence rule ends it,
// or at the latest when it holds kMaxBlockBytes or has been collected for kMaxBlockMs, sizes no real
// reply reaches: a peer that never falls silent still delivers its data, and stop still gets through.
class ConnectionInterface : public QObject
{
    Q_OBJECT

public:
    explicit ConnectionInterface(QObject* parent = nullptr);
    ~ConnectionInterface() override;

signals:
    // `type` names the link: the serial port name, or "TCP".
    void dataSent(const QString& type, const QByteArray& data);
    void dataReceived(const QString& type, const QByteArray& data);
    void errorOccurred(const QString& type, const QString& error);
    void connected();
    void disconnected();
    void peerAddrReady(const QString& peer);

public slots:
    virtual void sendData(const QByteArray& data) = 0;
    virtual void start();
    virtual void stop();

public:
    static constexpr int kMaxBlockBytes = 64 * 1024;
    static constexpr int kMaxBlockMs = 1000;

protected:
    // Asserts (in debug builds) that the caller runs in the thread the link lives in.
    void assertOwnThread() const;
    // The block has reached one of the caps (the time cap `timeCapMs`) and is handed on as it is.
    static bool blockIsFull(const QByteArray& block, const QElapsedTimer& collecting, int timeCapMs = kMaxBlockMs);
    // Logs `what` followed by the calling thread's system id ("0x..."), as start and stop do.
    static void logThread(const char* what);
    // Emits disconnected() the first time only: a link ends once, however many faults follow.
    void reportDisconnected();

private:
    bool m_disconnectReported = false;
};
