/*
 * Checks how a check table packs its ticks into numbers, both ways: a row as one word with column
 * 0 as its highest bit, and a column as the set of its ticked rows. The tests load words or row
 * sets, read them back through the packed values or the cell roles, and tick cells through setData
 * as an edit would. One rule runs through them: a cell that may not be checked refuses edits but
 * still shows and returns what was loaded. Rows and columns outside the table are passed in too
 * and must be ignored.
 */
#include "settings/checktablemodel.h"
#include "support/tablecells.h"

#include <QSignalSpy>
#include <QtTest>

// QtTest runs each private slot as a test of its own, and rowValue_data supplies the rows that
// rowValue runs through. Every test builds its own models, so no state passes from one to the
// next.
class TestCheckTableModel : public QObject
{
    Q_OBJECT

private slots:
    void emptyTable();
    void rowValue_data();
    void rowValue();
    void wideRowsKeep32Bits();
    void uncheckableCells();
    void columnsByRows();
    void everySetBitShowsTicked();
    void headersAndSignals();
};

// A table without rows reports no columns either, while one with rows but no columns keeps its
// rows: (0, 5) gives 0 by 0, (3, 0) gives 3 by 0. Negative sizes end as 0 rows.
void TestCheckTableModel::emptyTable()
{
    CheckTableModel model;
    // The tester listens to the model's signals and checks the model's consistency as it changes,
    // failing the running test by itself. It is created before the changes so that it sees them
    // all.
    QAbstractItemModelTester modelTester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QCOMPARE(model.rowCount(), 0);
    QCOMPARE(model.columnCount(), 0);
    model.setTableSize(0, 5);
    QCOMPARE(model.rowCount(), 0);
    QCOMPARE(model.columnCount(), 0);
    QCOMPARE(model.rowValue(0), 0);
    model.setTableSize(3, 0);
    QCOMPARE(model.rowCount(), 3);
    QCOMPARE(model.columnCount(), 0);
    QCOMPARE(model.rowValue(1), 0);
    model.setRowValue(1, 0xFFFFFFFF);
    QVERIFY(model.checkedRows(0).isEmpty());
    model.setTableSize(-2, -2);
    QCOMPARE(model.rowCount(), 0);
}

// Columns count from the left and bits from the right, so bit b sits in column columns - 1 - b.
// With 3 columns, 5 is binary 101 and ticks columns 0 and 2; with 16 columns, 0x8000 is column 0
// and 0x0001 is column 15.
void TestCheckTableModel::rowValue_data()
{
    QTest::addColumn<int>("columns");
    QTest::addColumn<uint>("value");
    QTest::addColumn<QList<int>>("checked");
    QTest::newRow("3 columns, 5") << 3 << 5u << QList<int> { 0, 2 };
    QTest::newRow("16 columns, top bit") << 16 << 0x8000u << QList<int> { 0 };
    QTest::newRow("16 columns, bit 0") << 16 << 0x0001u << QList<int> { 15 };
    // 0x1FF has nine bits; with 8 columns bit 8 has no cell, so the row packs back to 0xFF.
    QTest::newRow("8 columns, higher bits dropped") << 8 << 0x1FFu << QList<int> { 0, 1, 2, 3, 4, 5, 6, 7 };
    QTest::newRow("32 columns, bit 31") << 32 << 0x80000001u << QList<int> { 0, 31 };
    QTest::newRow("nothing") << 4 << 0u << QList<int>();
}

void TestCheckTableModel::rowValue()
{
    QFETCH(int, columns);
    QFETCH(uint, value);
    QFETCH(QList<int>, checked);
    CheckTableModel model;
    QAbstractItemModelTester modelTester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.setTableSize(2, columns);
    model.setRowValue(1, value);
    QCOMPARE(checkedColumns(model, 1), checked);
    // The word went to row 1 only; its neighbour must stay empty.
    QVERIFY(checkedColumns(model, 0).isEmpty());
    // Shifting a 32-bit value by 32 is undefined, so a full-width row takes its mask directly. For
    // 3 columns the mask is (1 << 3) - 1 = 7.
    const uint mask = columns >= 32 ? 0xFFFFFFFFu : (1u << columns) - 1;
    QCOMPARE(uint(model.rowValue(1)), value & mask);
    // Checking through setData packs the same way.
    CheckTableModel other;
    QAbstractItemModelTester otherTester(&other, QAbstractItemModelTester::FailureReportingMode::QtTest);
    other.setTableSize(1, columns);
    for (int c : checked)
        QVERIFY(other.setData(other.index(0, c), true, Qt::UserRole));
    QCOMPARE(uint(other.rowValue(0)), value & mask);
}

// A word has 32 bits, so 8 of these 40 columns stand for none. Column 35, ticked by hand, shows
// both sides of that: its tick survives loading 0, and the row still packs to 0.
void TestCheckTableModel::wideRowsKeep32Bits()
{
    CheckTableModel model;
    QAbstractItemModelTester modelTester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.setTableSize(1, 40);
    model.setRowValue(0, 0xFFFFFFFF);
    QCOMPARE(checkedColumns(model, 0).size(), 32);
    QCOMPARE(checkedColumns(model, 0).last(), 31);
    // Columns from 32 on are neither read nor written.
    QVERIFY(model.setData(model.index(0, 35), true, Qt::UserRole));
    QCOMPARE(uint(model.rowValue(0)), 0xFFFFFFFFu);
    model.setRowValue(0, 0);
    QCOMPARE(checkedColumns(model, 0), QList<int> { 35 });
    QCOMPARE(model.rowValue(0), 0);
    // Rows outside the table read as 0, which a caller cannot tell from a row without ticks.
    QCOMPARE(model.rowValue(-1), 0);
    QCOMPARE(model.rowValue(1), 0);
}

void TestCheckTableModel::uncheckableCells()
{
    CheckTableModel model;
    QAbstractItemModelTester modelTester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.setTableSize(4, 4);
    // Limits column 1 to rows 0 and 2; -1 and 9 name no row of the table. Columns without such a
    // call stay free in every row.
    model.setCheckableRows(1, { 0, 2, -1, 9 });
    QCOMPARE(model.flags(model.index(1, 1)), Qt::NoItemFlags);
    QCOMPARE(model.flags(model.index(0, 1)), Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    QCOMPARE(model.flags(QModelIndex()), Qt::NoItemFlags);
    // UserRole holds whether a cell is checked, UserRole + 1 whether it may be.
    QCOMPARE(model.data(model.index(1, 1), Qt::UserRole + 1).toBool(), false);
    QCOMPARE(model.data(model.index(2, 1), Qt::UserRole + 1).toBool(), true);
    QCOMPARE(model.data(model.index(1, 1), Qt::ToolTipRole).toString(), QStringLiteral("This cell cannot be checked"));
    QVERIFY(!model.data(model.index(0, 1), Qt::ToolTipRole).isValid());
    QVERIFY(!model.data(model.index(0, 1), Qt::DisplayRole).isValid());
    // Three reasons to refuse: a cell that may not be checked, a role other than UserRole, an
    // invalid index.
    QVERIFY(!model.setData(model.index(1, 1), true, Qt::UserRole));
    QVERIFY(!model.setData(model.index(0, 1), true, Qt::EditRole));
    QVERIFY(!model.setData(QModelIndex(), true, Qt::UserRole));
    // A loaded word shows every bit, in the cell that cannot be checked too, and packs back whole.
    model.setRowValue(1, 0xF);
    QCOMPARE(checkedColumns(model, 1), (QList<int> { 0, 1, 2, 3 }));
    QCOMPARE(model.rowValue(1), 0xF);
    // With 4 columns, 0x4 is bit 2 and so column 4 - 1 - 2 = 1, the cell that may not be checked.
    // Unticking it is refused just as ticking is, which keeps the loaded bit.
    model.setRowValue(1, 0x4);
    QCOMPARE(checkedColumns(model, 1), QList<int> { 1 });
    QVERIFY(!model.setData(model.index(1, 1), false, Qt::UserRole));
    QCOMPARE(model.rowValue(1), 0x4);
    // A column outside the table changes nothing.
    model.setCheckableRows(4, {});
    model.setCheckableRows(-1, {});
    QCOMPARE(model.data(model.index(1, 3), Qt::UserRole + 1).toBool(), true);
}

void TestCheckTableModel::columnsByRows()
{
    CheckTableModel model;
    QAbstractItemModelTester modelTester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.setTableSize(20, 3);
    model.setCheckableRows(0, { 0, 2 });
    QVERIFY(model.setData(model.index(1, 0), true, Qt::UserRole) == false);
    // Row 25 lies beyond the 20 rows and is dropped. The call after it shows that a set replaces
    // the column's state: row 3 is not in { 17 } and loses its tick.
    model.setCheckedRows(1, { 17, 3, 25 });
    QCOMPARE(model.checkedRows(1), (QSet<int> { 3, 17 }));
    model.setCheckedRows(1, { 17 });
    QCOMPARE(model.checkedRows(1), QSet<int> { 17 });
    // Cells that cannot be checked are loaded too: row 1 of column 0 takes the state it is given.
    model.setCheckedRows(0, { 0, 1, 2 });
    QCOMPARE(model.checkedRows(0), (QSet<int> { 0, 1, 2 }));
    model.setCheckedRows(0, { 2 });
    QCOMPARE(model.checkedRows(0), QSet<int> { 2 });
    // Row words and column sets are two readings of the same cells: this word adds row 1 to column
    // 0, which held { 2 }.
    model.setRowValue(1, 0x4); // column 0 of row 1
    QCOMPARE(model.checkedRows(0), (QSet<int> { 1, 2 }));
    QVERIFY(model.checkedRows(3).isEmpty());
    QVERIFY(model.checkedRows(-1).isEmpty());
    model.setCheckedRows(5, { 1 });
    // checkedRows reports a checked cell whether or not it may be checked.
    model.setCheckableRows(2, { 1 });
    model.setCheckedRows(2, { 1 });
    // The tick was set while row 1 was allowed; narrowing the allowed rows afterwards must not
    // remove it.
    model.setCheckableRows(2, {});
    QCOMPARE(model.checkedRows(2), QSet<int> { 1 });
}

void TestCheckTableModel::everySetBitShowsTicked()
{
    // A word with every bit set ticks every cell that stands for a bit, whether the user may change
    // it or not; only columns from 32 on, which stand for none, stay as they were.
    CheckTableModel rows;
    QAbstractItemModelTester rowsTester(&rows, QAbstractItemModelTester::FailureReportingMode::QtTest);
    // Columns 32 and 33 have no bit. Of the three columns restricted below, 0 and 5 must show
    // theirs, while 33 must stay unticked.
    rows.setTableSize(2, 34);
    rows.setCheckableRows(0, {});
    rows.setCheckableRows(5, { 1 });
    rows.setCheckableRows(33, {});
    for (int r = 0; r < 2; ++r) {
        rows.setRowValue(r, 0xFFFFFFFF);
        QList<int> every;
        for (int c = 0; c < 32; ++c)
            every << c;
        QCOMPARE(checkedColumns(rows, r), every);
        QCOMPARE(uint(rows.rowValue(r)), 0xFFFFFFFFu);
    }
    // Words laid out down the columns: every row of a restricted column is ticked.
    CheckTableModel columns;
    QAbstractItemModelTester columnsTester(&columns, QAbstractItemModelTester::FailureReportingMode::QtTest);
    columns.setTableSize(20, 3);
    columns.setCheckableRows(0, { 0, 2 });
    columns.setCheckableRows(2, {});
    QSet<int> all;
    for (int r = 0; r < 20; ++r)
        all.insert(r);
    for (int c = 0; c < 3; ++c) {
        columns.setCheckedRows(c, all);
        QCOMPARE(columns.checkedRows(c), all);
    }
}

void TestCheckTableModel::headersAndSignals()
{
    CheckTableModel model;
    QAbstractItemModelTester modelTester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    model.setHeaders({ "Trip", "Alarm" }, { "R0" });
    model.setTableSize(2, 2);
    // Each of the two setters resets the model once.
    QCOMPARE(reset.count(), 2);
    QCOMPARE(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Alarm"));
    QCOMPARE(model.headerData(0, Qt::Vertical).toString(), QStringLiteral("R0"));
    // Two rows but only one row header: the missing one gives an invalid value.
    QVERIFY(!model.headerData(1, Qt::Vertical).isValid());
    QVERIFY(!model.headerData(0, Qt::Horizontal, Qt::ToolTipRole).isValid());
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    QVERIFY(model.setData(model.index(0, 1), false, Qt::UserRole));
    QCOMPARE(changed.count(), 1); // also when the state stays
    QCOMPARE(changed.at(0).at(2).value<QVector<int>>(), QVector<int> { Qt::UserRole });
    changed.clear();
    model.setRowValue(0, 0x3);
    // 0x3 ticks both cells, with one signal for each cell that changed. Loading the same word
    // again changes nothing and sends nothing, unlike setData above.
    QCOMPARE(changed.count(), 2);
    model.setRowValue(0, 0x3);
    QCOMPARE(changed.count(), 2);
    changed.clear();
    model.setCheckableRows(1, { 1 });
    QCOMPARE(changed.count(), 1);
    // A new limit can alter flags, tooltip and allowed state down the whole column, so a single
    // signal spans it from first to last row. The empty role list tells views that any role may
    // have changed.
    QCOMPARE(changed.at(0).at(0).toModelIndex(), model.index(0, 1));
    QCOMPARE(changed.at(0).at(1).toModelIndex(), model.index(1, 1));
    QVERIFY(changed.at(0).at(2).value<QVector<int>>().isEmpty());
    // Check states stay when the checkable cells change.
    QCOMPARE(model.rowValue(0), 0x3);
}

// The class with Q_OBJECT lives in this .cpp file, so the generated moc code has to be included
// after it.
QTEST_MAIN(TestCheckTableModel)
#include "tst_checktablemodel.moc"
