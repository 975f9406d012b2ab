#include "protocol/awaitedreply.h"
#include "protocol/replywait.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QtTest>

class TestAwaitedReply : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { ReplyWait::setScaleForTesting(1); }
    void onlyTheAwaitedStepIsTaken();
    void expiryNamesTheStepAndKnowsTheLateReply();
    void restartGivesTheWholeWaitAgain();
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

QTEST_GUILESS_MAIN(TestAwaitedReply)
#include "tst_awaitedreply.moc"
