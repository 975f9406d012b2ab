/*
 * Joins one SimDevice to its transports, which do not exist until listen() or openSerial() creates
 * them around that same device. Ports, peer rule and pacing are only stored in members and handed
 * over at creation, so they must be set first. The device, listener and serial link are given the
 * host as parent, and the listener's link signals are passed on as the host's own.
 */
#include "sim/device/simdevicehost.h"

#include "sim/device/simbeaconlistener.h"
#include "sim/device/simdevice.h"
#include "sim/device/simseriallink.h"
#include "sim/device/simtcplink.h"

SimDeviceHost::SimDeviceHost(const SimDeviceData& data, QObject* parent)
    : QObject(parent)
    , m_device(new SimDevice(data, this))
{
}

void SimDeviceHost::setPorts(quint16 beaconPort, quint16 mainPort, quint16 upgradePort)
{
    m_ports[0] = beaconPort;
    m_ports[1] = mainPort;
    m_ports[2] = upgradePort;
}

bool SimDeviceHost::listen(const QHostAddress& udpAddress, const QHostAddress& ownAddress, QString* error)
{
    const QString tag = QStringLiteral("sim[%1 %2]")
                            .arg(m_device->data().identity.address)
                            .arg(ownAddress.isNull() ? udpAddress.toString() : ownAddress.toString());
    m_listener = new SimBeaconListener(m_device, tag, this);
    m_listener->setPorts(m_ports[0], m_ports[1], m_ports[2]);
    m_listener->setAnyPeer(m_anyPeer);
    // Connected before listening starts, so no link change can be missed.
    connect(m_listener, &SimBeaconListener::mainLinkChanged, this, &SimDeviceHost::mainLinkChanged);
    connect(m_listener, &SimBeaconListener::upgradeLinkChanged, this, &SimDeviceHost::upgradeLinkChanged);
    // A null ownAddress is replaced by udpAddress, the same choice as in the tag.
    return m_listener->listen(udpAddress, ownAddress.isNull() ? udpAddress : ownAddress, error);
}

bool SimDeviceHost::openSerial(const QString& path, int baudRate, QString* error)
{
    m_serial
        = new SimSerialLink(m_device, QStringLiteral("sim[%1 serial]").arg(m_device->data().identity.address), this);
    // Pacing is handed over before the port opens, so it applies from the first byte.
    m_serial->setPaced(m_serialPacing);
    return m_serial->open(path, baudRate, error);
}

QString SimDeviceHost::serialPath() const
{
    return m_serial ? m_serial->serialPath() : QString();
}

// A link object may exist without being connected, so both are tested, after the listener itself.
bool SimDeviceHost::hasMainLink() const
{
    return m_listener && m_listener->mainLink() && m_listener->mainLink()->isConnected();
}

bool SimDeviceHost::hasUpgradeLink() const
{
    return m_listener && m_listener->upgradeLink() && m_listener->upgradeLink()->isConnected();
}

// Each link is tested separately since either may be absent. The serial link is not touched.
void SimDeviceHost::dropLinks()
{
    if (!m_listener)
        return;
    if (m_listener->mainLink())
        m_listener->mainLink()->close();
    if (m_listener->upgradeLink())
        m_listener->upgradeLink()->close();
}
