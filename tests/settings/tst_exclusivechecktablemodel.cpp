/*
 * Tests a table of check cells where checking a cell normally clears its column in other rows and
 * the rest of its own row, while rows listed as exceptions may keep several columns. A row packs
 * into an integer with its last column as bit 0, so with 4 columns column 0 is 0x8. Checks arrive
 * by two paths: setData() toggles one cell and makes others give way, setRowValue() unpacks a word
 * as it stands. The tests mix both paths, then compare the checked columns with the packed word.
 * Each model is watched by a QAbstractItemModelTester, which turns inconsistent signals or indexes
 * into test failures.
 */
#include "settings/exclusivechecktablemodel.h"
#include "support/tablecells.h"

#include <QSignalSpy>
#include <QtTest>

class TestExclusiveCheckTableModel : public QObject
{
    Q_OBJECT

private slots:
    void emptyTable();
    // Qt Test pairs this with setRowValue() by the _data suffix, so the two must be renamed
    // together.
    void setRowValue_data();
    void setRowValue();
    void columnHoldsOneRow();
    void exceptionRowsKeepSeveralColumns();
    void uncheckChangesNothingElse();
    void togglesNeverClearCellsThatCannotBeChecked();
    void disabledCells();
    void eightColumnWord();
    void wideRowsNeverShiftPastTheWord();
};

// With no rows the 4 requested columns are not reported either, and reads, writes and exceptions
// aimed at row 0 must pass without effect.
void TestExclusiveCheckTableModel::emptyTable()
{
    ExclusiveCheckTableModel model;
    QAbstractItemModelTester modelTester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.setTableSize(0, 4);
    QCOMPARE(model.columnCount(), 0);
    QCOMPARE(model.rowValue(0), 0);
    model.setRowValue(0, 1);
    model.setExceptions({ { 0, { 1 } } });
    QCOMPARE(model.rowCount(), 0);
}

// The lists hold column numbers of a 4-column row. Value 6 is binary 0110, so columns 1 and 2;
// value 9 is 1001, so columns 0 and 3.
void TestExclusiveCheckTableModel::setRowValue_data()
{
    QTest::addColumn<bool>("withEntry");
    QTest::addColumn<QList<int>>("before");
    QTest::addColumn<int>("value");
    QTest::addColumn<QList<int>>("after");
    QTest::newRow("ordinary row shows every bit") << false << QList<int>() << 6 << QList<int> { 1, 2 };
    QTest::newRow("ordinary row, earlier check cleared") << false << QList<int> { 3 } << 4 << QList<int> { 1 };
    QTest::newRow("ordinary row, all bits") << false << QList<int>() << 0xF << QList<int> { 0, 1, 2, 3 };
    QTest::newRow("ordinary row, zero clears") << false << QList<int> { 2 } << 0 << QList<int>();
    QTest::newRow("entry {1, 2} takes both bits") << true << QList<int>() << 6 << QList<int> { 1, 2 };
    QTest::newRow("entry loads its other columns too") << true << QList<int> { 0, 3 } << 6 << QList<int> { 1, 2 };
    // Loading a word is not limited by the entry: 9 sets columns 0 and 3 although the entry lists
    // 1 and 2 alone.
    QTest::newRow("entry, bits in columns it may not check") << true << QList<int>() << 9 << QList<int> { 0, 3 };
    QTest::newRow("entry, all bits") << true << QList<int>() << 0xF << QList<int> { 0, 1, 2, 3 };
    QTest::newRow("entry, zero clears every column") << true << QList<int> { 0, 1, 2, 3 } << 0 << QList<int>();
}

void TestExclusiveCheckTableModel::setRowValue()
{
    QFETCH(bool, withEntry);
    QFETCH(QList<int>, before);
    QFETCH(int, value);
    QFETCH(QList<int>, after);
    ExclusiveCheckTableModel model;
    QAbstractItemModelTester modelTester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.setTableSize(2, 4);
    // Set the starting checks before the entry restricts the row.
    model.setExceptions({ { 0, { 0, 1, 2, 3 } } });
    for (int c : before)
        QVERIFY(model.setData(model.index(0, c), true, Qt::UserRole));
    // The new hash replaces the earlier entries, so an empty one turns row 0 back into an ordinary
    // row.
    model.setExceptions(withEntry ? QHash<int, QSet<int>> { { 0, { 1, 2 } } } : QHash<int, QSet<int>>());
    // 0x8 checks column 0 of row 1. Some data rows then load column 0 into row 0 as well, and both
    // stay checked: loading a word does not apply the one-row-per-column rule.
    model.setRowValue(1, 0x8);
    model.setRowValue(0, value);
    QCOMPARE(checkedColumns(model, 0), after);
    // Unpacking never touches another row.
    QCOMPARE(checkedColumns(model, 1), QList<int> { 0 });
}

void TestExclusiveCheckTableModel::columnHoldsOneRow()
{
    ExclusiveCheckTableModel model;
    QAbstractItemModelTester modelTester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.setTableSize(3, 3);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    QVERIFY(model.setData(model.index(0, 1), true, Qt::UserRole));
    // Row 1 takes column 1, so the check that row 0 held there has to go.
    QVERIFY(model.setData(model.index(1, 1), true, Qt::UserRole));
    QCOMPARE(checkedColumns(model, 0), QList<int>());
    QCOMPARE(checkedColumns(model, 1), QList<int> { 1 });
    // An ordinary row keeps one column.
    QVERIFY(model.setData(model.index(1, 2), true, Qt::UserRole));
    QCOMPARE(checkedColumns(model, 1), QList<int> { 2 });
    // With 3 columns, column 2 is bit 0.
    QCOMPARE(model.rowValue(1), 0x1);
    // Each cell change is announced; setting a state it already has announces nothing.
    const int count = changed.count();
    QVERIFY(model.setData(model.index(1, 2), true, Qt::UserRole));
    QCOMPARE(changed.count(), count);
    // The cell is checked at this point, so the refusal comes from the role: checks are written
    // through Qt::UserRole.
    QVERIFY(!model.setData(model.index(1, 2), false, Qt::EditRole));
    QVERIFY(!model.setData(QModelIndex(), true, Qt::UserRole));
}

void TestExclusiveCheckTableModel::exceptionRowsKeepSeveralColumns()
{
    ExclusiveCheckTableModel model;
    QAbstractItemModelTester modelTester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.setTableSize(3, 4);
    model.setExceptions({ { 0, { 0, 2 } } });
    QVERIFY(model.setData(model.index(0, 0), true, Qt::UserRole));
    QVERIFY(model.setData(model.index(0, 2), true, Qt::UserRole));
    // The extra parentheses are needed because the preprocessor would split the braced list at its
    // comma into two macro arguments.
    QCOMPARE(checkedColumns(model, 0), (QList<int> { 0, 2 }));
    // Columns 0 and 2 of 4 are bits 3 and 1: 0x8 + 0x2 = 0xA.
    QCOMPARE(model.rowValue(0), 0xA);
    // Another row taking column 2 takes it from row 0 only.
    QVERIFY(model.setData(model.index(2, 2), true, Qt::UserRole));
    QCOMPARE(checkedColumns(model, 0), QList<int> { 0 });
    QCOMPARE(checkedColumns(model, 2), QList<int> { 2 });
}

void TestExclusiveCheckTableModel::uncheckChangesNothingElse()
{
    ExclusiveCheckTableModel model;
    QAbstractItemModelTester modelTester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.setTableSize(3, 3);
    model.setExceptions({ { 0, { 0, 1, 2 } } });
    // 0x6 is binary 110 in 3 columns, so row 0 starts with columns 0 and 1; row 2 gets column 2.
    model.setRowValue(0, 0x6);
    model.setRowValue(2, 0x1);
    // The spy starts after the loading, so it counts the signals of the uncheck alone.
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    QVERIFY(model.setData(model.index(0, 1), false, Qt::UserRole));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(checkedColumns(model, 0), QList<int> { 0 });
    QCOMPARE(checkedColumns(model, 2), QList<int> { 2 });
}

void TestExclusiveCheckTableModel::togglesNeverClearCellsThatCannotBeChecked()
{
    // BI1 may check column 2 alone but its word also has the bits of columns 0 and 1: they show
    // and stay, whatever the other rows check, and the word packs back whole.
    ExclusiveCheckTableModel model;
    QAbstractItemModelTester modelTester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.setTableSize(3, 4);
    model.setExceptions({ { 0, { 2 } } });
    model.setRowValue(0, 0xE);
    QCOMPARE(checkedColumns(model, 0), (QList<int> { 0, 1, 2 }));
    // Row 1 checks column 0 while row 0 keeps its own bit there, so both rows hold the column.
    // Clearing row 0 here would lose a bit that its user could not set again.
    QVERIFY(model.setData(model.index(1, 0), true, Qt::UserRole));
    QVERIFY(model.setData(model.index(2, 1), true, Qt::UserRole));
    QCOMPARE(checkedColumns(model, 0), (QList<int> { 0, 1, 2 }));
    QCOMPARE(model.rowValue(0), 0xE);
    // A checkable cell still gives way.
    QVERIFY(model.setData(model.index(1, 2), true, Qt::UserRole));
    // Row 0 loses column 2, the one its entry lists, and keeps the two loaded bits.
    QCOMPARE(checkedColumns(model, 0), (QList<int> { 0, 1 }));
    QCOMPARE(checkedColumns(model, 1), QList<int> { 2 });
    // The ordinary row is one-hot among its own cells.
    QCOMPARE(model.rowValue(1), 0x2);
}

void TestExclusiveCheckTableModel::disabledCells()
{
    ExclusiveCheckTableModel model;
    QAbstractItemModelTester modelTester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    // Column labels come first, then row labels. They are set before the size and must survive
    // setTableSize().
    model.setHeaders({ "A", "B", "C" }, { "In1", "In2" });
    model.setTableSize(2, 3);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    model.setExceptions({ { 1, { 2 } } });
    QCOMPARE(changed.count(), 1);
    // Argument 1 of dataChanged is the bottom right index, so the single signal reaches the last
    // cell of the restricted row.
    QCOMPARE(changed.at(0).at(1).toModelIndex(), model.index(1, 2));
    QCOMPARE(model.flags(model.index(1, 0)), Qt::NoItemFlags);
    QCOMPARE(model.flags(model.index(1, 2)), Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    QCOMPARE(model.flags(model.index(0, 0)), Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    // This custom role reads false for a cell that cannot be checked.
    QCOMPARE(model.data(model.index(1, 0), Qt::UserRole + 1).toBool(), false);
    QCOMPARE(model.data(model.index(1, 0), Qt::ToolTipRole).toString(), QStringLiteral("This cell cannot be checked"));
    QVERIFY(!model.data(model.index(1, 2), Qt::ToolTipRole).isValid());
    QCOMPARE(model.headerData(2, Qt::Horizontal).toString(), QStringLiteral("C"));
    QCOMPARE(model.headerData(1, Qt::Vertical).toString(), QStringLiteral("In2"));
    QVERIFY(!model.headerData(3, Qt::Horizontal).isValid());
    // Replacing the column labels must leave the row labels alone, which the check of "In1"
    // confirms.
    model.setColumnHeaders({ "X" });
    QCOMPARE(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("X"));
    QCOMPARE(model.headerData(0, Qt::Vertical).toString(), QStringLiteral("In1"));
}

void TestExclusiveCheckTableModel::eightColumnWord()
{
    // A BI table of 8 columns: column 0 is 0x80, column 7 is 0x01.
    ExclusiveCheckTableModel model;
    QAbstractItemModelTester modelTester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.setTableSize(2, 8);
    QVERIFY(model.setData(model.index(0, 0), true, Qt::UserRole));
    QVERIFY(model.setData(model.index(1, 7), true, Qt::UserRole));
    QCOMPARE(model.rowValue(0), 0x80);
    QCOMPARE(model.rowValue(1), 0x01);
    // A row without an entry whose word has several bits shows them all and gives the word back.
    model.setRowValue(1, 0x13);
    // 0x13 is binary 0001 0011, bits 4, 1 and 0, and the column is 7 minus the bit: 3, 6 and 7.
    QCOMPARE(checkedColumns(model, 1), (QList<int> { 3, 6, 7 }));
    QCOMPARE(model.rowValue(1), 0x13);
    // Checking one of its columns makes the row one-hot.
    QVERIFY(model.setData(model.index(1, 5), true, Qt::UserRole));
    // Column 5 is bit 2, so 0x04; the bits of columns 3, 6 and 7 are gone.
    QCOMPARE(model.rowValue(1), 0x04);
}

// Shifting a 32-bit value by 32 or more is undefined in C++, so columns beyond the word need
// handling of their own when packing and unpacking.
void TestExclusiveCheckTableModel::wideRowsNeverShiftPastTheWord()
{
    ExclusiveCheckTableModel model;
    QAbstractItemModelTester modelTester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.setTableSize(1, 40);
    // The entry lists columns on both sides of the word's edge: 7 is bit 32, just outside, and 8
    // is bit 31, the highest inside.
    model.setExceptions({ { 0, QSet<int> { 0, 7, 8, 39 } } });
    // Columns 0 to 7 stand for bits 39 to 32, outside the 32-bit word.
    model.setRowValue(0, -1);
    QList<int> inWord;
    for (int c = 8; c < 40; ++c)
        inWord << c;
    QCOMPARE(checkedColumns(model, 0), inWord);
    // Bit 31 makes the int negative, so the comparison is made unsigned.
    QCOMPARE(uint(model.rowValue(0)), 0xFFFFFFFFu);
    model.setRowValue(0, int(0x80000001u));
    QCOMPARE(checkedColumns(model, 0), (QList<int> { 8, 39 }));
    // Column 0 can be checked but has no bit in the word, so the packed value stays 0x80000001.
    // Columns 8 and 39 stay because the entry lists them too.
    QVERIFY(model.setData(model.index(0, 0), true, Qt::UserRole));
    QCOMPARE(uint(model.rowValue(0)), 0x80000001u);
    // Rows before the first and after the last read as 0.
    QCOMPARE(model.rowValue(-1), 0);
    QCOMPARE(model.rowValue(1), 0);
}

// The class is declared in a .cpp file, so the moc output has to be included below it to supply
// its meta-object.
QTEST_MAIN(TestExclusiveCheckTableModel)
#include "tst_exclusivechecktablemodel.moc"
