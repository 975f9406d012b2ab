#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

class ConnectionInterface;
class ConnectionManager;
class TcpServer;
class UdpBroadcaster;

// Calls one device back over Ethernet: listens on a port for that device's address alone and sends
// the beacon to it. The first connection it makes becomes a link in the caller's registry; every
// later one is closed until that link has ended or the next call starts, so a second device never
// takes over the link that is up. Once the link is up, the listener and the beacon stop.
class DeviceCallback : public QObject
{
    Q_OBJECT

public:
    enum class Result
    {
        Calling,
        // The text is no IP address: nobody is called (a null peer would let every connection in).
        NotAnAddress,
        // The port is held by another listener: no beacon is sent.
        PortTaken,
    };

    // Links go to `manager`, which must outlive this object.
    DeviceCallback(quint16 port, ConnectionManager* manager, QObject* parent = nullptr);

    quint16 port() const { return m_port; }
    // Replaces the beacon's first payload.
    void setPayload(const QByteArray& payload);

    // IPv4 text with leading zeros is read as decimal. A new call forgets the link of the last one.
    Result call(const QString& address);
    // Stops the beacon and gives the port up; a link that is up stays.
    void stop();

signals:
    // The called device's link is up and registered under `id`; listener and beacon have stopped.
    void connected(const QString& id, ConnectionInterface* connection);
    void peerAddrReady(const QString& peerAddr);
    void beaconSent(const QByteArray& data);

private:
    void onNextDescriptor(qintptr descriptor);

    TcpServer* m_server = nullptr;
    UdpBroadcaster* m_beacon = nullptr;
    ConnectionManager* m_manager = nullptr;
    quint16 m_port = 0;
    // Counts the connections taken; m_held is the one that holds the call (0: none), until it ends.
    quint64 m_taken = 0;
    quint64 m_held = 0;
};
