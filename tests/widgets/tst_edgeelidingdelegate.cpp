/*
 * Checks how cells of a one-row QTableView are drawn when the edge of the view or a narrow column
 * cuts their text. Each test builds and shows its own view, and the edge tests scroll it by pixels
 * to an exact place. What is then on screen is judged by FitCheck, by the tool tip shown, or by
 * the pixels of a grabbed image. The data-driven tests also run with the view's own delegate,
 * which must show the defect; without that run a check that detects nothing would pass too.
 */
#include "support/fitcheck.h"
#include "widgets/edgeelidingdelegate.h"

#include <QHeaderView>
#include <QHelpEvent>
#include <QImage>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTableView>
#include <QToolTip>
#include <QtTest>

namespace {

// One row: a name, then right-aligned numbers and a time, as the setting and report tables show them.
QStandardItemModel* numbers(QObject* parent)
{
    // The model is a child of the given parent and takes ownership of its items, so a test that
    // passes its view has nothing to delete.
    auto* model = new QStandardItemModel(1, 4, parent);
    const QStringList texts = { "OC1 Pickup of the first stage", "5.00", "300", "2024-03-05 14:07:12.345" };
    for (int c = 0; c < texts.size(); ++c) {
        auto* item = new QStandardItem(texts.at(c));
        if (c > 0)
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        model->setItem(0, c, item);
    }
    return model;
}

} // namespace

class TestEdgeElidingDelegate : public QObject
{
    Q_OBJECT

private slots:
    void cutAtTheEdge_data();
    void cutAtTheEdge();
    void elidedTextHasItsToolTip();
    void sliverInViewShowsTheEllipsis_data();
    void sliverInViewShowsTheEllipsis();
};

void TestEdgeElidingDelegate::cutAtTheEdge_data()
{
    QTest::addColumn<bool>("eliding");
    QTest::addColumn<bool>("leftEdge");
    QTest::addColumn<int>("column");
    for (bool eliding : { false, true }) {
        const char* name = eliding ? "eliding" : "plain";
        QTest::addRow("%s delegate, number at the right edge", name) << eliding << false << 1;
        QTest::addRow("%s delegate, number at the left edge", name) << eliding << true << 1;
        QTest::addRow("%s delegate, time at the right edge", name) << eliding << false << 3;
    }
}

void TestEdgeElidingDelegate::cutAtTheEdge()
{
    QFETCH(bool, eliding);
    QFETCH(bool, leftEdge);
    QFETCH(int, column);
    QTableView view;
    view.setModel(numbers(&view));
    if (eliding)
        view.setItemDelegate(new EdgeElidingDelegate(&view));
    view.setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    view.setWordWrap(false);
    const int widths[] = { 300, 80, 80, 260 };
    int right = 0;
    // Sums the widths up to and including the tested column, which gives its right edge in content
    // coordinates: 300 + 80 = 380 for column 1, 720 for column 3.
    for (int c = 0; c < 4; ++c) {
        view.setColumnWidth(c, widths[c]);
        if (c <= column)
            right += widths[c];
    }
    view.resize(300, 120);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    // The viewport's edge through the middle of the right-aligned text: what a plain delegate then
    // shows is its first (or last) digits.
    const QString text = view.model()->index(0, column).data().toString();
    const int half = view.fontMetrics().horizontalAdvance(text) / 2;
    // Qt's styled delegate insets the text by the focus frame margin plus one pixel, so
    // right-aligned text ends this far before the cell's right edge.
    const int margin = view.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &view) + 1;
    const int port = view.viewport()->width();
    // right - margin - half is the middle of the text in content coordinates. Scrolling there puts
    // it at the left edge of the viewport; taking off the viewport's width puts it at the right
    // edge. With margin 4, half 12 and port 280, column 1 gives 364 and 84.
    const int scroll = leftEdge ? right - margin - half : right - margin - half - port;
    view.horizontalScrollBar()->setValue(scroll);
    // A scroll bar clamps its value to its range, so this proves the edge really runs through the
    // text.
    QCOMPARE(view.horizontalScrollBar()->value(), scroll);
    QCoreApplication::processEvents();
    const QStringList problems = FitCheck().problems(&view);
    const bool flagged = problems.join('\n').contains("cut at the edge of its view");
    QVERIFY2(flagged != eliding, qPrintable(problems.join('\n')));
}

void TestEdgeElidingDelegate::elidedTextHasItsToolTip()
{
    QTableView view;
    view.setModel(numbers(&view));
    view.setItemDelegate(new EdgeElidingDelegate(&view));
    view.setColumnWidth(0, 60);
    view.setColumnWidth(1, 200);
    view.resize(500, 120);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    // Sends the help event straight to the viewport, as if the mouse rested on the middle of the
    // cell, and gives an empty string if no tip is visible.
    auto tipAt = [&view](int column) {
        const QPoint at = view.visualRect(view.model()->index(0, column)).center();
        QHelpEvent help(QEvent::ToolTip, at, view.viewport()->mapToGlobal(at));
        QCoreApplication::sendEvent(view.viewport(), &help);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    };
    // A text shown whole has no tip of its own.
    QCOMPARE(tipAt(1), QString());
    // Asked last, because a tip still showing from this cell would be read as that of column 1.
    QCOMPARE(tipAt(0), QStringLiteral("OC1 Pickup of the first stage"));
}

void TestEdgeElidingDelegate::sliverInViewShowsTheEllipsis_data()
{
    QTest::addColumn<bool>("eliding");
    QTest::newRow("plain") << false;
    QTest::newRow("eliding") << true;
}

void TestEdgeElidingDelegate::sliverInViewShowsTheEllipsis()
{
    // A unit of which a few pixels are in view: a plain delegate leaves them blank, as if the cell
    // were empty; the eliding one shows the end of the ellipsis there.
    QFETCH(bool, eliding);
    QTableView view;
    auto* model = new QStandardItemModel(1, 2, &view);
    model->setItem(0, 0, new QStandardItem(QStringLiteral("Time delay of the first stage")));
    model->setItem(0, 1, new QStandardItem(QStringLiteral("min")));
    view.setModel(model);
    if (eliding)
        view.setItemDelegate(new EdgeElidingDelegate(&view));
    view.setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    view.setAlternatingRowColors(false);
    view.horizontalHeader()->setStretchLastSection(false);
    view.setColumnWidth(0, 300);
    view.setColumnWidth(1, 120);
    view.resize(300, 120);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    const int sliver = 4;
    // Position plus scroll value is the column's left edge in the content. Less the viewport's
    // width, it would sit just outside on the right; the sliver brings 4 pixels in. For a viewport
    // 280 wide: 300 - 280 + 4 = 24.
    view.horizontalScrollBar()->setValue(
        view.columnViewportPosition(1) + view.horizontalScrollBar()->value() - view.viewport()->width() + sliver);
    QCOMPARE(view.viewport()->width() - view.columnViewportPosition(1), sliver);
    const QImage shot = view.viewport()->grab().toImage();
    const QRect cell = view.visualRect(model->index(0, 1)).intersected(view.viewport()->rect());
    const QColor base = view.palette().color(QPalette::Base);
    int inked = 0;
    for (int y = cell.top(); y <= cell.bottom(); ++y) {
        for (int x = cell.left(); x <= cell.right(); ++x) {
            // The grabbed image can have more pixels than the widget has units, so positions are
            // scaled: at a ratio of 2, x = 276 is read at 552.
            const QColor c = shot.pixelColor(
                x * shot.width() / view.viewport()->width(), y * shot.height() / view.viewport()->height());
            // Adds one for a pixel clearly lighter or darker than the base colour; slight
            // differences in shade do not count as text.
            inked += qAbs(c.lightness() - base.lightness()) > 80;
        }
    }
    QCOMPARE(inked > 0, eliding);
}

QTEST_MAIN(TestEdgeElidingDelegate)
#include "tst_edgeelidingdelegate.moc"
