// The texts of the value tables: factor modes, NaN, angles rounded halves up, the Angle column.
#include "views/analoggroupmodel.h"

#include <QSignalSpy>
#include <QtTest>
#include <cmath>
#include <limits>

// Each test builds its own model and attaches a QAbstractItemModelTester, which fails the test
// when the model breaks Qt's item-model rules during a change, even if the texts compared are
// right.
class TestAnalogGroupModel : public QObject
{
    Q_OBJECT

private slots:
    // The angle texts use the locale's thousands separator, so "1,234" holds only with a fixed
    // locale.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    void valueTexts_data();
    void valueTexts();
    void angleTexts_data();
    void angleTexts();
    void angleColumnComesAndGoes();
    void headersAndRoles();
};

// The value is raw times factor, or raw over factor when multiply is false, shown with three
// decimals.
void TestAnalogGroupModel::valueTexts_data()
{
    QTest::addColumn<double>("raw");
    QTest::addColumn<double>("factor");
    QTest::addColumn<bool>("multiply");
    QTest::addColumn<QString>("text");
    const double nan = std::numeric_limits<double>::quiet_NaN();
    QTest::newRow("multiply") << 2.5 << 2.0 << true << "5.000";
    QTest::newRow("divide") << 1234567.0 << 1000.0 << false << "1234.567";
    // A zero divisor falls back to the raw value; a zero multiplier, in the next row, is an
    // ordinary factor.
    QTest::newRow("divide by zero shows raw") << 42.25 << 0.0 << false << "42.250";
    QTest::newRow("multiply by zero") << 42.25 << 0.0 << true << "0.000";
    QTest::newRow("no group separator") << 1234.5 << 1.0 << true << "1234.500";
    QTest::newRow("large") << 12345678.9 << 1.0 << true << "12345678.900";
    // As a double, 0.0005 lies slightly above the half, so three decimals give -0.001, not -0.000.
    QTest::newRow("negative") << -0.0005 << 1.0 << true << "-0.001";
    QTest::newRow("nan") << nan << 1.0 << true << "-";
    QTest::newRow("nan factor") << 1.0 << nan << true << "-";
}

void TestAnalogGroupModel::valueTexts()
{
    QFETCH(double, raw);
    QFETCH(double, factor);
    QFETCH(bool, multiply);
    QFETCH(QString, text);
    AnalogGroupModel model;
    QAbstractItemModelTester modelTester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.setGroup(AnalogGroup("g", { Analog("Ia", "A", raw, factor, multiply, 1, QDateTime()) }));
    QCOMPARE(model.index(0, 0).data().toString(), QString("Ia"));
    QCOMPARE(model.index(0, 1).data().toString(), text);
    QCOMPARE(model.index(0, 2).data().toString(), QString("A"));
}

// Rounding is floor(angle + 0.5): 2.5 gives floor(3.0) = 3, while -2.5 gives floor(-2.0) = -2, not
// -3.
void TestAnalogGroupModel::angleTexts_data()
{
    QTest::addColumn<bool>("has");
    QTest::addColumn<double>("angle");
    QTest::addColumn<QString>("text");
    QTest::newRow("none") << false << 0.0 << "-";
    QTest::newRow("2.5 up") << true << 2.5 << "3";
    QTest::newRow("-2.5 up") << true << -2.5 << "-2";
    QTest::newRow("-120.4") << true << -120.4 << "-120";
    QTest::newRow("119.6") << true << 119.6 << "120";
    QTest::newRow("nan") << true << std::numeric_limits<double>::quiet_NaN() << "-";
    QTest::newRow("thousands") << true << 1234.0 << "1,234";
    // -1e20 is beyond the range of a 64-bit integer (about 9.2e18), so a plain integer conversion
    // cannot produce this text.
    QTest::newRow("past 64 bits") << true << -1e20 << "-100,000,000,000,000,000,000";
}

void TestAnalogGroupModel::angleTexts()
{
    QFETCH(bool, has);
    QFETCH(double, angle);
    QFETCH(QString, text);
    Analog a("Ua", "V", 57.7, 1, true, 5, QDateTime());
    // The angle is set only on request: an entry that never got one shows "-", which differs from
    // an angle of 0.
    if (has)
        a.setAngle(angle);
    AnalogGroupModel model;
    QAbstractItemModelTester modelTester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    // Column 3 exists only while angles are shown; without this the index below would be invalid
    // and its text empty.
    model.setShowAngle(true);
    model.setGroup(AnalogGroup({}, { a }));
    QCOMPARE(model.index(0, 3).data().toString(), text);
}

void TestAnalogGroupModel::angleColumnComesAndGoes()
{
    AnalogGroupModel model;
    QAbstractItemModelTester modelTester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    QCOMPARE(model.columnCount(), 3);
    QVERIFY(!model.headerData(3, Qt::Horizontal).isValid() || model.columnCount() == 3);
    model.setShowAngle(true);
    QCOMPARE(model.columnCount(), 4);
    model.setShowAngle(true); // unchanged: no reset
    // The one reset comes from the first setShowAngle(true); the spy was attached before it.
    QCOMPARE(resets.count(), 1);
    // Two rows and a description, so that clear() has rows to remove and the check after it can
    // show that the description stays.
    model.setGroup(AnalogGroup("d", { Analog(), Analog() }));
    model.clear();
    QCOMPARE(model.rowCount(), 0);
    QCOMPARE(model.group().description(), QString("d"));
    model.setShowAngle(false);
    QCOMPARE(model.columnCount(), 3);
}

void TestAnalogGroupModel::headersAndRoles()
{
    AnalogGroupModel model;
    QAbstractItemModelTester modelTester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.setGroup(AnalogGroup({}, { Analog("a", "u", 1, 1, true, 1, QDateTime()) }));
    QStringList headers;
    model.setShowAngle(true);
    // Runs one past the last column: section 4 has no header and adds the empty text at the end of
    // the list.
    for (int c = 0; c < 5; ++c)
        headers << model.headerData(c, Qt::Horizontal).toString();
    QCOMPARE(headers, QStringList({ "Name", "Value", "Unit", "Angle", "" }));
    // Row headers count from 1 and do not depend on the rows present: section 4 gives 5 though the
    // model has one row.
    QCOMPARE(model.headerData(4, Qt::Vertical).toInt(), 5);
    // The table is read-only: no value to edit and no editable flag.
    QVERIFY(!model.index(0, 1).data(Qt::EditRole).isValid());
    QVERIFY(!(model.flags(model.index(0, 1)) & Qt::ItemIsEditable));
    // A cell has no children, as Qt expects of a flat table.
    QCOMPARE(model.rowCount(model.index(0, 0)), 0);
}

// The Q_OBJECT class is defined in this .cpp, so its moc file has to be included after it.
QTEST_MAIN(TestAnalogGroupModel)
#include "tst_analoggroupmodel.moc"
