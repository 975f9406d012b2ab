/*
 * Checks how a table model shows a group of device settings, takes edits in its "New Value" column
 * and decides which rows may be written back. Each test loads one or more settings through
 * setSettingsGroup(), may change new values with setData(), then reads texts, colours, flags and
 * tool tips through data() and flags(). The device values stay readable through settingsGroup(),
 * while newSettingsGroup() gives the group with the edits in it. The default locale and the global
 * option table G_nfMaps are shared state, so init() and cleanup() put the surroundings back around
 * each run. Functions ending in _data supply the rows for the test of the same name.
 */
#include "settingtable.h"

#include "device/devicetemplate.h"
#include "settings/settingsgroupmodel.h"
#include "support/testappfolder.h"

#include <QColor>
#include <QIcon>
#include <QSignalSpy>
#include <QtTest>

#include <cmath>
#include <limits>

namespace {

// The order of the list becomes the row order of the model, which the tests rely on when they
// address a setting by its row number.
SettingsGroup groupOf(const QList<Setting>& settings)
{
    SettingsGroup group;
    group.setSettings(settings);
    return group;
}

// NaN compares unequal to everything, itself included. Expectations about it therefore go through
// a shown text, a colour or std::isnan rather than through a plain comparison of values.
const double kNaN = std::numeric_limits<double>::quiet_NaN();

} // namespace

// Qt Test finds the tests through the private slots, so a new test has to be declared there to
// run. A slot ending in _data is not a test of its own: it fills the table for the slot whose name
// it extends.
class TestSettingsGroupModel : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void emptyGroup();
    void texts_data();
    void texts();
    void unitsAndIcons_data();
    void unitsAndIcons();
    void enumOptions_data();
    void enumOptions();
    void colours_data();
    void colours();
    void editsAndInvalidCell();
    void setDataRefusesOtherRolesAndColumns();
    void modifiedAndNewGroup();
    void pendingEditsAndNegativeZero();
    void deviceValueKeptAndWhatTheWireCannotCarry();
    void wholeNumbersBeyondTheirWidthAreRefusedAsSent_data();
    void wholeNumbersBeyondTheirWidthAreRefusedAsSent();
    void alignmentAndUserRole();

private:
    // Constructed with the test object, so it exists before the first init() and lasts until after
    // the last cleanup().
    TestAppFolder m_folder;
};

// Qt Test calls this before each test function and again before each data row. A test that needs
// another locale can simply replace the default, as texts() does, without disturbing the row after
// it.
void TestSettingsGroupModel::init()
{
    clearTemplateConfiguration();
    // The expected texts contain decimal marks, so the locale is pinned here instead of being
    // taken from the machine that runs the tests.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

// Runs after each data row even if a check in it failed, so a locale or options set by that row do
// not reach the next one.
void TestSettingsGroupModel::cleanup()
{
    clearTemplateConfiguration();
    QLocale::setDefault(QLocale::c());
}

void TestSettingsGroupModel::emptyGroup()
{
    SettingsGroupModel model;
    // The tester watches the model's signals and checks its indexes and counts at each change; in
    // this mode a breach fails the running test. It is declared after the model and so is
    // destroyed before it.
    QAbstractItemModelTester modelTester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.setSettingsGroup(SettingsGroup());
    QCOMPARE(model.rowCount(), 0);
    QCOMPARE(model.columnCount(), 6);
    // Row headers count from one and do not depend on the number of rows: section 4 gives 5
    // although the model is empty.
    QCOMPARE(model.headerData(0, Qt::Vertical).toInt(), 1);
    QCOMPARE(model.headerData(4, Qt::Vertical).toInt(), 5);
    // The order here fixes the column numbers used throughout these tests: 1 is the device value,
    // 2 the editable new value, 3 the unit, 4 the precision and 5 the range.
    const QStringList headers { "Name", "Value", "New Value", "Unit", "Precision", "Value Range" };
    for (int c = 0; c < headers.size(); ++c)
        QCOMPARE(model.headerData(c, Qt::Horizontal).toString(), headers.at(c));
    // Six columns end at section 5, so section 6 is the first one past the end.
    QVERIFY(!model.headerData(6, Qt::Horizontal).isValid());
    QVERIFY(!model.headerData(0, Qt::Horizontal, Qt::ToolTipRole).isValid());
    // With no rows both searches have to give an invalid index, which callers can take as "nothing
    // found".
    QVERIFY(!model.firstModifiedIndex().isValid());
    QVERIFY(!model.firstInvalidIndex().isValid());
    QCOMPARE(model.rowCount(model.index(0, 0)), 0);
}

// The last number given to makeSetting() before the unit is the count of decimals. One count
// shapes three texts: with 2, the value 1234.5 reads 1234.50, the precision column 0.01 and the
// bounds 0.00 and 99999.00.
void TestSettingsGroupModel::texts_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<Setting>("setting");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("precision");
    QTest::addColumn<QString>("range");

    QTest::newRow("float, group separator dropped")
        << "en_US" << makeSetting(Setting::Float, 1234.5, 0, 99999, 2) << "1234.50"
        << "0.01"
        << "[0.00, 99999.00]";
    // In German the comma is the decimal mark and also stands between the two bounds, so the range
    // text is for reading and cannot be split at its commas.
    QTest::newRow("float, decimal comma") << "de_DE" << makeSetting(Setting::Float, 1234.5, -1.5, 2000, 2) << "1234,50"
                                          << "0,01"
                                          << "[-1,50, 2000,00]";
    QTest::newRow("float, step 3") << "en_US" << makeSetting(Setting::Float, 0.1234, 0, 10, 3) << "0.123"
                                   << "0.001"
                                   << "[0.000, 10.000]";
    // A count of 1.9 is cut to 1, not rounded to 2. The value 2.25 then lies exactly between 2.2
    // and 2.3 and is shown as 2.3.
    QTest::newRow("fractional step truncated") << "en_US" << makeSetting(Setting::Float, 2.25, 0, 5, 1.9) << "2.3"
                                               << "0.1"
                                               << "[0.0, 5.0]";
    QTest::newRow("integer") << "en_US" << makeSetting(Setting::Integer, 300, 0, 65535, 0) << "300"
                             << "1"
                             << "[0, 65535]";
    QTest::newRow("integer, big, no separator")
        << "de_DE" << makeSetting(Setting::Integer, 1234567, 0, 99999999, 0) << "1234567"
        << "1"
        << "[0, 99999999]";
    // A NaN device value shows as a dash, while precision and range are still formatted as usual.
    QTest::newRow("NaN value") << "en_US" << makeSetting(Setting::Float, kNaN, 0, 10, 2) << "-"
                               << "0.01"
                               << "[0.00, 10.00]";
    // Bitmasks are shown in upper-case hexadecimal, padded to at least four digits: 255 becomes
    // 00FF. A larger word takes more digits, as the next row shows with eight, yet its lower bound
    // stays at 0000.
    QTest::newRow("bitmask") << "en_US" << makeSetting(Setting::Bitmask, 255, 0, 65535, 0, "BO") << "00FF"
                             << "1"
                             << "[0000, FFFF]";
    QTest::newRow("bitmask, wide") << "en_US" << makeSetting(Setting::Bitmask, 0x1A2B3C4D, 0, 4294967295.0, 0, "BI")
                                   << "1A2B3C4D"
                                   << "1"
                                   << "[0000, FFFFFFFF]";
    // 10.9 is cut to 10 and shown as 000A; rounding would have given 11, which is 000B.
    QTest::newRow("bitmask, fraction truncated")
        << "en_US" << makeSetting(Setting::Bitmask, 10.9, 1, 255, 0, "BO") << "000A"
        << "1"
        << "[0001, 00FF]";
    // G_nfMaps holds no options for this unit, so the text falls back to the bare number.
    QTest::newRow("enum without options") << "en_US" << makeSetting(Setting::EnumType, 2, 0, 3, 0, "NF9") << "2"
                                          << "1"
                                          << "[0, 3]";
    // A device that names absurd precisions must not make the table build gigabyte texts.
    QTest::newRow("absurd step") << "en_US" << makeSetting(Setting::Float, 1, 0, 2, 4294967295.0)
                                 << "1.00000000000000000"
                                 << "0.00000000000000001"
                                 << "[0.00000000000000000, 2.00000000000000000]";
    // A NaN count is treated as no decimals, so 1.5 is rounded to 2 and the precision reads 1.
    QTest::newRow("NaN step") << "en_US" << makeSetting(Setting::Float, 1.5, 0, 2, kNaN) << "2"
                              << "1"
                              << "[0, 2]";
}

void TestSettingsGroupModel::texts()
{
    QFETCH(QString, locale);
    QFETCH(Setting, setting);
    QFETCH(QString, value);
    QFETCH(QString, precision);
    QFETCH(QString, range);
    // Replaces the locale from init() before the model is built and asked for texts, so that the
    // row's decimal mark applies to all of them.
    QLocale::setDefault(QLocale(locale));
    SettingsGroupModel model;
    QAbstractItemModelTester modelTester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.setSettingsGroup(groupOf({ setting }));
    QCOMPARE(model.data(model.index(0, 0)).toString(), setting.description());
    QCOMPARE(model.data(model.index(0, 1)).toString(), value);
    // The new value starts as the device value; NaN is not tested there.
    if (value != QLatin1String("-"))
        QCOMPARE(model.data(model.index(0, 2)).toString(), value);
    QCOMPARE(model.data(model.index(0, 4)).toString(), precision);
    QCOMPARE(model.data(model.index(0, 5)).toString(), range);
}

// The unit decides two things separately: the text in the unit column and the icon beside the
// name. A row may have either, both or neither, so both are listed for each unit.
void TestSettingsGroupModel::unitsAndIcons_data()
{
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("icon");
    // The at sign in a unit stands for the degree sign and is replaced inside the text; the rest
    // of the unit is kept.
    QTest::newRow("degree") << "kV@"
                            << "kV\u00B0"
                            << "";
    QTest::newRow("plain") << "A"
                           << "A"
                           << "";
    QTest::newRow("BO") << "BO"
                        << ""
                        << ":/icon/word-bo.png";
    QTest::newRow("BI") << "BI"
                        << ""
                        << ":/icon/word-bi.png";
    QTest::newRow("FUNC") << "FUNC"
                          << ""
                          << ":/icon/word-func.png";
    QTest::newRow("COMM") << "COMM"
                          << ""
                          << ":/icon/word-comm.png";
    QTest::newRow("LED") << "LED"
                         << ""
                         << ":/icon/word-led.png";
    // The icon is found without regard to case, but the text is dropped only for the upper-case
    // spelling. "func" therefore shows both.
    QTest::newRow("lower-case func: icon, text kept") << "func"
                                                      << "func"
                                                      << ":/icon/word-func.png";
    // DO is one of the extra keys that unitsAndIcons() gives to the model. A unit that starts with
    // such a key counts as a control word, so its text disappears, and DO shares the icon of BO.
    QTest::newRow("DO3 extended") << "DO3"
                                  << ""
                                  << ":/icon/word-bo.png";
    QTest::newRow("LED1 extended") << "LED1"
                                   << ""
                                   << ":/icon/word-led.png";
    // Holding LED somewhere inside is enough for the icon, but not for hiding the text: compare
    // LED1 above, which starts with the key and loses its text.
    QTest::newRow("XLEDY") << "XLEDY"
                           << "XLEDY"
                           << ":/icon/word-led.png";
    // A unit that names an option list is no unit to show, and it has no icon either.
    QTest::newRow("NF option list") << "NF3"
                                    << ""
                                    << "";
}

void TestSettingsGroupModel::unitsAndIcons()
{
    QFETCH(QString, unit);
    QFETCH(QString, text);
    QFETCH(QString, icon);
    SettingsGroupModel model;
    QAbstractItemModelTester modelTester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    // The extra keys are set before the group is loaded. Without them the DO3 and LED1 rows would
    // have no reason to expect an empty unit text.
    model.setControlWordKeyListExtended({ "DO", "LED" });
    model.setSettingsGroup(groupOf({ makeSetting(Setting::Integer, 1, 0, 9, 0, unit) }));
    QCOMPARE(model.data(model.index(0, 3)).toString(), text);
    const QVariant decoration = model.data(model.index(0, 0), Qt::DecorationRole);
    // An empty icon name in the table means that no decoration may be given at all, not that an
    // empty icon is accepted.
    QCOMPARE(decoration.isValid(), !icon.isEmpty());
    if (!icon.isEmpty()) {
        // QIcon has no comparison of its own, so both icons are drawn at the same size and their
        // pixels compared.
        const QImage expected = QIcon(icon).pixmap(16).toImage();
        QCOMPARE(decoration.value<QIcon>().pixmap(16).toImage(), expected);
    }
    // The icon belongs to the name column alone; the value beside it must stay without one.
    QVERIFY(!model.data(model.index(0, 1), Qt::DecorationRole).isValid());
}

void TestSettingsGroupModel::enumOptions_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("matching option") << 1 << "1:On";
    QTest::newRow("option without text part") << 2 << "2";
    QTest::newRow("no option") << 7 << "7";
    QTest::newRow("first of two parts must be the number") << 0 << "0:Off";
}

void TestSettingsGroupModel::enumOptions()
{
    QFETCH(int, value);
    QFETCH(QString, text);
    // The options are "number:text" entries, and an entry is found by its number. "x:y:z" has
    // neither a number in front nor two parts, and must not upset the lookup of the others.
    G_nfMaps.insert("NF1", { "0:Off", "1:On", "2", "x:y:z" });
    SettingsGroupModel model;
    QAbstractItemModelTester modelTester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.setSettingsGroup(groupOf({ makeSetting(Setting::EnumType, value, 0, 9, 0, "NF1") }));
    QCOMPARE(model.data(model.index(0, 1)).toString(), text);
    // Device value and new value go through the same option lookup, and so does the static
    // enumText(), which needs no model.
    QCOMPARE(model.data(model.index(0, 2)).toString(), text);
    QCOMPARE(SettingsGroupModel::enumText("NF1", value), text);
    // Looking up a unit without options adds nothing to the option table.
    QCOMPARE(SettingsGroupModel::enumText("NF2", value), QString::number(value));
    // Reading a missing key with operator[] on a non-const Qt map would insert an empty entry,
    // which this check would catch.
    QVERIFY(!G_nfMaps.contains("NF2"));
}

void TestSettingsGroupModel::colours_data()
{
    QTest::addColumn<Setting>("setting");
    QTest::addColumn<QVariant>("newValue");
    QTest::addColumn<QString>("colour");
    // Kept apart from the colour because the two can differ: a new value may be refused and red
    // while its difference from the device value is too small to count as modified.
    QTest::addColumn<bool>("modified");

    const Setting f = makeSetting(Setting::Float, 1.5, 0.1, 10, 2);
    QTest::newRow("float unchanged") << f << QVariant(1.5) << "" << false;
    QTest::newRow("float changed") << f << QVariant(2.5) << "yellow" << true;
    // Red takes precedence over yellow: 0.05 lies under the minimum of 0.1 and also differs from
    // 1.5, so the cell is red and the row still counts as modified.
    QTest::newRow("float below minimum") << f << QVariant(0.05) << "red" << true;
    QTest::newRow("float above maximum") << f << QVariant(10.5) << "red" << true;
    QTest::newRow("float at maximum") << f << QVariant(10.0) << "yellow" << true;
    // Equal in single precision: the device stores a float.
    QTest::newRow("float equal in single precision") << f << QVariant(1.5000000001) << "" << false;
    // 0.1 + 1e-12 is above 0.1 as a double but the same number as a float. The range check has to
    // compare in single precision, or the maximum itself could be refused after a conversion.
    QTest::newRow("float maximum equal in single precision")
        << makeSetting(Setting::Float, 1, 0, 0.1, 2) << QVariant(0.1 + 1e-12) << "yellow" << true;
    QTest::newRow("float NaN new value") << f << QVariant(kNaN) << "yellow" << true;
    // No number equals NaN, so any number entered over a NaN device value is a change.
    QTest::newRow("float NaN device value")
        << makeSetting(Setting::Float, kNaN, 0, 10, 2) << QVariant(1.0) << "yellow" << true;
    // Below the change tolerance, but more decimals than the step takes: refused like a value out of range.
    QTest::newRow("tiny change under tolerance") << f << QVariant(1.500001) << "red" << false;
    // The difference of 0.005 is large enough to count as modified, unlike the row before, and the
    // third decimal makes it red as well.
    QTest::newRow("float off the step") << f << QVariant(1.505) << "red" << true;
    // Within a millionth of the step, yet a number single precision keeps apart from 61667.00.
    QTest::newRow("float off the step in single precision")
        << makeSetting(Setting::Float, 5, 0.05, 99999, 2) << QVariant(61667.005) << "red" << true;
    // double(0.05f) is about 0.0500000007 and has far more than two decimals, but as a float it is
    // the same as 0.05 and so lies on the step.
    QTest::newRow("float on the step, single precision")
        << makeSetting(Setting::Float, 1.5, 0.01, 10, 2) << QVariant(double(0.05f)) << "yellow" << true;
    // The step is a rule for new entries. A device value of 1.234 on a row of two decimals is left
    // uncoloured as long as the new value equals it.
    QTest::newRow("device value off the step, untouched")
        << makeSetting(Setting::Float, 1.234, 0, 10, 2) << QVariant(1.234) << "" << false;
    QTest::newRow("invalid new value") << f << QVariant() << "" << false;
    const Setting i = makeSetting(Setting::Integer, 16777216, 0, 99999999, 0);
    QTest::newRow("integer unchanged") << i << QVariant(16777216) << "" << false;
    // The fraction is refused for a whole-number row, yet the value does not count as modified
    // against 16777216.
    QTest::newRow("integer with a fraction") << i << QVariant(16777216.5) << "red" << false;
    // One apart above 2^24: a float would call these equal.
    QTest::newRow("integer changed above 2^24") << i << QVariant(16777217) << "yellow" << true;
    QTest::newRow("integer above maximum") << i << QVariant(100000000) << "red" << true;
    const Setting b = makeSetting(Setting::Bitmask, 4294967295.0, 0, 4294967295.0, 0, "LED1");
    QTest::newRow("bitmask unchanged") << b << QVariant(4294967295.0) << "" << false;
    // 4294967294 and 4294967295 are the same number in single precision, so bitmasks must be
    // compared as whole words for this change to be seen.
    QTest::newRow("bitmask low bit changed") << b << QVariant(4294967294u) << "yellow" << true;
    // A 32-column editor hands back its word as an int; bit 31 set is not a negative word.
    QTest::newRow("bitmask from int, bit 31") << b << QVariant(int(0xFFFFFFFF)) << "" << false;
    QTest::newRow("bitmask text written")
        << makeSetting(Setting::Bitmask, 0, 0, 65535, 0, "BO") << QVariant(255u) << "yellow" << true;
    QTest::newRow("enum changed") << makeSetting(Setting::EnumType, 1, 0, 3, 0, "NF1") << QVariant(2) << "yellow"
                                  << true;
}

void TestSettingsGroupModel::colours()
{
    QFETCH(Setting, setting);
    QFETCH(QVariant, newValue);
    QFETCH(QString, colour);
    QFETCH(bool, modified);
    SettingsGroupModel model;
    QAbstractItemModelTester modelTester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    // An untouched setting comes first, so the searches below must skip row 0 and return row 1.
    // With a single row they could not be told from code that returns the first row.
    model.setSettingsGroup(groupOf({ makeSetting(Setting::Float, 5, 0, 10, 1, "", "first"), setting }));
    const QModelIndex cell = model.index(1, 2);
    // setData() accepts out-of-range, NaN and even invalid values. An entry is judged afterwards
    // by its colour and mayDownload(), not by being rejected here.
    QVERIFY(model.setData(cell, newValue));
    const QVariant background = model.data(cell, Qt::BackgroundRole);
    if (colour.isEmpty()) {
        QVERIFY(!background.isValid());
        // A coloured cell, yellow or red, gives up being selectable; an uncoloured one keeps it.
        QVERIFY(model.flags(cell) & Qt::ItemIsSelectable);
    } else {
        QCOMPARE(background.value<QColor>(), QColor(colour));
        QVERIFY(!(model.flags(cell) & Qt::ItemIsSelectable));
    }
    // Editable and enabled must hold in all cases, red included, as otherwise a refused value
    // could not be corrected in the table.
    QCOMPARE(model.flags(cell) & (Qt::ItemIsEditable | Qt::ItemIsEnabled), Qt::ItemIsEditable | Qt::ItemIsEnabled);
    QCOMPARE(model.firstInvalidIndex(), colour == QLatin1String("red") ? cell : QModelIndex());
    // Whether the row may be written is the model's own answer; the red follows from it.
    QCOMPARE(model.mayDownload(1), colour != QLatin1String("red"));
    QCOMPARE(model.invalidCount(), colour == QLatin1String("red") ? 1 : 0);
    QCOMPARE(model.firstModifiedIndex(), modified ? cell : QModelIndex());
    // The colour marks the new value; the device value beside it stays plain.
    QVERIFY(!model.data(model.index(1, 1), Qt::BackgroundRole).isValid());
}

void TestSettingsGroupModel::editsAndInvalidCell()
{
    SettingsGroupModel model;
    QAbstractItemModelTester modelTester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.setSettingsGroup(groupOf({ makeSetting(Setting::Integer, 5, 1, 10, 0, "", "a"),
        makeSetting(Setting::Integer, 5, 1, 10, 0, "", "b"), makeSetting(Setting::Integer, 5, 1, 10, 0, "", "c") }));
    // Created after the group is loaded, so what it counts comes from the edits below.
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    // 0 is under the minimum of 1, so row 2 becomes invalid first; row 1 follows with 11, over the
    // maximum of 10.
    QVERIFY(model.setData(model.index(2, 2), 0));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.at(0).at(0).toModelIndex(), model.index(2, 2));
    QCOMPARE(changed.at(0).at(1).toModelIndex(), model.index(2, 2));
    // An edit reports just its own cell, with the text and the background as the roles that
    // changed. Views repaint by this signal, so a role left out could leave an old colour on
    // screen.
    QCOMPARE(changed.at(0).at(2).value<QVector<int>>(), (QVector<int> { Qt::DisplayRole, Qt::BackgroundRole }));
    QVERIFY(model.setData(model.index(1, 2), 11));
    // The search goes by row and not by the order of the edits: row 1 was changed last but is
    // found first.
    QCOMPARE(model.firstInvalidIndex(), model.index(1, 2));
    QCOMPARE(model.invalidCount(), 2);
    QVERIFY(model.mayDownload(0));
    QCOMPARE(model.firstModifiedIndex(), model.index(1, 2));
    // Typing the device value again takes the edit back. The colour goes, and the search for
    // invalid cells moves on to row 2.
    QVERIFY(model.setData(model.index(1, 2), 5));
    QVERIFY(!model.data(model.index(1, 2), Qt::BackgroundRole).isValid());
    QCOMPARE(model.firstInvalidIndex(), model.index(2, 2));
    // Only the new value changes; the flags of other columns stay.
    QCOMPARE(model.flags(model.index(2, 1)), Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    QCOMPARE(model.flags(QModelIndex()), Qt::NoItemFlags);
    model.clear();
    QCOMPARE(model.rowCount(), 0);
    QVERIFY(!model.firstInvalidIndex().isValid());
}

void TestSettingsGroupModel::setDataRefusesOtherRolesAndColumns()
{
    SettingsGroupModel model;
    QAbstractItemModelTester modelTester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.setSettingsGroup(groupOf({ makeSetting(Setting::Integer, 5, 1, 10) }));
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    QVERIFY(!model.setData(model.index(0, 2), 7, Qt::DisplayRole));
    // All columns but the new value are read-only. A refused call must return false, send no
    // signal and leave the 5 in place, as the checks after it confirm.
    for (int column : { 0, 1, 3, 4, 5 })
        QVERIFY(!model.setData(model.index(0, column), 7));
    QVERIFY(!model.setData(QModelIndex(), 7));
    QCOMPARE(changed.count(), 0);
    QCOMPARE(model.data(model.index(0, 2)).toString(), QStringLiteral("5"));
    QVERIFY(!model.data(model.index(0, 2), Qt::EditRole).isValid());
    // An invalid new value shows nothing and is skipped by the change check.
    QVERIFY(model.setData(model.index(0, 2), QVariant()));
    QCOMPARE(model.data(model.index(0, 2)).toString(), QString());
    QVERIFY(!model.firstModifiedIndex().isValid());
    // An invalid QVariant converts to 0, so the group to be written holds 0 here although the cell
    // is empty and no modification is reported.
    QCOMPARE(model.newSettingsGroup().settings().at(0).value(), 0.0);
}

void TestSettingsGroupModel::modifiedAndNewGroup()
{
    SettingsGroupModel model;
    QAbstractItemModelTester modelTester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    const Setting a = makeSetting(Setting::Float, 1.5, 0, 10, 2, "A", "a");
    const Setting b = makeSetting(Setting::Bitmask, 3, 0, 65535, 0, "BO", "b");
    model.setSettingsGroup(groupOf({ a, b }));
    QVERIFY(!model.firstModifiedIndex().isValid());
    // Row 1 is edited before row 0, which shows again that firstModifiedIndex() follows the rows.
    QVERIFY(model.setData(model.index(1, 2), 0x8001u));
    // Text that is no number is stored without complaint and becomes 0 in the new group; as 0
    // differs from 1.5, the row counts as modified.
    QVERIFY(model.setData(model.index(0, 2), QStringLiteral("not a number")));
    QCOMPARE(model.firstModifiedIndex(), model.index(0, 2));
    // settingsGroup() must still give the device's own values: 3 for the bitmask although its new
    // value is already 0x8001.
    const QList<Setting> uploaded = model.settingsGroup().settings();
    QCOMPARE(uploaded.size(), 2);
    QCOMPARE(uploaded.at(1).value(), 3.0);
    QCOMPARE(uploaded.at(1).unit(), QStringLiteral("BO"));
    const QList<Setting> edited = model.newSettingsGroup().settings();
    QCOMPARE(edited.at(0).value(), 0.0);
    QCOMPARE(edited.at(1).value(), double(0x8001));
    QCOMPARE(edited.at(1).description(), QStringLiteral("b"));
    QCOMPARE(model.settingsGroup().groupId(), quint16(0));
    QVERIFY(!model.settingsGroup().idChangable());
    // A word handed back as a negative int is downloaded as the unsigned word it means.
    QVERIFY(model.setData(model.index(1, 2), int(0x80000000)));
    QCOMPARE(model.newSettingsGroup().settings().at(1).value(), 2147483648.0);
    QCOMPARE(model.data(model.index(1, 2)).toString(), QStringLiteral("80000000"));
}

// pendingEditCount() counts rows whose new value was really changed from the device value. Unlike
// the colours, it does not take an untouched NaN for a change, and it counts refused edits like
// valid ones.
void TestSettingsGroupModel::pendingEditsAndNegativeZero()
{
    SettingsGroupModel model;
    const Setting a = makeSetting(Setting::Float, 1.5, -10, 10, 2, "A", "a");
    const Setting b = makeSetting(Setting::Bitmask, 3, 0, 65535, 0, "BO", "b");
    const Setting c = makeSetting(Setting::Float, kNaN, 0, 10, 2, "A", "c");
    model.setSettingsGroup(groupOf({ a, b, c }));
    // The device's NaN shows yellow, but nobody edited it.
    QCOMPARE(model.pendingEditCount(), 0);
    QVERIFY(model.setData(model.index(0, 2), 2.5));
    QCOMPARE(model.pendingEditCount(), 1);
    QVERIFY(model.setData(model.index(1, 2), 0x10000u)); // red counts as well
    QCOMPARE(model.pendingEditCount(), 2);
    // The row already counted with 2.5. A second edit of the same row replaces the first and must
    // not be counted again.
    QVERIFY(model.setData(model.index(0, 2), QStringLiteral("not a number")));
    QCOMPARE(model.pendingEditCount(), 2);
    // Back at the device value, row 0 no longer counts and only the bitmask remains.
    QVERIFY(model.setData(model.index(0, 2), 1.5));
    QCOMPARE(model.pendingEditCount(), 1);
    QVERIFY(model.setData(model.index(2, 2), 1.0));
    QCOMPARE(model.pendingEditCount(), 2);
    // A negative zero (a workbook's "-0") is shown and written as 0.
    QVERIFY(model.setData(model.index(0, 2), -0.0));
    QCOMPARE(model.data(model.index(0, 2)).toString(), QStringLiteral("0.00"));
    // -0.0 compares equal to 0.0, so a plain comparison would pass either way; the sign bit has to
    // be looked at.
    QVERIFY(!std::signbit(model.newSettingsGroup().settings().at(0).value()));
}

// A value that reads as the number the row shows for the device value leaves the device's own bits;
// one the wire cannot give back as shown (a workbook's) is red, with the nearest value it can.
void TestSettingsGroupModel::deviceValueKeptAndWhatTheWireCannotCarry()
{
    // The tool tips below quote numbers, and the decimal commas in them show that they are built
    // with the current locale.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    SettingsGroupModel model;
    Setting width = makeSetting(Setting::Integer, 10, 0, 99999999, 0, "", "w");
    // The width is in bytes. Two of them hold at most 65535, far less than the row's maximum of
    // 99999999, so here the width and not the range is the limit.
    width.setValueWidth(2);
    model.setSettingsGroup(groupOf({ makeSetting(Setting::Float, double(12345.67f), 0, 9999999, 2, "", "a"),
        makeSetting(Setting::Float, -0.0, -10, 10, 2, "", "b"), makeSetting(Setting::Float, 5, 0, 9999999, 2, "", "c"),
        width }));
    // The nearest float to 12345.67 is 12345.669921875. Typing the number as shown must leave that
    // device value in place, or an unchanged row would be written with other bits.
    QVERIFY(model.setData(model.index(0, 2), 12345.67));
    const QList<Setting> written = model.newSettingsGroup().settings();
    QCOMPARE(written.at(0).value(), double(12345.67f));
    // The minus sign of a zero sent by the device is kept because nobody edited it; a negative
    // zero that is entered loses its sign, as the test before shows.
    QVERIFY(std::signbit(written.at(1).value()));
    QVERIFY(!model.firstModifiedIndex().isValid());

    // Between 524288 and 1048576 floats lie 0.0625 apart. The neighbours of 999999.99 are
    // 999999.9375 and 1000000, and the second is nearer, so it is the one the tool tip offers.
    QVERIFY(model.setData(model.index(2, 2), 999999.99));
    QCOMPARE(model.data(model.index(2, 2), Qt::BackgroundRole).value<QColor>(), QColor(Qt::red));
    QCOMPARE(model.data(model.index(2, 2), Qt::ToolTipRole).toString(),
        QStringLiteral("The device cannot hold 999999,99. The nearest value it can hold is 1000000,00."));
    QVERIFY(model.setData(model.index(3, 2), 65536));
    QCOMPARE(model.data(model.index(3, 2), Qt::ToolTipRole).toString(),
        QStringLiteral("The device cannot hold 65536. The nearest value it can hold is 65535."));
    QCOMPARE(model.invalidCount(), 2);
    // Out of the range it is the range that refuses, without the wire's reason.
    QVERIFY(model.setData(model.index(2, 2), 99999999.99));
    QCOMPARE(model.data(model.index(2, 2), Qt::BackgroundRole).value<QColor>(), QColor(Qt::red));
    QVERIFY(!model.data(model.index(2, 2), Qt::ToolTipRole).isValid());
    // The value offered by the earlier tool tip is accepted when entered, since a float holds it
    // exactly.
    QVERIFY(model.setData(model.index(2, 2), 1000000.0));
    QVERIFY(model.mayDownload(2));
}

// A width takes whole numbers from the lowest signed to the highest unsigned value, since the sign
// is not known: two bytes accept -32768 to 65535. Beyond that, the tool tip names the nearer end,
// so -32769 leads to -32768 and 65536 to 65535.
void TestSettingsGroupModel::wholeNumbersBeyondTheirWidthAreRefusedAsSent_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("width");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("colour");
    QTest::addColumn<QString>("nearest"); // the end of the tool tip's reason; empty for none
    const double inf = std::numeric_limits<double>::infinity();
    const int integer = Setting::Integer;
    // A device's float on a row its precision made whole: no width carries it.
    QTest::newRow("-3.7e19 in 2 bytes") << integer << 2 << -3.6901501388162335e+19 << "red"
                                        << "-32768.";
    QTest::newRow("-3.7e19 in 4 bytes") << integer << 4 << -3.6901501388162335e+19 << "red"
                                        << "-2147483648.";
    QTest::newRow("65535 in 2 bytes") << integer << 2 << 65535.0 << ""
                                      << "";
    QTest::newRow("65536 in 2 bytes") << integer << 2 << 65536.0 << "red"
                                      << "65535.";
    QTest::newRow("-32768 in 2 bytes") << integer << 2 << -32768.0 << ""
                                       << "";
    QTest::newRow("-32769 in 2 bytes") << integer << 2 << -32769.0 << "red"
                                       << "-32768.";
    QTest::newRow("2^32 - 1 in 4 bytes") << integer << 4 << 4294967295.0 << ""
                                         << "";
    QTest::newRow("2^32 in 4 bytes") << integer << 4 << 4294967296.0 << "red"
                                     << "4294967295.";
    // Infinity is above even the largest double used as maximum in the test, so the range refuses
    // it and no nearest value is given.
    QTest::newRow("infinity") << integer << 2 << inf << "red"
                              << "";
    QTest::newRow("NaN: the download names it") << integer << 2 << kNaN << "yellow"
                                                << "";
    // Width 0 means that it is not known. No limit can be worked out from it, so the cell stays
    // uncoloured.
    QTest::newRow("width not known: the download refuses") << integer << 0 << 1e10 << ""
                                                           << "";
    QTest::newRow("option 256 in 1 byte") << int(Setting::EnumType) << 1 << 256.0 << "red"
                                          << "255.";
    QTest::newRow("word 65536 in 2 bytes") << int(Setting::Bitmask) << 2 << 65536.0 << "red"
                                           << "65535.";
    // The same value and width as in the first row, but as a Float it is not bound by a whole
    // number's width and is accepted.
    QTest::newRow("a float goes as a single") << int(Setting::Float) << 2 << -3.6901501388162335e+19 << ""
                                              << "";
}

// A whole number travels in the device's width: one outside it is red from the upload on, with the
// reason, whoever gave it (a device's float on a row of no decimals, a workbook).
void TestSettingsGroupModel::wholeNumbersBeyondTheirWidthAreRefusedAsSent()
{
    QFETCH(int, type);
    QFETCH(int, width);
    QFETCH(double, value);
    QFETCH(QString, colour);
    QFETCH(QString, nearest);
    SettingsGroupModel model;
    // The range spans all finite doubles, so a red cell for a finite value can come from the width
    // alone. Bitmask and enum rows get a unit that suits their type.
    Setting s = makeSetting(Setting::SettingType(type), value, -std::numeric_limits<double>::max(),
        std::numeric_limits<double>::max(), 0,
        type == Setting::Bitmask        ? "BO"
            : type == Setting::EnumType ? "NF1"
                                        : "");
    s.setValueWidth(width);
    // No setData() follows: the new value starts as the device value, and that alone has to be
    // judged.
    model.setSettingsGroup(groupOf({ s }));
    const QModelIndex cell = model.index(0, SettingsGroupModel::NewValueColumn);
    const QVariant background = model.data(cell, Qt::BackgroundRole);
    // Colours are compared by name so that an empty text can stand for "no background" on both
    // sides.
    QCOMPARE(background.isValid() ? background.value<QColor>().name() : QString(),
        colour.isEmpty() ? QString() : QColor(colour).name());
    QCOMPARE(model.mayDownload(0), colour != QLatin1String("red"));
    const QString tip = model.data(cell, Qt::ToolTipRole).toString();
    // The tip is checked by its ending, the nearest value with the full stop, and must be empty
    // where none is expected. It is printed if the check fails.
    QVERIFY2(nearest.isEmpty() ? tip.isEmpty() : tip.endsWith(nearest), qPrintable(tip));
    // Written as the device sent it, the value is unchanged: nothing reads as an edit.
    QVERIFY(!model.firstModifiedIndex().isValid() || std::isnan(value));
}

void TestSettingsGroupModel::alignmentAndUserRole()
{
    SettingsGroupModel model;
    QAbstractItemModelTester modelTester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    const Setting s = makeSetting(Setting::Float, 1.5, 0, 10, 2, "A", "name");
    model.setSettingsGroup(groupOf({ s }));
    // Qt's alignment flags with vertical centring (0x80) in each: 0x81 is left for the name, 0x82
    // right for both values and the precision, 0x84 centred for unit and range.
    const int expected[] = { 0x81, 0x82, 0x82, 0x84, 0x82, 0x84 };
    for (int c = 0; c < 6; ++c) {
        QCOMPARE(model.data(model.index(0, c), Qt::TextAlignmentRole).toInt(), expected[c]);
        // Whichever column is asked, the user role gives the whole setting of the row, so a caller
        // can get at it from any cell.
        const QVariant v = model.data(model.index(0, c), Qt::UserRole);
        QCOMPARE(v.userType(), QMetaType::type("Setting"));
        QCOMPARE(v.value<Setting>().description(), QStringLiteral("name"));
    }
    QVERIFY(!model.data(model.index(0, 0), Qt::ToolTipRole).isValid());
    QVERIFY(!model.data(QModelIndex(), Qt::DisplayRole).isValid());
}

// Supplies main() with an application object, which the icons and pixmaps used here need. The
// class is defined in a source file, so its generated meta-object code has to be included after
// it.
QTEST_MAIN(TestSettingsGroupModel)
#include "tst_settingsgroupmodel.moc"
