#include "settings/checktablemodel.h"
#include "settings/checktableview.h"
#include "settings/iconcheckdelegate.h"
#include "support/tablecells.h"
#include "support/testappfolder.h"

#include <QHeaderView>
#include <QtTest>

// The view a control-word dialog shows, on a CheckTableModel, with the icon delegate in a band mode.
struct Grid
{
    Grid(int rows, int columns, int mode)
    {
        model.setTableSize(rows, columns);
        view.setModel(&model, mode);
        view.horizontalHeader()->setMinimumSectionSize(20);
        view.horizontalHeader()->setDefaultSectionSize(22);
        view.verticalHeader()->setDefaultSectionSize(22);
        view.resize(50 + columns * 22, 40 + rows * 22);
        view.show();
        view.resize(view.verticalHeader()->width() + view.horizontalHeader()->length() + 10,
            view.horizontalHeader()->height() + view.verticalHeader()->length() + 10);
    }

    QColor pixelAt(int row, int column, int dx = 2, int dy = 2)
    {
        const QRect cell = view.visualRect(model.index(row, column));
        const QImage image = view.viewport()->grab(cell).toImage();
        return image.pixelColor(QPoint(dx, dy) * image.devicePixelRatio());
    }

    // The most saturated pixel of the cell's 16 x 16 centre: a coloured icon or a grey one.
    int iconSaturation(int row, int column)
    {
        const QRect cell = view.visualRect(model.index(row, column));
        const QImage image = view.viewport()->grab(cell).toImage();
        const qreal ratio = image.devicePixelRatio();
        const QRect centre
            = QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, QSize(16, 16), QRect(QPoint(), cell.size()));
        int most = 0;
        for (int y = centre.top(); y <= centre.bottom(); ++y)
            for (int x = centre.left(); x <= centre.right(); ++x)
                most = qMax(most, image.pixelColor(QPoint(x, y) * ratio).hsvSaturation());
        return most;
    }

    // Pixels of the cell's 16 x 16 centre that differ from its corner.
    int iconPixels(int row, int column)
    {
        const QRect cell = view.visualRect(model.index(row, column));
        const QImage image = view.viewport()->grab(cell).toImage();
        const qreal ratio = image.devicePixelRatio();
        const QColor corner = image.pixelColor(QPoint(1, 1) * ratio);
        const QRect centre
            = QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, QSize(16, 16), QRect(QPoint(), cell.size()));
        int count = 0;
        for (int y = centre.top(); y <= centre.bottom(); ++y)
            for (int x = centre.left(); x <= centre.right(); ++x)
                count += image.pixelColor(QPoint(x, y) * ratio) != corner ? 1 : 0;
        return count;
    }

    void doubleClick(int row, int column)
    {
        doubleClickAt(view.viewport(), view.visualRect(model.index(row, column)).center());
    }

    CheckTableModel model;
    CheckTableView view;
};

class TestIconCheckDelegate : public QObject
{
    Q_OBJECT

private slots:
    void bandsByBit();
    void bandsByRow();
    void otherModeIsBandZero();
    void icons();
    void doubleClickToggles();

private:
    TestAppFolder m_folder;
};

static const QColor kGrey(230, 230, 230);

void TestIconCheckDelegate::bandsByBit()
{
    Grid grid(1, 16, 1);
    QVERIFY(QTest::qWaitForWindowExposed(&grid.view));
    for (int c = 0; c < 16; ++c) {
        // Columns 0 to 3 are bits 15 to 12: white; then grey, white, grey.
        const QColor expected = (c / 4) % 2 == 0 ? QColor(Qt::white) : kGrey;
        QCOMPARE(grid.pixelAt(0, c), expected);
    }
}

void TestIconCheckDelegate::bandsByRow()
{
    Grid grid(9, 2, 0);
    QVERIFY(QTest::qWaitForWindowExposed(&grid.view));
    for (int r = 0; r < 9; ++r) {
        const QColor expected = (r / 4) % 2 == 0 ? kGrey : QColor(Qt::white);
        QCOMPARE(grid.pixelAt(r, 1), expected);
    }
}

void TestIconCheckDelegate::otherModeIsBandZero()
{
    Grid grid(6, 6, 7);
    QVERIFY(QTest::qWaitForWindowExposed(&grid.view));
    QCOMPARE(grid.pixelAt(5, 0), kGrey);
    QCOMPARE(grid.pixelAt(0, 5), kGrey);
    auto* delegate = qobject_cast<IconCheckDelegate*>(grid.view.itemDelegate());
    QVERIFY(delegate);
    QCOMPARE(delegate->mode(), 7);
}

void TestIconCheckDelegate::icons()
{
    Grid grid(1, 8, 1);
    grid.model.setCheckableRows(2, {});
    grid.model.setCheckableRows(3, {});
    grid.model.setRowValue(0, 0x90);
    QVERIFY(QTest::qWaitForWindowExposed(&grid.view));
    QVERIFY(grid.iconPixels(0, 0) > 20); // checked
    QCOMPARE(grid.iconPixels(0, 1), 0); // unchecked: background only
    QVERIFY(grid.iconPixels(0, 2) > 20); // cannot be checked, unset: a cross
    QVERIFY(grid.iconPixels(0, 3) > 20); // cannot be checked, set: a greyed check
    // Check, cross and greyed check are different pictures, and only the greyed one has no colour.
    const auto picture = [&](int column) {
        return grid.view.viewport()->grab(grid.view.visualRect(grid.model.index(0, column))).toImage();
    };
    QVERIFY(picture(0) != picture(2));
    QVERIFY(picture(3) != picture(0));
    QVERIFY(picture(3) != picture(2));
    QVERIFY2(grid.iconSaturation(0, 0) > 100, qPrintable(QString::number(grid.iconSaturation(0, 0))));
    QVERIFY2(grid.iconSaturation(0, 3) < 60, qPrintable(QString::number(grid.iconSaturation(0, 3))));
    // The greyed check follows the model: cleared, the cell shows its cross again.
    grid.model.setRowValue(0, 0x80);
    QTRY_COMPARE(picture(3), picture(2));
}

void TestIconCheckDelegate::doubleClickToggles()
{
    Grid grid(2, 4, 1);
    grid.model.setCheckableRows(3, { 0 });
    QVERIFY(QTest::qWaitForWindowExposed(&grid.view));
    grid.doubleClick(1, 0);
    QCOMPARE(grid.model.rowValue(1), 0x8);
    grid.doubleClick(1, 0);
    QCOMPARE(grid.model.rowValue(1), 0);
    // A cell that cannot be checked ignores it and says why.
    grid.doubleClick(1, 3);
    QCOMPARE(grid.model.rowValue(1), 0);
    QCOMPARE(grid.model.index(1, 3).data(Qt::ToolTipRole).toString(), QStringLiteral("This cell cannot be checked"));
    // A single click only selects.
    QTest::mouseClick(grid.view.viewport(), Qt::LeftButton, {}, grid.view.visualRect(grid.model.index(0, 1)).center());
    QCOMPARE(grid.model.rowValue(0), 0);
    QVERIFY(grid.view.selectionModel()->isSelected(grid.model.index(0, 1)));
}

QTEST_MAIN(TestIconCheckDelegate)
#include "tst_iconcheckdelegate.moc"
