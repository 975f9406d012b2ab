/*
 * Waits for UDP beacons, sorts them by content and answers an accepted one with an outgoing TCP
 * link to its sender. listen() binds the port that setPorts() stored, so setPorts() has to come
 * first; onReadyRead() then filters each datagram and hands it to connectBack(). The slots m_main
 * and m_upgrade both record a link and block a second one of the same kind, until the link's
 * finished signal frees the slot.
 */
#include "sim/device/simbeaconlistener.h"

#include "protocol/iec103constants.h"
#include "sim/device/simdevice.h"
#include "sim/device/simfirmwarereceiver.h"
#include "sim/device/simframelog.h"
#include "sim/device/simtcplink.h"

#include <QNetworkDatagram>
#include <QNetworkProxy>

using namespace iec103;

SimBeaconListener::SimBeaconListener(SimDevice* device, const QString& tag, QObject* parent)
    : QObject(parent)
    , m_device(device)
    , m_tag(tag)
    , m_socket(this)
{
    // Beacons come straight from the tool, never through a proxy the environment names.
    m_socket.setProxy(QNetworkProxy::NoProxy);
    connect(&m_socket, &QUdpSocket::readyRead, this, &SimBeaconListener::onReadyRead);
}

// The beacon port is read only when binding, the two TCP ports at each beacon, so a later call
// affects new links but not the bound socket.
void SimBeaconListener::setPorts(quint16 beaconPort, quint16 mainPort, quint16 upgradePort)
{
    m_beaconPort = beaconPort;
    m_mainPort = mainPort;
    m_upgradePort = upgradePort;
}

// On failure the reason goes to *error, so error must not be null.
bool SimBeaconListener::listen(const QHostAddress& listenAddress, const QHostAddress& ownAddress, QString* error)
{
    m_ownAddress = ownAddress;
    // SO_REUSEADDR: the tool's beacon socket holds the same port.
    if (!m_socket.bind(listenAddress, m_beaconPort, QUdpSocket::ShareAddress | QUdpSocket::ReuseAddressHint)) {
        *error = QStringLiteral("cannot listen on %1:%2: %3")
                     .arg(listenAddress.toString())
                     .arg(m_beaconPort)
                     .arg(m_socket.errorString());
        return false;
    }
    qInfo().noquote() << m_tag << "listening for beacons on" << listenAddress.toString() << m_beaconPort;
    return true;
}

SimBeaconListener::Beacon SimBeaconListener::classify(const QByteArray& d)
{
    static const QByteArray mainText = QByteArrayLiteral("\xFF am DUNX of TROSK!!");
    if (d == mainText)
        return Beacon::Main;
    // The layout is 1 + 8 + 2 + 30 = 41 bytes. The size test stands first so that at(0) is not
    // reached on an empty array.
    if (d.size() == 41 && quint8(d.at(0)) == 0xFF && d.mid(9, 2) == "11" && d.mid(1, 8) == QByteArray(8, '\0')
        && d.mid(11) == QByteArray(30, '\0'))
        return Beacon::Second;
    // Byte 3 is not tested here, because this static method does not know the device's address;
    // onReadyRead() compares it.
    if (d.size() == 13 && d.startsWith("UDP") && quint8(d.at(4)) == iec103::firmware::Test
        && d.mid(5, 6) == iec103::firmware::Online) {
        // The CRC covers the eleven bytes before it and follows low byte first.
        const quint16 crc = simCrc16Modbus(d.constData(), 11);
        if (quint8(d.at(11)) == (crc & 0xFF) && quint8(d.at(12)) == (crc >> 8))
            return Beacon::Upgrade;
    }
    return Beacon::Unknown;
}

bool SimBeaconListener::isTestAddress(const QHostAddress& address)
{
    // The conversion also succeeds for IPv4-mapped IPv6 addresses, so these meet the same two
    // range tests; other IPv6 addresses pass only as loopback.
    bool ok = false;
    const quint32 v4 = address.toIPv4Address(&ok);
    if (!ok)
        return address.isLoopback();
    // Masking clears the last octet: 0xC6336407 compares as 0xC6336400.
    return (v4 >> 24) == 127 || (v4 & 0xFFFFFF00u) == 0xC6336400u; // 127.0.0.0/8, 198.51.100.0/24
}

void SimBeaconListener::onReadyRead()
{
    // Drains the socket, since readyRead is not emitted again while an earlier datagram is left
    // unread.
    while (m_socket.hasPendingDatagrams()) {
        const QNetworkDatagram datagram = m_socket.receiveDatagram();
        const QByteArray data = datagram.data();
        SimFrameLog::received(data);
        const Beacon kind = classify(data);
        const QHostAddress sender = datagram.senderAddress();
        // Dropped ahead of the console output, but after the frame log has received it.
        if (kind == Beacon::Second)
            continue;
        qInfo().noquote() << m_tag << "beacon from" << sender.toString() << datagram.senderPort() << ":"
                          << QString::fromLatin1(data.toHex(' ').toUpper());
        if (kind == Beacon::Unknown) {
            qWarning().noquote() << m_tag << "not a beacon, ignored";
            continue;
        }
        if (!m_anyPeer && !isTestAddress(sender)) {
            qWarning().noquote() << m_tag << "beacon from" << sender.toString()
                                 << "ignored: only loopback and 198.51.100.0/24 are called back";
            continue;
        }
        if (m_device->isRestarting()) {
            qInfo().noquote() << m_tag << "restarting, beacon ignored";
            continue;
        }
        if (kind == Beacon::Main) {
            connectBack(&m_main, sender, m_mainPort, true);
        } else {
            // Byte 3 names the device by the last octet of its address.
            const quint32 own = m_ownAddress.toIPv4Address();
            // An own address that is unset or not IPv4 gives 0 and turns this test off. Otherwise
            // an address ending in 17 accepts only beacons with 0x11 in byte 3.
            if (own != 0 && quint8(data.at(3)) != quint8(own & 0xFF)) {
                qInfo().noquote() << m_tag << "upgrade beacon for another device, ignored";
                continue;
            }
            connectBack(&m_upgrade, sender, m_upgradePort, false);
        }
    }
}

void SimBeaconListener::connectBack(SimTcpLink** slot, const QHostAddress& host, quint16 port, bool main)
{
    if (*slot)
        return; // one connection of each kind; further beacons are ignored while it stands
    // The slot is filled before connectTo() runs, so a beacon arriving during the connection
    // attempt already finds it taken.
    auto* link = new SimTcpLink(m_device, m_tag + (main ? QStringLiteral(" TCP") : QStringLiteral(" UPG")), this);
    *slot = link;
    connect(link, &SimTcpLink::connected, this, [this, main] {
        if (main)
            emit mainLinkChanged(true);
        else
            emit upgradeLinkChanged(true);
    });
    // The slot is cleared before the signal goes out, so a receiver that asks mainLink() or
    // upgradeLink() gets null. deleteLater() is needed because the link is still emitting its own
    // signal here.
    connect(link, &SimTcpLink::finished, this, [this, slot, link, main] {
        if (*slot == link)
            *slot = nullptr;
        link->deleteLater();
        if (main)
            emit mainLinkChanged(false);
        else
            emit upgradeLinkChanged(false);
    });
    // An unset and a wildcard address both name no particular source, so both are passed on as a
    // null address.
    const QHostAddress local
        = m_ownAddress.isNull() || m_ownAddress == QHostAddress::AnyIPv4 ? QHostAddress() : m_ownAddress;
    QHostAddress target = host;
    bool ok = false;
    const quint32 v4 = host.toIPv4Address(&ok);
    // Turns an IPv4-mapped IPv6 sender, as a dual-stack socket may report it, into a plain IPv4
    // address.
    if (ok)
        target = QHostAddress(v4);
    link->connectTo(target, port, local);
}
