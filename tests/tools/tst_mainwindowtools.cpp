// The tools as the real main window holds them: the firmware upgrade against the simulated device
// (over TCP through the upgrade beacon and the listener on 1064, and over serial on a
// pseudo-terminal), and a traffic-log selection handed to the ASDU parser.
#include "protocol/replywait.h"
#include "support/windowprobe.h"

#include "link/udpbroadcaster.h"
#include "mainwindow/connectiondialog.h"
#include "mainwindow/mainwindow.h"
#include "sim/device/simdevice.h"
#include "sim/device/simdevicedata.h"
#include "sim/device/simdevicehost.h"
#include "support/modaldialoganswerer.h"
#include "support/srecfixture.h"
#include "support/testappfolder.h"
#include "tools/core/firmwarepackets.h"
#include "tools/deviceupgradewidget.h"
#include "tools/iec103asduwidget.h"
#include "tools/logwidget.h"
#include "widgets/autoclosedialog.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QNetworkDatagram>
#include <QNetworkProxy>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTcpSocket>
#include <QUdpSocket>
#include <QtTest>
#include <algorithm>

using namespace WindowProbe;

namespace {
// A loopback address of its own lets the simulated device be told apart from other local peers.
// Its last number, 2, comes back as the target 0x02 and as the fourth byte of the beacon.
const QString DeviceAddress = QStringLiteral("127.0.0.2");
// These are upper limits in milliseconds. The waits end as soon as their condition holds, so
// generous values cost time only when a test fails.
constexpr int ConnectMs = 30000;
constexpr int DownloadMs = 60000;

QPushButton* button(DeviceUpgradeWidget* w, const char* name)
{
    return w->findChild<QPushButton*>(QString::fromLatin1(name));
}

// flushLog comes first so that lines still waiting to be written are in the text. Without it a
// check could read the log as it was a moment earlier.
QString logText(DeviceUpgradeWidget* w)
{
    w->flushLog();
    return w->findChild<QPlainTextEdit*>(QStringLiteral("logEdit"))->toPlainText();
}
} // namespace

// Each test gets a fresh main window, simulated device and dialog answerer from init, and cleanup
// takes them down again. A typical test starts the device on TCP or serial, opens the upgrade
// window, chooses a file, connects, and then compares the window's state, log and buttons with
// what the device recorded. Dialogs are modal, so their answers have to be queued before the
// action that opens them.
class TestMainWindowTools : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void upgradeOverTcpThroughTheBeacon();
    void upgradeOverSerial();
    void deviceThatStopsAnsweringEndsTheDownload();
    void deviceSilentOverTcpEndsTheDownload_data();
    void deviceSilentOverTcpEndsTheDownload();
    void badFileIsRefusedBeforeAnythingIsSent();
    void closingStopsTheListenerAndTheBeacon();
    void trafficLogSelectionReachesTheParser();

private:
    // Opens the upgrade window from the main window's action, past the confirm code.
    DeviceUpgradeWidget* openUpgrade();
    void connectEthernet(DeviceUpgradeWidget* w, const QString& address);
    void connectSerial(DeviceUpgradeWidget* w, const QString& port);
    QString writeFile(int lines);
    // Chooses the file with the window's own "Select File" dialog.
    void chooseFile(DeviceUpgradeWidget* w, const QString& path);
    // Download, burn, and the device's copy of the records.
    void downloadAndBurn(DeviceUpgradeWidget* w, const QStringList& lines, QList<int>* progress);

    // The folder lasts for the whole run, the three below it for one test. cleanup resets them in
    // a fixed order: answerer, window, device.
    QScopedPointer<TestAppFolder> m_folder;
    QScopedPointer<MainWindow> m_window;
    QScopedPointer<SimDeviceHost> m_device;
    QScopedPointer<ModalDialogAnswerer> m_answerer;
};

void TestMainWindowTools::initTestCase()
{
    QVERIFY(startWindowTestFolder(m_folder));
}

void TestMainWindowTools::init()
{
    QVERIFY(showEnglishWindow(m_window));
    m_device.reset(new SimDeviceHost(simDefaultDevice()));
    // Shortens the simulated restart after a burn to half a second, so that the tests that burn
    // need not wait long for it.
    m_device->device()->knobs().restartDelayMs = 500;
    m_answerer.reset(new ModalDialogAnswerer);
}

// QtTest runs this after a failed test too, so a shortened reply wait never leaks into the next
// one. The window goes before the device, so it is not left running against a device that has
// already been destroyed.
void TestMainWindowTools::cleanup()
{
    ReplyWait::setScaleForTesting(1);
    m_answerer.reset();
    m_window.reset();
    m_device.reset();
}

// Triggers the menu action with the confirm code already queued, then looks for the new window
// among the top-level widgets. Returns null if none appeared, which the tests check before going
// on.
DeviceUpgradeWidget* TestMainWindowTools::openUpgrade()
{
    m_answerer->enqueue(ModalDialogAnswerer::typeAndClick("74", "okButton"));
    action(*m_window, "Device Upgrade")->trigger();
    DeviceUpgradeWidget* upgrade = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (auto* found = qobject_cast<DeviceUpgradeWidget*>(top))
            upgrade = found;
    }
    if (upgrade && !QTest::qWaitForWindowExposed(upgrade))
        qWarning() << "The upgrade window was not exposed";
    // From here on the message boxes are answered with OK; the connection dialog is left alone.
    m_answerer->setDefaultAction([](QWidget* dialog) {
        if (qobject_cast<AutoCloseDialog*>(dialog))
            ModalDialogAnswerer::accept()(dialog);
    });
    return upgrade;
}

// Works the window's own controls, so their signals and any input checks take part. The address is
// typed key by key for that reason, after the field has been cleared of its earlier content.
void TestMainWindowTools::connectEthernet(DeviceUpgradeWidget* w, const QString& address)
{
    w->findChild<QRadioButton*>("ethernetButton")->click();
    auto* edit = w->findChild<QLineEdit*>("ipEdit");
    edit->clear();
    QTest::keyClicks(edit, address);
    auto* cpu = w->findChild<QComboBox*>("cpuCombo");
    // The CPU is picked by its item data, so the test depends neither on the order of the list nor
    // on its labels.
    cpu->setCurrentIndex(cpu->findData(253));
    w->findChild<QPushButton*>("connectButton")->click();
}

// The pseudo-terminal's path is added to the port list first, because setCurrentText on a list
// that cannot be edited selects only an item that is already there.
void TestMainWindowTools::connectSerial(DeviceUpgradeWidget* w, const QString& port)
{
    w->findChild<QRadioButton*>("serialButton")->click();
    auto* ports = w->findChild<QComboBox*>("portCombo");
    ports->addItem(port);
    ports->setCurrentText(port);
    w->findChild<QComboBox*>("baudCombo")->setCurrentText("38400");
    auto* cpu = w->findChild<QComboBox*>("cpuCombo");
    cpu->setCurrentIndex(cpu->findData(253));
    w->findChild<QPushButton*>("connectButton")->click();
}

// The number of lines is part of the name, so files of different lengths do not overwrite each
// other: 10 lines give firmware-10.srec, the name that the bad file test looks for.
QString TestMainWindowTools::writeFile(int lines)
{
    const QString path = m_folder->filePath(QStringLiteral("firmware-%1.srec").arg(lines));
    SrecFixture::write(path, SrecFixture::lines(lines));
    return path;
}

// For files the window accepts: the path field must show the chosen file afterwards. A refused
// file leaves the field as it was, so that test queues its dialog itself.
void TestMainWindowTools::chooseFile(DeviceUpgradeWidget* w, const QString& path)
{
    m_answerer->enqueue(ModalDialogAnswerer::chooseFile(path));
    button(w, "selectFileButton")->click();
    QCOMPARE(w->findChild<QLineEdit*>("filePathEdit")->text(), QFileInfo(path).absoluteFilePath());
}

// Needs a connected window with a file chosen and nothing downloaded yet. On return the list holds
// the number of data packets first, then the percentages in the order the bar showed them; callers
// take the first element off before they look at the progress.
void TestMainWindowTools::downloadAndBurn(DeviceUpgradeWidget* w, const QStringList& lines, QList<int>* progress)
{
    QSignalSpy handled(m_device->device(), &SimDevice::requestHandled);
    auto* bar = w->findChild<QProgressBar*>("progressBar");
    // The lambda writes to the caller's list, so the connection is kept and cut once the download
    // is over. Otherwise a later change of the bar would write to a list that may be gone.
    const QMetaObject::Connection watch
        = connect(bar, &QProgressBar::valueChanged, this, [progress](int value) { progress->append(value); });
    QVERIFY(button(w, "downloadButton")->isEnabled());
    QVERIFY(!button(w, "burnButton")->isEnabled());
    button(w, "downloadButton")->click();
    QCOMPARE(w->upgradeState(), int(DeviceUpgradeWidget::Downloading));
    QVERIFY(!button(w, "downloadButton")->isEnabled() && !button(w, "selectFileButton")->isEnabled());
    QTRY_COMPARE_WITH_TIMEOUT(w->upgradeState(), int(DeviceUpgradeWidget::Downloaded), DownloadMs);
    // The completion line has its own wait, since it need not be in the log at the moment the
    // state changes.
    QTRY_VERIFY_WITH_TIMEOUT(logText(w).contains("Download completed!"), 20000);
    QCOMPARE(bar->value(), 100);
    disconnect(watch);
    QVERIFY(button(w, "burnButton")->isEnabled());

    // Counts the requests the device handled as "fw-data", so the packet size is checked at the
    // receiving end and not from what the window claims to have sent.
    int packets = 0;
    for (const QList<QVariant>& kind : handled)
        packets += kind.first().toString() == "fw-data";
    // The count goes in front of the percentages collected so far.
    progress->prepend(packets);
    SimFirmwareReceiver& received = m_device->device()->firmware();
    QVERIFY(received.downloadComplete());
    // The end message carries the number of lines, and the records must match the file in content
    // and order, which rules out lost, repeated or swapped packets.
    QCOMPARE(received.endCount(), lines.size());
    QCOMPARE(received.records(), lines);

    // Set up before the click, so that a restart that begins early is still recorded.
    QSignalSpy restart(m_device->device(), &SimDevice::restartStarted);
    button(w, "burnButton")->click();
    QCOMPARE(w->upgradeState(), int(DeviceUpgradeWidget::Burning));
    QTRY_VERIFY_WITH_TIMEOUT(logText(w).contains("Start programming!"), 20000);
    // The restart may already have come while the log was being polled. wait() only notices
    // signals that arrive after it is called, so the count is looked at first.
    QVERIFY(restart.count() == 1 || restart.wait(5000));
    QVERIFY(received.burned());
}

void TestMainWindowTools::upgradeOverTcpThroughTheBeacon()
{
    QString error;
    QVERIFY2(m_device->listen(QHostAddress(DeviceAddress), QHostAddress(DeviceAddress), &error), qPrintable(error));
    DeviceUpgradeWidget* w = openUpgrade();
    QVERIFY(w && w->isVisible());
    // The main window has to give up its own link before the upgrade window can have the device to
    // itself.
    QTRY_VERIFY(!m_window->isConnected());
    const QStringList lines = SrecFixture::lines(3000);
    const QString path = writeFile(lines.size());
    chooseFile(w, path);
    QCOMPARE(w->lines().size(), lines.size());
    QVERIFY(!button(w, "downloadButton")->isEnabled()); // no link yet

    connectEthernet(w, DeviceAddress);
    // Another address reaches the listener before the device does: it is closed, not adopted.
    QTcpSocket intruder;
    intruder.setProxy(QNetworkProxy::NoProxy); // whatever proxy the environment names
    QVERIFY(intruder.bind(QHostAddress("127.0.0.3")));
    intruder.connectToHost(QHostAddress::LocalHost, 1064);
    // The system completes the connection before the window accepts it. The polling below then
    // runs the event loop, in which the window sees the peer and closes it.
    QVERIFY(intruder.waitForConnected(5000));
    QTRY_COMPARE_WITH_TIMEOUT(intruder.state(), QAbstractSocket::UnconnectedState, 5000);
    // The refused peer must not count as a link: the window is still waiting for the real device.
    QCOMPARE(w->upgradeState(), int(DeviceUpgradeWidget::Idle));

    QTRY_COMPARE_WITH_TIMEOUT(w->upgradeState(), int(DeviceUpgradeWidget::Connected), ConnectMs);
    QCOMPARE(w->currentTarget(), 0x02);
    QCOMPARE(w->findChild<QLabel*>("targetCpuLabel")->text(), QStringLiteral("Target CPU: Main CPU"));
    // The header gives 13 bytes and the text compared holds the first 11, so the last two are left
    // open here.
    QVERIFY(logText(w).contains("UDP Sent (13):\n55 44 50 02 E1 4F 4E 4C 49 4E 45"));
    QVERIFY(logText(w).contains("TCP:\nConnection established successfully."));
    // Once the link is up nothing listens on 1064 any more.
    QTcpSocket late;
    late.connectToHost(QHostAddress::LocalHost, 1064);
    QVERIFY(!late.waitForConnected(2000));

    button(w, "connectionTestButton")->click();
    QTRY_VERIFY_WITH_TIMEOUT(logText(w).contains("Device is online!"), 10000);

    QList<int> progress;
    downloadAndBurn(w, lines, &progress);
    QCOMPARE(progress.takeFirst(), 150); // packets of 20 lines
    // The bar signals changes only. After the first packet 20 of 3000 lines are 0.67 %, cut to 0,
    // which it already shows; after the second, 40 lines are 1.33 %, so 1 is the first value seen.
    QCOMPARE(progress.first(), 1); // 40 of 3000 lines
    QCOMPARE(progress.last(), 100);
    QVERIFY(std::is_sorted(progress.cbegin(), progress.cend()));
    // The device restarts after the burn: the link goes, and the window says so.
    QTRY_COMPARE_WITH_TIMEOUT(w->upgradeState(), int(DeviceUpgradeWidget::Idle), 10000);
    QTRY_VERIFY(m_answerer->anySeen("Disconnected", "The device is not connected."));
    QVERIFY(w->findChild<QRadioButton*>("ethernetButton")->isVisible());

    // Closing reports the end exactly once, and the connection dialog then comes up again. The
    // default action ignores that dialog, so the test has to reject it.
    QSignalSpy finished(w, &DeviceUpgradeWidget::upgradeFinished);
    w->close();
    QCOMPARE(finished.count(), 1);
    QTRY_VERIFY(connectionDialog() && connectionDialog()->isVisible());
    connectionDialog()->reject();
}

void TestMainWindowTools::upgradeOverSerial()
{
    QString error;
    QVERIFY2(m_device->openSerial(QString(), 38400, &error), qPrintable(error));
    DeviceUpgradeWidget* w = openUpgrade();
    QVERIFY(w);
    // 2002 lines make an uneven split visible: a first packet of 2 lines and then 25 packets of
    // 80, since 2 + 25 * 80 = 2002.
    const QStringList lines = SrecFixture::lines(2002);
    chooseFile(w, writeFile(lines.size()));
    // The path is asked for only after openSerial has succeeded, when the device has a port to
    // name.
    connectSerial(w, m_device->serialPath());
    QTRY_COMPARE_WITH_TIMEOUT(w->upgradeState(), int(DeviceUpgradeWidget::Connected), ConnectMs);
    QCOMPARE(w->currentTarget(), 0xFD);
    QVERIFY(logText(w).contains("USB:\nConnection established successfully."));

    QList<int> progress;
    downloadAndBurn(w, lines, &progress);
    QCOMPARE(progress.takeFirst(), 1 + 25); // 2 lines, then 80 a packet
    // 82 * 100 / 2002 is 4.09, cut to 4. The first packet alone gives 0.1, cut to 0, so the bar
    // does not signal it.
    QCOMPARE(progress.first(), 4); // 82 of 2002 (2 of 2002 is still 0)
    QCOMPARE(progress.last(), 100);
    QVERIFY(std::is_sorted(progress.cbegin(), progress.cend()));
    // The log shows the first record with its first character replaced by A, under the line range
    // 1-2 that the first packet covers.
    QVERIFY(logText(w).contains(QStringLiteral("Sent (1-2):\nFD E2\n") + "A" + lines.at(0).mid(1)));
    // Unlike over TCP, the restart does not end the link here: the window stays in the burning
    // state until it is closed, and no message about a lost device may appear.
    QCOMPARE(w->upgradeState(), int(DeviceUpgradeWidget::Burning));
    w->close();
    QTRY_COMPARE(w->upgradeState(), int(DeviceUpgradeWidget::Idle));
    QVERIFY(!m_answerer->anySeen("Disconnected", "The device is not connected."));
    QTRY_VERIFY(connectionDialog() && connectionDialog()->isVisible());
    connectionDialog()->reject();
}

void TestMainWindowTools::deviceThatStopsAnsweringEndsTheDownload()
{
    QString error;
    QVERIFY2(m_device->openSerial(QString(), 38400, &error), qPrintable(error));
    DeviceUpgradeWidget* w = openUpgrade();
    QVERIFY(w);
    // The serial read time-out (and every other wait) down to 1 s.
    ReplyWait::setScaleForTesting(1000.0 / DeviceUpgradeWidget::SerialReadTimeoutMs);
    chooseFile(w, writeFile(300));
    connectSerial(w, m_device->serialPath());
    QTRY_COMPARE_WITH_TIMEOUT(w->upgradeState(), int(DeviceUpgradeWidget::Connected), ConnectMs);

    // The simulator leaves requests of the kinds listed here unanswered. It is set after
    // connecting, so only the download is affected.
    m_device->device()->knobs().drop << QStringLiteral("fw-data");
    button(w, "downloadButton")->click();
    QTRY_VERIFY_WITH_TIMEOUT(m_answerer->anySeen("No answer",
                                 "No answer to the firmware data packet within 1 s.\nThe download was stopped."),
        10000);
    // A missing answer ends the download but not the link, which is why the state is Connected and
    // not Idle and no reconnect is needed.
    QCOMPARE(w->upgradeState(), int(DeviceUpgradeWidget::Connected));
    QVERIFY(button(w, "downloadButton")->isEnabled());
    QVERIFY(button(w, "selectFileButton")->isEnabled());

    // Ready for the next attempt, which goes through once the device answers again.
    m_device->device()->knobs().drop.clear();
    button(w, "downloadButton")->click();
    QTRY_COMPARE_WITH_TIMEOUT(w->upgradeState(), int(DeviceUpgradeWidget::Downloaded), DownloadMs);
    QTRY_VERIFY_WITH_TIMEOUT(logText(w).contains("Download completed!"), 10000);
    // Exactly 300 records show that the second attempt began afresh, with nothing left over or
    // repeated from the first.
    QCOMPARE(m_device->device()->firmware().records().size(), 300);
    w->close();
}

// The kind selects the request the device mishandles, late decides between a delayed and a missing
// answer, and step is the wording that the message must use for it.
void TestMainWindowTools::deviceSilentOverTcpEndsTheDownload_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("late");
    QTest::addColumn<QString>("step");
    QTest::newRow("data packet lost") << "fw-data" << false << "the firmware data packet";
    QTest::newRow("data packet late") << "fw-data" << true << "the firmware data packet";
    QTest::newRow("end lost") << "fw-end" << false << "the end of the download";
}

// Over TCP the window waits for each acknowledgement as long as the pages wait for their replies;
// a device that falls silent, or answers too late, ends the download with the step named, the
// buttons usable, and the next attempt goes through.
void TestMainWindowTools::deviceSilentOverTcpEndsTheDownload()
{
    QFETCH(QString, kind);
    QFETCH(bool, late);
    QFETCH(QString, step);
    ReplyWait::setScaleForTesting(0.1);
    // Read after the scale is set, so it is the shortened wait; the delay and the pause below are
    // both derived from it.
    const int waitMs = ReplyWait::ms();
    QString error;
    QVERIFY2(m_device->listen(QHostAddress(DeviceAddress), QHostAddress(DeviceAddress), &error), qPrintable(error));
    DeviceUpgradeWidget* w = openUpgrade();
    QVERIFY(w);
    // At 20 lines a packet, 60 lines are three data packets, so the download reaches its end
    // message quickly.
    chooseFile(w, writeFile(60));
    connectEthernet(w, DeviceAddress);
    QTRY_COMPARE_WITH_TIMEOUT(w->upgradeState(), int(DeviceUpgradeWidget::Connected), ConnectMs);

    if (late)
        m_device->device()->knobs().delayMs.insert(kind, waitMs + 1000);
    else
        m_device->device()->knobs().drop << kind;
    // Runs from just before the click, so the time already spent waiting for the message box is
    // taken off the pause below.
    QElapsedTimer clock;
    clock.start();
    button(w, "downloadButton")->click();
    const QString text
        = QStringLiteral("No answer to %1 within %2 s.\nThe download was stopped.").arg(step).arg(ReplyWait::seconds());
    QTRY_VERIFY_WITH_TIMEOUT(m_answerer->anySeen("No answer", text), 10000);
    QTRY_COMPARE(w->upgradeState(), int(DeviceUpgradeWidget::Connected));
    QVERIFY(button(w, "downloadButton")->isEnabled());
    QVERIFY(button(w, "selectFileButton")->isEnabled());
    m_device->device()->knobs().drop.clear();
    m_device->device()->knobs().delayMs.clear();
    if (late)
        QTest::qWait(qMax(0, int(waitMs + 1400 - clock.elapsed()))); // the late acknowledgement starts nothing
    QCOMPARE(w->upgradeState(), int(DeviceUpgradeWidget::Connected));

    button(w, "downloadButton")->click();
    QTRY_COMPARE_WITH_TIMEOUT(w->upgradeState(), int(DeviceUpgradeWidget::Downloaded), DownloadMs);
    QTRY_VERIFY_WITH_TIMEOUT(logText(w).contains("Download completed!"), 10000);
    QCOMPARE(m_device->device()->firmware().records().size(), 60);
    w->close();
}

void TestMainWindowTools::badFileIsRefusedBeforeAnythingIsSent()
{
    QString error;
    QVERIFY2(m_device->openSerial(QString(), 38400, &error), qPrintable(error));
    DeviceUpgradeWidget* w = openUpgrade();
    QVERIFY(w);
    const QString good = writeFile(10);
    chooseFile(w, good);
    connectSerial(w, m_device->serialPath());
    QTRY_COMPARE_WITH_TIMEOUT(w->upgradeState(), int(DeviceUpgradeWidget::Connected), ConnectMs);

    QStringList lines = SrecFixture::lines(10);
    lines[6] = lines[6].left(lines[6].size() - 1);
    const QString bad = m_folder->filePath("bad.srec");
    QVERIFY(SrecFixture::write(bad, lines));
    // Started once the link is up, so requests from connecting are not counted and zero really
    // means that the refused file sent nothing.
    QSignalSpy handled(m_device->device(), &SimDevice::requestHandled);
    m_answerer->enqueue(ModalDialogAnswerer::chooseFile(bad));
    button(w, "selectFileButton")->click();
    QTRY_VERIFY(
        m_answerer->anySeen("Invalid file", "The selected SREC file is invalid.\nLine 7: odd number of hex digits"));
    // The previous file stays chosen; nothing went to the device.
    QCOMPARE(w->lines().size(), 10);
    QVERIFY(w->findChild<QLineEdit*>("filePathEdit")->text().endsWith("firmware-10.srec"));
    QCOMPARE(handled.count(), 0);
    w->close();
}

void TestMainWindowTools::closingStopsTheListenerAndTheBeacon()
{
    // Nobody answers at this address: the window calls and listens until it is closed.
    QUdpSocket silentDevice;
    silentDevice.setProxy(QNetworkProxy::NoProxy); // whatever proxy the environment names
    QVERIFY(
        silentDevice.bind(QHostAddress("127.0.0.9"), 1032, QUdpSocket::ShareAddress | QUdpSocket::ReuseAddressHint));
    DeviceUpgradeWidget* w = openUpgrade();
    QVERIFY(w);
    auto* beacon = w->findChild<UdpBroadcaster*>();
    QVERIFY(beacon);
    QSignalSpy sent(beacon, &UdpBroadcaster::dataSent);
    connectEthernet(w, "127.0.0.9");
    QTRY_VERIFY_WITH_TIMEOUT(silentDevice.hasPendingDatagrams(), 5000);
    QCOMPARE(silentDevice.receiveDatagram().data(), FirmwarePacket::beacon(9));
    QTcpSocket probe;
    probe.connectToHost(QHostAddress::LocalHost, 1064);
    QVERIFY(probe.waitForConnected(2000)); // listening (and closing this peer at once)
    // Drops the probe at once, so it plays no part in what follows.
    probe.abort();

    w->close();
    QTcpSocket late;
    late.connectToHost(QHostAddress::LocalHost, 1064);
    QVERIFY(!late.waitForConnected(2000));
    // Forgets the beacons sent before the window was closed; only a new one may fail the check
    // below.
    sent.clear();
    // At one beacon a second, 2.5 seconds would cover at least two, so silence means that the
    // timer has stopped and was not merely between two sends.
    QVERIFY(!sent.wait(2500)); // the beacon sends every second while it runs
    QCOMPARE(w->upgradeState(), int(DeviceUpgradeWidget::Idle));
    connectionDialog()->reject();
}

void TestMainWindowTools::trafficLogSelectionReachesTheParser()
{
    // A received generic ASDU is logged with its item starts marked.
    const QByteArray frame = QByteArray::fromHex("0A812A01FEF10402010201030101050102010302012C01");
    // Hands the frame straight to the receiving slot, so neither a device nor a connection is
    // needed.
    m_window->onDataRecv("TCP", frame);
    action(*m_window, "TCP")->trigger(); // the page a user opens to see it
    LogWidget* tcp = trafficLog(*m_window, 1);
    QVERIFY(tcp->isVisible());
    auto* view = tcp->findChild<QPlainTextEdit*>();
    const QString html = view->document()->toHtml();
    // The frame holds many 01 bytes, but only the two that start an item may be red, so the exact
    // count also catches marks in the wrong place.
    QCOMPARE(html.count(QRegularExpression("color:#ff0000;\">01 </span>")), 2);
    QVERIFY(tcp->plainText().contains("(23)Received:"));

    // Select the entry as a user would and choose Parse.
    view->selectAll();
    // The request passes through the main window, which opens the parser and fills in the bytes;
    // the header in the selection must not reach it.
    tcp->parseSelectedText();
    auto* parser = m_window->findChild<Iec103AsduWidget*>();
    QVERIFY(parser && parser->isVisible());
    QCOMPARE(
        parser->inputText(), QStringLiteral("0A 81 2A 01 FE F1 04 02 01 02 01 03 01 01 05 01 02 01 03 02 01 2C 01"));
    auto* table = parser->findChild<QTableView*>();
    QCOMPARE(table->model()->rowCount(), 2);
    // The second item ends in 2C 01, low byte first, so its value is 0x012C, which is 300.
    QCOMPARE(table->model()->index(1, 7).data().toString(), QStringLiteral("300"));
}

QTEST_MAIN(TestMainWindowTools)
#include "tst_mainwindowtools.moc"
