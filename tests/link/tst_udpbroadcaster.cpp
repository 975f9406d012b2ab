/*
 * Runs the UDP beacon against loopback and a virtual Ethernet pair, and checks what it sends,
 * when, from which sockets and to which target. The evidence comes from three sides: the dataSent
 * signal, the captured log and, in two tests, a receiver socket. The slots run in the order they
 * are declared, which matters because the interface added late in the run stays and changes which
 * broadcast addresses the beacon finds. Outside an isolated network namespace the whole class is
 * skipped.
 */
#include "link/directsocket.h"
#include "link/udpbroadcaster.h"
#include "support/logcapture.h"
#include "support/netnamespace.h"

#include <QElapsedTimer>
#include <QNetworkDatagram>
#include <QNetworkInterface>
#include <QUdpSocket>
#include <QtTest>

namespace {

// One byte FF and 19 characters make the 20 bytes that payloads() expects.
const QByteArray kPayloadA = QByteArray::fromHex("FF") + QByteArray(" am DUNX of TROSK!!");
// Nine bytes from the hex text, the two characters "11" and 30 zero bytes make 41. The zeros need
// the constructor with a count, since a plain C string would end at the first of them.
const QByteArray kPayloadB = QByteArray::fromHex("FF0000000000000000") + QByteArray("11") + QByteArray(30, '\0');

// A receiver that shares port 1032 with the beacon's own sockets, as a device beside the tool would.
bool bindReceiver(QUdpSocket& receiver, const QHostAddress& address, quint16 port = 1032)
{
    DirectSocket::apply(&receiver);
    // Address sharing is needed because the beacon binds port 1032 as well; an exclusive bind here
    // would get in its way.
    return receiver.bind(address, port, QUdpSocket::ShareAddress | QUdpSocket::ReuseAddressHint);
}

} // namespace

class TestUdpBroadcaster : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void payloads();
    void alternatesPayloadsAfterOneInterval();
    void stopsItselfAfterTheSetTime();
    void startWhileRunningChangesNothing();
    void stoppedByWhoeverTakesWhatWasSent();
    void newTargetWaitsForTheNextStart();
    void onlyLoopbackFallsBackToLimitedBroadcast_data();
    void onlyLoopbackFallsBackToLimitedBroadcast();
    void broadcastReachesTheInterfaceSubnet();
    void singleTargetUsesEthernetAndSubnetPasses();

private:
    void addTestInterface();
    // Set once the virtual pair exists and never cleared, so later tests reuse the pair and the
    // loopback-only test can tell that it comes too late.
    bool m_interfaceAdded = false;
};

void TestUdpBroadcaster::initTestCase()
{
    // A skip in initTestCase skips every test of the class, so no beacon is started on a real
    // network.
    if (!NetNamespace::isIsolated())
        QSKIP("the beacon is tested only in a network namespace of its own (tests/netns-run.sh)");
}

void TestUdpBroadcaster::payloads()
{
    QCOMPARE(UdpBroadcaster::defaultPayload().size(), 20);
    QCOMPARE(UdpBroadcaster::defaultPayload(), kPayloadA);
    QCOMPARE(UdpBroadcaster::secondPayload().size(), 41);
    QCOMPARE(UdpBroadcaster::secondPayload(), kPayloadB);
}

void TestUdpBroadcaster::alternatesPayloadsAfterOneInterval()
{
    LogCapture log;
    QUdpSocket receiver;
    QVERIFY(bindReceiver(receiver, QHostAddress::LocalHost));
    UdpBroadcaster beacon;
    beacon.setTargetAddress("127.0.0.1");

    QElapsedTimer clock;
    qint64 firstAfter = -1;
    QList<QByteArray> sent;
    // The clock is read at the first datagram only; later ones are just collected in order.
    connect(&beacon, &UdpBroadcaster::dataSent, this, [&](const QByteArray& data) {
        if (sent.isEmpty())
            firstAfter = clock.elapsed();
        sent << data;
    });
    clock.start();
    beacon.start();
    QTRY_COMPARE_WITH_TIMEOUT(sent.size(), 3, 10000);
    beacon.stop();

    // Not at once: the first datagram leaves one interval (1000 ms, coarse) after the start.
    QVERIFY2(firstAfter >= 900, qPrintable(QString::number(firstAfter)));
    QCOMPARE(sent, QList<QByteArray>({ kPayloadA, kPayloadB, kPayloadA }));
    QList<QByteArray> received;
    // Loopback delivers in order, so the queue drained after the stop must equal the list of
    // signals, which ties each dataSent to a datagram that really left.
    while (receiver.hasPendingDatagrams())
        received << receiver.receiveDatagram().data();
    QCOMPARE(received, sent);
    // 127.0.0.1 lies in no subnet of a usable interface: served from the any-address.
    QCOMPARE(log.count("Debug: Fallback bind AnyIPv4 -> target: \"127.0.0.1\""), 1);
    // The target is logged once per datagram, while the bind above is logged once per start.
    QCOMPARE(log.count("Debug: Send UDP to \"127.0.0.1\" : 1032"), 3);
}

void TestUdpBroadcaster::stopsItselfAfterTheSetTime()
{
    LogCapture log;
    UdpBroadcaster beacon;
    beacon.setTargetAddress("127.0.0.1");
    beacon.setInterval(100);
    beacon.setAutoStopTimeout(800);
    QSignalSpy sent(&beacon, &UdpBroadcaster::dataSent);
    QSignalSpy timeout(&beacon, &UdpBroadcaster::timeout);

    QElapsedTimer clock;
    clock.start();
    beacon.start();
    QTRY_COMPARE_WITH_TIMEOUT(timeout.count(), 1, 10000);
    // The limit lies 50 ms under the 800 ms set, because a coarse timer may fire up to 5 percent
    // early.
    QVERIFY2(clock.elapsed() >= 750, qPrintable(QString::number(clock.elapsed())));
    QVERIFY(sent.count() > 0);
    QVERIFY(log.contains("Debug: Udp broadcaster auto stopped due to timeout ( 800 ms)."));

    const int sentAtStop = sent.count();
    // Three intervals of 100 ms pass here, so a send timer that survived the automatic stop would
    // raise the count.
    QTest::qWait(300);
    QCOMPARE(sent.count(), sentAtStop);
    beacon.stop();
    QVERIFY(log.contains("Debug: Udp broadcaster already stopped."));
}

// A slot of dataSent that stops the beacon (the tool does so where a device calls back) lets the
// sockets go while they are being sent on: nothing more is sent, and it can start again.
void TestUdpBroadcaster::stoppedByWhoeverTakesWhatWasSent()
{
    UdpBroadcaster beacon;
    beacon.setTargetAddress("127.0.0.1");
    beacon.setInterval(50);
    int sent = 0;
    connect(&beacon, &UdpBroadcaster::dataSent, this, [&beacon, &sent] {
        ++sent;
        // The stop runs inside the beacon's own emit, while it is still in its send step.
        beacon.stop();
    });
    beacon.start();
    QTRY_COMPARE(sent, 1);
    // Four intervals of 50 ms without a second datagram show that the stop held.
    QTest::qWait(200);
    QCOMPARE(sent, 1);
    beacon.start();
    QTRY_COMPARE(sent, 2);
}

void TestUdpBroadcaster::startWhileRunningChangesNothing()
{
    UdpBroadcaster beacon;
    beacon.setTargetAddress("127.0.0.1");
    beacon.setInterval(250);
    beacon.setAutoStopTimeout(2000);
    QList<QByteArray> sent;
    connect(&beacon, &UdpBroadcaster::dataSent, this, [&sent](const QByteArray& data) { sent << data; });
    QSignalSpy timeout(&beacon, &UdpBroadcaster::timeout);

    QElapsedTimer clock;
    clock.start();
    beacon.start();
    // Three ticks of 250 ms put the second start about 750 ms after the first. A stop timer begun
    // anew there would end near 750 + 2000 = 2750 ms, while the kept one ends near 2000 ms, so the
    // 2700 ms limit below tells the two apart.
    QTRY_COMPARE_WITH_TIMEOUT(sent.size(), 3, 10000);
    beacon.start();
    QTRY_COMPARE_WITH_TIMEOUT(sent.size(), 4, 10000);
    // The count went on (a restart would send payload A again) ...
    QCOMPARE(sent.at(3), kPayloadB);
    // ... and the automatic stop kept its first time (a restart would move it past 2750 ms).
    QTRY_COMPARE_WITH_TIMEOUT(timeout.count(), 1, 10000);
    QVERIFY2(clock.elapsed() < 2700, qPrintable(QString::number(clock.elapsed())));
}

// The bound sockets keep serving the old target until a stop; the new target survives the stop and
// a fresh start begins again with payload A.
void TestUdpBroadcaster::newTargetWaitsForTheNextStart()
{
    LogCapture log;
    UdpBroadcaster beacon;
    beacon.setTargetAddress("127.0.0.1");
    beacon.setInterval(100);
    QList<QByteArray> sent;
    connect(&beacon, &UdpBroadcaster::dataSent, this, [&sent](const QByteArray& data) { sent << data; });
    beacon.start();
    QTRY_COMPARE_WITH_TIMEOUT(sent.size(), 1, 5000);

    beacon.setTargetAddress("127.0.0.2");
    // Datagrams two and three leave after the target was changed, and the counts below show that
    // they still went to the old one.
    QTRY_COMPARE_WITH_TIMEOUT(sent.size(), 3, 5000);
    beacon.stop();
    QCOMPARE(log.count("Send UDP to \"127.0.0.1\""), 3);
    QCOMPARE(log.count("Send UDP to \"127.0.0.2\""), 0);

    beacon.stop();
    QVERIFY(log.contains("Debug: Udp broadcaster already stopped."));
    // Cleared so that constFirst() below is the first datagram of the new start and not one left
    // from the earlier run.
    sent.clear();
    beacon.start();
    QTRY_COMPARE_WITH_TIMEOUT(sent.size(), 1, 5000);
    beacon.stop();
    QCOMPARE(sent.constFirst(), kPayloadA);
    QCOMPARE(log.count("Send UDP to \"127.0.0.2\""), 1);
    QCOMPARE(log.count("Send UDP to \"127.0.0.1\""), 3);
}

void TestUdpBroadcaster::onlyLoopbackFallsBackToLimitedBroadcast_data()
{
    QTest::addColumn<QString>("address");
    QTest::newRow("empty") << QString();
    QTest::newRow("blanks") << QString("   ");
}

void TestUdpBroadcaster::onlyLoopbackFallsBackToLimitedBroadcast()
{
    QFETCH(QString, address);
    if (m_interfaceAdded)
        QSKIP("runs before the test interface exists");

    LogCapture log;
    UdpBroadcaster beacon;
    beacon.setTargetAddress(address);
    QVERIFY(log.contains("Warning: No suitable broadcast address found, fallback to 255.255.255.255"));
    QVERIFY(!log.contains("Added broadcast address:"));
    beacon.setInterval(50);
    beacon.start();
    QTRY_VERIFY_WITH_TIMEOUT(log.contains("Fallback bind AnyIPv4"), 5000);
    beacon.stop();
    // Exactly one bind line is expected however many ticks passed, as the socket is bound at the
    // start and then reused.
    QCOMPARE(log.matching("bind"), QStringList({ "Debug: Fallback bind AnyIPv4 -> target: \"255.255.255.255\"" }));
}

// Creates the pair on the first call and returns at once on later ones, so each test that needs
// the interface can call it whatever ran before.
void TestUdpBroadcaster::addTestInterface()
{
    if (m_interfaceAdded)
        return;
    QString error;
    QVERIFY2(NetNamespace::addVethPair("ethtv0", "tvpeer0", &error), qPrintable(error));
    QVERIFY2(
        NetNamespace::ip({ "addr", "add", "198.51.100.1/24", "broadcast", "198.51.100.255", "dev", "ethtv0" }, &error),
        qPrintable(error));
    // Set before the wait below, so that a time-out there does not make the next test add the same
    // pair again.
    m_interfaceAdded = true;
    QTRY_VERIFY_WITH_TIMEOUT(
        QNetworkInterface::interfaceFromName("ethtv0").flags().testFlag(QNetworkInterface::IsRunning), 10000);
}

void TestUdpBroadcaster::broadcastReachesTheInterfaceSubnet()
{
    addTestInterface();
    LogCapture log;
    QUdpSocket receiver;
    QVERIFY(bindReceiver(receiver, QHostAddress("198.51.100.255")));

    UdpBroadcaster beacon;
    beacon.setTargetAddress(QString());
    QCOMPARE(log.matching("broadcast"), QStringList({ "Debug: Added broadcast address: \"198.51.100.255\"" }));

    beacon.setInterval(100);
    beacon.start();
    QTRY_VERIFY_WITH_TIMEOUT(receiver.hasPendingDatagrams(), 5000);
    beacon.stop();
    const QNetworkDatagram datagram = receiver.receiveDatagram();
    QCOMPARE(datagram.data(), kPayloadA);
    // The sender's address and port show that the beacon bound to the interface's own address and
    // to port 1032, instead of leaving the choice to the system.
    QCOMPARE(datagram.senderAddress(), QHostAddress("198.51.100.1"));
    QCOMPARE(datagram.senderPort(), 1032);
    QCOMPARE(log.matching("-> target:"),
        QStringList({ "Debug: Bound socket on \"198.51.100.1\" -> target: \"198.51.100.255\"" }));
}

// A single address in the subnet of a wired interface ("eth..."): one socket from the Ethernet
// pass and one from the subnet pass, so each tick sends the datagram twice.
void TestUdpBroadcaster::singleTargetUsesEthernetAndSubnetPasses()
{
    addTestInterface();
    LogCapture log;
    UdpBroadcaster beacon;
    // The blanks are deliberate: the log lines below must show the address without them.
    beacon.setTargetAddress(" 198.51.100.7 ");
    beacon.setPort(4032);
    beacon.setInterval(100);
    QSignalSpy sent(&beacon, &UdpBroadcaster::dataSent);
    beacon.start();
    QTRY_VERIFY_WITH_TIMEOUT(sent.count() >= 2, 5000);
    beacon.stop();

    // Payloads alternate per tick and not per datagram, so both copies of the first tick carry
    // payload A; payload B would first appear at index 2.
    QCOMPARE(sent.at(0).at(0).toByteArray(), kPayloadA);
    QCOMPARE(sent.at(1).at(0).toByteArray(), kPayloadA);
    QCOMPARE(log.matching("-> target:"),
        QStringList({ "Debug: [INFO] Bound singlecast to Ethernet interface \"198.51.100.1\" -> target: "
                      "\"198.51.100.7\"",
            "Debug: Bound socket on \"198.51.100.1\" -> target: \"198.51.100.7\"" }));
    // With two sockets the log must still hold one line per signal, counted over however many
    // ticks ran before the stop.
    QCOMPARE(log.count("Debug: Send UDP to \"198.51.100.7\" : 4032"), sent.count());
}

QTEST_GUILESS_MAIN(TestUdpBroadcaster)
#include "tst_udpbroadcaster.moc"
