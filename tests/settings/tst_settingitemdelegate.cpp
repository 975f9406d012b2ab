/*
 * Drives the cell editors of the settings table with key, wheel and mouse events and checks what
 * the user sees and what the model gets. A test builds a Table from Setting values, opens the
 * editor of column 2 through the view, types or steps in it, and commits with Return or by moving
 * the focus. It then waits until the index has no widget before it reads the cell back. Option
 * lists come from the global G_nfMaps and number formats from the default QLocale, so init() and
 * cleanup() reset that shared state around each data row.
 */
#include "settingtable.h"

#include "device/devicetemplate.h"
#include "settings/settinghexedit.h"
#include "settings/settingitemdelegate.h"
#include "settings/settingsgroupmodel.h"
#include "settings/settingspinbox.h"
#include "support/editorinput.h"
#include "support/screenshots.h"
#include "support/testappfolder.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTableView>
#include <QToolTip>
#include <QtTest>

#include <limits>

using EditorInput::clickStepButton;
using EditorInput::turnWheel;
using EditorInput::typeKeys;

namespace {

// Keeps every variant the delegate writes, to check its type.
class RecordingModel : public SettingsGroupModel
{
public:
    // Records before the base class sees the value, so a write the model refuses is counted too. A
    // test's own setData() calls land here as well, which is why some tests clear the list before
    // they check the delegate.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override
    {
        written.append(value);
        return SettingsGroupModel::setData(index, value, role);
    }
    // In call order. Empty proves that the editor wrote nothing, which the cell text alone could
    // not show if the same value were written again.
    QList<QVariant> written;
};

// A SettingTable on the recording model, which gives a test the model, the view and the delegate
// as members. Column 2 is the one edited throughout.
struct Table : SettingTable<RecordingModel>
{
    explicit Table(const QList<Setting>& settings)
        : SettingTable(settings, 300)
    {
    }

    // Opens the editor of row's "New Value" as the edit key does and returns it.
    template <typename Editor> Editor* open(int row)
    {
        // The edited row is also made the current one, as it is when a user presses the edit key
        // on it.
        view.setCurrentIndex(model.index(row, 2));
        view.edit(model.index(row, 2));
        // Found by type alone, so this relies on no other editor of that type being open. Null
        // means that the cell opened no such editor, and callers check for it; an editor of
        // another type may still be open then.
        return view.viewport()->findChild<Editor*>();
    }

    // Commits the open editor as Return does.
    void commit(QWidget* editor) { QTest::keyClick(editor, Qt::Key_Return); }

    // The text is what the cell displays, formatted by decimals and locale, while newValue() reads
    // the number from the group the model builds. Tests compare both, because a right text can
    // hide a wrong number.
    QString newValueText(int row) const { return model.data(model.index(row, 2)).toString(); }
    QVariant newValue(int row) const { return model.newSettingsGroup().settings().at(row).value(); }
};

} // namespace

// Qt Test runs the private slots in the order declared. A slot named with _data fills the table
// for the slot of the same name, which then runs once for each row.
class TestSettingItemDelegate : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void spinBoxBounds_data();
    void spinBoxBounds();
    void integerBeyondIntShowsTheBound();
    void floatEditor();
    void enumOptions_data();
    void enumOptions();
    void editAndCommit_data();
    void editAndCommit();
    void typedStaysAsTyped_data();
    void typedStaysAsTyped();
    void typedKeys_data();
    void typedKeys();
    void steps_data();
    void steps();
    void wheelWithoutFocusScrollsTheTable();
    void optionsTypedAndUnknown();
    void bitmaskField();
    void bitmaskKeysThatMoveKeepAText();
    void enumBeyondCapIsSpinBox();
    void decimalCommaLocale();
    void settingFromIndexWithoutModel();
    void buttonHitTest_data();
    void buttonHitTest();
    void buttonIsPainted();
    void screenshots_data();
    void screenshots();

private:
    // A member, so it is set up before the first test runs and lasts until the last one is done.
    TestAppFolder m_folder;
};

// A widget takes the default locale when it is created, so a test that wants another one sets it
// after this and before it builds its Table.
void TestSettingItemDelegate::init()
{
    clearTemplateConfiguration();
    QLocale::setDefault(QLocale::c());
}

// Qt Test calls this after a failed row too. A failing QVERIFY returns from the test at once, so a
// test could not reliably restore the options and the locale itself.
void TestSettingItemDelegate::cleanup()
{
    clearTemplateConfiguration();
    QLocale::setDefault(QLocale::c());
}

// The first two columns are the setting's range and the last two the bounds expected in the editor
// of an Integer setting.
void TestSettingItemDelegate::spinBoxBounds_data()
{
    QTest::addColumn<double>("minimum");
    QTest::addColumn<double>("maximum");
    QTest::addColumn<double>("low");
    QTest::addColumn<double>("high");
    // Cutting the fraction keeps both ends inside the setting's range: -5.7 gives -5 and 5.7 gives
    // 5, where rounding would give -6 and 6, both outside it.
    QTest::newRow("truncated toward zero") << -5.7 << 5.7 << -5.0 << 5.0;
    QTest::newRow("plain") << 0.0 << 65535.0 << 0.0 << 65535.0;
    // This is 2^32 - 1, more than a signed 32-bit int can hold. The bounds stay doubles on the
    // whole way, and a double holds this number exactly.
    QTest::newRow("unsigned 32-bit maximum") << 0.0 << 4294967295.0 << 0.0 << 4294967295.0;
    QTest::newRow("far below int") << -1e12 << 10.0 << -1e12 << 10.0;
    // NaN has no whole number to turn into, so both ends are expected to be 0 and not some
    // arbitrary value.
    QTest::newRow("NaN bounds") << std::numeric_limits<double>::quiet_NaN() << std::numeric_limits<double>::quiet_NaN()
                                << 0.0 << 0.0;
}

void TestSettingItemDelegate::spinBoxBounds()
{
    QFETCH(double, minimum);
    QFETCH(double, maximum);
    QFETCH(double, low);
    QFETCH(double, high);
    Table table({ makeSetting(Setting::Integer, 0, minimum, maximum) });
    auto* spin = table.open<SettingSpinBox>(0);
    QVERIFY(spin);
    QCOMPARE(spin->minimum(), low);
    QCOMPARE(spin->maximum(), high);
}

// Guards the path from setting to editor and back against a detour through int, which ends at
// 2147483647.
void TestSettingItemDelegate::integerBeyondIntShowsTheBound()
{
    // An unsigned 32-bit setting: the editor holds it as it is, and the up key goes no further.
    Table table({ makeSetting(Setting::Integer, 4294967295.0, 0, 4294967295.0) });
    auto* spin = table.open<SettingSpinBox>(0);
    QVERIFY(spin);
    QCOMPARE(spin->text(), QStringLiteral("4294967295"));
    QCOMPARE(spin->value(), 4294967295.0);
    // The value is already at the maximum, so a step up must neither go past it nor wrap round.
    QTest::keyClick(spin, Qt::Key_Up);
    QCOMPARE(spin->text(), QStringLiteral("4294967295"));
    table.commit(spin);
    QTRY_VERIFY(!table.view.indexWidget(table.model.index(0, 2)));
    QCOMPARE(table.newValueText(0), QStringLiteral("4294967295"));
    // Return on an unchanged number must leave the row unmodified: nothing may be rounded on the
    // way through the editor.
    QVERIFY(!table.model.firstModifiedIndex().isValid());
}

// Three decimals give a step of 0.001, one unit in the last digit shown, and pad 1.5 to "1.500".
void TestSettingItemDelegate::floatEditor()
{
    Table table({ makeSetting(Setting::Float, 1.5, 0, 10, 3) });
    auto* spin = table.open<SettingSpinBox>(0);
    QVERIFY(spin);
    QCOMPARE(spin->decimals(), 3);
    QCOMPARE(spin->singleStep(), 0.001);
    QCOMPARE(spin->minimum(), 0.0);
    QCOMPARE(spin->maximum(), 10.0);
    QCOMPARE(spin->value(), 1.5);
    QCOMPARE(spin->text(), QStringLiteral("1.500"));
    // The keys step by the step and stop at the range.
    QTest::keyClick(spin, Qt::Key_Up);
    QCOMPARE(spin->text(), QStringLiteral("1.501"));
    // PageUp is ten steps, here 0.01. From 9.9995 that would pass 10, so the editor has to stop at
    // the maximum.
    spin->setValue(9.9995);
    QTest::keyClick(spin, Qt::Key_PageUp);
    QCOMPARE(spin->text(), QStringLiteral("10.000"));
}

// "nf" is what goes into the option map, "texts" and "numbers" are the labels and item data
// expected in the list. Without a usable entry in the map the options are generated from the
// range.
void TestSettingItemDelegate::enumOptions_data()
{
    QTest::addColumn<QStringList>("nf");
    QTest::addColumn<double>("minimum");
    QTest::addColumn<double>("maximum");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QList<int>>("numbers");
    // An entry counts when it is a whole number, one colon and a name. "x:y:z" has a colon too
    // many, "a:b" no number and "7" no name, so two of the five remain.
    QTest::newRow("option list, malformed skipped") << QStringList { "0:Off", "1:On", "x:y:z", "a:b", "7" } << 0.0
                                                    << 3.0 << QStringList { "0:Off", "1:On" } << QList<int> { 0, 1 };
    QTest::newRow("generated from range")
        << QStringList() << 0.0 << 3.0 << QStringList { "0:0", "1:1", "2:2", "3:3" } << QList<int> { 0, 1, 2, 3 };
    // The fractional ends are cut toward zero as for the integer editor: -1.5 to 1.5 gives -1, 0
    // and 1.
    QTest::newRow("generated, fractional range")
        << QStringList() << -1.5 << 1.5 << QStringList { "-1:-1", "0:0", "1:1" } << QList<int> { -1, 0, 1 };
    QTest::newRow("empty list falls back to the range")
        << QStringList { "" } << 1.0 << 2.0 << QStringList { "1:1", "2:2" } << QList<int> { 1, 2 };
    // With the minimum 3 above the maximum 2 there is nothing to generate. The cell still opens a
    // combo box, with no entries.
    QTest::newRow("empty range") << QStringList() << 3.0 << 2.0 << QStringList() << QList<int>();
}

void TestSettingItemDelegate::enumOptions()
{
    QFETCH(QStringList, nf);
    QFETCH(double, minimum);
    QFETCH(double, maximum);
    QFETCH(QStringList, texts);
    QFETCH(QList<int>, numbers);
    // Two different cases: a row with an empty "nf" leaves NF1 out of the map, while the row with
    // the single blank entry puts NF1 in with an empty list. Both must end up with options from
    // the range.
    if (!nf.isEmpty())
        G_nfMaps.insert("NF1", nf == QStringList { "" } ? QStringList() : nf);
    Table table({ makeSetting(Setting::EnumType, 1, minimum, maximum, 0, "NF1") });
    auto* combo = table.open<QComboBox>(0);
    QVERIFY(combo);
    QStringList gotTexts;
    QList<int> gotNumbers;
    for (int i = 0; i < combo->count(); ++i) {
        gotTexts << combo->itemText(i);
        gotNumbers << combo->itemData(i).toInt();
        // toInt() would also convert a text such as "1", so the type is checked apart from the
        // number.
        QCOMPARE(combo->itemData(i).userType(), int(QMetaType::Int));
    }
    QCOMPARE(gotTexts, texts);
    QCOMPARE(gotNumbers, numbers);
    // The popup must be as wide as its longest label plus 40 pixels. Without options the widest
    // stays 0 and the expected width is 40.
    int widest = 0;
    for (const QString& text : texts)
        widest = qMax(widest, QFontMetrics(combo->font()).horizontalAdvance(text));
    QCOMPARE(combo->view()->minimumWidth(), widest + 40);
}

// "shown" is the editor's text on opening, "text" and "stored" are the cell's text and number
// after the commit. "storedType" is the type of the variant handed to the model: double for a
// float, int for an integer, unsigned int for a bitmask.
void TestSettingItemDelegate::editAndCommit_data()
{
    QTest::addColumn<Setting>("setting");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("stored");
    QTest::addColumn<int>("storedType");
    QTest::newRow("float") << makeSetting(Setting::Float, 1.25, 0, 10, 2) << "1.25"
                           << "1.5"
                           << "1.50" << 1.5 << int(QMetaType::Double);
    // 99 is above the maximum of 10 and is still written as it is. The editor does not clamp; the
    // model marks the value.
    QTest::newRow("float out of range stays") << makeSetting(Setting::Float, 1.25, 0, 10, 2) << "1.25"
                                              << "99"
                                              << "99.00" << 99.0 << int(QMetaType::Double);
    QTest::newRow("integer") << makeSetting(Setting::Integer, 200, 0, 65535) << "200"
                             << "300"
                             << "300" << 300.0 << int(QMetaType::Int);
    // The cell shows a word in upper case with at least four digits, so "ff" becomes "00FF", which
    // is 255.
    QTest::newRow("bitmask lower case") << makeSetting(Setting::Bitmask, 0, 0, 65535, 0, "BO") << "0000"
                                        << "ff"
                                        << "00FF" << 255.0 << int(QMetaType::UInt);
    // 0x12345 is 74565, above the maximum of 65535. All five digits must survive, and none may be
    // cut to fit the four-digit field.
    QTest::newRow("bitmask fifth digit stays") << makeSetting(Setting::Bitmask, 0, 0, 65535, 0, "BO") << "0000"
                                               << "12345"
                                               << "12345" << double(0x12345) << int(QMetaType::UInt);
}

void TestSettingItemDelegate::editAndCommit()
{
    QFETCH(Setting, setting);
    QFETCH(QString, shown);
    QFETCH(QString, typed);
    QFETCH(QString, text);
    QFETCH(double, stored);
    QFETCH(int, storedType);
    Table table({ setting });
    QWidget* editor = table.open<QWidget>(0);
    QVERIFY(editor);
    // The first call proves merely that the viewport has some child widget, since QWidget matches
    // anything. The editor itself is the widget the view holds for this index.
    editor = table.view.indexWidget(table.model.index(0, 2));
    QVERIFY(editor);
    // An editor can be a line edit itself or hold one inside; the same test covers both.
    QLineEdit* line = qobject_cast<QLineEdit*>(editor);
    if (!line)
        line = editor->findChild<QLineEdit*>();
    QVERIFY(line);
    QCOMPARE(line->text(), shown);
    line->selectAll();
    QTest::keyClick(line, Qt::Key_Delete);
    QTest::keyClicks(line, typed);
    table.commit(editor);
    // The editor may close only after the event loop has run. Reading the cell before that could
    // still find the old value.
    QTRY_VERIFY(!table.view.indexWidget(table.model.index(0, 2)));
    QCOMPARE(table.newValueText(0), text);
    QCOMPARE(table.newValue(0).toDouble(), stored);
    // One commit is one write. A second one, for instance from the focus leaving as the editor
    // closes, would show up here.
    QCOMPARE(table.model.written.size(), 1);
    QCOMPARE(table.model.written.at(0).userType(), storedType);
}

void TestSettingItemDelegate::typedStaysAsTyped_data()
{
    QTest::addColumn<Setting>("setting");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("byFocus"); // leaving the editor instead of Return
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("stored");
    QTest::addColumn<QColor>("colour");
    // Red marks a value the table counts as invalid, yellow a changed value that is valid.
    const QColor red(Qt::red);
    const QColor yellow(Qt::yellow);
    const Setting delay = makeSetting(Setting::Integer, 300, 0, 60000);
    const Setting oc2 = makeSetting(Setting::Float, 10, 0.05, 100, 2);
    const Setting ef = makeSetting(Setting::Float, 0.5, 0.02, 20, 2);
    QTest::newRow("integer above the maximum") << delay << "70000" << false << "70000" << 70000.0 << red;
    QTest::newRow("integer below the minimum") << delay << "-5" << false << "-5" << -5.0 << red;
    // 12.5 lies within 0 to 60000 but is no whole number. It is kept and marked, not rounded to 12
    // or 13.
    QTest::newRow("integer with a fraction") << delay << "12.5" << false << "12.5" << 12.5 << red;
    QTest::newRow("integer in range") << delay << "59999" << false << "59999" << 59999.0 << yellow;
    QTest::newRow("float above the maximum") << oc2 << "150" << false << "150.00" << 150.0 << red;
    QTest::newRow("float below the minimum, left") << ef << "0.01" << true << "0.01" << 0.01 << red;
    // With two decimals the step is 0.01, so 0.123 falls between 0.12 and 0.13. The cell shows the
    // third digit although the setting has two, since a rounded text would hide why it is red.
    QTest::newRow("float off the step") << ef << "0.123" << false << "0.123" << 0.123 << red;
    QTest::newRow("float off the step, left") << oc2 << "99.999" << true << "99.999" << 99.999 << red;
    // 0.02 is exactly the minimum: the ends of the range belong to it.
    QTest::newRow("float on the step") << ef << "0.02" << false << "0.02" << 0.02 << yellow;
    const Setting wide = makeSetting(Setting::EnumType, 7, 0, 99999999, 0, "NF5"); // a number editor, no list
    QTest::newRow("wide option range, in range") << wide << "123456" << false << "123456" << 123456.0 << yellow;
    QTest::newRow("wide option range, fraction") << wide << "12.5" << false << "12.5" << 12.5 << red;
    // Zeros at the end are no extra precision. "12.500" is 12.5, fits the step of 0.01 and is
    // shown with the usual two decimals.
    QTest::newRow("float, trailing zeros") << oc2 << "12.500" << false << "12.50" << 12.5 << yellow;
}

void TestSettingItemDelegate::typedStaysAsTyped()
{
    // Typed key by key into the editor the table opens, then Return or a click elsewhere: the cell
    // shows every digit typed, red where the device would refuse it, never another number.
    QFETCH(Setting, setting);
    QFETCH(QString, typed);
    QFETCH(bool, byFocus);
    QFETCH(QString, text);
    QFETCH(double, stored);
    QFETCH(QColor, colour);
    Table table({ setting });
    // Focus needs an active window. Without this the hasFocus() wait below could fail, and moving
    // the focus away would tell nothing.
    QApplication::setActiveWindow(&table.view);
    QVERIFY(QTest::qWaitForWindowActive(&table.view));
    auto* spin = table.open<SettingSpinBox>(0);
    QVERIFY(spin);
    QTRY_VERIFY(spin->hasFocus());
    QTest::keyClick(spin, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(spin, Qt::Key_Delete);
    QTest::keyClicks(spin, typed);
    // Checked before the commit as well, so that a key swallowed or changed by the editor is told
    // apart from a change made on writing.
    QCOMPARE(spin->text(), typed);
    // Leaving the editor with a readable number commits it just as Return does.
    if (byFocus)
        table.view.setFocus();
    else
        table.commit(spin);
    QTRY_VERIFY(!table.view.indexWidget(table.model.index(0, 2)));
    QCOMPARE(table.newValueText(0), text);
    QCOMPARE(table.newValue(0).toDouble(), stored);
    QCOMPARE(table.model.data(table.model.index(0, 2), Qt::BackgroundRole).value<QColor>(), colour);
    // The colour and the search for the first invalid cell must agree, or a red cell could be
    // passed over.
    QCOMPARE(table.model.firstInvalidIndex().isValid(), colour == QColor(Qt::red));
    // Opened again, the editor holds the same text.
    spin = table.open<SettingSpinBox>(0);
    QVERIFY(spin);
    QCOMPARE(spin->text(), text);
}

// The same texts run in four locales, because the meaning of a point or a comma changes with them.
// A separator that could group thousands is refused and never guessed at.
void TestSettingItemDelegate::typedKeys_data()
{
    // Typed key by key, as a keyboard sends them (a Cyrillic letter where the Russian layout puts it
    // on the point key), then Return. number NaN: the text is no number and must stay as typed.
    QTest::addColumn<QString>("locale");
    QTest::addColumn<Setting>("setting");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<double>("number");
    QTest::addColumn<QString>("shown");
    // A marker in the "number" column, not a value to store. The test asks std::isnan(), since NaN
    // never compares equal to itself.
    const double no = qQNaN();
    const Setting delay = makeSetting(Setting::Integer, 300, 0, 60000); // OC1 Delay
    const Setting ratio = makeSetting(Setting::Integer, 100, 1, 9999); // VT Ratio
    const Setting pickup = makeSetting(Setting::Float, 5, 0.05, 100, 2); // OC1 Pickup
    const Setting ef = makeSetting(Setting::Float, 0.5, 0, 100, 3); // EF Delay
    for (const char* locale : { "en_US", "ru_RU", "de_DE", "fr_FR" }) {
        const bool ru = QByteArray(locale) == "ru_RU";
        const bool de = QByteArray(locale) == "de_DE";
        const bool fr = QByteArray(locale) == "fr_FR";
        const bool comma = ru || de || fr;
        // Puts the locale in front of the row name, which keeps names apart across the four
        // passes. newRow() copies the name, so the temporary string may go.
        auto row = [locale](const char* name) -> QTestData& {
            return QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(locale, name)));
        };
        row("1\u044E5") << locale << ef << QStringLiteral("1\u044E5") << no << QString();
        // Common number parsers read this as 1000. Here an exponent is no number.
        row("exponent") << locale << ratio << "1e3" << no << QString();
        row("letter inside") << locale << ef << "2x5" << no << QString();
        row("two points") << locale << ef << "1.2.5" << no << QString();
        // No locale here may read this: the comma groups thousands in English, and in the others
        // it is the decimal point, so that the point after it is one too many.
        row("point and comma") << locale << pickup << "1,000.5" << no << QString();
        row("space inside") << locale << delay << "1 000" << no << QString();
        row("apostrophe") << locale << delay << "1'000" << no << QString();
        row("narrow no-break space") << locale << delay << QStringLiteral("1\u202F000") << no << QString();
        // A sign is part of a number. -5 is below the minimum of 0, but range is a matter for the
        // model, so the text is accepted.
        row("negative") << locale << delay << "-5" << -5.0 << "-5";
        // Zero without its sign: the device would get a float with only the sign bit set.
        row("-0") << locale << pickup << "-0" << 0.0 << (comma ? "0,00" : "0.00");
        row("-0.0") << locale << ef << (comma ? "-0,0" : "-0.0") << 0.0 << (comma ? "0,000" : "0.000");
        if (de) {
            // The point groups thousands here: it is no decimal point either, and "1.000" is no number.
            row("1.000") << locale << ratio << "1.000" << no << QString();
            // Taken as a group separator the point would make this 15, as a decimal point 1.5.
            // Refusing it avoids a number ten times too large.
            row("point") << locale << ef << "1.5" << no << QString();
            row("1,5") << locale << ef << "1,5" << 1.5 << "1,500";
            row("1.234,5") << locale << pickup << "1.234,5" << no << QString();
        } else {
            // In Russian and French the point is read as a decimal point as well, and the cell
            // then shows the locale's comma: "1.5" becomes "1,500".
            row("point") << locale << ef << "1.5" << 1.5 << (comma ? "1,500" : "1.500");
        }
        if (fr) {
            row("1,5") << locale << ef << "1,5" << 1.5 << "1,500";
            // The character is asked of QLocale, since it depends on Qt's locale data. The text is
            // a 1, that separator and three zeros.
            row("group separator")
                << locale << delay
                << QString(QLocale(QLocale::French, QLocale::France).groupSeparator()).prepend('1').append("000") << no
                << QString();
        } else if (de) {
            // The comma is the decimal point, so this is 1.25 and not 1250, even in an integer
            // setting. The cell shows the fraction instead of cutting it to 1.
            row("1,250") << locale << delay << "1,250" << 1.25 << "1,25";
        } else if (ru) {
            // The comma is the decimal point, and only that.
            row("1,000") << locale << pickup << "1,000" << 1.0 << "1,00";
            row("1,250") << locale << delay << "1,250" << 1.25 << "1,25";
            row("12,5") << locale << ratio << "12,5" << 12.5 << "12,5";
            // U+00A0 is the no-break space. Text pasted from elsewhere often has it between
            // thousands.
            row("group separator") << locale << delay << QStringLiteral("1\u00A0000") << no << QString();
        } else {
            // The comma would be a group separator: never read.
            row("1,000") << locale << pickup << "1,000" << no << QString();
            // Neither 1234 nor 1.234: with two possible readings that differ a thousandfold, the
            // text counts as no number.
            row("1,234") << locale << delay << "1,234" << no << QString();
            row("1,250") << locale << delay << "1,250" << no << QString();
            row("12,5") << locale << ratio << "12,5" << no << QString();
        }
    }
}

void TestSettingItemDelegate::typedKeys()
{
    QFETCH(QString, locale);
    QFETCH(Setting, setting);
    QFETCH(QString, typed);
    QFETCH(double, number);
    QFETCH(QString, shown);
    // This has to come before the Table, so that the cell text and the editor both use the row's
    // locale.
    QLocale::setDefault(QLocale(locale));
    Table table({ setting });
    QApplication::setActiveWindow(&table.view);
    QVERIFY(QTest::qWaitForWindowActive(&table.view));
    const QString before = table.newValueText(0);
    auto* spin = table.open<SettingSpinBox>(0);
    QVERIFY(spin);
    QTRY_VERIFY(spin->hasFocus());
    QTest::keyClick(spin, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(spin, Qt::Key_Delete);
    // Not QTest::keyClicks(), which passes its text through Latin-1: some rows hold U+044E or
    // U+202F.
    typeKeys(spin, typed);
    // No key vanished.
    QCOMPARE(spin->text(), typed);
    table.commit(spin);
    if (!std::isnan(number)) {
        QTRY_VERIFY(!table.view.indexWidget(table.model.index(0, 2)));
        QCOMPARE(table.newValue(0).toDouble(), number);
        // -0.0 compares equal to 0.0, so the check above lets it pass; the sign bit has to be
        // asked for.
        if (number == 0)
            QVERIFY(!std::signbit(table.newValue(0).toDouble()));
        QCOMPARE(table.newValueText(0), shown);
        return;
    }
    // Not a number: the editor stays open with the text as typed and says what it takes; nothing is
    // written, not even when the focus leaves it.
    QVERIFY(!spin->hasValue());
    // Return must not have closed the editor; a closed one would have dropped the text with no
    // word to the user.
    QVERIFY(table.view.indexWidget(table.model.index(0, 2)));
    QTRY_VERIFY(QToolTip::isVisible());
    // Formatted by the editor itself, so that the expected range has the same decimals and
    // separator as the tip.
    const QString range = QStringLiteral("[%1, %2]")
                              .arg(spin->textFromValue(setting.minimum()), spin->textFromValue(setting.maximum()));
    QCOMPARE(QToolTip::text(), QStringLiteral("\"%1\" is not a number. Enter a number in %2.").arg(typed, range));
    table.view.setFocus();
    // There is no event to wait for when nothing should happen. The short wait gives a delayed
    // commit or close the time to show itself.
    QTest::qWait(20);
    QCOMPARE(table.view.indexWidget(table.model.index(0, 2)), spin);
    QCOMPARE(spin->text(), typed);
    QVERIFY(table.model.written.isEmpty());
    QCOMPARE(table.newValueText(0), before);
    // Escape gives it up, the cell as it was.
    spin->setFocus();
    // Escape goes to the editor, so the focus, which the step above moved to the table, has to be
    // back in it first.
    QTest::keyClick(spin, Qt::Key_Escape);
    QTRY_VERIFY(!table.view.indexWidget(table.model.index(0, 2)));
    QVERIFY(table.model.written.isEmpty());
    QCOMPARE(table.newValueText(0), before);
    // The tip is shared by the whole application and would otherwise linger into the next row.
    QToolTip::hideText();
}

namespace {

// The order matters: steps_data() counts through the values as 0 to 7 and takes its names by the
// same index, and stepBy() uses the first four as an index into its keys. A new route has to be
// added in all of these places.
enum class StepRoute
{
    Up,
    Down,
    PageUp,
    PageDown,
    WheelUp,
    WheelDown,
    ButtonUp,
    ButtonDown,
};

// Sends one step to the editor by the given route: a key, one turn of the wheel or a click on a
// step button.
void stepBy(SettingSpinBox* spin, StepRoute route)
{
    switch (route) {
    case StepRoute::Up:
    case StepRoute::Down:
    case StepRoute::PageUp:
    case StepRoute::PageDown: {
        // Indexed by the route, so the keys stand in the order of the first four enumerators,
        // numbered from 0 to 3.
        const Qt::Key keys[] = { Qt::Key_Up, Qt::Key_Down, Qt::Key_PageUp, Qt::Key_PageDown };
        QTest::keyClick(spin, keys[int(route)]);
        return;
    }
    case StepRoute::WheelUp:
    case StepRoute::WheelDown:
        turnWheel(spin, route == StepRoute::WheelUp ? 1 : -1);
        return;
    case StepRoute::ButtonUp:
    case StepRoute::ButtonDown:
        clickStepButton(spin, route == StepRoute::ButtonUp);
        return;
    }
}

} // namespace

void TestSettingItemDelegate::steps_data()
{
    // Each route into the editor that steps, from a typed text: a text that is no number stays as it
    // is, with the editor's tip (stepped = the text); a number steps from itself.
    QTest::addColumn<QString>("locale");
    QTest::addColumn<Setting>("setting");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("route");
    QTest::addColumn<QString>("stepped");
    const Setting pickup = makeSetting(Setting::Float, 5, 0.05, 100, 2); // OC1 Pickup
    const Setting small = makeSetting(Setting::Float, 5, 0.05, 20, 2);
    const Setting ratio = makeSetting(Setting::Integer, 100, 1, 60000); // VT Ratio
    // In the order of StepRoute, since the loop below uses one number for both.
    const char* const names[]
        = { "Up", "Down", "PageUp", "PageDown", "wheel up", "wheel down", "button up", "button down" };
    // Five texts on eight routes give 40 rows. In each of them "stepped" equals "typed", as a text
    // that is no number has nothing to step from.
    for (int route = 0; route < 8; ++route) {
        auto row = [&](const char* what) -> QTestData& {
            return QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(what, names[route])));
        };
        row("1,5") << "en_US" << pickup << "1,5" << route << "1,5";
        row("abc") << "C" << pickup << "abc" << route << "abc";
        row("x") << "en_US" << small << "x" << route << "x";
        // An empty field is no number either. A step must not fill in 0, the minimum or the old
        // value.
        row("empty") << "C" << ratio << "" << route << "";
        row("1.000 in German") << "de_DE" << ratio << "1.000" << route << "1.000";
    }
    // Two decimals make the step 0.01, so one key press moves 7.5 to 7.51, and the result is
    // written with both decimals.
    QTest::newRow("7.5, Up") << "C" << pickup << "7.5" << int(StepRoute::Up) << "7.51";
    QTest::newRow("7.5, wheel down") << "C" << pickup << "7.5" << int(StepRoute::WheelDown) << "7.49";
    // A page is ten steps: 7.5 plus 0.10.
    QTest::newRow("7.5, PageUp") << "C" << pickup << "7.5" << int(StepRoute::PageUp) << "7.60";
    QTest::newRow("Russian 1,5, Down") << "ru_RU" << pickup << "1,5" << int(StepRoute::Down) << "1,49";
    QTest::newRow("German 1,5, button up") << "de_DE" << pickup << "1,5" << int(StepRoute::ButtonUp) << "1,51";
    // Read with a point and written with a comma: a step writes the text anew in the editor's
    // locale.
    QTest::newRow("Russian point, Up") << "ru_RU" << pickup << "1.5" << int(StepRoute::Up) << "1,51";
    // The step adds a digit but no group separator, so "1000" can be read back as a number.
    QTest::newRow("999, Up") << "C" << ratio << "999" << int(StepRoute::Up) << "1000";
    // At the maximum a step changes nothing, not even the form of the text: "100" does not become
    // "100.00".
    QTest::newRow("maximum, Up") << "C" << pickup << "100" << int(StepRoute::Up) << "100";
    // Ten steps of 0.01 down from 0.1 would reach 0, below the minimum, so the result stops at
    // 0.05.
    QTest::newRow("minimum, PageDown") << "C" << pickup << "0.1" << int(StepRoute::PageDown) << "0.05";
}

void TestSettingItemDelegate::steps()
{
    QFETCH(QString, locale);
    QFETCH(Setting, setting);
    QFETCH(QString, typed);
    QFETCH(int, route);
    QFETCH(QString, stepped);
    QLocale::setDefault(locale == QLatin1String("C") ? QLocale::c() : QLocale(locale));
    Table table({ setting });
    QApplication::setActiveWindow(&table.view);
    QVERIFY(QTest::qWaitForWindowActive(&table.view));
    const QString before = table.newValueText(0);
    auto* spin = table.open<SettingSpinBox>(0);
    QVERIFY(spin);
    QTRY_VERIFY(spin->hasFocus());
    // Set directly and not by keys: typing is covered by typedKeys(), and here the step is what
    // counts.
    spin->setText(typed);
    // Clears a tip that is already up, so that the one found below comes from the step.
    QToolTip::hideText();
    stepBy(spin, StepRoute(route));
    QCOMPARE(spin->text(), stepped);
    // Both conditions are needed. In the "maximum, Up" row the text stays the same too, but it is
    // a number and has to be committed like the others.
    if (stepped == typed && !spin->hasValue()) {
        QTRY_VERIFY(QToolTip::isVisible());
        QVERIFY2(QToolTip::text().startsWith(QStringLiteral("\"%1\" is not a number.").arg(typed)),
            qPrintable(QToolTip::text()));
        QTest::keyClick(spin, Qt::Key_Escape);
        QTRY_VERIFY(!table.view.indexWidget(table.model.index(0, 2)));
        QVERIFY(table.model.written.isEmpty());
        QCOMPARE(table.newValueText(0), before);
        QToolTip::hideText();
        return;
    }
    bool ok = false;
    // The expected number is read from the expected text with the editor's own reader, so the row
    // needs no further column. After the commit the model must hold the same number.
    const double number = SettingSpinBox::readNumber(stepped, spin->locale(), &ok);
    QVERIFY(ok);
    table.commit(spin);
    QTRY_VERIFY(!table.view.indexWidget(table.model.index(0, 2)));
    QCOMPARE(table.newValue(0).toDouble(), number);
}

void TestSettingItemDelegate::wheelWithoutFocusScrollsTheTable()
{
    // An editor kept open with a text that is no number, the focus back in the table: a wheel turned
    // over the editor scrolls the table and leaves the editor as it is.
    QList<Setting> settings;
    // Enough rows to overflow the view; without a scroll range the last check of the scroll bar
    // could not succeed.
    for (int i = 0; i < 40; ++i)
        settings.append(makeSetting(Setting::Float, 5, 0.05, 20, 2));
    Table table(settings);
    QApplication::setActiveWindow(&table.view);
    QVERIFY(QTest::qWaitForWindowActive(&table.view));
    auto* spin = table.open<SettingSpinBox>(2);
    QVERIFY(spin);
    QTRY_VERIFY(spin->hasFocus());
    spin->setText(QStringLiteral("x"));
    table.view.setFocus();
    QTRY_VERIFY(!spin->hasFocus());
    // The editor stays open without the focus because its text is no number. A readable one would
    // have been committed and closed.
    QCOMPARE(table.view.indexWidget(table.model.index(2, 2)), spin);
    const int scrolled = table.view.verticalScrollBar()->value();
    // -1 turns the wheel down, which raises the value of the scroll bar. The editor has to pass
    // the event on, neither stepping nor taking the focus.
    turnWheel(spin, -1);
    QCOMPARE(spin->text(), QStringLiteral("x"));
    QVERIFY(!spin->hasFocus());
    QVERIFY(table.view.verticalScrollBar()->value() > scrolled);
    QVERIFY(table.model.written.isEmpty());
}

void TestSettingItemDelegate::optionsTypedAndUnknown()
{
    G_nfMaps.insert("NF1", { "0:Off", "1:On", "2:Auto" });
    Table table({ makeSetting(Setting::EnumType, 0, 0, 2, 0, "NF1") });
    auto* combo = table.open<QComboBox>(0);
    QVERIFY(combo);
    // One key picks the option whose label starts with it, here "2:Auto".
    QTest::keyClicks(combo, "2");
    QCOMPARE(combo->currentText(), QStringLiteral("2:Auto"));
    // A key that starts no option changes nothing.
    QTest::keyClicks(combo, "9");
    QCOMPARE(combo->currentText(), QStringLiteral("2:Auto"));
    table.commit(combo);
    QTRY_VERIFY(!table.view.indexWidget(table.model.index(0, 2)));
    QCOMPARE(table.newValueText(0), QStringLiteral("2:Auto"));
    QCOMPARE(table.newValue(0).toDouble(), 2.0);

    // A value that is no option (from a workbook) stays what it is when the list is opened and closed.
    table.model.setData(table.model.index(0, 2), 7u, Qt::EditRole);
    // The setData() call above was recorded as well; cleared, the list shows what the editor
    // writes.
    table.model.written.clear();
    combo = table.open<QComboBox>(0);
    QVERIFY(combo);
    // 7 matches none of 0, 1 and 2, so nothing is selected. Committing that state must write
    // nothing: falling back to the first option would turn 7 into 0 without the user choosing it.
    QCOMPARE(combo->currentIndex(), -1);
    table.commit(combo);
    QTRY_VERIFY(!table.view.indexWidget(table.model.index(0, 2)));
    QVERIFY(table.model.written.isEmpty());
    QCOMPARE(table.newValue(0).toDouble(), 7.0);
    QCOMPARE(table.model.data(table.model.index(0, 2), Qt::BackgroundRole).value<QColor>(), QColor(Qt::red));
}

// One cell goes through a chain of edits, each starting from the result of the one before: first a
// wrong character, then five digits, nine digits and an empty field. The order of the blocks
// matters.
void TestSettingItemDelegate::bitmaskField()
{
    Table table({ makeSetting(Setting::Bitmask, 0x12, 0, 0xFFFF, 0, "BO") });
    QApplication::setActiveWindow(&table.view);
    QVERIFY(QTest::qWaitForWindowActive(&table.view));
    // The same text is expected for each refusal, whether a wrong character, too many digits or
    // nothing at all. The range is given in hex like the field.
    const QString refusal
        = QStringLiteral("A control word takes up to 8 hex digits (0-9, A-F). Enter a value in [0000, FFFF].");
    auto* edit = table.open<SettingHexEdit>(0);
    QVERIFY(edit);
    QCOMPARE(edit->text(), QStringLiteral("0012"));
    QTest::keyClick(edit, Qt::Key_End);
    // A character that is no hex digit stays as typed, and the text is no word: Return does not take
    // it and names the range, and leaving it writes nothing and keeps it open.
    QTest::keyClicks(edit, "z");
    QCOMPARE(edit->text(), QStringLiteral("0012z"));
    QVERIFY(!edit->hasWord());
    table.commit(edit);
    QTRY_VERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text(), refusal);
    table.view.setFocus();
    // Leaves time for a commit or close that must not come.
    QTest::qWait(20);
    QCOMPARE(table.view.indexWidget(table.model.index(0, 2)), edit);
    QVERIFY(table.model.written.isEmpty());
    QToolTip::hideText();
    // hideText() takes effect after a delay. Without the wait the next check for a visible tip
    // could be met by this one.
    QTRY_VERIFY(!QToolTip::isVisible());
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_Backspace);
    // A fifth digit stays as typed: the word is out of range, so it is red and the download refuses it.
    QTest::keyClicks(edit, "3");
    QCOMPARE(edit->text(), QStringLiteral("00123"));
    table.commit(edit);
    QTRY_VERIFY(!table.view.indexWidget(table.model.index(0, 2)));
    // Zeros in front do not count: "00123" is 0x123, or 291, within the range, and the cell pads
    // it to four digits.
    QCOMPARE(table.newValueText(0), QStringLiteral("0123"));
    QCOMPARE(table.newValue(0).toDouble(), double(0x123));
    edit = table.open<SettingHexEdit>(0);
    QVERIFY(edit);
    edit->selectAll();
    QTest::keyClicks(edit, "12345");
    table.commit(edit);
    QTRY_VERIFY(!table.view.indexWidget(table.model.index(0, 2)));
    QCOMPARE(table.newValueText(0), QStringLiteral("12345"));
    // 0x12345 is 74565, above 0xFFFF, which is 65535. The word is stored whole and marked invalid.
    QCOMPARE(table.newValue(0).toDouble(), double(0x12345));
    QCOMPARE(table.model.data(table.model.index(0, 2), Qt::BackgroundRole).value<QColor>(), QColor(Qt::red));
    QCOMPARE(table.model.firstInvalidIndex(), table.model.index(0, 2));

    // A ninth digit would not fit a 32-bit word: it stays as typed, and Return refuses the text.
    edit = table.open<SettingHexEdit>(0);
    QVERIFY(edit);
    QCOMPARE(edit->text(), QStringLiteral("12345"));
    QTest::keyClick(edit, Qt::Key_End);
    QTest::keyClicks(edit, "678");
    QCOMPARE(edit->text(), QStringLiteral("12345678"));
    // Eight hex digits are 32 bits, the longest word that fits. That it is out of range for this
    // setting does not matter here: hasWord() tells whether the text can be read.
    QVERIFY(edit->hasWord());
    QTest::keyClicks(edit, "9");
    QCOMPARE(edit->text(), QStringLiteral("123456789"));
    QVERIFY(!edit->hasWord());
    table.commit(edit);
    QVERIFY(table.view.indexWidget(table.model.index(0, 2)));
    QTRY_VERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text(), refusal);
    QToolTip::hideText();
    QTRY_VERIFY(!QToolTip::isVisible());

    // Return does not take an empty field, and says why; leaving it writes nothing.
    table.model.written.clear();
    edit->clear();
    table.commit(edit);
    QVERIFY(table.view.indexWidget(table.model.index(0, 2)));
    QTRY_VERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text(), refusal);
    // Escape closes the field although its text is no word, and the cell keeps the last word
    // committed.
    QTest::keyClick(edit, Qt::Key_Escape);
    QTRY_VERIFY(!table.view.indexWidget(table.model.index(0, 2)));
    QVERIFY(table.model.written.isEmpty());
    QCOMPARE(table.newValueText(0), QStringLiteral("12345"));
    QToolTip::hideText();

    // The delegate writes an unsigned int, through the edit role.
    SettingHexEdit direct;
    direct.setText("ff");
    SettingsGroupModel model;
    SettingsGroup group;
    group.setSettings({ makeSetting(Setting::Bitmask, 0, 0, 65535, 0, "BO") });
    model.setSettingsGroup(group);
    // Called without a view: the delegate needs an editor and an index into the model it is given,
    // not an editor it opened itself.
    table.delegate.setModelData(&direct, &model, model.index(0, 2));
    QCOMPARE(model.data(model.index(0, 2)).toString(), QStringLiteral("00FF"));
}

void TestSettingItemDelegate::bitmaskKeysThatMoveKeepAText()
{
    // The keys that move the table to another row would close the field and drop a text that is no
    // word: they keep it open with the reason, as Return does; a word goes in and the table moves on.
    const Setting word = makeSetting(Setting::Bitmask, 0x12, 0, 0xFFFF, 0, "BO");
    Table table({ word, word, word });
    QApplication::setActiveWindow(&table.view);
    QVERIFY(QTest::qWaitForWindowActive(&table.view));
    auto* edit = table.open<SettingHexEdit>(1);
    QVERIFY(edit);
    QTRY_VERIFY(edit->hasFocus());
    QTest::keyClick(edit, Qt::Key_End);
    QTest::keyClicks(edit, "z");
    // All four keys are tried on the same field, which works because none of them may close it or
    // change its text.
    for (const Qt::Key key : { Qt::Key_Down, Qt::Key_Up, Qt::Key_PageDown, Qt::Key_PageUp }) {
        QToolTip::hideText();
        QTest::keyClick(edit, key);
        QCOMPARE(table.view.indexWidget(table.model.index(1, 2)), edit);
        QCOMPARE(edit->text(), QStringLiteral("0012z"));
        QTRY_VERIFY(QToolTip::isVisible());
    }
    QVERIFY(table.model.written.isEmpty());
    QTest::keyClick(edit, Qt::Key_Backspace);
    // With the wrong character gone the text is "0012f", which is 0x12F. Now the down key commits
    // it.
    QTest::keyClicks(edit, "f");
    QTest::keyClick(edit, Qt::Key_Down);
    QTRY_VERIFY(!table.view.indexWidget(table.model.index(1, 2)));
    QCOMPARE(table.newValueText(1), QStringLiteral("012F"));
    QToolTip::hideText();
}

// The limit for a generated list is 1000 options: 0 to 999 opens a combo box, 0 to 1000 a number
// editor. Each block has its own Table, and the one that adds a list for NF5 comes last, since the
// others need that entry to be absent.
void TestSettingItemDelegate::enumBeyondCapIsSpinBox()
{
    {
        Table table({ makeSetting(Setting::EnumType, 1, 0, 999, 0, "NF5") });
        auto* combo = table.open<QComboBox>(0);
        QVERIFY(combo);
        QCOMPARE(combo->count(), 1000);
        QCOMPARE(combo->currentText(), QStringLiteral("1:1"));
        combo->setCurrentIndex(combo->findText("2:2"));
        table.commit(combo);
        QTRY_VERIFY(!table.view.indexWidget(table.model.index(0, 2)));
        // A generated label such as "2:2" belongs to the list alone; the cell shows the bare
        // number. With an option list, as in the last block, the cell shows the whole label.
        QCOMPARE(table.newValueText(0), QStringLiteral("2"));
        QCOMPARE(table.newValue(0).toDouble(), 2.0);
    }
    {
        // The default range a device gives without a range answer.
        Table table({ makeSetting(Setting::EnumType, 7, 0, 99999999, 0, "NF5") });
        // The call opens an editor even though it returns null for a combo box. The next line
        // looks up that open editor and does not open another.
        QVERIFY(!table.open<QComboBox>(0));
        auto* spin = table.view.viewport()->findChild<SettingSpinBox*>();
        QVERIFY(spin);
        QCOMPARE(spin->minimum(), 0.0);
        QCOMPARE(spin->maximum(), 99999999.0);
        QCOMPARE(spin->value(), 7.0);
        spin->setValue(123456);
        table.commit(spin);
        QTRY_VERIFY(!table.view.indexWidget(table.model.index(0, 2)));
        QCOMPARE(table.newValueText(0), QStringLiteral("123456"));
    }
    {
        // 1001 options, the first range past the limit.
        Table table({ makeSetting(Setting::EnumType, 7, 0, 1000, 0, "NF5") });
        QVERIFY(!table.open<QComboBox>(0));
        QVERIFY(table.view.viewport()->findChild<SettingSpinBox*>());
    }
    {
        // With an option list, the list is used whatever the range.
        G_nfMaps.insert("NF5", { "0:Off", "1:On" });
        Table table({ makeSetting(Setting::EnumType, 1, 0, 99999999, 0, "NF5") });
        auto* combo = table.open<QComboBox>(0);
        QVERIFY(combo);
        QCOMPARE(combo->count(), 2);
        QCOMPARE(combo->currentText(), QStringLiteral("1:On"));
        combo->setCurrentIndex(0);
        table.commit(combo);
        QTRY_VERIFY(!table.view.indexWidget(table.model.index(0, 2)));
        QCOMPARE(table.newValueText(0), QStringLiteral("0:Off"));
    }
}

void TestSettingItemDelegate::decimalCommaLocale()
{
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    Table table(
        { makeSetting(Setting::Float, 1234.5, 0, 99999, 2), makeSetting(Setting::Integer, 1234567, 0, 9999999) });
    // Decimal comma but no point between the thousands, which the editor would refuse to read back
    // in this locale.
    QCOMPARE(table.newValueText(0), QStringLiteral("1234,50"));
    auto* spin = table.open<SettingSpinBox>(0);
    QVERIFY(spin);
    QCOMPARE(spin->value(), 1234.5);
    spin->setValue(2.75);
    table.commit(spin);
    QTRY_VERIFY(!table.view.indexWidget(table.model.index(0, 2)));
    QCOMPARE(table.newValueText(0), QStringLiteral("2,75"));
    auto* intSpin = table.open<SettingSpinBox>(1);
    QVERIFY(intSpin);
    QCOMPARE(intSpin->value(), 1234567.0);
    // The point groups thousands in this locale: "0.5" stays as typed, no number (neither 5 nor 0.5).
    intSpin->setText(QString());
    QTest::keyClicks(intSpin, "0.5");
    QCOMPARE(intSpin->text(), QStringLiteral("0.5"));
    QVERIFY(!intSpin->hasValue());
    intSpin->setText(QStringLiteral("0,5"));
    // The integer editor reads the fraction as well and keeps it; whether it is allowed is for the
    // model to mark.
    QCOMPARE(intSpin->value(), 0.5);
}

// An index that carries no setting falls back to a default one of type Float, so asking for an
// editor still gives a number editor and does not fail.
void TestSettingItemDelegate::settingFromIndexWithoutModel()
{
    QCOMPARE(SettingItemDelegate::settingFromIndex(QModelIndex()).type(), Setting::Float);
    // Three columns, so that the index in column 2 is valid and the missing setting is the one
    // thing wrong with it.
    QStandardItemModel other(1, 3);
    other.setData(other.index(0, 0), QStringLiteral("not a setting"), Qt::UserRole);
    QCOMPARE(SettingItemDelegate::settingFromIndex(other.index(0, 2)).type(), Setting::Float);
    SettingItemDelegate delegate;
    QWidget parent;
    // The editor is a child of parent, which is declared after the delegate and so is destroyed
    // first, taking the editor with it.
    QVERIFY(qobject_cast<SettingSpinBox*>(delegate.createEditor(&parent, QStyleOptionViewItem(), other.index(0, 2))));
}

// "dx" and "dy" are pixels from the top left corner of the cell. Together the rows pin the button
// down: it takes clicks from 2 to 27 across, both included, and from 2 downward.
void TestSettingItemDelegate::buttonHitTest_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("dx");
    QTest::addColumn<int>("dy");
    QTest::addColumn<bool>("pressOnly");
    QTest::addColumn<bool>("emitted");
    QTest::newRow("right edge inside") << 2 << 27 << 2 << false << true;
    QTest::newRow("left edge inside") << 2 << 2 << 2 << false << true;
    QTest::newRow("one past the right edge") << 2 << 28 << 2 << false << false;
    QTest::newRow("left of the button") << 2 << 1 << 2 << false << false;
    QTest::newRow("above the button") << 2 << 10 << 1 << false << false;
    // Well inside the button, but without a release. The signal belongs to the complete click.
    QTest::newRow("press alone") << 2 << 10 << 5 << true << false;
    // The same spot in column 1 of the bitmask row: the button exists in the "New Value" column
    // alone.
    QTest::newRow("value column") << 1 << 10 << 5 << false << false;
}

void TestSettingItemDelegate::buttonHitTest()
{
    QFETCH(int, column);
    QFETCH(int, dx);
    QFETCH(int, dy);
    QFETCH(bool, pressOnly);
    QFETCH(bool, emitted);
    // The bitmask is in row 1, so that the row sent with the signal cannot pass by being a default
    // 0.
    Table table({ makeSetting(Setting::Float, 1, 0, 2, 1), makeSetting(Setting::Bitmask, 3, 0, 65535, 0, "BO") });
    // Cell positions are reliable once the view has been shown and laid out.
    QVERIFY(QTest::qWaitForWindowExposed(&table.view));
    QSignalSpy clicked(&table.delegate, &SettingItemDelegate::bitmaskButtonClicked);
    const QRect cell = table.view.visualRect(table.model.index(1, column));
    const QPoint at(cell.left() + dx, cell.top() + dy);
    if (pressOnly)
        QTest::mousePress(table.view.viewport(), Qt::LeftButton, {}, at);
    else
        QTest::mouseClick(table.view.viewport(), Qt::LeftButton, {}, at);
    QCOMPARE(clicked.count(), emitted ? 1 : 0);
    // The signal's first argument is the row whose button was clicked.
    if (emitted)
        QCOMPARE(clicked.at(0).at(0).toInt(), 1);
    // No editor opens from a click on the button.
    QVERIFY(!table.view.indexWidget(table.model.index(1, 2)));
    // Ends the press after the checks, so that no button counts as held down when the next row
    // starts.
    if (pressOnly)
        QTest::mouseRelease(table.view.viewport(), Qt::LeftButton, {}, at);
}

// Compares the button's area in a bitmask row with the same area in an integer row, pixel by
// pixel. No reference image is needed, so style and font may differ between machines.
void TestSettingItemDelegate::buttonIsPainted()
{
    Table table({ makeSetting(Setting::Bitmask, 0xAB, 0, 65535, 0, "BO"), makeSetting(Setting::Integer, 3, 0, 9) });
    QVERIFY(QTest::qWaitForWindowExposed(&table.view));
    const QImage image = table.view.viewport()->grab().toImage();
    const QRect withButton = SettingItemDelegate::buttonRect(table.view.visualRect(table.model.index(0, 2)));
    const QRect without = SettingItemDelegate::buttonRect(table.view.visualRect(table.model.index(1, 2)));
    // The rectangles are in logical pixels and the image in device pixels. At a ratio of 2 the
    // point (10, 4) is found at (20, 8).
    const qreal ratio = image.devicePixelRatio();
    int differing = 0;
    for (int y = 0; y < withButton.height(); ++y) {
        for (int x = 0; x < withButton.width(); ++x) {
            const QPoint a = (withButton.topLeft() + QPoint(x, y)) * ratio;
            const QPoint b = (without.topLeft() + QPoint(x, y)) * ratio;
            differing += image.pixel(a) != image.pixel(b) ? 1 : 0;
        }
    }
    // More than one button width of pixels has to differ, so that a few stray ones do not pass for
    // a button.
    QVERIFY2(differing > withButton.width(), qPrintable(QString::number(differing)));
    // The hex text stays visible beside the button: the column is right-aligned.
    QCOMPARE(table.model.data(table.model.index(0, 2), Qt::TextAlignmentRole).toInt(), 0x82);
}

void TestSettingItemDelegate::screenshots_data()
{
    Screenshots::addLanguages();
}

// Makes two pictures for each language: a table with edited cells, and an open editor whose text
// is no number.
void TestSettingItemDelegate::screenshots()
{
    QFETCH(QString, language);
    Screenshots shots;
    shots.useLanguage(language);
    G_nfMaps.insert("NF1", { "0:Off", "1:On" });
    // This constructor takes the maximum before the minimum, the other way round from
    // makeSetting(): the angle has 45 as its value, 90 as its maximum and -90 as its minimum.
    Table table({ Setting("Phase overcurrent", "A", 1.5, 20, 0.1, 2, 1, Setting::Float),
        Setting("Delay", "ms", 300, 65535, 0, 0, 2, Setting::Integer),
        Setting("Function", "NF1", 1, 1, 0, 0, 3, Setting::EnumType),
        Setting("Trip outputs", "BO", 0x12, 65535, 0, 0, 4, Setting::Bitmask),
        Setting("Angle", "@", 45, 90, -90, 1, 5, Setting::Float) });
    // One changed value (yellow) and one out of range (red).
    table.model.setData(table.model.index(1, 2), 500);
    // 120 is above the maximum of 90, which makes this the red cell; the 500 above is within 0 to
    // 65535.
    table.model.setData(table.model.index(4, 2), 120.0);
    table.view.setAlternatingRowColors(true);
    table.view.setColumnWidth(0, 200);
    table.view.horizontalHeader()->setStretchLastSection(true);
    table.view.resize(960, 240);
    QVERIFY(!shots.shoot(&table.view, "settingtable_edited").isEmpty());
    QCOMPARE(table.model.headerData(2, Qt::Horizontal).toString().isEmpty(), false);
    // An editor whose text is no number: kept as typed, red.
    auto* spin = table.open<SettingSpinBox>(0);
    QVERIFY(spin);
    // Emptied first, since opening the editor fills it with the value of the cell.
    spin->setText(QString());
    typeKeys(spin, QStringLiteral("1\u044E5"));
    QVERIFY(!spin->hasValue());
    QVERIFY(!shots.shoot(&table.view, "settingtable_not_a_number").isEmpty());
}

// Creates the application object, which widgets need, and runs the slots. The generated file is
// included below because a class with Q_OBJECT is declared in this source file and not in a
// header.
QTEST_MAIN(TestSettingItemDelegate)
#include "tst_settingitemdelegate.moc"
