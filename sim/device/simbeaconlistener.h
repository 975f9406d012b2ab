#pragma once

#include "protocol/iec103constants.h"

#include <QHostAddress>
#include <QObject>
#include <QUdpSocket>

class SimDevice;
class SimTcpLink;

// Listens for the tool's UDP beacons on port 1032 and connects back: the main beacon to port
// 1048, the upgrade beacon to port 1064, one connection of each kind at a time.
class SimBeaconListener : public QObject
{
    Q_OBJECT

public:
    enum class Beacon
    {
        Main,
        Upgrade,
        Second,
        Unknown
    };

    SimBeaconListener(SimDevice* device, const QString& tag, QObject* parent = nullptr);

    // listenAddress: where the UDP socket binds (shared with the tool's own beacon socket);
    // ownAddress: this device's address, the source of its connections and of the upgrade
    // beacon's target byte.
    bool listen(const QHostAddress& listenAddress, const QHostAddress& ownAddress, QString* error);
    void setPorts(quint16 beaconPort, quint16 mainPort, quint16 upgradePort);
    // By default the device calls back only loopback and the test range 198.51.100.0/24.
    void setAnyPeer(bool any) { m_anyPeer = any; }
    static bool isTestAddress(const QHostAddress& address);

    SimTcpLink* mainLink() const { return m_main; }
    SimTcpLink* upgradeLink() const { return m_upgrade; }

    static Beacon classify(const QByteArray& datagram);

signals:
    void mainLinkChanged(bool up);
    void upgradeLinkChanged(bool up);

private:
    void onReadyRead();
    void connectBack(SimTcpLink** slot, const QHostAddress& host, quint16 port, bool main);

    SimDevice* m_device;
    QString m_tag;
    QUdpSocket m_socket;
    QHostAddress m_ownAddress;
    quint16 m_beaconPort = iec103::port::Beacon;
    quint16 m_mainPort = iec103::port::Device;
    quint16 m_upgradePort = iec103::port::Upgrade;
    bool m_anyPeer = false;
    SimTcpLink* m_main = nullptr;
    SimTcpLink* m_upgrade = nullptr;
};
