// The setting view against the simulated device in-process: the upload chain, the download with
// its check and execute frames, the active group, and that the view acts only on the replies of
// the exchange it started.
#include "settingsloopback.h"

#include "device/devicetemplate.h"
#include "protocol/bytetext.h"
#include "protocol/genericasdu.h"
#include "protocol/replywait.h"
#include "settings/settingsgroupmodel.h"
#include "settings/settingspinbox.h"
#include "settings/settingviewwidget.h"
#include "sim/device/simdevicedata.h"
#include "support/buttonwithtext.h"
#include "support/logcapture.h"
#include "support/modaldialoganswerer.h"
#include "support/testappfolder.h"
#include "support/tiprecorder.h"

#include <QColor>
#include <QDialog>
#include <QHeaderView>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTableView>
#include <QtTest>

namespace {

// Keeps the order in which the device took the requests in, so one comparison with an expected
// list catches a missing, an extra and a misplaced request alike. Tests call
// clearReceivedRequests() beforehand when the requests of a preceding upload must not count.
QStringList kinds(const SimDevice& device)
{
    QStringList out;
    for (const auto& r : device.receivedRequests())
        out << r.kind;
    return out;
}

// Answers the group dialog by setting its spin box and accepting it. The action needs a dialog
// with a child named groupSpin, so its place in an answerer's queue must be the place of the group
// dialog: after the code entry and before the result box.
ModalDialogAnswerer::Action pickGroup(int group)
{
    return [group](QWidget* w) {
        w->findChild<QSpinBox*>(QStringLiteral("groupSpin"))->setValue(group);
        qobject_cast<QDialog*>(w)->accept();
    };
}

// Builds a device-side setting in one expression, so that a group's contents read as a table.
// Limits and step are float while the value is double, so a limit such as 0.01f already has float
// precision here.
SimSetting simSetting(
    quint8 entry, const char* name, const char* unit, quint8 decimals, float min, float max, float step, double value)
{
    SimSetting s;
    s.entry = entry;
    s.name = name;
    s.unit = unit;
    s.decimals = decimals;
    s.min = min;
    s.max = max;
    s.step = step;
    s.value = value;
    return s;
}

// A device with one float and one signed integer setting in group 0 and one in group 0x63.
SimDeviceData smallDevice(int width)
{
    SimDeviceData d;
    SimSettingGroup g0;
    g0.id = 0;
    g0.settings << simSetting(1, "Pickup", "A", 2, 0, 100, 0.01f, 1.0)
                << simSetting(2, "Delay", "ms", 0, -5, 1000, 1, 300);
    SimSettingGroup g63;
    g63.id = 0x63;
    g63.settings << simSetting(1, "Addr", "", 0, 1, 254, 1, 1);
    d.settingGroups << g0 << g63;
    // The byte count of the integer values in the device's replies. The view writes back in the
    // width it was given: with 4 here, 300 goes out as 2C 01 00 00, with 2 as 2C 01.
    d.settingWidth = width;
    d.activeGroup = 0;
    return d;
}

} // namespace

// Qt Test runs the private slots in the order of their declaration: initTestCase() once, then
// init() before each test and again before each row of a test with a matching _data slot. Every
// test builds its own loopback and views, so the process-wide state set in init() is what could
// carry over from one to the next.
class TestSettingViewWidget : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void uploadFillsEveryTypeAndTheControlWordButtons();
    void downloadWritesTheEditedTableThenReadsItBack();
    void groupBeyondTheDialogIsRefused_data();
    void groupBeyondTheDialogIsRefused();
    void writeFrameEncodesTypesAndWidths_data();
    void writeFrameEncodesTypesAndWidths();
    void refusedCheckOrExecuteKeepsTheEdits_data();
    void refusedCheckOrExecuteKeepsTheEdits();
    void invalidValueOrUnwritableWidthSendsNothing();
    void deviceFloatsOnWholeRowsAreRefusedBeforeAnyWrite();
    void emptyTableSendsNothing();
    void tableBeyondOneFrameIsRefused_data();
    void tableBeyondOneFrameIsRefused();
    void deviceTabWritesItsOwnGroupAndAnnouncesTheRestart();
    void strayRepliesNeverStartAWrite();
    void timeoutAndLinkChangeEndTheExchange();
    void rangesJoinSettingsByEntry();
    void shortAndLongRepliesPadRows();
    void activeGroupReadAndSwitch();
    void actionsTakeTheOpenEditor_data();
    void actionsTakeTheOpenEditor();
    void uploadAsksBeforeDroppingEdits();

private:
    // Uploads group 0 (or the view's group) and waits for the table.
    void upload(SettingViewWidget& view, SettingsLoopback& loop);

    // Held for the life of the test object, so the folder set up in initTestCase() stays in place
    // through all tests.
    QScopedPointer<TestAppFolder> m_folder;
};

void TestSettingViewWidget::initTestCase()
{
    m_folder.reset(new TestAppFolder);
    // The tests compare number texts such as "2.50" and type numbers into editors. The C locale
    // fixes the decimal point and the digits, whatever the machine's own locale is.
    QLocale::setDefault(QLocale::c());
}

void TestSettingViewWidget::init()
{
    // These globals are shared by the whole process, so each test starts from the same key list
    // and from empty maps. The reply wait is put back to its full length for the same reason: two
    // tests shorten it to a hundredth and leave it that way.
    G_controlWordKeyListExtended = QStringList { "DO", "LED" };
    G_nfMaps.clear();
    G_controlWordColumnHeaders.clear();
    G_controlWordRowHeaders.clear();
    ReplyWait::setScaleForTesting(1);
}

// The accept is queued before onUpload(), as the result box is modal and has to find its answer
// waiting. The enabled Download button then shows that the table is ready, and Idle that the
// exchange is closed. A failed check leaves just this helper, not the calling test, as the Qt Test
// macros return from the function they stand in.
void TestSettingViewWidget::upload(SettingViewWidget& view, SettingsLoopback& loop)
{
    ModalDialogAnswerer answerer;
    answerer.enqueue(ModalDialogAnswerer::accept());
    view.onUpload();
    QVERIFY(answerer.waitForSeen(1));
    QCOMPARE(answerer.seen().last().title, QString("Upload"));
    QTRY_VERIFY(buttonWithText(&view, "Download")->isEnabled());
    QCOMPARE(view.exchange(), SettingViewWidget::Exchange::Idle);
    Q_UNUSED(loop);
}

void TestSettingViewWidget::uploadFillsEveryTypeAndTheControlWordButtons()
{
    // The view is shown for real, since isVisible() and the column widths checked below mean
    // nothing on a hidden window. The two spies have to exist before the upload starts or they
    // would miss its first signals.
    SettingsLoopback loop(simDefaultDevice());
    SettingViewWidget view(0x00, true);
    view.setConnection(&loop.manager, loop.id(), &loop.dispatcher);
    view.setConnected(true);
    view.resize(1080, 400); // the stretched name column gets what the five others leave: its minimum
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QVERIFY(!buttonWithText(&view, "Download")->isEnabled());
    QSignalSpy progress(&view, &SettingViewWidget::progressChange);
    QSignalSpy started(&view, &SettingViewWidget::progressLoading);

    upload(view, loop);
    // One request per step: the group is selected first, then names, units, precisions, ranges and
    // values are read in that order. Tests that inject replies by hand must follow the same order.
    QCOMPARE(kinds(loop.device),
        QStringList(
            { "group-select", "setting-name", "setting-unit", "setting-precision", "setting-range", "setting-value" }));
    // The last byte, at index 14, is the selected group, here 00. Other tests read the same byte
    // to see which group a download has chosen.
    QCOMPARE(bytesToHexText(loop.sent.first()), QString("0A 81 28 01 FE FA 05 01 00 02 01 03 01 01 00"));
    QCOMPARE(started.count(), 1);
    QCOMPARE(started.first().at(1).toInt(), 20000);
    QList<int> steps;
    for (const auto& args : progress)
        steps << args.first().toInt();
    // Five steps for the five reads that follow the group selection; the selection itself reports
    // no progress of its own.
    QCOMPARE(steps, QList<int>({ 20, 40, 60, 80, 100 }));

    const QList<Setting> settings = view.settingsModel()->settingsGroup().settings();
    // The copy has a name because the reference below points into it; taken from a temporary, the
    // group would be gone after that statement.
    const SimDeviceData defaults = simDefaultDevice();
    const SimSettingGroup& device = *defaults.group(0);
    QCOMPARE(settings.size(), device.settings.size());
    // Looks the setting up by its description, so the type checks hold even if the device's rows
    // are reordered. -1 stands for a name that is not in the table.
    auto typeOf = [&](const QString& name) {
        for (const Setting& s : settings) {
            if (s.description() == name)
                return int(s.type());
        }
        return -1;
    };
    QCOMPARE(typeOf("OC1 Pickup"), int(Setting::Float));
    QCOMPARE(typeOf("OC1 Delay"), int(Setting::Integer));
    QCOMPARE(typeOf("Curve Type"), int(Setting::EnumType));
    for (const char* word : { "Func Enable", "BI Config", "BO1 Map", "LED1 Map", "COMM Word", "Trip Mask" })
        QCOMPARE(typeOf(word), int(Setting::Bitmask));
    QCOMPARE(settings.at(0).ioa(), 1u);
    QCOMPARE(settings.at(0).step(), 2.0);
    QCOMPARE(settings.at(0).value(), 5.0);
    // The range travels as 4-byte floats, and 0.05 has no exact float form. Widened to double it
    // differs from the literal 0.05 by less than 1e-6, so an exact comparison would fail.
    QVERIFY(qAbs(settings.at(0).minimum() - 0.05) < 1e-6);
    // Taken from the value reply. buildSettingWriteFrame() uses this width for the integer values
    // it writes back.
    QCOMPARE(view.valueWidth(), uchar(2));

    for (const char* word :
        { "BI Control Word", "BO Control Word", "LED Control Word", "FUNC Control Word", "COMM Control Word" })
        QVERIFY2(buttonWithText(&view, word)->isVisible(), word);
    QVERIFY(buttonWithText(&view, "Save")->isEnabled());
    QVERIFY(buttonWithText(&view, "Open")->isEnabled());
    // Once the columns turn free the names get their width back and the table scrolls.
    QTableView* table = view.findChild<QTableView*>();
    QVERIFY(table->columnWidth(0) >= 200);

    // In a narrow tab the names give way, elided with a tool tip, down to what their header needs:
    // Value and New Value stay whole in view; the columns after them scroll.
    const int header
        = qMax(table->horizontalHeader()->minimumSectionSize(), table->horizontalHeader()->sectionSizeHint(0));
    // Room for the name header, Value and New Value with 20 pixels to spare, and nothing for the
    // columns after them. The name column therefore has to shrink, yet not below its header.
    const int room = header + table->columnWidth(1) + table->columnWidth(2) + 20;
    // Twice: the scroll bars the narrower table shows take their part of it.
    for (int pass = 0; pass < 2; ++pass) {
        // Changes the window by the difference between the viewport's present width and the wanted
        // one. If the viewport is 900 wide and 500 is wanted, the window gets 400 narrower. A
        // scroll bar that appears through this takes more away, which the second pass corrects.
        view.resize(view.width() - (table->viewport()->width() - room), view.height());
        QTest::qWait(50);
    }
    QCOMPARE(table->viewport()->width(), room);
    QVERIFY2(table->columnWidth(0) < 200, qPrintable(QString::number(table->columnWidth(0))));
    QVERIFY(table->columnWidth(0) >= header);
    // The right edge of New Value lies within the viewport. Together with the scroll bar at 0 this
    // proves that the column is seen whole without scrolling.
    QVERIFY(table->columnViewportPosition(2) + table->columnWidth(2) <= table->viewport()->width());
    QCOMPARE(table->horizontalScrollBar()->value(), 0);
    view.resize(1080, 400);
    QTRY_VERIFY(table->columnWidth(0) >= 200);

    // Disconnection empties the table and hides the control-word buttons again.
    view.setConnected(false);
    // Checked without waiting, so setConnected(false) has to empty the model before it returns.
    QCOMPARE(view.settingsModel()->rowCount(), 0);
    QVERIFY(!buttonWithText(&view, "BO Control Word")->isVisible());
    QVERIFY(!buttonWithText(&view, "Download")->isEnabled());
}

void TestSettingViewWidget::downloadWritesTheEditedTableThenReadsItBack()
{
    // The table is uploaded from group 0 and written to group 5. This shows that the target is the
    // group picked in the dialog, and that the view moves on to that group for the read-back.
    SettingsLoopback loop(simDefaultDevice());
    SettingViewWidget view(0x00, true);
    view.setConnection(&loop.manager, loop.id(), &loop.dispatcher);
    view.setConnected(true);
    upload(view, loop);
    SettingsGroupModel* model = view.settingsModel();
    // Three settings of three types: a float, an integer and an option.
    model->setData(model->index(0, 2), 5.37, Qt::EditRole);
    model->setData(model->index(1, 2), 450, Qt::EditRole);
    model->setData(model->index(6, 2), 2, Qt::EditRole);
    // Built before the download so that it can be compared with what the device gets. It does not
    // depend on the group picked later: the group goes out in the selection request ahead of it.
    const QByteArray expectedCheck = view.buildSettingWriteFrame(true);
    loop.device.clearReceivedRequests();

    ModalDialogAnswerer answerer;
    // One action per dialog in the order they appear: the code, the group, the result of the
    // write, the result of the read-back. An entry too few or out of place would answer the wrong
    // dialog.
    answerer.enqueue(ModalDialogAnswerer::typeAndClick("74", "okButton"));
    answerer.enqueue(pickGroup(5));
    answerer.enqueue(ModalDialogAnswerer::accept()); // "Download successful"
    answerer.enqueue(ModalDialogAnswerer::accept()); // "Upload successful" of the read-back
    QSignalSpy loading(&view, &SettingViewWidget::loading);
    view.onDownload();
    QVERIFY(answerer.waitForSeen(4));
    QCOMPARE(answerer.seen().at(1).title, QString("Enter Setting Group"));
    QCOMPARE(answerer.seen().at(2).labels.join(' ').contains("Download successful"), true);
    // The download is not over with its success box. The read-back runs as an exchange of its own,
    // and Idle comes after that.
    QTRY_COMPARE(view.exchange(), SettingViewWidget::Exchange::Idle);
    QCOMPARE(loading.first().at(0).toString(), QString("Downloading..."));
    QCOMPARE(loading.first().at(1).toInt(), 30000);

    // Group 5 was selected, written with the check and the execute frame, and read back.
    QCOMPARE(kinds(loop.device).mid(0, 4),
        QStringList({ "group-select", "setting-check", "setting-execute", "group-select" }));
    // Index 14 is the last byte of the selection frame, which holds the group number.
    QCOMPARE(loop.device.receivedRequests("group-select").first().at(14), char(5));
    QCOMPARE(view.currentGroupId(), uchar(5));
    const QByteArray check = loop.device.receivedRequests("setting-check").first();
    const QByteArray execute = loop.device.receivedRequests("setting-execute").first();
    QCOMPARE(bytesToHexText(check), bytesToHexText(expectedCheck));
    // Check and execute must carry the same data sets, so that what is executed is what was
    // checked. Two header bytes tell them apart: index 5 goes from F9 to FA and index 6 from 01 to
    // 02.
    QByteArray asExecute = check;
    asExecute[5] = char(0xFA);
    asExecute[6] = char(0x02);
    QCOMPARE(bytesToHexText(execute), bytesToHexText(asExecute));
    const GenericAsdu asdu = parseGenericAsdu(check);
    QVERIFY(asdu.valid);
    // The frame holds every row of the table, not just the three edited ones. An untouched row is
    // written with the value it was uploaded with.
    QCOMPARE(int(asdu.ngd), model->rowCount());
    QCOMPARE(int(asdu.items.at(0).entry), 1);
    QCOMPARE(int(asdu.items.at(0).gddType), 6);
    QCOMPARE(int(asdu.items.at(0).gddSize), 4);
    // The bytes run from the lowest to the highest: 0A D7 AB 40 is 0x40ABD70A, the float nearest
    // to 5.37. Likewise 450 is 0x01C2 and goes out as C2 01.
    QCOMPARE(bytesToHexText(asdu.items.at(0).data), QString("0A D7 AB 40")); // 5.37f
    QCOMPARE(bytesToHexText(asdu.items.at(1).data), QString("C2 01")); // 450
    QCOMPARE(int(asdu.items.at(1).gddType), 3);
    QCOMPARE(bytesToHexText(asdu.items.at(6).data), QString("02 00"));
    // The untouched rows carry the uploaded values.
    QCOMPARE(bytesToHexText(asdu.items.at(3).data), QString("64 00")); // OC2 Delay 100

    // The device stored the values; the read-back of group 5 shows them as the device's values.
    const SimSettingGroup* g5 = loop.device.data().group(5);
    // The device got a 4-byte float, so its value is the float nearest to 5.37 and is compared
    // with a tolerance. The integer 450 survives the trip exactly.
    QVERIFY(qAbs(g5->settings.at(0).value - 5.37) < 1e-5);
    QCOMPARE(g5->settings.at(1).value, 450.0);
    QCOMPARE(model->data(model->index(1, 1), Qt::DisplayRole).toString(), QString("450"));
    // The read-back replaced the edited rows with device values, so no row counts as modified any
    // more.
    QVERIFY(!model->firstModifiedIndex().isValid());
}

void TestSettingViewWidget::groupBeyondTheDialogIsRefused_data()
{
    QTest::addColumn<int>("group");
    QTest::newRow("7, the dialog's last") << 7;
    QTest::newRow("8") << 8;
    QTest::newRow("9") << 9;
}

void TestSettingViewWidget::groupBeyondTheDialogIsRefused()
{
    QFETCH(int, group);
    SimDeviceData data = smallDevice(2);
    // Renumbers the first group, so the device answers for the group that this row's view asks
    // for. 7 is the last group the dialog offers; 8 and 9 lie just beyond it.
    data.settingGroups[0].id = quint8(group);
    SettingsLoopback loop(data);
    SettingViewWidget view(uchar(group), true);
    view.setConnection(&loop.manager, loop.id(), &loop.dispatcher);
    view.setConnected(true);
    upload(view, loop);
    SettingsGroupModel* model = view.settingsModel();
    QCOMPARE(model->rowCount(), 2);
    model->setData(model->index(1, 2), 450, Qt::EditRole);
    loop.device.clearReceivedRequests();

    ModalDialogAnswerer answerer;
    // Stays -1 unless the group dialog appears. The test can thus tell "no dialog" from any group
    // number the dialog might propose.
    int proposed = -1;
    answerer.enqueue(ModalDialogAnswerer::typeAndClick("74", "okButton"));
    answerer.enqueue([&proposed](QWidget* w) {
        if (auto* spin = w->findChild<QSpinBox*>(QStringLiteral("groupSpin")))
            proposed = spin->value();
        // The dialog is cancelled after its proposal is read. Even group 7 therefore sends
        // nothing, and the checks at the end hold for all three rows.
        qobject_cast<QDialog*>(w)->reject();
    });
    answerer.setDefaultAction(ModalDialogAnswerer::accept());
    view.onDownload();
    QVERIFY(answerer.waitForSeen(group > 7 ? 1 : 2));
    if (group <= 7) {
        // The dialog shows the table's own group.
        QCOMPARE(answerer.seen().at(1).title, QString("Enter Setting Group"));
        QCOMPARE(proposed, group);
    } else {
        // The dialog cannot show it and would propose 7 in its place: refused before any code.
        QCOMPARE(answerer.seen().size(), 1);
        QCOMPARE(answerer.seen().first().title, QString("Error"));
        // The box's text, followed by its countdown.
        QVERIFY2(answerer.seen().first().labels.value(0).startsWith(
                     QString("This table belongs to setting group %1, but a download can write only to groups 0 to 7. "
                             "Nothing was sent.")
                         .arg(group)),
            qPrintable(answerer.seen().first().labels.value(0)));
        QCOMPARE(proposed, -1);
    }
    // Gives a wrongly sent request time to reach the device, since its absence cannot be waited
    // for. The edit and the group number must also come through the refusal unchanged.
    QTest::qWait(50);
    QVERIFY(loop.device.receivedRequests().isEmpty());
    QCOMPARE(view.exchange(), SettingViewWidget::Exchange::Idle);
    QCOMPARE(view.currentGroupId(), uchar(group));
    QCOMPARE(model->data(model->index(1, 2)).toString(), QString("450"));
}

void TestSettingViewWidget::writeFrameEncodesTypesAndWidths_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<double>("integer");
    QTest::addColumn<QString>("frame");
    // Eight header bytes, the last of them the count of data sets (02), then the float row: entry
    // 1, type 6, size 4, one element, and 1.5 as 00 00 C0 3F. The rows below append the integer of
    // entry 2 with type 3.
    const QString head = "0A 81 28 01 FE F9 01 02 03 01 01 06 04 01 00 00 C0 3F ";
    QTest::newRow("300 in 2 bytes") << 2 << 300.0 << head + "03 02 01 03 02 01 2C 01";
    QTest::newRow("300 in 4 bytes") << 4 << 300.0 << head + "03 02 01 03 04 01 2C 01 00 00";
    // The fraction is cut off toward zero, so -1.7 becomes -1 and not -2. In two's complement -1
    // has all bits set, which gives one FF for each byte of the width.
    QTest::newRow("-1.7 truncated, 2 bytes") << 2 << -1.7 << head + "03 02 01 03 02 01 FF FF";
    QTest::newRow("-1.7 truncated, 4 bytes") << 4 << -1.7 << head + "03 02 01 03 04 01 FF FF FF FF";
}

void TestSettingViewWidget::writeFrameEncodesTypesAndWidths()
{
    QFETCH(int, width);
    QFETCH(double, integer);
    QFETCH(QString, frame);
    SettingsLoopback loop(smallDevice(width));
    SettingViewWidget view(0x00, true);
    view.setConnection(&loop.manager, loop.id(), &loop.dispatcher);
    view.setConnected(true);
    upload(view, loop);
    view.settingsModel()->setData(view.settingsModel()->index(0, 2), 1.5, Qt::EditRole);
    view.settingsModel()->setData(view.settingsModel()->index(1, 2), integer, Qt::EditRole);
    // The whole frame is compared as text, so a failure shows the differing bytes. The execute
    // frame is then derived from the same text by its two header bytes and so must match in
    // everything else.
    QCOMPARE(bytesToHexText(view.buildSettingWriteFrame(true)), frame);
    QByteArray execute = hexTextToBytes(qPrintable(frame));
    execute[5] = char(0xFA);
    execute[6] = char(0x02);
    QCOMPARE(view.buildSettingWriteFrame(false), execute);
}

void TestSettingViewWidget::refusedCheckOrExecuteKeepsTheEdits_data()
{
    // The second column lists what the device should see up to the refusal. A refused check must
    // stop the chain before the execute frame; a refused execute ends it after that frame.
    QTest::addColumn<QString>("refused");
    QTest::addColumn<QStringList>("sent");
    QTest::newRow("check") << "setting-check" << QStringList({ "group-select", "setting-check" });
    QTest::newRow("execute") << "setting-execute"
                             << QStringList({ "group-select", "setting-check", "setting-execute" });
}

void TestSettingViewWidget::refusedCheckOrExecuteKeepsTheEdits()
{
    QFETCH(QString, refused);
    QFETCH(QStringList, sent);
    SettingsLoopback loop(simDefaultDevice());
    SettingViewWidget view(0x00, true);
    view.setConnection(&loop.manager, loop.id(), &loop.dispatcher);
    view.setConnected(true);
    upload(view, loop);
    SettingsGroupModel* model = view.settingsModel();
    model->setData(model->index(1, 2), 450, Qt::EditRole);
    loop.device.clearReceivedRequests();
    // Set after the upload, so the refusal falls on the download. The knob takes the same labels
    // that kinds() returns.
    loop.device.knobs().refuse << refused;

    ModalDialogAnswerer answerer;
    answerer.enqueue(ModalDialogAnswerer::typeAndClick("74", "okButton"));
    answerer.enqueue(ModalDialogAnswerer::accept());
    answerer.enqueue(ModalDialogAnswerer::accept());
    view.onDownload();
    QVERIFY(answerer.waitForSeen(3));
    QCOMPARE(answerer.seen().at(2).title, QString("Download"));
    QVERIFY(answerer.seen().at(2).labels.join(' ').contains("Download failed"));
    QTRY_COMPARE(view.exchange(), SettingViewWidget::Exchange::Idle);
    // A read-back would begin with another group-select and overwrite the edit with the device's
    // 300. The pause gives such a request time to show up in the list compared next.
    QTest::qWait(100);
    // No read-back replaced the edit, and nothing else was sent.
    QCOMPARE(kinds(loop.device), sent);
    QCOMPARE(model->data(model->index(1, 2), Qt::DisplayRole).toString(), QString("450"));
    QCOMPARE(model->firstModifiedIndex().row(), 1);
    // The device keeps its old value after a refused execute as well as after a refused check.
    QCOMPARE(loop.device.data().group(0)->settings.at(1).value, 300.0);
}

// A group the device answers without settings leaves an empty table: its download has nothing to
// write, so neither the group selection nor a write without data sets goes out.
void TestSettingViewWidget::emptyTableSendsNothing()
{
    SimDeviceData data = smallDevice(2);
    // The group itself still exists, so its selection is answered and the upload runs to its end
    // with no rows. The Download button is enabled even then, so the empty case has to be caught
    // inside the download.
    data.settingGroups[0].settings.clear();
    SettingsLoopback loop(data);
    SettingViewWidget view(0x00, true);
    view.setConnection(&loop.manager, loop.id(), &loop.dispatcher);
    view.setConnected(true);
    upload(view, loop);
    QCOMPARE(view.settingsModel()->rowCount(), 0);
    QVERIFY(view.buildSettingWriteFrame(true).isEmpty());
    QVERIFY(view.buildSettingWriteFrame(false).isEmpty());
    const int before = loop.sentCount();
    ModalDialogAnswerer answerer;
    answerer.setDefaultAction(ModalDialogAnswerer::accept());
    QSignalSpy loading(&view, &SettingViewWidget::loading);
    // Clicked and not called directly, as the point is what a user meets at the enabled button.
    // The download ends in a single error box: no loading display, no code, no frame.
    buttonWithText(&view, "Download")->click();
    QVERIFY(answerer.waitForSeen(1));
    QCOMPARE(answerer.seen().size(), 1); // no code asked for
    QCOMPARE(answerer.seen().first().title, QString("Error"));
    QVERIFY(answerer.seen().first().labels.join(' ').contains("The table holds no settings to download"));
    QCOMPARE(loading.count(), 0);
    QCOMPARE(loop.sentCount(), before);
    QCOMPARE(view.exchange(), SettingViewWidget::Exchange::Idle);
}

void TestSettingViewWidget::invalidValueOrUnwritableWidthSendsNothing()
{
    SettingsLoopback loop(simDefaultDevice());
    SettingViewWidget view(0x00, true);
    view.setConnection(&loop.manager, loop.id(), &loop.dispatcher);
    view.setConnected(true);
    upload(view, loop);
    SettingsGroupModel* model = view.settingsModel();
    // Taken right after the upload and compared again at the end, so it covers the refused
    // download of this view through the whole test.
    const int before = loop.sentCount();

    // Below the minimum: the error box, no code asked.
    model->setData(model->index(1, 2), -1, Qt::EditRole);
    {
        ModalDialogAnswerer answerer;
        answerer.enqueue(ModalDialogAnswerer::accept());
        view.onDownload();
        QVERIFY(answerer.waitForSeen(1));
        // One dialog in all shows that the values are checked before the code is asked for.
        QCOMPARE(answerer.seen().size(), 1);
        QCOMPARE(answerer.seen().first().title, QString("Error"));
        QVERIFY(answerer.seen().first().labels.join(' ').contains("There are invalid new settings in the table."));
    }

    // A value reply whose unsigned values are 5 bytes wide cannot be written back.
    SettingsLoopback wide(smallDevice(2));
    SettingViewWidget other(0x00, true);
    other.setConnection(&wide.manager, wide.id(), &wide.dispatcher);
    other.setConnected(true);
    // The simulated device stays silent from here on, so the test supplies each reply itself. That
    // is how a width which smallDevice() does not produce gets into the view.
    wide.answering = false;
    ModalDialogAnswerer answerer;
    answerer.setDefaultAction(ModalDialogAnswerer::accept());
    other.onUpload();
    QVERIFY(wide.waitSent(1));
    // The replies follow the order of the upload chain: group, name, unit, precision, range,
    // value. The range reads 0, 1000 (00 00 7A 44) and step 1 (00 00 80 3F).
    wide.inject(hexTextToBytes("0A 81 28 01 FE FA 05 01 00 02 01 03 01 01 00"));
    wide.inject(hexTextToBytes("0A 81 2A 01 FE F1 06 01 03 01 0A 01 03 01 41 64 64"));
    wide.inject(hexTextToBytes("0A 81 2A 01 FE F1 07 01 03 01 09 01 01 01 56"));
    wide.inject(hexTextToBytes("0A 81 2A 01 FE F1 09 01 03 01 05 03 01 02 05 00"));
    wide.inject(hexTextToBytes("0A 81 2A 01 FE F1 08 01 03 01 03 07 04 03 00 00 00 00 00 00 7A 44 00 00 80 3F"));
    // A value of type 3 with size 5: the bytes 01 00 00 00 00 hold the number 1. The number itself
    // is small; it is the width that the write frame cannot reproduce.
    wide.inject(hexTextToBytes("0A 81 2A 01 FE F1 0B 01 03 01 01 03 05 01 01 00 00 00 00"));
    QTRY_VERIFY(buttonWithText(&other, "Download")->isEnabled());
    QCOMPARE(other.valueWidth(), uchar(5));
    QVERIFY(other.buildSettingWriteFrame(true).isEmpty());
    // Counted after the upload, whose own requests also went out on this link. The boxes are
    // counted the same way, as the upload's result box has been seen already.
    const int sentBefore = wide.sentCount();
    const int seenBefore = answerer.seen().size();
    other.onDownload();
    QTRY_VERIFY(answerer.seen().size() > seenBefore);
    QCOMPARE(answerer.seen().last().title, QString("Error"));
    QVERIFY(answerer.seen().last().labels.join(' ').contains("value width of 5 bytes"));
    QTest::qWait(50);
    QCOMPARE(wide.sentCount(), sentBefore);
    QCOMPARE(loop.sentCount(), before);
}

// A precision of no decimals makes a row whole while the value reply brings a float: -3.7e19, NaN,
// infinity. None can be written in the device's width; the table says so and nothing goes out.
void TestSettingViewWidget::deviceFloatsOnWholeRowsAreRefusedBeforeAnyWrite()
{
    SettingsLoopback loop(smallDevice(2));
    loop.answering = false;
    SettingViewWidget view(0x00, true);
    view.setConnection(&loop.manager, loop.id(), &loop.dispatcher);
    view.setConnected(true);
    ModalDialogAnswerer answerer;
    answerer.setDefaultAction(ModalDialogAnswerer::accept());
    view.onUpload();
    QVERIFY(loop.waitSent(1));
    loop.inject(hexTextToBytes("0A 81 28 01 FE FA 05 01 00 02 01 03 01 01 00"));
    loop.inject(
        hexTextToBytes("0A 81 2A 01 FE F1 06 03 03 01 0A 01 01 01 41 03 02 0A 01 01 01 42 03 03 0A 01 01 01 43"));
    loop.inject(
        hexTextToBytes("0A 81 2A 01 FE F1 07 03 03 01 09 01 01 01 56 03 02 09 01 01 01 56 03 03 09 01 01 01 56"));
    // Each precision item ends in 05 00, which means no decimals. This makes the three rows
    // whole-number rows, although their values arrive as floats below.
    loop.inject(
        hexTextToBytes("0A 81 2A 01 FE F1 09 03 03 01 05 03 01 02 05 00 03 02 05 03 01 02 05 00 03 03 05 03 01 02 05 "
                       "00"));
    // Every range the whole single range.
    loop.inject(hexTextToBytes("0A 81 2A 01 FE F1 08 03 03 01 03 07 04 03 FF FF 7F FF FF FF 7F 7F 00 00 80 3F "
                               "03 02 03 07 04 03 FF FF 7F FF FF FF 7F 7F 00 00 80 3F "
                               "03 03 03 07 04 03 FF FF 7F FF FF FF 7F 7F 00 00 80 3F"));
    // The values from lowest byte to highest: 1E 07 00 E0 is about -3.7e19, 00 00 C0 7F is NaN and
    // 00 00 80 7F is infinity.
    loop.inject(hexTextToBytes("0A 81 2A 01 FE F1 0B 03 03 01 01 07 04 01 1E 07 00 E0 03 02 01 07 04 01 00 00 C0 7F "
                               "03 03 01 07 04 01 00 00 80 7F"));
    QTRY_VERIFY(buttonWithText(&view, "Download")->isEnabled());
    SettingsGroupModel* model = view.settingsModel();
    QCOMPARE(model->settingsGroup().settings().at(0).type(), Setting::Integer);
    auto colour = [model](int row) { return model->data(model->index(row, 2), Qt::BackgroundRole).value<QColor>(); };
    QCOMPARE(colour(0), QColor(Qt::red));
    // The tool tip gives the lower limit as -32768, the smallest signed number in 2 bytes. The
    // range the device sent reaches down to the lowest float, so the limit shown here comes from
    // the width.
    QVERIFY2(model->data(model->index(0, 2), Qt::ToolTipRole).toString().endsWith("-32768."),
        qPrintable(model->data(model->index(0, 2), Qt::ToolTipRole).toString()));
    // NaN is marked yellow, unlike the two red rows. It is therefore not covered by the message
    // about invalid values and gets its own, which shows up once the red rows are corrected.
    QCOMPARE(colour(1), QColor(Qt::yellow));
    QCOMPARE(colour(2), QColor(Qt::red));
    QVERIFY(view.buildSettingWriteFrame(true).isEmpty());

    // Tries a download that must be refused with the given words. Boxes and sent frames are
    // compared with their counts from just before the call, so the helper can be used repeatedly
    // on one answerer and one link.
    auto download = [&](const QString& said) {
        const int sent = loop.sentCount();
        const int seen = answerer.seen().size();
        view.onDownload();
        QTRY_VERIFY(answerer.seen().size() > seen);
        QCOMPARE(answerer.seen().size(), seen + 1); // no code asked for
        QCOMPARE(answerer.seen().last().title, QString("Error"));
        QVERIFY2(answerer.seen().last().labels.join(' ').contains(said),
            qPrintable(answerer.seen().last().labels.join(' ')));
        QTest::qWait(50);
        QCOMPARE(loop.sentCount(), sent);
    };
    download("There are invalid new settings in the table.");
    // Correcting the two red rows leaves NaN as the one obstacle, so the next refusal has to name
    // row B.
    model->setData(model->index(0, 2), 5, Qt::EditRole);
    model->setData(model->index(2, 2), 5, Qt::EditRole);
    download("The new value of B is not a number.");
    model->setData(model->index(1, 2), 7, Qt::EditRole);
    // With 5, 7 and 5 entered the frame can be built. Each value takes 2 bytes although the device
    // sent 4-byte floats: a float reply does not change the integer width.
    QVERIFY(bytesToHexText(view.buildSettingWriteFrame(true))
                .endsWith("03 01 01 03 02 01 05 00 03 02 01 03 02 01 07 00 03 03 01 03 02 01 05 00"));
}

void TestSettingViewWidget::tableBeyondOneFrameIsRefused_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<uint>("lastEntry");
    QTest::addColumn<QString>("message");
    QTest::newRow("255 rows fit") << 255 << 255u << QString();
    // The count of data sets is one byte: 255 still fits, while 256 would be cut to 0.
    QTest::newRow("256 rows") << 256 << 256u << "at most 255 can be written in one frame";
    // Three rows of which the last has entry 300. The row count is fine, so what stops the frame
    // is the entry number, which does not fit into one byte.
    QTest::newRow("entry 300") << 3 << 300u << "has the entry number 300";
    // A negative count is a switch for the test body: one row with the value 70000 in place of
    // that many rows. Two bytes end at 65535 even without a sign.
    QTest::newRow("70000 in 2 bytes") << -70000 << 1u << "does not fit in the 2 bytes";
}

// NGD and the GIN entry are one byte each: such a table cannot be written, and nothing goes out.
void TestSettingViewWidget::tableBeyondOneFrameIsRefused()
{
    QFETCH(int, rows);
    QFETCH(uint, lastEntry);
    QFETCH(QString, message);
    SettingsLoopback loop(simDefaultDevice());
    SettingViewWidget view(0x63, false);
    view.setConnection(&loop.manager, loop.id(), &loop.dispatcher);
    view.setConnected(true);
    SettingsGroup group;
    if (rows < 0) // one integer of that value, its range wide enough
        group.addSetting(Setting("Wide", QString(), -rows, 1e6, 0, 0, lastEntry, Setting::Integer));
    // Does nothing for a negative count. Otherwise the rows get the entries 1, 2, 3 and so on,
    // except that the last one takes lastEntry.
    for (int i = 0; i < rows; ++i)
        group.addSetting(Setting(
            QString::number(i), QString(), 1, 10, 0, 0, i == rows - 1 ? lastEntry : uint(i + 1), Setting::Integer));
    // The table is put straight into the model, without an upload. The width is then the view's
    // initial one, and no frame has gone out, which is why the sent count at the end must be
    // exactly 0.
    view.settingsModel()->setSettingsGroup(group);
    const QByteArray frame = view.buildSettingWriteFrame(true);
    if (message.isEmpty()) {
        // Eight header bytes plus eight for each row: two for the entry, one for the kind, three
        // for type, size and number, two for the value. 255 rows give 2048 bytes.
        QCOMPARE(frame.size(), 8 + rows * 8);
        QCOMPARE(quint8(frame.at(7)), quint8(rows));
        return;
    }
    QVERIFY(frame.isEmpty());
    ModalDialogAnswerer answerer;
    answerer.enqueue(ModalDialogAnswerer::accept());
    view.onDownload();
    QVERIFY(answerer.waitForSeen(1));
    QTest::qWait(50);
    QCOMPARE(answerer.seen().size(), 1); // no code asked
    QCOMPARE(answerer.seen().first().title, QString("Error"));
    QVERIFY2(answerer.seen().first().labels.join(' ').contains(message),
        qPrintable(answerer.seen().first().labels.join(' ')));
    QCOMPARE(loop.sentCount(), 0);
}

void TestSettingViewWidget::deviceTabWritesItsOwnGroupAndAnnouncesTheRestart()
{
    SettingsLoopback loop(simDefaultDevice());
    // The second argument makes the difference between the tabs: with false the view keeps to its
    // own group 0x63 and the download skips the group dialog.
    SettingViewWidget view(0x63, false);
    view.setConnection(&loop.manager, loop.id(), &loop.dispatcher);
    view.setConnected(true);
    upload(view, loop);
    QCOMPARE(view.settingsModel()->rowCount(), simDefaultDevice().group(0x63)->settings.size());
    view.settingsModel()->setData(view.settingsModel()->index(3, 2), 30, Qt::EditRole);
    loop.device.clearReceivedRequests();

    ModalDialogAnswerer answerer;
    // Two answers are enough here, the code and the result. There is no group to pick, and no
    // read-back follows that would bring up a box of its own.
    answerer.enqueue(ModalDialogAnswerer::typeAndClick("74", "okButton"));
    answerer.enqueue(ModalDialogAnswerer::accept());
    QSignalSpy loading(&view, &SettingViewWidget::loading);
    view.onDownload();
    QVERIFY(answerer.waitForSeen(2)); // no group dialog
    QVERIFY(answerer.seen().at(1).labels.join(' ').contains("Download successful"));
    // The first signal belongs to the download itself, the second to the restart shown after it.
    // The second is waited for, since it may come after the result box has been answered.
    QTRY_COMPARE(loading.count(), 2);
    QCOMPARE(loading.at(1).at(0).toString(), QString("Restarting..."));
    QCOMPARE(loading.at(1).at(1).toInt(), 15000);
    // The chain ends with the execute frame. A view that writes groups 0 to 7 goes on with a
    // read-back at this point; this one does not.
    QCOMPARE(kinds(loop.device), QStringList({ "group-select", "setting-check", "setting-execute" }));
    QCOMPARE(loop.device.receivedRequests("group-select").first().at(14), char(0x63));
    QCOMPARE(loop.device.data().group(0x63)->settings.at(3).value, 30.0);
}

// Replies for this group that the view did not ask for: in the chain as the Part words it, each of
// them would send a check or an execute frame of a table nobody asked to download.
void TestSettingViewWidget::strayRepliesNeverStartAWrite()
{
    // Both views share one manager and one dispatcher, so each of them is reached by the replies
    // to the other's requests. A view must therefore tell its own exchange from foreign traffic by
    // its state.
    SettingsLoopback loop(simDefaultDevice());
    SettingViewWidget view(0x00, true);
    SettingViewWidget deviceTab(0x63, false);
    for (SettingViewWidget* v : { &view, &deviceTab }) {
        v->setConnection(&loop.manager, loop.id(), &loop.dispatcher);
        v->setConnected(true);
    }
    // Shortens the waits to a hundredth, so that the unanswered group selection runs out quickly.
    // init() restores the full length for the next test.
    ReplyWait::setScaleForTesting(0.01);
    upload(view, loop);
    view.settingsModel()->setData(view.settingsModel()->index(1, 2), 450, Qt::EditRole);

    // An interrupted download: the group selection is never answered, the wait runs out.
    loop.device.knobs().drop << "group-select";
    {
        ModalDialogAnswerer answerer;
        answerer.enqueue(ModalDialogAnswerer::typeAndClick("74", "okButton"));
        answerer.enqueue(ModalDialogAnswerer::accept());
        view.onDownload();
        QVERIFY(answerer.waitForSeen(2));
    }
    // The selection went out and its wait is still running. The timeout box comes next and is left
    // to the answerer in the following block, which rejects it.
    QCOMPARE(view.exchange(), SettingViewWidget::Exchange::DownloadGroupCheck);
    {
        ModalDialogAnswerer noAnswer;
        noAnswer.setDefaultAction(ModalDialogAnswerer::reject());
        QVERIFY(noAnswer.waitForSeen(1));
        QCOMPARE(noAnswer.seen().first().title, QString("No answer"));
        QVERIFY(noAnswer.seen().first().labels.join(' ').contains(
            "No answer to the setting group selection within 1 s.\nNothing was written; the edits stay in the table"));
    }
    // After the timeout the view is Idle again, while its table still holds the edit. This is the
    // state in which a late reply could do harm: there is something to write but no download under
    // way.
    QCOMPARE(view.exchange(), SettingViewWidget::Exchange::Idle);
    loop.device.knobs().drop.clear();
    loop.device.clearReceivedRequests();
    // Injected frames come in from the device's side and do not count as sent. The total at the
    // end therefore consists of requests alone.
    const int sent = loop.sentCount();

    ModalDialogAnswerer watcher;
    // A late group-check reply for group 0, a write confirmation, a write acknowledgement.
    loop.inject(hexTextToBytes("0A 81 28 01 FE FA 05 01 00 02 01 03 01 01 00"));
    loop.inject(hexTextToBytes("0A 81 2C 01 FE F9 01 01 03 01 01 03 02 01 2C 01"));
    loop.inject(hexTextToBytes("0A 81 28 01 FE FA 02 01 03 01 01 03 02 01 2C 01"));
    // The fault-record page selects group 0x50 while the view's group spin shows 80 (0x50).
    for (QSpinBox* spin : view.findChildren<QSpinBox*>()) {
        // The view has more than one spin box; the one with the maximum 90 is its group number.
        if (spin->maximum() == 90)
            spin->setValue(0x50);
    }
    QCOMPARE(view.currentGroupId(), uchar(0x50));
    // The request is sent past the view, but for the very group the view now shows. The reply
    // matches by group number, so nothing but the view's Idle state can keep it from acting on it.
    loop.manager.sendData(loop.id(), loop.dispatcher.settingGroupCheckRequest(0x50));
    QTRY_COMPARE(loop.device.receivedRequests().size(), 1);
    loop.manager.sendData(loop.id(), loop.dispatcher.settingValueRequest(0x50));
    QTRY_COMPARE(loop.device.receivedRequests().size(), 2);
    // Another tab's upload: its replies reach this view too.
    deviceTab.onUpload();
    QVERIFY(watcher.waitForSeen(1));
    QTRY_COMPARE(deviceTab.exchange(), SettingViewWidget::Exchange::Idle);
    QTest::qWait(100);

    QCOMPARE(kinds(loop.device),
        QStringList({ "group-select", "setting-value", "group-select", "setting-name", "setting-unit",
            "setting-precision", "setting-range", "setting-value" }));
    QVERIFY(loop.device.receivedRequests("setting-check").isEmpty());
    QVERIFY(loop.device.receivedRequests("setting-execute").isEmpty());
    // Two requests sent by hand above and six from the device tab's upload. One more would mean
    // that a view had answered a reply it had not asked for.
    QCOMPARE(loop.sentCount(), sent + 8);
    QCOMPARE(view.exchange(), SettingViewWidget::Exchange::Idle);
    QCOMPARE(watcher.seen().size(), 1); // only the device tab's "Upload successful"
}

void TestSettingViewWidget::timeoutAndLinkChangeEndTheExchange()
{
    SettingsLoopback loop(simDefaultDevice());
    SettingViewWidget view(0x00, true);
    view.setConnection(&loop.manager, loop.id(), &loop.dispatcher);
    view.setConnected(true);
    ReplyWait::setScaleForTesting(0.01);
    // Names, units and precisions are still answered, so the upload halts in the fourth read. This
    // puts the exchange into the known state UploadRanges.
    loop.device.knobs().drop << "setting-range";
    LogCapture log;
    ModalDialogAnswerer noAnswer;
    noAnswer.setDefaultAction(ModalDialogAnswerer::reject());
    view.onUpload();
    QTRY_COMPARE(view.exchange(), SettingViewWidget::Exchange::UploadRanges);
    QVERIFY(noAnswer.waitForSeen(1));
    QCOMPARE(view.exchange(), SettingViewWidget::Exchange::Idle);
    QVERIFY(log.contains("timed out"));
    QVERIFY(noAnswer.seen().first().labels.join(' ').contains(
        "No answer to the setting ranges read within 1 s.\nThe settings were not read; the table stays empty."));
    QCOMPARE(view.settingsModel()->rowCount(), 0);
    // The range reply comes late: it starts nothing.
    const int sent = loop.sentCount();
    // A well-formed range reply that would have been right a moment earlier. If the view took it,
    // the request for the values would follow and raise the sent count.
    loop.inject(hexTextToBytes("0A 81 2A 01 FE F1 08 01 03 01 03 07 04 03 00 00 00 00 00 00 7A 44 00 00 80 3F"));
    QTest::qWait(50);
    QCOMPARE(loop.sentCount(), sent);

    // A new link or a disconnection ends a running exchange at once.
    ReplyWait::setScaleForTesting(1);
    // With the full wait restored the timeout cannot end the exchange here. The range request is
    // still dropped, so the upload stays in UploadRanges until the link change does it.
    view.onUpload();
    QTRY_COMPARE(view.exchange(), SettingViewWidget::Exchange::UploadRanges);
    // The same manager and link as before: setConnection() ends a running exchange even if nothing
    // about the connection has changed.
    view.setConnection(&loop.manager, loop.id(), &loop.dispatcher);
    QCOMPARE(view.exchange(), SettingViewWidget::Exchange::Idle);
    view.onUpload();
    QTRY_COMPARE(view.exchange(), SettingViewWidget::Exchange::UploadRanges);
    view.setConnected(false);
    QCOMPARE(view.exchange(), SettingViewWidget::Exchange::Idle);

    // A request that cannot go out (no link) ends the wait at once, loading display included.
    SettingViewWidget unlinked(0x00, true);
    // Marked as connected but without a manager, so the first request of the upload cannot be
    // sent. The view must be Idle as soon as onUpload() returns, and doneLoading must come once to
    // take the loading display down again.
    unlinked.setConnection(nullptr, QString(), &loop.dispatcher);
    unlinked.setConnected(true);
    QSignalSpy done(&unlinked, &SettingViewWidget::doneLoading);
    unlinked.onUpload();
    QCOMPARE(unlinked.exchange(), SettingViewWidget::Exchange::Idle);
    QCOMPARE(done.count(), 1);
    QVERIFY(log.contains("stopped: settingGroupCheckRequest was not sent"));
}

// The dispatcher leaves a malformed range item out; the later ranges stay with their settings.
void TestSettingViewWidget::rangesJoinSettingsByEntry()
{
    SettingsLoopback loop(smallDevice(2));
    // The device is silenced because the malformed range item has to be put into the reply by
    // hand.
    loop.answering = false;
    SettingViewWidget view(0x00, true);
    view.setConnection(&loop.manager, loop.id(), &loop.dispatcher);
    view.setConnected(true);
    ModalDialogAnswerer answerer;
    answerer.setDefaultAction(ModalDialogAnswerer::accept());
    view.onUpload();
    QVERIFY(loop.waitSent(1));
    loop.inject(hexTextToBytes("0A 81 28 01 FE FA 05 01 00 02 01 03 01 01 00"));
    loop.inject(
        hexTextToBytes("0A 81 2A 01 FE F1 06 03 03 01 0A 01 01 01 41 03 02 0A 01 01 01 42 03 03 0A 01 01 01 43"));
    loop.inject(
        hexTextToBytes("0A 81 2A 01 FE F1 07 03 03 01 09 01 01 01 56 03 02 09 01 01 01 56 03 03 09 01 01 01 56"));
    loop.inject(
        hexTextToBytes("0A 81 2A 01 FE F1 09 03 03 01 05 03 01 02 05 01 03 02 05 03 01 02 05 01 03 03 05 03 01 02 05 "
                       "01"));
    // Entry 2 carries two elements instead of three.
    loop.inject(hexTextToBytes("0A 81 2A 01 FE F1 08 03 03 01 03 07 04 03 00 00 80 3F 00 00 20 41 CD CC CC 3D "
                               "03 02 03 07 04 02 00 00 00 40 00 00 A0 41 "
                               "03 03 03 07 04 03 00 00 40 40 00 00 F0 41 CD CC CC 3D"));
    loop.inject(hexTextToBytes(
        "0A 81 2A 01 FE F1 0B 03 03 01 01 07 04 01 00 00 A0 40 03 02 01 07 04 01 00 00 A0 40 03 03 01 07 "
        "04 01 00 00 A0 40"));
    QTRY_VERIFY(buttonWithText(&view, "Download")->isEnabled());
    const QList<Setting> s = view.settingsModel()->settingsGroup().settings();
    QCOMPARE(s.size(), 3);
    // The ranges sent are 1 to 10 for entry 1, 2 to 20 for the malformed entry 2 and 3 to 30 for
    // entry 3. Joined by position, entry 3's range would land in row 2; joined by entry, it stays
    // with its own setting.
    QCOMPARE(s.at(0).minimum(), 1.0);
    QCOMPARE(s.at(0).maximum(), 10.0);
    QCOMPARE(s.at(1).minimum(), 0.0); // its own range was dropped: the defaults
    QCOMPARE(s.at(1).maximum(), 99999999.0);
    QCOMPARE(s.at(2).minimum(), 3.0); // not moved up into row 2
    QCOMPARE(s.at(2).maximum(), 30.0);
}

// Rows beyond the names reply come from longer later replies, with empty names and the defaults.
void TestSettingViewWidget::shortAndLongRepliesPadRows()
{
    SettingsLoopback loop(smallDevice(2));
    loop.answering = false;
    SettingViewWidget view(0x00, true);
    view.setConnection(&loop.manager, loop.id(), &loop.dispatcher);
    view.setConnected(true);
    ModalDialogAnswerer answerer;
    answerer.setDefaultAction(ModalDialogAnswerer::accept());
    view.onUpload();
    QVERIFY(loop.waitSent(1));
    loop.inject(hexTextToBytes("0A 81 28 01 FE FA 05 01 00 02 01 03 01 01 00"));
    // Names, units, precisions and ranges each come with a single item, for entry 1. The value
    // reply then brings two, for the entries 1 and 7.
    loop.inject(hexTextToBytes("0A 81 2A 01 FE F1 06 01 03 01 0A 01 01 01 41"));
    loop.inject(hexTextToBytes("0A 81 2A 01 FE F1 07 01 03 01 09 01 03 01 4E 46 31")); // unit NF1
    loop.inject(hexTextToBytes("0A 81 2A 01 FE F1 09 01 03 01 05 03 01 02 05 02")); // "5, 2": 2 decimals
    loop.inject(hexTextToBytes("0A 81 2A 01 FE F1 08 01 03 01 03 07 04 03 00 00 00 00 00 00 C8 42 0A D7 23 3C"));
    // Entry 1 has the float 1.5 and entry 7 the 2-byte integer 300 (2C 01). Entry 7 has no name to
    // join, so a new row is added for it.
    loop.inject(hexTextToBytes("0A 81 2A 01 FE F1 0B 02 03 01 01 07 04 01 00 00 C0 3F 03 07 01 03 02 01 2C 01"));
    QTRY_VERIFY(buttonWithText(&view, "Download")->isEnabled());
    const QList<Setting> s = view.settingsModel()->settingsGroup().settings();
    QCOMPARE(s.size(), 2);
    QCOMPARE(s.at(0).description(), QString("A"));
    // A unit starting with NF makes the row an option list, although the precision reply gives it
    // 2 decimals.
    QCOMPARE(int(s.at(0).type()), int(Setting::EnumType)); // NF wins over the decimals
    QCOMPARE(s.at(1).description(), QString());
    QCOMPARE(s.at(1).ioa(), 7u);
    QCOMPARE(s.at(1).value(), 300.0);
    QCOMPARE(s.at(1).step(), 1.0);
    QCOMPARE(s.at(1).minimum(), 1.0);
    // A row added this late gets 1 for minimum, maximum and step. These are not the defaults of a
    // named row that lacks a range, which are 0 and 99999999.
    QCOMPARE(s.at(1).maximum(), 1.0);
    QCOMPARE(int(s.at(1).type()), int(Setting::Float));
}

void TestSettingViewWidget::activeGroupReadAndSwitch()
{
    SettingsLoopback loop(simDefaultDevice());
    SettingViewWidget view(0x00, true);
    view.setConnection(&loop.manager, loop.id(), &loop.dispatcher);
    view.setConnected(true);
    QSpinBox* active = nullptr;
    for (QSpinBox* spin : view.findChildren<QSpinBox*>()) {
        // The spin box with the minimum -1 is the one of the active group; -1 stands for "none
        // known" and is its value until a read succeeds.
        if (spin->minimum() == -1)
            active = spin;
    }
    QVERIFY(active);
    QCOMPARE(active->value(), -1);

    // One answerer serves the first three phases, and its list of dialogs keeps growing. The
    // counts waited for are therefore running totals: 1 after the read, 4 after the switch, 8
    // after the refused switch.
    ModalDialogAnswerer answerer;
    answerer.enqueue(ModalDialogAnswerer::accept());
    view.onUploadActiveSettingGroup();
    QVERIFY(answerer.waitForSeen(1));
    QCOMPARE(answerer.seen().last().title, QString("Upload Active Group"));
    QCOMPARE(active->value(), 0);

    answerer.enqueue(ModalDialogAnswerer::typeAndClick("74", "okButton"));
    answerer.enqueue(pickGroup(3));
    answerer.enqueue(ModalDialogAnswerer::accept());
    view.onDownloadActiveSettingGroup();
    QVERIFY(answerer.waitForSeen(4));
    QVERIFY(answerer.seen().last().labels.join(' ').contains("Switch active group successful"));
    // The accepted switch sets the spin box without a new read. The request count further down
    // confirms this.
    QCOMPARE(active->value(), 3);
    QCOMPARE(loop.device.data().activeGroup, 3);
    QCOMPARE(bytesToHexText(loop.device.receivedRequests("active-switch").first()),
        QString("0A 81 28 01 FE FA 1E 01 00 03 01 03 01 01 03"));
    QCOMPARE(view.currentGroupId(), uchar(0)); // the view's own group is not changed

    // Refused (-1): the failure box, then a fresh read, which finds no active group.
    loop.device.data().activeGroup = -1;
    // The refusal meets a device without an active group. The four answers are for the code, the
    // group, the failure box and the box of the read that follows.
    loop.device.knobs().refuse << "active-switch";
    answerer.enqueue(ModalDialogAnswerer::typeAndClick("74", "okButton"));
    answerer.enqueue(pickGroup(2));
    answerer.enqueue(ModalDialogAnswerer::accept());
    answerer.enqueue(ModalDialogAnswerer::accept());
    view.onDownloadActiveSettingGroup();
    QVERIFY(answerer.waitForSeen(8));
    QVERIFY(answerer.seen().at(6).labels.join(' ').contains(
        "Failed to switch the active group, which has not been set before."));
    QCOMPARE(answerer.seen().at(7).title, QString("Upload Active Group"));
    QCOMPARE(active->value(), -1);
    // The read at the start and the one after the refusal; the successful switch in between asked
    // for none.
    QCOMPARE(loop.device.receivedRequests("active-group").size(), 2);

    // A reply nobody asked for changes nothing.
    active->setValue(5);
    // The reply reports group 1 while the spin box holds 5. With no read under way the 5 has to
    // stay.
    loop.inject(hexTextToBytes("0A 81 2A 01 FE F1 12 01 00 03 01 03 01 01 01"));
    QTest::qWait(50);
    QCOMPARE(active->value(), 5);

    // The device tab does not listen to the active group at all.
    SettingViewWidget deviceTab(0x63, false);
    deviceTab.setConnection(&loop.manager, loop.id(), &loop.dispatcher);
    // isVisibleTo() asks whether the button would be seen if the tab were shown, so the tab need
    // not be opened for this check.
    QVERIFY(!buttonWithText(&deviceTab, "Upload Active Group")->isVisibleTo(&deviceTab));
}

void TestSettingViewWidget::actionsTakeTheOpenEditor_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("number");
    // Three actions with four texts each, twelve rows. An empty text, a lone sign and an exponent
    // form are not taken as numbers; 250 is the one that each action has to accept.
    for (const char* action : { "Download", "Save", "Group" }) {
        QTest::newRow(qPrintable(QStringLiteral("%1, cleared").arg(action))) << action << "" << false;
        QTest::newRow(qPrintable(QStringLiteral("%1, lone sign").arg(action))) << action << "-" << false;
        QTest::newRow(qPrintable(QStringLiteral("%1, exponent").arg(action))) << action << "1e3" << false;
        QTest::newRow(qPrintable(QStringLiteral("%1, number").arg(action))) << action << "250" << true;
    }
}

void TestSettingViewWidget::actionsTakeTheOpenEditor()
{
    // OC2 Delay edited and its editor left open, then a click on the action, as the user does it.
    QFETCH(QString, action);
    QFETCH(QString, typed);
    QFETCH(bool, number);
    SettingsLoopback loop(simDefaultDevice());
    SettingViewWidget view(0x00, true);
    view.setConnection(&loop.manager, loop.id(), &loop.dispatcher);
    view.setConnected(true);
    view.resize(1100, 600);
    view.show();
    QApplication::setActiveWindow(&view);
    QVERIFY(QTest::qWaitForWindowActive(&view));
    upload(view, loop);
    SettingsGroupModel* model = view.settingsModel();
    const int row = 3;
    QCOMPARE(model->data(model->index(row, 0)).toString(), QString("OC2 Delay"));
    const QModelIndex cell = model->index(row, 2);
    QTableView* table = view.tableView();
    // The upload's box took the activation; keys and focus go to the active window only.
    QApplication::setActiveWindow(&view);
    // The editor is opened through the view and then looked up below the viewport, where item
    // views place their editors. The test waits for its focus, as the key events that follow are
    // meant for a focused editor.
    table->setCurrentIndex(cell);
    table->edit(cell);
    auto* spin = table->viewport()->findChild<SettingSpinBox*>();
    QVERIFY(spin);
    QTRY_VERIFY(spin->hasFocus());
    // Selects and deletes the old text, so that the editor holds exactly what the row types, an
    // empty text included.
    QTest::keyClick(spin, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(spin, Qt::Key_Delete);
    QTest::keyClicks(spin, typed);
    loop.device.clearReceivedRequests();
    const int sentBefore = loop.sentCount();

    QSpinBox* groupSpin = nullptr;
    for (QSpinBox* s : view.findChildren<QSpinBox*>()) {
        if (s->maximum() == 90)
            groupSpin = s;
    }
    QVERIFY(groupSpin);
    ModalDialogAnswerer answerer;
    // Answers are queued just for the rows that should bring up dialogs. A rejected text or a
    // group step must not open one at all.
    if (number && action == "Download") {
        answerer.enqueue(ModalDialogAnswerer::typeAndClick("74", "okButton"));
        answerer.enqueue(pickGroup(0));
        answerer.enqueue(ModalDialogAnswerer::accept()); // "Download successful"
        answerer.enqueue(ModalDialogAnswerer::accept()); // the read-back
    } else if (number && action == "Save") {
        answerer.enqueue(ModalDialogAnswerer::accept()); // "modified, download first"
    }
    TipRecorder recorder;
    // The focus goes to what is clicked (the editor loses it), then the click itself.
    if (action == "Group") {
        groupSpin->setFocus();
        groupSpin->stepUp();
    } else {
        // click() alone does not move the focus as a mouse click would. Moving it by hand first
        // makes the editor lose the focus before the action runs, which is the order a user
        // causes.
        buttonWithText(&view, action)->setFocus();
        buttonWithText(&view, action)->click();
    }

    if (!number) {
        // The action stops: nothing asked, nothing sent, the editor open with the text and the reason.
        QTest::qWait(100);
        QVERIFY(answerer.seen().isEmpty());
        QCOMPARE(loop.sentCount(), sentBefore);
        // The same editor object is still open on the cell, so the user can go on correcting the
        // text. The model keeps the uploaded 100.
        QCOMPARE(table->indexWidget(cell), spin);
        QCOMPARE(spin->text(), typed);
        QCOMPARE(recorder.tips(),
            QStringList(QStringLiteral("\"%1\" is not a number. Enter a number in [0, 60000].").arg(typed)));
        QVERIFY(spin->hasFocus());
        // For the Group action the step to 1 has to be undone as well: both the spin box and the
        // view's group are back at 0.
        QCOMPARE(groupSpin->value(), 0);
        QCOMPARE(view.currentGroupId(), uchar(0));
        QCOMPARE(model->data(cell).toString(), QString("100"));
        return;
    }
    // The typed number is taken first, then the action goes on with it.
    if (action == "Download") {
        QVERIFY(answerer.waitForSeen(4));
        const QByteArray check = loop.device.receivedRequests("setting-check").value(0);
        const GenericAsdu asdu = parseGenericAsdu(check);
        QVERIFY(asdu.valid);
        // 250 is 0x00FA, sent as FA 00. The typed number was in the model before the frame was
        // built; otherwise the uploaded 100 (64 00) would be here.
        QCOMPARE(bytesToHexText(asdu.items.at(row).data), QString("FA 00"));
        QCOMPARE(loop.device.data().group(0)->settings.at(row).value, 250.0);
    } else if (action == "Save") {
        QVERIFY(answerer.waitForSeen(1));
        QVERIFY(answerer.seen().first().labels.join(' ').contains("have been modified"));
        QCOMPARE(model->data(cell).toString(), QString("250"));
    } else {
        // The group number changes, and the edit stays in the table: choosing another group does
        // not discard the rows.
        QCOMPARE(groupSpin->value(), 1);
        QCOMPARE(view.currentGroupId(), uchar(1));
        QCOMPARE(model->data(cell).toString(), QString("250"));
    }
    QVERIFY(!table->indexWidget(cell));
}

void TestSettingViewWidget::uploadAsksBeforeDroppingEdits()
{
    SettingsLoopback loop(smallDevice(2));
    SettingViewWidget view(0x00, true);
    view.setConnection(&loop.manager, loop.id(), &loop.dispatcher);
    view.setConnected(true);
    view.resize(1100, 600);
    view.show();
    QApplication::setActiveWindow(&view);
    QVERIFY(QTest::qWaitForWindowActive(&view));
    upload(view, loop);
    // Nothing edited: the upload asks nothing.
    upload(view, loop);
    SettingsGroupModel* model = view.settingsModel();
    QTableView* table = view.tableView();
    const QModelIndex pickup = model->index(0, 2);
    const QModelIndex delay = model->index(1, 2);

    // A changed value, then the same with an editor left open on a text that is no number: Keep
    // sends nothing and leaves both as they were.
    QVERIFY(model->setData(pickup, 2.5));
    // The editor is opened on the second row, while the first already holds a changed value. The
    // question must count both.
    table->setCurrentIndex(delay);
    table->edit(delay);
    auto* spin = qobject_cast<SettingSpinBox*>(table->indexWidget(delay));
    QVERIFY(spin);
    // Not a number, so it cannot be taken into the model. It still counts as a change that the
    // upload would discard.
    spin->setText(QStringLiteral("abc"));
    // The first case counts the changed value and the open editor, the second just the value after
    // the editor has been closed. Their order matters, as the second begins by closing what the
    // first left open.
    const struct
    {
        bool editorOpen;
        QString text;
    } asked[] = { { true,
                      "2 changed values have not been downloaded. Discard them and upload the settings from "
                      "the device?" },
        { false, "1 changed value has not been downloaded. Discard it and upload the settings from the device?" } };
    for (const auto& a : asked) {
        if (!a.editorOpen) {
            // Escape closes the editor and drops its text, which leaves the one changed value in
            // the first row.
            QTest::keyClick(spin, Qt::Key_Escape);
            QTRY_VERIFY(!table->indexWidget(delay));
        }
        const int sent = loop.sentCount();
        ModalDialogAnswerer answerer;
        answerer.enqueue(ModalDialogAnswerer::click(QStringLiteral("cancelButton")));
        view.onUpload();
        QCOMPARE(answerer.seen().size(), 1);
        QCOMPARE(answerer.seen().first().title, QString("Upload"));
        QVERIFY2(answerer.seen().first().labels.join(' ').contains(a.text),
            qPrintable(answerer.seen().first().labels.join(' ')));
        QTest::qWait(50);
        QCOMPARE(loop.sentCount(), sent);
        QCOMPARE(model->data(pickup).toString(), QString("2.50"));
        // Once the editor is closed, spin is used for this comparison of pointers and no longer
        // read through; its text is looked at just while the editor is open.
        QCOMPARE(table->indexWidget(delay) == spin, a.editorOpen);
        if (a.editorOpen)
            QCOMPARE(spin->text(), QString("abc"));
    }

    // An editor open on a number is taken into the table first: keeping keeps it there.
    table->edit(delay);
    // A new editor was created, so the pointer has to be fetched again.
    spin = qobject_cast<SettingSpinBox*>(table->indexWidget(delay));
    QVERIFY(spin);
    spin->setText(QStringLiteral("7"));
    {
        ModalDialogAnswerer answerer;
        answerer.enqueue(ModalDialogAnswerer::click(QStringLiteral("cancelButton")));
        view.onUpload();
        QCOMPARE(answerer.seen().size(), 1);
        // The 7 went from the editor into the model before the question was put, so it is counted
        // together with the 2.5. Cancelling does not take it back: the editor is closed and the
        // table shows 7.
        QVERIFY(answerer.seen().first().labels.join(' ').contains("2 changed values"));
    }
    QVERIFY(!table->indexWidget(delay));
    QCOMPARE(model->data(delay).toString(), QString("7"));

    // Discard: the upload reads the device's values again.
    {
        ModalDialogAnswerer answerer;
        // Confirms the question. The default action then takes care of the upload's own result
        // box, whose title is also "Upload", which is why its text is checked.
        answerer.enqueue(ModalDialogAnswerer::click(QStringLiteral("okButton")));
        answerer.setDefaultAction(ModalDialogAnswerer::accept());
        view.onUpload();
        QTRY_VERIFY(answerer.seen().size() >= 2);
        QVERIFY(answerer.seen().last().labels.join(' ').contains("Upload successful"));
    }
    QTRY_COMPARE(view.exchange(), SettingViewWidget::Exchange::Idle);
    // Both rows are back at the device's values, 1.00 and 300, as nothing was downloaded in this
    // test. With the edits gone no row counts as modified.
    QCOMPARE(model->data(pickup).toString(), QString("1.00"));
    QCOMPARE(model->data(delay).toString(), QString("300"));
    QVERIFY(!model->firstModifiedIndex().isValid());
}

// Supplies main() with the application object that the widgets need. The include after it brings
// in the moc output for the class, needed because a class with Q_OBJECT is defined in this source
// file and not in a header.
QTEST_MAIN(TestSettingViewWidget)
#include "tst_settingviewwidget.moc"
