/*
 * Drives the control word editor from outside: settings go into a model, a call on the editor
 * opens a modal dialog, and a callback queued beforehand looks at the grid, double-clicks cells
 * and presses OK or Cancel. The tests then read the new values back from the model. The template
 * tables are global, so init fills them and cleanup clears them around each run. Two bit orders
 * run through the expected numbers: in the BO, LED and COMM tables a cell's row gives its bit,
 * while in the BI, LED1 and extended tables the last column is bit 0.
 */
#include "device/devicetemplate.h"
#include "settings/bicontrolworddialog.h"
#include "settings/checktableview.h"
#include "settings/commoncontrolworddialog.h"
#include "settings/controlwordeditor.h"
#include "settings/leddelegate.h"
#include "settings/settingsgroupmodel.h"
#include "support/modaldialoganswerer.h"
#include "support/tablecells.h"
#include "support/testappfolder.h"
#include "widgets/screenfit.h"

#include <QComboBox>
#include <QHeaderView>
#include <QPushButton>
#include <QScreen>
#include <QtTest>

namespace {

// Makes one bitmask setting. The limit 65535 is a full 16-bit word (0xFFFF), which is why a typed
// 0x1FFFF counts as out of range in the tests below.
Setting word(const QString& desc, const QString& unit, double value)
{
    return Setting(desc, unit, value, 65535, 0, 0, 1, Setting::Bitmask);
}

// Names count from 1 while rows and columns count from 0, so row 16 of the BO table is Relay 17.
QStringList numbered(const QString& stem, int count)
{
    QStringList names;
    for (int i = 0; i < count; ++i)
        names << stem.arg(i + 1);
    return names;
}

// What a test saw of the editor dialog it answered.
struct Seen
{
    QString title;
    QStringList columns;
    QStringList rows;
    QList<QVariant> delegateColours; // per column: the LED colour, or invalid for the icon delegate
    // Set when an LED delegate sits on row 0 as a whole, as in the LED table. The LED1 test looks
    // at the delegates of the columns instead.
    bool ledRowZero = false;
};

// Copies what the dialog shows into plain values, since the dialog has closed by the time the test
// compares them. It must run inside a queued callback, while the dialog is open, and needs a
// dialog that holds a CheckTableView.
Seen look(QWidget* dialog)
{
    Seen seen;
    seen.title = dialog->windowTitle();
    auto* view = dialog->findChild<CheckTableView*>();
    for (int c = 0; c < view->model()->columnCount(); ++c) {
        seen.columns << view->model()->headerData(c, Qt::Horizontal).toString();
        // The cast gives null both for another delegate class and for a column without a delegate
        // of its own, so either one is recorded as an invalid colour.
        auto* led = qobject_cast<LEDDelegate*>(view->itemDelegateForColumn(c));
        seen.delegateColours << (led ? QVariant(led->onColor()) : QVariant());
    }
    for (int r = 0; r < view->model()->rowCount(); ++r)
        seen.rows << view->model()->headerData(r, Qt::Vertical).toString();
    seen.ledRowZero = qobject_cast<LEDDelegate*>(view->itemDelegateForRow(0)) != nullptr;
    return seen;
}

} // namespace

class TestControlWordEditor : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void counts();
    void boTwentyByThree();
    void boCountMismatchOpensNothing();
    void boRowsNotConsecutiveAreRefused();
    void cancelChangesNothing();
    void biEightColumns();
    void ledTableShowsLeds();
    void led1Colours_data();
    void led1Colours();
    void extendedUnits();
    void rowOutsideTableDoesNothing();
    void okWithoutToggleKeepsValues_data();
    void okWithoutToggleKeepsValues();
    void toggleKeepsBitsOutsideTheTable();
    void everySetBitShowsTicked_data();
    void everySetBitShowsTicked();
    void biDialogShowsEveryColumnWithinTheScreen();

private:
    ControlWordEditor* makeEditor(const QList<Setting>& settings);
    TestAppFolder m_folder;
    // Keeps dialogs on the screen once they are framed, as the program does from its start.
    ScreenFit m_screenFit;
    // Root of the objects of one run: the model, the answerer and the editor are given it when
    // they are made, and cleanup deletes nothing else by hand.
    QWidget* m_host = nullptr;
    SettingsGroupModel* m_model = nullptr;
    ModalDialogAnswerer* m_answerer = nullptr;
};

// Runs before each test function and each of its data rows, so a test may add to the global
// template tables or replace their entries without affecting the next one.
void TestControlWordEditor::init()
{
    clearTemplateConfiguration();
    m_host = new QWidget;
    m_model = new SettingsGroupModel(m_host);
    m_answerer = new ModalDialogAnswerer(m_host);
    // A 20 x 3 BO table: Trip may be driven by relays 1 and 3 only.
    G_controlWordColumnHeaders.insert("BO", { "Trip[0005]", "Close", "Alarm" });
    // 20 relays need two 16-bit words per column, so the three BO columns take 6 settings. In this
    // template the BO limits sit on the column headers and the BI limits on the row headers.
    G_controlWordRowHeaders.insert("BO", numbered("Relay %1", 20));
    G_controlWordColumnHeaders.insert(
        "BI", { "Trip", "Close", "Alarm", "Block", "Reset", "Test", "Spare 1", "Spare 2" });
    // The suffix 81 has bits 0 and 7 set, so BI3 may check just the first and the last of the
    // eight columns.
    G_controlWordRowHeaders.insert("BI", { "BI1", "BI2", "BI3 [81]" });
    G_controlWordColumnHeaders.insert("LED", numbered("LED %1", 4));
    G_controlWordRowHeaders.insert("LED", { "Colour", "Latched" });
}

void TestControlWordEditor::cleanup()
{
    delete m_host;
    clearTemplateConfiguration();
}

// Setting i of the list becomes row i of the model, which is why the tests use the same number for
// a clicked row and for the edited setting.
ControlWordEditor* TestControlWordEditor::makeEditor(const QList<Setting>& settings)
{
    SettingsGroup group;
    group.setSettings(settings);
    m_model->setSettingsGroup(group);
    return new ControlWordEditor(m_model, m_host);
}

// Row 0 holds a setting of another unit, so the BO words start at row 1 and a forgotten first-row
// offset would show up. With two words per column, word w of column c is at row 1 + 2 * c + w.
static QList<Setting> boSettings(int count)
{
    QList<Setting> settings { Setting("Current", "A", 1.5, 10, 0, 2, 1, Setting::Float) };
    for (int i = 0; i < count; ++i)
        settings << word(QStringLiteral("BO word %1").arg(i + 1), "BO", 0);
    return settings;
}

void TestControlWordEditor::counts()
{
    ControlWordEditor* editor = makeEditor(boSettings(6));
    QCOMPARE(ControlWordEditor::getControlWordColumnCount("BO"), 3);
    QCOMPARE(ControlWordEditor::getControlWordCountForColumn("BO"), 2);
    QCOMPARE(ControlWordEditor::getControlWordRowCount("BI"), 3);
    QCOMPARE(ControlWordEditor::getControlWordCountForRow("BI"), 1);
    // FUNC has no headers in the template yet, which gives 0. Once its key exists, even with an
    // empty list of rows, the count for a column is 1.
    QCOMPARE(ControlWordEditor::getControlWordColumnCount("FUNC"), 0);
    QCOMPARE(ControlWordEditor::getControlWordCountForColumn("FUNC"), 0);
    G_controlWordRowHeaders.insert("FUNC", {});
    QCOMPARE(ControlWordEditor::getControlWordCountForColumn("FUNC"), 1);
    int first = 0;
    int count = 0;
    QVERIFY(editor->getSettingRangeForUnit("BO", first, count));
    QCOMPARE(first, 1);
    QCOMPARE(count, 6);
    // A unit without settings gives false and overwrites first with -1, so the 1 left from the BO
    // call does not survive.
    QVERIFY(!editor->getSettingRangeForUnit("COMM", first, count));
    QCOMPARE(first, -1);
    QCOMPARE(editor->getSettingRowsForUnit("BO").size(), 6);
    // Row 99 is past the end and is skipped without leaving an empty name.
    QCOMPARE(editor->getSettingRowsName({ 0, 2, 99 }), (QStringList { "Current", "BO word 2" }));
    QVERIFY(editor->isControlWordCountMatch("BO", 6));
    QVERIFY(editor->isControlWordCountMatchForBI("BI", 3));
    // No dialog may have opened so far: a matching count is answered without a message.
    QVERIFY(m_answerer->seen().isEmpty());
    // 0x8003 has bits 0, 1 and 15 set. The set read back below comes from this edited value, not
    // from the loaded one, which was 0.
    m_model->setData(m_model->index(2, 2), 0x8003u);
    QCOMPARE(editor->getCheckedCellIndexForRow({ 2 }).value(2), (QSet<int> { 0, 1, 15 }));
}

void TestControlWordEditor::boTwentyByThree()
{
    QList<Setting> settings = boSettings(6);
    settings[1].setValue(0x0007); // column Trip, word 0: relay 2 is not allowed there, shown and kept
    settings[6].setValue(0x0001); // column Alarm, word 1: row 16
    ControlWordEditor* editor = makeEditor(settings);
    QSet<int> tripBefore;
    Seen seen;
    // The callback is queued before the editor is called, because that call does not return until
    // the dialog has closed. For the same reason the callback may hold references to local
    // variables.
    m_answerer->enqueue([&](QWidget* w) {
        seen = look(w);
        auto* view = w->findChild<CheckTableView*>();
        auto* model = view->model();
        for (int r = 0; r < 3; ++r)
            if (model->index(r, 0).data(Qt::UserRole).toBool())
                tripBefore << r;
        doubleClickCell(view, 17, 1); // bit 1 of word 1 of column Close
        doubleClickCell(view, 4, 0); // not allowed
        w->findChild<QPushButton*>("okButton")->click();
    });
    // The clicked row picks the unit, not a single word: the dialog covers the six BO words from
    // row 1 to row 6.
    editor->onClickNewValueAtRow(4);
    QCOMPARE(seen.title, QStringLiteral("BO Control Word"));
    QCOMPARE(seen.columns, (QStringList { "Trip", "Close", "Alarm" }));
    QCOMPARE(seen.rows.size(), 20);
    QCOMPARE(tripBefore, (QSet<int> { 0, 1, 2 }));
    const QList<Setting> edited = m_model->newSettingsGroup().settings();
    QCOMPARE(edited.at(1).value(), double(0x0007)); // untouched, the disallowed bit with it
    QCOMPARE(edited.at(2).value(), 0.0);
    QCOMPARE(edited.at(3).value(), 0.0);
    QCOMPARE(edited.at(4).value(), double(0x0002)); // firstRow + 3: word 1 of column 1
    QCOMPARE(edited.at(5).value(), 0.0);
    QCOMPARE(edited.at(6).value(), double(0x0001));
    QCOMPARE(edited.at(0).value(), 1.5);
    QCOMPARE(m_model->data(m_model->index(4, 2)).toString(), QStringLiteral("0002"));
    // Rows 1 to 3 come before the toggled word, so this also shows that writing the table back did
    // not mark them as modified.
    QCOMPARE(m_model->firstModifiedIndex(), m_model->index(4, 2));
}

// Five words stand against the 3 x 2 = 6 that the template needs. The one dialog seen is the error
// message, so no editor opened after it.
void TestControlWordEditor::boCountMismatchOpensNothing()
{
    ControlWordEditor* editor = makeEditor(boSettings(5));
    m_answerer->enqueue(ModalDialogAnswerer::click("okButton"));
    editor->onBO();
    QCOMPARE(m_answerer->seen().size(), 1);
    QCOMPARE(m_answerer->seen().at(0).title, QStringLiteral("Error"));
    QVERIFY(m_answerer->seen().at(0).labels.join(' ').contains("The number of control words does not match."));
    QVERIFY(!m_model->firstModifiedIndex().isValid());
    // A key without settings does nothing at all.
    editor->onCOMM();
    QCOMPARE(m_answerer->seen().size(), 1);
}

void TestControlWordEditor::boRowsNotConsecutiveAreRefused()
{
    QList<Setting> settings = boSettings(6);
    // There are still six BO words, so the count matches, but they now stand at rows 1, 2 and 4 to
    // 7. Words are written at the first row plus an offset, so the third one would land on row 3,
    // the Voltage setting. The editor shows an error instead.
    settings.insert(3, Setting("Voltage", "V", 100, 200, 0, 1, 1, Setting::Float));
    ControlWordEditor* editor = makeEditor(settings);
    m_answerer->enqueue(ModalDialogAnswerer::click("okButton"));
    editor->onBO();
    QCOMPARE(m_answerer->seen().size(), 1);
    QCOMPARE(m_answerer->seen().at(0).title, QStringLiteral("Error"));
    QCOMPARE(m_model->newSettingsGroup().settings().at(3).value(), 100.0);
}

void TestControlWordEditor::cancelChangesNothing()
{
    ControlWordEditor* editor = makeEditor(boSettings(6));
    m_answerer->enqueue([](QWidget* w) {
        // A cell is toggled before Cancel, so the test covers a change that is dropped and not
        // just an untouched dialog.
        doubleClickCell(w->findChild<CheckTableView*>(), 5, 1);
        w->findChild<QPushButton*>("cancelButton")->click();
    });
    editor->onBO();
    QCOMPARE(m_answerer->seen().size(), 1);
    QVERIFY(!m_model->firstModifiedIndex().isValid());
}

void TestControlWordEditor::biEightColumns()
{
    // Each input is a row with one word, and column c of the eight is bit 7 - c. 0x13 has bits 0,
    // 1 and 4, so BI2 opens with three ticks. A column belongs to one input at a time: the tick
    // BI1 gets in column 0 (0x80) is taken from BI3, whose 0x81 becomes 0x01.
    QList<Setting> settings { word("BI1 word", "BI", 0), word("BI2 word", "BI", 0x13), word("BI3 word", "BI", 0x81) };
    ControlWordEditor* editor = makeEditor(settings);
    Seen seen;
    QString dialogClass;
    m_answerer->enqueue([&](QWidget* w) {
        seen = look(w);
        dialogClass = QString::fromLatin1(w->metaObject()->className());
        auto* view = w->findChild<CheckTableView*>();
        doubleClickCell(view, 0, 0); // BI1 -> column 0, bit 7
        // Column 3 is bit 4, which the suffix 81 leaves out, so BI3 must not gain 0x10.
        doubleClickCell(view, 2, 3); // not allowed for BI3
        w->findChild<QPushButton*>("okButton")->click();
    });
    editor->onClickNewValueAtRow(1);
    QCOMPARE(dialogClass, QStringLiteral("BIControlWordDialog"));
    QCOMPARE(seen.rows, (QStringList { "BI1", "BI2", "BI3" }));
    QCOMPARE(seen.columns.size(), 8);
    const QList<Setting> edited = m_model->newSettingsGroup().settings();
    QCOMPARE(edited.at(0).value(), double(0x80));
    // An ordinary row with several bits that nobody toggled keeps them all.
    QCOMPARE(edited.at(1).value(), double(0x13));
    // Column 0 went to BI1; BI3 keeps column 7.
    QCOMPARE(edited.at(2).value(), double(0x01));
}

// Each LED is a column with its own word and the row is the bit. A double click at row 1, column 3
// sets bit 1 of the fourth word, giving 0x2, while the third word keeps its 0x1.
void TestControlWordEditor::ledTableShowsLeds()
{
    QList<Setting> settings;
    for (int i = 0; i < 4; ++i)
        settings << word(QStringLiteral("LED word %1").arg(i + 1), "LED", i == 2 ? 0x1 : 0);
    ControlWordEditor* editor = makeEditor(settings);
    Seen seen;
    m_answerer->enqueue([&](QWidget* w) {
        seen = look(w);
        doubleClickCell(w->findChild<CheckTableView*>(), 1, 3);
        w->findChild<QPushButton*>("okButton")->click();
    });
    editor->onLED();
    QCOMPARE(seen.title, QStringLiteral("LED Control Word"));
    QVERIFY(seen.ledRowZero);
    const QList<Setting> edited = m_model->newSettingsGroup().settings();
    QCOMPARE(edited.at(2).value(), double(0x1));
    QCOMPARE(edited.at(3).value(), double(0x2));
}

// Colour names are matched with their case: of these three headers just the first gives a yellow
// LED. The capital Y and the missing colour both come out green.
void TestControlWordEditor::led1Colours_data()
{
    QTest::addColumn<QString>("second");
    QTest::addColumn<bool>("yellow");
    QTest::newRow("yellow") << "Alarm[yellow]" << true;
    QTest::newRow("Yellow, capital Y") << "Alarm[Yellow]" << false;
    QTest::newRow("no colour") << "Alarm" << false;
}

void TestControlWordEditor::led1Colours()
{
    QFETCH(QString, second);
    QFETCH(bool, yellow);
    G_controlWordColumnHeadersForExtended.insert("LED1", { "Run[Green]", second, "Trip" });
    ControlWordEditor* editor
        = makeEditor({ Setting("Current", "A", 1, 2, 0, 0, 1, Setting::Integer), word("LED 1 colours", "LED1", 0x4) });
    Seen seen;
    m_answerer->enqueue([&](QWidget* w) {
        seen = look(w);
        // The last column is bit 0, so with three columns Run is bit 2, the 0x4 already set, and
        // Trip is bit 0. Choosing the first entry for Trip sets bit 0, and the word becomes 0x5.
        doubleClickCell(w->findChild<CheckTableView*>(), 0, 2);
        // A double click on an LED1 cell opens a combo box. Item views put their cell editors
        // under the viewport, so it is searched for there, and its signal is emitted by hand in
        // place of a user's choice.
        auto* combo = w->findChild<CheckTableView*>()->viewport()->findChild<QComboBox*>();
        QVERIFY(combo);
        emit combo->activated(0);
        w->findChild<QPushButton*>("okButton")->click();
    });
    editor->onClickNewValueAtRow(1);
    QCOMPARE(seen.title, QStringLiteral("LED Control Word"));
    // The colour is cut from the header even when its spelling is not matched, as in
    // Alarm[Yellow].
    QCOMPARE(seen.columns, (QStringList { "Run", "Alarm", "Trip" }));
    QCOMPARE(seen.rows, QStringList { "LED 1 colours" });
    QCOMPARE(seen.delegateColours.at(0), QVariant(QColor(Qt::green)));
    QCOMPARE(seen.delegateColours.at(1), QVariant(QColor(yellow ? Qt::yellow : Qt::green)));
    QCOMPARE(m_model->newSettingsGroup().settings().at(1).value(), double(0x5));
}

void TestControlWordEditor::extendedUnits()
{
    G_controlWordColumnHeadersForExtended.insert("LED2", numbered("Bit %1", 4));
    G_controlWordColumnHeadersForExtended.insert("DO5", { "Out A[3]", "Out B" });
    // The two LED2 settings stand at rows 0 and 2 with a DO5 word between them. Unlike the BO
    // table, the summary table accepts rows that are not consecutive, and row 1 of its grid must
    // write to setting 2.
    ControlWordEditor* editor
        = makeEditor({ word("LED2 trip", "LED2", 0x8), word("DO word", "DO5", 0x1), word("LED2 alarm", "LED2", 0x1) });
    Seen seen;
    m_answerer->enqueue([&](QWidget* w) {
        seen = look(w);
        // With four columns, column 1 is bit 3 - 1 = 2, so 0x1 becomes 0x5.
        doubleClickCell(w->findChild<CheckTableView*>(), 1, 1);
        w->findChild<QPushButton*>("okButton")->click();
    });
    // A unit LED2 opens one summary table with every LED2 setting as a row.
    editor->onClickNewValueAtRow(2);
    QCOMPARE(seen.title, QStringLiteral("Control Word"));
    QCOMPARE(seen.rows, (QStringList { "LED2 trip", "LED2 alarm" }));
    QCOMPARE(seen.columns.size(), 4);
    QCOMPARE(m_model->newSettingsGroup().settings().at(2).value(), double(0x5));
    QCOMPARE(m_model->newSettingsGroup().settings().at(0).value(), double(0x8));
    // A unit DO5 opens a one-row table for the clicked setting, headers as stored.
    m_answerer->enqueue([&](QWidget* w) {
        seen = look(w);
        // Column 0 of two is bit 1, so 0x1 becomes 0x3.
        doubleClickCell(w->findChild<CheckTableView*>(), 0, 0);
        w->findChild<QPushButton*>("okButton")->click();
    });
    editor->onClickNewValueAtRow(1);
    QCOMPARE(seen.rows, QStringList { "DO word" });
    QCOMPARE(seen.columns, (QStringList { "Out A[3]", "Out B" }));
    QCOMPARE(m_model->newSettingsGroup().settings().at(1).value(), double(0x3));
}

void TestControlWordEditor::rowOutsideTableDoesNothing()
{
    ControlWordEditor* editor = makeEditor(boSettings(6));
    editor->onClickNewValueAtRow(-1);
    // The seven settings fill rows 0 to 6, so 7 is the first row past the end.
    editor->onClickNewValueAtRow(7);
    editor->onLED1(99);
    editor->onControlWord(99);
    QVERIFY(m_answerer->seen().isEmpty());
}

// The template of every editor kind, as the simulated device's workbook has it, beside the 20 x 3
// BO table (Trip restricted), the BI table (BI3 restricted) and the LED table of init.
static void useEveryKind()
{
    G_controlWordColumnHeaders.insert("FUNC", { "Function" });
    G_controlWordRowHeaders.insert("FUNC", { "OC1", "OC2", "EF", "Reclose", "CB Fail" });
    G_controlWordColumnHeaders.insert("COMM", { "Port 1" });
    G_controlWordRowHeaders.insert("COMM", { "IEC 103", "Modbus", "Time Sync" });
    // These units get column headers and no row headers. Their grid rows are named after the
    // settings' own descriptions.
    G_controlWordColumnHeadersForExtended.insert(
        "LED1", { "Run[Green]", "Alarm[yellow]", "Trip[Red]", "Fault[yellow]" });
    G_controlWordColumnHeadersForExtended.insert("DO1", numbered("Out %1", 8));
    G_controlWordColumnHeadersForExtended.insert("LED2", numbered("Bit %1", 4));
}

// Settings of one unit with the given words, after a setting of another unit.
static QList<Setting> words(const QString& unit, const QList<qint64>& values)
{
    // Because of this setting the first word is at row 1, so the clickedRow values of the data
    // rows start at 1.
    QList<Setting> settings { Setting("Current", "A", 1.5, 10, 0, 2, 1, Setting::Float) };
    for (int i = 0; i < values.size(); ++i)
        settings << word(QStringLiteral("%1 word %2").arg(unit).arg(i + 1), unit, double(values.at(i)));
    return settings;
}

// A snapshot of the new-value column. Text and background are kept beside the stored number, since
// writing the same number again could still change how the cell looks.
struct Shown
{
    QStringList texts;
    QList<QVariant> backgrounds;
    QList<double> values;
    bool operator==(const Shown& other) const
    {
        return texts == other.texts && backgrounds == other.backgrounds && values == other.values;
    }
};

// Pairs each new-value cell with the setting of the same row. It is taken before and after the
// dialog, so the two snapshots line up row by row.
static Shown shown(SettingsGroupModel* model)
{
    Shown s;
    const QList<Setting> settings = model->newSettingsGroup().settings();
    for (int row = 0; row < model->rowCount(); ++row) {
        const QModelIndex cell = model->index(row, SettingsGroupModel::NewValueColumn);
        s.texts << cell.data().toString();
        s.backgrounds << cell.data(Qt::BackgroundRole);
        s.values << settings.at(row).value();
    }
    return s;
}

void TestControlWordEditor::okWithoutToggleKeepsValues_data()
{
    // Each editor kind with words that its grid shows only in part: several bits in an ordinary BI
    // row, bits in cells that cannot be checked, bits beyond the table's rows or columns, a typed
    // value out of range; and the same kind with every bit set, each checkable cell ticked.
    QTest::addColumn<QList<Setting>>("settings");
    QTest::addColumn<int>("clickedRow");
    QTest::addColumn<qint64>("typed"); // typed into the clicked row's new value; -1 for none
    // The typed column is declared as qint64, and QtTest wants that exact type in each data row,
    // so a plain int would fail its check.
    const qint64 none = -1;
    // 0x0180 has bit 7, which is column 0, and bit 8, which has no column. 0x0183 adds bits 0 and
    // 1, of which bit 1 is locked for BI3.
    QTest::newRow("BI") << words("BI", { 0x0003, 0x0180, 0x0183 }) << 1 << none;
    QTest::newRow("BI all bits") << words("BI", { 0xFFFF, 0xFFFF, 0xFFFF }) << 2 << none;
    // Trip holds 0x0007, whose bit 1 is locked, and 0xFFF0, whose bits 4 to 15 would be rows 20 to
    // 31 of a 20-row table. The last word, 0x0010, would be row 20 of Alarm.
    QTest::newRow("BO") << words("BO", { 0x0007, 0xFFF0, 0x8001, 0x0000, 0xFFFF, 0x0010 }) << 3 << none;
    QTest::newRow("BO all bits") << words("BO", QVector<qint64>(6, 0xFFFF).toList()) << 1 << none;
    QTest::newRow("LED") << words("LED", { 0x0003, 0xFFFC, 0x0000, 0x0002 }) << 1 << none;
    QTest::newRow("LED all bits") << words("LED", QVector<qint64>(4, 0xFFFF).toList()) << 4 << none;
    QTest::newRow("FUNC") << words("FUNC", { 0x0013 }) << 1 << none;
    QTest::newRow("FUNC all bits") << words("FUNC", { 0xFFFF }) << 1 << none;
    QTest::newRow("COMM typed 1FFFF, out of range") << words("COMM", { 0x0005 }) << 1 << qint64(0x1FFFF);
    QTest::newRow("COMM all bits") << words("COMM", { 0xFFFF }) << 1 << none;
    // The word is loaded as 0x0005 and then typed over with 0x00F5. Four columns show bits 0 to 3,
    // so bits 4 to 7 are set without being on the grid.
    QTest::newRow("LED1") << words("LED1", { 0x0005 }) << 1 << qint64(0x00F5);
    QTest::newRow("LED1 all bits") << words("LED1", { 0xFFFF }) << 1 << none;
    // Eight columns show bits 4 and 5 of 0x0130, while bit 8 has no column.
    QTest::newRow("single row DO1") << words("DO1", { 0x0130 }) << 1 << none;
    QTest::newRow("single row all bits") << words("DO1", { 0xFFFF }) << 1 << none;
    QTest::newRow("summary LED2") << words("LED2", { 0x0009, 0x00F1 }) << 2 << none;
    QTest::newRow("summary all bits") << words("LED2", { 0xFFFF, 0xFFFF }) << 1 << none;
}

void TestControlWordEditor::okWithoutToggleKeepsValues()
{
    QFETCH(QList<Setting>, settings);
    QFETCH(int, clickedRow);
    QFETCH(qint64, typed);
    useEveryKind();
    ControlWordEditor* editor = makeEditor(settings);
    // Typing comes before the snapshot, so the typed value and its background are part of what OK
    // must leave alone.
    if (typed >= 0)
        m_model->setData(m_model->index(clickedRow, SettingsGroupModel::NewValueColumn), typed);
    const Shown before = shown(m_model);
    // The names of the data rows steer this test: a row loses the tick check if its name no longer
    // contains these words.
    const bool allBits = QString::fromLatin1(QTest::currentDataTag()).contains("all bits");
    int checkable = 0;
    QList<QPoint> unticked;
    m_answerer->enqueue([&](QWidget* w) {
        const QAbstractItemModel* grid = w->findChild<CheckTableView*>()->model();
        for (int r = 0; r < grid->rowCount(); ++r) {
            for (int c = 0; c < grid->columnCount(); ++c) {
                // UserRole + 1 tells whether a cell can be checked, UserRole whether it is ticked.
                // Locked cells are passed over here.
                if (!grid->index(r, c).data(Qt::UserRole + 1).toBool())
                    continue;
                ++checkable;
                if (!grid->index(r, c).data(Qt::UserRole).toBool())
                    unticked << QPoint(c, r);
            }
        }
        w->findChild<QPushButton*>("okButton")->click();
    });
    editor->onClickNewValueAtRow(clickedRow);
    QCOMPARE(m_answerer->seen().size(), 1);
    // Without this, a grid with no checkable cell would pass the tick check with nothing tested.
    QVERIFY(checkable > 0);
    if (allBits)
        QVERIFY2(unticked.isEmpty(),
            qPrintable(QStringLiteral("%1 of %2 cells unticked").arg(unticked.size()).arg(checkable)));
    const Shown after = shown(m_model);
    QCOMPARE(after.texts, before.texts);
    QCOMPARE(after.backgrounds, before.backgrounds);
    QCOMPARE(after.values, before.values);
    // A typed value is itself a modification, so an unmodified model can be expected just where
    // nothing was typed.
    if (typed < 0)
        QVERIFY(!m_model->firstModifiedIndex().isValid());
}

void TestControlWordEditor::toggleKeepsBitsOutsideTheTable()
{
    // A toggle changes its own bit: the bits the grid does not show, or may not change, stay.
    useEveryKind();
    // mid(1) drops the second leading Current setting, which puts COMM at row 1 and BI1 to BI3 at
    // rows 2 to 4.
    ControlWordEditor* editor = makeEditor(words("COMM", { 0x0005 }) + words("BI", { 0x0003, 0x0110, 0x0183 }).mid(1));
    m_model->setData(m_model->index(1, SettingsGroupModel::NewValueColumn), 0x1FFFF);
    m_answerer->enqueue([](QWidget* w) {
        doubleClickCell(w->findChild<CheckTableView*>(), 1, 0); // Modbus off
        w->findChild<QPushButton*>("okButton")->click();
    });
    editor->onCOMM();
    // 0x1FFFF without bit 1 is 0x1FFFD. Bits 3 to 16 have no row in the three-row COMM table and
    // are kept, so the value stays above 65535.
    QCOMPARE(m_model->newSettingsGroup().settings().at(1).value(), double(0x1FFFD));
    QVERIFY(m_model->index(1, SettingsGroupModel::NewValueColumn).data(Qt::BackgroundRole).isValid());
    m_answerer->enqueue([](QWidget* w) {
        auto* view = w->findChild<CheckTableView*>();
        doubleClickCell(view, 0, 0); // BI1 takes Trip alone (from BI3 too): the row is one-hot again
        // BI3 starts as 0x0183, bits 0, 1, 7 and 8. Bit 7 went to BI1 with column 0, and this
        // click on column 7 clears bit 0, which leaves 0x0102.
        doubleClickCell(view, 2, 7); // BI3 drops bit 0
        w->findChild<QPushButton*>("okButton")->click();
    });
    editor->onBI();
    const QList<Setting> edited = m_model->newSettingsGroup().settings();
    QCOMPARE(edited.at(2).value(), double(0x0080));
    QCOMPARE(edited.at(3).value(), double(0x0110)); // BI2 untouched
    // Bit 1 (a column BI3 may not check) and bit 8 (no column) stay.
    QCOMPARE(edited.at(4).value(), double(0x0102));
}

void TestControlWordEditor::everySetBitShowsTicked_data()
{
    // Every editor kind with every bit of its words set; every cell of these tables stands for a bit.
    // BI3 and the BO table's Trip column have cells that cannot be checked.
    QTest::addColumn<QList<Setting>>("settings");
    QTest::addColumn<int>("clickedRow");
    QTest::addColumn<int>("uncheckable");
    // The suffix 81 allows two of BI3's eight cells, so 6 are locked.
    QTest::newRow("BI") << words("BI", { 0xFFFF, 0xFFFF, 0xFFFF }) << 1 << 6;
    // Trip allows two of its 20 rows, so 18 cells are locked.
    QTest::newRow("BO") << words("BO", QVector<qint64>(6, 0xFFFF).toList()) << 1 << 18;
    QTest::newRow("LED") << words("LED", QVector<qint64>(4, 0xFFFF).toList()) << 1 << 0;
    QTest::newRow("FUNC") << words("FUNC", { 0xFFFF }) << 1 << 0;
    QTest::newRow("COMM") << words("COMM", { 0xFFFF }) << 1 << 0;
    QTest::newRow("LED1") << words("LED1", { 0xFFFF }) << 1 << 0;
    QTest::newRow("single row") << words("DO1", { 0xFFFF }) << 1 << 0;
    QTest::newRow("summary") << words("LED2", { 0xFFFF, 0xFFFF }) << 1 << 0;
}

void TestControlWordEditor::everySetBitShowsTicked()
{
    QFETCH(QList<Setting>, settings);
    QFETCH(int, clickedRow);
    QFETCH(int, uncheckable);
    useEveryKind();
    ControlWordEditor* editor = makeEditor(settings);
    int cells = 0;
    int locked = 0;
    QList<QPoint> unticked;
    m_answerer->enqueue([&](QWidget* w) {
        const QAbstractItemModel* grid = w->findChild<CheckTableView*>()->model();
        for (int r = 0; r < grid->rowCount(); ++r) {
            for (int c = 0; c < grid->columnCount(); ++c) {
                ++cells;
                if (!grid->index(r, c).data(Qt::UserRole + 1).toBool())
                    ++locked;
                // Locked cells are asked too: a set bit that the user cannot change must still be
                // seen.
                if (!grid->index(r, c).data(Qt::UserRole).toBool())
                    unticked << QPoint(c, r);
            }
        }
        w->findChild<QPushButton*>("okButton")->click();
    });
    editor->onClickNewValueAtRow(clickedRow);
    QCOMPARE(m_answerer->seen().size(), 1);
    QVERIFY(cells > 0);
    QCOMPARE(locked, uncheckable);
    // The message may be built even when the list is empty. value(0) then gives a default point,
    // where at(0) would assert.
    QVERIFY2(unticked.isEmpty(),
        qPrintable(QStringLiteral("%1 of %2 cells unticked, the first at column %3, row %4")
                       .arg(unticked.size())
                       .arg(cells)
                       .arg(unticked.value(0).x())
                       .arg(unticked.value(0).y())));
    QVERIFY(!m_model->firstModifiedIndex().isValid());
}

void TestControlWordEditor::biDialogShowsEveryColumnWithinTheScreen()
{
    // The simulated device's BI table: 8 inputs, one row without a suffix, BI7 and BI8 set. At the
    // columns' starting width the grid is wider than the dialog's starting 800 pixels.
    G_controlWordColumnHeaders.insert("BI", numbered("BI%1", 8));
    G_controlWordRowHeaders.insert("BI", { "Invert" });
    ControlWordEditor* editor = makeEditor(words("BI", { 0x0003 }));
    QList<int> hidden;
    QList<int> ticked;
    QRect frame;
    QRect area;
    m_answerer->enqueue([&](QWidget* w) {
        // Lets pending layout and move events run first, so that the positions and the frame
        // measured below are settled.
        QCoreApplication::processEvents();
        auto* view = w->findChild<CheckTableView*>();
        for (int c = 0; c < 8; ++c) {
            // A column counts as hidden if either edge is cut off: the left one before 0 or the
            // right one beyond the viewport's width.
            if (view->columnViewportPosition(c) < 0
                || view->columnViewportPosition(c) + view->columnWidth(c) > view->viewport()->width())
                hidden << c;
            if (view->model()->index(0, c).data(Qt::UserRole).toBool())
                ticked << c;
        }
        // frameGeometry includes the title bar and borders, so the whole window, not just its
        // contents, must lie in the screen area that is free for windows.
        frame = w->frameGeometry();
        area = w->screen()->availableGeometry();
        w->findChild<QPushButton*>("okButton")->click();
    });
    editor->onBI();
    // 0x0003 has bits 0 and 1 set. Column c is bit 7 - c, so these are columns 7 and 6, headed BI8
    // and BI7.
    QCOMPARE(ticked, (QList<int> { 6, 7 }));
    QVERIFY2(hidden.isEmpty(), qPrintable(QStringLiteral("%1 columns out of view").arg(hidden.size())));
    QVERIFY2(area.contains(frame),
        qPrintable(QStringLiteral("%1,%2 %3x%4").arg(frame.x()).arg(frame.y()).arg(frame.width()).arg(frame.height())));
    QCOMPARE(m_model->newSettingsGroup().settings().at(1).value(), double(0x0003));
}

QTEST_MAIN(TestControlWordEditor)
#include "tst_controlwordeditor.moc"
