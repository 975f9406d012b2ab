// The fault-record upload in the real main window against the simulated device: the list dialog,
// the transfer, and the three files under "FaultRecord/WaveFiles" compared with what the device
// served.
#include "support/windowprobe.h"

#include "app/settingsmanager.h"
#include "comtrade/core/comtradereader.h"
#include "comtrade/core/wavecalculations.h"
#include "comtrade/dfrviewwidget.h"
#include "comtrade/faultrecordlistdialog.h"
#include "device/deviceconfiguration.h"
#include "mainwindow/loadingdialog.h"
#include "mainwindow/mainwindow.h"
#include "protocol/replywait.h"
#include "sim/device/simdevice.h"
#include "sim/device/simdevicedata.h"
#include "sim/device/simdevicehost.h"
#include "support/modaldialoganswerer.h"
#include "support/testappfolder.h"
#include "widgets/autoclosedialog.h"

#include <QAction>
#include <QDir>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <QtTest>

using namespace WindowProbe;

namespace {
// One loopback address serves both sides: connectTcp lets the simulated device listen on it and
// has the window connect to it, so the two cannot drift apart.
const QString kDeviceAddress = QStringLiteral("127.0.0.2");
// These are upper limits, not pauses: a wait ends as soon as its condition holds, so a larger
// value costs time only when a test fails.
constexpr int kConnectMs = 30000;
constexpr int kLoadMs = 60000;
constexpr int kUploadMs = 60000;

// The progress values of an upload that succeeds, in order. The analog channels share the span
// from 35 to 95, and multiplying before dividing makes the last one land on 95 whatever their
// number: three channels give 55, 75 and 95, seven give 43, 52, 60, 69, 77, 86 and 95. With no
// channels the loop is skipped, and with it the division.
QList<int> expectedProgress(int channels, bool dc)
{
    QList<int> progress { 10, 15, 20, 25, 30 };
    for (int acc = 1; acc <= channels; ++acc)
        progress << 35 + acc * 60 / channels;
    progress << 96 << 97;
    // Two more steps come only with a DC channel, whose parameters are read from the device after
    // the channel names.
    if (dc)
        progress << 98 << 99;
    progress << 100;
    return progress;
}

// Built from the current directory at each call: init, the page and the checks mean the same
// folder only as long as nothing changes that directory in between.
QString waveFolder()
{
    return QDir::currentPath() + "/FaultRecord/WaveFiles";
}

// Sorted by name, so the files of one recording come as cfg, dat, hdr. Hidden files count too, so
// a leftover starting with a dot is seen. A missing folder gives an empty list, so the tests of a
// failed upload hold whether or not the folder was created.
QStringList waveFiles()
{
    return QDir(waveFolder()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// Rejects the program's message boxes (the reconnect question), leaves other modal windows alone.
void rejectMessageBoxes(ModalDialogAnswerer& answerer)
{
    // The type decides, because the record list must stay open until chooseRecord has clicked in
    // it, and the loading display until a test has looked at it.
    answerer.setDefaultAction([](QWidget* dialog) {
        if (qobject_cast<AutoCloseDialog*>(dialog))
            ModalDialogAnswerer::reject()(dialog);
    });
}

} // namespace

// Each test gets a fresh window from init, connects it to a simulated device of its own, sets the
// device's knobs for the trouble it wants, and picks a record with chooseRecord. What follows is
// watched from outside: the page's signals, the message boxes, the loading display and the files
// on disk. Only the test folder is shared by the whole run.
class TestDfrUpload : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void uploadOverTcp_data();
    void uploadOverTcp();
    void recordWithoutStatusChannelsAndAHostileModel();
    void droppedLinkLeavesNoFiles();
    void stalledUploadEndsWithTheBusyDisplay();
    void unansweredSelectionIsWaitedForBusily();
    void closingTheConnectionEndsALongUpload();
    void linkClosedBeforeTheNextRequestEndsTheUploadInWords();
    void uploadOverSerial();

private:
    void connectTcp(const SimDeviceData& data);
    DFRViewWidget* page();
    // Starts the upload and clicks the Upload button of list row `row`.
    void chooseRecord(int row);
    // Compares the recording at cfgPath with the device's record.
    void compareWithDevice(const QString& cfgPath, const SimFaultRecord& record);

    // Members are destroyed in reverse order of declaration, so the folder outlives the window and
    // the device.
    QScopedPointer<TestAppFolder> m_folder;
    QScopedPointer<MainWindow> m_window;
    QScopedPointer<SimDeviceHost> m_device;
};

void TestDfrUpload::initTestCase()
{
    // A failure here keeps Qt Test from running any of the test functions.
    QVERIFY(startWindowTestFolder(m_folder));
}

void TestDfrUpload::init()
{
    // The files of the previous test go first, so that waveFiles shows only what the current test
    // wrote.
    QDir(waveFolder()).removeRecursively();
    QVERIFY(showEnglishWindow(m_window));
    navigationButton(*m_window, "dfr")->click();
    // Into the test's own folder rather than beside the test executable.
    page()->setWaveFileFolder(waveFolder());
}

void TestDfrUpload::cleanup()
{
    // Closing the window drops the link; answer the reconnect question with no.
    ModalDialogAnswerer answerer;
    // The answerer has to be set up before the window goes: a modal box opened while closing would
    // otherwise wait for a user.
    rejectMessageBoxes(answerer);
    // The window goes before the device, so the link is closed from the program's side while the
    // device is still there.
    m_window.reset();
    m_device.reset();
    // The scale is static and a failed check leaves a test before its own reset, so it is put back
    // here; otherwise the next test would run with shortened waits.
    ReplyWait::setScaleForTesting(1);
}

// Starts a device serving data and returns once the window has loaded that device's configuration.
// Tests that alter the data do so before this call; the knobs are set after it, through m_device.
void TestDfrUpload::connectTcp(const SimDeviceData& data)
{
    m_device.reset(new SimDeviceHost(data));
    QString error;
    QVERIFY2(m_device->listen(QHostAddress(kDeviceAddress), QHostAddress(kDeviceAddress), &error), qPrintable(error));
    QSignalSpy ready(deviceConfiguration(*m_window), &DeviceConfiguration::deviceConfigurationReady);
    connectOverEthernet(*m_window, kDeviceAddress);
    QTRY_VERIFY_WITH_TIMEOUT(m_window->isConnected(), kConnectMs);
    // Being connected is not enough: the tests go on only when the configuration has been reported
    // ready.
    QVERIFY(ready.wait(kLoadMs));
}

DFRViewWidget* TestDfrUpload::page()
{
    // Looked up anew on each call, since init replaces the window, and the page with it, for every
    // test.
    return m_window->findChild<DFRViewWidget*>();
}

// Needs a connected window. It returns when the list dialog is gone, with the transfer still under
// way, so signal spies and the message box answerer have to exist before the call.
void TestDfrUpload::chooseRecord(int row)
{
    page()->onUpload();
    FaultRecordListDialog* dialog = nullptr;
    // The dialog appears only after the device has sent its list, so each try looks it up again
    // and then asks whether it is visible.
    QTRY_VERIFY_WITH_TIMEOUT((dialog = page()->findChild<FaultRecordListDialog*>()) && dialog->isVisible(), kLoadMs);
    QCOMPARE(QApplication::activeModalWidget(), dialog);
    QCOMPARE(dialog->windowTitle(), QStringLiteral("DFR"));
    screenshot(dialog, "dfr_record_list");
    // The button is a cell widget of the third column. A row without one gives null, which the
    // next check reports before anything is clicked.
    auto* button = qobject_cast<QPushButton*>(dialog->table()->cellWidget(row, 2));
    QVERIFY(button);
    QCOMPARE(button->text(), QStringLiteral("Upload"));
    button->click();
    // Waits until the dialog is no longer a child of the page, not merely hidden, so a second
    // chooseRecord in the same test cannot find the old one.
    QTRY_VERIFY(!page()->findChild<FaultRecordListDialog*>());
}

// Reads the three files back with the program's own reader and holds them against the served
// record, value by value. The samples are compared as raw counts, before any scaling.
void TestDfrUpload::compareWithDevice(const QString& cfgPath, const SimFaultRecord& record)
{
    ComtradeReader reader;
    QVERIFY2(
        reader.parse(cfgPath, ComtradeReader::siblingPath(cfgPath, "dat"), ComtradeReader::siblingPath(cfgPath, "hdr")),
        qPrintable(reader.errorString()));
    const ComtradeConfig& config = reader.config();
    QCOMPARE(config.analogChannelCount, record.analog.size());
    QCOMPARE(config.digitalChannelCount, record.digitalNames.size());
    // The field named sampleRate holds the sampling interval in microseconds, not a frequency.
    QCOMPARE(config.sampleRate, int(record.intervalUs));
    QCOMPARE(config.sampleCount, record.sampleCount());
    QCOMPARE(reader.samples().size(), record.sampleCount());
    // Minute, second and millisecond are compared here; date and hour are not. uploadOverTcp
    // checks the full time through the file name.
    QCOMPARE(config.datetime.time().minute(), record.time.time().minute());
    QCOMPARE(config.datetime.time().second(), record.time.time().second());
    QCOMPARE(config.datetime.time().msec(), record.time.time().msec());
    for (int c = 0; c < record.analog.size(); ++c) {
        const SimAnalogChannel& channel = record.analog.at(c);
        QCOMPARE(config.analogChannels.at(c).name, channel.name);
        // The factor in the file is the reciprocal of the channel's reference: a reference of 4
        // gives 0.25. Both sides are compared as float, because the quotient is computed in float
        // and has no more digits than that.
        QCOMPARE(float(config.analogChannels.at(c).a), 1.0f / channel.reference);
        for (int k = 0; k < channel.samples.size(); ++k)
            QCOMPARE(reader.samples().at(k).analogValues.at(c), double(channel.samples.at(k)));
    }
    // The device serves double points (1 off, 2 on), which the file holds as 0 and 1: the initial
    // state, then each change from its sample on.
    for (int d = 0; d < record.digitalNames.size(); ++d) {
        QCOMPARE(config.digitalChannels.at(d).name, record.digitalNames.at(d));
        // The state is carried from sample to sample, so a change holds from its own position on.
        // With initial state 1 and a change to 2 at position 40, samples 0 to 39 must read 0 and
        // those from 40 on 1.
        int served = record.initialStates.at(d);
        for (int k = 0; k < record.sampleCount(); ++k) {
            for (const SimDigitalChange& change : record.changes) {
                // Channels count from 1 in a change and from 0 in the name list, while positions
                // count from 0 like the samples.
                if (change.channel == d + 1 && change.position == k)
                    served = change.state;
            }
            // Checked before the mapping, which would turn any other state into a 0 without a
            // word.
            QVERIFY2(served == 1 || served == 2, qPrintable(QString::number(served)));
            const int written = served == 2 ? 1 : 0;
            QCOMPARE(reader.samples().at(k).digitalValues.at(d), written);
        }
    }
    // The reader can accept a recording and still have remarks about it; an uploaded one must give
    // none.
    QCOMPARE(reader.notices(), QStringList());
}

void TestDfrUpload::uploadOverTcp_data()
{
    // The number is both the row clicked in the list and the index in the device's fault records,
    // so the two must be in the same order.
    QTest::addColumn<int>("record");
    QTest::addColumn<bool>("dc");
    QTest::newRow("record without DC channel") << 0 << false;
    QTest::newRow("record with DC channel") << 1 << true;
}

void TestDfrUpload::uploadOverTcp()
{
    QFETCH(int, record);
    QFETCH(bool, dc);
    const SimDeviceData data = simDefaultDevice();
    connectTcp(data);
    // Both spies are made before the upload starts, so the progress list holds its first values
    // too.
    QSignalSpy progress(page(), &DFRViewWidget::progressChange);
    QSignalSpy saved(page(), &DFRViewWidget::recordingSaved);
    chooseRecord(record);
    QVERIFY(saved.wait(kUploadMs));

    const SimFaultRecord& served = data.faultRecords.at(record);
    QList<int> values;
    for (const QList<QVariant>& args : progress)
        values << args.first().toInt();
    // The whole list is compared, so a value that is missing, repeated or out of order fails, and
    // 100 must have been reported by the time the save is seen.
    QCOMPARE(values, expectedProgress(served.analog.size(), dc));
    // The display may be deleted or just hidden; either counts as gone.
    QTRY_VERIFY(!m_window->findChild<LoadingDialog*>() || !m_window->findChild<LoadingDialog*>()->isVisible());

    // The base name joins the device name, the record's number in brackets and its time to the
    // millisecond: number 7 at 09:07:59.975 on 5 March 2024 gives SIM-R1@[7]@20240305-090759-975.
    const QString base = QStringLiteral("SIM-R1@[%1]@%2")
                             .arg(served.fan)
                             .arg(served.time.toString(QStringLiteral("yyyyMMdd-hhmmss-zzz")));
    QCOMPARE(waveFiles(), (QStringList { base + ".cfg", base + ".dat", base + ".hdr" }));
    const QString cfgPath = saved.first().first().toString();
    QCOMPARE(cfgPath, waveFolder() + "/" + base + ".cfg");
    // A finished upload also leaves its folder in the settings.
    QCOMPARE(SettingsManager::instance()->value("DFR/WaveDir").toString(), waveFolder());
    compareWithDevice(cfgPath, served);

    ComtradeReader reader;
    QVERIFY(reader.parse(
        cfgPath, ComtradeReader::siblingPath(cfgPath, "dat"), ComtradeReader::siblingPath(cfgPath, "hdr")));
    QCOMPARE(reader.config().comtradeAlgorithm, QStringLiteral("DCFiltering4,DFT"));
    // 12 samples per 50 Hz cycle, as the one-cycle DFT takes them: the balanced 57.7 V of the load
    // read as 57.7 V RMS on every phase.
    QCOMPARE(reader.config().sampleRate, 1667);
    // At 1667 microseconds a sample, twelve samples make 20.004 ms, one cycle. The name check in
    // the loop makes sure that columns 4 to 6 really are voltages before their amplitude is
    // judged.
    for (int c = 4; c < 7; ++c) {
        QCOMPARE(reader.config().analogChannels.at(c).name.at(0), QLatin1Char('U'));
        QVector<double> scaled;
        // Raw counts become volts through the factor a, so a wrong factor shows up here as a wrong
        // amplitude.
        for (const ComtradeSample& sample : reader.samples())
            scaled.append(sample.analogValues.at(c) * reader.config().analogChannels.at(c).a);
        QVERIFY2(qAbs(dftAmplitude(scaled, 0, 12, 1, 1.0f) - 57.7f) < 0.05f,
            qPrintable(QString::number(dftAmplitude(scaled, 0, 12, 1, 1.0f))));
    }
    if (dc) {
        // Group 80 of the device: selector 1, level 100, multiplier 10 for its one DC channel, which
        // read the battery's 220 V back from its raw counts.
        QCOMPARE(reader.config().dcParameters.keys(), QStringList { "DC Ubat" });
        const DCParameter p = reader.config().dcParameters.value("DC Ubat");
        QCOMPARE(p.selector, 1.0);
        QCOMPARE(p.level, 100.0);
        QCOMPARE(p.multiplier, 10.0);
        // The DC channel is the last analog column of this record.
        const int dcColumn = reader.config().analogChannelCount - 1;
        const double raw = reader.samples().at(0).analogValues.at(dcColumn);
        QCOMPARE(dcFiltering4InstantValue(raw, p.level, p.multiplier, p.selector), 220.0);
    } else {
        QVERIFY(reader.config().dcParameters.isEmpty());
    }
}

// The model text comes from the device and ends up in the file name and in the cfg file. The dots,
// slashes and comma in it must neither lead out of the wave folder nor add a field. The same
// record has no status channels, which must still give three readable files.
void TestDfrUpload::recordWithoutStatusChannelsAndAHostileModel()
{
    SimDeviceData data = simDefaultDevice();
    data.identity.model = QStringLiteral("../../T2,x");
    // A reference into data, changed before connectTcp, so the device serves the altered record
    // and compareWithDevice later expects the same one.
    SimFaultRecord& r = data.faultRecords[0];
    r.digitalNames.clear();
    r.initialStates.clear();
    r.changes.clear();
    connectTcp(data);
    QSignalSpy saved(page(), &DFRViewWidget::recordingSaved);
    chooseRecord(0);
    QVERIFY(saved.wait(kUploadMs));
    const QString cfgPath = saved.first().first().toString();
    // The file must lie directly in the wave folder, neither above it nor in a folder below.
    QCOMPARE(QFileInfo(cfgPath).absolutePath(), QDir::cleanPath(waveFolder()));
    QVERIFY2(!QFileInfo(cfgPath).fileName().contains(".."), qPrintable(cfgPath));
    QCOMPARE(waveFiles().size(), 3);
    compareWithDevice(cfgPath, r);
    ComtradeReader reader;
    QVERIFY(reader.parseCfg(cfgPath));
    QCOMPARE(reader.config().digitalChannelCount, 0);
    // The comma of the model would split the station line.
    QCOMPARE(reader.config().recordingDevice.contains(','), false);
}

void TestDfrUpload::droppedLinkLeavesNoFiles()
{
    SimDeviceData data = simDefaultDevice();
    connectTcp(data);
    // The knob is set before chooseRecord, because that call starts the traffic it acts on.
    m_device->device()->knobs().disconnectAfter.insert(QStringLiteral("dfr-channel-ack"));
    QSignalSpy saved(page(), &DFRViewWidget::recordingSaved);
    ModalDialogAnswerer answerer;
    rejectMessageBoxes(answerer);
    chooseRecord(0);
    QTRY_VERIFY_WITH_TIMEOUT(answerer.anySeen("Upload", "The link to the device was lost"), kUploadMs);
    // Checked without waiting: once the box has been seen, the upload must already be over.
    QVERIFY(!page()->isUploading());
    QTRY_VERIFY(!m_window->isConnected());
    QCOMPARE(saved.count(), 0);
    QCOMPARE(waveFiles(), QStringList());
}

void TestDfrUpload::stalledUploadEndsWithTheBusyDisplay()
{
    SimDeviceData data = simDefaultDevice();
    connectTcp(data);
    m_device->device()->knobs().drop.insert(QStringLiteral("dfr-channel"));
    // Set only after connecting, so that loading the configuration keeps its full waits. The box
    // below still speaks of 2 s, since its text gives the unscaled time.
    ReplyWait::setScaleForTesting(0.1);
    QSignalSpy saved(page(), &DFRViewWidget::recordingSaved);
    ModalDialogAnswerer answerer;
    rejectMessageBoxes(answerer);
    chooseRecord(1);
    QTRY_VERIFY(page()->isUploading());
    auto* loading = m_window->findChild<LoadingDialog*>();
    QVERIFY(loading);
    QTRY_VERIFY(loading->isVisible());
    // One reply wait after the device fell silent: the box names the step, the window is usable.
    QTRY_VERIFY_WITH_TIMEOUT(answerer.anySeen("No answer",
                                 "No answer to the channel values read within 2 s.\nThe fault record was not saved."),
        10000);
    QVERIFY(!page()->isUploading());
    QVERIFY(!loading->isVisible());
    QVERIFY(m_window->isEnabled());
    QCOMPARE(saved.count(), 0);
    QCOMPARE(waveFiles(), QStringList());

    // The next attempt starts afresh and succeeds.
    m_device->device()->knobs().drop.clear();
    // The full waits come back before the second attempt, which has to run to its end.
    ReplyWait::setScaleForTesting(1);
    chooseRecord(1);
    QVERIFY(saved.wait(kUploadMs));
    QCOMPARE(waveFiles().size(), 3);
}

// The selection of the chosen record is waited for with the busy display shown, from the choice on
// until its "No answer" box.
void TestDfrUpload::unansweredSelectionIsWaitedForBusily()
{
    connectTcp(simDefaultDevice());
    m_device->device()->knobs().drop.insert(QStringLiteral("dfr-select"));
    ReplyWait::setScaleForTesting(0.1);
    ModalDialogAnswerer answerer;
    rejectMessageBoxes(answerer);
    chooseRecord(1);
    auto* loading = m_window->findChild<LoadingDialog*>();
    QVERIFY(loading);
    // No retry here: the upload counts as running from the moment the choice is made, not from the
    // device's first answer.
    QVERIFY(page()->isUploading());
    QTRY_VERIFY(loading->isVisible());
    // Proves that the display was already up during the wait and did not come together with the
    // box.
    QVERIFY(!answerer.anySeen("No answer", "the fault selection"));
    QTRY_VERIFY_WITH_TIMEOUT(answerer.anySeen("No answer", "No answer to the fault selection within 2 s."), 10000);
    QVERIFY(!page()->isUploading());
    QVERIFY(!loading->isVisible());
    QVERIFY(m_window->isEnabled());
    m_device->device()->knobs().drop.clear();
}

void TestDfrUpload::closingTheConnectionEndsALongUpload()
{
    SimDeviceData data = simDefaultDevice();
    connectTcp(data);
    // Every channel block comes late but well within the reply wait: a long transfer, never stalled.
    m_device->device()->knobs().delayMs.insert(QStringLiteral("dfr-channel"), 400);
    QSignalSpy progress(page(), &DFRViewWidget::progressChange);
    QSignalSpy saved(page(), &DFRViewWidget::recordingSaved);
    ModalDialogAnswerer answerer;
    rejectMessageBoxes(answerer);
    chooseRecord(1);
    // The values before the analog channels stop at 30 and the first channel reports more than 35,
    // so this point lies after at least one whole channel and, with the delay, well before the
    // last.
    QTRY_VERIFY_WITH_TIMEOUT(!progress.isEmpty() && progress.last().first().toInt() >= 35, kUploadMs);
    QVERIFY(page()->isUploading());
    auto* loading = m_window->findChild<LoadingDialog*>();
    QVERIFY(loading && loading->isVisible());
    // The main window is locked during the transfer, which leaves the button on the display as the
    // way to end it.
    QVERIFY(!m_window->isEnabled());
    auto* button = loading->findChild<QPushButton*>(QStringLiteral("offeredActionButton"));
    QVERIFY(button && button->isVisible() && button->isEnabled());
    QCOMPARE(button->text(), QStringLiteral("Close Connection"));
    screenshot(loading, "dfr_upload_close_connection");
    QTest::mouseClick(button, Qt::LeftButton);

    // The upload ends at once: no file, the display gone, the window usable.
    QTRY_VERIFY_WITH_TIMEOUT(!m_window->isConnected(), kConnectMs);
    QTRY_VERIFY(answerer.anySeen("Upload", "The fault record was not saved."));
    QVERIFY(!page()->isUploading());
    QTRY_VERIFY(!loading->isVisible());
    QVERIFY(m_window->isEnabled());
    QTest::qWait(1500); // the replies still held back by the device change nothing
    QCOMPARE(saved.count(), 0);
    QCOMPARE(waveFiles(), QStringList());

    // Connected again, the same device's record comes whole.
    m_device->device()->knobs().delayMs.clear();
    QSignalSpy ready(deviceConfiguration(*m_window), &DeviceConfiguration::deviceConfigurationReady);
    connectOverEthernet(*m_window, kDeviceAddress);
    QTRY_VERIFY_WITH_TIMEOUT(m_window->isConnected(), kConnectMs);
    QVERIFY(ready.wait(kLoadMs));
    chooseRecord(1);
    QVERIFY(saved.wait(kUploadMs));
    QCOMPARE(waveFiles().size(), 3);
    compareWithDevice(saved.first().first().toString(), data.faultRecords.at(1));
}

void TestDfrUpload::linkClosedBeforeTheNextRequestEndsTheUploadInWords()
{
    connectTcp(simDefaultDevice());
    QSignalSpy saved(page(), &DFRViewWidget::recordingSaved);
    ModalDialogAnswerer answerer;
    rejectMessageBoxes(answerer);
    QAction* closeConnection = nullptr;
    for (QAction* action : m_window->findChildren<QAction*>()) {
        // Menu texts carry an ampersand for the shortcut key, which is removed before comparing.
        if (action->text().remove(QLatin1Char('&')) == QLatin1String("Close Connection"))
            closeConnection = action;
    }
    QVERIFY(closeConnection);
    // The user closes the link just as a reply came in: the page's next request finds no link, before
    // the loss itself reaches it.
    bool closed = false;
    // The direct connection runs the lambda inside the page's own emit, so the link is gone before
    // the page carries on with its next step. A queued call would come too late for that. The flag
    // limits it to the first progress value, as ending the upload may report progress again.
    connect(
        page(), &DFRViewWidget::progressChange, closeConnection,
        [&] {
            if (!closed) {
                closed = true;
                closeConnection->trigger();
            }
        },
        Qt::DirectConnection);
    chooseRecord(1);
    QTRY_VERIFY_WITH_TIMEOUT(closed, kUploadMs);
    QTRY_VERIFY(answerer.anySeen("Upload", "The fault record was not saved."));
    QVERIFY(!page()->isUploading());
    auto* loading = m_window->findChild<LoadingDialog*>();
    QTRY_VERIFY(!loading || !loading->isVisible());
    QVERIFY(m_window->isEnabled());
    QCOMPARE(saved.count(), 0);
    QCOMPARE(waveFiles(), QStringList());
}

void TestDfrUpload::uploadOverSerial()
{
    m_device.reset(new SimDeviceHost(simDefaultDevice()));
    QString error;
    QVERIFY2(m_device->openSerial(QString(), 38400, &error), qPrintable(error));
    QSignalSpy ready(deviceConfiguration(*m_window), &DeviceConfiguration::deviceConfigurationReady);
    // The window opens the path the device reports, and both ends have to use the same speed.
    connectOverSerial(*m_window, m_device->serialPath(), 38400);
    QTRY_VERIFY_WITH_TIMEOUT(m_window->isConnected(), kConnectMs);
    // The serial limits, 90 s here and 120 s for the upload, are wider than the 60 s allowed over
    // TCP.
    QVERIFY(ready.wait(90000));

    QSignalSpy progress(page(), &DFRViewWidget::progressChange);
    QSignalSpy saved(page(), &DFRViewWidget::recordingSaved);
    chooseRecord(1);
    QVERIFY(saved.wait(120000));
    // Taken from a second call of simDefaultDevice, so this relies on each call giving the same
    // records.
    const SimFaultRecord served = simDefaultDevice().faultRecords.at(1);
    QCOMPARE(progress.last().first().toInt(), 100);
    // Only the number of steps and the final 100 are compared here; uploadOverTcp checks the
    // values one by one.
    QCOMPARE(progress.count(), expectedProgress(served.analog.size(), true).size());
    compareWithDevice(saved.first().first().toString(), served);
}

QTEST_MAIN(TestDfrUpload)
#include "tst_dfrupload.moc"
