// The connection flow without the window: what it offers after a lost link, the one reconnect after a
// planned restart, and the failures it reports for the window to show.
#include "connection/connectioncontroller.h"
#include "link/connectionmanager.h"
#include "link/directsocket.h"
#include "link/serialconnection.h"
#include "protocol/iec103constants.h"
#include "protocol/replywait.h"
#include "support/testappfolder.h"

#include <QElapsedTimer>
#include <QTcpServer>
#include <QThread>
#include <QtTest>

class TestConnectionController : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void lostLinkOffersReconnectUnlessPlanned_data();
    void lostLinkOffersReconnectUnlessPlanned();
    void restartNoticeReconnectsOnceAfterTheWait();
    void takenDevicePortIsReported();
    void serialLinkIsRegisteredUnderItsId();
    void callingEndsOnRequestAndForASerialLink();

private:
    QScopedPointer<TestAppFolder> m_folder;
};

void TestConnectionController::initTestCase()
{
    m_folder.reset(new TestAppFolder);
}

void TestConnectionController::lostLinkOffersReconnectUnlessPlanned_data()
{
    QTest::addColumn<QString>("situation");
    QTest::addColumn<int>("offers");
    QTest::newRow("unplanned") << "unplanned" << 1;
    QTest::newRow("upgrade") << "upgrade" << 0;
    QTest::newRow("planned restart") << "restart" << 0;
}

void TestConnectionController::lostLinkOffersReconnectUnlessPlanned()
{
    QFETCH(QString, situation);
    ConnectionController controller;
    if (situation == QLatin1String("upgrade"))
        controller.setUpgrading(true);
    if (situation == QLatin1String("restart"))
        controller.onLoading(true, 60000);
    QSignalSpy lost(&controller, &ConnectionController::disconnected);
    QSignalSpy offered(&controller, &ConnectionController::reconnectOffered);
    controller.onDisconnected();
    QCOMPARE(lost.count(), 1);
    QVERIFY(!controller.isConnected());
    QTEST(int(offered.count()), "offers");
}

void TestConnectionController::restartNoticeReconnectsOnceAfterTheWait()
{
    // Beacons every 20 ms, 300 ms from the notice to the reconnect.
    ReplyWait::setScaleForTesting(0.02);
    const int kWaitMs = ReplyWait::ms(15000);
    ConnectionController controller;
    controller.startConnecting(true, QStringLiteral("127.0.0.1"), 0, 1);
    QSignalSpy reconnecting(&controller, &ConnectionController::reconnectingAfterRestart);
    QSignalSpy beacons(&controller, &ConnectionController::beaconSent);

    QElapsedTimer clock;
    clock.start();
    controller.onLoading(true, 15000);
    // Time passes without events, so the first wait cannot run out however loaded the machine is.
    QThread::msleep(100);
    // A second loading display while the restart is pending starts the one wait again.
    const qint64 second = clock.elapsed();
    controller.onLoading(false, 15000);
    QVERIFY(reconnecting.wait(5000));
    QVERIFY2(clock.elapsed() >= second + kWaitMs * 95 / 100, qPrintable(QString::number(clock.elapsed())));
    QTest::qWait(kWaitMs * 2);
    QCOMPARE(reconnecting.count(), 1);
    // Once reconnected, a loading display no longer waits for a restart.
    controller.onLoading(false, 100);
    QTest::qWait(300);
    QCOMPARE(reconnecting.count(), 1);
    QVERIFY(!beacons.isEmpty()); // the beacon calls the same address again
}

void TestConnectionController::takenDevicePortIsReported()
{
    QTcpServer other;
    DirectSocket::apply(&other);
    QVERIFY(other.listen(QHostAddress::Any, iec103::port::Device));
    ConnectionController controller;
    QSignalSpy failed(&controller, &ConnectionController::listenFailed);
    QSignalSpy beacons(&controller, &ConnectionController::beaconSent);
    controller.startConnecting(true, QStringLiteral("127.0.0.1"), 0, 1);
    QCOMPARE(failed.count(), 1);
    QTest::qWait(1500);
    QVERIFY(beacons.isEmpty());
}

void TestConnectionController::serialLinkIsRegisteredUnderItsId()
{
    const QString port = m_folder->filePath(QStringLiteral("no-such-port"));
    ConnectionController controller;
    QSignalSpy openError(&controller, &ConnectionController::serialOpenError);
    controller.startConnecting(false, port, 9600, 3);
    QCOMPARE(controller.cpu(), uchar(3));
    QVERIFY(controller.connectionManager()->connection(SerialConnection::makeId(port)) != nullptr);
    QVERIFY(openError.wait(5000));
    QVERIFY(!controller.isConnected());
}

void TestConnectionController::callingEndsOnRequestAndForASerialLink()
{
    const auto portIsFree = [] {
        QTcpServer probe;
        DirectSocket::apply(&probe);
        return probe.listen(QHostAddress::Any, iec103::port::Device);
    };
    // Beacons every 50 ms.
    ReplyWait::setScaleForTesting(0.05);
    ConnectionController controller;
    QSignalSpy beacons(&controller, &ConnectionController::beaconSent);

    // An attempt nobody answers keeps calling; stopCalling gives the port up (discovery takes it).
    controller.startConnecting(true, QStringLiteral("127.0.0.1"), 0, 1);
    QVERIFY(beacons.wait(2000));
    QVERIFY(!portIsFree());
    controller.stopCalling();
    QVERIFY(portIsFree());
    beacons.clear();
    QTest::qWait(200);
    QVERIFY(beacons.isEmpty());

    // A serial request after an unanswered Ethernet one: no device may connect back over TCP.
    controller.startConnecting(true, QStringLiteral("127.0.0.1"), 0, 1);
    QVERIFY(beacons.wait(2000));
    controller.startConnecting(false, m_folder->filePath(QStringLiteral("no-such-port")), 9600, 1);
    QVERIFY(portIsFree());
    beacons.clear();
    QTest::qWait(200);
    QVERIFY(beacons.isEmpty());
}

void TestConnectionController::cleanup()
{
    ReplyWait::setScaleForTesting(1);
}

QTEST_GUILESS_MAIN(TestConnectionController)
#include "tst_connectioncontroller.moc"
