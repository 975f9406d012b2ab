#include "protocol/awaitedreply.h"
#include "protocol/replywait.h"
#include "support/logcapture.h"

#include <QElapsedTimer>
#include <QSemaphore>
#include <QSignalSpy>
#include <QThread>
#include <QtTest>

namespace {

// Stands in for a link: in a thread of its own it takes in a reply and hands it to the test thread
// as a queued signal, opening and handing its block as a link does.
class ThreadedLink : public QObject
{
    Q_OBJECT

public:
    void receive(int holdMs)
    {
        ReplyWait::blockOpened();
        QThread::msleep(ulong(holdMs));
        emit received();
        ReplyWait::blockHanded();
        handed.release();
    }

    QSemaphore handed;

signals:
    void received();
};

} // namespace

class TestAwaitedReply : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { ReplyWait::setScaleForTesting(1); }
    void onlyTheAwaitedStepIsTaken();
    void expiryNamesTheStepAndKnowsTheLateReply();
    void restartGivesTheWholeWaitAgain();
    void awaitedEndIsNoMissingReply();
    void replyInByTheDeadlineIsTaken_data();
    void replyInByTheDeadlineIsTaken();
};

void TestAwaitedReply::onlyTheAwaitedStepIsTaken()
{
    AwaitedReply reply;
    QVERIFY(!reply.take(AwaitedReply::None));
    reply.expect(2, "the second step");
    QCOMPARE(reply.awaited(), 2);
    QVERIFY(reply.isAwaiting(2));
    QCOMPARE(reply.seconds(), 15);
    QVERIFY(!reply.take(1));
    QVERIFY(reply.take(2));
    QVERIFY(!reply.take(2));
    QCOMPARE(reply.awaited(), int(AwaitedReply::None));
    // Taken in time: it is not late either.
    QVERIFY(!reply.takeLate(2));

    reply.expect(3);
    reply.reset();
    QVERIFY(!reply.take(3));
}

void TestAwaitedReply::expiryNamesTheStepAndKnowsTheLateReply()
{
    ReplyWait::setScaleForTesting(0.01);
    AwaitedReply reply;
    QSignalSpy expired(&reply, &AwaitedReply::expired);
    reply.expect(4, "the fourth step", 4000);
    QVERIFY(expired.wait(5000));
    QCOMPARE(expired.count(), 1);
    QCOMPARE(expired.at(0).at(0).toInt(), 4);
    QCOMPARE(expired.at(0).at(1).toString(), QString("the fourth step"));
    QCOMPARE(expired.at(0).at(2).toInt(), 1); // 40 ms, shown as at least a second
    QCOMPARE(reply.awaited(), int(AwaitedReply::None));
    QVERIFY(!reply.take(4));
    QVERIFY(reply.takeLate(4));
    QVERIFY(!reply.takeLate(4));

    // A new wait forgets the late one; so does a reset.
    reply.expect(5);
    QVERIFY(reply.take(5));
    QVERIFY(!reply.takeLate(4));
}

void TestAwaitedReply::restartGivesTheWholeWaitAgain()
{
    ReplyWait::setScaleForTesting(0.02); // 300 ms
    AwaitedReply reply;
    QSignalSpy expired(&reply, &AwaitedReply::expired);
    QElapsedTimer clock;
    clock.start();
    reply.expect(1);
    QTest::qWait(200);
    const qint64 restarted = clock.elapsed();
    reply.restart();
    QVERIFY(expired.wait(5000));
    QVERIFY2(clock.elapsed() >= restarted + 290, qPrintable(QString::number(clock.elapsed() - restarted)));
    // Nothing awaited: nothing to restart.
    reply.restart();
    QTest::qWait(400);
    QCOMPARE(expired.count(), 1);
}

// A wait whose running out is the normal end ends as any wait does, but names no missing reply;
// the next plain wait that runs out does again.
void TestAwaitedReply::awaitedEndIsNoMissingReply()
{
    ReplyWait::setScaleForTesting(0.01);
    QObject owner;
    auto* reply = new AwaitedReply(&owner);
    QSignalSpy expired(reply, &AwaitedReply::expired);
    LogCapture log;
    reply->expectEnd(6, "the end", 4000);
    QVERIFY(expired.wait(5000));
    QCOMPARE(expired.at(0).at(0).toInt(), 6);
    QCOMPARE(log.count("No reply came"), 0);

    reply->expectEnd(6, "the end", 4000);
    QVERIFY(reply->take(6));
    reply->expect(7, "the seventh step", 4000);
    QVERIFY(expired.wait(5000));
    QCOMPARE(log.debugs().filter("No reply came"), QStringList { "No reply came for step 7 of QObject" });
}

void TestAwaitedReply::replyInByTheDeadlineIsTaken_data()
{
    QTest::addColumn<bool>("stall");
    QTest::addColumn<bool>("held");
    // The reply is queued for this thread in time, but this thread is busy until after the deadline.
    QTest::newRow("queued while this thread was busy") << true << false;
    // The link has the reply's first bytes by the deadline and hands the block on after it.
    QTest::newRow("held by the link at the deadline") << false << true;
    QTest::newRow("both") << true << true;
}

void TestAwaitedReply::replyInByTheDeadlineIsTaken()
{
    QFETCH(bool, stall);
    QFETCH(bool, held);
    ReplyWait::setScaleForTesting(0.01); // 150 ms
    const int waitMs = ReplyWait::ms();
    QThread thread;
    ThreadedLink link;
    link.moveToThread(&thread);
    thread.start();
    AwaitedReply reply;
    QSignalSpy expired(&reply, &AwaitedReply::expired);
    bool taken = false;
    connect(&link, &ThreadedLink::received, &reply, [&] { taken = reply.take(1); });

    reply.expect(1, "the step");
    QMetaObject::invokeMethod(&link, [&link, held, waitMs] { link.receive(held ? waitMs + 150 : 0); });
    if (stall) {
        if (!held)
            QVERIFY(link.handed.tryAcquire(1, 5000));
        QThread::msleep(ulong(waitMs + 200)); // this thread busy across the deadline
    }
    QTRY_VERIFY_WITH_TIMEOUT(taken, 5000);
    QCOMPARE(expired.count(), 0);
    QCOMPARE(reply.awaited(), int(AwaitedReply::None));
    QVERIFY(!reply.takeLate(1));

    // A reply that comes after the deadline is still too late.
    taken = false;
    reply.expect(2, "the second step");
    QVERIFY(expired.wait(5000));
    QCOMPARE(expired.at(0).at(0).toInt(), 2);
    thread.quit();
    thread.wait();
}

QTEST_GUILESS_MAIN(TestAwaitedReply)
#include "tst_awaitedreply.moc"
