// The real main window against the simulated device over Ethernet, in this test's own network
// namespace: the window calls 127.0.0.2 with its beacon, the device connects back from its own
// address, and everything else goes through the window's widgets, actions and pages' signals.
#include "support/windowprobe.h"

#include "device/deviceconfiguration.h"
#include "device/deviceglobals.h"
#include "mainwindow/connectiondialog.h"
#include "mainwindow/loadingdialog.h"
#include "mainwindow/mainwindow.h"
#include "protocol/replywait.h"
#include "settings/settingswidget.h"
#include "sim/device/simdevice.h"
#include "sim/device/simdevicedata.h"
#include "sim/device/simdevicehost.h"
#include "support/modaldialoganswerer.h"
#include "support/testappfolder.h"
#include "tools/deviceupgradewidget.h"
#include "tools/logwidget.h"
#include "views/bocontrolwidget.h"
#include "widgets/autoclosedialog.h"
#include "widgets/loadinglabel.h"

#include <QAction>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QTcpSocket>
#include <QToolButton>
#include <QtTest>

using namespace WindowProbe;

namespace {
const QString kDeviceAddress = QStringLiteral("127.0.0.2");
const QString kIdentity = QString::fromUtf8("🌐Device Model:SIM-R1 | 📦Program Version:V1.00 | 🔢CRC:1A2B");
constexpr int kConnectMs = 30000;
constexpr int kLoadMs = 60000;
// Every wait of the flow at a fifth: beacons every 200 ms, 3 s from a restart notice to the reconnect
// (the notice itself still says 15 s).
constexpr double kWaitScale = 0.2;

} // namespace

class TestMainWindowFlow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void ethernetConnectIdentifiesAndLoads();
    void connectionFromAnotherAddressIsRefused();
    void droppedLinkOffersReconnect();
    void lostIdentificationEndsTheAttemptWithABox();
    void dropWhileLoadingEndsTheLoadingDisplay();
    void plannedRestartReconnectsAfterTheWait();
    void timeSyncSendsTheLocalTime();
    void resetAndFactoryReset();
    void upgradeTakesTheLinkWithoutAQuestion();

private:
    // Starts the device at ownAddress and connects the window to kDeviceAddress.
    void startDevice(const QString& ownAddress = kDeviceAddress);
    void connectAndLoad();

    QScopedPointer<TestAppFolder> m_folder;
    QScopedPointer<MainWindow> m_window;
    QScopedPointer<SimDeviceHost> m_device;
};

void TestMainWindowFlow::initTestCase()
{
    QVERIFY(startWindowTestFolder(m_folder));
}

void TestMainWindowFlow::init()
{
    // The first test shows the window as a connect and load of the times of use leave it (the load
    // outlasts the "Connected" message; the pages poll every 3 s).
    ReplyWait::setScaleForTesting(
        QTest::currentTestFunction() == QLatin1String("ethernetConnectIdentifiesAndLoads") ? 1 : kWaitScale);
    QVERIFY(showEnglishWindow(m_window));
}

void TestMainWindowFlow::cleanup()
{
    m_window.reset();
    m_device.reset();
    ReplyWait::setScaleForTesting(1);
}

void TestMainWindowFlow::startDevice(const QString& ownAddress)
{
    m_device.reset(new SimDeviceHost(simDefaultDevice()));
    QString error;
    QVERIFY2(m_device->listen(QHostAddress(kDeviceAddress), QHostAddress(ownAddress), &error), qPrintable(error));
}

void TestMainWindowFlow::connectAndLoad()
{
    startDevice();
    QSignalSpy ready(deviceConfiguration(*m_window), &DeviceConfiguration::deviceConfigurationReady);
    connectOverEthernet(*m_window, kDeviceAddress);
    QTRY_VERIFY_WITH_TIMEOUT(m_window->isConnected(), kConnectMs);
    QTRY_COMPARE_WITH_TIMEOUT(stateLabel(*m_window)->text(), kIdentity, kConnectMs);
    QVERIFY(ready.wait(kLoadMs));
}

void TestMainWindowFlow::ethernetConnectIdentifiesAndLoads()
{
    MainWindow& w = *m_window;
    startDevice();
    QSignalSpy progress(deviceConfiguration(w), &DeviceConfiguration::progressUpdated);
    QSignalSpy ready(deviceConfiguration(w), &DeviceConfiguration::deviceConfigurationReady);

    connectOverEthernet(w, kDeviceAddress);
    screenshot(&w, "mainwindow_connecting");
    QTRY_VERIFY_WITH_TIMEOUT(trafficLog(w, 0)->plainText().contains("Sent"), kConnectMs); // the beacon

    QTRY_VERIFY_WITH_TIMEOUT(w.isConnected(), kConnectMs);
    QVERIFY(w.currentConnectionId().startsWith("TCP-"));
    // With the device adopted the listener is closed: nothing else can connect.
    {
        QTcpSocket probe;
        QSignalSpy failed(&probe, &QAbstractSocket::errorOccurred);
        probe.connectToHost(QHostAddress::LocalHost, 1048);
        QVERIFY(failed.wait(10000));
        QCOMPARE(probe.error(), QAbstractSocket::ConnectionRefusedError);
    }
    QVERIFY(!connectionDialog()->isVisible());
    QTRY_VERIFY(trafficLog(w, 1)->plainText().contains("14 81 05 01 FE 04 01 00")); // identification

    QTRY_COMPARE_WITH_TIMEOUT(stateLabel(w)->text(), kIdentity, kConnectMs);
    QCOMPARE(lampStatus(w), 1);
    QCOMPARE(peerLabel(w)->text(), QString("[127.0.0.2:1]"));
    QCOMPARE(navigationButton(w, "connection")->text(), QString("SIM-R1"));
    QCOMPARE(deviceModel(), QString("SIM-R1"));
    QCOMPARE(programCrc(), QString("1A2B"));
    QVERIFY(action(w, "Close Connection")->isEnabled());
    QVERIFY(!action(w, "New Connection")->isEnabled());

    auto* loading = w.findChild<LoadingDialog*>();
    QVERIFY(loading);
    QVERIFY(loading->isVisible());
    QCOMPARE(loading->message(), QString("Loading configurations..."));
    screenshot(&w, "mainwindow_connected_loading_configuration");

    QVERIFY(ready.wait(kLoadMs));
    QVERIFY(!progress.isEmpty());
    QCOMPARE(progress.last().first().toInt(), 100);
    QTRY_VERIFY(!loading->isVisible());
    screenshot(&w, "mainwindow_connected_identified");

    // The configuration relabelled the output test buttons and offered the configured setting tabs.
    QCOMPARE(w.findChild<BOControlWidget*>()->findChild<QPushButton*>()->text(), QString("CB Open"));
    QCOMPARE(w.findChild<SettingsWidget*>()->tabTitles(), QStringList({ "PROT SET", "DEV SET", "SYS SET", "FACTORY" }));

    // Close Connection: the reconnect question follows; left unanswered it keeps the tool idle.
    ModalDialogAnswerer answerer;
    answerer.enqueue(ModalDialogAnswerer::reject());
    action(w, "Close Connection")->trigger();
    QTRY_VERIFY(!w.isConnected());
    QVERIFY(answerer.waitForSeen(1));
    QCOMPARE(stateLabel(w)->text(), QString("Disconnected"));
    QCOMPARE(lampStatus(w), 0);
    QCOMPARE(deviceModel(), QString());
}

void TestMainWindowFlow::connectionFromAnotherAddressIsRefused()
{
    // The device hears the beacon sent to 127.0.0.2 but calls back from 127.0.0.3.
    startDevice(QStringLiteral("127.0.0.3"));
    QSignalSpy links(m_device.data(), &SimDeviceHost::mainLinkChanged);
    connectOverEthernet(*m_window, kDeviceAddress);

    // Its connection comes up on its side and is closed by the tool at once.
    QTRY_VERIFY_WITH_TIMEOUT(links.count() >= 2, kConnectMs);
    QCOMPARE(links.at(0).first().toBool(), true);
    QCOMPARE(links.at(1).first().toBool(), false);
    QVERIFY(!m_window->isConnected());
    QCOMPARE(lampStatus(*m_window), 0);
    QVERIFY(!trafficLog(*m_window, 1)->plainText().contains("Received"));
}

void TestMainWindowFlow::droppedLinkOffersReconnect()
{
    connectAndLoad();
    // The lost link leaves the start of a generic ASDU behind: it must not stick to the first reply of
    // the next link, or the identification after the reconnect would be read as garbage.
    m_window->onDataRecv("TCP", QByteArray::fromHex("0A81"));
    ModalDialogAnswerer answerer;
    answerer.enqueue(ModalDialogAnswerer::accept());
    m_device->dropLinks();

    QTRY_VERIFY_WITH_TIMEOUT(!m_window->isConnected() || answerer.seen().size() > 0, kConnectMs);
    QVERIFY(answerer.waitForSeen(1));
    QVERIFY(answerer.anySeen("Disconnected", "An automatic reconnection will be attempted"));
    QTRY_VERIFY_WITH_TIMEOUT(m_window->isConnected(), kConnectMs);
    QTRY_COMPARE_WITH_TIMEOUT(stateLabel(*m_window)->text(), kIdentity, kConnectMs);
}

// The device never answers the identification request: a box says so, the link is closed without a
// reconnect question, and the next attempt identifies and loads.
void TestMainWindowFlow::lostIdentificationEndsTheAttemptWithABox()
{
    MainWindow& w = *m_window;
    // A tenth: the identification request goes unanswered for 1 s.
    ReplyWait::setScaleForTesting(0.1);
    startDevice();
    m_device->device()->knobs().drop.insert(QStringLiteral("ident"));
    ModalDialogAnswerer answerer;
    bool disconnectedUnderTheBox = false;
    int boxes = 0;
    // The connection dialog is modal too: answer only the message boxes.
    answerer.setDefaultAction([&](QWidget* box) {
        if (!qobject_cast<AutoCloseDialog*>(box))
            return;
        ++boxes;
        disconnectedUnderTheBox = QTest::qWaitFor([&w] { return !w.isConnected(); }, 5000);
        screenshot(box, "mainwindow_identification_timeout");
        ModalDialogAnswerer::accept()(box);
    });
    connectOverEthernet(w, kDeviceAddress);
    QTRY_VERIFY_WITH_TIMEOUT(boxes == 1, kConnectMs);
    QVERIFY(answerer.anySeen("No answer",
        "No answer to the identification request within 1 s.\nThe connection has been closed; connect again to "
        "retry."));
    QVERIFY(disconnectedUnderTheBox);
    QCOMPARE(stateLabel(w)->text(), QString("Disconnected"));
    QCOMPARE(lampStatus(w), 0);
    // No reconnect question follows: the attempt is over.
    QTest::qWait(500);
    QCOMPARE(boxes, 1);

    m_device->device()->knobs().drop.clear();
    QSignalSpy ready(deviceConfiguration(w), &DeviceConfiguration::deviceConfigurationReady);
    connectOverEthernet(w, kDeviceAddress);
    QTRY_COMPARE_WITH_TIMEOUT(stateLabel(w)->text(), kIdentity, kConnectMs);
    QVERIFY(ready.wait(kLoadMs));
    QCOMPARE(boxes, 1);
}

void TestMainWindowFlow::dropWhileLoadingEndsTheLoadingDisplay()
{
    MainWindow& w = *m_window;
    startDevice();
    connectOverEthernet(w, kDeviceAddress);
    QTRY_COMPARE_WITH_TIMEOUT(stateLabel(w)->text(), kIdentity, kConnectMs);
    auto* loading = w.findChild<LoadingDialog*>();
    QVERIFY(loading);
    QVERIFY(loading->isVisible());
    QCOMPARE(loading->message(), QString("Loading configurations..."));

    // By the time the reconnect question is up, the loading display is gone and the window is free.
    bool loadingShownUnderTheQuestion = true;
    ModalDialogAnswerer answerer;
    answerer.enqueue([&](QWidget* question) {
        loadingShownUnderTheQuestion = loading->isVisible();
        screenshot(&w, "mainwindow_link_lost_while_loading");
        ModalDialogAnswerer::reject()(question);
    });
    QSignalSpy ready(deviceConfiguration(w), &DeviceConfiguration::deviceConfigurationReady);
    m_device->dropLinks();
    QVERIFY(answerer.waitForSeen(1, kConnectMs));
    QVERIFY(answerer.anySeen("Disconnected", "An automatic reconnection will be attempted"));
    QVERIFY(!loadingShownUnderTheQuestion);
    QVERIFY(!w.isConnected());
    QVERIFY(!w.findChild<LoadingLabel*>()->isAnimating());
    // The load over the lost link is abandoned: it never reports ready for a device that is gone.
    QTest::qWait(3500);
    QCOMPARE(ready.count(), 0);
}

void TestMainWindowFlow::plannedRestartReconnectsAfterTheWait()
{
    connectAndLoad();
    MainWindow& w = *m_window;
    ModalDialogAnswerer answerer; // records any question; there must be none
    answerer.setPassive(true);
    QSignalSpy links(m_device.data(), &SimDeviceHost::mainLinkChanged);
    auto* settings = w.findChild<SettingsWidget*>();

    QElapsedTimer clock;
    clock.start();
    emit settings->loading("Restarting...", 15000);
    QVERIFY(!w.isConnected() || QTest::qWaitFor([&w] { return !w.isConnected(); }, 5000));
    auto* loading = w.findChild<LoadingDialog*>();
    QVERIFY(loading);
    QCOMPARE(loading->message(), QString("Restarting..."));

    // A second notice replaces the pending reconnect rather than adding one.
    QTest::qWait(1500);
    const qint64 second = clock.elapsed();
    emit settings->loading("Restarting...", 15000);

    QTRY_VERIFY_WITH_TIMEOUT(w.isConnected(), 60000);
    QVERIFY2(clock.elapsed() >= second + ReplyWait::ms(15000) - 500, qPrintable(QString::number(clock.elapsed())));
    QVERIFY(answerer.seen().isEmpty());
    QTRY_COMPARE_WITH_TIMEOUT(stateLabel(w)->text(), kIdentity, kConnectMs);
    int ups = 0;
    for (const auto& change : links)
        ups += change.first().toBool() ? 1 : 0;
    QCOMPARE(ups, 1);
}

void TestMainWindowFlow::timeSyncSendsTheLocalTime()
{
    connectAndLoad();
    MainWindow& w = *m_window;
    ModalDialogAnswerer answerer;
    answerer.enqueue(ModalDialogAnswerer::accept());
    const QDateTime before = QDateTime::currentDateTime();
    action(w, "Time Synchronization")->trigger();
    QVERIFY(answerer.anySeen("Time Synchronization", "Time synchronization successful"));

    // 06 81 08 AA FE 00 msLo msHi MIN HOUR DAY MON YY, the local time of the click.
    QTRY_VERIFY(trafficLog(w, 1)->plainText().contains("06 81 08 01 FE 00 "));
    const QString log = trafficLog(w, 1)->plainText();
    const int at = log.indexOf("06 81 08 01 FE 00 ");
    QVERIFY2(at >= 0, qPrintable(log.right(400)));
    const QByteArray frame = QByteArray::fromHex(log.mid(at, 13 * 3).toLatin1());
    QCOMPARE(frame.size(), 13);
    QCOMPARE(int(uchar(frame[9])), before.time().hour());
    QCOMPARE(int(uchar(frame[10])) & 0x1F, before.date().day());
    QCOMPARE(int(uchar(frame[11])) & 0x0F, before.date().month());
    QCOMPARE(int(uchar(frame[12])), before.date().year() - 2000);
    // The device set its clock from it.
    QTRY_VERIFY(qAbs(m_device->device()->clock().secsTo(QDateTime::currentDateTime())) < 5);
}

void TestMainWindowFlow::resetAndFactoryReset()
{
    connectAndLoad();
    MainWindow& w = *m_window;
    const QString factoryFrame = "0A 81 28 01 FE FA 18 01 00 10 01 03 01 01 01";

    // The device acknowledges and restarts: its link drops while the user reads the outcome. The
    // notice stays on top until it closes; only then comes the reconnect question.
    struct Seen
    {
        bool droppedUnderTheNotice = false;
        bool noticeOnTop = false;
        bool noticeGoneAtTheQuestion = false;
    };
    const auto outcomeThenQuestion = [&w](const QString& title, const QString& shot, Seen& seen) {
        return [&w, title, shot, &seen](QWidget* dialog) {
            if (dialog->windowTitle() == title) {
                seen.droppedUnderTheNotice = QTest::qWaitFor([&w] { return !w.isConnected(); }, 2500);
                seen.noticeOnTop = QApplication::activeModalWidget() == dialog && dialog->isVisible();
                screenshot(&w, shot);
            } else if (dialog->windowTitle() == "Disconnected") {
                seen.noticeGoneAtTheQuestion = true;
                for (QWidget* top : QApplication::topLevelWidgets()) {
                    if (top->isVisible() && top->windowTitle() == title)
                        seen.noticeGoneAtTheQuestion = false;
                }
                screenshot(&w, shot + "_then_the_question");
            }
            ModalDialogAnswerer::accept()(dialog);
        };
    };
    {
        Seen seen;
        ModalDialogAnswerer answerer;
        answerer.setDefaultAction(outcomeThenQuestion("Reset", "mainwindow_reset_outcome", seen));
        action(w, "Reset")->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(answerer.anySeen("Reset", "Reset operation successful"), kConnectMs);
        QTRY_VERIFY(trafficLog(w, 1)->plainText().contains("0A 81 28 01 FE FA 18 01 00 06 01 03 01 01 01"));
        QTRY_VERIFY_WITH_TIMEOUT(answerer.anySeen("Disconnected", "reconnection"), kConnectMs);
        QVERIFY(seen.droppedUnderTheNotice);
        QVERIFY(seen.noticeOnTop);
        QVERIFY(seen.noticeGoneAtTheQuestion);
        QTRY_VERIFY_WITH_TIMEOUT(w.isConnected(), kConnectMs);
        QTRY_COMPARE_WITH_TIMEOUT(stateLabel(w)->text(), kIdentity, kConnectMs);
        auto* loading = w.findChild<LoadingDialog*>();
        QVERIFY(loading);
        QTRY_VERIFY_WITH_TIMEOUT(!loading->isVisible(), kLoadMs);
    }
    // Factory reset: a wrong second password is refused and sends nothing; the right one does.
    ModalDialogAnswerer answerer;
    answerer.enqueue(ModalDialogAnswerer::typeAndClick("30", "okButton"));
    answerer.enqueue(ModalDialogAnswerer::accept()); // "Incorrect code, please try again!"
    answerer.enqueue([&w, factoryFrame](QWidget* dialog) {
        QVERIFY(!trafficLog(w, 1)->plainText().contains(factoryFrame));
        ModalDialogAnswerer::typeAndClick("31", "okButton")(dialog);
    });
    Seen seen;
    answerer.setDefaultAction(outcomeThenQuestion("Factory Reset", "mainwindow_factory_reset_outcome", seen));
    action(w, "Restore Factory Settings")->trigger();
    QVERIFY(answerer.anySeen("Code Verification", "Incorrect code"));
    QTRY_VERIFY_WITH_TIMEOUT(answerer.anySeen("Factory Reset", "Factory Reset operation successful"), kConnectMs);
    // Sent once, and echoed byte for byte as the device's acknowledgement.
    QTRY_COMPARE(trafficLog(w, 1)->plainText().count(factoryFrame), 2);
    QTRY_VERIFY_WITH_TIMEOUT(answerer.anySeen("Disconnected", "reconnection"), kConnectMs);
    QVERIFY(seen.droppedUnderTheNotice);
    QVERIFY(seen.noticeOnTop);
    QVERIFY(seen.noticeGoneAtTheQuestion);
    QTRY_VERIFY_WITH_TIMEOUT(w.isConnected(), kConnectMs);
}

void TestMainWindowFlow::upgradeTakesTheLinkWithoutAQuestion()
{
    connectAndLoad();
    MainWindow& w = *m_window;
    ModalDialogAnswerer answerer;
    answerer.enqueue(ModalDialogAnswerer::typeAndClick("74", "okButton"));
    action(w, "Device Upgrade")->trigger();
    QCOMPARE(answerer.seen().size(), 1);
    QCOMPARE(answerer.seen().first().title, QString("Please enter the operation confirm code"));

    auto* upgrade = qobject_cast<DeviceUpgradeWidget*>([] {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (qobject_cast<DeviceUpgradeWidget*>(top))
                return top;
        }
        return static_cast<QWidget*>(nullptr);
    }());
    QVERIFY(upgrade && upgrade->isVisible());
    // Once the window reads disconnected, the disconnection has been handled in full: no question.
    QTRY_VERIFY(!w.isConnected());
    QCOMPARE(answerer.seen().size(), 1);

    upgrade->close();
    QVERIFY(connectionDialog()->isVisible());
}

QTEST_MAIN(TestMainWindowFlow)
#include "tst_mainwindowflow.moc"
