// The name editor: colours, the checks of a download and the encoded length.
#include "views/descrenamemodel.h"

#include <QBrush>
#include <QSignalSpy>
#include <QtTest>

// Edits new names in the table model and checks the background colour, the verdict before a
// download and the bytes a name is encoded to. Column 0 holds the device's names and column 1 the
// editable new ones, which start out equal to them. A name must pass two separate limits, ten
// characters and the byte size of its field, because a Cyrillic letter takes two bytes. Most tests
// run with Qt's model tester attached, which reports a broken model contract as a test failure.
class TestDescRenameModel : public QObject
{
    Q_OBJECT

private slots:
    void colours();
    void validation_data();
    void validation();
    void encodingKeepsWholeCharacters();
};

void TestDescRenameModel::colours()
{
    DescRenameModel model;
    QAbstractItemModelTester modelTester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.setNames({ "Input1", "Input2" });
    const QModelIndex cell = model.index(0, 1);
    QVERIFY(!cell.data(Qt::BackgroundRole).isValid());
    QVERIFY(model.flags(cell) & Qt::ItemIsEditable);
    QVERIFY(!(model.flags(cell) & Qt::ItemIsSelectable));
    QVERIFY(!(model.flags(model.index(0, 0)) & Qt::ItemIsEditable));

    // The spy is attached after setNames, so it counts only the signals of the edit that follows.
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    QVERIFY(model.setData(cell, "Вход 1"));
    QCOMPARE(changed.count(), 1);
    // Yellow marks a changed name that is acceptable. Red marks one that can't be downloaded,
    // whether it is too long or empty.
    QCOMPARE(cell.data(Qt::BackgroundRole).value<QBrush>().color(), QColor(Qt::yellow));
    QVERIFY(model.setData(cell, "Input1 is too long"));
    QCOMPARE(cell.data(Qt::BackgroundRole).value<QBrush>().color(), QColor(Qt::red));
    QVERIFY(model.setData(cell, ""));
    QCOMPARE(cell.data(Qt::BackgroundRole).value<QBrush>().color(), QColor(Qt::red));
    QVERIFY(model.setData(cell, "Input1")); // back to the device's name: no colour
    QVERIFY(!cell.data(Qt::BackgroundRole).isValid());
    QVERIFY(!model.setData(model.index(0, 0), "x"));
    // The second row was never edited and still returns the device's name, so the list has an
    // entry for each row.
    QCOMPARE(model.newNames(), QStringList({ "Input1", "Input2" }));
    QCOMPARE(model.headerData(1, Qt::Vertical).toString(), QString("2"));
    QCOMPARE(model.headerData(1, Qt::Horizontal).toString(), QString("New Name"));
}

void TestDescRenameModel::validation_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<int>("field");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<bool>("tooLong");
    // The field column is the size in bytes offered to the check. The tooLong column is compared
    // only for invalid names and tells a length error from any other.
    QTest::newRow("fine") << QStringList { "Input1", "A-B (1)" } << 10 << true << false;
    // Ten letters at two bytes each fill the 20 bytes exactly, so both limits include their end
    // value.
    QTest::newRow("10 Cyrillic in 20 bytes") << QStringList { "Входвходвх" } << 20 << true << false;
    // Eleven bytes would fit into the field of 20, so it is the limit of ten characters that
    // refuses this name.
    QTest::newRow("11 characters") << QStringList { "abcdefghijk" } << 20 << false << true;
    // Seven characters are allowed, but 4 x 2 + 3 = 11 bytes exceed the field of 10.
    QTest::newRow("Cyrillic beyond 10 bytes") << QStringList { "Вход123" } << 10 << false << true;
    QTest::newRow("empty") << QStringList { "" } << 10 << false << false;
    QTest::newRow("Chinese") << QStringList { QString::fromUtf8("开入") } << 20 << false << false;
    // Both rows are invalid for different reasons, and the first from the top sets the flag. The
    // next row swaps them to show that the order matters and not the kind of error.
    QTest::newRow("upper row decides") << QStringList { "bad/", "abcdefghijkl" } << 10 << false << false;
    QTest::newRow("upper row decides 2") << QStringList { "abcdefghijkl", "bad/" } << 10 << false << true;
}

void TestDescRenameModel::validation()
{
    QFETCH(QStringList, names);
    QFETCH(int, field);
    QFETCH(bool, valid);
    QFETCH(bool, tooLong);
    DescRenameModel model;
    QAbstractItemModelTester modelTester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    // Gives the model as many rows as there are names under test, each with the valid name "x",
    // before the edits replace them.
    model.setNames(QStringList(QVector<QString>(names.size(), "x").toList()));
    for (int i = 0; i < names.size(); ++i)
        model.setData(model.index(i, 1), names.at(i));
    bool flag = !valid ? !tooLong : false; // set to the opposite so a write shows
    QCOMPARE(model.validateNewNames(&flag, field), valid);
    if (!valid)
        QCOMPARE(flag, tooLong);
}

void TestDescRenameModel::encodingKeepsWholeCharacters()
{
    // A name shorter than its field is returned as it is, without padding.
    QCOMPARE(DescRenameModel::encodedName("Input1", 10), QByteArray("Input1"));
    // Five Cyrillic letters take 10 bytes; a sixth would be cut in half at byte 11.
    const QByteArray cut = DescRenameModel::encodedName("Входвх", 11);
    // All six letters would take 12 bytes. Eleven would hold half of the sixth, so the result
    // stops after five letters at 10 bytes.
    QCOMPARE(cut.size(), 10);
    QCOMPARE(cut, DescRenameModel::encodedName("Входв"));
    QCOMPARE(DescRenameModel::encodedName("Вход").size(), 8);
}

QTEST_MAIN(TestDescRenameModel)
#include "tst_descrenamemodel.moc"
