// The output test page: its buttons from the relay table, and each button's write against the
// simulated device in the real main window.
#include "pagefixture.h"

#include "device/devicetemplate.h"
#include "mainwindow/mainwindow.h"
#include "protocol/bytetext.h"
#include "sim/device/simdevice.h"
#include "support/modaldialoganswerer.h"
#include "support/testappfolder.h"
#include "support/windowprobe.h"
#include "views/bocontrolwidget.h"

#include <QPushButton>
#include <QtTest>

// The slots run in declaration order on one window and one simulated device, so a test that
// changes the relay table, a refusal or the connected flag puts it back before it ends.
class TestBOControlWidget : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase() { m_fixture.stop(); }
    void buttonsFollowTheRelayTable();
    void eachButtonSendsItsEntryAndValue();
    void refusedTestShowsTheFailure();
    void codeComesBeforeTheConnectionCheck();

private:
    BOControlWidget* page() { return m_fixture.window().findChild<BOControlWidget*>(); }

    TestAppFolder m_folder;
    PageFixture m_fixture;
};

void TestBOControlWidget::initTestCase()
{
    WindowProbe::useProgramLook();
    QString error;
    QVERIFY2(m_fixture.start(simDefaultDevice(), &error), qPrintable(error));
    m_fixture.showPage("bo");
}

void TestBOControlWidget::buttonsFollowTheRelayTable()
{
    BOControlWidget standalone;
    // Ten relays with two buttons each. Until updateButtons runs, a button carries its 1-based
    // number as text.
    QCOMPARE(standalone.buttons().size(), 20);
    QCOMPARE(standalone.buttons().at(3)->text(), QString("BO 4"));
    const QList<Relay> saved = G_relayList;
    // Relay i labels buttons 2i and 2i + 1, and an empty label hides its button: Trip appears as
    // button 2 while button 3 stays hidden.
    G_relayList = { { "Open", "Close" }, { "Trip", "" }, { "A&B", "Off" } };
    standalone.updateButtons();
    QStringList shown;
    // The standalone page is never shown, so isVisible would be false for each button; isVisibleTo
    // tells whether it would appear with its parent.
    for (QPushButton* b : standalone.buttons())
        shown << (b->isVisibleTo(&standalone) ? b->text() : QString("-"));
    // A single ampersand in a button text marks a shortcut key, so the label's own one is doubled
    // to be drawn.
    QCOMPARE(shown,
        QStringList({ "Open", "Close", "Trip", "-", "A&&B", "Off", "-", "-", "-", "-", "-", "-", "-", "-", "-", "-",
            "-", "-", "-", "-" }));
    G_relayList.clear();
    // Twelve relays exceed the twenty buttons. The last button, index 19, belongs to relay 10, and
    // relays 11 and 12 are left out.
    for (int i = 1; i <= 12; ++i)
        G_relayList.append({ QString("R%1 on").arg(i), QString("R%1 off").arg(i) });
    standalone.updateButtons();
    QCOMPARE(standalone.buttons().last()->text(), QString("R10 off"));
    G_relayList.clear();
    standalone.updateButtons();
    for (QPushButton* b : standalone.buttons())
        QVERIFY(!b->isVisibleTo(&standalone));
    G_relayList = saved;
}

void TestBOControlWidget::eachButtonSendsItsEntryAndValue()
{
    const QVector<QPushButton*>& buttons = page()->buttons();
    QCOMPARE(buttons.at(0)->text(), QString("CB Open"));
    QCOMPARE(buttons.at(7)->text(), QString("Sig Off"));
    QVERIFY(buttons.at(7)->isVisible());
    QVERIFY(!buttons.at(8)->isVisible());
    WindowProbe::screenshot(&m_fixture.window(), "views_bo_test");
    m_fixture.clearRequests();
    for (int i = 0; i < 8; ++i) {
        // A fresh answerer for each click cannot match the message of an earlier one, and waiting
        // for that message lets one write finish before the next starts.
        ModalDialogAnswerer answerer;
        answerer.enqueue(ModalDialogAnswerer::typeAndClick("74", "okButton"));
        answerer.setDefaultAction(ModalDialogAnswerer::accept());
        buttons.at(i)->click();
        QTRY_VERIFY_WITH_TIMEOUT(answerer.anySeen("BO TEST", "Operation Successful"), 10000);
    }
    const QList<QByteArray> sent = m_fixture.requests("bo");
    QCOMPARE(sent.size(), 8);
    for (int i = 0; i < 8; ++i) {
        // Two buttons share an entry: i / 2 + 1 is the relay and i % 2 + 1 the value. Button 5
        // sends entry 3 with value 2.
        QCOMPARE(bytesToHexText(sent.at(i)),
            QString("0A 81 28 01 FE FA 11 01 0B 0%1 01 09 01 01 0%2").arg(i / 2 + 1).arg(i % 2 + 1));
    }
}

void TestBOControlWidget::refusedTestShowsTheFailure()
{
    m_fixture.device()->knobs().refuse.insert("bo");
    ModalDialogAnswerer answerer;
    answerer.enqueue(ModalDialogAnswerer::typeAndClick("74", "okButton"));
    answerer.setDefaultAction(ModalDialogAnswerer::accept());
    page()->buttons().at(5)->click();
    QTRY_VERIFY_WITH_TIMEOUT(answerer.anySeen("BO TEST", "Operation Failed"), 10000);
    m_fixture.device()->knobs().refuse.clear();

    // An acknowledgement nobody waits for shows nothing.
    ModalDialogAnswerer late;
    // The failure message has already ended the wait for the click, so even a positive
    // acknowledgement must bring up no dialog.
    page()->onBOControlReady(true);
    QTest::qWait(200);
    QCOMPARE(late.seen().size(), 0);
}

void TestBOControlWidget::codeComesBeforeTheConnectionCheck()
{
    // Changes the page's flag alone; the device stays reachable, so a count of zero shows that the
    // page itself held the write back.
    page()->connected = false;
    m_fixture.clearRequests();
    ModalDialogAnswerer answerer;
    // The order of the queue is the point of the test: the code dialog comes first, the notice
    // about the connection second.
    answerer.enqueue(ModalDialogAnswerer::typeAndClick("74", "okButton"));
    answerer.enqueue(ModalDialogAnswerer::accept());
    page()->buttons().at(0)->click();
    QVERIFY(answerer.waitForSeen(2));
    QVERIFY(answerer.anySeen("Not connected", "Not connected to the device yet. Please connect first."));
    QCOMPARE(m_fixture.requestCount("bo"), 0);
    page()->connected = true;
}

QTEST_MAIN(TestBOControlWidget)
#include "tst_bocontrolwidget.moc"
