/*
 * Drives the connection dialog through its child widgets, found by object name, and through its
 * public slots, then reads the outcome from its signals, its panel's connecting state and the
 * stored settings. Each test builds its own dialogs, but the settings come from the one
 * SettingsManager instance, so an address stored by one test can still be there in the next. A
 * test that needs a certain address stores it before it builds the dialog.
 */
#include "app/settingsmanager.h"
#include "mainwindow/connectiondialog.h"
#include "support/testappfolder.h"
#include "widgets/connectionwidget.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

class TestConnectionDialog : public QObject
{
    Q_OBJECT

private slots:
    void passesSignalsOnAndClosesWhenConnected();
    void slotsReachThePanel();
    void connectHasTheFocus();
    void listsThePortsOncePerShow();
    void returnConnectsOnly_data();
    void returnConnectsOnly();

private:
    // A member, so it is set up before the first test slot runs and lasts until the last one has
    // ended.
    TestAppFolder m_folder;
};

void TestConnectionDialog::passesSignalsOnAndClosesWhenConnected()
{
    ConnectionDialog dialog(nullptr, false);
    QCOMPARE(dialog.windowTitle(), QString("New Connection"));
    QVERIFY(!(dialog.windowFlags() & Qt::WindowContextHelpButtonHint));
    ConnectionWidget* panel = dialog.connectionWidget();
    QVERIFY(panel);

    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QSignalSpy connecting(&dialog, &ConnectionDialog::startConnecting);
    QSignalSpy finding(&dialog, &ConnectionDialog::startFinding);
    panel->findChild<QLineEdit*>("ipEdit")->setText("203.0.113.9");
    panel->findChild<QPushButton*>("connectButton")->click();
    QCOMPARE(connecting.count(), 1);
    QCOMPARE(connecting.at(0).at(1).toString(), QString("203.0.113.9"));
    QVERIFY(panel->isConnecting());
    // Clicked while the panel is still connecting: a running attempt does not hold back the signal
    // for a search.
    panel->findChild<QPushButton*>("findButton")->click();
    QCOMPARE(finding.count(), 1);
    QCOMPARE(finding.at(0).at(0).toInt(), 1);

    dialog.onConnected();
    QVERIFY(!panel->isConnecting());
    QVERIFY(!dialog.isVisible());
}

void TestConnectionDialog::slotsReachThePanel()
{
    ConnectionDialog dialog(nullptr, false);
    ConnectionWidget* panel = dialog.connectionWidget();
    dialog.onPeerAddrReady("198.51.100.4");
    QCOMPARE(panel->findChild<QLineEdit*>("ipEdit")->text(), QString("198.51.100.4"));

    // A spy counts only what is emitted after it is built, so it has to come before the call.
    QSignalSpy connecting(&dialog, &ConnectionDialog::startConnecting);
    dialog.onConnectToIp("198.51.100.5");
    QCOMPARE(connecting.count(), 1);
    QVERIFY(panel->isConnecting());
    // Back to idle first, so that the next check proves that onStartConnecting sets the connecting
    // state by itself.
    dialog.restoreState();
    QVERIFY(!panel->isConnecting());
    dialog.onStartConnecting();
    QVERIFY(panel->isConnecting());
    dialog.onTimeout(); // hidden: back to idle without a message
    QVERIFY(!panel->isConnecting());
    dialog.onRefreshSerialPorts();
    QCOMPARE(SettingsManager::instance()->value("Connection/LastIP").toString(), QString("198.51.100.5"));
}

void TestConnectionDialog::connectHasTheFocus()
{
    ConnectionDialog dialog(nullptr, false);
    dialog.show();
    // The application has no focus widget until one of its windows is active, so the focus can be
    // compared only after this.
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    QTRY_COMPARE(QApplication::focusWidget(), dialog.findChild<QWidget*>("connectButton"));
}

void TestConnectionDialog::listsThePortsOncePerShow()
{
    // Built as it first shows, the dialog keeps the list its panel has just made (scanning the
    // ports takes tens of milliseconds); every later show lists them anew. A name no port has
    // marks the list: a scan would drop it.
    const QString marker = QStringLiteral("no-such-port-%1").arg(QCoreApplication::applicationPid());
    QWidget window;
    // The window on the stack is the parent of both dialogs and deletes them when the test
    // returns.
    auto* dialog = new ConnectionDialog(&window, false);
    auto* ports = dialog->findChild<QComboBox*>("portCombo");
    QVERIFY(ports);
    ports->addItem(marker);
    // Nothing may run the event loop between the constructor and this call, or the dialog would
    // count as built earlier and scan again.
    dialog->showOver(&window);
    QVERIFY(ports->findText(marker) >= 0);
    dialog->hide();
    QCoreApplication::processEvents();
    dialog->showOver(&window);
    QCOMPARE(ports->findText(marker), -1);

    // Built a turn of the event loop before its first show, it scans as it shows.
    auto* early = new ConnectionDialog(&window, false);
    QCoreApplication::processEvents();
    auto* earlyPorts = early->findChild<QComboBox*>("portCombo");
    earlyPorts->addItem(marker);
    early->showOver(&window);
    QCOMPARE(earlyPorts->findText(marker), -1);
}

void TestConnectionDialog::returnConnectsOnly_data()
{
    QTest::addColumn<QString>("focus");
    // Each row holds the object name of the widget that has the focus when Return is pressed.
    QTest::newRow("in the address field") << "ipEdit";
    QTest::newRow("on Connect") << "connectButton";
}

void TestConnectionDialog::returnConnectsOnly()
{
    // Return in the dialog starts one connection attempt and nothing else: no device discovery
    // through a Find button the dialog took for its default.
    QFETCH(QString, focus);
    // Stored before the dialog is built: nothing is typed into the address field here, yet the
    // signal must carry this address.
    SettingsManager::instance()->setValue("Connection/LastIP", "203.0.113.9");
    ConnectionDialog dialog(nullptr, false);
    QSignalSpy connecting(&dialog, &ConnectionDialog::startConnecting);
    QSignalSpy finding(&dialog, &ConnectionDialog::startFinding);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    QWidget* target = dialog.findChild<QWidget*>(focus);
    target->setFocus();
    QTRY_VERIFY(target->hasFocus());

    // The key event is delivered before keyClick returns, so the counts can be compared at once.
    QTest::keyClick(target, Qt::Key_Return);
    QCOMPARE(connecting.count(), 1);
    QCOMPARE(connecting.at(0).at(1).toString(), QString("203.0.113.9"));
    QCOMPARE(finding.count(), 0);
    dialog.restoreState();
}

QTEST_MAIN(TestConnectionDialog)
#include "tst_connectiondialog.moc"
