// The page base: the "Not connected" guard, the code check, and that nothing goes to the link that
// the builder refused or that has no link to go to.
#include "widgets/devicepage.h"

#include "link/connectionmanager.h"
#include "protocol/iec103messagedispatcher.h"
#include "support/logcapture.h"
#include "support/modaldialoganswerer.h"
#include "support/testappfolder.h"

#include <QApplication>
#include <QtTest>

namespace {

// Drives a DevicePage without a real device, through a subclass that opens its checks and its send
// call to the tests. Modal boxes are answered from a queue, which has to be filled before the call
// that opens the box. Refused requests are judged by the false return together with the captured
// log text. Each test builds its own page, so no connection state carries over.
class Page : public DevicePage
{
public:
    using DevicePage::checkConnected;
    using DevicePage::checkUser;
    using DevicePage::sendRequest;
    int wired = 0;

protected:
    // Only counts, so a test can tell how often setConnection reached this hook.
    void connectDispatcher(IEC103MessageDispatcher*) override { ++wired; }
};

} // namespace

class TestDevicePage : public QObject
{
    Q_OBJECT

private slots:
    void notConnectedGuardShowsItsBox();
    void connectedGuardShowsNothing();
    void codeCheckTakesOnlyTheCode();
    void refusedOrUnlinkedRequestsAreNotSent();
    void setConnectionStoresTheLinkAndWiresOnce();

private:
    TestAppFolder m_folder;
};

void TestDevicePage::notConnectedGuardShowsItsBox()
{
    Page page;
    ModalDialogAnswerer answerer;
    answerer.enqueue(ModalDialogAnswerer::accept());
    QVERIFY(!page.checkConnected());
    QCOMPARE(answerer.seen().size(), 1);
    QCOMPARE(answerer.seen().first().title, QString("Not connected"));
    QVERIFY(
        answerer.seen().first().labels.join(' ').contains("Not connected to the device yet. Please connect first."));
}

void TestDevicePage::connectedGuardShowsNothing()
{
    Page page;
    // Setting the flag is enough for the guard to pass; no manager or link is given to the page.
    page.connected = true;
    ModalDialogAnswerer answerer;
    QVERIFY(page.checkConnected());
    // Runs the event loop for a moment, so that a box opened late would still be seen.
    QTest::qWait(50);
    QVERIFY(answerer.seen().isEmpty());
}

void TestDevicePage::codeCheckTakesOnlyTheCode()
{
    Page page;
    ModalDialogAnswerer answerer;
    answerer.enqueue(ModalDialogAnswerer::typeAndClick("74", "okButton"));
    QVERIFY(page.checkUser());
    // Each checkUser call uses up one answer: typing 74 and clicking okButton passed above, and
    // dismissing the dialog must fail.
    answerer.enqueue(ModalDialogAnswerer::reject());
    QVERIFY(!page.checkUser());
}

void TestDevicePage::refusedOrUnlinkedRequestsAreNotSent()
{
    Page page;
    LogCapture log;
    // The bytes are not empty, so the missing link is what stops this request.
    QVERIFY(!page.sendRequest(QByteArray::fromHex("15810101"), "a read"));
    QVERIFY(log.contains("no connection"));
    ConnectionManager manager;
    IEC103MessageDispatcher dispatcher;
    page.setConnection(&manager, QStringLiteral("TCP-7"), &dispatcher);
    // An empty array stands for a request the builder refused; its description must turn up in the
    // log.
    QVERIFY(!page.sendRequest(QByteArray(), "a refused write"));
    QVERIFY(log.contains("a refused write"));
}

void TestDevicePage::setConnectionStoresTheLinkAndWiresOnce()
{
    Page page;
    ConnectionManager manager;
    IEC103MessageDispatcher dispatcher;
    page.setConnection(&manager, QStringLiteral("Serial-ttyS0"), &dispatcher);
    QCOMPARE(page.connectionId(), QString("Serial-ttyS0"));
    QCOMPARE(page.connectionManager(), &manager);
    QCOMPARE(page.dispatcher(), &dispatcher);
    QCOMPARE(page.wired, 1);
    // Same manager and id but a null dispatcher: the hook must not run again, so the count stays
    // at 1.
    page.setConnection(&manager, QStringLiteral("Serial-ttyS0"), nullptr);
    QCOMPARE(page.wired, 1);
}

QTEST_MAIN(TestDevicePage)
#include "tst_devicepage.moc"
