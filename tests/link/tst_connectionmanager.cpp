#include "link/connectioninterface.h"
#include "link/connectionmanager.h"
#include "link/serialconnection.h"
#include "link/tcpconnection.h"
#include "link/tcpserver.h"
#include "protocol/replywait.h"
#include "support/logcapture.h"
#include "support/ptypair.h"

#include <QDir>
#include <QElapsedTimer>
#include <QMutex>
#include <QMutexLocker>
#include <QTcpSocket>
#include <QThread>
#include <QtTest>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

// A device that never falls silent: one byte every 5 ms on the master side of a pseudo-terminal,
// from a thread of its own, for as long as it exists.
class ChattyLine
{
public:
    explicit ChattyLine(PtyPair& pty)
        : m_thread([this, &pty] {
            while (m_running) {
                pty.write("x");
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
        })
    {
    }
    ~ChattyLine()
    {
        m_running = false;
        m_thread.join();
    }

private:
    std::atomic<bool> m_running { true };
    std::thread m_thread;
};

// What the probes did, from whichever thread they did it in.
class Journal
{
public:
    void add(const QString& line)
    {
        QMutexLocker lock(&m_mutex);
        m_lines << line;
    }
    QStringList lines() const
    {
        QMutexLocker lock(&m_mutex);
        return m_lines;
    }

private:
    mutable QMutex m_mutex;
    QStringList m_lines;
};

int entriesOf(const char* folder)
{
    return QDir(QString::fromLatin1(folder)).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System).size();
}

// Serves events until `done` holds, without the polling step of QTRY (the loop below runs it a
// thousand times).
template <typename Condition> bool spinUntil(Condition done)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > 10000)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

} // namespace

// A link that only records where and when the manager calls it.
class ProbeConnection : public ConnectionInterface
{
    Q_OBJECT

public:
    ProbeConnection(const QString& name, Journal* journal, int stopDelayMs = 0, bool disconnectOnStop = false)
        : m_name(name)
        , m_journal(journal)
        , m_stopDelayMs(stopDelayMs)
        , m_disconnectOnStop(disconnectOnStop)
    {
    }
    ~ProbeConnection() override { m_journal->add(m_name + " destroyed"); }

    QThread* startThread = nullptr;
    QThread* sendThread = nullptr;
    QThread* stopThread = nullptr;

public slots:
    void sendData(const QByteArray& data) override
    {
        sendThread = QThread::currentThread();
        m_journal->add(m_name + " send " + QString::fromLatin1(data));
    }
    void start() override
    {
        startThread = QThread::currentThread();
        m_journal->add(m_name + " start");
    }
    void stop() override
    {
        QThread::msleep(m_stopDelayMs);
        stopThread = QThread::currentThread();
        m_journal->add(m_name + " stop");
        if (m_disconnectOnStop)
            emit disconnected();
    }
    void dropLink() { emit disconnected(); }

private:
    QString m_name;
    Journal* m_journal;
    int m_stopDelayMs;
    bool m_disconnectOnStop;
};

class TestConnectionManager : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { ReplyWait::setScaleForTesting(1); }
    void eachLinkRunsInItsOwnThread();
    void removeStopsBlockingAndJoins();
    void linkThatDisconnectsIsRemoved();
    void unknownIdOnlyWarns();
    void emptyRequestIsNeverSent();
    void sameIdReplacesTheOldLinkFirst();
    void destructionJoinsEveryLink();
    void destructionWaitsForASerialRead();
    void linkWithParentIsRefused();
    void addingAndRemovingThousandLinksLeaksNothing();
    void chattyTcpPeerIsDeliveredInCappedBlocks();
    void chattySerialLineIsDeliveredInCappedBlocks();
};

void TestConnectionManager::eachLinkRunsInItsOwnThread()
{
    Journal journal;
    ConnectionManager manager;
    auto* a = new ProbeConnection("a", &journal);
    auto* b = new ProbeConnection("b", &journal);
    manager.addConnection("b", b);
    manager.addConnection("a", a);
    QCOMPARE(manager.connectionIds(), QStringList({ "a", "b" }));
    QCOMPARE(manager.connection("a"), a);
    QCOMPARE(manager.connection("none"), nullptr);

    QTRY_VERIFY(a->startThread && b->startThread);
    QVERIFY(a->startThread != QThread::currentThread());
    QVERIFY(a->startThread != b->startThread);
    QCOMPARE(a->thread(), a->startThread);

    // Queued in order, served in the link's thread.
    QStringList expected;
    for (int i = 0; i < 100; ++i) {
        manager.sendData("a", QByteArray::number(i));
        expected << "a send " + QString::number(i);
    }
    QTRY_COMPARE(journal.lines().filter("a send"), expected);
    QCOMPARE(a->sendThread, a->startThread);
}

void TestConnectionManager::removeStopsBlockingAndJoins()
{
    LogCapture log;
    Journal journal;
    ConnectionManager manager;
    auto* probe = new ProbeConnection("a", &journal, 300);
    manager.addConnection("a", probe);
    QTRY_VERIFY(probe->startThread);
    QThread* worker = probe->startThread;
    bool threadDeleted = false;
    connect(worker, &QObject::destroyed, this, [&threadDeleted] { threadDeleted = true; });

    QElapsedTimer clock;
    clock.start();
    manager.removeConnection("a");
    QVERIFY(clock.elapsed() >= 250);
    QCOMPARE(journal.lines(), QStringList({ "a start", "a stop", "a destroyed" }));
    QVERIFY(threadDeleted);
    QVERIFY(manager.connectionIds().isEmpty());
    QCOMPARE(log.matching("Remaining connections:").constLast(), QString("Debug: Remaining connections: 0 ()"));

    manager.removeConnection("a");
    QCOMPARE(log.count("Remaining connections:"), 2);
}

void TestConnectionManager::linkThatDisconnectsIsRemoved()
{
    LogCapture log;
    Journal journal;
    ConnectionManager manager;
    auto* dropping = new ProbeConnection("drop", &journal);
    auto* stopping = new ProbeConnection("stop", &journal, 0, true);
    manager.addConnection("drop", dropping);
    manager.addConnection("stop", stopping);
    QTRY_VERIFY(dropping->startThread && stopping->startThread);
    log.clear();

    QMetaObject::invokeMethod(dropping, "dropLink", Qt::QueuedConnection);
    QTRY_COMPARE(manager.connectionIds(), QStringList({ "stop" }));
    QVERIFY(journal.lines().contains("drop destroyed"));
    QCOMPARE(log.matching("Remaining connections:"), QStringList({ "Debug: Remaining connections: 1 (\"stop\")" }));

    // A stop that emits disconnected() leads to one removal only.
    manager.removeConnection("stop");
    QTest::qWait(50);
    QCOMPARE(log.count("Remaining connections:"), 2);
}

void TestConnectionManager::unknownIdOnlyWarns()
{
    Journal journal;
    ConnectionManager manager;
    QTest::ignoreMessage(QtWarningMsg, "No such connection: \"nope\"");
    manager.sendData("nope", "x");

    manager.addConnection("a", new ProbeConnection("a", &journal));
    manager.removeConnection("a");
    QTest::ignoreMessage(QtWarningMsg, "No such connection: \"a\"");
    manager.sendData("a", "x");
    QVERIFY(journal.lines().filter("send").isEmpty());

    LogCapture log;
    manager.removeAllConnections();
    QVERIFY(log.lines().isEmpty());
}

// A request its builder refused (empty) goes to no link; a built one goes out, and neither goes to a
// link that is not there.
void TestConnectionManager::emptyRequestIsNeverSent()
{
    Journal journal;
    ConnectionManager manager;
    auto* a = new ProbeConnection("a", &journal);
    manager.addConnection("a", a);
    QTRY_VERIFY(a->startThread);

    QTest::ignoreMessage(QtWarningMsg, "Not sending the reset - the request could not be built.");
    QVERIFY(!manager.sendRequest("a", QByteArray(), "the reset"));
    QTest::ignoreMessage(QtWarningMsg, "Not sending the reset - no such connection: \"b\"");
    QVERIFY(!manager.sendRequest("b", "reset", "the reset"));
    QVERIFY(manager.sendRequest("a", "reset", "the reset"));
    QTRY_COMPARE(journal.lines().filter("send"), QStringList { "a send reset" });
}

void TestConnectionManager::sameIdReplacesTheOldLinkFirst()
{
    Journal journal;
    ConnectionManager manager;
    manager.addConnection("x", new ProbeConnection("old", &journal));
    QTRY_VERIFY(journal.lines().contains("old start"));
    manager.addConnection("x", new ProbeConnection("new", &journal));
    QTRY_VERIFY(journal.lines().contains("new start"));
    QCOMPARE(journal.lines(), QStringList({ "old start", "old stop", "old destroyed", "new start" }));
    QCOMPARE(manager.connectionIds(), QStringList({ "x" }));
}

void TestConnectionManager::destructionJoinsEveryLink()
{
    Journal journal;
    {
        ConnectionManager manager;
        for (const char* id : { "a", "b", "c" })
            manager.addConnection(id, new ProbeConnection(id, &journal, 50));
    }
    const QStringList lines = journal.lines();
    for (const char* id : { "a", "b", "c" }) {
        QVERIFY(lines.contains(QString("%1 stop").arg(id)));
        QVERIFY(lines.contains(QString("%1 destroyed").arg(id)));
    }
}

void TestConnectionManager::destructionWaitsForASerialRead()
{
    LogCapture log;
    PtyPair pty;
    QVERIFY2(pty.isOpen(), qPrintable(pty.errorString()));
    QElapsedTimer clock;
    {
        ConnectionManager manager;
        manager.addConnection("Serial-pty", new SerialConnection(pty.devicePath(), 9600, 1500));
        QCOMPARE(pty.read(10, 5000), SerialConnection::helloPacket());
        clock.start();
    }
    // The device never answers: the hello read holds the worker for its 1500 ms first.
    QVERIFY2(clock.elapsed() >= 1000, qPrintable(QString::number(clock.elapsed())));
    const QStringList lines = log.lines();
    const int stopping = lines.indexOf(QRegularExpression("^Debug: Stopping connection in thread 0x[0-9a-f]+$"));
    QVERIFY(stopping >= 0);
    // Stopped after the read, with the port closed, before the connection went.
    const int closed = lines.indexOf("Debug: Serial connection closed.", stopping);
    QVERIFY(closed > stopping);
    QVERIFY(lines.indexOf(QRegularExpression("^Debug: Serial connection .* destructed\\.$"), closed) > closed);
    QVERIFY(!log.contains("Connection timeout"));
}

void TestConnectionManager::linkWithParentIsRefused()
{
    Journal journal;
    ConnectionManager manager;
    QObject owner;
    auto* probe = new ProbeConnection("owned", &journal);
    probe->setParent(&owner);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Connection \"owned\" not added"));
    manager.addConnection("owned", probe);
    QVERIFY(manager.connectionIds().isEmpty());
    QVERIFY(journal.lines().isEmpty());
}

// Real links, added and removed in turn: TCP links removed by the caller, serial links on a
// missing port removing themselves. Threads, descriptors and objects must all come back. The
// heap is checked by running this under LeakSanitizer (scripts/leakcheck.sh).
void TestConnectionManager::addingAndRemovingThousandLinksLeaksNothing()
{
    TcpServer server;
    QVERIFY(server.start(0));
    qintptr accepted = -1;
    connect(&server, &TcpServer::nextDescriptor, this, [&accepted](qintptr descriptor) { accepted = descriptor; });
    ConnectionManager manager;
    QTcpSocket warmUp;
    warmUp.connectToHost(QHostAddress::LocalHost, server.serverPort());
    QVERIFY(warmUp.waitForConnected(5000));
    QTRY_VERIFY(accepted >= 0);
    TcpServer::closeDescriptor(accepted);
    warmUp.abort();
    QCoreApplication::processEvents();

    LogCapture log(false);
    const int threadsBefore = entriesOf("/proc/self/task");
    const int descriptorsBefore = entriesOf("/proc/self/fd");

    const int rounds = 1000;
    for (int i = 0; i < rounds; ++i) {
        if (i % 2 == 0) {
            accepted = -1;
            QTcpSocket client;
            client.connectToHost(QHostAddress::LocalHost, server.serverPort());
            QVERIFY(client.waitForConnected(5000));
            QVERIFY(spinUntil([&accepted] { return accepted >= 0; }));
            const QString id = TcpConnection::makeId(accepted);
            manager.addConnection(id, new TcpConnection(accepted));
            manager.removeConnection(id);
            QCOMPARE(manager.connectionIds(), QStringList());
        } else {
            manager.addConnection("Serial-missing", new SerialConnection("/dev/ttyTORV-missing", 9600, 3000));
            QVERIFY(spinUntil([&manager] { return manager.connectionIds().isEmpty(); }));
        }
    }
    QCoreApplication::processEvents();

    const QStringList lines = log.lines();
    QCOMPARE(lines.filter(QRegularExpression("^Debug: TCP connection .* destructed\\.$")).size(), rounds / 2);
    QCOMPARE(lines.filter("Debug: Serial connection \"/dev/ttyTORV-missing\" destructed.").size(), rounds / 2);
    // Threads of earlier tests may still be ending when the baseline is taken, hence "at most".
    QTRY_VERIFY(entriesOf("/proc/self/task") <= threadsBefore);
    QTRY_VERIFY(entriesOf("/proc/self/fd") <= descriptorsBefore);
}

// A peer that sends a byte every 5 ms never lets the 10 ms silence rule end a block; a flood fills
// blocks at once. Either way the data arrives in capped blocks, and neither removing the link nor the
// manager's destructor waits longer than one block.
void TestConnectionManager::chattyTcpPeerIsDeliveredInCappedBlocks()
{
    TcpServer server;
    QVERIFY(server.start(0));
    QList<qintptr> accepted;
    connect(&server, &TcpServer::nextDescriptor, this, [&accepted](qintptr descriptor) { accepted << descriptor; });
    QTcpSocket chatty, flood;
    for (QTcpSocket* client : { &chatty, &flood }) {
        client->connectToHost(QHostAddress::LocalHost, server.serverPort());
        QVERIFY(client->waitForConnected(5000));
    }
    QTRY_COMPARE(accepted.size(), 2);

    auto manager = std::make_unique<ConnectionManager>();
    QMap<QString, QList<QByteArray>> blocks;
    connect(manager.get(), &ConnectionManager::received, this,
        [&blocks](const QString& id, const QByteArray& data) { blocks[id] << data; });
    manager->addConnection("chatty", new TcpConnection(accepted.at(0)));
    manager->addConnection("flood", new TcpConnection(accepted.at(1)));

    QTimer ticker;
    connect(&ticker, &QTimer::timeout, &chatty, [&chatty] { chatty.write("x"); });
    ticker.start(5);
    const QByteArray data(4 * ConnectionInterface::kMaxBlockBytes + 100, 'f');
    flood.write(data);

    QTRY_VERIFY_WITH_TIMEOUT(blocks.value("chatty").size() >= 2, 10000);
    QTRY_COMPARE_WITH_TIMEOUT(blocks.value("flood").join(), data, 10000);
    for (const QByteArray& block : blocks.value("flood"))
        QVERIFY(block.size() <= ConnectionInterface::kMaxBlockBytes);

    // Stop waits at most for the block being collected.
    const int bound = ConnectionInterface::kMaxBlockMs + 1500;
    QElapsedTimer clock;
    clock.start();
    manager->removeConnection("chatty");
    QVERIFY2(clock.elapsed() < bound, qPrintable(QString::number(clock.elapsed())));
    flood.write(data);
    QTRY_VERIFY(blocks.value("flood").join().size() > data.size());
    clock.restart();
    manager.reset();
    QVERIFY2(clock.elapsed() < bound, qPrintable(QString::number(clock.elapsed())));
}

// Over a line that never falls silent the read after each write ends at the time cap; the hello's
// block, cut off so, is no answer, so the connect timeout ends the attempt.
void TestConnectionManager::chattySerialLineIsDeliveredInCappedBlocks()
{
    PtyPair pty;
    QVERIFY2(pty.isOpen(), qPrintable(pty.errorString()));
    ChattyLine line(pty);
    const int readTimeout = 3000;
    // The bound the stop keeps: a read that waits its read timeout and then collects one block.
    const int bound = readTimeout + ConnectionInterface::kMaxBlockMs + 1500;

    {
        // The connect timeout down to 2.5 s.
        ReplyWait::setScaleForTesting(0.25);
        ConnectionManager manager;
        QList<QByteArray> blocks;
        connect(&manager, &ConnectionManager::received, this,
            [&blocks](const QString&, const QByteArray& data) { blocks << data; });
        auto* serial = new SerialConnection(pty.devicePath(), 115200, readTimeout);
        QStringList events;
        connect(serial, &ConnectionInterface::connected, this, [&events] { events << "connected"; });
        connect(serial, &ConnectionInterface::errorOccurred, this,
            [&events](const QString&, const QString& error) { events << error; });
        manager.addConnection("Serial-chatty", serial);
        QTRY_COMPARE_WITH_TIMEOUT(blocks.size(), 1, 5000);
        QVERIFY(!blocks.constFirst().isEmpty());
        QTRY_VERIFY_WITH_TIMEOUT(manager.connectionIds().isEmpty(), 10000);
        QCOMPARE(events, QStringList { "Connection timeout" });
        ReplyWait::setScaleForTesting(1);
    }

    ConnectionManager manager;
    auto* serial = new SerialConnection(pty.devicePath(), 115200, readTimeout);
    QSignalSpy received(&manager, &ConnectionManager::received);
    manager.addConnection("Serial-chatty", serial);
    QVERIFY(received.wait(5000));
    // A write starts a read, which collects until the cap; removing waits behind it only.
    manager.sendData("Serial-chatty", "Q");
    QTest::qWait(100);
    QElapsedTimer clock;
    clock.start();
    manager.removeConnection("Serial-chatty");
    QVERIFY2(clock.elapsed() < bound, qPrintable(QString::number(clock.elapsed())));

    auto second = std::make_unique<ConnectionManager>();
    second->addConnection("Serial-chatty", new SerialConnection(pty.devicePath(), 115200, readTimeout));
    QSignalSpy secondReceived(second.get(), &ConnectionManager::received);
    QVERIFY(secondReceived.wait(5000));
    second->sendData("Serial-chatty", "Q");
    QTest::qWait(100);
    clock.restart();
    second.reset();
    QVERIFY2(clock.elapsed() < bound, qPrintable(QString::number(clock.elapsed())));
}

QTEST_GUILESS_MAIN(TestConnectionManager)
#include "tst_connectionmanager.moc"
