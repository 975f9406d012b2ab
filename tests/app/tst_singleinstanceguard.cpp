/*
 * Tests which guard becomes the primary instance for a name: the first one, one that finds a dead
 * socket file, and one created after its predecessor is gone. All guards live in this process, and
 * each test has its own name so that they do not meet.
 */
#include "app/singleinstanceguard.h"
#include "support/testappfolder.h"

#include <QLocalServer>
#include <QtTest>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

class TestSingleInstanceGuard : public QObject
{
    Q_OBJECT

private slots:
    void secondGuardIsNotPrimary();
    void staleNameIsCleared();
    void newGuardAfterDeletionBecomesPrimary();

private:
    TestAppFolder m_folder;
};

void TestSingleInstanceGuard::secondGuardIsNotPrimary()
{
    SingleInstanceGuard first("guard-a");
    QVERIFY(first.isPrimaryInstance());
    // Connected before the second guard exists, so its signal cannot be missed.
    QSignalSpy spy(&first, &SingleInstanceGuard::secondInstanceStarted);

    SingleInstanceGuard second("guard-a");
    QVERIFY(!second.isPrimaryInstance());
    QTRY_COMPARE(spy.count(), 1);
    // The wait above ends at the first signal; this pause gives a repeated one time to show.
    QTest::qWait(50);
    QCOMPARE(spy.count(), 1);
}

void TestSingleInstanceGuard::staleNameIsCleared()
{
    // A socket file left behind by a copy that died: nobody listens on it.
    const QString path = QDir::tempPath() + "/guard-stale";
    // Binding creates the socket file and closing leaves it behind. Without a call to listen,
    // connections to it are refused.
    int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr {};
    addr.sun_family = AF_UNIX;
    qstrncpy(addr.sun_path, QFile::encodeName(path).constData(), sizeof(addr.sun_path));
    QCOMPARE(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)), 0);
    ::close(fd);
    QVERIFY(QFile::exists(path));

    QElapsedTimer timer;
    timer.start();
    SingleInstanceGuard guard("guard-stale");
    QVERIFY(guard.isPrimaryInstance());
    // A dead name must be noticed quickly, not after a long timeout.
    QVERIFY(timer.elapsed() < 1000);
}

void TestSingleInstanceGuard::newGuardAfterDeletionBecomesPrimary()
{
    auto* first = new SingleInstanceGuard("guard-b");
    QVERIFY(first->isPrimaryInstance());
    // Deleting the guard has to release the name before the next one asks for it.
    delete first;
    SingleInstanceGuard again("guard-b");
    QVERIFY(again.isPrimaryInstance());
}

QTEST_GUILESS_MAIN(TestSingleInstanceGuard)
#include "tst_singleinstanceguard.moc"
