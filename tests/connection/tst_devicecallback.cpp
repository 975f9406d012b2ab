// Calling a device back: the one connection adopted while the call holds a link, the others
// closed, and the texts that call nobody.
#include "connection/devicecallback.h"
#include "link/connectioninterface.h"
#include "link/connectionmanager.h"
#include "link/directsocket.h"
#include "protocol/replywait.h"
#include "support/logcapture.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

namespace {
constexpr quint16 kPort = 1048;
} // namespace

class TestDeviceCallback : public QObject
{
    Q_OBJECT

private slots:
    void secondConnectionIsClosedWhileTheFirstHolds();
    void connectionInTheQueueIsTakenBeforeAVerdict();
    void textsThatAreNoAddressCallNobody_data();
    void textsThatAreNoAddressCallNobody();
};

void TestDeviceCallback::secondConnectionIsClosedWhileTheFirstHolds()
{
    LogCapture log;
    ConnectionManager manager;
    DeviceCallback callback(kPort, &manager);
    QSignalSpy connected(&callback, &DeviceCallback::connected);
    QCOMPARE(callback.call(QStringLiteral("127.000.000.001")), DeviceCallback::Result::Calling);

    // Both connections are set up before the event loop runs, so both reach the listener before the
    // first link is up: only the first is taken.
    QTcpSocket first;
    QTcpSocket second;
    first.connectToHost(QHostAddress::LocalHost, kPort);
    QVERIFY(first.waitForConnected(5000));
    second.connectToHost(QHostAddress::LocalHost, kPort);
    QVERIFY(second.waitForConnected(5000));

    QVERIFY(connected.wait(5000));
    QTRY_COMPARE_WITH_TIMEOUT(second.state(), QAbstractSocket::UnconnectedState, 5000);
    QCOMPARE(log.count("Ignoring connection while a device is connected:"), 1);
    const QString id = connected.constFirst().at(0).toString();
    QCOMPARE(manager.connectionIds(), QStringList { id });

    // The link is up: the listener has given the port up, and the taken link carries the bytes.
    QTcpServer probe;
    DirectSocket::apply(&probe);
    QVERIFY(probe.listen(QHostAddress::Any, kPort));
    probe.close();
    manager.sendData(id, QByteArray("\x10\x49", 2));
    QTRY_COMPARE_WITH_TIMEOUT(first.bytesAvailable(), qint64(2), 5000);
    QCOMPARE(first.state(), QAbstractSocket::ConnectedState);
    QCOMPARE(connected.count(), 1);

    // Once that link has ended, the next call takes a connection again.
    QVERIFY(connected.constFirst().at(1).value<ConnectionInterface*>() != nullptr);
    first.disconnectFromHost();
    QTRY_VERIFY_WITH_TIMEOUT(manager.connectionIds().isEmpty(), 5000);
    QCOMPARE(callback.call(QStringLiteral("127.0.0.1")), DeviceCallback::Result::Calling);
    QTcpSocket third;
    third.connectToHost(QHostAddress::LocalHost, kPort);
    QVERIFY(third.waitForConnected(5000));
    QVERIFY(connected.wait(5000));
    QCOMPARE(connected.count(), 2);
}

// A deadline judged while the device's connection still waits in the listener's queue (this thread
// has not got to it yet) is judged once that connection is taken: it came in time.
void TestDeviceCallback::connectionInTheQueueIsTakenBeforeAVerdict()
{
    ConnectionManager manager;
    DeviceCallback callback(kPort, &manager);
    QSignalSpy connected(&callback, &DeviceCallback::connected);
    QCOMPARE(callback.call(QStringLiteral("127.0.0.1")), DeviceCallback::Result::Calling);
    QTcpSocket device;
    device.connectToHost(QHostAddress::LocalHost, kPort);
    QVERIFY(device.waitForConnected(5000));

    QObject context;
    int connectedAtTheVerdict = -1;
    ReplyWait::afterReceived(&context, [&] { connectedAtTheVerdict = connected.count(); });
    QTRY_VERIFY_WITH_TIMEOUT(connectedAtTheVerdict >= 0, 15000);
    QCOMPARE(connectedAtTheVerdict, 1);
}

void TestDeviceCallback::textsThatAreNoAddressCallNobody_data()
{
    QTest::addColumn<QString>("address");
    QTest::newRow("empty") << QString();
    QTest::newRow("blanks") << QStringLiteral("   ");
    QTest::newRow("host name") << QStringLiteral("relay");
    QTest::newRow("octet too large") << QStringLiteral("198.51.100.256");
}

void TestDeviceCallback::textsThatAreNoAddressCallNobody()
{
    QFETCH(QString, address);
    ConnectionManager manager;
    DeviceCallback callback(kPort, &manager);
    QCOMPARE(callback.call(address), DeviceCallback::Result::NotAnAddress);
    QTcpServer probe;
    DirectSocket::apply(&probe);
    QVERIFY(probe.listen(QHostAddress::Any, kPort)); // nobody listens for any peer
    // And with the port taken by another listener, nobody is called either.
    QCOMPARE(callback.call(QStringLiteral("127.0.0.1")), DeviceCallback::Result::PortTaken);
}

QTEST_GUILESS_MAIN(TestDeviceCallback)
#include "tst_devicecallback.moc"
