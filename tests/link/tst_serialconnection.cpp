#include "link/serialconnection.h"
#include "linkharness.h"
#include "protocol/replywait.h"
#include "support/logcapture.h"
#include "support/ptypair.h"

#include <QElapsedTimer>
#include <QSemaphore>
#include <QThread>
#include <QtTest>

#include <chrono>
#include <thread>

namespace {

const QByteArray kHello = QByteArray::fromHex("FDE14F4E4C494E452AFC");

} // namespace

class TestSerialConnection : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void helloThenConnectedAtFirstAnswer();
    void replyInBursts_data();
    void replyInBursts();
    void noAnswerTimesOut();
    void helloAnsweredBeforeTheDeadlineConnects();
    void missingPortReportsOpenError();
    void stopBeforeAnswerEmitsNothing();
    void lateBytesBesideAQueuedWriteAreNoError();
    void vanishedDeviceEndsTheLink();
};

void TestSerialConnection::cleanup()
{
    ReplyWait::setScaleForTesting(1);
}

void TestSerialConnection::helloThenConnectedAtFirstAnswer()
{
    LogCapture log;
    PtyPair pty;
    QVERIFY2(pty.isOpen(), qPrintable(pty.errorString()));
    auto* serial = new SerialConnection(pty.devicePath(), 9600, 3000);
    LinkRecorder recorder(serial);
    LinkThread link(serial);

    QCOMPARE(pty.read(kHello.size(), 5000), kHello);
    QVERIFY(pty.write("\x05\x81"));
    QTRY_COMPARE_WITH_TIMEOUT(recorder.count("peerAddrReady"), 1, 5000);
    QCOMPARE(recorder.names(), QStringList({ "dataSent", "dataReceived", "connected", "peerAddrReady" }));
    const auto events = recorder.events();
    QCOMPARE(events[0].type, pty.devicePath());
    QCOMPARE(events[0].data, kHello);
    QCOMPARE(events[1].type, pty.devicePath());
    QCOMPARE(events[1].data, QByteArray("\x05\x81"));
    QCOMPARE(events[3].text, pty.devicePath());

    // Each later write reads its own answer.
    link.send("REQ");
    QCOMPARE(pty.read(3, 5000), QByteArray("REQ"));
    QVERIFY(pty.write("ANS"));
    QTRY_COMPARE_WITH_TIMEOUT(recorder.blocks().size(), 2, 5000);
    QCOMPARE(recorder.blocks().at(1), QByteArray("ANS"));
    // The collecting waits end in timeouts, which are no fault.
    QVERIFY(!log.contains("Serial error"));

    // Stopping a connected link reports its end once; a second stop finds the port closed.
    link.stop();
    link.stop();
    QTRY_COMPARE(recorder.count("disconnected"), 1);
    QCoreApplication::processEvents();
    QCOMPARE(recorder.count("disconnected"), 1);
}

void TestSerialConnection::replyInBursts_data()
{
    QTest::addColumn<int>("gapMs");
    QTest::addColumn<bool>("oneBlock");
    QTest::newRow("50 ms apart: one block") << 50 << true;
    QTest::newRow("150 ms apart: two blocks") << 150 << false;
}

// The device answers the hello in two bursts. Under a loaded machine the gap actually achieved
// (or the reader's wake-up) may leave what the row needs; such an attempt is repeated.
void TestSerialConnection::replyInBursts()
{
    QFETCH(int, gapMs);
    QFETCH(bool, oneBlock);

    for (int attempt = 0; attempt < 5; ++attempt) {
        PtyPair pty;
        QVERIFY2(pty.isOpen(), qPrintable(pty.errorString()));
        auto* serial = new SerialConnection(pty.devicePath(), 38400, 3000);
        LinkRecorder recorder(serial);
        LinkThread link(serial);
        QCOMPARE(pty.read(kHello.size(), 5000), kHello);

        QVERIFY(pty.write("AB"));
        QElapsedTimer gap;
        gap.start();
        std::this_thread::sleep_for(std::chrono::milliseconds(gapMs));
        const qint64 achieved = gap.elapsed();
        QVERIFY(pty.write("CD"));
        QTRY_COMPARE_WITH_TIMEOUT(recorder.count("connected"), 1, 5000);

        if (oneBlock) {
            if (achieved >= 90) {
                qInfo("attempt %d: the gap grew to %lld ms, repeating", attempt, achieved);
                continue;
            }
            QCOMPARE(recorder.blocks(), QList<QByteArray>({ "ABCD" }));
            return;
        }
        if (recorder.blocks().constFirst() == "ABCD") {
            qInfo("attempt %d: the reader woke too late to see the gap, repeating", attempt);
            continue;
        }
        // The late burst is read when it comes, a block of its own; the next exchange reads its own.
        QTRY_COMPARE_WITH_TIMEOUT(recorder.blocks(), QList<QByteArray>({ "AB", "CD" }), 5000);
        link.send("Q");
        QCOMPARE(pty.read(1, 5000), QByteArray("Q"));
        QVERIFY(pty.write("R"));
        QTRY_COMPARE_WITH_TIMEOUT(recorder.blocks().size(), 3, 5000);
        QCOMPARE(recorder.blocks().at(2), QByteArray("R"));
        return;
    }
    QFAIL("no attempt achieved the gap the row needs");
}

void TestSerialConnection::noAnswerTimesOut()
{
    PtyPair pty;
    QVERIFY2(pty.isOpen(), qPrintable(pty.errorString()));
    LogCapture log;
    // A quarter of every wait: 250 ms to read, 2.5 s to connect.
    ReplyWait::setScaleForTesting(0.25);
    QElapsedTimer clock;
    clock.start();
    auto* serial = new SerialConnection(pty.devicePath(), 9600, 1000);
    LinkRecorder recorder(serial);
    LinkThread link(serial);
    QCOMPARE(pty.read(kHello.size(), 5000), kHello);

    QTRY_COMPARE_WITH_TIMEOUT(recorder.count("disconnected"), 1, 20000);
    QVERIFY2(clock.elapsed() >= ReplyWait::ms(10000) * 9 / 10, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(recorder.names(), QStringList({ "dataSent", "errorOccurred", "disconnected" }));
    QCOMPARE(recorder.named("errorOccurred").constFirst().type, pty.devicePath());
    QCOMPARE(recorder.named("errorOccurred").constFirst().text, QString("Connection timeout"));
    QVERIFY(log.contains("Warning: Connection timeout."));

    // The port is closed now: an answer after the deadline is no answer.
    QVERIFY(pty.write("LATE"));
    link.sendAndWait("X");
    QVERIFY(log.contains("Warning: Unable to send data, connection has been closed."));
    QCoreApplication::processEvents();
    QCOMPARE(recorder.count("dataSent"), 1);
    QCOMPARE(recorder.count("connected"), 0);
}

// An answer to the hello after the read's wait but before the connect deadline came in time: no read
// runs when it comes, so it is taken at the deadline, even with the test thread busy across it.
void TestSerialConnection::helloAnsweredBeforeTheDeadlineConnects()
{
    PtyPair pty;
    QVERIFY2(pty.isOpen(), qPrintable(pty.errorString()));
    LogCapture log;
    ReplyWait::setScaleForTesting(0.25); // 250 ms to read, 2.5 s to connect
    auto* serial = new SerialConnection(pty.devicePath(), 9600, 1000);
    LinkRecorder recorder(serial);
    LinkThread link(serial);
    QCOMPARE(pty.read(kHello.size(), 5000), kHello);
    QTest::qWait(ReplyWait::ms(1000) * 3);
    QVERIFY(pty.write("LATE"));
    QThread::msleep(ulong(ReplyWait::ms(10000))); // this thread busy across the deadline

    QTRY_COMPARE_WITH_TIMEOUT(recorder.count("peerAddrReady"), 1, 10000);
    QCOMPARE(recorder.names(), QStringList({ "dataSent", "dataReceived", "connected", "peerAddrReady" }));
    QCOMPARE(recorder.blocks(), QList<QByteArray>({ "LATE" }));
    QVERIFY(!log.contains("Connection timeout"));

    // Connected: each write reads its answer.
    link.send("REQ");
    QCOMPARE(pty.read(3, 5000), QByteArray("REQ"));
    QVERIFY(pty.write("ANS"));
    QTRY_COMPARE_WITH_TIMEOUT(recorder.blocks().size(), 2, 5000);
    QCOMPARE(recorder.blocks().at(1), QByteArray("ANS"));
}

void TestSerialConnection::missingPortReportsOpenError()
{
    LogCapture log;
    const QString port = QStringLiteral("/dev/ttyTORV-missing");
    auto* serial = new SerialConnection(port, 9600, 3000);
    LinkRecorder recorder(serial);
    LinkThread link(serial);

    QTRY_COMPARE_WITH_TIMEOUT(recorder.count("disconnected"), 1, 5000);
    QCOMPARE(recorder.names(), QStringList({ "openError", "errorOccurred", "disconnected" }));
    QCOMPARE(recorder.named("errorOccurred").constFirst().type, port);
    QCOMPARE(recorder.named("errorOccurred").constFirst().text, "Failed to open port " + port);
    QVERIFY(log.contains("Warning: Failed to open port \"/dev/ttyTORV-missing\""));
    link.sendAndWait("X");
    QVERIFY(log.contains("Unable to send data, connection has been closed."));
}

void TestSerialConnection::stopBeforeAnswerEmitsNothing()
{
    PtyPair pty;
    QVERIFY2(pty.isOpen(), qPrintable(pty.errorString()));
    ReplyWait::setScaleForTesting(0.25);
    auto* serial = new SerialConnection(pty.devicePath(), 9600, 300);
    LinkRecorder recorder(serial);
    LinkThread link(serial);
    QCOMPARE(pty.read(kHello.size(), 5000), kHello);

    QElapsedTimer clock;
    clock.start();
    link.stop();
    // The thread keeps running: the connect timeout must not report a link the caller ended.
    QTest::qWait(qMax<qint64>(0, ReplyWait::ms(10000) + 1000 - clock.elapsed()));
    QCOMPARE(recorder.names(), QStringList({ "dataSent" }));
}

// Bytes arrive while the worker is busy and a write is queued meanwhile: they are handed on as a block
// of their own before the write (or by the port's own notification, whichever runs first), never
// glued to the answer; the notification that then finds nothing to read is no fault.
void TestSerialConnection::lateBytesBesideAQueuedWriteAreNoError()
{
    LogCapture log;
    PtyPair pty;
    QVERIFY2(pty.isOpen(), qPrintable(pty.errorString()));
    auto* serial = new SerialConnection(pty.devicePath(), 9600, 3000);
    LinkRecorder recorder(serial);
    LinkThread link(serial);
    QCOMPARE(pty.read(kHello.size(), 5000), kHello);
    QVERIFY(pty.write("OK"));
    QTRY_COMPARE_WITH_TIMEOUT(recorder.count("connected"), 1, 5000);

    QSemaphore busy;
    QMetaObject::invokeMethod(serial, [&busy] {
        busy.release();
        QThread::msleep(300);
    });
    QVERIFY(busy.tryAcquire(1, 5000));
    QVERIFY(pty.write("CD"));
    link.send("Q");
    QCOMPARE(pty.read(1, 5000), QByteArray("Q"));
    QVERIFY(pty.write("R"));
    QTRY_COMPARE_WITH_TIMEOUT(recorder.blocks().size(), 3, 5000);
    QCOMPARE(recorder.blocks(), QList<QByteArray>({ "OK", "CD", "R" }));
    QTest::qWait(200);
    QCOMPARE(recorder.count("errorOccurred"), 0);
    QVERIFY(!log.contains("Serial error"));
}

void TestSerialConnection::vanishedDeviceEndsTheLink()
{
    PtyPair pty;
    QVERIFY2(pty.isOpen(), qPrintable(pty.errorString()));
    auto* serial = new SerialConnection(pty.devicePath(), 9600, 3000);
    LinkRecorder recorder(serial);
    LinkThread link(serial);
    QCOMPARE(pty.read(kHello.size(), 5000), kHello);
    QVERIFY(pty.write("OK"));
    QTRY_COMPARE_WITH_TIMEOUT(recorder.count("connected"), 1, 5000);

    pty.closeMaster();
    QTRY_COMPARE_WITH_TIMEOUT(recorder.count("disconnected"), 1, 5000);
    // Reported once, not once per notification of the hung-up line.
    QTest::qWait(200);
    const auto errors = recorder.named("errorOccurred");
    QCOMPARE(errors.size(), 1);
    QVERIFY2(errors.constFirst().text.startsWith("Serial error [" + pty.devicePath() + "]: "),
        qPrintable(errors.constFirst().text));
}

QTEST_GUILESS_MAIN(TestSerialConnection)
#include "tst_serialconnection.moc"
