/*
 * Sends two alternating datagrams to one or more IPv4 targets on a repeating timer until it is
 * stopped or a second, single-shot timer runs out. setTargetAddress() fills the target list, and
 * bind() turns each target into one or more pairs of socket and target, which sendDatagram() walks
 * on each tick. Binding happens inside the first send that finds no pairs, so a target has to be
 * set before that send for anything to go out. stop() drops the pairs, and the next run binds
 * again to the interfaces present by then.
 */
#include "link/udpbroadcaster.h"

#include "link/directsocket.h"
#include "protocol/replywait.h"

#include <QDebug>
#include <QNetworkInterface>
#include <QUdpSocket>

#include <algorithm>

namespace {

const char* const kPayloadText = "I am DUNX of TROSK!!";
const char* const kSecondPayloadHex
    = "ff 00 00 00 00 00 00 00 00 31 31 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 "
      "00 00 00 00 00 00 00 00 00 00 00 00 00";

// The port is shared, as the beacon's platform default has it on Windows: the Ethernet and subnet
// passes may bind one address twice, and a device simulated on this machine listens on 1032 too.
const QAbstractSocket::BindMode kBindMode = QAbstractSocket::ShareAddress | QAbstractSocket::ReuseAddressHint;

// Loopback is left out, and an interface has to be both up and running, so an adapter that is
// merely enabled does not count.
bool isUsable(const QNetworkInterface& interface)
{
    const auto flags = interface.flags();
    return flags.testFlag(QNetworkInterface::IsUp) && flags.testFlag(QNetworkInterface::IsRunning)
        && !flags.testFlag(QNetworkInterface::IsLoopBack);
}

bool isIPv4(const QNetworkAddressEntry& entry)
{
    return entry.ip().protocol() == QAbstractSocket::IPv4Protocol;
}

// The entry lies in the target's subnet, or the target is the limited broadcast address.
bool servesTarget(const QNetworkAddressEntry& entry, const QHostAddress& target)
{
    // This lets the limited broadcast address go out through every usable interface with an IPv4
    // address, although it lies in no interface's subnet.
    if (target == QHostAddress::Broadcast)
        return true;
    bool targetIsIPv4 = false;
    const quint32 targetBits = target.toIPv4Address(&targetIsIPv4);
    if (!targetIsIPv4)
        return false;
    const quint32 mask = entry.netmask().toIPv4Address();
    return (entry.ip().toIPv4Address() & mask) == (targetBits & mask);
}

// The parent owns the socket, so one still bound when the beacon is destroyed goes with it.
QUdpSocket* newSocket(QObject* parent)
{
    auto* socket = new QUdpSocket(parent);
    DirectSocket::apply(socket);
    return socket;
}

} // namespace

UdpBroadcaster::UdpBroadcaster(QObject* parent)
    : QObject(parent)
    , m_sendTimer(this)
    , m_autoStopTimer(this)
    , m_payload(defaultPayload())
    , m_secondPayload(secondPayload())
{
    // A device counts the beacon interval; a coarse timer may send up to 5 % early.
    m_sendTimer.setTimerType(Qt::PreciseTimer);
    // Single-shot, so each start gives one timeout at most; stop() cancels it before it fires.
    m_autoStopTimer.setSingleShot(true);
    connect(&m_sendTimer, &QTimer::timeout, this, &UdpBroadcaster::sendDatagram);
    connect(&m_autoStopTimer, &QTimer::timeout, this, &UdpBroadcaster::handleTimeout);
}

QByteArray UdpBroadcaster::defaultPayload()
{
    QByteArray payload(kPayloadText);
    // Overwrites the leading "I" in place, so the payload keeps its 20 bytes: 0xFF followed by "
    // am DUNX of TROSK!!".
    payload[0] = char(0xFF);
    return payload;
}

QByteArray UdpBroadcaster::secondPayload()
{
    // fromHex() skips the blanks between the byte pairs, so the spacing of the literal does not
    // matter.
    return QByteArray::fromHex(QByteArray(kSecondPayloadHex));
}

void UdpBroadcaster::setTargetAddress(const QString& address)
{
    // Bound sockets stay as they are until the next stop; only the target list changes now.
    m_targetAddresses.clear();
    const QString text = address.trimmed();
    if (!text.isEmpty()) {
        m_broadcastMode = false;
        const QHostAddress target(text);
        // The list is already empty and broadcast mode is off here, so after an invalid address a
        // newly bound beacon has no target and sends nothing until a valid one is set.
        if (target.isNull()) {
            qWarning() << "Target address is not valid:" << text;
            return;
        }
        m_targetAddresses.append(target);
        qDebug() << "Target address set to:" << text;
        return;
    }

    m_broadcastMode = true;
    const auto interfaces = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface& interface : interfaces) {
        if (!isUsable(interface))
            continue;
        const auto entries = interface.addressEntries();
        for (const QNetworkAddressEntry& entry : entries) {
            // Interfaces without a broadcast address, such as point-to-point links, report a null
            // one and add no target.
            if (!isIPv4(entry) || entry.broadcast().isNull())
                continue;
            m_targetAddresses.append(entry.broadcast());
            qDebug() << "Added broadcast address:" << entry.broadcast().toString();
        }
    }
    if (m_targetAddresses.isEmpty()) {
        // Keeps the list from staying empty in broadcast mode; servesTarget() accepts this address
        // for every IPv4 entry.
        m_targetAddresses.append(QHostAddress(QHostAddress::Broadcast));
        qWarning() << "No suitable broadcast address found, fallback to 255.255.255.255";
    }
}

void UdpBroadcaster::setPayload(const QByteArray& payload)
{
    m_payload = payload;
}

void UdpBroadcaster::setAutoStopTimeout(int msec)
{
    m_autoStopTimeout = msec;
}

void UdpBroadcaster::setPort(quint16 port)
{
    // Read at each write, so a new port holds from the next datagram on. The local port the
    // sockets bind to does not follow it.
    m_targetPort = port;
}

void UdpBroadcaster::setInterval(int msec)
{
    m_intervalMs = msec;
    // The unscaled value is kept for start(), while the timer gets the scaled one; a timer already
    // running restarts with the new interval.
    m_sendTimer.setInterval(ReplyWait::ms(msec));
}

void UdpBroadcaster::start()
{
    // A second start while running changes nothing: it neither resets the alternation nor prolongs
    // the auto-stop time.
    if (m_sendTimer.isActive())
        return;
    // Each run begins with m_payload again. The first datagram leaves one interval after the
    // start, not at once.
    m_sendCount = 0;
    m_sendTimer.start(ReplyWait::ms(m_intervalMs));
    m_autoStopTimer.start(m_autoStopTimeout);
    qDebug() << "Udp broadcaster start working.";
}

void UdpBroadcaster::stop()
{
    if (!m_sendTimer.isActive()) {
        qDebug() << "Udp broadcaster already stopped.";
        return;
    }
    m_sendTimer.stop();
    m_autoStopTimer.stop();
    releaseSockets();
    qDebug() << "Udp broadcaster stop working.";
}

void UdpBroadcaster::handleTimeout()
{
    // Stopped before the signal goes out, so a receiver of timeout() can call start() and is not
    // stopped again afterwards.
    stop();
    emit timeout();
    qDebug() << "Udp broadcaster auto stopped due to timeout (" << m_autoStopTimeout << "ms).";
}

void UdpBroadcaster::sendDatagram()
{
    // Also true when an earlier bind got no socket at all, so binding is tried again on each tick
    // until one succeeds.
    if (m_boundSockets.isEmpty())
        bind();
    // The count goes up once per tick, not per socket: all targets of one tick get the same
    // payload, with counts 0, 2, 4 taking the first and 1, 3, 5 the second.
    const QByteArray payload = m_sendCount % 2 == 0 ? m_payload : m_secondPayload;
    ++m_sendCount;
    // Whoever takes dataSent may stop the beacon, which lets its sockets go: the list is walked
    // as it stood, and no more is sent once it was let go.
    const auto sockets = m_boundSockets;
    for (const auto& bound : sockets) {
        // The timer test catches a receiver that stopped the beacon. The list test catches one
        // that stopped and started it again: the timer is active then, but the copied pairs hold
        // closed sockets.
        if (!m_sendTimer.isActive() || !m_boundSockets.contains(bound))
            break;
        // A failed write skips only this pair. dataSent therefore comes once for each datagram
        // written, possibly several times per tick.
        if (bound.first->writeDatagram(payload, bound.second, m_targetPort) <= 0)
            continue;
        qDebug() << "Send UDP to" << bound.second.toString() << ":" << m_targetPort;
        emit dataSent(payload);
    }
}

void UdpBroadcaster::releaseSockets()
{
    for (const auto& bound : qAsConst(m_boundSockets)) {
        bound.first->close();
        // Deletion is deferred because this can run from a dataSent receiver while sendDatagram()
        // still uses the socket and walks its copy of the list.
        bound.first->deleteLater();
    }
    m_boundSockets.clear();
}

void UdpBroadcaster::bind()
{
    releaseSockets();
    const auto interfaces = QNetworkInterface::allInterfaces();

    for (const QHostAddress& target : qAsConst(m_targetAddresses)) {
        bool found = false;

        // Ethernet pass, for a single address only: the first wired interface that binds.
        if (!m_broadcastMode) {
            // The target's subnet is not checked here, so an address outside every local subnet
            // still gets a socket on a wired interface. Only the interface's first IPv4 address is
            // tried; if it does not bind, the next interface has its turn.
            for (const QNetworkInterface& interface : interfaces) {
                const QString name = interface.name();
                if (!isUsable(interface)
                    || !(name.startsWith(QLatin1String("eth")) || name.startsWith(QLatin1String("en"))))
                    continue;
                const auto entries = interface.addressEntries();
                const auto entry = std::find_if(entries.cbegin(), entries.cend(), isIPv4);
                if (entry == entries.cend())
                    continue;
                auto* socket = newSocket(this);
                if (socket->bind(entry->ip(), m_bindPort, kBindMode)) {
                    m_boundSockets.append({ socket, target });
                    qDebug() << "[INFO] Bound singlecast to Ethernet interface" << entry->ip().toString()
                             << "-> target:" << target.toString();
                    found = true;
                    break;
                }
                socket->deleteLater();
            }
        }

        // Subnet pass: one socket on every interface that has an address in the target's subnet.
        for (const QNetworkInterface& interface : interfaces) {
            if (!isUsable(interface))
                continue;
            const auto entries = interface.addressEntries();
            for (const QNetworkAddressEntry& entry : entries) {
                if (!isIPv4(entry) || !servesTarget(entry, target))
                    continue;
                auto* socket = newSocket(this);
                if (socket->bind(entry.ip(), m_bindPort, kBindMode)) {
                    m_boundSockets.append({ socket, target });
                    qDebug() << "Bound socket on" << entry.ip().toString() << "-> target:" << target.toString();
                    found = true;
                } else {
                    socket->deleteLater();
                }
                // The first matching address of an interface is the only one tried, whether it
                // bound or not, so an interface gives this pass one socket per target at most.
                break;
            }
        }

        // The wildcard socket below is only for a target that neither pass could serve; it leaves
        // the choice of interface to the system's routing.
        if (found)
            continue;
        auto* socket = newSocket(this);
        if (socket->bind(QHostAddress(QHostAddress::AnyIPv4), m_bindPort, kBindMode)) {
            m_boundSockets.append({ socket, target });
            qDebug() << "Fallback bind AnyIPv4 -> target:" << target.toString();
        } else {
            // This target stays without a socket. If others were bound, it is not tried again
            // until the sockets are released, since sendDatagram() binds only when the list is
            // empty.
            qWarning() << "Fallback bind failed for target" << target.toString() << ", Error:" << socket->errorString();
            socket->deleteLater();
        }
    }
}
