// The report tables: columns per category, the cell texts in every locale and the row numbers of
// later pages.
#include "views/reportgroupmodel.h"

#include <QRandomGenerator>
#include <QtTest>
#include <cmath>

// Fills the report table model with hand-made reports and compares headers, cell texts and row
// numbers with fixed expectations. Cell texts depend on QLocale's default, which is shared by the
// whole process: initTestCase sets it to the C locale, a test may change it, and cleanup restores
// it after each test function and data row. The randomised test passes its locale directly to the
// text function and leaves the default alone.
class TestReportGroupModel : public QObject
{
    Q_OBJECT

private slots:
    void columnsPerType_data();
    void columnsPerType();
    void initTestCase() { QLocale::setDefault(QLocale::c()); }
    void cleanup() { QLocale::setDefault(QLocale::c()); }
    void cells_data();
    void cells();
    void numbersInTheLocale_data();
    void numbersInTheLocale();
    void anyNumberReadsBackInItsLocale();
    void rowNumbersFollowThePage();
};

void TestReportGroupModel::columnsPerType_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QStringList>("headers");
    // The numbers are the values of Report::ReportType, cast back in columnsPerType. Only the trip
    // table has the value, relative time and phase columns, and the operation table has no status.
    QTest::newRow("trip") << 1
                          << QStringList { "Name", "Status", "Absolute Time", "Relative Time", "Action Value",
                                 "Phase" };
    QTest::newRow("supervision") << 2 << QStringList { "Name", "Status", "Absolute Time" };
    QTest::newRow("soe") << 3 << QStringList { "Name", "Status", "Absolute Time" };
    QTest::newRow("operation") << 4 << QStringList { "Name", "Absolute Time" };
}

void TestReportGroupModel::columnsPerType()
{
    QFETCH(int, type);
    QFETCH(QStringList, headers);
    ReportGroupModel model { Report::ReportType(type) };
    QAbstractItemModelTester modelTester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QCOMPARE(model.columnCount(), headers.size());
    QStringList shown;
    for (int c = 0; c < model.columnCount(); ++c)
        shown << model.headerData(c, Qt::Horizontal).toString();
    QCOMPARE(shown, headers);
    // One past the last column must give an invalid variant, not an empty text.
    QVERIFY(!model.headerData(headers.size(), Qt::Horizontal).isValid());
}

void TestReportGroupModel::cells_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<float>("rel");
    QTest::addColumn<QString>("valueText");
    QTest::addColumn<QString>("relText");
    // The expected texts show six significant digits at most, followed by a space and the unit.
    QTest::newRow("kV") << 230.45 << "kV" << 1.5f << "230.45 kV"
                        << "1.5 s";
    // A value of zero stands for no action value, so its cell is blank, while a relative time of
    // zero is still shown, as in the "va" row.
    QTest::newRow("zero value") << 0.0 << "A" << 0.1234f << ""
                                << "0.1234 s";
    // The unit is replaced in the cell: both "VA" and "va" appear as "Var". The time 1234567 has
    // seven digits and turns to exponent form at six.
    QTest::newRow("VA") << 12.0 << "VA" << 1234567.0f << "12 Var"
                        << "1.23457e+06 s";
    QTest::newRow("va") << 1.0 << "va" << 0.0f << "1 Var"
                        << "0 s";
    QTest::newRow("V") << 57.7 << "V" << 0.06f << "57.7 V"
                       << "0.06 s";
}

void TestReportGroupModel::cells()
{
    QFETCH(double, value);
    QFETCH(QString, unit);
    QFETCH(float, rel);
    QFETCH(QString, valueText);
    QFETCH(QString, relText);
    const QDateTime t(QDate(2024, 3, 5), QTime(14, 7, 12, 345));
    ReportGroupModel trip { Report::TripReport };
    QAbstractItemModelTester tripTester(&trip, QAbstractItemModelTester::FailureReportingMode::QtTest);
    trip.setGroup(ReportGroup({}, { Report("OC1 Trip", Report::TripReport, 0, t, rel, value, false, "ABC", unit) }), 1);
    QCOMPARE(trip.index(0, 0).data().toString(), QString("OC1 Trip"));
    // The status stays a boolean in the model. Comparing only its text would not notice a model
    // that returned the word "false" instead.
    QCOMPARE(trip.index(0, 1).data().type(), QVariant::Bool);
    QCOMPARE(trip.index(0, 1).data().toBool(), false);
    QCOMPARE(trip.index(0, 2).data().toString(), QString("2024-03-05 14:07:12.345"));
    QCOMPARE(trip.index(0, 3).data().toString(), relText);
    QCOMPARE(trip.index(0, 4).data().toString(), valueText);
    // A missing action value has to be an invalid variant, which the text comparison above can't
    // tell from an empty string.
    QCOMPARE(trip.index(0, 4).data().isValid(), !valueText.isEmpty());
    QCOMPARE(trip.index(0, 5).data().toString(), QString("ABC"));

    ReportGroupModel operation { Report::OperationRecord };
    QAbstractItemModelTester operationTester(&operation, QAbstractItemModelTester::FailureReportingMode::QtTest);
    operation.setGroup(
        ReportGroup({}, { Report("Reset", Report::OperationRecord, 0, QDateTime(), 0, 0, true, "", "") }), 1);
    // This table has no status column, so the time sits in column 1.
    QCOMPARE(operation.index(0, 1).data().toString(), QString()); // an invalid time: empty
    QVERIFY(!(operation.flags(operation.index(0, 0)) & Qt::ItemIsEditable));
}

void TestReportGroupModel::numbersInTheLocale_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<double>("value");
    QTest::addColumn<float>("rel");
    QTest::addColumn<QString>("valueText");
    QTest::addColumn<QString>("relText");
    // These rows pin down the decimal sign of each locale and the absence of group separators,
    // which QLocale inserts by default when it formats numbers.
    QTest::newRow("ru") << "ru_RU" << 2.51 << 0.035f << "2,51 kA"
                        << "0,035 s";
    QTest::newRow("de, no group separator") << "de_DE" << 1234.5 << 1.5f << "1234,5 kA"
                                            << "1,5 s";
    // Six digits are the most that appear in full. With a seventh, as in the last row, the text
    // switches to an exponent.
    QTest::newRow("en, no group separator") << "en_US" << 123456.0 << 2.25f << "123456 kA"
                                            << "2.25 s";
    QTest::newRow("fr, no narrow space") << "fr_FR" << 654321.0 << 10.5f << "654321 kA"
                                         << "10,5 s";
    QTest::newRow("zh") << "zh_CN" << 2.51 << 0.5f << "2.51 kA"
                        << "0.5 s";
    QTest::newRow("ru, six digits") << "ru_RU" << 1234567.0 << 0.0f << "1,23457e+06 kA"
                                    << "0 s";
}

void TestReportGroupModel::numbersInTheLocale()
{
    QFETCH(QString, locale);
    QFETCH(double, value);
    QFETCH(float, rel);
    QFETCH(QString, valueText);
    QFETCH(QString, relText);
    // The table takes the locale the tool runs in, as the value and setting tables do.
    QLocale::setDefault(QLocale(locale));
    ReportGroupModel trip { Report::TripReport };
    trip.setGroup(
        ReportGroup({}, { Report("OC1 Trip", Report::TripReport, 0, QDateTime(), rel, value, true, "ABC", "kA") }), 1);
    QCOMPARE(trip.index(0, 3).data().toString(), relText);
    QCOMPARE(trip.index(0, 4).data().toString(), valueText);
}

void TestReportGroupModel::anyNumberReadsBackInItsLocale()
{
    // Whatever the value, its text read in the locale it was written in is the value to six
    // significant digits, and holds no group separator that would read as a second number.
    QRandomGenerator random(38);
    const QList<QLocale> locales
        = { QLocale::c(), QLocale("en_US"), QLocale("ru_RU"), QLocale("de_DE"), QLocale("fr_FR"), QLocale("zh_CN") };
    for (int i = 0; i < 20000; ++i) {
        // The locales take turns, so each gets about 3333 of the 20000 values.
        const QLocale& locale = locales.at(i % locales.size());
        // The upper bound is exclusive, so the exponent runs from -6 to 8. The factor below lies
        // between -1 and 1, which covers both signs and values that need an exponent in the text.
        const double magnitude = std::pow(10.0, random.bounded(-6, 9));
        const double value = (random.generateDouble() * 2 - 1) * magnitude;
        // Zero has no text to read back, since its cell is blank.
        if (value == 0)
            continue;
        const QString text = ReportGroupModel::actionValueText(value, QStringLiteral("A"), locale);
        // Drops the last two characters, the space and the "A", and leaves the number alone.
        const QString number = text.chopped(2);
        bool ok = false;
        const double read = locale.toDouble(number, &ok);
        // The reference is rounded the same way but formatted without a locale: 1234.567 becomes
        // 1234.57 on both sides. Comparing with the raw value would fail from the rounding alone.
        const double expected = QString::number(value, 'g', 6).toDouble();
        QVERIFY2(ok && text.endsWith(QLatin1String(" A")) && !number.contains(locale.groupSeparator())
                && qFuzzyCompare(read, expected),
            qPrintable(QStringLiteral("%1 in %2 shows \"%3\" (read as %4)")
                           .arg(value, 0, 'g', 17)
                           .arg(locale.name(), text)
                           .arg(read, 0, 'g', 17)));
    }
}

void TestReportGroupModel::rowNumbersFollowThePage()
{
    ReportGroupModel model { Report::SoeReport };
    QAbstractItemModelTester modelTester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    // The numbering starts at 1 even before a group has been set.
    QCOMPARE(model.headerData(0, Qt::Vertical).toInt(), 1);
    model.setGroup(ReportGroup({}, QList<Report>() << Report() << Report()), 3);
    QCOMPARE(model.page(), 3);
    // Pages hold 100 rows, so page 3 starts at (3 - 1) x 100 + 1 = 201.
    QCOMPARE(model.headerData(0, Qt::Vertical).toInt(), 201);
    QCOMPARE(model.headerData(1, Qt::Vertical).toInt(), 202);
    model.clear();
    QCOMPARE(model.rowCount(), 0);
}

QTEST_MAIN(TestReportGroupModel)
#include "tst_reportgroupmodel.moc"
