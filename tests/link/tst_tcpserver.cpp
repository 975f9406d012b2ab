/*
 * Drives a real TcpServer over loopback and checks when it listens, how it hands on accepted
 * connections and which peers it turns away. A connection arrives as a raw descriptor through
 * nextDescriptor, and the slot's side has to close it with closeDescriptor. Where messages are
 * checked, the LogCapture is created ahead of the server so that it records them from the first
 * start. All tests use one fixed port, so each server has to let go of it before the next test
 * starts.
 */
#include "link/directsocket.h"
#include "link/tcpserver.h"
#include "support/logcapture.h"

#include <QTcpSocket>
#include <QtTest>

namespace {

const quint16 kPort = 1048;

} // namespace

class TestTcpServer : public QObject
{
    Q_OBJECT

private slots:
    void startAndStopLog();
    void portInUseFailsUntilFree();
    void oneDescriptorPerConnection();
    void peerFilter_data();
    void peerFilter();
    void descriptorWithoutReceiverIsClosed();
};

void TestTcpServer::startAndStopLog()
{
    LogCapture log;
    TcpServer server;
    QVERIFY(server.start(kPort));
    QVERIFY(server.isListening());
    QVERIFY(server.start(kPort));
    server.stop();
    server.stop();
    // The first start logs "was not listening" because it stops before it listens. The second
    // start therefore logs a stop and a new listen, the first stop ends that, and the second stop
    // finds nothing to end: six lines for four calls.
    QCOMPARE(log.matching("Server"),
        QStringList({ "Info: Server was not listening.", "Info: Server listening on port 1048",
            "Info: Server stopped listening.", "Info: Server listening on port 1048", "Info: Server stopped listening.",
            "Info: Server was not listening." }));
}

void TestTcpServer::portInUseFailsUntilFree()
{
    LogCapture log;
    auto* holder = new QTcpServer;
    DirectSocket::apply(holder);
    QVERIFY(holder->listen(QHostAddress::Any, kPort));
    TcpServer server;
    QVERIFY(!server.start(kPort));
    QVERIFY(log.contains("Warning: Server start failed:"));
    // The holder has no parent, so this delete is what frees the port for the second start.
    delete holder;
    QVERIFY(server.start(kPort));
}

void TestTcpServer::oneDescriptorPerConnection()
{
    TcpServer server;
    QVERIFY(server.start(kPort));
    QList<qintptr> descriptors;
    connect(&server, &TcpServer::nextDescriptor, this, [&](qintptr descriptor) {
        descriptors << descriptor;
        TcpServer::closeDescriptor(descriptor);
    });

    QTcpSocket clients[3];
    for (QTcpSocket& client : clients)
        client.connectToHost(QHostAddress::LocalHost, kPort);
    QTRY_COMPARE_WITH_TIMEOUT(descriptors.size(), 3, 5000);
    // A duplicate signal would come after the third descriptor, so the exact count is checked
    // again after a short wait.
    QTest::qWait(50);
    QCOMPARE(descriptors.size(), 3);
    QVERIFY(!server.hasPendingConnections());
}

void TestTcpServer::peerFilter_data()
{
    QTest::addColumn<QString>("allowed");
    QTest::addColumn<QString>("from");
    QTest::addColumn<bool>("adopted");

    QTest::newRow("no filter") << QString() << "127.0.0.2" << true;
    QTest::newRow("the beaconed peer") << "127.0.0.1"
                                       << "127.0.0.1" << true;
    QTest::newRow("mapped form of the peer") << "::ffff:127.0.0.1"
                                             << "127.0.0.1" << true;
    QTest::newRow("another peer") << "127.0.0.1"
                                  << "127.0.0.2" << false;
}

void TestTcpServer::peerFilter()
{
    QFETCH(QString, allowed);
    QFETCH(QString, from);
    QFETCH(bool, adopted);

    LogCapture log;
    TcpServer server;
    server.setAllowedPeer(QHostAddress(allowed));
    QVERIFY(server.start(kPort));
    QList<qintptr> descriptors;
    connect(&server, &TcpServer::nextDescriptor, this, [&](qintptr descriptor) { descriptors << descriptor; });

    QTcpSocket client;
    DirectSocket::apply(&client); // it binds before it connects
    QVERIFY(client.bind(QHostAddress(from)));
    client.connectToHost(QHostAddress::LocalHost, kPort);
    QVERIFY(client.waitForConnected(5000));
    if (adopted) {
        QTRY_COMPARE_WITH_TIMEOUT(descriptors.size(), 1, 5000);
        TcpServer::closeDescriptor(descriptors.constFirst());
        QVERIFY(!log.contains("Connection refused"));
    } else {
        // Closed at once: the peer sees its connection end, and the refusal is logged.
        QTRY_COMPARE_WITH_TIMEOUT(client.state(), QAbstractSocket::UnconnectedState, 5000);
        QVERIFY(descriptors.isEmpty());
        QCOMPARE(log.count("Warning: Connection refused from \"::ffff:127.0.0.2\""), 1);
    }
}

void TestTcpServer::descriptorWithoutReceiverIsClosed()
{
    LogCapture log;
    TcpServer server;
    QVERIFY(server.start(kPort));
    QTcpSocket client;
    client.connectToHost(QHostAddress::LocalHost, kPort);
    QVERIFY(client.waitForConnected(5000));
    // Nothing is connected to nextDescriptor, so only the server can end this connection; a
    // descriptor left open would keep the client connected until the time-out.
    QTRY_COMPARE_WITH_TIMEOUT(client.state(), QAbstractSocket::UnconnectedState, 5000);
    QVERIFY(log.contains("nobody takes descriptor"));
}

QTEST_GUILESS_MAIN(TestTcpServer)
#include "tst_tcpserver.moc"
