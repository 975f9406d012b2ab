// The settings page: which tabs the template offers, the factory tab behind the second password,
// the link handed to every tab and their loading signals passed on.
#include "settingsloopback.h"

#include "app/accesscodes.h"
#include "device/devicetemplate.h"
#include "settings/settingsgroupmodel.h"
#include "settings/settingspinbox.h"
#include "settings/settingswidget.h"
#include "settings/settingviewwidget.h"
#include "sim/device/simdevicedata.h"
#include "support/modaldialoganswerer.h"
#include "support/testappfolder.h"

#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QToolTip>
#include <QtTest>

// The page list is a global that keeps its value from one test to the next, so each test that
// rebuilds the tabs sets it first.
class TestSettingsWidget : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void tabsFollowThePageList_data();
    void tabsFollowThePageList();
    void factoryTabAsksTheSecondPasswordEachTime();
    void linkAndLoadingSignalsReachEveryTab();
    void leavingATabTakesItsOpenEditor();

private:
    QScopedPointer<TestAppFolder> m_folder;
};

void TestSettingsWidget::initTestCase()
{
    m_folder.reset(new TestAppFolder);
}

void TestSettingsWidget::tabsFollowThePageList_data()
{
    QTest::addColumn<QStringList>("pages");
    QTest::addColumn<QStringList>("tabs");
    QTest::newRow("default") << QStringList({ "Device", "System", "Factory" })
                             << QStringList({ "PROT SET", "DEV SET", "SYS SET", "FACTORY" });
    // The tabs have a fixed order of their own: Factory stands first in this list, yet its tab
    // comes last.
    QTest::newRow("order of the list does not matter")
        << QStringList({ "Factory", "LED" }) << QStringList({ "PROT SET", "LED SET", "FACTORY" });
    // Page names are matched with their case, so "device" adds no tab.
    QTest::newRow("lower case") << QStringList({ "device" }) << QStringList({ "PROT SET" });
    // A name without a tab, here "Other", is passed over and does not disturb the rest.
    QTest::newRow("all and more") << QStringList({ "LED", "Other", "System", "Device", "Factory" })
                                  << QStringList({ "PROT SET", "DEV SET", "SYS SET", "LED SET", "FACTORY" });
    QTest::newRow("empty keeps the tabs") << QStringList() << QStringList({ "PROT SET" });
}

void TestSettingsWidget::tabsFollowThePageList()
{
    QFETCH(QStringList, pages);
    QFETCH(QStringList, tabs);
    SettingsWidget page;
    // A new page starts with the protection tab alone, whatever list the previous data row left in
    // the global.
    QCOMPARE(page.tabTitles(), QStringList({ "PROT SET" }));
    G_settingsPageToShow = pages;
    page.rebuildTabs();
    QCOMPARE(page.tabTitles(), tabs);
    QCOMPARE(page.tabs()->currentIndex(), 0);
    // A connection change goes back to the protection tab alone.
    page.setConnected(true);
    // Code that connects a page must therefore call rebuildTabs() afterwards to get the other tabs
    // back.
    QCOMPARE(page.tabTitles(), QStringList({ "PROT SET" }));
    // The views exist whether or not their tabs are shown, so they can be asked for their names
    // even now.
    QCOMPARE(page.protectionView()->name(), QString("PROT SET"));
    QCOMPARE(page.factoryView()->name(), QString("FACTORY"));
}

void TestSettingsWidget::factoryTabAsksTheSecondPasswordEachTime()
{
    SettingsWidget page;
    page.show();
    // With this list the tabs are protection at 0, device at 1 and factory at 2, which is why
    // index 2 is selected throughout this test.
    G_settingsPageToShow = QStringList({ "Device", "Factory" });
    page.rebuildTabs();
    QTabWidget* tabs = page.tabs();
    ModalDialogAnswerer answerer;

    // Cancelled: back on the protection tab.
    answerer.enqueue(ModalDialogAnswerer::reject());
    tabs->setCurrentIndex(2);
    QVERIFY(answerer.waitForSeen(1));
    // The return to the protection tab may come after the dialog has closed, so it is waited for.
    QTRY_COMPARE(tabs->currentIndex(), 0);
    // Asked again; the operation code is not the second password.
    answerer.enqueue(ModalDialogAnswerer::typeAndClick("74", "okButton"));
    answerer.enqueue(ModalDialogAnswerer::reject()); // the "Incorrect code" box
    answerer.enqueue(ModalDialogAnswerer::reject());
    tabs->setCurrentIndex(2);
    QTRY_COMPARE(tabs->currentIndex(), 0);
    // The second password opens the tab.
    answerer.enqueue(ModalDialogAnswerer::typeAndClick("31", "okButton"));
    tabs->setCurrentIndex(2);
    QTRY_COMPARE(answerer.pending(), 0);
    // The answer counts as taken before the tab has necessarily settled. The short wait gives a
    // late jump back to the protection tab time to show itself.
    QTest::qWait(50);
    QCOMPARE(tabs->currentWidget(), static_cast<QWidget*>(page.factoryView()));
    // The count of dialogs seen so far is kept, so that an unwanted question during the rebuild
    // would show as a higher number.
    const int asked = answerer.seen().size();
    // Rebuilding while the factory tab is shown goes to the protection tab without a question.
    page.rebuildTabs();
    QCOMPARE(tabs->currentIndex(), 0);
    QTest::qWait(50);
    QCOMPARE(answerer.seen().size(), asked);

    // A changed second password is asked through its stored digest.
    QVERIFY(AccessCodes::setSecondPassword("4711"));
    // The former code now fails and needs the same three answers as any wrong one. The password is
    // not set back afterwards; the tests that follow never open the factory tab.
    answerer.enqueue(ModalDialogAnswerer::typeAndClick("31", "okButton"));
    answerer.enqueue(ModalDialogAnswerer::reject());
    answerer.enqueue(ModalDialogAnswerer::reject());
    tabs->setCurrentIndex(2);
    QTRY_COMPARE(tabs->currentIndex(), 0);
    answerer.enqueue(ModalDialogAnswerer::typeAndClick("4711", "okButton"));
    tabs->setCurrentIndex(2);
    QTRY_COMPARE(answerer.pending(), 0);
    QTest::qWait(50);
    QCOMPARE(tabs->currentWidget(), static_cast<QWidget*>(page.factoryView()));
}

void TestSettingsWidget::linkAndLoadingSignalsReachEveryTab()
{
    SettingsLoopback loop(simDefaultDevice());
    SettingsWidget page;
    page.setConnection(&loop.manager, loop.id(), &loop.dispatcher);
    page.setConnected(true);
    QVERIFY(page.isConnected());
    // The spies watch the page and not the tabs, so a count proves that the page passed the signal
    // on.
    QSignalSpy loading(&page, &SettingsWidget::loading);
    QSignalSpy progress(&page, &SettingsWidget::progressLoading);
    QSignalSpy done(&page, &SettingsWidget::doneLoading);
    QSignalSpy changes(&page, &SettingsWidget::progressChange);

    // The LED tab is not shown, yet it has the link and its signals come through.
    SettingViewWidget* led = page.ledView();
    ModalDialogAnswerer answerer;
    answerer.enqueue(ModalDialogAnswerer::accept());
    led->onUpload();
    QVERIFY(answerer.waitForSeen(1));
    QTRY_COMPARE(done.count(), 1);
    // Group 0x5A of the simulated device is the one behind the LED tab, so a full upload gives one
    // row for each of its settings.
    QCOMPARE(led->settingsModel()->rowCount(), simDefaultDevice().group(0x5A)->settings.size());
    QCOMPARE(progress.count(), 1);
    QCOMPARE(progress.first().at(0).toString(), QString("Uploading..."));
    QCOMPARE(progress.first().at(1).toInt(), 20000);
    QCOMPARE(changes.last().first().toInt(), 100);
    // Emitting the signal by hand tests the forwarding without a real restart. The count of one
    // below also shows that the upload reported through progressLoading and not through loading.
    emit page.factoryView()->loading("Restarting...", 15000);
    QCOMPARE(loading.count(), 1);
    QCOMPARE(loading.first().at(1).toInt(), 15000);

    // Disconnection empties every tab.
    page.setConnected(false);
    // The LED tab was never among the shown tabs, so clearing must reach the hidden views as well.
    QCOMPARE(led->settingsModel()->rowCount(), 0);
}

void TestSettingsWidget::leavingATabTakesItsOpenEditor()
{
    SettingsLoopback loop(simDefaultDevice());
    SettingsWidget page;
    page.setConnection(&loop.manager, loop.id(), &loop.dispatcher);
    page.setConnected(true);
    G_settingsPageToShow = QStringList({ "Device", "System" });
    page.rebuildTabs();
    page.resize(1100, 600);
    page.show();
    QApplication::setActiveWindow(&page);
    QVERIFY(QTest::qWaitForWindowActive(&page));
    SettingViewWidget* view = page.protectionView();
    {
        // The block ends the answerer's life before any editing starts, so it cannot act on a
        // later window.
        ModalDialogAnswerer answerer;
        answerer.enqueue(ModalDialogAnswerer::accept());
        view->onUpload();
        QVERIFY(answerer.waitForSeen(1));
    }
    QTRY_COMPARE(view->settingsModel()->rowCount(), simDefaultDevice().group(0)->settings.size());
    QTableView* table = view->tableView();
    // The index is taken only after the rows have arrived, since an empty model would give an
    // invalid one.
    const QModelIndex cell = view->settingsModel()->index(1, 2); // OC1 Delay, 300
    // Opens the cell's editor and replaces its whole content. Select-all and Delete come first,
    // otherwise the typed text would be added to the old number. A failed QVERIFY in here leaves
    // only the lambda, not the test.
    auto edit = [&](const QString& typed) {
        // The upload's box took the activation; keys and focus go to the active window only.
        QApplication::setActiveWindow(&page);
        table->setCurrentIndex(cell);
        table->edit(cell);
        auto* spin = table->viewport()->findChild<SettingSpinBox*>();
        QVERIFY(spin);
        QTRY_VERIFY(spin->hasFocus());
        QTest::keyClick(spin, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(spin, Qt::Key_Delete);
        QTest::keyClicks(spin, typed);
    };
    QTabWidget* tabs = page.tabs();

    // No number: the tab stays, its editor open with the text and the reason.
    edit("-");
    // The switch is turned down at once: the current widget is still the protection view although
    // index 1 was asked for.
    tabs->setCurrentIndex(1);
    QCOMPARE(tabs->currentWidget(), static_cast<QWidget*>(view));
    QVERIFY(table->indexWidget(cell));
    QTRY_VERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text(), QString("\"-\" is not a number. Enter a number in [0, 60000]."));
    // The model keeps the last good value, because text that is no number is not passed on to it.
    QCOMPARE(view->settingsModel()->data(cell).toString(), QString("300"));
    QToolTip::hideText();

    // A number: taken, then the other tab.
    auto* spin = table->viewport()->findChild<SettingSpinBox*>();
    // This is the same editor, still holding "-", so one Backspace empties it before the number is
    // typed.
    QTest::keyClick(spin, Qt::Key_Backspace);
    QTest::keyClicks(spin, "450");
    // Index 2 is the system tab here, after protection and device.
    tabs->setCurrentIndex(2);
    QCOMPARE(tabs->currentWidget(), static_cast<QWidget*>(page.systemView()));
    // A closed editor is removed through the event loop, so its disappearance is waited for and
    // not checked at once.
    QTRY_VERIFY(!table->indexWidget(cell));
    QCOMPARE(view->settingsModel()->data(cell).toString(), QString("450"));
}

QTEST_MAIN(TestSettingsWidget)
#include "tst_settingswidget.moc"
