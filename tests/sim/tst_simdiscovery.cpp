/*
 * Sets up two simulated devices with different addresses and models on a virtual network,
 * broadcasts one beacon and checks that both connect back and identify themselves. Accepted
 * descriptors are collected as sockets, which are then queried one after the other. The addresses
 * must exist before the hosts listen.
 */
#include "simfixture.h"

#include "link/tcpserver.h"
#include "link/udpbroadcaster.h"
#include "protocol/iec103messagedispatcher.h"
#include "sim/device/simdevicehost.h"
#include "support/netnamespace.h"

#include <QTcpSocket>
#include <QtTest>

// Several simulated devices answer one broadcast beacon, each from its own address, as the
// discovery window expects. Runs only inside the test's own namespace, on a veth pair in
// 198.51.100.0/24.
class TestSimDiscovery : public QObject
{
    Q_OBJECT

private slots:
    void twoDevicesAnswerTheBroadcast();
};

void TestSimDiscovery::twoDevicesAnswerTheBroadcast()
{
    if (!NetNamespace::isIsolated())
        QSKIP("needs a network namespace of its own");
    QString error;
    QVERIFY2(NetNamespace::addVethPair("tsim0", "tsim1", &error), qPrintable(error));
    QVERIFY2(NetNamespace::ip({ "addr", "add", "198.51.100.1/24", "dev", "tsim0" }, &error), qPrintable(error));
    QVERIFY2(NetNamespace::ip({ "addr", "add", "198.51.100.2/24", "dev", "tsim1" }, &error), qPrintable(error));
    // Both device addresses sit on the same end of the pair; the tool has the other end.
    QVERIFY2(NetNamespace::ip({ "addr", "add", "198.51.100.3/24", "dev", "tsim1" }, &error), qPrintable(error));

    SimDeviceHost first(simDefaultDevice());
    SimDeviceData secondData = simDefaultDevice();
    secondData.identity.model = QStringLiteral("SIM-R2");
    SimDeviceHost second(secondData);
    // Listening on any address lets the host receive broadcasts, which a socket bound to one
    // unicast address would miss. The second address is the one it connects from.
    QVERIFY2(
        first.listen(QHostAddress(QHostAddress::AnyIPv4), QHostAddress("198.51.100.2"), &error), qPrintable(error));
    QVERIFY2(
        second.listen(QHostAddress(QHostAddress::AnyIPv4), QHostAddress("198.51.100.3"), &error), qPrintable(error));

    TcpServer server;
    QList<QTcpSocket*> links;
    connect(&server, &TcpServer::nextDescriptor, this, [&](qintptr d) {
        auto* s = new QTcpSocket(this);
        s->setSocketDescriptor(d);
        links << s;
    });
    QVERIFY(server.start(1048));
    UdpBroadcaster beacon;
    // Longer than the 20 seconds allowed below for both links to appear.
    beacon.setAutoStopTimeout(60000);
    beacon.setTargetAddress(QString());
    beacon.start();
    QTRY_COMPARE_WITH_TIMEOUT(links.size(), 2, 20000);

    // The discovery window identifies every device with address 01.
    QStringList peers;
    QStringList models;
    for (QTcpSocket* s : links) {
        peers << QHostAddress(s->peerAddress().toIPv4Address()).toString();
        IEC103MessageDispatcher dispatcher;
        dispatcher.setDeviceAddress(1);
        QSignalSpy info(&dispatcher, &IEC103MessageDispatcher::deviceInfoReady);
        // With the dispatcher as context the connection ends with this round, before the
        // references the lambda captured become invalid.
        connect(s, &QTcpSocket::readyRead, &dispatcher, [&] { dispatcher.processData(s->readAll(), false); });
        s->write(dispatcher.deviceInfoRequest());
        QVERIFY(info.wait(5000));
        models << info.first().at(0).toString();
    }
    // The devices may connect in either order, so both lists are sorted before comparing.
    peers.sort();
    models.sort();
    QCOMPARE(peers, QStringList({ "198.51.100.2", "198.51.100.3" }));
    QCOMPARE(models, QStringList({ "SIM-R1", "SIM-R2" }));
    beacon.stop();

    // The window closes the sockets; the devices listen again.
    for (QTcpSocket* s : links)
        s->close();
    // Closing is noticed by the hosts only through the event loop, which this macro keeps running.
    QTRY_VERIFY_WITH_TIMEOUT(!first.hasMainLink() && !second.hasMainLink(), 10000);
}

QTEST_GUILESS_MAIN(TestSimDiscovery)
#include "tst_simdiscovery.moc"
