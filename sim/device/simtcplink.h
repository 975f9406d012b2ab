#pragma once

#include <QHostAddress>
#include <QObject>
#include <QTcpSocket>

class SimDevice;
class SimSession;

// The device's connect-back: one TCP connection to the tool's listener.
class SimTcpLink : public QObject
{
    Q_OBJECT

public:
    SimTcpLink(SimDevice* device, const QString& tag, QObject* parent = nullptr);

    // localAddress may be null (any); the kernel then picks the source address.
    void connectTo(const QHostAddress& host, quint16 port, const QHostAddress& localAddress);
    void close();
    bool isConnected() const { return m_socket.state() == QAbstractSocket::ConnectedState; }

signals:
    void connected();
    void finished();

private:
    void onConnected();
    void onDisconnected();
    void onError(QAbstractSocket::SocketError error);

    SimDevice* m_device;
    QString m_tag;
    QTcpSocket m_socket;
    SimSession* m_session = nullptr;
    bool m_finished = false;
};
