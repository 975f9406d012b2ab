/*
 * Turns a call into a registered TCP link. call() opens the listener for the called address and
 * starts the beacon; a descriptor the server hands over becomes a TcpConnection in the manager,
 * and its connected signal stops both and is passed on. m_held carries the number of the
 * connection holding the call, and the lambdas compare their own number with it to notice a newer
 * call.
 */
#include "connection/devicecallback.h"

#include "link/connectionmanager.h"
#include "link/ipv4text.h"
#include "link/tcpconnection.h"
#include "link/tcpserver.h"
#include "link/udpbroadcaster.h"
#include "protocol/replywait.h"

#include <QHostAddress>
#include <QtDebug>

#include <atomic>
#include <memory>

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
    // Cleared before the address is checked, so even a rejected call forgets the previous link.
    m_held = 0;
    const QString normalised = Ipv4Text::normalized(address);
    // Text that yields no normalised IPv4 form goes to QHostAddress as typed, which also parses
    // IPv6 such as ::1.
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
    // Numbering starts at 1, which keeps 0 free for "none".
    const quint64 taken = ++m_taken;
    m_held = taken;
    const QString id = TcpConnection::makeId(descriptor);
    qDebug() << "The next connection id:" << id;
    auto* tcp = new TcpConnection(descriptor, nullptr);
    // Until its link is adopted or has ended, the connection counts as a block received: a deadline
    // judged meanwhile waits for its adoption (ReplyWait::afterReceived).
    ReplyWait::blockOpened();
    // The lambdas share this flag, so blockHanded() answers blockOpened() once, whichever path
    // comes first; the deleter covers a connection destroyed without either signal.
    const std::shared_ptr<std::atomic_bool> handed(new std::atomic_bool(false), [](std::atomic_bool* once) {
        if (!once->exchange(true))
            ReplyWait::blockHanded();
        delete once;
    });
    const auto hand = [handed] {
        if (!handed->exchange(true))
            ReplyWait::blockHanded();
    };
    connect(tcp, &ConnectionInterface::connected, this, [this, taken, id, tcp, hand] {
        // Reported from the link's thread: the link may have gone (and been deleted) since, or a
        // new call may have started.
        if (m_manager->connection(id) != tcp) {
            qDebug() << "Connection" << id << "is gone before it was adopted";
            hand();
            return;
        }
        if (taken != m_held) {
            qDebug() << "Closing connection" << id << "of an earlier call";
            m_manager->removeConnection(id);
            hand();
            return;
        }
        qDebug() << "Stoping udp broadcaster.";
        stop();
        emit connected(id, tcp);
        // Comes after the emit, so directly connected receivers have adopted the link before the
        // block stops counting.
        hand();
    });
    connect(tcp, &ConnectionInterface::disconnected, this, [this, taken, hand] {
        hand();
        // If link 3 ends after a new call has taken link 4, m_held stays 4.
        if (taken == m_held)
            m_held = 0;
    });
    connect(tcp, &ConnectionInterface::peerAddrReady, this, &DeviceCallback::peerAddrReady);
    // Registered only after the handlers are connected, so no early signal is missed.
    m_manager->addConnection(id, tcp);
    if (m_manager->connection(id) != tcp)
        hand(); // refused by the registry: nothing will come of it
}
