// The tool's stand-in in the first of two demos: tests/mainwindow/demo-second.sh runs this program
// under scripts/demo-net.sh in the tool's place. It holds the tool's single-instance name as an open
// tool window does, until the script, having tried a second demo beside it, lets it close; then it
// ends as a closed window does. No copy of the tool may have knocked on the name meanwhile: the
// second demo must have ended before it started anything.
#include "app/singleinstanceguard.h"
#include "appgui/startup.h"

#include <QFile>
#include <QtTest>

#include <cstdio>

class TestDemoSecond : public QObject
{
    Q_OBJECT

private slots:
    void holdsTheNameUntilClosed();
};

void TestDemoSecond::holdsTheNameUntilClosed()
{
    const QString closeMarker = qEnvironmentVariable("TORV_DEMO_CLOSE_MARKER");
    QVERIFY(!closeMarker.isEmpty());
    SingleInstanceGuard guard(QString::fromLatin1(Startup::kInstanceKey));
    QVERIFY(guard.isPrimaryInstance());
    QSignalSpy knocks(&guard, &SingleInstanceGuard::secondInstanceStarted);
    // Something in the tool's console for the script to watch over.
    std::fputs("The window is open.\n", stdout);
    std::fflush(stdout);
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(closeMarker), 120000);
    QCOMPARE(knocks.count(), 0);
}

QTEST_GUILESS_MAIN(TestDemoSecond)
#include "tst_demosecond.moc"
