// The state table: the state rule, the Action column, the entry number role.
#include "views/statusgroupmodel.h"

#include <QtTest>

// Works on the model alone with hand-built data, so neither a window nor a device takes part.
class TestStatusGroupModel : public QObject
{
    Q_OBJECT

private slots:
    void stateRule_data();
    void stateRule();
    void columnsAndRoles();
};

// Only a text that reads as the number 1 means off; other numbers, words and an empty text mean
// on. "01" gives off as well, which shows that the number is compared and not the characters.
void TestStatusGroupModel::stateRule_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("state");
    QTest::newRow("1 off") << "1" << false;
    QTest::newRow("2 on") << "2" << true;
    QTest::newRow("0") << "0" << true;
    QTest::newRow("3") << "3" << true;
    QTest::newRow("no number") << "Invalid Data" << true;
    QTest::newRow("empty") << "" << true;
    QTest::newRow("01") << "01" << false;
    QTest::newRow("-1") << "-1" << true;
}

void TestStatusGroupModel::stateRule()
{
    QFETCH(QString, text);
    QFETCH(bool, state);
    QCOMPARE(StatusGroupModel::stateFromText(text), state);
}

void TestStatusGroupModel::columnsAndRoles()
{
    StatusGroupModel model;
    // Attached before the first change, so the resets made by setStatusGroup(), setShowAction()
    // and clear() are checked for consistency too.
    QAbstractItemModelTester modelTester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.setStatusGroup(StatusGroup("d", { Status("CB Closed", true, 7, QDateTime()), Status("Door", false, 9, {}) }));
    QCOMPARE(model.columnCount(), 2);
    QCOMPARE(model.rowCount(), 2);
    QCOMPARE(model.index(1, 0).data().toString(), QString("Door"));
    // The type is compared first because toBool() would also turn a number or a text into a bool.
    QCOMPARE(model.index(0, 1).data().type(), QVariant::Bool);
    QCOMPARE(model.index(0, 1).data().toBool(), true);
    // With the action column hidden, column 2 is out of range: the index is invalid and so is its
    // data.
    QVERIFY(!model.index(0, 2).data().isValid());
    QCOMPARE(model.index(1, 0).data(StatusGroupModel::IoaRole).toUInt(), 9u);
    // Row numbers in the vertical header start at 1, so section 1 reads 2.
    QCOMPARE(model.headerData(1, Qt::Vertical).toInt(), 2);
    QCOMPARE(model.headerData(1, Qt::Horizontal).toString(), QString("Status"));

    model.setShowAction(true);
    QCOMPARE(model.columnCount(), 3);
    QCOMPARE(model.headerData(2, Qt::Horizontal).toString(), QString("Action"));
    QCOMPARE(model.index(0, 2).data().toString(), QString("Operate"));
    // The entry number is also given in the action column: row 0 answers 7 there, the number its
    // Status was built with.
    QCOMPARE(model.index(0, 2).data(StatusGroupModel::IoaRole).toUInt(), 7u);
    QVERIFY(!(model.flags(model.index(0, 1)) & Qt::ItemIsEditable));
    QVERIFY(!model.index(0, 0).data(Qt::DecorationRole).isValid());
    model.clear();
    QCOMPARE(model.rowCount(), 0);
}

QTEST_MAIN(TestStatusGroupModel)
#include "tst_statusgroupmodel.moc"
