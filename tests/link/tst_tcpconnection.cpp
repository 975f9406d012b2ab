/*
 * Runs a TcpConnection over real loopback sockets, with a QTcpSocket in the test playing the peer.
 * Each test gets an accepted descriptor from the shared listener through acceptClient, hands it to
 * a new TcpConnection and compares the signals noted by a LinkRecorder with the expected sequence.
 * Most tests drive the link through a LinkThread and so wait with QTRY macros. Two keep it in the
 * test thread, where results can be compared at once. The listener must be running before any of
 * them, which initTestCase sees to.
 */
#include "link/tcpconnection.h"
#include "link/tcpserver.h"
#include "linkharness.h"
#include "support/logcapture.h"

#include <QElapsedTimer>
#include <QTcpSocket>
#include <QtTest>

#include <chrono>
#include <poll.h>
#include <sys/socket.h>
#include <thread>

class TestTcpConnection : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this slot once before the others and skips them all if it fails.
    void initTestCase();
    void adoptsDescriptorAndExchanges();
    void burstCollection_data();
    void burstCollection();
    void peerClosingDisconnects();
    void stopDisconnectsThePeer();
    void failedWriteIsReported();
    void unusableDescriptorIsReported();
    void descriptorNeverAdoptedIsClosed();

private:
    // Connects `client` to the listener and returns the descriptor the listener accepted.
    qintptr acceptClient(QTcpSocket& client);

    TcpServer m_server;
};

void TestTcpConnection::initTestCase()
{
    // acceptClient connects to this same port number, so the two must change together.
    QVERIFY(m_server.start(1048));
}

// Returns -1 if the client does not connect, or if no descriptor is announced, within 5 seconds
// each; callers check for a value of 0 or more before using it.
qintptr TestTcpConnection::acceptClient(QTcpSocket& client)
{
    qintptr accepted = -1;
    QMetaObject::Connection link = connect(
        &m_server, &TcpServer::nextDescriptor, this, [&accepted](qintptr descriptor) { accepted = descriptor; });
    client.connectToHost(QHostAddress::LocalHost, 1048);
    // Turns off Nagle's algorithm, which could hold back a small second segment until the first is
    // acknowledged and so distort the gaps burstCollection relies on.
    client.setSocketOption(QAbstractSocket::LowDelayOption, 1);
    // waitForConnected needs only the kernel's handshake, so it can succeed before the listener
    // has announced the descriptor. qWaitFor then keeps events running until the lambda has stored
    // it.
    if (!client.waitForConnected(5000) || !QTest::qWaitFor([&accepted] { return accepted >= 0; }, 5000))
        accepted = -1;
    // The lambda holds a reference to a local variable, so it must be detached before this
    // function returns; m_server outlives the call and emits again for later clients.
    disconnect(link);
    return accepted;
}

void TestTcpConnection::adoptsDescriptorAndExchanges()
{
    LogCapture log;
    QTcpSocket client;
    const qintptr descriptor = acceptClient(client);
    QVERIFY(descriptor >= 0);
    // The id carries the descriptor number: descriptor 12 gives "TCP-12".
    QCOMPARE(TcpConnection::makeId(descriptor), QString("TCP-%1").arg(descriptor));

    auto* tcp = new TcpConnection(descriptor);
    // The recorder is attached before the link gets its thread, so that the first signals are not
    // missed.
    LinkRecorder recorder(tcp);
    LinkThread link(tcp);
    QTRY_COMPARE_WITH_TIMEOUT(recorder.count("peerAddrReady"), 1, 5000);
    QCOMPARE(recorder.names(), QStringList({ "connected", "peerAddrReady" }));
    QVERIFY(QHostAddress(recorder.events().at(1).text)
                .isEqual(QHostAddress::LocalHost, QHostAddress::ConvertV4MappedToIPv4));

    // This overload of write stops at the terminating zero, so test data passed this way must not
    // contain a zero byte.
    client.write("\x05\x81\x0A");
    client.flush();
    QTRY_COMPARE_WITH_TIMEOUT(recorder.blocks().size(), 1, 5000);
    QCOMPARE(recorder.named("dataReceived").constFirst().type, QString("TCP"));
    QCOMPARE(recorder.blocks().constFirst(), QByteArray("\x05\x81\x0A"));

    link.send("\x07\x81");
    QTRY_COMPARE_WITH_TIMEOUT(recorder.count("dataSent"), 1, 5000);
    QCOMPARE(recorder.named("dataSent").constFirst().type, QString("TCP"));
    QCOMPARE(recorder.named("dataSent").constFirst().data, QByteArray("\x07\x81"));
    QTRY_COMPARE_WITH_TIMEOUT(client.bytesAvailable(), qint64(2), 5000);
    QCOMPARE(client.readAll(), QByteArray("\x07\x81"));

    // The collecting waits end in timeouts, which are no fault.
    QVERIFY(!log.contains("Socket error:"));
    QVERIFY(recorder.named("errorOccurred").isEmpty());
}

void TestTcpConnection::burstCollection_data()
{
    QTest::addColumn<int>("gapMs");
    QTest::addColumn<bool>("oneBlock");
    QTest::newRow("3 ms apart: one block") << 3 << true;
    QTest::newRow("40 ms apart: two blocks") << 40 << false;
}

// Two segments of one ASDU. A loaded machine may stretch the gap (or delay the reader) beyond
// what the row needs; such an attempt is repeated.
void TestTcpConnection::burstCollection()
{
    QFETCH(int, gapMs);
    QFETCH(bool, oneBlock);

    for (int attempt = 0; attempt < 10; ++attempt) {
        QTcpSocket client;
        const qintptr descriptor = acceptClient(client);
        QVERIFY(descriptor >= 0);
        auto* tcp = new TcpConnection(descriptor);
        LinkRecorder recorder(tcp);
        LinkThread link(tcp);
        QTRY_COMPARE_WITH_TIMEOUT(recorder.count("connected"), 1, 5000);

        client.write("AB");
        // The sleep below runs no events, so without this flush "AB" could stay in the client's
        // buffer and leave together with "CD".
        client.flush();
        QElapsedTimer gap;
        gap.start();
        std::this_thread::sleep_for(std::chrono::milliseconds(gapMs));
        const qint64 achieved = gap.elapsed();
        client.write("CD");
        client.flush();
        // Joining the blocks makes the wait end on all four bytes however they were split; the
        // split itself is judged afterwards.
        QTRY_COMPARE_WITH_TIMEOUT(recorder.blocks().join(), QByteArray("ABCD"), 5000);

        if (oneBlock) {
            // The measured gap decides, not the requested one: 3 ms stretched to 9 ms is repeated,
            // while 5 ms goes on to the comparison, where a split fails the test at once.
            if (achieved >= 8) {
                qInfo("attempt %d: the gap grew to %lld ms, repeating", attempt, achieved);
                continue;
            }
            QCOMPARE(recorder.blocks(), QList<QByteArray>({ "ABCD" }));
            return;
        }
        if (recorder.blocks().size() == 1) {
            qInfo("attempt %d: the reader woke too late to see the gap, repeating", attempt);
            continue;
        }
        QCOMPARE(recorder.blocks(), QList<QByteArray>({ "AB", "CD" }));
        return;
    }
    // Reached when all ten attempts were repeated. A link that always merged the 40 ms bursts
    // would also end here.
    QFAIL("no attempt achieved the gap the row needs");
}

void TestTcpConnection::peerClosingDisconnects()
{
    QTcpSocket client;
    const qintptr descriptor = acceptClient(client);
    QVERIFY(descriptor >= 0);
    auto* tcp = new TcpConnection(descriptor);
    LinkRecorder recorder(tcp);
    LinkThread link(tcp);
    QTRY_COMPARE_WITH_TIMEOUT(recorder.count("connected"), 1, 5000);

    // The last bytes and the close arrive together: the block is reported before the end.
    client.write("bye");
    // Unlike abort, this sends pending data before closing, so "bye" needs no flush.
    client.disconnectFromHost();
    QTRY_COMPARE_WITH_TIMEOUT(recorder.count("disconnected"), 1, 5000);
    QCOMPARE(recorder.names(), QStringList({ "connected", "peerAddrReady", "dataReceived", "disconnected" }));
    QCOMPARE(recorder.blocks(), QList<QByteArray>({ "bye" }));

    // Sending after the peer has gone does nothing.
    link.sendAndWait("late");
    // Delivers signals still queued for this thread, so that the zero counts below are not merely
    // read too early.
    QCoreApplication::processEvents();
    QCOMPARE(recorder.count("dataSent"), 0);
    QCOMPARE(recorder.count("errorOccurred"), 0);
}

void TestTcpConnection::stopDisconnectsThePeer()
{
    QTcpSocket client;
    const qintptr descriptor = acceptClient(client);
    QVERIFY(descriptor >= 0);
    auto* tcp = new TcpConnection(descriptor);
    LinkRecorder recorder(tcp);
    LinkThread link(tcp);
    QTRY_COMPARE_WITH_TIMEOUT(recorder.count("connected"), 1, 5000);

    link.stop();
    QTRY_COMPARE_WITH_TIMEOUT(recorder.count("disconnected"), 1, 5000);
    QTRY_COMPARE_WITH_TIMEOUT(client.state(), QAbstractSocket::UnconnectedState, 5000);
}

// The peer resets the connection and the write that follows fails: reported, not counted as sent.
// The link runs in the test thread so that nothing notices the reset before the write.
void TestTcpConnection::failedWriteIsReported()
{
    LogCapture log;
    QTcpSocket client;
    const qintptr descriptor = acceptClient(client);
    QVERIFY(descriptor >= 0);
    TcpConnection tcp(descriptor);
    LinkRecorder recorder(&tcp);
    tcp.start();
    QCOMPARE(recorder.names(), QStringList({ "connected", "peerAddrReady" }));
    recorder.clear();

    // Lingering switched on with a time of zero makes the close send a reset instead of an orderly
    // end. It has to be set while the client still has its descriptor, so before abort.
    const linger reset { 1, 0 };
    QVERIFY(::setsockopt(int(client.socketDescriptor()), SOL_SOCKET, SO_LINGER, &reset, sizeof(reset)) == 0);
    client.abort();
    pollfd resetArrived { int(descriptor), POLLIN, 0 };
    // Waits on the raw descriptor without running Qt events, so the link stays unaware of the
    // reset. poll returns 1 once the descriptor has something to report and 0 on timeout. Writing
    // sooner could succeed, because the kernel would not yet know of the reset.
    QVERIFY(::poll(&resetArrived, 1, 5000) == 1);

    tcp.sendData("\x07\x81");
    QCOMPARE(recorder.names(), QStringList({ "errorOccurred", "disconnected" }));
    QCOMPARE(recorder.events().constFirst().type, QString("TCP"));
    QVERIFY2(recorder.events().constFirst().text.startsWith("Failed to send data: "),
        qPrintable(recorder.events().constFirst().text));
    QVERIFY(log.contains("Warning: Failed to send data:"));
}

void TestTcpConnection::unusableDescriptorIsReported()
{
    // No open descriptor is negative, so adoption must fail; the end is still reported after the
    // error, with no "connected" before either.
    auto* tcp = new TcpConnection(-1);
    LinkRecorder recorder(tcp);
    LinkThread link(tcp);
    QTRY_COMPARE_WITH_TIMEOUT(recorder.count("disconnected"), 1, 5000);
    QCOMPARE(recorder.names(), QStringList({ "errorOccurred", "disconnected" }));
    QCOMPARE(recorder.events().constFirst().type, QString("TCP"));
    QCOMPARE(recorder.events().constFirst().text, QString("Failed to set socket descriptor"));
}

void TestTcpConnection::descriptorNeverAdoptedIsClosed()
{
    QTcpSocket client;
    const qintptr descriptor = acceptClient(client);
    QVERIFY(descriptor >= 0);
    {
        // start is never called, so sendData must emit nothing. Leaving this scope destroys the
        // connection, and the client can only see the close below if that also closes the
        // descriptor.
        TcpConnection tcp(descriptor);
        LinkRecorder recorder(&tcp);
        tcp.sendData("early");
        QCOMPARE(recorder.names(), QStringList());
    }
    QTRY_COMPARE_WITH_TIMEOUT(client.state(), QAbstractSocket::UnconnectedState, 5000);
}

QTEST_GUILESS_MAIN(TestTcpConnection)
#include "tst_tcpconnection.moc"
