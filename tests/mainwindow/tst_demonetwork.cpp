// The demo as scripts/run.sh --demo sets it up: scripts/demo-net.sh puts the simulated device
// (torv-sim) in a network namespace of its own behind a veth pair, and this test takes the tool's
// place in the other. As a newcomer would: Find lists the device, Select connects and the device
// configuration loads; the device's pseudo-terminal does the same; the upgrade window's beacon
// brings the device's upgrade link to port 1064.
#include "support/windowprobe.h"

#include "device/deviceconfiguration.h"
#include "mainwindow/connectiondialog.h"
#include "mainwindow/mainwindow.h"
#include "mainwindow/udpdevicefinderwidget.h"
#include "support/modaldialoganswerer.h"
#include "support/tablecells.h"
#include "support/testappfolder.h"
#include "tools/deviceupgradewidget.h"
#include "widgets/autoclosedialog.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QtTest>

using namespace WindowProbe;

namespace {
// Upper limits in milliseconds. The waits poll and go on as soon as their condition holds, so a
// generous limit costs time only when a test fails.
constexpr int FindMs = 30000;
constexpr int ConnectMs = 30000;
constexpr int LoadMs = 90000;
// The whole text of the state label, the same over Ethernet and over the serial port. It is
// compared in full, so a change in the icons or separators fails both tests.
const QString Identity = QString::fromUtf8("🌐Device Model:SIM-R1 | 📦Program Version:V1.00 | 🔢CRC:1A2B");

// Gives an empty string while the address has no row or the row has no item in column 1. The
// caller can therefore poll it from the moment the search starts, when the table may still be
// empty.
QString identityIn(QTableWidget* table, const QString& ip)
{
    const int row = rowOf(*table->model(), ip);
    return row >= 0 && table->item(row, 1) ? table->item(row, 1)->text() : QString();
}
} // namespace

class TestDemoNetwork : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void findSelectConnectLoads();
    void serialConnectLoads();
    void upgradeBeaconReachesTheDevice();

private:
    void closeConnection();

    QString m_device;
    QString m_serial;
    // Declared before m_window, so on destruction a remaining window goes first and its folder
    // after it.
    QScopedPointer<TestAppFolder> m_folder;
    QScopedPointer<MainWindow> m_window;
};

void TestDemoNetwork::initTestCase()
{
    m_device = qEnvironmentVariable("TORV_DEMO_DEVICE");
    m_serial = qEnvironmentVariable("TORV_DEMO_SERIAL");
    // A skip in initTestCase skips all the tests of the class, so none of them has to check these
    // two variables again.
    if (m_device.isEmpty() || m_serial.isEmpty())
        QSKIP("runs under scripts/demo-net.sh");
    QVERIFY(startWindowTestFolder(m_folder));
    QVERIFY2(simTemplatesPresent(), "the simulated device's template workbook is missing");
}

void TestDemoNetwork::init()
{
    QVERIFY(showEnglishWindow(m_window));
}

void TestDemoNetwork::cleanup()
{
    // This runs after a failed test too, when a connection may still be open; it is closed before
    // the window is destroyed.
    if (m_window && m_window->isConnected())
        closeConnection();
    m_window.reset();
}

void TestDemoNetwork::closeConnection()
{
    ModalDialogAnswerer answerer;
    // Set before the action is triggered, because a modal dialog may hold up trigger() until it is
    // answered. The connection dialog is left alone here, since accepting it would be the wrong
    // answer; it is rejected below once the connection has ended.
    answerer.setDefaultAction([](QWidget* dialog) {
        if (!qobject_cast<ConnectionDialog*>(dialog))
            ModalDialogAnswerer::accept()(dialog);
    });
    action(*m_window, "Close Connection")->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(!m_window->isConnected(), 10000);
    if (connectionDialog() && connectionDialog()->isVisible())
        connectionDialog()->reject();
}

void TestDemoNetwork::findSelectConnectLoads()
{
    MainWindow& w = *m_window;
    // Built before anything connects, so a configuration that loads early is still counted.
    QSignalSpy ready(deviceConfiguration(w), &DeviceConfiguration::deviceConfigurationReady);
    action(w, "New Connection")->trigger();
    connectionDialog()->findChild<QPushButton*>("findButton")->click();
    auto* finder = w.findChild<UdpDeviceFinderWidget*>();
    QVERIFY(finder && finder->searching());
    auto* table = finder->findChild<QTableWidget*>();
    QTRY_VERIFY_WITH_TIMEOUT(identityIn(table, m_device).contains("SIM-R1"), FindMs);
    QCOMPARE(table->rowCount(), 1);
    screenshot(finder, "demo_find_lists_the_device");

    table->selectRow(rowOf(*table->model(), m_device));
    // Looked up without a name, this is whichever push button findChild meets first, so a button
    // added to the finder could be clicked in its place.
    finder->findChild<QPushButton*>()->click();
    QTRY_VERIFY_WITH_TIMEOUT(w.isConnected(), ConnectMs);
    QTRY_COMPARE_WITH_TIMEOUT(stateLabel(w)->text(), Identity, ConnectMs);
    QCOMPARE(peerLabel(w)->text(), QStringLiteral("[%1:1]").arg(m_device));
    // wait() sees only emissions still to come. If the signal arrived during the checks above,
    // waiting for it would run into the time limit, so the count is looked at first.
    QVERIFY(ready.count() == 1 || ready.wait(LoadMs));
    screenshot(&w, "demo_connected_over_ethernet");
}

void TestDemoNetwork::serialConnectLoads()
{
    MainWindow& w = *m_window;
    QSignalSpy ready(deviceConfiguration(w), &DeviceConfiguration::deviceConfigurationReady);
    connectOverSerial(w, m_serial, qEnvironmentVariableIntValue("TORV_DEMO_BAUD"));
    QTRY_VERIFY_WITH_TIMEOUT(w.isConnected(), ConnectMs);
    QTRY_COMPARE_WITH_TIMEOUT(stateLabel(w)->text(), Identity, ConnectMs);
    // The serial path takes the place of the address: for /dev/pts/3 the label reads
    // [/dev/pts/3:1].
    QCOMPARE(peerLabel(w)->text(), QStringLiteral("[%1:1]").arg(m_serial));
    QVERIFY(ready.count() == 1 || ready.wait(LoadMs));
}

void TestDemoNetwork::upgradeBeaconReachesTheDevice()
{
    ModalDialogAnswerer answerer;
    // Queued before the trigger: the action asks for this input in a modal dialog and goes on only
    // when it is answered.
    answerer.enqueue(ModalDialogAnswerer::typeAndClick("74", "okButton"));
    action(*m_window, "Device Upgrade")->trigger();
    DeviceUpgradeWidget* upgrade = nullptr;
    // The upgrade widget is a window of its own, so it is searched for among the application's
    // top-level widgets.
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (auto* found = qobject_cast<DeviceUpgradeWidget*>(top))
            upgrade = found;
    }
    QVERIFY(upgrade);
    QTRY_VERIFY(upgrade->isVisible());
    answerer.setDefaultAction([](QWidget* dialog) {
        if (qobject_cast<AutoCloseDialog*>(dialog))
            ModalDialogAnswerer::accept()(dialog);
    });

    upgrade->findChild<QRadioButton*>("ethernetButton")->click();
    auto* edit = upgrade->findChild<QLineEdit*>("ipEdit");
    // keyClicks types into the text already there, so an address filled in beforehand has to go
    // first.
    edit->clear();
    QTest::keyClicks(edit, m_device);
    upgrade->findChild<QPushButton*>("connectButton")->click();
    QTRY_COMPARE_WITH_TIMEOUT(upgrade->upgradeState(), int(DeviceUpgradeWidget::Connected), ConnectMs);
    upgrade->flushLog();
    QVERIFY(upgrade->findChild<QPlainTextEdit*>("logEdit")->toPlainText().contains("Connection established"));
    upgrade->findChild<QPushButton*>("connectionTestButton")->click();
    // The comma expression flushes the log before each poll, so that waiting lines reach the text
    // field. Its outer parentheses keep the macro from taking the comma as the end of its first
    // argument.
    QTRY_VERIFY_WITH_TIMEOUT(
        (upgrade->flushLog(),
            upgrade->findChild<QPlainTextEdit*>("logEdit")->toPlainText().contains("Device is online!")),
        10000);
    screenshot(upgrade, "demo_upgrade_link_over_ethernet");
    upgrade->close();
    // Closing the upgrade window brings the connection dialog up. It is rejected here because
    // cleanup() does so only through closeConnection(), which it calls only for a connected
    // window.
    QTRY_VERIFY(connectionDialog() && connectionDialog()->isVisible());
    connectionDialog()->reject();
}

QTEST_MAIN(TestDemoNetwork)
#include "tst_demonetwork.moc"
