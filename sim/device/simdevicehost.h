#pragma once

#include "protocol/iec103constants.h"
#include "sim/device/simdevicedata.h"

#include <QHostAddress>
#include <QObject>

class SimBeaconListener;
class SimDevice;
class SimSerialLink;

// One simulated device with its transports: the beacon listener with its connect-back links and
// an optional serial port. The C++ face of torv-sim for in-process tests.
class SimDeviceHost : public QObject
{
    Q_OBJECT

public:
    explicit SimDeviceHost(const SimDeviceData& data, QObject* parent = nullptr);

    SimDevice* device() const { return m_device; }

    // Listen for beacons on udpAddress:1032; connections back leave from ownAddress (null: any).
    bool listen(const QHostAddress& udpAddress, const QHostAddress& ownAddress, QString* error);
    // path empty: a new pseudo-terminal, whose slave path serialPath() gives.
    bool openSerial(const QString& path, int baudRate, QString* error);
    // Pace the serial bytes at the baud rate, as a real line does. Call before openSerial.
    void setSerialPacing(bool paced) { m_serialPacing = paced; }
    QString serialPath() const;
    // Other ports than 1032/1048/1064, for tests that cannot use the fixed ones. Call before listen.
    void setPorts(quint16 beaconPort, quint16 mainPort, quint16 upgradePort);

    // Call back any beacon source, not only loopback and 198.51.100.0/24. Call before listen.
    void setAnyPeer(bool any) { m_anyPeer = any; }

    bool hasMainLink() const;
    bool hasUpgradeLink() const;
    // Drop every TCP link, as a device would that goes away.
    void dropLinks();

signals:
    void mainLinkChanged(bool up);
    void upgradeLinkChanged(bool up);

private:
    SimDevice* m_device;
    SimBeaconListener* m_listener = nullptr;
    SimSerialLink* m_serial = nullptr;
    quint16 m_ports[3] = { iec103::port::Beacon, iec103::port::Device, iec103::port::Upgrade };
    bool m_anyPeer = false;
    bool m_serialPacing = false;
};
