#include "settingupload.h"

#include "device/simdevice.h"
#include "device/simdevicehost.h"
#include "link/connectionmanager.h"
#include "link/serialconnection.h"
#include "link/tcpconnection.h"
#include "link/tcpserver.h"
#include "link/udpbroadcaster.h"

#include <QtTest>

// The smallest tool there is, built from the product's link and protocol layers, against the
// simulated device: connect (beacon and connect-back, or the serial hello), identify, upload a
// setting group.
class TestSimSmoke : public QObject
{
    Q_OBJECT

private slots:
    void overTcp();
    void overPseudoTerminal();
};

namespace {
void identifyAndUpload(IEC103MessageDispatcher* dispatcher, ConnectionManager* manager, const QString& id)
{
    QSignalSpy info(dispatcher, &IEC103MessageDispatcher::deviceInfoReady);
    manager->sendData(id, dispatcher->deviceInfoRequest());
    QVERIFY(info.wait(10000));
    QCOMPARE(info.first().at(0).toString(), QString("SIM-R1"));
    QCOMPARE(info.first().at(2).toUInt(), 0x1A2Bu);

    SettingUpload upload;
    wireSettingUpload(
        dispatcher, [manager, id](const QByteArray& b) { manager->sendData(id, b); }, &upload);
    manager->sendData(id, dispatcher->settingGroupCheckRequest(2));
    QTRY_COMPARE_WITH_TIMEOUT(upload.values.size(), 23, 20000);
    QCOMPARE(upload.names.size(), 23);
    QCOMPARE(upload.names.at(6), QString("Curve Type"));
    // Group 2 shifts the pickups by 1 A.
    QCOMPARE(upload.values.first(), QString("6"));
}
} // namespace

void TestSimSmoke::overTcp()
{
    SimDeviceHost device(simDefaultDevice());
    QString error;
    QVERIFY2(device.listen(QHostAddress("127.0.0.2"), QHostAddress("127.0.0.2"), &error), qPrintable(error));

    ConnectionManager manager;
    IEC103MessageDispatcher dispatcher;
    dispatcher.setDeviceAddress(1);
    TcpServer server;
    server.setAllowedPeer(QHostAddress("127.0.0.2"));
    UdpBroadcaster beacon;
    QString id;
    connect(&server, &TcpServer::nextDescriptor, this, [&](qintptr descriptor) {
        auto* link = new TcpConnection(descriptor);
        id = TcpConnection::makeId(descriptor);
        connect(link, &ConnectionInterface::connected, this, [&] {
            beacon.stop();
            server.stop();
        });
        connect(link, &ConnectionInterface::dataReceived, this,
            [&](const QString&, const QByteArray& data) { dispatcher.processData(data, false); });
        manager.addConnection(id, link);
    });
    QVERIFY(server.start(1048));
    beacon.setTargetAddress(QStringLiteral("127.0.0.2"));
    beacon.start();
    QTRY_VERIFY_WITH_TIMEOUT(device.hasMainLink() && !id.isEmpty(), 10000);
    identifyAndUpload(&dispatcher, &manager, id);
}

void TestSimSmoke::overPseudoTerminal()
{
    SimDeviceHost device(simDefaultDevice());
    QString error;
    QVERIFY2(device.openSerial(QString(), 19200, &error), qPrintable(error));

    ConnectionManager manager;
    IEC103MessageDispatcher dispatcher;
    dispatcher.setDeviceAddress(1);
    auto* link = new SerialConnection(device.serialPath(), 19200, 3000);
    const QString id = SerialConnection::makeId(device.serialPath());
    QSignalSpy connected(link, &ConnectionInterface::connected);
    connect(link, &ConnectionInterface::dataReceived, this, [&](const QString&, const QByteArray& data) {
        // The first block is the answer to the hello, not an ASDU.
        if (!connected.isEmpty())
            dispatcher.processData(data, true);
    });
    manager.addConnection(id, link);
    QVERIFY(connected.wait(10000));
    identifyAndUpload(&dispatcher, &manager, id);
}

QTEST_GUILESS_MAIN(TestSimSmoke)
#include "tst_simsmoke.moc"
