// The upload steps of the DFR page driven by the dispatcher's reply signals, with the requests it
// sends recorded by a link of the test's own.
#include "comtrade/core/comtradereader.h"
#include "comtrade/dfrviewwidget.h"
#include "comtrade/faultrecordlistdialog.h"
#include "link/connectioninterface.h"
#include "link/connectionmanager.h"
#include "protocol/bytetext.h"
#include "protocol/iec103messagedispatcher.h"
#include "protocol/replywait.h"
#include "support/modaldialoganswerer.h"
#include "support/testappfolder.h"
#include "widgets/autoclosedialog.h"

#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

namespace {

// Takes every request and reports it as sent.
class RecordingLink : public ConnectionInterface
{
public:
    // Nothing ever answers on this link. The signal is what init listens to, so each request ends
    // up in m_sent and the test plays the device's part itself.
    void sendData(const QByteArray& data) override { emit dataSent(QStringLiteral("TCP"), data); }
};

// The first argument of each recorded emission as a number, in the order of emission.
QList<int> values(const QSignalSpy& spy)
{
    QList<int> out;
    for (const QList<QVariant>& args : spy)
        out << args.first().toInt();
    return out;
}

} // namespace

// There is no device here. The page's requests run through the connection manager to RecordingLink
// and are kept in m_sent; the test emits the dispatcher's reply signals by hand and checks which
// request each one brings. Requests may follow a reply with some delay, so a test waits for the
// expected one before it gives the next reply.
class TestDfrViewUpload : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void listDialogOffersRecordsWithATime();
    void transferCollectsChannelsAndDcParameters();
    void repliesOfOtherPagesAreLeftAlone();
    void recordingWithoutChannelsIsInvalid();
    void shortTagFrameEndsTheUploadWithoutAFile();

private:
    // Connected page with the list dialog open on these records.
    FaultRecordListDialog* openList(const QStringList& fans, const QStringList& times);

    QScopedPointer<TestAppFolder> m_folder;
    QScopedPointer<ConnectionManager> m_manager;
    QScopedPointer<IEC103MessageDispatcher> m_dispatcher;
    QScopedPointer<DFRViewWidget> m_page;
    // The bytes of every request since the last clear, oldest first. The tests compare them with
    // what the dispatcher builds for the same request.
    QList<QByteArray> m_sent;
};

void TestDfrViewUpload::init()
{
    m_folder.reset(new TestAppFolder);
    m_manager.reset(new ConnectionManager);
    m_dispatcher.reset(new IEC103MessageDispatcher);
    auto* link = new RecordingLink;
    // Connected before the link is handed to the manager, so no request can slip by unrecorded.
    connect(
        link, &ConnectionInterface::dataSent, this, [this](const QString&, const QByteArray& data) { m_sent << data; });
    m_manager->addConnection(QStringLiteral("TCP-1"), link);
    m_page.reset(new DFRViewWidget);
    m_page->setWaveFileFolder(m_folder->filePath("waves"));
    // The name has to be the one the link was added under, as the page finds its link by it.
    m_page->setConnection(m_manager.data(), QStringLiteral("TCP-1"), m_dispatcher.data());
    // No real connection is made that could report itself, so the page is told directly.
    m_page->connected = true;
    // Counting starts from zero in every test, whatever the set-up or the test before it sent.
    m_sent.clear();
}

// The page goes first because it was given pointers to the manager and the dispatcher. The folder
// goes last, after everything that may write into it.
void TestDfrViewUpload::cleanup()
{
    m_page.reset();
    m_manager.reset();
    m_dispatcher.reset();
    m_folder.reset();
}

// Needs m_sent empty, since it waits for exactly one request, so a test clears the list before
// calling it again. Returns null when no request comes within 5 s or no dialog shows.
FaultRecordListDialog* TestDfrViewUpload::openList(const QStringList& fans, const QStringList& times)
{
    m_page->onUpload();
    if (!QTest::qWaitFor([&] { return m_sent.size() == 1; }, 5000))
        return nullptr;
    emit m_dispatcher->faultRecordListReady(fans, times);
    auto* dialog = m_page->findChild<FaultRecordListDialog*>();
    return dialog && dialog->isVisible() ? dialog : nullptr;
}

void TestDfrViewUpload::listDialogOffersRecordsWithATime()
{
    // The second record has a blank time and must be left out. The table keeps three rows, with
    // records 1 and 3 moved up and the last row empty, without a button.
    FaultRecordListDialog* dialog
        = openList({ "1", "x", "3" }, { "2024/03/05 14:07:12.345", " ", "2024/03/06 09:21:44.120" });
    QVERIFY(dialog);
    QCOMPARE(m_sent.first(), m_dispatcher->faultRecordListRequest());
    QTableWidget* table = dialog->table();
    QCOMPARE(table->rowCount(), 3);
    QCOMPARE(table->item(0, 0)->text(), QStringLiteral("1"));
    QCOMPARE(table->item(1, 0)->text(), QStringLiteral("3"));
    QVERIFY(!table->item(2, 0));
    QVERIFY(!table->cellWidget(2, 2));
    // Row 2 is record 3.
    qobject_cast<QPushButton*>(table->cellWidget(1, 2))->click();
    QTRY_COMPARE(m_sent.size(), 2);
    QCOMPARE(m_sent.last(), m_dispatcher->faultRecordSelectionRequest(3));
    // The list's time text is the source of the fault time, milliseconds included.
    QCOMPARE(m_page->uploadedRecord().faultTime, QDateTime(QDate(2024, 3, 6), QTime(9, 21, 44, 120)));
    QTRY_VERIFY(!m_page->findChild<FaultRecordListDialog*>());

    // A fault number that is no number uploads record 0; unequal lists open nothing.
    m_sent.clear();
    dialog = openList({ "abc" }, { "2024/03/05 14:07:12.345" });
    QVERIFY(dialog);
    qobject_cast<QPushButton*>(dialog->table()->cellWidget(0, 2))->click();
    QTRY_COMPARE(m_sent.size(), 2);
    QCOMPARE(m_sent.last(), m_dispatcher->faultRecordSelectionRequest(0));

    m_sent.clear();
    // Announced beforehand, because the test fails if this warning does not come.
    QTest::ignoreMessage(QtWarningMsg, "Mismatch in fault record list sizes.");
    QVERIFY(!openList({ "1", "2" }, { "2024/03/05 14:07:12.345" }));

    // Not connected at the Upload button: the box, and the dialog stays open.
    m_sent.clear();
    dialog = openList({ "5" }, { "2024/03/05 14:07:12.345" });
    QVERIFY(dialog);
    // Cut only after the list is open, so it is the button that has to notice.
    m_page->connected = false;
    ModalDialogAnswerer answerer;
    // The box is modal and opens inside click, so its answer must be queued before.
    answerer.enqueue(ModalDialogAnswerer::reject());
    qobject_cast<QPushButton*>(dialog->table()->cellWidget(0, 2))->click();
    // value gives an empty entry when no box was seen, so the comparison fails instead of reading
    // past the end.
    QCOMPARE(answerer.seen().value(0).title, QStringLiteral("Not connected"));
    QVERIFY(dialog->isVisible());
    // Only the list request went out; the click sent no selection.
    QCOMPARE(m_sent.size(), 1);
    dialog->reject();
}

void TestDfrViewUpload::transferCollectsChannelsAndDcParameters()
{
    FaultRecordListDialog* dialog = openList({ "7" }, { "2024/03/05 09:07:59.975" });
    QVERIFY(dialog);
    qobject_cast<QPushButton*>(dialog->table()->cellWidget(0, 2))->click();
    QTRY_COMPARE(m_sent.size(), 2);
    QSignalSpy progress(m_page.data(), &DFRViewWidget::progressChange);
    QSignalSpy saved(m_page.data(), &DFRViewWidget::recordingSaved);
    IEC103MessageDispatcher& d = *m_dispatcher;

    // Announces record 7 with three analog channels and four samples, 833 microseconds apart.
    emit d.faultRecordSelectionReady(1, 7, 1, 3, 4, 833, 9, 3, 7012);
    QTRY_COMPARE(m_sent.last(), d.faultRecordDataRequest(7));
    emit d.faultRecordDigitalChannelValueRequestReady();
    emit d.faultRecordDigitalChannelOriginalValueReady({ "1" });
    // One change: status channel 1 goes from state 1 to state 2 at position 2, so sample 2 must
    // read 1 in the file.
    emit d.faultRecordDigitalChannelModifiedValueReady({ "2" }, { "1" }, { "2" });
    emit d.faultRecordDigitalChannelValueReady();
    QTRY_COMPARE(m_sent.last(), d.faultRecordChannelAck(7, 1));
    // Each channel goes through the same round: its header with the factor, its values in blocks,
    // the request for that channel, then its end, which leads on to the next channel or, after the
    // third, to the names.
    for (int acc = 1; acc <= 3; ++acc) {
        emit d.faultRecordAnalogChannelValueRequestReady(1, 1, 0.5f * acc);
        // Two blocks of the same channel make one entry.
        emit d.faultRecordAnalogChannelNewArrivedValueReady({ QString::number(acc), "-1" });
        emit d.faultRecordAnalogChannelNewArrivedValueReady({ "5", "6" });
        QTRY_COMPARE(m_sent.last(), d.faultRecordAnalogChannelValueRequest(7, uchar(acc)));
        emit d.faultRecordAnalogChannelValueReady();
    }
    QTRY_COMPARE(m_sent.last(), d.faultRecordAnalogChannelNameRequest());
    // The equals signs must disappear wherever they stand in a name: the first becomes DC1, the
    // second Uab.
    emit d.faultRecordAnalogChannelNameReady({ "DC1=", "Ua=b", "Iz3" });
    emit d.faultRecordDigitalChannelNameReady({ "Trip=" });
    // The name beginning with DC is what makes the upload go on to setting group 80.
    QTRY_COMPARE(m_sent.last(), d.settingGroupCheckRequest(80));
    // Another group's acknowledgement is not the one the upload waits for.
    const int sent = m_sent.size();
    emit d.settingGroupCheckReady(5);
    emit d.settingGroupCheckReady(80);
    QTRY_COMPARE(m_sent.last(), d.settingValueRequest(80));
    QCOMPARE(m_sent.size(), sent + 1);
    // Five values for two DC channels: the first gets three, the second none.
    emit d.settingValueReady(80, { "1", "2", "3", "4", "5" }, { "1", "220", "0.5", "0", "2" }, 2);
    // Not waited for: the files are written while the last reply is being handled, before emit
    // returns.
    QCOMPARE(saved.count(), 1);

    // With three channels each is worth 20, giving 55, 75 and 95 after the fixed steps; 98 and 99
    // belong to the DC parameters.
    QCOMPARE(values(progress), (QList<int> { 10, 15, 20, 25, 30, 55, 75, 95, 96, 97, 98, 99, 100 }));
    const FaultRecordData& r = m_page->uploadedRecord();
    QCOMPARE(r.analogChannelNames, (QStringList { "DC1", "Uab", "Iz3" }));
    QCOMPARE(r.digitalChannelNames, QStringList { "Trip" });
    QCOMPARE(r.analogChannelValues.size(), 3);
    QCOMPARE(r.analogChannelValues.at(1), (QStringList { "2", "-1", "5", "6" }));
    QCOMPARE(r.analogChannelFactors, (QList<float> { 0.5f, 1.0f, 1.5f }));
    QCOMPARE(r.dcParameterTexts.keys(), QStringList { "DC1" });
    // The first three values joined by commas. The remaining two do not fill a set of three and
    // are dropped.
    QCOMPARE(r.dcParameterTexts.value("DC1"), QStringLiteral("1,220,0.5"));

    const QString cfgPath = saved.first().first().toString();
    QVERIFY(cfgPath.startsWith(m_folder->filePath("waves") + "/"));
    QVERIFY2(cfgPath.endsWith("@[7]@20240305-090759-975.cfg"), qPrintable(cfgPath));
    ComtradeReader reader;
    QVERIFY(reader.parse(
        cfgPath, ComtradeReader::siblingPath(cfgPath, "dat"), ComtradeReader::siblingPath(cfgPath, "hdr")));
    QCOMPARE(reader.config().sampleRate, 833);
    QCOMPARE(reader.samples().size(), 4);
    QCOMPARE(reader.samples().at(2).digitalValues, QVector<int> { 1 });
    // The level is the second of the three values in the text, here 220.
    QCOMPARE(reader.config().dcParameters.value("DC1").level, 220.0);
    QVERIFY(!m_page->isUploading());
}

void TestDfrViewUpload::repliesOfOtherPagesAreLeftAlone()
{
    // A setting view reading group 80, or a stray disturbance reply, while no upload runs.
    QSignalSpy saved(m_page.data(), &DFRViewWidget::recordingSaved);
    emit m_dispatcher->settingGroupCheckReady(80);
    emit m_dispatcher->settingValueReady(80, { "1", "2", "3" }, { "1", "2", "3" }, 2);
    emit m_dispatcher->faultRecordSelectionReady(1, 7, 1, 3, 4, 833, 9, 3, 7012);
    emit m_dispatcher->faultRecordAnalogChannelValueReady();
    emit m_dispatcher->faultRecordListReady({ "1" }, { "2024/03/05 14:07:12.345" });
    // Time for a delayed request to show itself before the count is taken as zero.
    QTest::qWait(50);
    QCOMPARE(m_sent.size(), 0);
    QCOMPARE(saved.count(), 0);
    QVERIFY(!m_page->findChild<FaultRecordListDialog*>());
}

void TestDfrViewUpload::recordingWithoutChannelsIsInvalid()
{
    FaultRecordListDialog* dialog = openList({ "7" }, { "2024/03/05 09:07:59.975" });
    QVERIFY(dialog);
    qobject_cast<QPushButton*>(dialog->table()->cellWidget(0, 2))->click();
    QTRY_COMPARE(m_sent.size(), 2);
    IEC103MessageDispatcher& d = *m_dispatcher;
    QSignalSpy progress(m_page.data(), &DFRViewWidget::progressChange);
    // The same announcement with no analog channels; the replies go on all the same, up to the end
    // of the values.
    emit d.faultRecordSelectionReady(1, 7, 1, 0, 4, 1000, 9, 3, 7012);
    emit d.faultRecordDigitalChannelValueRequestReady();
    emit d.faultRecordDigitalChannelOriginalValueReady({});
    emit d.faultRecordDigitalChannelModifiedValueReady({}, {}, {});
    emit d.faultRecordDigitalChannelValueReady();
    emit d.faultRecordAnalogChannelValueRequestReady(1, 1, 1);
    ModalDialogAnswerer answerer;
    answerer.enqueue(ModalDialogAnswerer::reject());
    // The box opens inside this emit and is answered there, so the lines below can read it at
    // once.
    emit d.faultRecordAnalogChannelValueReady();
    QCOMPARE(answerer.seen().value(0).title, QStringLiteral("Upload"));
    QCOMPARE(answerer.seen().value(0).labels.join(' ').contains("The recorded waveform data is invalid."), true);
    // The progress still runs to 100, although nothing is saved.
    QCOMPARE(progress.last().first().toInt(), 100);
    QVERIFY(!m_page->isUploading());
    // The folder itself must not exist, so the data was refused before anything was prepared on
    // disk.
    QVERIFY(!QDir(m_folder->filePath("waves")).exists());
}

void TestDfrViewUpload::shortTagFrameEndsTheUploadWithoutAFile()
{
    // Over serial a cut frame reaches the dispatcher as it is: a tag frame announcing two entries
    // that holds one must not give the second channel the state 0.
    ReplyWait::setScaleForTesting(0.01);
    // Unlike the other tests, this one feeds raw frames through the dispatcher, so it needs a
    // device address that fits them.
    m_dispatcher->setDeviceAddress(1);
    FaultRecordListDialog* dialog = openList({ "7" }, { "2024/03/05 09:07:59.975" });
    QVERIFY(dialog);
    qobject_cast<QPushButton*>(dialog->table()->cellWidget(0, 2))->click();
    QTRY_COMPARE(m_sent.size(), 2);
    QSignalSpy originals(m_dispatcher.data(), &IEC103MessageDispatcher::faultRecordDigitalChannelOriginalValueReady);
    emit m_dispatcher->faultRecordSelectionReady(1, 7, 1, 1, 4, 833, 9, 3, 7012);
    m_dispatcher->processData(hexTextToBytes("1C 81 1F 01 FE 00 00 01 07 00"), true);
    // Four requests by now: the list, the selection, the record's data and one more. Only then is
    // the upload waiting for the tag frame.
    QTRY_COMPARE(m_sent.size(), 4);
    ModalDialogAnswerer answerer;
    answerer.enqueue(ModalDialogAnswerer::reject());
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Tag frame too short for its 2 entries"));
    m_dispatcher->processData(hexTextToBytes("1D 81 1F 01 FE 00 00 00 02 0A 00 00 01 01"), true);
    // The cut frame is dropped as a whole; not even its one complete entry is passed on.
    QCOMPARE(originals.count(), 0);
    // As the dropped frame does not count as an answer, the wait runs out and the box follows by
    // itself.
    QTRY_COMPARE(answerer.seen().size(), 1);
    QCOMPARE(answerer.seen().first().title, QStringLiteral("No answer"));
    const QString text = answerer.seen().first().labels.join(' ');
    QVERIFY2(text.contains("the status channel transfer") && text.contains("The fault record was not saved."),
        qPrintable(text));
    QVERIFY(!m_page->isUploading());
    QVERIFY(!QDir(m_folder->filePath("waves")).exists());
    ReplyWait::setScaleForTesting(1);
}

QTEST_MAIN(TestDfrViewUpload)
#include "tst_dfrviewupload.moc"
