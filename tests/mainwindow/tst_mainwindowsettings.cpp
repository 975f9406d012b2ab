// The settings page of the real main window against the simulated device, over Ethernet (in this
// test's own network namespace) or, built with TORV_OVER_SERIAL, over a pseudo-terminal at 38400
// baud: upload of every tab, edits of three types, the download's frames byte for byte as the
// device received them, the read-back, a refused write, the active group, and the reconnection
// through the planned restart after a device-settings download.
#include "support/windowprobe.h"

#include "device/deviceconfiguration.h"
#include "device/devicetemplate.h"
#include "mainwindow/mainwindow.h"
#include "protocol/bytetext.h"
#include "settings/checktableview.h"
#include "settings/settinghexedit.h"
#include "settings/settingsgroupmodel.h"
#include "settings/settingspinbox.h"
#include "settings/settingswidget.h"
#include "settings/settingviewwidget.h"
#include "sim/device/simdevice.h"
#include "sim/device/simdevicedata.h"
#include "sim/device/simdevicehost.h"
#include "support/buttonwithtext.h"
#include "support/editorinput.h"
#include "support/modaldialoganswerer.h"
#include "support/settingwritefixture.h"
#include "support/tablecells.h"
#include "support/testappfolder.h"
#include "support/tiprecorder.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QToolTip>
#include <QtTest>

using namespace WindowProbe;
using EditorInput::typeKeys;
using SettingWriteFixture::wrongWrites;

namespace {
// Passed to the simulated device as both addresses of listen() and to the window as the address to
// connect to, so all three uses have to agree.
const QString kDeviceAddress = QStringLiteral("127.0.0.2");
// Compared whole with the state label after the restart, so a change in the simulated identity or
// in the label's layout fails that check.
const QString kIdentity = QString::fromUtf8("🌐Device Model:SIM-R1 | 📦Program Version:V1.00 | 🔢CRC:1A2B");
// Upper limits, not delays: the waits that use them end as soon as their condition holds, so
// generous values cost a passing run nothing.
constexpr int kConnectMs = 30000;
constexpr int kLoadMs = 60000;

#ifdef TORV_OVER_SERIAL
// Becomes part of each screenshot's name, which keeps the pictures of the serial and the Ethernet
// build apart.
const char* const kTransport = "serial";
#else
const char* const kTransport = "tcp";
#endif

// Answers a password box. Downloads and group switches queue it first because that box opens
// before the group question.
ModalDialogAnswerer::Action code(const char* text)
{
    return ModalDialogAnswerer::typeAndClick(QString::fromLatin1(text), QStringLiteral("okButton"));
}

// Types text into the "New Value" editor (an Editor) of row key by key, as a user does, and leaves
// it with Return or by clicking into the table.
template <typename Editor>
void typeIntoEditor(QTableView* table, int row, const QString& text, const char* noEditor, bool leave)
{
    // The boxes before took the activation; keys and focus go to the active window only.
    QApplication::setActiveWindow(table->window());
    table->setFocus();
    // Column 2 holds the new value; column 1 holds the value read from the device.
    const QModelIndex index = table->model()->index(row, 2);
    table->scrollTo(index);
    table->setCurrentIndex(index);
    table->edit(index);
    auto* editor = qobject_cast<Editor*>(table->indexWidget(index));
    // A failed check returns from this helper only. The calling test function goes on with its
    // next line, with the failure already recorded.
    QVERIFY2(editor, noEditor);
    QTRY_VERIFY(editor->hasFocus());
    // The editor opens with the present value in it. Without select-all and delete, the typed text
    // would be mixed into that value.
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(editor, Qt::Key_Delete);
    QTest::keyClicks(editor, text);
    if (leave)
        table->setFocus();
    else
        QTest::keyClick(editor, Qt::Key_Return);
    // indexWidget() gives the editor as long as it is open. Callers read the model right after
    // this helper, so it returns only once the editor has closed.
    QTRY_VERIFY(!table->indexWidget(index));
}

// The editor type is part of the check: a row whose delegate opens something other than a
// SettingSpinBox fails with the message given here.
void typeNewValue(QTableView* table, int row, const QString& text, bool leave = false)
{
    typeIntoEditor<SettingSpinBox>(table, row, text, "no number editor opened", leave);
}

// The same for the hex editor of a control word.
void typeControlWord(QTableView* table, int row, const QString& text)
{
    typeIntoEditor<SettingHexEdit>(table, row, text, "no control-word editor opened", false);
}

// findChildren() returns the spin boxes at every depth below the view, so the group box is told
// apart by its maximum of 90. The result is null when no box has that maximum; callers check it
// before use.
QSpinBox* viewGroupSpin(SettingViewWidget* view)
{
    for (QSpinBox* spin : view->findChildren<QSpinBox*>()) {
        if (spin->maximum() == 90)
            return spin;
    }
    return nullptr;
}

ModalDialogAnswerer::Action pickGroup(int group)
{
    // The group is captured by value because the action runs later, when the group box opens and
    // pickGroup() has long returned.
    return [group](QWidget* w) {
        w->findChild<QSpinBox*>(QStringLiteral("groupSpin"))->setValue(group);
        qobject_cast<QDialog*>(w)->accept();
    };
}
} // namespace

// Each test function begins with connectAndLoad() and so gets its own window and device. Edits,
// refusals and group switches of one test can't reach the next; only the application folder is
// shared.
class TestMainWindowSettings : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void protectionUploadEditDownloadReadBack();
    void everyOtherTabUploadsAndDeviceDownloadRestarts();
    void typedValuesGoAsTypedIntoTheTablesGroup();
    void textsThatAreNoNumberSendNothing();

private:
    void connectAndLoad();
    // Looked up on each call instead of being stored, so no pointer is kept beyond the window that
    // cleanup() deletes.
    SettingsWidget* page() { return m_window->findChild<SettingsWidget*>(); }
    // Uploads the view's group with the Upload button and waits for its table; the boxes are
    // answered by the given answerer (a second one would compete with it) or a fresh one.
    void upload(SettingViewWidget* view, ModalDialogAnswerer* answerer = nullptr);
    // For example, "protection_edited" becomes "settings_tcp_protection_edited" in the Ethernet
    // build.
    QString shot(const QString& name) const { return QStringLiteral("settings_%1_%2").arg(kTransport, name); }

    // Filled once in initTestCase() and kept for all test functions, whereas the window and the
    // device are replaced for each.
    QScopedPointer<TestAppFolder> m_folder;
    QScopedPointer<MainWindow> m_window;
    QScopedPointer<SimDeviceHost> m_device;
};

// When a check fails here, QtTest runs none of the test functions, so a missing workbook is
// reported once and not as a series of timeouts.
void TestMainWindowSettings::initTestCase()
{
    QVERIFY(startWindowTestFolder(m_folder));
    QVERIFY2(simTemplatesPresent(), "the simulated device's template workbook is missing");
}

// QtTest calls this after each test function, failed ones included. The window goes first, while
// its device still exists; in the other order it would see its link break during the teardown.
void TestMainWindowSettings::cleanup()
{
    m_window.reset();
    m_device.reset();
}

void TestMainWindowSettings::connectAndLoad()
{
    QVERIFY(showEnglishWindow(m_window));
    m_device.reset(new SimDeviceHost(simDefaultDevice()));
    QString error;
    QSignalSpy ready(deviceConfiguration(*m_window), &DeviceConfiguration::deviceConfigurationReady);
#ifdef TORV_OVER_SERIAL
    // The device opens its end first, because the window connects to the path that the device then
    // reports. Both sides need the same baud rate.
    QVERIFY2(m_device->openSerial(QString(), 38400, &error), qPrintable(error));
    connectOverSerial(*m_window, m_device->serialPath(), 38400);
#else
    QVERIFY2(m_device->listen(QHostAddress(kDeviceAddress), QHostAddress(kDeviceAddress), &error), qPrintable(error));
    connectOverEthernet(*m_window, kDeviceAddress);
#endif
    // Being connected isn't enough for the settings page: the device configuration is loaded over
    // the link afterwards, and the tabs are checked only when it is ready.
    QTRY_VERIFY_WITH_TIMEOUT(m_window->isConnected(), kConnectMs);
    QVERIFY(ready.wait(kLoadMs));
    navigationButton(*m_window, "settings")->click();
    QCOMPARE(page()->tabTitles(), QStringList({ "PROT SET", "DEV SET", "SYS SET", "LED SET", "FACTORY" }));
}

void TestMainWindowSettings::upload(SettingViewWidget* view, ModalDialogAnswerer* outer)
{
    ModalDialogAnswerer own;
    ModalDialogAnswerer& answerer = outer ? *outer : own;
    // Only the local answerer gets a default here. One passed in keeps its queue and its default,
    // so the caller must already have told it how to answer the upload's boxes.
    if (!outer)
        answerer.setDefaultAction(ModalDialogAnswerer::accept());
    // An answerer passed in already holds earlier boxes. Counting them first makes the wait below
    // ask for at least one new box, so it can't end before this upload has shown anything.
    const int seen = answerer.seen().size();
    buttonWithText(view, "Upload")->click();
    QTRY_VERIFY_WITH_TIMEOUT(
        answerer.seen().size() > seen && answerer.anySeen("Upload", "Upload successful"), kConnectMs);
    // The result box alone doesn't show that the view is ready again; callers may go straight on
    // to a download, which needs this button.
    QTRY_VERIFY(buttonWithText(view, "Download")->isEnabled());
}

void TestMainWindowSettings::protectionUploadEditDownloadReadBack()
{
    connectAndLoad();
    SimDevice* device = m_device->device();
    SettingViewWidget* view = page()->protectionView();
    screenshot(m_window.data(), shot("protection_before_upload"));
    upload(view);
    SettingsGroupModel* model = view->settingsModel();
    // A copy, not a reference: the download below changes the device's group, and the checks need
    // the values from before it.
    const SimSettingGroup uploaded = *device->data().group(0);
    QCOMPARE(model->rowCount(), uploaded.settings.size());
    // The option list of the template workbook names the value.
    QCOMPARE(model->data(model->index(6, 1), Qt::DisplayRole).toString(), QString("1:Normal Inv"));
    for (const char* word :
        { "BI Control Word", "BO Control Word", "LED Control Word", "FUNC Control Word", "COMM Control Word" })
        QVERIFY2(buttonWithText(view, word)->isVisible(), word);

    // Three types edited as a user does, in the editor the delegate opens: a float, an integer, an
    // option; then one more out of range, shown red.
    QMap<int, double> edits = { { 0, 6.25 }, { 1, 500 }, { 6, 3 } };
    QTableView* table = view->tableView();
    for (auto it = edits.cbegin(); it != edits.cend(); ++it) {
        const QModelIndex index = model->index(it.key(), 2);
        table->scrollTo(index);
        table->setCurrentIndex(index);
        table->edit(index);
        QWidget* editor = table->indexWidget(index);
        // Where the view doesn't hand out the editor as the cell's widget, the widget that took
        // the focus is used instead.
        if (!editor)
            editor = QApplication::focusWidget();
        QVERIFY2(editor, "no editor opened");
        // Number editors take the value itself. In the option list the number is the item's data,
        // so 3 is looked up with findData() and not used as a position.
        if (auto* number = qobject_cast<SettingSpinBox*>(editor))
            number->setValue(it.value());
        else if (auto* options = qobject_cast<QComboBox*>(editor))
            options->setCurrentIndex(options->findData(int(it.value())));
        else
            QFAIL(qPrintable(QString("unexpected editor ") + editor->metaObject()->className()));
        QTest::keyClick(editor, Qt::Key_Return);
        // The commit may come only with a later event, so the value is polled for instead of being
        // compared at once.
        QTRY_COMPARE(model->newSettingsGroup().settings().at(it.key()).value(), it.value());
    }
    // A control word bit by bit, in the grid whose headers come from the template workbook: BO2
    // (column 1) also drives "Pickup" (row 5), so BO2 Map (0x0002) becomes 0x0022.
    {
        // Each answerer lives in a block of its own, so it is gone before the next one is made and
        // the two don't compete for the same boxes.
        ModalDialogAnswerer answerer;
        QStringList seen; // what the grid showed; the dialog is closed whatever it showed
        answerer.enqueue([&seen](QWidget* w) {
            if (auto* grid = w->findChild<CheckTableView*>()) {
                QAbstractItemModel* m = grid->model();
                seen << w->windowTitle() << QString::number(m->columnCount()) << QString::number(m->rowCount())
                     << m->headerData(1, Qt::Horizontal).toString() << m->headerData(5, Qt::Vertical).toString()
                     << QString::number(m->data(m->index(1, 1), Qt::UserRole).toBool()) // bit 1 of 0x0002
                     << QString::number(m->setData(m->index(5, 1), true, Qt::UserRole));
            }
            qobject_cast<QDialog*>(w)->accept();
        });
        buttonWithText(view, "BO Control Word")->click();
        QVERIFY(answerer.waitForSeen(1));
        // Compared out here because a failed check inside the action would return before accept()
        // and leave the modal box open. The 16 rows are the bits of the word; the last two entries
        // say that bit 1 was set and that setting bit 5 was accepted: 0x0002 + 0x0020 = 0x0022.
        QCOMPARE(seen, QStringList({ "BO Control Word", "4", "16", "BO2", "Pickup", "1", "1" }));
    }
    const int bo2 = 13;
    QCOMPARE(uploaded.settings.at(bo2).name, QString("BO2 Map"));
    QCOMPARE(model->data(model->index(bo2, 2), Qt::DisplayRole).toString(), QString("0022"));
    // The expected writes are now rows 0, 1, 6 and 13.
    edits.insert(bo2, 0x22);

    // One invalid cell has to stop the whole download, although the other edits are valid. Red
    // marks the invalid value, yellow a valid change.
    model->setData(model->index(4, 2), 50.0, Qt::EditRole);
    QCOMPARE(model->data(model->index(4, 2), Qt::BackgroundRole).value<QColor>(), QColor(Qt::red));
    QCOMPARE(model->data(model->index(0, 2), Qt::BackgroundRole).value<QColor>(), QColor(Qt::yellow));
    screenshot(m_window.data(), shot("protection_edited"));
    {
        ModalDialogAnswerer answerer;
        answerer.setDefaultAction(ModalDialogAnswerer::accept());
        buttonWithText(view, "Download")->click();
        QTRY_VERIFY(answerer.anySeen("Error", "There are invalid new settings"));
    }
    // Entering the uploaded value again takes the edit back, so row 4 is not among the writes
    // expected below.
    model->setData(model->index(4, 2), uploaded.settings.at(4).value, Qt::EditRole);

    // Drops the requests of the upload, so that only those of the download and its read-back are
    // examined.
    device->clearReceivedRequests();
    {
        // The queue follows the order of the boxes: password, then group. The default accepts
        // those that come after, including the result of the read-back, which starts without
        // another click.
        ModalDialogAnswerer answerer;
        answerer.enqueue(code("74"));
        answerer.enqueue(pickGroup(0));
        answerer.setDefaultAction(ModalDialogAnswerer::accept());
        buttonWithText(view, "Download")->click();
        QTRY_VERIFY_WITH_TIMEOUT(answerer.anySeen("Download", "Download successful"), kConnectMs);
        QTRY_VERIFY_WITH_TIMEOUT(answerer.anySeen("Upload", "Upload successful"), kConnectMs);
        QTRY_VERIFY(buttonWithText(view, "Download")->isEnabled());
    }
    // The result describes what differs from the expected writes; an empty text means that they
    // match.
    const QString writes = wrongWrites(*device, uploaded, 2, edits);
    QVERIFY2(writes.isEmpty(), qPrintable(writes));
    // The read-back shows the written values as the device's own.
    QCOMPARE(model->data(model->index(0, 1), Qt::DisplayRole).toString(), QString("6.25"));
    QCOMPARE(model->data(model->index(1, 1), Qt::DisplayRole).toString(), QString("500"));
    QCOMPARE(model->data(model->index(6, 1), Qt::DisplayRole).toString(), QString("3:Extreme Inv"));
    // After the read-back no new value differs from the device's, so nothing counts as modified
    // any more.
    QVERIFY(!model->firstModifiedIndex().isValid());

    // A refused write: "Download failed", the edit stays, the device keeps its value.
    device->knobs().refuse << "setting-execute";
    model->setData(model->index(1, 2), 600, Qt::EditRole);
    {
        ModalDialogAnswerer answerer;
        answerer.enqueue(code("74"));
        answerer.enqueue(pickGroup(0));
        answerer.setDefaultAction(ModalDialogAnswerer::accept());
        buttonWithText(view, "Download")->click();
        QTRY_VERIFY_WITH_TIMEOUT(answerer.anySeen("Download", "Download failed"), kConnectMs);
    }
    // The failure box can show before the exchange has ended. Waiting for Idle makes sure that the
    // device's value is final and that the next request can start.
    QTRY_COMPARE(view->exchange(), SettingViewWidget::Exchange::Idle);
    QCOMPARE(model->data(model->index(1, 2), Qt::DisplayRole).toString(), QString("600"));
    // 500 is the value from the successful download above; the refused 600 must not have arrived.
    QCOMPARE(device->data().group(0)->settings.at(1).value, 500.0);
    device->knobs().refuse.clear();

    // The active group: read, switch, and a refused switch (-1) that reads it again.
    QSpinBox* active = nullptr;
    // The box for the active group is recognised by its minimum of -1, the value it shows when no
    // group is active.
    for (QSpinBox* spin : view->findChildren<QSpinBox*>()) {
        if (spin->minimum() == -1)
            active = spin;
    }
    {
        ModalDialogAnswerer answerer;
        answerer.setDefaultAction(ModalDialogAnswerer::accept());
        buttonWithText(view, "Upload Active Group")->click();
        QTRY_VERIFY_WITH_TIMEOUT(answerer.anySeen("Upload Active Group", "Upload Successful"), kConnectMs);
        QCOMPARE(active->value(), 0);
        // The same answerer goes on: its queue is empty after the upload, and its default still
        // accepts the boxes that follow these two.
        answerer.enqueue(code("74"));
        answerer.enqueue(pickGroup(4));
        buttonWithText(view, "Switch Active Group")->click();
        QTRY_VERIFY_WITH_TIMEOUT(answerer.anySeen("Switch Active Group", "Switch active group successful"), kConnectMs);
        QCOMPARE(active->value(), 4);
        // The device is asked as well as the box, since the box could show 4 without any switch
        // having taken place.
        QCOMPARE(device->data().activeGroup, 4);
    }
    {
        device->knobs().refuse << "active-switch";
        // Changed behind the window's back while its box still shows 4. Ending at -1, and neither
        // at the old 4 nor at the requested 2, proves that the group was read again after the
        // refusal.
        device->data().activeGroup = -1;
        ModalDialogAnswerer answerer;
        answerer.enqueue(code("74"));
        answerer.enqueue(pickGroup(2));
        answerer.setDefaultAction(ModalDialogAnswerer::accept());
        buttonWithText(view, "Switch Active Group")->click();
        QTRY_VERIFY_WITH_TIMEOUT(answerer.anySeen("Switch Active Group", "which has not been set before"), kConnectMs);
        QTRY_VERIFY_WITH_TIMEOUT(answerer.anySeen("Upload Active Group", "Upload Successful"), kConnectMs);
        QCOMPARE(active->value(), -1);
    }
}

void TestMainWindowSettings::typedValuesGoAsTypedIntoTheTablesGroup()
{
    connectAndLoad();
    QApplication::setActiveWindow(m_window.data());
    QVERIFY(QTest::qWaitForWindowActive(m_window.data()));
    SimDevice* device = m_device->device();
    SettingViewWidget* view = page()->protectionView();
    QSpinBox* groupSpin = viewGroupSpin(view);
    QVERIFY(groupSpin);
    // Group 3 instead of 0, so that a download that falls back to the first group would be
    // noticed.
    groupSpin->setValue(3);
    upload(view);
    SettingsGroupModel* model = view->settingsModel();
    QTableView* table = view->tableView();
    const SimSettingGroup uploaded = *device->data().group(3);
    // Kept to show at the end that the download into group 3 left group 0 as it was.
    const SimSettingGroup groupZero = *device->data().group(0);
    QCOMPARE(model->data(model->index(2, 1)).toString(), QString("11.50")); // OC2 Pickup of group 3

    // Out of range, typed key by key: each stays as typed and red, and nothing reaches the device.
    struct Typed
    {
        int row;
        QString name;
        QString text;
        bool leave;
        QString shown;
    };
    // The shown text can differ from the typed one: "150" appears as "150.00" with the setting's
    // two decimals, while "1.0005" keeps all of its four.
    const QList<Typed> wrong
        = { { 1, "OC1 Delay", "70000", false, "70000" }, { 2, "OC2 Pickup", "150", false, "150.00" },
              { 4, "EF Pickup", "0.01", true, "0.01" }, { 5, "EF Delay", "1.0005", false, "1.0005" } };
    for (const Typed& t : wrong) {
        QCOMPARE(uploaded.settings.at(t.row).name, t.name);
        typeNewValue(table, t.row, t.text, t.leave);
        QCOMPARE(model->data(model->index(t.row, 2)).toString(), t.shown);
        QCOMPARE(model->data(model->index(t.row, 2), Qt::BackgroundRole).value<QColor>(), QColor(Qt::red));
    }
    // A control word with a fifth hex digit stays as typed, beyond [0000, FFFF].
    QCOMPARE(uploaded.settings.at(21).name, QString("Trip Mask"));
    // 0x12345 is 74565, above the 65535 that four hex digits can hold. Cutting it to four digits
    // would turn a typing error into a valid word.
    typeControlWord(table, 21, "12345");
    QCOMPARE(model->data(model->index(21, 2)).toString(), QString("12345"));
    QCOMPARE(model->data(model->index(21, 2), Qt::BackgroundRole).value<QColor>(), QColor(Qt::red));
    screenshot(m_window.data(), shot("protection_typed_out_of_range"));
    device->clearReceivedRequests();
    {
        ModalDialogAnswerer answerer;
        answerer.setDefaultAction(ModalDialogAnswerer::accept());
        buttonWithText(view, "Download")->click();
        QTRY_VERIFY(answerer.anySeen("Error", "There are invalid new settings in the table. Please re-enter."));
        QCOMPARE(answerer.seen().size(), 1); // not even the code is asked
    }
    // That nothing arrives can't be polled for, so a late request is given some time to show up
    // before the lists are checked.
    QTest::qWait(200);
    QVERIFY(device->receivedRequests("group-select").isEmpty());
    QVERIFY(device->receivedRequests("setting-check").isEmpty());
    QVERIFY(device->receivedRequests("setting-execute").isEmpty());

    // Typed again within the range: the download proposes group 3, where the table came from, and
    // Enter writes the typed values there.
    const QList<Typed> right = { { 1, "OC1 Delay", "7000", false, "7000" }, { 2, "OC2 Pickup", "15", true, "15.00" },
        { 4, "EF Pickup", "0.05", false, "0.05" }, { 5, "EF Delay", "1.005", false, "1.005" } };
    for (const Typed& t : right) {
        typeNewValue(table, t.row, t.text, t.leave);
        QCOMPARE(model->data(model->index(t.row, 2)).toString(), t.shown);
        QCOMPARE(model->data(model->index(t.row, 2), Qt::BackgroundRole).value<QColor>(), QColor(Qt::yellow));
    }
    typeControlWord(table, 21, "5");
    // No colour at all means neither invalid nor changed: "5" is the mask's uploaded value again.
    // That is why row 21 is missing from the expected edits.
    QVERIFY(!model->data(model->index(21, 2), Qt::BackgroundRole).isValid());
    const QMap<int, double> edits = { { 1, 7000 }, { 2, 15 }, { 4, 0.05 }, { 5, 1.005 } };
    int proposed = -1;
    {
        ModalDialogAnswerer answerer;
        answerer.enqueue(code("74"));
        // The action reads the proposed group without setting one, then presses Return in the spin
        // box, so the download goes to whatever the dialog offered.
        answerer.enqueue([&proposed](QWidget* w) {
            if (auto* spin = w->findChild<QSpinBox*>(QStringLiteral("groupSpin"))) {
                proposed = spin->value();
                QTest::keyClick(spin, Qt::Key_Return);
            }
        });
        answerer.setDefaultAction(ModalDialogAnswerer::accept());
        buttonWithText(view, "Download")->click();
        QTRY_VERIFY_WITH_TIMEOUT(answerer.anySeen("Download", "Download successful"), kConnectMs);
        QTRY_VERIFY_WITH_TIMEOUT(answerer.anySeen("Upload", "Upload successful"), kConnectMs);
        // Box 0 is the password, so the group question is box 1.
        QCOMPARE(answerer.seen().at(1).title, QString("Enter Setting Group"));
    }
    QCOMPARE(proposed, 3);
    QCOMPARE(groupSpin->value(), 3);
    const QList<QByteArray> selects = device->receivedRequests("group-select");
    QCOMPARE(selects.size(), 2); // the download's, then the read-back's
    // The group is the last byte of the request, so the download and the read-back must both end
    // in 3. On a mismatch the whole frame is printed as hex.
    for (const QByteArray& select : selects)
        QVERIFY2(select.endsWith(char(3)), qPrintable(bytesToHexText(select)));
    const QString writes = wrongWrites(*device, uploaded, 2, edits);
    QVERIFY2(writes.isEmpty(), qPrintable(writes));
    QCOMPARE(device->data().group(3)->settings.at(1).value, 7000.0);
    // 0.05 has no exact binary form. Comparing as float lets a value match that has passed through
    // single precision; 7000 is exact in both types and needs no such step.
    QCOMPARE(float(device->data().group(3)->settings.at(4).value), 0.05f);
    for (int row = 0; row < groupZero.settings.size(); ++row)
        QCOMPARE(device->data().group(0)->settings.at(row).value, groupZero.settings.at(row).value);

    // The group box moved to another group without an upload: the table is still group 3's.
    groupSpin->setValue(5);
    typeNewValue(table, 1, "7001");
    // Reset first, as the 3 from the download before would otherwise satisfy the wait below
    // without any box having opened.
    proposed = -1;
    {
        ModalDialogAnswerer answerer;
        answerer.enqueue(code("74"));
        answerer.enqueue([&proposed](QWidget* w) {
            if (auto* spin = w->findChild<QSpinBox*>(QStringLiteral("groupSpin")))
                proposed = spin->value();
            // Only the proposal matters here, so the box is cancelled and 7001 is not written.
            qobject_cast<QDialog*>(w)->reject();
        });
        buttonWithText(view, "Download")->click();
        QTRY_COMPARE(proposed, 3);
    }
}

void TestMainWindowSettings::textsThatAreNoNumberSendNothing()
{
    // Typed key by key with the editor left open, then Return and Download, as an engineer would:
    // each text stays as typed, is refused with its reason, and the device receives nothing.
    connectAndLoad();
    QApplication::setActiveWindow(m_window.data());
    QVERIFY(QTest::qWaitForWindowActive(m_window.data()));
    SimDevice* device = m_device->device();
    SettingViewWidget* view = page()->protectionView();
    upload(view);
    SettingsGroupModel* model = view->settingsModel();
    QTableView* table = view->tableView();
    // The texts with a comma are ambiguous: "1,234" could mean 1234 or 1.234. They must be
    // refused, not read in one of the two ways. Settings are named instead of numbered, and one
    // name may occur several times.
    const struct
    {
        const char* name;
        QString typed;
    } cases[] = { { "EF Delay", QString::fromUtf8("1ю5") }, { "VT Ratio", "1e3" }, { "OC2 Delay", "2x5" },
        { "OC1 Pickup", "1,000" }, { "OC1 Delay", "1,234" }, { "OC1 Delay", "1,250" }, { "VT Ratio", "12,5" } };
    // Cleared once for all cases, so the checks after the loop cover every text that was tried.
    device->clearReceivedRequests();
    for (const auto& c : cases) {
        const int row = rowOf(*model, QString::fromLatin1(c.name));
        QVERIFY2(row >= 0, c.name);
        const QModelIndex cell = model->index(row, 2);
        // Kept to show that Escape brings back exactly what the cell held before the editor
        // opened.
        const QString before = model->data(cell).toString();
        QApplication::setActiveWindow(m_window.data());
        table->scrollTo(cell);
        table->setCurrentIndex(cell);
        table->edit(cell);
        auto* spin = qobject_cast<SettingSpinBox*>(table->indexWidget(cell));
        QVERIFY2(spin, c.name);
        QTRY_VERIFY(spin->hasFocus());
        QTest::keyClick(spin, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(spin, Qt::Key_Delete);
        // QTest::keyClicks() sends characters as Latin-1, which has no "ю", so the typing goes
        // through typeKeys().
        typeKeys(spin, c.typed);
        // The editor must not drop characters while they are typed: without its comma, "1,000"
        // would become a valid 1000.
        QCOMPARE(spin->text(), c.typed);
        QTest::keyClick(spin, Qt::Key_Return);
        QTRY_VERIFY(QToolTip::isVisible());
        QVERIFY2(QToolTip::text().startsWith(QStringLiteral("\"%1\" is not a number.").arg(c.typed)),
            qPrintable(QToolTip::text()));
        // Hides the tip that Return brought up, so that it isn't taken for the one that Download
        // has to show.
        QToolTip::hideText();
        ModalDialogAnswerer answerer;
        // No box is expected. Rejecting any that opens keeps the test from hanging in it, and the
        // check on seen() below then fails.
        answerer.setDefaultAction(ModalDialogAnswerer::reject());
        TipRecorder recorder;
        // A mouse click instead of click(), because the press can also move the focus out of the
        // open editor, as it does for a user.
        QTest::mouseClick(buttonWithText(view, "Download"), Qt::LeftButton);
        // Leaves time for a second tip or an unwanted box to appear before exactly one tip is
        // asked for.
        QTest::qWait(100);
        QCOMPARE(recorder.tips().size(), 1);
        QVERIFY2(recorder.tips().first().startsWith(QStringLiteral("\"%1\" is not a number.").arg(c.typed)),
            qPrintable(recorder.tips().first()));
        QVERIFY2(answerer.seen().isEmpty(), c.name);
        // The refused text stays in the same open editor, where it can be corrected.
        QCOMPARE(table->indexWidget(cell), spin);
        QCOMPARE(spin->text(), c.typed);
        QTest::keyClick(spin, Qt::Key_Escape);
        QTRY_VERIFY(!table->indexWidget(cell));
        QCOMPARE(model->data(cell).toString(), before);
        // The next case waits for a visible tip; one left over from this case would satisfy that
        // wait too early.
        QToolTip::hideText();
    }
    QVERIFY(!model->firstModifiedIndex().isValid());
    QTest::qWait(200);
    QVERIFY(device->receivedRequests("group-select").isEmpty());
    QVERIFY(device->receivedRequests("setting-check").isEmpty());
    QVERIFY(device->receivedRequests("setting-execute").isEmpty());
}

void TestMainWindowSettings::everyOtherTabUploadsAndDeviceDownloadRestarts()
{
    connectAndLoad();
    SimDevice* device = m_device->device();
    QTabWidget* tabs = page()->tabs();
    struct Tab
    {
        SettingViewWidget* view;
        quint8 group;
        const char* name;
    };
    // The number beside each view is the group that its upload has to request and under which the
    // simulated device keeps that tab's settings.
    const Tab others[] = { { page()->deviceView(), 0x63, "device" }, { page()->systemView(), 0x62, "system" },
        { page()->ledView(), 0x5A, "led" }, { page()->factoryView(), 0x61, "factory" } };
    for (const Tab& tab : others) {
        ModalDialogAnswerer answerer;
        // Queued before the tab is selected, since the password box opens on the switch itself.
        if (tab.view == page()->factoryView())
            answerer.enqueue(code("31")); // the second password guards the factory tab
        tabs->setCurrentWidget(tab.view);
        QTRY_COMPARE(tabs->currentWidget(), static_cast<QWidget*>(tab.view));
        // Makes first() below the request of this tab and not that of the tab before.
        device->clearReceivedRequests();
        upload(tab.view);
        // The byte at index 14 of the request carries the group, for example 0x63 for the device
        // tab.
        QCOMPARE(device->receivedRequests("group-select").first().at(14), char(tab.group));
        QCOMPARE(tab.view->settingsModel()->rowCount(), device->data().group(tab.group)->settings.size());
        screenshot(m_window.data(), shot(QStringLiteral("%1_uploaded").arg(tab.name)));
    }

    // The device settings: written without a group question, then the planned restart.
    tabs->setCurrentWidget(page()->deviceView());
    SettingViewWidget* view = page()->deviceView();
    upload(view);
    view->settingsModel()->setData(view->settingsModel()->index(3, 2), 30, Qt::EditRole);
    // The active group as read before the restart: the device may hold another one afterwards.
    QSpinBox* activeGroup = nullptr;
    for (QSpinBox* spin : page()->protectionView()->findChildren<QSpinBox*>()) {
        if (spin->minimum() == -1)
            activeGroup = spin;
    }
    QVERIFY(activeGroup);
    // A known value other than -1, so that the -1 found after the reconnection shows that the box
    // was reset.
    activeGroup->setValue(0);
    QSignalSpy links(m_device.data(), &SimDeviceHost::mainLinkChanged);
    QSignalSpy loading(page(), &SettingsWidget::loading);
    // Counts the loading signals recorded up to the moment of the call, so the same function
    // serves during the result box and again at the end.
    auto restartNotices = [&loading] {
        int count = 0;
        for (const QList<QVariant>& args : qAsConst(loading))
            count += args.at(0).toString() == QLatin1String("Restarting...") ? 1 : 0;
        return count;
    };
    // Stays at -1 if the action never runs, which sets that case apart from a box seen with 0
    // notices.
    int noticesDuringTheBox = -1;
    ModalDialogAnswerer answerer;
    answerer.enqueue(code("74"));
    // With no group question in this download, the second box is the result, and the count is
    // taken while it is still open.
    answerer.enqueue([&](QWidget* w) {
        noticesDuringTheBox = restartNotices();
        qobject_cast<QDialog*>(w)->accept();
    });
    answerer.setDefaultAction(ModalDialogAnswerer::accept());
    QElapsedTimer clock;
    buttonWithText(view, "Download")->click();
    QTRY_VERIFY_WITH_TIMEOUT(answerer.anySeen("Download", "Download successful"), kConnectMs);
    // Started once the result is known and not at the click, so the time of the writes isn't
    // counted as part of the restart.
    clock.start();
    // The break has to be seen first; otherwise the wait for the reconnection would be met at once
    // by the old link.
    QTRY_VERIFY_WITH_TIMEOUT(!m_window->isConnected(), kConnectMs);
    QCOMPARE(device->data().group(0x63)->settings.at(3).value, 30.0);
    QTRY_VERIFY_WITH_TIMEOUT(m_window->isConnected(), 60000);
    // A lower limit: a reconnection sooner than 14 seconds would mean that the window did not wait
    // for the device's restart.
    QVERIFY2(clock.elapsed() >= 14000, qPrintable(QString::number(clock.elapsed())));
    QVERIFY(!answerer.anySeen("Disconnected", "reconnection")); // planned, not a lost link
    // The result box is read first; the restart notice follows it.
    QCOMPARE(noticesDuringTheBox, 0);
    QCOMPARE(restartNotices(), 1);
    QCOMPARE(activeGroup->value(), -1);
    QTRY_COMPARE_WITH_TIMEOUT(stateLabel(*m_window)->text(), kIdentity, kConnectMs);
    // After the reconnection the tab starts empty; an upload reads the written value.
    QCOMPARE(view->settingsModel()->rowCount(), 0);
    // The page is filled again from a newly loaded configuration, so its five tabs are waited for
    // before one of them is selected.
    QTRY_VERIFY_WITH_TIMEOUT(page()->tabTitles().size() == 5, kLoadMs);
    tabs->setCurrentWidget(view);
    upload(view, &answerer);
    // The table was empty after the reconnection, so this 30 comes from the device and not from
    // the earlier edit.
    QCOMPARE(
        view->settingsModel()->data(view->settingsModel()->index(3, 1), Qt::DisplayRole).toString(), QString("30"));
}

QTEST_MAIN(TestMainWindowSettings)
#include "tst_mainwindowsettings.moc"
