// Every route into a setting's editor through the real main window against the simulated device:
// sequences of keys, steps, wheel notches, step-button clicks and focus moves in the C and German
// locales, then Download; the device must receive exactly the numbers the editors last showed, and
// nothing for a text that is no number. Upload with edits not downloaded asks first and sends nothing
// when the edits are kept.
#include "support/windowprobe.h"

#include "device/deviceconfiguration.h"
#include "mainwindow/mainwindow.h"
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
#include "support/testappfolder.h"

#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QToolButton>
#include <QToolTip>
#include <QtTest>

#include <cmath>

using namespace WindowProbe;
using EditorInput::clickStepButton;
using EditorInput::turnWheel;
using EditorInput::typeKeys;
using SettingWriteFixture::wrongWrites;

namespace {
// Serves as both addresses given to listen and as the address the window connects to, so the two
// ends must keep sharing it.
const QString kDeviceAddress = QStringLiteral("127.0.0.2");
// Bounds the uploads and downloads too, not just the connection.
constexpr int kConnectMs = 30000;
constexpr int kLoadMs = 60000;

// One thing the user does in an open editor.
struct Act
{
    // The helpers below fill Act by position, so a new or reordered field must be matched in each
    // of their brace lists.
    enum Kind
    {
        Type, // the text, key by key
        Key, // one key, with its modifiers
        Wheel, // notches over the editor
        Button, // a click on the step button, up when notches > 0
        FocusTable,
        FocusEditor,
    } kind;
    QString text;
    int key = 0;
    int notches = 0;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
    // run compares the editor's whole text with this, except after a key with modifiers or
    // FocusEditor, where it is ignored.
    QString shown; // what the editor must show afterwards
};

// The text goes in at the cursor or over a selection; shown is the complete text expected
// afterwards, not just the part typed.
Act type(const QString& text, const QString& shown)
{
    return { Act::Type, text, 0, 0, Qt::NoModifier, shown };
}
Act key(int k, const QString& shown)
{
    return { Act::Key, QString(), k, 0, Qt::NoModifier, shown };
}
// Leaves the text selected so that a following type() replaces it. The empty shown is not an
// expectation: run skips the check for keys with modifiers.
Act selectAll()
{
    return { Act::Key, QString(), Qt::Key_A, 0, Qt::ControlModifier, QString() };
}
// Positive notches step up, negative ones down: wheel(1) takes 12.25 to 12.26.
Act wheel(int notches, const QString& shown)
{
    return { Act::Wheel, QString(), 0, notches, Qt::NoModifier, shown };
}
// Just the sign of up counts: 1 clicks the upper button once, -1 the lower one. The value travels
// in the notches field.
Act stepButton(int up, const QString& shown)
{
    return { Act::Button, QString(), 0, up, Qt::NoModifier, shown };
}
// Takes the focus away while the editor stays open; shown proves that losing the focus neither
// closed it nor altered its text.
Act focusTable(const QString& shown)
{
    return { Act::FocusTable, QString(), 0, 0, Qt::NoModifier, shown };
}
Act focusEditor()
{
    return { Act::FocusEditor, QString(), 0, 0, Qt::NoModifier, QString() };
}

// A sequence on one row, ended with Return (the number it then holds) or Escape (number NaN: the
// row keeps its value).
struct Sequence
{
    QString name;
    QList<Act> acts;
    // Compared exactly, without tolerance, with the number read from the editor and the one the
    // model holds.
    double number;
};

// An answer for a dialog that wants a code: types the text, then presses the button named
// okButton.
ModalDialogAnswerer::Action code(const char* text)
{
    return ModalDialogAnswerer::typeAndClick(QString::fromLatin1(text), QStringLiteral("okButton"));
}
} // namespace

// Lets QList<Sequence> travel through the test table as a QVariant. It has to stand at global
// scope, outside the unnamed namespace, and before the first addColumn or QFETCH that uses the
// type.
Q_DECLARE_METATYPE(Sequence)

class TestMainWindowSettingRoutes : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void sequencesReachTheDeviceAsShown_data();
    void sequencesReachTheDeviceAsShown();
    void uploadKeepsOrDiscardsTheEdits();

private:
    void connectAndLoad();
    // Looked up at each call because each test function builds a new window; valid only after
    // connectAndLoad.
    SettingsWidget* page() { return m_window->findChild<SettingsWidget*>(); }
    void upload(SettingViewWidget* view);
    // Runs the acts in the row's editor, checking what it shows after each, then ends it.
    void run(QTableView* table, int row, const Sequence& sequence);

    // Made once in initTestCase and kept for all the tests, while window and device are replaced
    // for each. Members are destroyed in reverse order, so the folder outlasts both.
    QScopedPointer<TestAppFolder> m_folder;
    QScopedPointer<MainWindow> m_window;
    QScopedPointer<SimDeviceHost> m_device;
};

// A failure here makes Qt Test skip the test functions, so a missing template workbook is reported
// once and not as a string of connection errors.
void TestMainWindowSettingRoutes::initTestCase()
{
    QLocale::setDefault(QLocale::c());
    QVERIFY(startWindowTestFolder(m_folder));
    QVERIFY2(simTemplatesPresent(), "the simulated device's template workbook is missing");
}

// Qt Test calls this after each data row, also a failed one, so nothing leaks into the next. The
// window goes first, so none is left to react when the device's link drops.
void TestMainWindowSettingRoutes::cleanup()
{
    m_window.reset();
    m_device.reset();
    // The German row changes the default locale of the whole process.
    QLocale::setDefault(QLocale::c());
    // Tooltips belong to the application and not to the window, so one still showing would outlive
    // it.
    QToolTip::hideText();
}

// Leaves a connected English window on the settings page with the configuration loaded. The device
// has to listen before the window connects. English matters because the tests find buttons and
// messages by their English texts.
void TestMainWindowSettingRoutes::connectAndLoad()
{
    QVERIFY(showEnglishWindow(m_window));
    m_device.reset(new SimDeviceHost(simDefaultDevice()));
    QString error;
    QSignalSpy ready(deviceConfiguration(*m_window), &DeviceConfiguration::deviceConfigurationReady);
    QVERIFY2(m_device->listen(QHostAddress(kDeviceAddress), QHostAddress(kDeviceAddress), &error), qPrintable(error));
    connectOverEthernet(*m_window, kDeviceAddress);
    QTRY_VERIFY_WITH_TIMEOUT(m_window->isConnected(), kConnectMs);
    QVERIFY(ready.wait(kLoadMs));
    navigationButton(*m_window, "settings")->click();
    // A widget has keyboard focus only in the active window, and run waits for hasFocus() on the
    // editor.
    QApplication::setActiveWindow(m_window.data());
    QVERIFY(QTest::qWaitForWindowActive(m_window.data()));
}

// Accepts whatever dialog appears, so a question about pending edits would be answered yes as
// well. It returns only once Download is enabled, which the tests need next.
void TestMainWindowSettingRoutes::upload(SettingViewWidget* view)
{
    ModalDialogAnswerer answerer;
    answerer.setDefaultAction(ModalDialogAnswerer::accept());
    buttonWithText(view, "Upload")->click();
    QTRY_VERIFY_WITH_TIMEOUT(answerer.anySeen("Upload", "Upload successful"), kConnectMs);
    QTRY_VERIFY(buttonWithText(view, "Download")->isEnabled());
}

// Opens the editor on the value column, plays the acts, then commits or cancels and waits for the
// editor to close. A failed check returns from this function only, so a caller that goes on must
// ask currentTestFailed().
void TestMainWindowSettingRoutes::run(QTableView* table, int row, const Sequence& sequence)
{
    QApplication::setActiveWindow(table->window());
    table->setFocus();
    const QModelIndex index = table->model()->index(row, 2);
    // Kept as displayed text, to prove after Escape that the row did not change.
    const QString before = table->model()->data(index).toString();
    table->scrollTo(index);
    table->setCurrentIndex(index);
    table->edit(index);
    auto* spin = qobject_cast<SettingSpinBox*>(table->indexWidget(index));
    QVERIFY2(spin, qPrintable(sequence.name));
    QTRY_VERIFY(spin->hasFocus());
    // Empties the editor first, so the texts expected after each act do not depend on the value
    // the row had.
    QTest::keyClick(spin, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(spin, Qt::Key_Delete);
    for (int i = 0; i < sequence.acts.size(); ++i) {
        const Act& act = sequence.acts.at(i);
        switch (act.kind) {
        case Act::Type:
            typeKeys(spin, act.text);
            break;
        case Act::Key:
            QTest::keyClick(spin, Qt::Key(act.key), act.modifiers);
            break;
        case Act::Wheel:
            turnWheel(spin, act.notches);
            break;
        case Act::Button:
            clickStepButton(spin, act.notches > 0);
            break;
        case Act::FocusTable:
            // The wait matters: a wheel act that follows must reach an editor without focus, as in
            // the sequence that expects "1,234" to stay.
            table->setFocus();
            QTRY_VERIFY(!spin->hasFocus());
            break;
        case Act::FocusEditor:
            spin->setFocus();
            QTRY_VERIFY(spin->hasFocus());
            break;
        }
        // Lets queued events run first, so that a late change of the text or a late closing of the
        // editor shows up in the checks below.
        QCoreApplication::processEvents();
        // Such a key is a selection here, with no expected text given; comparing would fail
        // against the empty shown.
        if (act.kind == Act::Key && act.modifiers != Qt::NoModifier)
            continue;
        if (act.kind == Act::FocusEditor)
            continue;
        // The very same editor must still be open: Return on a refused text such as "1,5" in the C
        // locale may not close or replace it.
        QCOMPARE(table->indexWidget(index), spin);
        QVERIFY2(spin->text() == act.shown,
            qPrintable(QStringLiteral("%1, act %2: \"%3\"").arg(sequence.name).arg(i).arg(spin->text())));
    }
    // NaN is unequal even to itself, so the Escape case needs isnan and not a comparison.
    if (std::isnan(sequence.number)) {
        QTest::keyClick(spin, Qt::Key_Escape);
        QTRY_VERIFY(!table->indexWidget(index));
        QCOMPARE(table->model()->data(index).toString(), before);
        return;
    }
    bool ok = false;
    // Read in the editor's own locale: "2,49" in German gives 2.49. For "-0" this comparison
    // passes with either sign of zero; the sign is checked in the model below.
    const double shown = SettingSpinBox::readNumber(spin->text(), spin->locale(), &ok);
    QVERIFY2(ok && shown == sequence.number, qPrintable(sequence.name));
    QTest::keyClick(spin, Qt::Key_Return);
    QTRY_VERIFY(!table->indexWidget(index));
    auto* model = qobject_cast<SettingsGroupModel*>(table->model());
    // Table row and position in the settings list are the same number.
    const double held = model->newSettingsGroup().settings().at(row).value();
    // -0.0 == 0.0 is true, so signbit is what proves that "-0" was stored as plain zero.
    QVERIFY2(held == sequence.number && !std::signbit(held), qPrintable(sequence.name));
}

void TestMainWindowSettingRoutes::sequencesReachTheDeviceAsShown_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QList<int>>("rows");
    // Sequence i runs on rows[i], so both lists need the same length, and each number must lie in
    // its row's range. In the C data, Up takes 7.5 to 7.51, PageDown takes ten steps, 12.26 to
    // 12.16, and the delay steps by one, 1234 to 1235.
    QTest::addColumn<QList<Sequence>>("sequences");
    // Marks a sequence ended with Escape; the row keeps its value and is not among the expected
    // edits.
    const double old = qQNaN();
    // Rows of the protection group: 0 OC1 Pickup [0.05, 100], 1 OC1 Delay [0, 60000], 2 OC2 Pickup,
    // 4 EF Pickup [0.02, 20], 5 EF Delay [0, 100] with three decimals, 8 VT Ratio [1, 10000],
    // 9 Char Angle [-180, 180] with one decimal.
    QTest::newRow("C") << "C" << QList<int>({ 0, 2, 4, 5, 1 })
                       << QList<Sequence>({
                              { "comma then Down, then a number stepped",
                                  { type("1,5", "1,5"), key(Qt::Key_Down, "1,5"), key(Qt::Key_Return, "1,5"),
                                      selectAll(), type("7.5", "7.5"), key(Qt::Key_Up, "7.51") },
                                  7.51 },
                              { "letters stepped every way, then Escape",
                                  { type("abc", "abc"), key(Qt::Key_Up, "abc"), key(Qt::Key_PageDown, "abc"),
                                      wheel(1, "abc"), stepButton(1, "abc") },
                                  old },
                              { "x and the wheel, then a number wheeled",
                                  { type("x", "x"), wheel(-1, "x"), stepButton(-1, "x"), selectAll(),
                                      type("12.25", "12.25"), wheel(1, "12.26"), key(Qt::Key_PageDown, "12.16") },
                                  12.16 },
                              { "-0", { type("-0", "-0") }, 0.0 },
                              { "empty, the table's wheel, then a number",
                                  { wheel(1, ""), type("1,234", "1,234"), key(Qt::Key_Return, "1,234"),
                                      focusTable("1,234"), wheel(-1, "1,234"), focusEditor(), selectAll(),
                                      type("1234", "1234"), key(Qt::Key_Up, "1235") },
                                  1235 },
                          });
    // In German the comma is the decimal sign and the point groups digits. "1.000" must be refused
    // rather than taken as 1 or 1000: Return and Up leave it as it is. "2,5" is a number and Down
    // gives "2,49".
    QTest::newRow("de_DE") << "de_DE" << QList<int>({ 8, 0, 9 })
                           << QList<Sequence>({
                                  { "1.000 is no number",
                                      { type("1.000", "1.000"), key(Qt::Key_Return, "1.000"), key(Qt::Key_Up, "1.000"),
                                          selectAll(), type("1000", "1000") },
                                      1000 },
                                  { "decimal comma stepped", { type("2,5", "2,5"), key(Qt::Key_Down, "2,49") }, 2.49 },
                                  { "-0,0", { type("-0,0", "-0,0") }, 0.0 },
                              });
}

void TestMainWindowSettingRoutes::sequencesReachTheDeviceAsShown()
{
    QFETCH(QString, locale);
    QFETCH(QList<int>, rows);
    QFETCH(QList<Sequence>, sequences);
    // The locale the program takes from the system, as if the engineer's system used it.
    QLocale::setDefault(locale == QLatin1String("C") ? QLocale::c() : QLocale(locale));
    // The window is created in here, so the default locale has to be set beforehand for its
    // editors to take it up.
    connectAndLoad();
    SimDevice* device = m_device->device();
    SettingViewWidget* view = page()->protectionView();
    upload(view);
    // A copy, because the download changes the device's own group, and the writes are judged
    // against the values from before.
    const SimSettingGroup uploaded = *device->data().group(0);
    QTableView* table = view->tableView();
    // Expected numbers by row. The C data gives 0: 7.51, 1: 1235, 4: 12.16 and 5: 0; row 2, ended
    // with Escape, is absent.
    QMap<int, double> edits;
    for (int i = 0; i < sequences.size(); ++i) {
        run(table, rows.at(i), sequences.at(i));
        // A failure inside run does not end this function; going on would start the next row with
        // an editor perhaps still open.
        if (QTest::currentTestFailed())
            return;
        if (!std::isnan(sequences.at(i).number))
            edits.insert(rows.at(i), sequences.at(i).number);
    }
    // Drops what the connection and the first upload sent, so the check of the writes sees the
    // download and its read-back alone.
    device->clearReceivedRequests();
    {
        ModalDialogAnswerer answerer;
        // The code answers the first dialog; later ones are simply accepted.
        answerer.enqueue(code("74"));
        answerer.setDefaultAction(ModalDialogAnswerer::accept());
        buttonWithText(view, "Download")->click();
        QTRY_VERIFY_WITH_TIMEOUT(answerer.anySeen("Download", "Download successful"), kConnectMs);
        QTRY_VERIFY_WITH_TIMEOUT(answerer.anySeen("Upload", "Upload successful"), kConnectMs);
        // The read-back after the download asks nothing.
        for (const auto& seen : answerer.seen())
            QVERIFY2(!seen.labels.join(' ').contains("have not been downloaded"), qPrintable(seen.labels.join(' ')));
    }
    // Returns a description of what is wrong with the writes, empty when they match the edits.
    const QString writes = wrongWrites(*device, uploaded, 2, edits);
    QVERIFY2(writes.isEmpty(), qPrintable(writes));
    // Compared in single precision: 7.51 has no exact binary form, so its double and float values
    // differ until both are narrowed.
    for (auto it = edits.cbegin(); it != edits.cend(); ++it)
        QCOMPARE(float(device->data().group(0)->settings.at(it.key()).value), float(it.value()));
}

// Makes two edits, one committed and one still open in an editor, then uploads twice: cancelling
// must leave both untouched and send no read requests, agreeing must replace both with the
// device's values. Neither may write to the device.
void TestMainWindowSettingRoutes::uploadKeepsOrDiscardsTheEdits()
{
    connectAndLoad();
    SimDevice* device = m_device->device();
    SettingViewWidget* view = page()->protectionView();
    upload(view);
    SettingsGroupModel* model = view->settingsModel();
    QTableView* table = view->tableView();
    run(table, 3, { "OC2 Delay", { type("150", "150") }, 150 });
    // An editor left open on a text that is no number counts as an edit too.
    const QModelIndex pickup = model->index(0, 2);
    // Opened by hand because run would end the editor, and this one must stay open during the
    // upload.
    table->setCurrentIndex(pickup);
    table->edit(pickup);
    auto* spin = qobject_cast<SettingSpinBox*>(table->indexWidget(pickup));
    QVERIFY(spin);
    QTRY_VERIFY(spin->hasFocus());
    QTest::keyClick(spin, Qt::Key_A, Qt::ControlModifier);
    // Replaces the selected text. With the C locale that initTestCase and cleanup set, "1,5" is no
    // number.
    typeKeys(spin, "1,5");
    device->clearReceivedRequests();
    {
        ModalDialogAnswerer answerer;
        answerer.enqueue(ModalDialogAnswerer::click(QStringLiteral("cancelButton")));
        // A mouse press can also move the focus off the open editor, as a user's click does;
        // click() would not.
        QTest::mouseClick(buttonWithText(view, "Upload"), Qt::LeftButton);
        // The question counts 2: the committed 150 in row 3 and the unfinished text in row 0.
        QTRY_COMPARE(answerer.seen().size(), 1);
        QVERIFY2(
            answerer.seen().first().labels.join(' ').contains(
                "2 changed values have not been downloaded. Discard them and upload the settings from the device?"),
            qPrintable(answerer.seen().first().labels.join(' ')));
    }
    // Nothing signals that a request was not sent, so a wrongly sent one gets time to arrive
    // before the checks.
    QTest::qWait(200);
    QVERIFY(device->receivedRequests("group-select").isEmpty());
    QVERIFY(device->receivedRequests("setting-name").isEmpty());
    QCOMPARE(model->data(model->index(3, 2)).toString(), QString("150"));
    // Cancelling must keep the same editor with its unfinished text, not just the committed value.
    QCOMPARE(table->indexWidget(pickup), spin);
    QCOMPARE(spin->text(), QString("1,5"));
    {
        ModalDialogAnswerer answerer;
        // Agrees to discard; the default then accepts the message that reports success.
        answerer.enqueue(ModalDialogAnswerer::click(QStringLiteral("okButton")));
        answerer.setDefaultAction(ModalDialogAnswerer::accept());
        QTest::mouseClick(buttonWithText(view, "Upload"), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(answerer.anySeen("Upload", "Upload successful"), kConnectMs);
    }
    QVERIFY(!table->indexWidget(pickup));
    // The device's value is back in place of 150, which was never downloaded.
    QCOMPARE(model->data(model->index(3, 2)).toString(), QString("100"));
    QVERIFY(!model->firstModifiedIndex().isValid());
    // The requests were last cleared before the first click, so these two checks cover the
    // cancelled upload as well as the accepted one.
    QVERIFY(device->receivedRequests("setting-check").isEmpty());
    QVERIFY(device->receivedRequests("setting-execute").isEmpty());
}

QTEST_MAIN(TestMainWindowSettingRoutes)
#include "tst_mainwindowsettingroutes.moc"
