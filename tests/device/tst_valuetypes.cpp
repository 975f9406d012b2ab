/*
 * Checks the value types that describe a device's measurements, settings, states, reports and
 * controls: their arithmetic, printed texts, copying, and the limits a setting gets from its wire
 * type. The tests with a _data partner run once per row that the partner adds; Qt Test calls the
 * partner first. Text rows hold strings made while the table is built, so later changes to the
 * same local object don't affect earlier rows. The remaining tests build their own objects and
 * share no state.
 */
#include "device/analoggroup.h"
#include "device/bocontrolgroup.h"
#include "device/enumitemlist.h"
#include "device/reportgroup.h"
#include "device/settingsgroup.h"
#include "device/statusgroup.h"

#include <QStandardItemModel>
#include <QtTest>

#include <cmath>

class TestValueTypes : public QObject
{
    Q_OBJECT

private slots:
    void analogValue_data();
    void analogValue();
    void angle();
    void texts_data();
    void texts();
    void listGettersReturnCopies();
    void settingTravelsInVariant();
    void settingHoldsWhatItsWireCarries_data();
    void settingHoldsWhatItsWireCarries();
    void enumItems();
};

void TestValueTypes::analogValue_data()
{
    QTest::addColumn<double>("raw");
    QTest::addColumn<double>("factor");
    QTest::addColumn<bool>("mode");
    QTest::addColumn<double>("value");

    QTest::newRow("multiply") << 10.0 << 4.0 << true << 40.0;
    QTest::newRow("divide") << 10.0 << 4.0 << false << 2.5;
    // Zero is special for division alone: raw 10 stays 10 instead of becoming infinite.
    // Multiplying by zero still gives 0, as the next row shows.
    QTest::newRow("divide by zero keeps raw") << 10.0 << 0.0 << false << 10.0;
    QTest::newRow("multiply by zero") << 10.0 << 0.0 << true << 0.0;
    QTest::newRow("negative divisor") << 10.0 << -0.5 << false << -20.0;
}

void TestValueTypes::analogValue()
{
    QFETCH(double, raw);
    QFETCH(double, factor);
    QFETCH(bool, mode);
    QFETCH(double, value);
    Analog analog;
    analog.setRaw(raw);
    analog.setFactor(factor);
    analog.setMode(mode);
    QCOMPARE(analog.value(), value);

    // Without a factor or mode set, the defaults are factor 1 and multiply, so the raw value must
    // come through unchanged.
    Analog plain;
    plain.setRaw(raw);
    QCOMPARE(plain.value(), raw);

    // A NaN factor is not 0, so it divides.
    analog.setFactor(std::nan(""));
    // Set again because some rows leave the mode at multiply. The result is tested with isnan, as
    // NaN is not equal even to itself.
    analog.setMode(false);
    QVERIFY(std::isnan(analog.value()));
}

void TestValueTypes::angle()
{
    Analog analog;
    QVERIFY(!analog.hasAngle());
    analog.setAngle(12.5);
    QVERIFY(analog.hasAngle());
    QCOMPARE(analog.angle(), 12.5);
    // Clearing must drop the number as well as the flag: 12.5 goes back to 0.
    analog.clearAngle();
    QVERIFY(!analog.hasAngle());
    QCOMPARE(analog.angle(), 0.0);
}

void TestValueTypes::texts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    // The 34 ms show which texts keep milliseconds: Report prints 09:15:02.034, while Analog and
    // Status stop at the second. UTC keeps the expected texts independent of the machine's time
    // zone.
    const QDateTime time(QDate(2026, 6, 8), QTime(9, 15, 2, 34), Qt::UTC);

    QTest::newRow("default Setting")
        << Setting().toString() << "Setting(desc: , unit: , value: 0, range: [0, 0], step: 1, ioa: 0, type: Float)";
    // The upper bound is passed before the lower one: 50, 1 here prints as range [1, 50]. The 2
    // after them is the step and the 7 the ioa.
    Setting setting("Idiff>", "A", 2.5, 50, 1, 2, 7, Setting::Bitmask);
    QTest::newRow("Setting range lower bound first")
        << setting.toString()
        << "Setting(desc: Idiff>, unit: A, value: 2.5, range: [1, 50], step: 2, ioa: 7, type: Bitmask)";
    setting.setType(Setting::EnumType);
    // The %1 must survive as plain text. Filling a template with chained arg() calls would put a
    // later value in its place.
    setting.setDescription("a %1 b");
    QTest::newRow("Setting with a placeholder in its text")
        << setting.toString()
        << "Setting(desc: a %1 b, unit: A, value: 2.5, range: [1, 50], step: 2, ioa: 7, type: EnumType)";
    SettingsGroup group("Protection", 3, true, { setting, setting });
    QTest::newRow("SettingsGroup")
        << group.toString() << "SettingsGroup(desc: Protection, groupId: 3, idChangable: true, settings count: 2)";

    // The false selects division: 1234567 / 0.001 is 1.234567e9, which six significant digits turn
    // into 1.23457e+09.
    Analog analog("Ia", "A", 1234567, 0.001, false, 5, time);
    QTest::newRow("Analog divide") << analog.toString()
                                   << QString::fromUtf8("Analog(Ia = 1.23457e+09 A, raw = 1.23457e+06, factor = 0.001, "
                                                        "mode = ÷, ioa = 5, time = 2026-06-08T09:15:02Z)");
    // An unset time prints as nothing, and the empty unit still leaves its space before the comma.
    QTest::newRow("default Analog") << Analog().toString()
                                    << QString::fromUtf8(
                                           "Analog( = 0 , raw = 0, factor = 1, mode = ×, ioa = 0, time = )");
    // Unlike SettingsGroup, which prints just a count, this group adds its items below the header,
    // one per line and indented by two spaces.
    AnalogGroup analogs("Measured", { Analog() });
    QTest::newRow("AnalogGroup")
        << analogs.toString()
        << QString::fromUtf8(
               "AnalogGroup(desc: Measured, count: 1)\n  Analog( = 0 , raw = 0, factor = 1, mode = ×, ioa = 0, "
               "time = )");

    Status status("BI 1", true, 3, time);
    QTest::newRow("Status") << status.toString()
                            << "Status(desc: BI 1, value: true, ioa: 3, time: 2026-06-08T09:15:02Z)";
    QTest::newRow("StatusGroup") << StatusGroup("BI", { status, Status() }).toString()
                                 << "StatusGroup(desc: BI, count: 2)\n"
                                    "  Status(desc: BI 1, value: true, ioa: 3, time: 2026-06-08T09:15:02Z)\n"
                                    "  Status(desc: , value: false, ioa: 0, time: )";

    QTest::newRow("default Report ends in occurred")
        << Report().toString() << "Report(desc: , ioa: 0, absTime: , relTime: 0s, val: 0 , phase: , occurred)";
    // The false after the value 1.5 makes the text end in "disappeared"; a default report ends in
    // "occurred".
    Report report("Trip", Report::TripReport, 4, time, 0.125f, 1.5, false, "ABC", "kA");
    QTest::newRow("Report")
        << report.toString()
        << "Report(desc: Trip, ioa: 4, absTime: 2026-06-08 09:15:02.034, relTime: 0.125s, val: 1.5 kA, "
           "phase: ABC, disappeared)";
    // An empty group prints its header alone, with no line break after it.
    QTest::newRow("ReportGroup") << ReportGroup("Trips", {}).toString() << "ReportGroup(desc: Trips, count: 0)";

    BOControl control("BO 2", 17, 1);
    QTest::newRow("BOControl") << control.toString() << "BOControl(desc: BO 2, obj: 17, val: 1)";
    QTest::newRow("BOControlGroup")
        << BOControlGroup("Outputs", { control }).toString()
        << "BOControlGroup(desc: Outputs, count: 1)\n  BOControl(desc: BO 2, obj: 17, val: 1)";
}

void TestValueTypes::texts()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(text, expected);
}

void TestValueTypes::listGettersReturnCopies()
{
    SettingsGroup group;
    Setting setting;
    setting.setValue(1);
    group.addSetting(setting);

    // Changing this list must leave the group at 1 until setSettings hands the list back.
    QList<Setting> settings = group.settings();
    settings[0].setValue(2);
    QCOMPARE(group.settings().at(0).value(), 1.0);
    group.setSettings(settings);
    QCOMPARE(group.settings().at(0).value(), 2.0);
}

void TestValueTypes::settingTravelsInVariant()
{
    Setting setting("Name", "BO", 3, 0, 0, 0, 9, Setting::Bitmask);
    const QVariant variant = QVariant::fromValue(setting);
    QCOMPARE(QMetaType::typeName(variant.userType()), "Setting");
    QCOMPARE(variant.value<Setting>().toString(), setting.toString());
}

// A value is held where the device's wire type gives it back as the setting shows it; otherwise the
// nearest value on the step that it does give back is offered.
void TestValueTypes::settingHoldsWhatItsWireCarries_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<int>("width");
    QTest::addColumn<double>("value");
    QTest::addColumn<bool>("holds");
    QTest::addColumn<double>("nearest");
    // Kept as int to fit the table's int column; the test casts them back to SettingType.
    const int single = Setting::Float;
    const int whole = Setting::Integer;
    // A single has 24 significant bits, so its neighbours here are 0.0625 apart and 999999.99
    // lands on 1000000, which two decimals show differently.
    QTest::newRow("999999.99 travels as 1000000") << single << 2 << 0 << 999999.99 << false << 1000000.0;
    // From 8388608 (2^23) on, singles are whole numbers. 8388609.5 lies halfway between two of
    // them and goes to the even one.
    QTest::newRow("8388609.5 travels as 8388610") << single << 2 << 0 << 8388609.5 << false << 8388610.0;
    QTest::newRow("6324169.90 travels as 6324170") << single << 2 << 0 << 6324169.9 << false << 6324170.0;
    // Not exact on the wire, but 12345.669921875 rounds to 12345.67 at two decimals, so the
    // setting shows what was entered.
    QTest::newRow("12345.67 travels as 12345.669921875") << single << 2 << 0 << 12345.67 << true << 12345.67;
    QTest::newRow("1234567.88 travels as 1234567.875") << single << 2 << 0 << 1234567.88 << true << 1234567.88;
    // The wire value is an exact half at three decimals and must round away from zero, to .313.
    // Rounding halves to even would show .312 and wrongly count as held.
    QTest::newRow("68218.312 travels as 68218.3125, shown .313") << single << 3 << 0 << 68218.312 << false << 68218.313;
    QTest::newRow("-0.5 in one decimal") << single << 1 << 0 << -0.5 << true << -0.5;
    QTest::newRow("16777217 travels as 16777216") << single << 0 << 0 << 16777217.0 << false << 16777216.0;
    // The nearest value is the largest single, slightly above the 3.4e38 upper bound the test
    // gives the setting: the wire type decides here, not the range.
    QTest::newRow("beyond the largest single") << single << 1 << 0 << 1e39 << false << 3.4028234663852886e38;
    // Two bytes take signed and unsigned values alike, so the limits run from -32768 to 65535.
    QTest::newRow("65535 in two bytes") << whole << 0 << 2 << 65535.0 << true << 65535.0;
    QTest::newRow("65536 in two bytes") << whole << 0 << 2 << 65536.0 << false << 65535.0;
    QTest::newRow("-32768 in two bytes") << whole << 0 << 2 << -32768.0 << true << -32768.0;
    QTest::newRow("-32769 in two bytes") << whole << 0 << 2 << -32769.0 << false << -32768.0;
    QTest::newRow("4294967296 in four bytes") << whole << 0 << 4 << 4294967296.0 << false << 4294967295.0;
    QTest::newRow("255 in one byte") << whole << 0 << 1 << 255.0 << true << 255.0;
    // Width 0 means unknown and sets no limit.
    QTest::newRow("width not known") << whole << 0 << 0 << 1e12 << true << 1e12;
}

void TestValueTypes::settingHoldsWhatItsWireCarries()
{
    QFETCH(int, type);
    QFETCH(int, decimals);
    QFETCH(int, width);
    QFETCH(double, value);
    QFETCH(bool, holds);
    QFETCH(double, nearest);
    // The step argument carries the number of decimals, so a step of 2 means values are shown as
    // 0.01 apart.
    Setting s(QStringLiteral("S"), QString(), 0, 3.4e38, -3.4e38, decimals, 1, Setting::SettingType(type));
    s.setValueWidth(width);
    QCOMPARE(s.holds(value), holds);
    QCOMPARE(s.nearestHeld(value), nearest);
    // The offered value must itself be held, or accepting the offer would lead to another refusal.
    QVERIFY(s.holds(s.nearestHeld(value)));
}

void TestValueTypes::enumItems()
{
    EnumItemList list;
    list.setName("Mode");
    list.addItem(0, "Off");
    list.addItem(1, "On");
    // Shares value 1 with "On" on purpose: looking up the text of 1 must return the item added
    // first, while "Again" still finds its value.
    list.addItem(1, "Again");
    QCOMPARE(list.name(), QString("Mode"));
    QCOMPARE(list.items().size(), 3);
    QCOMPARE(list.textOf(1), QString("On"));
    QCOMPARE(list.textOf(5), QString());
    QCOMPARE(list.valueOf("Again"), 1);
    // -1 stands for a text that is not in the list, so an item with value -1 could not be told
    // apart from it.
    QCOMPARE(list.valueOf("missing"), -1);
    QCOMPARE(EnumItem().value(), 0);

    QObject parent;
    // The parent owns the model and deletes it at the end of this test.
    QStandardItemModel* model = list.createModel(&parent);
    QCOMPARE(model->parent(), &parent);
    QCOMPARE(model->rowCount(), 3);
    QCOMPARE(model->index(1, 0).data().toString(), QString("On"));
    // Rows follow the order of adding, duplicates included; the text is the display data and the
    // number sits under Qt::UserRole.
    QCOMPARE(model->index(2, 0).data(Qt::UserRole).toInt(), 1);
}

QTEST_GUILESS_MAIN(TestValueTypes)
#include "tst_valuetypes.moc"
