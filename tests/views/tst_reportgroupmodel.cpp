// The report tables: columns per category, the cell texts and the row numbers of later pages.
#include "views/reportgroupmodel.h"

#include <QtTest>

class TestReportGroupModel : public QObject
{
    Q_OBJECT

private slots:
    void columnsPerType_data();
    void columnsPerType();
    void cells_data();
    void cells();
    void rowNumbersFollowThePage();
};

void TestReportGroupModel::columnsPerType_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QStringList>("headers");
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
    QVERIFY(!model.headerData(headers.size(), Qt::Horizontal).isValid());
}

void TestReportGroupModel::cells_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<float>("rel");
    QTest::addColumn<QString>("valueText");
    QTest::addColumn<QString>("relText");
    QTest::newRow("kV") << 230.45 << "kV" << 1.5f << "230.45 kV"
                        << "1.5 s";
    QTest::newRow("zero value") << 0.0 << "A" << 0.1234f << ""
                                << "0.1234 s";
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
    QCOMPARE(trip.index(0, 1).data().type(), QVariant::Bool);
    QCOMPARE(trip.index(0, 1).data().toBool(), false);
    QCOMPARE(trip.index(0, 2).data().toString(), QString("2024-03-05 14:07:12.345"));
    QCOMPARE(trip.index(0, 3).data().toString(), relText);
    QCOMPARE(trip.index(0, 4).data().toString(), valueText);
    QCOMPARE(trip.index(0, 4).data().isValid(), !valueText.isEmpty());
    QCOMPARE(trip.index(0, 5).data().toString(), QString("ABC"));

    ReportGroupModel operation { Report::OperationRecord };
    QAbstractItemModelTester operationTester(&operation, QAbstractItemModelTester::FailureReportingMode::QtTest);
    operation.setGroup(
        ReportGroup({}, { Report("Reset", Report::OperationRecord, 0, QDateTime(), 0, 0, true, "", "") }), 1);
    QCOMPARE(operation.index(0, 1).data().toString(), QString()); // an invalid time: empty
    QVERIFY(!(operation.flags(operation.index(0, 0)) & Qt::ItemIsEditable));
}

void TestReportGroupModel::rowNumbersFollowThePage()
{
    ReportGroupModel model { Report::SoeReport };
    QAbstractItemModelTester modelTester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QCOMPARE(model.headerData(0, Qt::Vertical).toInt(), 1);
    model.setGroup(ReportGroup({}, QList<Report>() << Report() << Report()), 3);
    QCOMPARE(model.page(), 3);
    QCOMPARE(model.headerData(0, Qt::Vertical).toInt(), 201);
    QCOMPARE(model.headerData(1, Qt::Vertical).toInt(), 202);
    model.clear();
    QCOMPARE(model.rowCount(), 0);
}

QTEST_MAIN(TestReportGroupModel)
#include "tst_reportgroupmodel.moc"
