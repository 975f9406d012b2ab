#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

// One link to a device. The link lives in a worker thread of its own (ConnectionManager moves it
// there); the manager reaches it only through the slots "start", "sendData" and "stop", so their
// names are part of the interface. Blocks travel as opaque bytes: a link neither frames nor reads
// what it carries.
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

protected:
    // Logs `what` followed by the calling thread's system id ("0x..."), as start and stop do.
    static void logThread(const char* what);
    // Emits disconnected() the first time only: a link ends once, however many faults follow.
    void reportDisconnected();

private:
    bool m_disconnectReported = false;
};
