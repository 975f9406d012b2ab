// Device discovery on a veth pair inside this test's network namespace: two simulated devices on
// 198.51.100.2 and 198.51.100.3 hear the broadcast beacon, connect back and are identified; Select
// hands the chosen address to the connection dialog, which connects to it.
#include "support/windowprobe.h"

#include "app/settingsmanager.h"
#include "mainwindow/connectiondialog.h"
#include "mainwindow/mainwindow.h"
#include "mainwindow/udpdevicefinderwidget.h"
#include "sim/device/simdevicedata.h"
#include "sim/device/simdevicehost.h"
#include "support/modaldialoganswerer.h"
#include "support/netnamespace.h"
#include "support/tablecells.h"
#include "support/testappfolder.h"
#include "tools/logwidget.h"
#include "widgets/connectionwidget.h"

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QNetworkProxy>
#include <QPushButton>
#include <QTableWidget>
#include <QTcpServer>
#include <QtTest>

using namespace WindowProbe;

namespace {

QString tableText(QTableWidget* table, int row, int column)
{
    const QTableWidgetItem* item = table->item(row, column);
    return item ? item->text() : QString();
}

SimDeviceData deviceData(const QString& model, quint32 crc)
{
    SimDeviceData data = simDefaultDevice();
    data.identity.model = model;
    data.identity.crc = crc;
    return data;
}

} // namespace

class TestUdpDeviceFinderWidget : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void twoDevicesAppearAndSelectHandsTheAddressOn();
    void findAfterAnUnansweredAttemptDiscoversTheDevice();
    void findDuringTheCountdownEndsTheAttempt();
    void connectWhileSearchingTakesThePort();
    void anotherProgramOnThePortIsReported();

private:
    QScopedPointer<TestAppFolder> m_folder;
};

void TestUdpDeviceFinderWidget::initTestCase()
{
    if (!NetNamespace::isIsolated())
        QSKIP("needs a network namespace of its own");
    QString error;
    QVERIFY2(NetNamespace::addVethPair("torv0", "torv1", &error), qPrintable(error));
    QVERIFY2(NetNamespace::ip({ "addr", "add", "198.51.100.1/24", "dev", "torv0" }, &error), qPrintable(error));
    QVERIFY2(NetNamespace::ip({ "addr", "add", "198.51.100.2/24", "dev", "torv1" }, &error), qPrintable(error));
    QVERIFY2(NetNamespace::ip({ "addr", "add", "198.51.100.3/24", "dev", "torv1" }, &error), qPrintable(error));

    m_folder.reset(new TestAppFolder);
    useProgramLook();
    QDir().mkpath(m_folder->filePath("logs"));
    QFile log(m_folder->filePath("logs/app.log"));
    QVERIFY(log.open(QIODevice::WriteOnly));
    SettingsManager::instance()->setValue("Application/Language", "English");
}

void TestUdpDeviceFinderWidget::twoDevicesAppearAndSelectHandsTheAddressOn()
{
    QString error;
    // Both devices listen on the broadcast address and call back from their own addresses.
    SimDeviceHost first(deviceData("SIM-A", 0x1F));
    SimDeviceHost second(deviceData("SIM-B", 0x12345));
    QVERIFY2(first.listen(QHostAddress("198.51.100.255"), QHostAddress("198.51.100.2"), &error), qPrintable(error));
    QVERIFY2(second.listen(QHostAddress("198.51.100.255"), QHostAddress("198.51.100.3"), &error), qPrintable(error));

    MainWindow w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    action(w, "New Connection")->trigger();
    connectionDialog()->findChild<QPushButton*>("findButton")->click();
    QVERIFY(!connectionDialog()->isVisible());

    auto* finder = w.findChild<UdpDeviceFinderWidget*>();
    QVERIFY(finder);
    QTRY_VERIFY(finder->isVisible());
    QVERIFY(finder->searching());
    auto* table = finder->findChild<QTableWidget*>();

    const QString identityA = QString::fromUtf8("🌐Device Model:SIM-A | 📦Program Version:V1.00 | 🔢CRC:31 (001F H)");
    const QString identityB = QString::fromUtf8("🌐Device Model:SIM-B | 📦Program Version:V1.00 | 🔢CRC:74565 (12345 H)");
    QTRY_VERIFY_WITH_TIMEOUT(
        rowOf(*table->model(), "198.51.100.2") >= 0 && rowOf(*table->model(), "198.51.100.3") >= 0, 30000);
    QTRY_COMPARE_WITH_TIMEOUT(tableText(table, rowOf(*table->model(), "198.51.100.2"), 1), identityA, 20000);
    QTRY_COMPARE_WITH_TIMEOUT(tableText(table, rowOf(*table->model(), "198.51.100.3"), 1), identityB, 20000);
    QCOMPARE(table->rowCount(), 2);
    screenshot(finder, "discovery_two_devices");

    // Closing while searching asks first; a question left unanswered keeps the search going.
    {
        ModalDialogAnswerer answerer;
        answerer.enqueue(ModalDialogAnswerer::reject());
        finder->close();
        QCOMPARE(answerer.seen().size(), 1);
        QCOMPARE(answerer.seen().first().title, QString("Device Discovery Tool"));
        QVERIFY(finder->isVisible());
        QVERIFY(finder->searching());
        QCOMPARE(table->rowCount(), 2);
    }

    auto* select = finder->findChild<QPushButton*>();
    QVERIFY(!select->isEnabled());
    table->selectRow(rowOf(*table->model(), "198.51.100.3"));
    QVERIFY(select->isEnabled());
    QSignalSpy connecting(connectionDialog(), &ConnectionDialog::startConnecting);
    select->click();

    QVERIFY(!finder->isVisible());
    QVERIFY(!finder->searching());
    QTRY_VERIFY(connectionDialog()->isVisible());
    QCOMPARE(connectionDialog()->findChild<QLineEdit*>("ipEdit")->text(), QString("198.51.100.3"));
    QCOMPARE(SettingsManager::instance()->value("Connection/LastIP").toString(), QString("198.51.100.3"));

    // The dialog went on to connect to that address (the devices listen on the broadcast address
    // only, so none answers the unicast beacon that follows).
    QCOMPARE(connecting.count(), 1);
    QCOMPARE(connecting.first().at(0).toBool(), true);
    QCOMPARE(connecting.first().at(1).toString(), QString("198.51.100.3"));
    QCOMPARE(connecting.first().at(3).toInt(), 1);
}

void TestUdpDeviceFinderWidget::findAfterAnUnansweredAttemptDiscoversTheDevice()
{
    // The device hears broadcasts only, so the window's call to 198.51.100.9 goes unanswered.
    SimDeviceHost device(deviceData("SIM-A", 0x1F));
    QString error;
    QVERIFY2(device.listen(QHostAddress("198.51.100.255"), QHostAddress("198.51.100.2"), &error), qPrintable(error));
    MainWindow w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    ModalDialogAnswerer answerer;
    answerer.setDefaultAction([](QWidget* dialog) {
        if (!qobject_cast<ConnectionDialog*>(dialog))
            ModalDialogAnswerer::accept()(dialog);
    });

    connectOverEthernet(w, "198.51.100.9");
    QTRY_VERIFY(trafficLog(w, 0)->plainText().contains("Sent")); // the window is calling
    // The countdown runs out (what its 15 s timer calls): the listener of the attempt stays open.
    connectionDialog()->onTimeout();
    QVERIFY(answerer.anySeen("Connection Timeout", "No response received"));

    connectionDialog()->findChild<QPushButton*>("findButton")->click();
    auto* finder = w.findChild<UdpDeviceFinderWidget*>();
    QVERIFY(finder && finder->searching());
    auto* table = finder->findChild<QTableWidget*>();
    QTRY_VERIFY_WITH_TIMEOUT(rowOf(*table->model(), "198.51.100.2") >= 0, 30000);
    QTRY_VERIFY_WITH_TIMEOUT(tableText(table, rowOf(*table->model(), "198.51.100.2"), 1).contains("SIM-A"), 20000);
    QVERIFY(!answerer.anySeen("Disconnected", "Port listening error"));
    screenshot(finder, "discovery_after_an_unanswered_attempt");
}

void TestUdpDeviceFinderWidget::findDuringTheCountdownEndsTheAttempt()
{
    SimDeviceHost device(deviceData("SIM-A", 0x1F));
    QString error;
    QVERIFY2(device.listen(QHostAddress::AnyIPv4, QHostAddress("198.51.100.3"), &error), qPrintable(error));
    MainWindow w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    ModalDialogAnswerer answerer;
    answerer.setDefaultAction([](QWidget* dialog) {
        if (!qobject_cast<ConnectionDialog*>(dialog))
            ModalDialogAnswerer::accept()(dialog);
    });

    // Find while the call to an address where nobody answers still counts down. (The device hears
    // broadcasts and beacons to its own address, one that the beacon's own sockets do not bind.)
    connectOverEthernet(w, "198.51.100.9");
    ConnectionWidget* panel = connectionDialog()->connectionWidget();
    QVERIFY(panel->isConnecting());
    connectionDialog()->findChild<QPushButton*>("findButton")->click();
    QVERIFY(!panel->isConnecting());

    auto* finder = w.findChild<UdpDeviceFinderWidget*>();
    auto* table = finder->findChild<QTableWidget*>();
    QTRY_VERIFY_WITH_TIMEOUT(tableText(table, rowOf(*table->model(), "198.51.100.3"), 1).contains("SIM-A"), 30000);
    // The device the user selects is called at once, not after the old countdown.
    table->selectRow(rowOf(*table->model(), "198.51.100.3"));
    finder->findChild<QPushButton*>()->click();
    QTRY_VERIFY_WITH_TIMEOUT(w.isConnected(), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(stateLabel(w)->text().contains("SIM-A"), 20000);
}

void TestUdpDeviceFinderWidget::connectWhileSearchingTakesThePort()
{
    // The device hears the discovery broadcast and the window's own beacon alike; like a real one it
    // keeps one connection back at a time.
    SimDeviceHost device(deviceData("SIM-B", 0x12345));
    QString error;
    QVERIFY2(device.listen(QHostAddress::AnyIPv4, QHostAddress("198.51.100.3"), &error), qPrintable(error));
    MainWindow w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    ModalDialogAnswerer answerer;
    answerer.setDefaultAction([](QWidget* dialog) {
        if (!qobject_cast<ConnectionDialog*>(dialog))
            ModalDialogAnswerer::accept()(dialog);
    });

    action(w, "New Connection")->trigger();
    connectionDialog()->findChild<QPushButton*>("findButton")->click();
    auto* finder = w.findChild<UdpDeviceFinderWidget*>();
    QVERIFY(finder && finder->searching());
    auto* table = finder->findChild<QTableWidget*>();
    QTRY_VERIFY_WITH_TIMEOUT(rowOf(*table->model(), "198.51.100.3") >= 0, 30000);
    QTRY_VERIFY_WITH_TIMEOUT(tableText(table, rowOf(*table->model(), "198.51.100.3"), 1).contains("SIM-B"), 20000);
    QVERIFY(device.hasMainLink()); // held by the discovery window

    // Still searching, the user types the address and connects: the window takes the port over and
    // the discovery window lets the device go, its row kept.
    connectOverEthernet(w, "198.51.100.3");
    QVERIFY(!finder->searching());
    QCOMPARE(finder->findChild<QLabel*>()->text(), QString("Device search stopped."));
    QTRY_VERIFY_WITH_TIMEOUT(w.isConnected(), 30000);
    QTRY_VERIFY_WITH_TIMEOUT(stateLabel(w)->text().contains("SIM-B"), 20000);
    QVERIFY(!answerer.anySeen("Disconnected", "Port listening error"));
    QVERIFY(tableText(table, rowOf(*table->model(), "198.51.100.3"), 1).contains("SIM-B"));
}

void TestUdpDeviceFinderWidget::anotherProgramOnThePortIsReported()
{
    QTcpServer other;
    other.setProxy(QNetworkProxy::NoProxy); // another program, which the proxy variables do not concern
    QVERIFY(other.listen(QHostAddress::Any, 1048));
    MainWindow w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    ModalDialogAnswerer answerer;
    // Under the message the connection dialog is idle again: no countdown, no timeout to come.
    QStringList buttonUnderTheMessage;
    answerer.setDefaultAction([&](QWidget* dialog) {
        if (qobject_cast<ConnectionDialog*>(dialog))
            return;
        ConnectionWidget* panel = connectionDialog()->connectionWidget();
        buttonUnderTheMessage << panel->findChild<QPushButton*>("connectButton")->text()
                              << (panel->isConnecting() ? "connecting" : "idle");
        ModalDialogAnswerer::accept()(dialog);
    });

    const QString portTaken = "Port listening error. Please check if port 1048 is already in use.";
    connectOverEthernet(w, "198.51.100.2");
    QTRY_COMPARE(answerer.seenCount("Disconnected", portTaken), 1);
    QCOMPARE(buttonUnderTheMessage, QStringList({ "Connect", "idle" }));

    connectionDialog()->findChild<QPushButton*>("findButton")->click();
    auto* finder = w.findChild<UdpDeviceFinderWidget*>();
    QVERIFY(finder);
    QTRY_COMPARE(answerer.seenCount("Disconnected", portTaken), 2);
    // Nothing is searching, and the window does not look as if it were.
    QVERIFY(!finder->searching());
    QCOMPARE(finder->findChild<QLabel*>()->text(), QString("Device search stopped."));
    QTRY_VERIFY(finder->isVisible());
    screenshot(finder, "discovery_port_taken_by_another_program");
}

QTEST_MAIN(TestUdpDeviceFinderWidget)
#include "tst_udpdevicefinderwidget.moc"
