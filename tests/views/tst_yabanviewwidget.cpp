// The soft-strap page in the real main window against the simulated device: upload, a switch by
// the row's button, the device's own change after a re-upload, the export without the action column.
#include "pagefixture.h"

#include "link/connectionmanager.h"
#include "mainwindow/mainwindow.h"
#include "protocol/bytetext.h"
#include "protocol/iec103messagedispatcher.h"
#include "protocol/replywait.h"
#include "sim/device/simdevice.h"
#include "support/heldreplylink.h"
#include "support/modaldialoganswerer.h"
#include "support/testappfolder.h"
#include "support/windowprobe.h"
#include "views/statusgroupmodel.h"
#include "views/yabanviewwidget.h"

#include <QElapsedTimer>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

// Most tests share one main window and one simulated device, and Qt Test runs them in the order
// declared. What one leaves behind is the start of the next: the first expects an empty table, the
// later ones click rows that an earlier upload brought in. Moving or adding a test can therefore
// change the outcome of others. The last test builds its own page, link and dispatcher.
class TestYaBanViewWidget : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase() { m_fixture.stop(); }
    void uploadShowsNamesAndStates();
    void rowButtonSwitchesTheStrap();
    void deviceChangeShowsAfterUpload();
    void refusedSwitchShowsTheFailure();
    void exportLeavesTheActionColumnOut();
    void linkDroppedAfterTheSwitchWaitsForTheLink();
    void readInByTheDeadlineIsTaken_data();
    void readInByTheDeadlineIsTaken();

private:
    // Looked up in the window on each call, so it needs the fixture to have been started.
    YaBanViewWidget* page() { return m_fixture.window().findChild<YaBanViewWidget*>(); }
    void upload();
    void clickToggle(int row);

    TestAppFolder m_folder;
    PageFixture m_fixture;
    QTemporaryDir m_exports;
};

// The look is set before the fixture starts the window. If the start fails, the test ends here
// with the fixture's own error text.
void TestYaBanViewWidget::initTestCase()
{
    WindowProbe::useProgramLook();
    QString error;
    QVERIFY2(m_fixture.start(simDefaultDevice(), &error), qPrintable(error));
    m_fixture.showPage("links");
}

// Empties the table first; otherwise six rows left from an earlier upload would satisfy the wait
// at once and prove nothing. Six is the number of straps the default simulated device has.
void TestYaBanViewWidget::upload()
{
    page()->model()->clear();
    page()->findChild<QPushButton*>("uploadButton")->click();
    QTRY_COMPARE_WITH_TIMEOUT(page()->model()->rowCount(), 6, 10000);
}

void TestYaBanViewWidget::uploadShowsNamesAndStates()
{
    QCOMPARE(page()->model()->rowCount(), 0); // nothing is uploaded by itself
    // Drops requests recorded earlier, so value(0) below is the first one of this upload.
    m_fixture.clearRequests();
    upload();
    StatusGroupModel* model = page()->model();
    QCOMPARE(model->columnCount(), 3);
    QCOMPARE(model->index(0, 0).data().toString(), QString("OC1 Enable"));
    QCOMPARE(model->index(0, 1).data().toBool(), true);
    QCOMPARE(model->index(3, 0).data().toString(), QString("Reclose En"));
    QCOMPARE(model->index(3, 1).data().toBool(), false);
    // Entry numbers start at 1, so row 3 carries 4.
    QCOMPARE(model->index(3, 0).data(StatusGroupModel::IoaRole).toUInt(), 4u);
    // Both requests are compared byte for byte. They differ in the seventh byte, 06 against 07,
    // and in the last, 0A against 01.
    QCOMPARE(bytesToHexText(m_fixture.requests("strap-name").value(0)), QString("15 81 2A 01 FE F1 06 01 0E 00 0A"));
    QCOMPARE(bytesToHexText(m_fixture.requests("strap-value").value(0)), QString("15 81 2A 01 FE F1 07 01 0E 00 01"));
    // A layout still pending here would make the picture below show an unfinished table.
    QVERIFY(!page()->layoutPending);
    WindowProbe::screenshot(&m_fixture.window(), "views_links");
}

// Clicks the middle of the row's action cell, column 2. The click goes to the viewport because
// visualRect() gives viewport coordinates. A row that is not loaded has an empty rectangle and
// fails here instead of clicking somewhere else. Callers set up their dialog answers first, since
// a modal box opened by the click can keep it from returning.
void TestYaBanViewWidget::clickToggle(int row)
{
    QTableView* table = page()->table();
    const QRect cell = table->visualRect(page()->model()->index(row, 2));
    QVERIFY(cell.isValid());
    QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
}

// Switches the strap of row 3 on and then off again, so the device ends as it began. Each pass
// checks three things: the success box, the exact request, and the table after the page's own new
// upload.
void TestYaBanViewWidget::rowButtonSwitchesTheStrap()
{
    m_fixture.clearRequests();
    {
        ModalDialogAnswerer answerer;
        // The first box gets "74" typed in and OK pressed; boxes after it, such as the outcome,
        // are accepted by the default action.
        answerer.enqueue(ModalDialogAnswerer::typeAndClick("74", "okButton"));
        answerer.setDefaultAction(ModalDialogAnswerer::accept());
        clickToggle(3); // "Reclose En" is off: its button switches it on
        QTRY_VERIFY_WITH_TIMEOUT(answerer.anySeen("LINKS", "LINK MODIFY OK"), 10000);
    }
    // The tenth byte, 04, equals the entry number of row 3. The last byte is 02 for switching on
    // and 01 for switching off in the second request below.
    QCOMPARE(bytesToHexText(m_fixture.requests("strap-toggle").value(0)),
        QString("0A 81 28 01 FE FA 07 01 0E 04 01 09 01 01 02"));
    // Polling is safe while the table is being refilled: a missing row gives invalid data, which
    // reads as false, so the wait goes on until the row is back and on.
    QTRY_COMPARE_WITH_TIMEOUT(page()->model()->index(3, 1).data().toBool(), true, 10000);
    // Asks the device itself, so a table that merely flipped its own cell would not pass.
    QVERIFY(m_fixture.device()->data().strapStates.at(3));

    ModalDialogAnswerer again;
    again.enqueue(ModalDialogAnswerer::typeAndClick("74", "okButton"));
    again.setDefaultAction(ModalDialogAnswerer::accept());
    clickToggle(3);
    QTRY_VERIFY_WITH_TIMEOUT(again.anySeen("LINKS", "LINK MODIFY OK"), 10000);
    // Index 1, because the requests were not cleared after the first switch. The wait that follows
    // also asks for six rows, since an empty table would read as off too.
    QCOMPARE(bytesToHexText(m_fixture.requests("strap-toggle").value(1)),
        QString("0A 81 28 01 FE FA 07 01 0E 04 01 09 01 01 01"));
    // Uploaded again: all rows back, the strap off.
    QTRY_VERIFY_WITH_TIMEOUT(page()->model()->rowCount() == 6 && !page()->model()->index(3, 1).data().toBool(), 10000);
}

// Changes the state behind the page's back: the table keeps the old value until an upload fetches
// the new one.
void TestYaBanViewWidget::deviceChangeShowsAfterUpload()
{
    m_fixture.device()->data().strapStates[5] = true; // switched at the device's panel
    QCOMPARE(page()->model()->index(5, 1).data().toBool(), false);
    upload();
    QCOMPARE(page()->model()->index(5, 1).data().toBool(), true);
}

// The device refuses the switch, so its strap stays on. The page must report the failure and then
// read the states again, leaving row 0 as it was.
void TestYaBanViewWidget::refusedSwitchShowsTheFailure()
{
    m_fixture.device()->knobs().refuse.insert("strap-toggle");
    // Cleared so that the value request counted below can only come from the upload after the
    // refusal.
    m_fixture.clearRequests();
    ModalDialogAnswerer answerer;
    answerer.enqueue(ModalDialogAnswerer::typeAndClick("74", "okButton"));
    answerer.setDefaultAction(ModalDialogAnswerer::accept());
    clickToggle(0);
    QTRY_VERIFY_WITH_TIMEOUT(answerer.anySeen("LINKS", "Operation Failed"), 10000);
    QTRY_VERIFY(m_fixture.requestCount("strap-value") > 0); // uploaded again
    QTRY_COMPARE(page()->model()->rowCount(), 6);
    QCOMPARE(page()->model()->index(0, 1).data().toBool(), true);
    // The device is shared, so the refusal must be lifted before later tests switch a strap.
    m_fixture.device()->knobs().refuse.clear();

    // A late acknowledgement nobody waits for starts nothing.
    m_fixture.clearRequests();
    ModalDialogAnswerer late;
    page()->onYaBanToggleReady(1, true);
    // That nothing happens cannot be waited for as a condition, so a box or a request gets 200 ms
    // to turn up.
    QTest::qWait(200);
    QCOMPARE(late.seen().size(), 0);
    QCOMPARE(m_fixture.requestCount("strap-name"), 0);
}

void TestYaBanViewWidget::exportLeavesTheActionColumnOut()
{
    const QString path = m_exports.filePath("links.xlsx");
    ModalDialogAnswerer answerer; // chosen without the ending, saved with it
    // Two boxes follow the click: the file choice, answered with a path, and a second one that is
    // turned down.
    answerer.enqueue(PageFixture::chooseFile(m_exports.filePath("links")));
    answerer.enqueue(ModalDialogAnswerer::reject());
    page()->findChild<QPushButton*>("saveButton")->click();
    QVERIFY(answerer.waitForSeen(2));
    PageFixture::Sheet sheet;
    QString error;
    QVERIFY2(PageFixture::readSheet(path, &sheet, &error), qPrintable(error));
    QCOMPARE(sheet.title, QString("LINKS"));
    QCOMPARE(sheet.cells.value({ 1, 2 }), QString("SIM-R1"));
    // Two columns are the proof that the action column, third on the screen, is left out.
    QCOMPARE(sheet.maxColumn, 2);
    QCOMPARE(sheet.cells.value({ 2, 2 }), QString("Status"));
    QCOMPARE(sheet.cells.value({ 3, 2 }), QString("Enable"));
    // Cells are addressed by row and column from 1. Row 1 holds the title line and row 2 the
    // headers, so table row 3 lands in sheet row 6.
    QCOMPARE(sheet.cells.value({ 6, 1 }), QString("Reclose En"));
    QCOMPARE(sheet.cells.value({ 6, 2 }), QString("Disable"));
}

// The device drops the link right after acknowledging: the outcome is shown, the upload after it
// waits for the link instead of reporting there is none, and runs once the reconnect is up.
void TestYaBanViewWidget::linkDroppedAfterTheSwitchWaitsForTheLink()
{
    m_fixture.device()->knobs().disconnectAfter.insert("strap-toggle");
    m_fixture.clearRequests();
    ModalDialogAnswerer answerer;
    answerer.enqueue(ModalDialogAnswerer::typeAndClick("74", "okButton"));
    answerer.setDefaultAction(ModalDialogAnswerer::accept()); // the outcome, then the reconnect question
    clickToggle(1);
    QTRY_VERIFY_WITH_TIMEOUT(answerer.anySeen("LINKS", "LINK MODIFY OK"), 10000);
    // The drop is meant for one switch only; left in place, it would hit later ones as well.
    m_fixture.device()->knobs().disconnectAfter.clear();
    QTRY_VERIFY_WITH_TIMEOUT(answerer.anySeen("Disconnected", "automatic reconnection"), 20000);
    // Requests were cleared before the click, so a value request here belongs to the upload that
    // had to wait for the link.
    QTRY_VERIFY_WITH_TIMEOUT(m_fixture.requestCount("strap-value") > 0, 30000);
    QTRY_COMPARE_WITH_TIMEOUT(page()->model()->rowCount(), 6, 10000);
    // Checked last, when the rows are back, so it covers the whole time from the switch to the
    // finished upload.
    QVERIFY(!answerer.anySeen("Not connected", "Not connected to the device yet"));
}

void TestYaBanViewWidget::readInByTheDeadlineIsTaken_data()
{
    QTest::addColumn<bool>("held");
    // The link hands the values on at once, but this thread is busy until past the read's deadline.
    QTest::newRow("queued while this thread was busy") << false;
    // The link still collects the values' block at the deadline and hands it on after it.
    QTest::newRow("held by the link at the deadline") << true;
}

// A page's read that the link answered in time fills the table, however late this thread takes the
// answer: no "No answer" box.
void TestYaBanViewWidget::readInByTheDeadlineIsTaken()
{
    QFETCH(bool, held);
    // Cuts the reply waits to a twentieth. The scale is static and outlives this test, which is
    // why the last line sets it back to 1.
    ReplyWait::setScaleForTesting(0.05);
    // Read after scaling, so the delays below are measured against the shortened deadline.
    const int waitMs = ReplyWait::ms();
    // Used only to work out the replies in advance; the page itself talks to the link made below.
    SimDevice device(simDefaultDevice());
    IEC103MessageDispatcher dispatcher;
    // Set before the requests are built, so they are made for the address this device has.
    dispatcher.setDeviceAddress(device.data().identity.address);
    const QByteArray values = dispatcher.yaBanValueRequest();
    QHash<QByteArray, QByteArray> replies;
    // Replies are stored under the exact bytes of their request, which is how the link is given
    // them.
    for (const QByteArray& request : { dispatcher.yaBanNameRequest(), values })
        replies.insert(request, device.handleRequest(request).replies.value(0).bytes);

    ConnectionManager manager;
    // The set names the requests whose reply is held back: the value request in the held case,
    // otherwise none. The delay ends 300 ms after the deadline.
    auto* link = new HeldReplyLink(replies, held ? QSet<QByteArray> { values } : QSet<QByteArray>(), waitMs + 300);
    // The dispatcher as context makes the lambda run in the dispatcher's thread, which is this
    // one. Data emitted from another thread is queued until the event loop here runs again.
    connect(link, &ConnectionInterface::dataReceived, &dispatcher,
        [&dispatcher](const QString&, const QByteArray& data) { dispatcher.processData(data, true); });
    int sent = 0;
    // Counts what is sent and, in the case that is not held, blocks this thread on the value
    // request. It first waits, for at most 5 seconds, until the link has answered as many requests
    // as were sent, then sleeps past the deadline. No events are handled meanwhile, so the reply
    // sits in the queue when the deadline passes.
    connect(link, &ConnectionInterface::dataSent, &dispatcher, [&, link](const QString&, const QByteArray& data) {
        ++sent;
        if (data != values || held)
            return;
        QElapsedTimer clock;
        clock.start();
        while (link->answered() < sent && clock.elapsed() < 5000)
            QThread::yieldCurrentThread();
        QThread::msleep(ulong(waitMs + 300)); // busy across the deadline, the reply already queued
    });
    manager.addConnection("HELD-1", link);
    YaBanViewWidget standalone;
    // The page stands alone here, so the test itself tells it that the link is up.
    standalone.setLinkState(DevicePage::LinkState::Connected);
    standalone.setConnection(&manager, "HELD-1", &dispatcher);
    ModalDialogAnswerer answerer;
    answerer.setDefaultAction(ModalDialogAnswerer::accept());
    QSignalSpy done(&standalone, &YaBanViewWidget::doneLoading);

    standalone.onUploadYaBan();
    QTRY_COMPARE_WITH_TIMEOUT(standalone.model()->rowCount(), 6, 10000);
    QTRY_VERIFY(done.count() > 0);
    QVERIFY(!answerer.anySeen("No answer", QString()));
    // One request for the names and one for the values: the late answer did not make the page ask
    // again.
    QCOMPARE(sent, 2);
    manager.removeAllConnections();
    ReplyWait::setScaleForTesting(1);
}

QTEST_MAIN(TestYaBanViewWidget)
#include "tst_yabanviewwidget.moc"
