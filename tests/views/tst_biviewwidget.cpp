// The binary-input page in the real main window against the simulated device: states follow the
// device, names upload, are edited and download as the check and execute writes, byte for byte.
#include "pagefixture.h"
#include "pollingcheck.h"

#include "device/deviceglobals.h"
#include "device/devicetemplate.h"
#include "mainwindow/mainwindow.h"
#include "protocol/bytetext.h"
#include "protocol/iec103messagedispatcher.h"
#include "sim/device/simdevice.h"
#include "support/modaldialoganswerer.h"
#include "support/testappfolder.h"
#include "support/windowprobe.h"
#include "views/biviewwidget.h"
#include "views/descrenamemodel.h"
#include "views/statusgroupmodel.h"

#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTextCodec>

#include <QtTest>

namespace {
// One name item of the write: group 0x31, entry, KOD 10, GDD text of size field, one element.
QByteArray nameItem(int entry, const QString& name, int field)
{
    // The second byte is a placeholder that item[1] overwrites with the entry. With the field size
    // and the element count appended, six bytes stand before the text, so an item is 6 + field
    // bytes: 16 for a field of 10, 26 for a field of 20.
    QByteArray item = QByteArray::fromHex("310A0A01");
    item[1] = char(entry);
    item.append(char(field));
    item.append('\x01');
    // The field is measured in encoded bytes. GB2312 writes a Cyrillic letter in two bytes and an
    // ASCII character in one.
    QByteArray data = QTextCodec::codecForName("GB2312")->fromUnicode(name);
    // Spaces fill the rest of the field. The encoded name must not be longer than the field,
    // because nothing here shortens it.
    data.append(QByteArray(field - data.size(), ' '));
    return item + data;
}
} // namespace

// Qt Test runs the private slots in the order they are declared, and these share one window, one
// simulated device and the global name template, so the order matters. exportsTheStates expects
// the name Input1 that namesUploadEditAndDownload wrote, and chineseDeviceIsRefused replaces the
// device for the tests after it. The usual pattern is to clear the recorded requests, arm a dialog
// answerer, click, and then compare the recorded frames. Tests that need odd templates or name
// counts build a standalone page instead.
class TestBIViewWidget : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase() { m_fixture.stop(); }
    void statesFollowTheDevice();
    void pollingFollowsThePageShownAndTheConfiguration();
    void namesUploadEditAndDownload();
    void russianDeviceTakesTwentyBytesPerName();
    void badNamesAreRefusedBeforeAnythingIsSent();
    void refusedWriteShowsTheFailure();
    void exportsTheStates();
    void chineseDeviceIsRefused();
    void moreThan255NamesAreRefused();
    void statesTakeNamesByEntryNumber();
    void downloadWithNoNamesSendsNothing();

private:
    // Looked up on each call, so it finds the page of the running window also after
    // chineseDeviceIsRefused has stopped and restarted the fixture.
    BIViewWidget* page() { return m_fixture.window().findChild<BIViewWidget*>(); }
    QPushButton* button(const char* name) { return page()->findChild<QPushButton*>(name); }
    // Sets the new name of a 0-based row; the frames number the same entry from 1.
    void editName(int row, const QString& name);

    // Declared before the fixture, so it is constructed first and destroyed last.
    TestAppFolder m_folder;
    PageFixture m_fixture;
    QTemporaryDir m_exports;
};

void TestBIViewWidget::initTestCase()
{
    WindowProbe::useProgramLook();
    QString error;
    // A failure here makes Qt Test skip the test functions, which could not work without the
    // device.
    QVERIFY2(m_fixture.start(simDefaultDevice(), &error), qPrintable(error));
    m_fixture.showPage("bi");
}

void TestBIViewWidget::statesFollowTheDevice()
{
    StatusGroupModel* model = page()->statusModel();
    // The rows come from the device's answers, so the test has to wait for them; once there are
    // eight, names and states can be compared directly.
    QTRY_COMPARE_WITH_TIMEOUT(model->rowCount(), 8, 10000);
    QCOMPARE(model->index(0, 0).data().toString(), QString("CB Closed"));
    QCOMPARE(model->index(0, 1).data().toBool(), true);
    QCOMPARE(model->index(1, 0).data().toString(), QString("CB Open"));
    QCOMPARE(model->index(1, 1).data().toBool(), false);

    // A wire connected on the device: the input shows it at the next interrogation.
    m_fixture.device()->data().binaryInputStates[1] = true;
    QTRY_COMPARE_WITH_TIMEOUT(model->index(1, 1).data().toBool(), true, 5000);
    m_fixture.device()->data().binaryInputStates[1] = false;
    QTRY_COMPARE_WITH_TIMEOUT(model->index(1, 1).data().toBool(), false, 5000);
    WindowProbe::screenshot(&m_fixture.window(), "views_bi_states");

    // The names tab stops the polling; the states tab resumes it.
    page()->tabWidget()->setCurrentIndex(BIViewWidget::NameTab);
    // Leaves time for an interrogation already under way to finish, so that it is not counted
    // after clearRequests. The following second without a "gi" request then shows that polling has
    // stopped.
    QTest::qWait(400);
    m_fixture.clearRequests();
    QTest::qWait(1000);
    QCOMPARE(m_fixture.requestCount("gi"), 0);
    page()->tabWidget()->setCurrentIndex(BIViewWidget::DisplayTab);
    QTRY_VERIFY(m_fixture.requestCount("gi") > 0);
}

// Writes column 1, the new name, while column 0 keeps the uploaded one. QVERIFY returns from this
// helper only: a refused edit marks the test as failed, but the caller runs on.
void TestBIViewWidget::editName(int row, const QString& name)
{
    DescRenameModel* model = page()->nameModel();
    QVERIFY(model->setData(model->index(row, 1), name));
}

void TestBIViewWidget::namesUploadEditAndDownload()
{
    page()->tabWidget()->setCurrentIndex(BIViewWidget::NameTab);
    m_fixture.clearRequests();
    {
        // The answerer is armed before the click because a modal dialog runs its own event loop
        // and would otherwise hold the test inside it. The block ends its life before the download
        // sets up another.
        ModalDialogAnswerer answerer;
        answerer.setDefaultAction(ModalDialogAnswerer::accept());
        button("uploadButton")->click();
        QTRY_COMPARE(page()->nameModel()->rowCount(), 8);
        QVERIFY(answerer.waitForSeen(1));
        QVERIFY(answerer.anySeen("Upload", "Upload successful"));
    }
    // An upload first writes the language, and the last byte carries it: 01 here, 02 in
    // russianDeviceTakesTwentyBytesPerName. value(0) gives an empty array when nothing was
    // recorded, so a missing frame fails the comparison instead of reading past the list.
    QCOMPARE(bytesToHexText(m_fixture.requests("language").value(0)),
        QString("0A 81 28 01 FE FA 00 01 00 31 01 03 01 01 01"));
    QCOMPARE(bytesToHexText(m_fixture.requests("bi-name").value(0)), QString("15 81 2A 01 FE F1 01 01 31 00 0A"));
    // The description request follows the names and may still be on its way when the message
    // shows, hence the wait.
    QTRY_COMPARE(m_fixture.requestCount("yx-name"), 1);
    QCOMPARE(page()->nameModel()->index(0, 0).data().toString(), QString("CB Closed"));

    // Four Cyrillic letters of two bytes each, a space and a digit make exactly 10 bytes, the full
    // field of an English device.
    const QString cyrillic = QString::fromUtf8("Вход 2");
    editName(0, "Input1");
    editName(1, cyrillic);
    page()->nameTable()->resize(600, 400);
    editName(2, "Remote"); // unchanged: no colour
    WindowProbe::screenshot(&m_fixture.window(), "views_bi_names_edited");

    // Drops the frames of the first upload, so the counts below belong to the download and the
    // upload that follows it.
    m_fixture.clearRequests();
    ModalDialogAnswerer answerer;
    // The first dialog asks for a code, which is typed and confirmed. The messages after it fall
    // to the default action.
    answerer.enqueue(ModalDialogAnswerer::typeAndClick("74", "okButton"));
    answerer.setDefaultAction(ModalDialogAnswerer::accept());
    button("downloadButton")->click();
    // A finished download starts an upload by itself. Waiting for the upload's message therefore
    // covers the whole chain, and the download's message must have been seen by then.
    QTRY_VERIFY_WITH_TIMEOUT(answerer.anySeen("Upload", "Upload successful"), 15000);
    QVERIFY(answerer.anySeen("Download", "Download successful"));

    // The check and the execution carry every name in a 10-byte field of an English device.
    QStringList names = { "Input1", cyrillic, "Remote", "Spring Ch", "Trip Coil", "Door Open", "BI7", "BI8" };
    QByteArray items;
    for (int i = 0; i < names.size(); ++i)
        items += nameItem(i + 1, names.at(i), 10);
    QCOMPARE(m_fixture.requestCount("bi-name-check"), 1);
    // Check and execution carry identical items and differ in the header: F9 and 01 for the check,
    // FA and 02 for the execution. The closing 08 is the number of names, so each frame has 8 + 8
    // * 16 = 136 bytes.
    QCOMPARE(m_fixture.requests("bi-name-check").first(), hexTextToBytes("0A 81 28 01 FE F9 01 08") + items);
    QCOMPARE(m_fixture.requests("bi-name-execute").first(), hexTextToBytes("0A 81 28 01 FE FA 02 08") + items);
    QCOMPARE(m_fixture.device()->data().binaryInputNames.mid(0, 2), QStringList({ "Input1", cyrillic }));
    // The upload after the download re-read the descriptions: the states show the new names.
    QTRY_COMPARE(m_fixture.requestCount("yx-name"), 1);
    // The global template is refilled when the descriptions arrive. value(1) tolerates a list that
    // is still short and returns a default entry, so the wait can go on.
    QTRY_COMPARE(G_digitalList.value(1).name, cyrillic);
    page()->tabWidget()->setCurrentIndex(BIViewWidget::DisplayTab);
    QTRY_COMPARE_WITH_TIMEOUT(page()->statusModel()->index(0, 0).data().toString(), QString("Input1"), 5000);
}

void TestBIViewWidget::russianDeviceTakesTwentyBytesPerName()
{
    page()->tabWidget()->setCurrentIndex(BIViewWidget::NameTab);
    // The program's idea of the language and the simulated device's own are separate values. Both
    // are set to 2 here and both go back to 1 at the end, because the following tests count on
    // 10-byte fields.
    setDeviceLanguage(2);
    m_fixture.device()->data().identity.language = 2;
    const QString longName = QString::fromUtf8("Вход номер"); // 10 letters, 19 bytes
    editName(3, longName);
    m_fixture.clearRequests();
    ModalDialogAnswerer answerer;
    answerer.enqueue(ModalDialogAnswerer::typeAndClick("74", "okButton"));
    answerer.setDefaultAction(ModalDialogAnswerer::accept());
    button("downloadButton")->click();
    QTRY_VERIFY_WITH_TIMEOUT(answerer.anySeen("Upload", "Upload successful"), 15000);
    QVERIFY(answerer.anySeen("Download", "Download successful"));
    QCOMPARE(bytesToHexText(m_fixture.requests("language").value(0)),
        QString("0A 81 28 01 FE FA 00 01 00 31 01 03 01 01 02"));
    const QByteArray check = m_fixture.requests("bi-name-check").value(0);
    // An 8-byte header and eight items of 6 + 20 bytes give 216 bytes.
    QCOMPARE(check.size(), 8 + 8 * (6 + 20));
    // Row 3 is entry 4, whose item starts after three others at 8 + 78 = 86. The name's 19 bytes
    // are followed by one padding space.
    QCOMPARE(check.mid(8 + 3 * 26, 26), nameItem(4, longName, 20));
    QCOMPARE(m_fixture.device()->data().binaryInputNames.at(3), longName);
    setDeviceLanguage(1);
    m_fixture.device()->data().identity.language = 1;
    editName(3, "Spring Ch"); // 19 bytes do not fit an English device's field
}

void TestBIViewWidget::badNamesAreRefusedBeforeAnythingIsSent()
{
    struct Case
    {
        QString name;
        QString message;
    };
    // The limit applies to encoded bytes although the message speaks of characters: the Cyrillic
    // name has 10 characters and is still refused. An empty name is reported as unsupported
    // characters, not as a length error.
    const QList<Case> cases = {
        { "abcdefghijk", "The new name exceeds 10 characters." },
        { QString::fromUtf8("Вход номер"), "The new name exceeds 10 characters." }, // 19 bytes on an English device
        { "", "The new name contains unsupported characters." },
        { "a/b", "The new name contains unsupported characters." },
    };
    for (const Case& c : cases) {
        editName(4, c.name);
        m_fixture.clearRequests();
        ModalDialogAnswerer answerer;
        answerer.setDefaultAction(ModalDialogAnswerer::accept());
        button("downloadButton")->click();
        QVERIFY(answerer.waitForSeen(1));
        QCOMPARE(answerer.seen().size(), 1); // no code asked for
        QVERIFY2(answerer.anySeen("Download", c.message), qPrintable(c.name));
        // The language write is the first frame of a download, so its absence shows that the names
        // were judged before the exchange began.
        QCOMPARE(m_fixture.requestCount("language"), 0);
        if (c.name.isEmpty())
            WindowProbe::screenshot(&m_fixture.window(), "views_bi_names_refused");
    }
    // A bad name left in the table would have the next test's download refused before it reached
    // the device.
    editName(4, "Trip Coil");
}

void TestBIViewWidget::refusedWriteShowsTheFailure()
{
    // The refusal covers the execution alone, so the download fails at its second step, after the
    // check.
    m_fixture.device()->knobs().refuse.insert("bi-name-execute");
    m_fixture.clearRequests();
    ModalDialogAnswerer answerer;
    answerer.enqueue(ModalDialogAnswerer::typeAndClick("74", "okButton"));
    answerer.setDefaultAction(ModalDialogAnswerer::accept());
    button("downloadButton")->click();
    QTRY_VERIFY_WITH_TIMEOUT(answerer.anySeen("Download", "Download failed"), 15000);
    // The upload also runs after a failed download, so the table is read again from the device.
    QTRY_VERIFY_WITH_TIMEOUT(answerer.anySeen("Upload", "Upload successful"), 15000);
    // The knobs belong to the shared device; a refusal left in place would also hit later writes.
    m_fixture.device()->knobs().refuse.clear();

    // A late acknowledgement nobody waits for starts nothing.
    m_fixture.clearRequests();
    page()->onDeviceKaiRuNameDownloadCheckReady();
    page()->onDeviceLanguageReady();
    // Gives a frame sent by mistake time to reach the device before the requests are counted.
    QTest::qWait(300);
    QCOMPARE(m_fixture.requestCount("bi-name-execute") + m_fixture.requestCount("bi-name-check"), 0);
}

void TestBIViewWidget::exportsTheStates()
{
    page()->tabWidget()->setCurrentIndex(BIViewWidget::DisplayTab);
    QTRY_COMPARE(page()->statusModel()->rowCount(), 8);
    const QString path = m_exports.filePath("states.xlsx");
    ModalDialogAnswerer answerer; // chosen without the ending, saved with it
    answerer.enqueue(PageFixture::chooseFile(m_exports.filePath("states")));
    // The second dialog is the message about the saved file, and it is dismissed.
    answerer.enqueue(ModalDialogAnswerer::reject());
    // The search starts at the display tab's own widget, so a button of the same name elsewhere on
    // the page cannot be picked.
    page()->tabWidget()->widget(BIViewWidget::DisplayTab)->findChild<QPushButton*>("saveButton")->click();
    QVERIFY(answerer.waitForSeen(2));
    QVERIFY(answerer.anySeen("Save", "The file was saved successfully."));
    PageFixture::Sheet sheet;
    QString error;
    QVERIFY2(PageFixture::readSheet(path, &sheet, &error), qPrintable(error));
    QCOMPARE(sheet.title, QString("BI DISPLAY"));
    // Cells are addressed as row and column, both from 1. Row 1 holds the device line, row 2 the
    // column headings, and the inputs start at row 3.
    QCOMPARE(sheet.cells.value({ 1, 2 }), QString("SIM-R1"));
    QCOMPARE(sheet.cells.value({ 2, 1 }), QString("Name"));
    QCOMPARE(sheet.cells.value({ 2, 2 }), QString("Status"));
    QCOMPARE(sheet.cells.value({ 3, 1 }), QString("Input1"));
    // States as the table shows them: "1" on, "0" off.
    QStringList states;
    // Sheet rows 3 to 10 are model rows 0 to 7.
    for (int row = 3; row <= 10; ++row)
        states << sheet.cells.value({ row, 2 });
    QStringList expected;
    for (int i = 0; i < 8; ++i)
        expected << (page()->statusModel()->index(i, 1).data().toBool() ? "1" : "0");
    QCOMPARE(states, expected);
    // Both values must occur, since a column stuck at one value could otherwise pass. Input 1 is
    // on, and statesFollowTheDevice left input 2 off.
    QVERIFY(states.contains("0") && states.contains("1"));
}

void TestBIViewWidget::chineseDeviceIsRefused()
{
    // Another device, which reports Chinese as its language.
    m_fixture.stop();
    SimDeviceData chinese = simDefaultDevice();
    chinese.identity.language = 0;
    QString error;
    QVERIFY2(m_fixture.start(chinese, &error), qPrintable(error));
    // Starting the fixture replaced the program's language, which was 1 before, with the one the
    // device reports.
    QCOMPARE(deviceLanguage(), 0);
    m_fixture.showPage("bi");
    page()->tabWidget()->setCurrentIndex(BIViewWidget::NameTab);
    m_fixture.clearRequests();
    // Each button gets its own answerer, so the count of one dialog holds for that click alone.
    for (const char* name : { "uploadButton", "downloadButton" }) {
        ModalDialogAnswerer answerer;
        answerer.setDefaultAction(ModalDialogAnswerer::accept());
        button(name)->click();
        QVERIFY(answerer.waitForSeen(1));
        QCOMPARE(answerer.seen().size(), 1); // no code asked for
        QVERIFY(answerer.anySeen("Error", "Unable to modify BI name when the device language is set to Chinese."));
    }
    QCOMPARE(m_fixture.requestCount("language"), 0);
    QCOMPARE(m_fixture.requestCount("bi-name"), 0);
}

void TestBIViewWidget::moreThan255NamesAreRefused()
{
    // Entry numbers and NGD are one byte each: 256 names cannot be written in one ASDU.
    setDeviceLanguage(1);
    BIViewWidget standalone;
    IEC103MessageDispatcher dispatcher;
    standalone.setConnection(nullptr, QString(), &dispatcher);
    standalone.setConnected(true);
    QStringList names;
    for (int i = 1; i <= 255; ++i)
        names << QString("BI%1").arg(i);
    standalone.nameModel()->setNames(names);
    // The largest write that fits: 8 + 255 * (6 + 10) = 4088 bytes. The 10-byte field follows from
    // language 1, set at the start in place of the 0 left by chineseDeviceIsRefused.
    QCOMPARE(standalone.buildNameWriteAsdu(true).size(), 8 + 255 * 16);
    names << "BI256";
    standalone.nameModel()->setNames(names);
    // An empty result stands for a write that cannot be built; a count of 256 would wrap to 0 in
    // its single byte.
    QVERIFY(standalone.buildNameWriteAsdu(true).isEmpty());
    QSignalSpy loading(&standalone, &BIViewWidget::loading);
    ModalDialogAnswerer answerer;
    answerer.setDefaultAction(ModalDialogAnswerer::accept());
    standalone.onDownloadKaiRuName();
    QVERIFY(answerer.waitForSeen(1));
    QCOMPARE(answerer.seen().size(), 1); // no code asked for
    QVERIFY(answerer.anySeen("Download", "The device takes at most 255 names in one write."));
    // The refusal comes before the page signals that it is loading.
    QCOMPARE(loading.count(), 0);
}

void TestBIViewWidget::statesTakeNamesByEntryNumber()
{
    BIViewWidget standalone;
    IEC103MessageDispatcher dispatcher;
    standalone.setConnection(nullptr, QString(), &dispatcher);
    // The template is global and the window's page uses it too, so it is put back at the end.
    const QList<Digital> saved = G_digitalList;
    G_digitalList = { { "A" }, { "B" }, { "C" } };
    StatusGroupModel* m = standalone.statusModel();
    // Entry 0, a negative one and one beyond the template give empty names; a fourth state has no
    // template row at all.
    emit dispatcher.yaoXinValuesReady({ "0", "-3", "2", "9" }, { "1", "2", "0", "3" });
    // The template's size caps the table: four reported states and three template entries give
    // three rows.
    QCOMPARE(m->rowCount(), 3);
    QCOMPARE(m->index(0, 0).data().toString(), QString());
    // The first list holds entry numbers, the second the values in the same order. Row 0 has the
    // value "1", which reads as off; row 2 has "0", which reads as on. Row 2's entry 2 takes the
    // second template name, B, since entries count from 1.
    QCOMPARE(m->index(0, 1).data().toBool(), false);
    QCOMPARE(m->index(1, 0).data().toString(), QString());
    QCOMPARE(m->index(2, 0).data().toString(), QString("B"));
    QCOMPARE(m->index(2, 1).data().toBool(), true);
    // A report of one input (or of measured values only) leaves the table as it is.
    emit dispatcher.yaoXinValuesReady({ "1" }, { "1" });
    emit dispatcher.yaoXinValuesReady({}, {});
    QCOMPARE(m->rowCount(), 3);
    standalone.setConnected(false);
    // Losing the connection empties the table, so no old states stay on show.
    QCOMPARE(m->rowCount(), 0);
    G_digitalList.clear();
    emit dispatcher.yaoXinValuesReady({ "1" }, { "2" });
    QCOMPARE(m->rowCount(), 0); // an empty template shows nothing
    G_digitalList = saved;
}

// Before any upload the names table is empty: a download has nothing to write and sends no frame,
// not even the language write that would come first.
void TestBIViewWidget::downloadWithNoNamesSendsNothing()
{
    page()->tabWidget()->setCurrentIndex(BIViewWidget::NameTab);
    // Brings back the state before an upload, whatever earlier tests left in the table.
    page()->nameModel()->clear();
    m_fixture.clearRequests();
    QSignalSpy loading(page(), &BIViewWidget::loading);
    ModalDialogAnswerer answerer;
    answerer.setDefaultAction(ModalDialogAnswerer::accept());
    button("downloadButton")->click();
    QVERIFY(answerer.waitForSeen(1));
    QCOMPARE(answerer.seen().size(), 1); // no code asked for
    QVERIFY(answerer.anySeen("Download", "There are no names to download."));
    QCOMPARE(loading.count(), 0);
    QVERIFY(page()->buildNameWriteAsdu(true).isEmpty());
    QVERIFY(page()->buildNameWriteAsdu(false).isEmpty());
    // Whatever was already on its way has arrived by the device's next answer.
    page()->tabWidget()->setCurrentIndex(BIViewWidget::DisplayTab);
    QTRY_VERIFY(m_fixture.requestCount("gi") > 0);
    // Requests of every kind together equal the interrogations alone, so the click sent nothing
    // under another name either.
    QCOMPARE(m_fixture.requestCount(), m_fixture.requestCount("gi"));
}

// The page starts as the window starts (polling off) and follows what the window tells it.
void TestBIViewWidget::pollingFollowsThePageShownAndTheConfiguration()
{
    BIViewWidget standalone;
    QCOMPARE(standalone.pollingEnabled, false);
    // The page under check stands outside the main window, so the fixture's page and its polling
    // are left alone.
    checkPollingFollowsThePageShownAndTheConfiguration(standalone);
}

// The class with Q_OBJECT is defined in this source file, so the generated moc code has to be
// included after it.
QTEST_MAIN(TestBIViewWidget)
#include "tst_biviewwidget.moc"
