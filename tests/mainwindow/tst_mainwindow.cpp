// The main window's frame without a device: menus, pages, loading display, tools dock, status bar,
// restart questions and shut-down.
#include "support/windowprobe.h"

#include "app/settingsmanager.h"
#include "appgui/startup.h"
#include "device/deviceglobals.h"
#include "mainwindow/aboutdialog.h"
#include "mainwindow/connectiondialog.h"
#include "mainwindow/loadingdialog.h"
#include "mainwindow/mainwindow.h"
#include "support/fitcheck.h"
#include "support/modaldialoganswerer.h"
#include "support/testappfolder.h"
#include "tools/iec103asduwidget.h"
#include "tools/logviewerwidget.h"
#include "tools/logwidget.h"
#include "views/analogviewwidget.h"
#include "views/biviewwidget.h"
#include "views/yabanviewwidget.h"

#include "widgets/loadinglabel.h"

#include <QAction>
#include <QDir>
#include <QDockWidget>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QSpinBox>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolButton>
#include <QTranslator>
#include <QtTest>

using namespace WindowProbe;

// Builds the main window with no device attached and drives it through its actions, slots and the
// signals of its pages, then reads the result from its child widgets and the stored settings. Qt
// Test runs initTestCase once, and init and cleanup around each test function and each data row,
// so every test starts with a new window in m_window. The settings, device globals and application
// font are shared by the whole process, so tests that touch them set what they need first, and
// some put things back at the end. Modal questions are answered by a ModalDialogAnswerer queued
// before the action that raises them.
class TestMainWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void startsIdleWithItsMenusAndPages();
    void pageButtonsSwitchPagesAndPolling();
    void loadingDisplayFollowsProgress();
    void loadingDialogIsMadeAtTheFirstDisplay();
    void pageStatusMessageShowsForThreeSeconds();
    void toolsDockOpensOnItsTabAndClosesOnEscape();
    void parseRequestOpensTheParser();
    void statusBarContextMenuListsTheTools();
    void identityShowsInTheStatusBar_data();
    void identityShowsInTheStatusBar();
    void identityStaysWholeAtEveryFontSize_data();
    void identityStaysWholeAtEveryFontSize();
    void declinedRestartKeepsTheLanguage();
    void declinedRestartKeepsTheFontSize();
    void aboutIsOneDialog();
    void missingManualNamesTheLanguagePath();
    void manualWithoutViewerNamesTheFile();
    void closingStoresGeometryAndState();
    void toolsDockOpenAtCloseOpensAgainWithItsTools();
    void connectionDialogOpensWithConnectFocused();

private:
    // Declared before the window, so at destruction the window goes first and the folder last.
    QScopedPointer<TestAppFolder> m_folder;
    QScopedPointer<MainWindow> m_window;
    // An application does not own the translators installed on it, so they live here for as long
    // as they may be installed. Only identityStaysWholeAtEveryFontSize installs them, and it
    // removes them again for each row.
    QTranslator m_appTranslator;
    QTranslator m_qtTranslator;
};

void TestMainWindow::initTestCase()
{
    // The folder comes first because the log path below is taken from it.
    m_folder.reset(new TestAppFolder);
    useProgramLook();
    QDir().mkpath(m_folder->filePath("logs"));
    // The file is closed and flushed when it goes out of scope, before any window is made. Its
    // word "started" is what toolsDockOpenAtCloseOpensAgainWithItsTools looks for in the log
    // viewer.
    QFile log(m_folder->filePath("logs/app.log"));
    QVERIFY(log.open(QIODevice::WriteOnly));
    log.write("[2026-12-16 05:00:00.000] [Info] [Thread:0x00000001] started\n");
}

void TestMainWindow::init()
{
    QVERIFY(showEnglishWindow(m_window));
}

void TestMainWindow::cleanup()
{
    // Destroys the window without close(), so no close event is delivered between tests.
    m_window.reset();
}

void TestMainWindow::startsIdleWithItsMenusAndPages()
{
    MainWindow& w = *m_window;
    QCOMPARE(w.windowTitle(), QString("TORV Online Debugging Software V4.13"));

    QStringList menus;
    // text() keeps the mnemonic, so the expected titles below carry their "(&D)" part.
    for (QAction* a : w.menuBar()->actions())
        menus << a->text();
    QCOMPARE(
        menus, QStringList({ "Device(&D)", "Tool(&T)", "Communication(&C)", "Language(&L)", "Font(&F)", "Help(&H)" }));

    // Disconnected: only New Connection and Device Upgrade of the link actions are enabled; the
    // language in use cannot be chosen again.
    QVERIFY(action(w, "New Connection")->isEnabled());
    QVERIFY(action(w, "Device Upgrade")->isEnabled());
    // The text is passed as the failure message too, so a failing run names the action that was
    // wrongly enabled.
    for (const char* text :
        { "Close Connection", "Read Configuration", "Time Synchronization", "Reset", "Restore Factory Settings" })
        QVERIFY2(!action(w, text)->isEnabled(), text);
    QVERIFY(!action(w, "English")->isEnabled());
    QVERIFY(action(w, QString::fromUtf8("中文"))->isEnabled());
    QVERIFY(action(w, QString::fromUtf8("Русский"))->isEnabled());
    QCOMPARE(action(w, "Close Connection")->shortcut(), QKeySequence("Ctrl+Shift+C"));

    QCOMPARE(w.findChild<QStackedWidget*>("pages")->count(), 7);
    QVERIFY(navigationButton(w, "analog")->isChecked());
    QCOMPARE(navigationButton(w, "connection")->text(), QString("Connect"));
    QCOMPARE(stateLabel(w)->text(), QString("Disconnected"));
    QCOMPARE(lampStatus(w), 0);
    QCOMPARE(statusMessage(w), QString("Ready"));
    QVERIFY(!w.findChild<QDockWidget*>("ToolsDock")->isVisible());
    screenshot(&w, "mainwindow_idle");

    // Each menu as it opens.
    for (QAction* a : w.menuBar()->actions()) {
        // popup() returns at once, where exec() would block here until the menu closed, so the
        // test can wait for the menu and photograph it.
        QMenu* menu = a->menu();
        menu->popup(w.menuBar()->mapToGlobal(w.menuBar()->actionGeometry(a).bottomLeft()));
        QTRY_VERIFY(menu->isVisible());
        // The text before the first parenthesis names the picture: "Device(&D)" gives "Device" and
        // so mainwindow_menu_device.
        screenshot(&w, QStringLiteral("mainwindow_menu_%1").arg(a->text().section('(', 0, 0).toLower()));
        menu->close();
    }
}

void TestMainWindow::pageButtonsSwitchPagesAndPolling()
{
    MainWindow& w = *m_window;
    auto* pages = w.findChild<QStackedWidget*>("pages");
    auto* analog = w.findChild<AnalogViewWidget*>();
    auto* bi = w.findChild<BIViewWidget*>();
    // Polling belongs to the page on show: the analog page is the one checked at the start, so it
    // alone of these two polls.
    QVERIFY(analog->pollingEnabled);
    QVERIFY(!bi->pollingEnabled);

    navigationButton(w, "bi")->click();
    QCOMPARE(pages->currentIndex(), 4);
    // Shown, each page stands in a scroll area of its own, which scrolls it when it is short of height.
    auto* scroll = qobject_cast<QScrollArea*>(pages->currentWidget());
    QVERIFY(scroll);
    QCOMPARE(scroll->widget(), bi);
    QVERIFY(bi->isVisible());
    QVERIFY(bi->pollingEnabled);
    QVERIFY(!analog->pollingEnabled);

    // Moving to a third page must stop the page that was left, without starting the other one
    // again.
    navigationButton(w, "settings")->click();
    QCOMPARE(pages->currentIndex(), 2);
    QVERIFY(!bi->pollingEnabled);
    QVERIFY(!analog->pollingEnabled);

    w.onButtonToggled("nowhere", true); // an unknown id leaves the page shown
    QCOMPARE(pages->currentIndex(), 2);
}

void TestMainWindow::loadingDisplayFollowsProgress()
{
    MainWindow& w = *m_window;
    auto* label = w.findChild<LoadingLabel*>();

    // Emitted from a page, so the connection between page and window is tested too. The popup is
    // looked up with no wait, which means the window has to react within the emit.
    emit w.findChild<YaBanViewWidget*>()->progressLoading("Uploading...", 15000);
    auto* dialog = w.findChild<LoadingDialog*>();
    QVERIFY(dialog);
    QVERIFY(dialog->isVisible());
    QVERIFY(!w.isEnabled());
    QVERIFY(dialog->progressBar()->isVisible());
    QCOMPARE(dialog->progressBar()->value(), 5);
    QCOMPARE(dialog->message(), QString("Uploading..."));
    QVERIFY(label->isAnimating());
    screenshot(&w, "mainwindow_loading");

    // Progress below 100 only moves the bar. Exactly 100 ends the display: the popup hides, the
    // animation stops and the window is enabled again, without a call to onDoneLoading.
    w.onProgressChange(90);
    QVERIFY(dialog->isVisible());
    QCOMPARE(dialog->progressBar()->value(), 90);
    w.onProgressChange(100);
    QVERIFY(!dialog->isVisible());
    QVERIFY(!label->isAnimating());
    QVERIFY(w.isEnabled());

    // A plain loading notice shows no progress bar.
    w.onLoading("Executing...");
    QVERIFY(dialog->isVisible());
    QVERIFY(!dialog->progressBar()->isVisible());
    w.onDoneLoading();
    QVERIFY(!dialog->isVisible());
}

void TestMainWindow::loadingDialogIsMadeAtTheFirstDisplay()
{
    MainWindow& w = *m_window;
    QVERIFY(!w.findChild<LoadingDialog*>());
    // Nothing shown yet: the end of a display has nothing to hide and makes no popup.
    w.onDoneLoading();
    QVERIFY(!w.findChild<LoadingDialog*>());
    QVERIFY(w.isEnabled());

    // The way out and the recordings page's cancel were offered with the window; the popup made at
    // the first display offers both.
    QAction* wayOut = action(w, "Close Connection");
    auto* cancel = w.findChild<QAction*>("cancelOpenAction");
    QVERIFY(cancel);
    // Both are enabled by hand because there is no connection or running open to enable them; the
    // popup's buttons are expected only for enabled actions.
    wayOut->setEnabled(true);
    cancel->setEnabled(true);
    QSignalSpy wayOutTriggered(wayOut, &QAction::triggered);
    QSignalSpy cancelTriggered(cancel, &QAction::triggered);
    w.onLoading("Executing...");
    // The whole list is taken rather than the first match, to prove that one popup was made and to
    // compare the same pointers at the end.
    const QList<LoadingDialog*> made = w.findChildren<LoadingDialog*>();
    QCOMPARE(made.size(), 1);
    LoadingDialog* dialog = made.first();
    QCOMPARE(dialog->parentWidget(), &w);
    QVERIFY(dialog->isVisible());
    QVERIFY(!w.isEnabled());
    QCOMPARE(dialog->message(), QString("Executing..."));
    // Each entry pairs a popup button's object name with the text it must show and the spy on the
    // action it must trigger.
    const struct
    {
        const char* button;
        const char* text;
        QSignalSpy* triggered;
    } offers[] = { { "offeredActionButton", "Close Connection", &wayOutTriggered },
        { "cancelActionButton", "Cancel", &cancelTriggered } };
    for (const auto& offer : offers) {
        auto* button = dialog->findChild<QPushButton*>(offer.button);
        QVERIFY2(button && button->isVisible() && button->isEnabled(), offer.button);
        QCOMPARE(button->text(), QString(offer.text));
        // The click must trigger its action once and leave the popup open, since the next entry's
        // button has to be visible for its own check.
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(offer.triggered->count(), 1);
    }
    // Withdrawing this offer has to hide the cancel button, otherwise the next part could not tell
    // which action brought it back.
    cancel->setEnabled(false);
    // So is the settings page's cancel of its workbook open.
    auto* settingsCancel = w.findChild<QAction*>("cancelWorkbookOpenAction");
    QVERIFY(settingsCancel);
    auto* cancelButton = dialog->findChild<QPushButton*>("cancelActionButton");
    QVERIFY(!cancelButton->isVisible());
    settingsCancel->setEnabled(true);
    QSignalSpy settingsCancelTriggered(settingsCancel, &QAction::triggered);
    // The popup is already open here, so the button has to appear in response to the action being
    // enabled, not as part of showing the popup.
    QTRY_VERIFY(cancelButton->isVisible());
    QTest::mouseClick(cancelButton, Qt::LeftButton);
    QCOMPARE(settingsCancelTriggered.count(), 1);
    // One button serves both cancel actions. The count stays at the 1 from the loop above, so this
    // click reached only the action that is enabled now.
    QCOMPARE(cancelTriggered.count(), 1);
    settingsCancel->setEnabled(false);
    w.onDoneLoading();
    QVERIFY(!dialog->isVisible());
    QVERIFY(w.isEnabled());

    // Every later display is the same popup.
    w.onProgressLoading("Uploading...");
    // Comparing the pointer lists shows that it is the same object, not a new popup in place of a
    // deleted one.
    QCOMPARE(w.findChildren<LoadingDialog*>(), made);
    QVERIFY(dialog->isVisible());
    w.onProgressChange(100);
    QVERIFY(!dialog->isVisible());
    QCOMPARE(w.findChildren<LoadingDialog*>(), made);
}

void TestMainWindow::pageStatusMessageShowsForThreeSeconds()
{
    MainWindow& w = *m_window;
    emit w.findChild<BIViewWidget*>()->updateStatusMessage("Download successful");
    QCOMPARE(statusMessage(w), QString("Download successful"));
    // The line ends up empty and does not go back to "Ready". The 10 s is only an upper limit for
    // a slow machine; the length of the display is not measured.
    QTRY_COMPARE_WITH_TIMEOUT(statusMessage(w), QString(), 10000);
}

void TestMainWindow::toolsDockOpensOnItsTabAndClosesOnEscape()
{
    MainWindow& w = *m_window;
    auto* dock = w.findChild<QDockWidget*>("ToolsDock");
    // The window opens without the tools; they are made as the dock first opens.
    QVERIFY(!w.findChild<QTabWidget*>("toolsTabs"));
    action(w, "TCP")->trigger();
    auto* tabs = w.findChild<QTabWidget*>("toolsTabs");
    QVERIFY(tabs);
    QStringList titles;
    for (int i = 0; i < tabs->count(); ++i)
        titles << tabs->tabText(i);
    // Other tests address the tools by these positions, for example 1 for the TCP messages and 3
    // for the parser, so a change of order has to be carried over to them.
    QCOMPARE(titles, QStringList({ "UDP Messages", "TCP Messages", "USB Messages", "ASDU Parser", "Log Viewer" }));
    QVERIFY(dock->isVisible());
    QVERIFY(!dock->isFloating());
    QCOMPARE(tabs->currentIndex(), 1);
    action(w, "View Log")->trigger();
    QCOMPARE(tabs->currentIndex(), 4);
    screenshot(&w, "mainwindow_tools_dock");

    // Escape elsewhere in the window leaves the dock; Escape that reaches the dock closes it.
    QTest::keyClick(w.findChild<QStackedWidget*>("pages"), Qt::Key_Escape);
    QVERIFY(dock->isVisible());
    QTest::keyClick(dock, Qt::Key_Escape);
    QVERIFY(!dock->isVisible());

    action(w, "USB")->trigger();
    // The tabs pointer from the first opening is used again here: closing the dock hides the tools
    // and does not delete them.
    QCOMPARE(tabs->currentIndex(), 2);
    w.findChild<QToolButton*>("closeDockButton")->click();
    QVERIFY(!dock->isVisible());
}

void TestMainWindow::parseRequestOpensTheParser()
{
    MainWindow& w = *m_window;
    auto* tcpLog = trafficLog(w, 1);
    // A new window has no toolsTabs, so this lookup has to come after trafficLog; before it the
    // result would be null.
    auto* tabs = w.findChild<QTabWidget*>("toolsTabs");
    emit tcpLog->newParseRequest(QByteArray::fromHex("0A812A01FEF1"));
    QVERIFY(w.findChild<QDockWidget*>("ToolsDock")->isVisible());
    QCOMPARE(tabs->currentIndex(), 3);
    // The parser receives the six bytes as upper-case pairs separated by spaces.
    QCOMPARE(qobject_cast<Iec103AsduWidget*>(tabs->widget(3))->inputText(), QString("0A 81 2A 01 FE F1"));
}

void TestMainWindow::statusBarContextMenuListsTheTools()
{
    MainWindow& w = *m_window;
    QStringList seen;
    // Started before the event is sent, because the menu holds up sendEvent until it is closed.
    // The timer fires inside the menu's own event loop, notes the entries and closes it; without
    // it the test would hang.
    QTimer::singleShot(50, &w, [&seen] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            for (QAction* a : menu->actions())
                seen << a->text();
            menu->close();
        }
    });
    const QPoint inStatusBar = w.statusBar()->geometry().center();
    // The event goes straight to the window, so its position is given in window coordinates and
    // again in global ones.
    QContextMenuEvent onStatusBar(QContextMenuEvent::Mouse, inStatusBar, w.mapToGlobal(inStatusBar));
    QApplication::sendEvent(&w, &onStatusBar);
    QCOMPARE(seen, QStringList({ "UDP", "TCP", "USB", "ASDU Parser", "View Log" }));

    seen.clear();
    bool popupOpened = false;
    // Closes any popup that does appear, so that a wrong menu makes the test fail instead of
    // blocking it.
    QTimer::singleShot(50, &w, [&popupOpened] {
        if (QWidget* popup = QApplication::activePopupWidget()) {
            popupOpened = true;
            popup->close();
        }
    });
    const QPoint elsewhere = w.findChild<QStackedWidget*>("pages")->geometry().center();
    QContextMenuEvent onPage(QContextMenuEvent::Mouse, elsewhere, w.mapToGlobal(elsewhere));
    QApplication::sendEvent(&w, &onPage);
    // Outlasts the 50 ms timer, so its check has run before the result is read and before
    // popupOpened, which it holds by reference, goes out of scope.
    QTest::qWait(150);
    QVERIFY(!popupOpened);
}

void TestMainWindow::identityShowsInTheStatusBar_data()
{
    QTest::addColumn<uint>("crc");
    QTest::addColumn<int>("algo");
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("interfaceLanguage");
    QTest::addColumn<QString>("crcText");
    QTest::addColumn<int>("storedAlgo");
    QTest::addColumn<int>("storedLanguage");

    // A CRC shorter than four digits is padded and put in upper case: 0x1a2 becomes "01A2". The
    // two -1 values leave algorithm and language to the defaults, here 1, and 2 for a Russian
    // interface.
    QTest::newRow("short crc, defaults from the interface") << 0x1a2u << -1 << -1 << "Russian"
                                                            << "01A2" << 1 << 2;
    // Four digits is a minimum and not a limit, so 0x12345 keeps all five. Values the device gives
    // win over the defaults: language 0 is stored although an English interface would give 1.
    QTest::newRow("long crc, device values") << 0x12345u << 6 << 0 << "English"
                                             << "12345" << 6 << 0;
    QTest::newRow("chinese interface") << 0u << -1 << -1 << "Chinese"
                                       << "0000" << 1 << 0;
    QTest::newRow("other interface") << 0xffffu << -1 << -1 << "English"
                                     << "FFFF" << 1 << 1;
}

void TestMainWindow::identityShowsInTheStatusBar()
{
    QFETCH(uint, crc);
    QFETCH(int, algo);
    QFETCH(int, language);
    QFETCH(QString, interfaceLanguage);
    // Has to be set before the identity arrives, since the default language is derived from it at
    // that moment. The window was built in English and stays so, which is why the label texts
    // below are English in every row.
    SettingsManager::instance()->setValue("Application/Language", interfaceLanguage);

    // A device name that looks like markup is shown as it came.
    m_window->onDeviceInfoReady("<b>R1</b>", "V2.01", crc, algo, language);
    // QTEST compares with the column of the current row that has the given name.
    QTEST(programCrc(), "crcText");
    QTEST(deviceComtradeAlgorithm(), "storedAlgo");
    QTEST(deviceLanguage(), "storedLanguage");
    QFETCH(QString, crcText);
    QCOMPARE(stateLabel(*m_window)->text(),
        QString::fromUtf8("🌐Device Model:<b>R1</b> | 📦Program Version:V2.01 | 🔢CRC:") + crcText);
    QCOMPARE(stateLabel(*m_window)->textFormat(), Qt::PlainText);
    // The arrival of the identity itself opens the loading display; nothing else in this test asks
    // for it.
    auto* loading = m_window->findChild<LoadingDialog*>();
    QVERIFY(loading);
    QCOMPARE(loading->message(), QString("Loading configurations..."));
    // The identity is kept in globals that outlive the window, so it is cleared for the next row.
    resetGlobals();
}

void TestMainWindow::identityStaysWholeAtEveryFontSize_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<int>("fontSize");
    for (const char* language : { "English", "Chinese", "Russian" }) {
        // Three languages at two sizes make six rows, named like "English_20".
        for (int size : { Startup::kDefaultFontSize, 20 })
            QTest::addRow("%s_%d", language, size) << QString::fromLatin1(language) << size;
    }
}

void TestMainWindow::identityStaysWholeAtEveryFontSize()
{
    QFETCH(QString, language);
    QFETCH(int, fontSize);
    // The window from init was built with the old language and font. It is dropped, and a new one
    // is made below once both are in place.
    m_window.reset();
    SettingsManager::instance()->setValue("Application/Language", language);
    Startup::installTranslators(*qApp, m_appTranslator, m_qtTranslator, language);
    const QFont oldFont = qApp->font();
    qApp->setFont(QFont(QString::fromLatin1(Startup::kDefaultFont), fontSize));
    // Runs on every way out, including a failed check. It is declared before the window w, so w is
    // already destroyed when the translators and the font are taken back.
    const auto restore = qScopeGuard([&] {
        QCoreApplication::removeTranslator(&m_appTranslator);
        QCoreApplication::removeTranslator(&m_qtTranslator);
        qApp->setFont(oldFont);
    });

    MainWindow w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.onDeviceInfoReady("SIM-R1", "V1.00", 0x1A2B, -1, -1);
    // An IPv4 address in its IPv6-mapped form; the tooltip checked below shows it without the
    // prefix.
    w.onPeerAddrReady("::ffff:198.51.100.2");
    QLabel* state = stateLabel(w);
    QVERIFY(state->text().endsWith(":1A2B"));
    // Ends the loading display that the identity started, so the window is measured and
    // photographed without it.
    w.onDoneLoading();

    // At the size the window opens with and squeezed to its minimum, the whole identity is on
    // the screen, its CRC last.
    const auto wholeInWindow = [&w, state] {
        const QRect inWindow(state->mapTo(&w, QPoint(0, 0)), state->size());
        return state->width() >= state->sizeHint().width() && w.rect().contains(inWindow);
    };
    // The first size is the one the window already has. The second is far too small on purpose:
    // the window stops at its minimum size, which is the narrowest case a user can reach.
    for (const QSize& size : { w.size(), QSize(1, 1) }) {
        w.resize(size);
        // The window's minimum follows the status bar once the layouts have run.
        QTRY_VERIFY2(wholeInWindow(),
            qPrintable(QStringLiteral("window %1 wide, label %2 to %3 needs %4")
                           .arg(w.width())
                           .arg(state->mapTo(&w, QPoint(0, 0)).x())
                           .arg(state->mapTo(&w, QPoint(state->width(), 0)).x())
                           .arg(state->sizeHint().width())));
    }
    // The peer address gave way where room was short; its whole text stays at hand.
    QCOMPARE(peerLabel(w)->toolTip(), QString("[198.51.100.2:1]"));
    // Takes the larger value in each direction, so a minimum of 1300 by 600 would give 1300 by
    // 760. The picture gets a common size wherever the content allows it.
    w.resize(w.minimumSizeHint().expandedTo(QSize(1100, 760)));
    QCoreApplication::processEvents();
    screenshot(&w, QStringLiteral("mainwindow_statusbar_identity_%1_%2").arg(language.toLower()).arg(fontSize));
}

void TestMainWindow::declinedRestartKeepsTheLanguage()
{
    ModalDialogAnswerer answerer;
    // Queued before the trigger, because the question is modal and trigger() returns only after it
    // has been answered.
    answerer.enqueue(ModalDialogAnswerer::reject());
    action(*m_window, QString::fromUtf8("Русский"))->trigger();
    QCOMPARE(answerer.seen().size(), 1);
    QCOMPARE(answerer.seen().first().title, QString("Restart Required"));
    // The new language may be stored only once the restart is accepted; if it were written before
    // the question, this would read "Russian".
    QCOMPARE(SettingsManager::instance()->value("Application/Language").toString(), QString("English"));
}

void TestMainWindow::declinedRestartKeepsTheFontSize()
{
    // Stores a known size, so the last check compares with a value that was really set.
    SettingsManager::instance()->setValue("Application/FontSize", 11);
    ModalDialogAnswerer answerer;
    // The first dialog is the size choice: 14 is entered and confirmed. The second answer then
    // declines the restart, and both have been given by the time trigger() returns.
    answerer.enqueue([](QWidget* dialog) {
        dialog->findChild<QSpinBox*>("sizeSpinBox")->setValue(14);
        ModalDialogAnswerer::click("okButton")(dialog);
    });
    answerer.enqueue(ModalDialogAnswerer::reject()); // "Restart Required"
    action(*m_window, "Font Size")->trigger();
    QCOMPARE(answerer.seen().size(), 2);
    QCOMPARE(answerer.seen().at(1).title, QString("Restart Required"));
    // Confirming 14 in the first dialog is not enough to store it; the declined restart leaves 11.
    QCOMPARE(SettingsManager::instance()->value("Application/FontSize").toInt(), 11);
}

void TestMainWindow::aboutIsOneDialog()
{
    action(*m_window, "About")->trigger();
    // Reaching this second trigger shows that the dialog does not block its caller. The open
    // dialog must be used again instead of a second one being made.
    action(*m_window, "About")->trigger();
    QCOMPARE(m_window->findChildren<AboutDialog*>().size(), 1);
    QVERIFY(m_window->findChild<AboutDialog*>()->isVisible());
}

void TestMainWindow::missingManualNamesTheLanguagePath()
{
    // The manual is chosen by the stored language at the time of the click, so changing the
    // setting is enough; the window and the title of its box stay English.
    SettingsManager::instance()->setValue("Application/Language", "Russian");
    ModalDialogAnswerer answerer;
    answerer.enqueue(ModalDialogAnswerer::accept());
    action(*m_window, "Manual")->trigger();
    QCOMPARE(answerer.seen().size(), 1);
    QCOMPARE(answerer.seen().first().title, QString("File not found"));
    // The labels are joined because the path may stand in any of them.
    QVERIFY(answerer.seen().first().labels.join(' ').contains("/manual/manual_ru.pdf"));
}

// Offscreen there is no program for PDF files, as on a machine without a desktop: the box names
// the file that could not be opened, whole and readable.
void TestMainWindow::manualWithoutViewerNamesTheFile()
{
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/manual");
    const QString pdf = folder + QStringLiteral("/manual_ru.pdf");
    QVERIFY(QDir().mkpath(folder));
    // Takes the file away again on every way out, as missingManualNamesTheLanguagePath needs it to
    // be absent from the same path. rmdir removes the folder only if it is empty.
    const auto removeManual = qScopeGuard([&] {
        QFile::remove(pdf);
        QDir().rmdir(folder);
    });
    {
        // The inner scope closes the file, so its content is on disk before the window tries to
        // open it.
        QFile file(pdf);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("%PDF-1.4\n");
    }
    SettingsManager::instance()->setValue("Application/Language", "Russian");
    ModalDialogAnswerer answerer;
    QStringList faults;
    // The fit is examined while the box is open, but judged only after trigger() has returned. A
    // failed check inside the lambda would leave it before the box is answered, and the test would
    // hang.
    answerer.enqueue([&faults](QWidget* dialog) {
        faults = FitCheck().problems(dialog);
        FitCheck::screenshot(dialog, "manual_without_viewer");
        ModalDialogAnswerer::accept()(dialog);
    });
    action(*m_window, "Manual")->trigger();
    QCOMPARE(answerer.seen().size(), 1);
    QCOMPARE(answerer.seen().first().title, QString("Manual Not Opened"));
    QVERIFY2(
        answerer.seen().first().labels.join(' ').contains(pdf), qPrintable(answerer.seen().first().labels.join(' ')));
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join('\n')));
}

void TestMainWindow::closingStoresGeometryAndState()
{
    // With nothing stored beforehand, the values found below can only come from the close.
    QVERIFY(!SettingsManager::instance()->value("MainWindow/Geometry").isValid());
    m_window->close();
    QVERIFY(!SettingsManager::instance()->value("MainWindow/Geometry").toByteArray().isEmpty());
    QVERIFY(!SettingsManager::instance()->value("MainWindow/State").toByteArray().isEmpty());
}

void TestMainWindow::toolsDockOpenAtCloseOpensAgainWithItsTools()
{
    action(*m_window, "View Log")->trigger();
    // Closed before the new window is made: reset() evaluates its argument first, so the new
    // window is constructed while the old one still exists and has to find the state already
    // stored.
    m_window->close();
    m_window.reset(new MainWindow);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.data()));
    auto* dock = m_window->findChild<QDockWidget*>("ToolsDock");
    QVERIFY(dock->isVisible());
    auto* tabs = m_window->findChild<QTabWidget*>("toolsTabs");
    // Nothing triggers a tool action in the new window, so the restored dock has to make its tools
    // by itself.
    QVERIFY(tabs && tabs->isVisible());
    QCOMPARE(tabs->count(), 5);
    // A restored dock must leave the tools at least their minimum height, not the height of a dock
    // that was still empty.
    QVERIFY(dock->height() >= tabs->minimumSizeHint().height());
    // The log from its start, as when the viewer was made with the window.
    QVERIFY(m_window->findChild<LogViewerWidget*>()->plainText().contains("started"));
}

void TestMainWindow::connectionDialogOpensWithConnectFocused()
{
    // The call returns while the dialog is open, so the dialog can be examined directly without an
    // answerer.
    m_window->showConnectionDialog();
    ConnectionDialog* dialog = connectionDialog();
    QVERIFY(dialog);
    // The mask covers the minimize and the maximize hint, so the check fails if either is set.
    QVERIFY(!(dialog->windowFlags() & Qt::WindowMinMaxButtonsHint));
    // The application has no focus widget in a window that is not active, so activation is awaited
    // before the focus is checked.
    QVERIFY(QTest::qWaitForWindowActive(dialog));
    QTRY_COMPARE(QApplication::focusWidget(), dialog->findChild<QWidget*>("connectButton"));
    dialog->close();
}

// Creates the application object the widgets need and runs the slots. The class is declared in a
// source file, so its generated moc code has to be included below.
QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
