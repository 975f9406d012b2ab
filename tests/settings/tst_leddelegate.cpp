/*
 * Tests a delegate that paints a check cell as a coloured circle and lets the user pick its state
 * from a combo box. Painting is checked on real pixels, first by drawing on a plain image and then
 * by grabbing cells of a shown table. Editing runs from a double click through the combo's
 * activated() signal into the model, whose packed row value is then read. The table tests share a
 * small grid in which row 0 alone uses this delegate.
 */
#include "settings/checktablemodel.h"
#include "settings/checktableview.h"
#include "settings/leddelegate.h"
#include "support/tablecells.h"
#include "support/testappfolder.h"

#include <QComboBox>
#include <QHeaderView>
#include <QPainter>
#include <QtTest>

class TestLEDDelegate : public QObject
{
    Q_OBJECT

private slots:
    void defaults();
    void ledGeometry_data();
    void ledGeometry();
    void cellColours();
    void comboPicksState();
    void noComboOutsideATable();

private:
    TestAppFolder m_folder;
};

void TestLEDDelegate::defaults()
{
    LEDDelegate led;
    QCOMPARE(led.onColor(), QColor(Qt::green));
    QCOMPARE(led.onText(), QStringLiteral("Green"));
    QCOMPARE(led.offText(), QStringLiteral("Red"));
    // One call sets both the colour and its label; the off state has a separate setter for its
    // text.
    led.setOnColor(Qt::yellow, "Yellow");
    led.setOffText("Off");
    QCOMPARE(led.onColor(), QColor(Qt::yellow));
    QCOMPARE(led.onText(), QStringLiteral("Yellow"));
    QCOMPARE(led.offText(), QStringLiteral("Off"));
}

void TestLEDDelegate::ledGeometry_data()
{
    QTest::addColumn<QRect>("cell");
    QTest::addColumn<QRect>("circle");
    // d = 0.6 of the smaller side; the square starts at the centre minus d / 2.
    QTest::newRow("30 x 20") << QRect(0, 0, 30, 20) << QRect(8, 3, 12, 12);
    // QRect::center() rounds down to whole pixels: (0 + 9) / 2 = 4, and 4 less half of the
    // diameter 6 gives 1.
    QTest::newRow("10 x 10") << QRect(0, 0, 10, 10) << QRect(1, 1, 6, 6);
    QTest::newRow("offset 30 x 20") << QRect(40, 10, 30, 20) << QRect(48, 13, 12, 12);
}

void TestLEDDelegate::ledGeometry()
{
    QFETCH(QRect, cell);
    QFETCH(QRect, circle);
    // The image is larger than the furthest test cell, which ends at x 69 and y 29, so no circle
    // is clipped.
    QImage image(100, 60, QImage::Format_ARGB32);
    image.fill(Qt::white);
    {
        // The inner scope ends the painter before the image is read.
        QPainter painter(&image);
        LEDDelegate::drawLed(&painter, cell, Qt::blue);
    }
    // Starts as a null rectangle and grows with each pixel that is not white, ending as the
    // bounding box of what was painted.
    QRect painted;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) != QColor(Qt::white))
                painted |= QRect(x, y, 1, 1);
    // The ellipse fills its square up to the pixel grid.
    QVERIFY2(qAbs(painted.left() - circle.left()) <= 1 && qAbs(painted.right() - circle.right()) <= 1,
        qPrintable(QStringLiteral("%1..%2").arg(painted.left()).arg(painted.right())));
    QVERIFY(qAbs(painted.top() - circle.top()) <= 1 && qAbs(painted.bottom() - circle.bottom()) <= 1);
    QCOMPARE(image.pixelColor(circle.center()), QColor(Qt::blue));
}

namespace {
// Members are destroyed in reverse order, so the view goes before the model it shows. The view is
// the parent of the delegate and deletes it; setItemDelegateForRow() takes no ownership. The view
// must stay declared ahead of the delegate pointer, whose initializer passes its address.
struct LedGrid
{
    LedGrid()
        : led(new LEDDelegate(&view))
    {
        model.setTableSize(2, 4);
        view.setModel(&model, 0);
        view.setItemDelegateForRow(0, led);
        // Cells of 40 x 30 give a circle of 18, which leaves the corners free to show the
        // background.
        view.horizontalHeader()->setDefaultSectionSize(40);
        view.verticalHeader()->setDefaultSectionSize(30);
        view.resize(260, 120);
        view.show();
    }
    QColor pixelAt(int row, int column, QPoint offset)
    {
        const QRect cell = view.visualRect(model.index(row, column));
        const QImage image = view.viewport()->grab(cell).toImage();
        // The offset is in logical pixels but the grabbed image is in device pixels, so it is
        // scaled; without this a high-DPI screen would be read at the wrong spot.
        return image.pixelColor(offset * image.devicePixelRatio());
    }
    QColor centreOf(int row, int column)
    {
        const QRect cell = view.visualRect(model.index(row, column));
        return pixelAt(row, column, QPoint(cell.width() / 2, cell.height() / 2));
    }
    CheckTableModel model;
    CheckTableView view;
    LEDDelegate* led;
};
} // namespace

void TestLEDDelegate::cellColours()
{
    LedGrid grid;
    // 0x8 is column 0 of 4, so the row has one checked cell beside unchecked ones.
    grid.model.setRowValue(0, 0x8);
    QVERIFY(QTest::qWaitForWindowExposed(&grid.view));
    QCOMPARE(grid.centreOf(0, 0), QColor(Qt::green));
    QCOMPARE(grid.centreOf(0, 1), QColor(Qt::red));
    QCOMPARE(grid.pixelAt(0, 1, QPoint(1, 1)), QColor(230, 230, 230)); // band of row 0
    grid.led->setOnColor(Qt::yellow, "Yellow");
    grid.view.viewport()->update();
    QCOMPARE(grid.centreOf(0, 0), QColor(Qt::yellow));
    grid.led->setMode(1);
    grid.view.viewport()->update();
    // Mode 1 on 4 columns: bits 3 to 0, all in the first band.
    QCOMPARE(grid.pixelAt(0, 3, QPoint(1, 1)), QColor(230, 230, 230));
}

void TestLEDDelegate::comboPicksState()
{
    LedGrid grid;
    // 0x4 is column 1 of 4, the cell that is opened next.
    grid.model.setRowValue(0, 0x4);
    QVERIFY(QTest::qWaitForWindowExposed(&grid.view));
    const QRect cell = grid.view.visualRect(grid.model.index(0, 1));
    doubleClickAt(grid.view.viewport(), cell.center());
    auto* combo = grid.view.viewport()->findChild<QComboBox*>();
    QVERIFY(combo);
    QCOMPARE(combo->geometry(), cell);
    QCOMPARE(combo->count(), 2);
    QCOMPARE(combo->itemText(0), QStringLiteral("Green"));
    QCOMPARE(combo->itemText(1), QStringLiteral("Red"));
    // Index 0 is the on state, and the combo opens on it because the cell is checked.
    QCOMPARE(combo->currentIndex(), 0);
    QCOMPARE(combo->styleSheet(), QStringLiteral("QComboBox { background-color: white; }"));
    // The popup is open; picking "Red" unchecks the cell and the combo goes.
    QTRY_VERIFY(combo->view()->isVisible());
    QPointer<QComboBox> guard(combo);
    // Emitting the signal directly stands in for a pick in the popup and leaves currentIndex() at
    // 0.
    emit combo->activated(1);
    QCOMPARE(grid.model.rowValue(0), 0);
    // The wait runs the event loop until the combo is deleted. It also matters for the next
    // findChild(), which could otherwise return the old combo.
    QTRY_VERIFY(!guard);
    grid.view.viewport()->update();
    QCOMPARE(grid.centreOf(0, 1), QColor(Qt::red));
    // An unchecked cell opens on "Red"; "Green" checks it.
    doubleClickAt(grid.view.viewport(), grid.view.visualRect(grid.model.index(0, 3)).center());
    combo = grid.view.viewport()->findChild<QComboBox*>();
    QVERIFY(combo);
    QCOMPARE(combo->currentIndex(), 1);
    emit combo->activated(0);
    // Column 3 of 4 is bit 0, and column 1 was cleared above, so the word is 0x1.
    QCOMPARE(grid.model.rowValue(0), 0x1);
    // Other rows keep the icon delegate and toggle on a double click.
    doubleClickAt(grid.view.viewport(), grid.view.visualRect(grid.model.index(1, 0)).center());
    QCOMPARE(grid.model.rowValue(1), 0x8);
}

void TestLEDDelegate::noComboOutsideATable()
{
    CheckTableModel model;
    model.setTableSize(1, 1);
    QWidget host;
    // Declared after its parent, the delegate is destroyed first and leaves the parent's child
    // list, so it is not deleted twice.
    LEDDelegate led(&host);
    QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(1, 1), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    // The option's widget stays null, so it offers no table to place a combo in, and the double
    // click has to be left unhandled.
    QStyleOptionViewItem option;
    option.rect = QRect(0, 0, 20, 20);
    QVERIFY(!led.editorEvent(&dbl, &model, option, model.index(0, 0)));
    QVERIFY(!host.findChild<QComboBox*>());
    // A plain press is not consumed either.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(1, 1), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QVERIFY(!led.editorEvent(&press, &model, option, model.index(0, 0)));
}

QTEST_MAIN(TestLEDDelegate)
#include "tst_leddelegate.moc"
