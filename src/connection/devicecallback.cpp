#include "connection/devicecallback.h"

#include "link/connectionmanager.h"
#include "link/ipv4text.h"
#include "link/tcpconnection.h"
#include "link/tcpserver.h"
#include "link/udpbroadcaster.h"

#include <QHostAddress>
#include <QtDebug>

DeviceCallback::DeviceCallback(quint16 port, ConnectionManager* manager, QObject* parent)
    : QObject(parent)
    , m_server(new TcpServer(this))
    , m_beacon(new UdpBroadcaster(this))
    , m_manager(manager)
    , m_port(port)
{
    qRegisterMetaType<ConnectionInterface*>("ConnectionInterface*");
    connect(m_beacon, &UdpBroadcaster::dataSent, this, &DeviceCallback::beaconSent);
    connect(m_server, &TcpServer::nextDescriptor, this, &DeviceCallback::onNextDescriptor);
}

void DeviceCallback::setPayload(const QByteArray& payload)
{
    m_beacon->setPayload(payload);
}

DeviceCallback::Result DeviceCallback::call(const QString& address)
{
    m_held = 0;
    const QString normalised = Ipv4Text::normalized(address);
    const QString target = normalised.isEmpty() ? address.trimmed() : normalised;
    const QHostAddress peer(target);
    if (peer.isNull()) {
        qWarning().noquote() << "Not calling, not an IP address:" << address;
        return Result::NotAnAddress;
    }
    // Only the device that was called may connect back.
    m_server->setAllowedPeer(peer);
    if (!m_server->start(m_port))
        return Result::PortTaken;
    m_beacon->setTargetAddress(target);
    m_beacon->start();
    return Result::Calling;
}

void DeviceCallback::stop()
{
    m_beacon->stop();
    m_server->stop();
}

void DeviceCallback::onNextDescriptor(qintptr descriptor)
{
    if (m_held != 0) {
        qDebug() << "Ignoring connection while a device is connected:" << descriptor;
        TcpServer::closeDescriptor(descriptor);
        return;
    }
    const quint64 taken = ++m_taken;
    m_held = taken;
    const QString id = TcpConnection::makeId(descriptor);
    qDebug() << "The next connection id:" << id;
    auto* tcp = new TcpConnection(descriptor, nullptr);
    connect(tcp, &ConnectionInterface::connected, this, [this, taken, id, tcp] {
        // Reported from the link's thread: the link may have gone (and been deleted) since, or a
        // new call may have started.
        if (m_manager->connection(id) != tcp) {
            qDebug() << "Connection" << id << "is gone before it was adopted";
            return;
        }
        if (taken != m_held) {
            qDebug() << "Closing connection" << id << "of an earlier call";
            m_manager->removeConnection(id);
            return;
        }
        qDebug() << "Stoping udp broadcaster.";
        stop();
        emit connected(id, tcp);
    });
    connect(tcp, &ConnectionInterface::disconnected, this, [this, taken] {
        if (taken == m_held)
            m_held = 0;
    });
    connect(tcp, &ConnectionInterface::peerAddrReady, this, &DeviceCallback::peerAddrReady);
    m_manager->addConnection(id, tcp);
}
