// The real main window against the simulated device over a serial line: a pseudo-terminal that the
// device holds, chosen in the connection dialog like any port.
#include "support/windowprobe.h"

#include "app/settingsmanager.h"
#include "device/deviceconfiguration.h"
#include "mainwindow/connectiondialog.h"
#include "mainwindow/loadingdialog.h"
#include "mainwindow/mainwindow.h"
#include "protocol/replywait.h"
#include "sim/device/simdevice.h"
#include "sim/device/simdevicedata.h"
#include "sim/device/simdevicehost.h"
#include "support/modaldialoganswerer.h"
#include "support/testappfolder.h"
#include "tools/logwidget.h"
#include "widgets/autoclosedialog.h"
#include "widgets/connectionwidget.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

using namespace WindowProbe;

class TestMainWindowSerial : public QObject
{
    Q_OBJECT

private slots:
    void serialConnectIdentifiesAndLoads();
    void portThatCannotOpenSaysSo();
    void failedReconnectEndsItsBusyDisplay();
    void rememberedPathSurvivesTheRefreshAndConnects();
    void lostAcknowledgementEndsWithTheLink_data();
    void lostAcknowledgementEndsWithTheLink();
};

namespace {

QAction* menuAction(MainWindow& w, const QString& text)
{
    for (QAction* action : w.findChildren<QAction*>()) {
        if (action->text().remove(QLatin1Char('&')) == text)
            return action;
    }
    return nullptr;
}

} // namespace

void TestMainWindowSerial::serialConnectIdentifiesAndLoads()
{
    TestAppFolder folder;
    useProgramLook();
    QDir().mkpath(folder.filePath("logs"));
    QFile log(folder.filePath("logs/app.log"));
    QVERIFY(log.open(QIODevice::WriteOnly));
    SettingsManager::instance()->setValue("Application/Language", "English");

    SimDeviceHost device(simDefaultDevice());
    QString error;
    QVERIFY2(device.openSerial(QString(), 38400, &error), qPrintable(error));

    MainWindow w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QSignalSpy ready(deviceConfiguration(w), &DeviceConfiguration::deviceConfigurationReady);
    connectOverSerial(w, device.serialPath(), 38400);

    QTRY_VERIFY_WITH_TIMEOUT(w.isConnected(), 20000);
    QCOMPARE(w.currentConnectionId(), QStringLiteral("Serial-%1").arg(device.serialPath()));
    QTRY_COMPARE_WITH_TIMEOUT(
        stateLabel(w)->text(), QString::fromUtf8("🌐Device Model:SIM-R1 | 📦Program Version:V1.00 | 🔢CRC:1A2B"), 20000);
    QCOMPARE(peerLabel(w)->text(), QStringLiteral("[%1:1]").arg(device.serialPath()));
    QCOMPARE(lampStatus(w), 1);
    // The hello opens the line; the identification goes out as the first ASDU.
    const QString traffic = trafficLog(w, 2)->plainText();
    QVERIFY2(traffic.contains("14 81 05 01 FE 04 01 00"), qPrintable(traffic));
    QVERIFY(trafficLog(w, 1)->plainText().isEmpty());
    QVERIFY(ready.wait(90000));
}

void TestMainWindowSerial::lostAcknowledgementEndsWithTheLink_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("code");
    QTest::newRow("reset") << "Reset"
                           << "reset" << QString();
    QTest::newRow("factory reset") << "Restore Factory Settings"
                                   << "factory-reset"
                                   << "31";
}

// A reset whose acknowledgement is lost, its link then gone and made again: the lost link has been
// told, and nothing is said afterwards of the answer it could not bring.
void TestMainWindowSerial::lostAcknowledgementEndsWithTheLink()
{
    QFETCH(QString, action);
    QFETCH(QString, kind);
    QFETCH(QString, code);
    TestAppFolder folder;
    SettingsManager::instance()->setValue("Application/Language", "English");
    SimDeviceHost device(simDefaultDevice());
    QString error;
    QVERIFY2(device.openSerial(QString(), 38400, &error), qPrintable(error));
    MainWindow w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QSignalSpy ready(deviceConfiguration(w), &DeviceConfiguration::deviceConfigurationReady);
    connectOverSerial(w, device.serialPath(), 38400);
    QTRY_VERIFY_WITH_TIMEOUT(w.isConnected(), 20000);
    QVERIFY(ready.wait(90000));

    ReplyWait::setScaleForTesting(0.2); // 3 s for the acknowledgement
    device.device()->knobs().drop.insert(kind);
    device.device()->knobs().restartDelayMs = 100; // the device is back before the reconnect
    ModalDialogAnswerer answerer;
    answerer.setDefaultAction(ModalDialogAnswerer::accept()); // reconnect: yes
    if (!code.isEmpty())
        answerer.enqueue(ModalDialogAnswerer::typeAndClick(code, "okButton"));
    QElapsedTimer sinceAction;
    sinceAction.start();
    menuAction(w, action)->trigger();
    QTRY_COMPARE(device.device()->receivedRequests(kind).size(), 1);
    menuAction(w, "Close Connection")->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(answerer.anySeen("Disconnected"), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(w.isConnected(), 20000);
    // Past the whole wait for the acknowledgement, on the new link.
    const qint64 rest = ReplyWait::ms() + 1000 - sinceAction.elapsed();
    if (rest > 0)
        QTest::qWait(int(rest));
    QVERIFY(!answerer.anySeen("No answer"));
    device.device()->knobs().drop.clear();
    ReplyWait::setScaleForTesting(1);
    ModalDialogAnswerer closing;
    closing.setDefaultAction(ModalDialogAnswerer::reject());
    menuAction(w, "Close Connection")->trigger();
    QTRY_VERIFY(!w.isConnected());
}

void TestMainWindowSerial::portThatCannotOpenSaysSo()
{
    TestAppFolder folder;
    QDir().mkpath(folder.filePath("logs"));
    QFile log(folder.filePath("logs/app.log"));
    QVERIFY(log.open(QIODevice::WriteOnly));

    MainWindow w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // The connection dialog is modal too: answer only the message boxes.
    ModalDialogAnswerer answerer;
    // The failed start has ended the attempt by the time the user reads why: no countdown runs on
    // to a "Connection Timeout".
    QString buttonUnderTheMessage;
    bool stillConnecting = true;
    answerer.setDefaultAction([&](QWidget* dialog) {
        if (!qobject_cast<AutoCloseDialog*>(dialog))
            return;
        ConnectionWidget* panel = connectionDialog()->connectionWidget();
        buttonUnderTheMessage = panel->findChild<QPushButton*>("connectButton")->text();
        stillConnecting = panel->isConnecting();
        ModalDialogAnswerer::accept()(dialog);
    });
    connectOverSerial(w, folder.filePath("no-such-port"), 9600);
    QTRY_VERIFY_WITH_TIMEOUT(answerer.anySeen("Disconnected", "Failed to open the serial port"), 20000);
    QVERIFY(!w.isConnected());
    QCOMPARE(lampStatus(w), 0);
    QCOMPARE(buttonUnderTheMessage, QString("Connect"));
    QVERIFY(!stillConnecting);
    int messages = 0;
    for (const auto& seen : answerer.seen())
        messages += seen.className == QLatin1String("AutoCloseDialog") ? 1 : 0;
    QCOMPARE(messages, 1);
}

// The line hangs up and the user answers yes to the reconnect; the port is gone, and the attempt
// fails at once: its "Reconnecting..." display ends with it, before the box says why.
void TestMainWindowSerial::failedReconnectEndsItsBusyDisplay()
{
    TestAppFolder folder;
    SettingsManager::instance()->setValue("Application/Language", "English");
    QScopedPointer<SimDeviceHost> device(new SimDeviceHost(simDefaultDevice()));
    QString error;
    QVERIFY2(device->openSerial(QString(), 38400, &error), qPrintable(error));
    MainWindow w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    connectOverSerial(w, device->serialPath(), 38400);
    QTRY_VERIFY_WITH_TIMEOUT(w.isConnected(), 20000);

    ModalDialogAnswerer answerer;
    bool busyUnderTheFailure = true;
    answerer.setDefaultAction([&](QWidget* dialog) {
        if (!qobject_cast<AutoCloseDialog*>(dialog)) // the connection dialog is modal too
            return;
        if (answerer.anySeen("Disconnected", "Failed to open the serial port")) {
            auto* loading = w.findChild<LoadingDialog*>();
            busyUnderTheFailure = loading && loading->isVisible();
        }
        ModalDialogAnswerer::accept()(dialog); // the reconnect question: yes
    });
    device.reset(); // the pseudo-terminal goes, and with it the port
    QTRY_VERIFY_WITH_TIMEOUT(answerer.anySeen("Disconnected", "An automatic reconnection will be attempted"), 20000);
    QTRY_VERIFY_WITH_TIMEOUT(answerer.anySeen("Disconnected", "Failed to open the serial port"), 20000);
    QVERIFY(!busyUnderTheFailure);
    auto* loading = w.findChild<LoadingDialog*>();
    QVERIFY(!loading || !loading->isVisible());
    QVERIFY(!w.isConnected());
}

void TestMainWindowSerial::rememberedPathSurvivesTheRefreshAndConnects()
{
    TestAppFolder folder;
    QDir().mkpath(folder.filePath("logs"));
    QFile log(folder.filePath("logs/app.log"));
    QVERIFY(log.open(QIODevice::WriteOnly));
    SettingsManager::instance()->setValue("Application/Language", "English");

    SimDeviceHost device(simDefaultDevice());
    QString error;
    QVERIFY2(device.openSerial(QString(), 19200, &error), qPrintable(error));
    // Typed last time: a pseudo-terminal path that the system does not list.
    SettingsManager::instance()->setValue("Connection/ConnectionType", false);
    SettingsManager::instance()->setValue("Connection/LastSerialPort", device.serialPath());
    SettingsManager::instance()->setValue("Connection/LastBaudRate", "19200");

    MainWindow w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // Opening the dialog refreshes the port list; the remembered path is still the one offered.
    action(w, "New Connection")->trigger();
    ConnectionDialog* dialog = connectionDialog();
    QTRY_VERIFY(dialog->isVisible());
    auto* ports = dialog->findChild<QComboBox*>("portCombo");
    QCOMPARE(ports->currentText(), device.serialPath());
    screenshot(dialog, "connectiondialog_remembered_serial_path");
    dialog->findChild<QPushButton*>("connectButton")->click();

    QTRY_VERIFY_WITH_TIMEOUT(w.isConnected(), 20000);
    QCOMPARE(w.currentConnectionId(), QStringLiteral("Serial-%1").arg(device.serialPath()));
    QTRY_COMPARE_WITH_TIMEOUT(
        stateLabel(w)->text(), QString::fromUtf8("🌐Device Model:SIM-R1 | 📦Program Version:V1.00 | 🔢CRC:1A2B"), 20000);
}

QTEST_MAIN(TestMainWindowSerial)
#include "tst_mainwindowserial.moc"
