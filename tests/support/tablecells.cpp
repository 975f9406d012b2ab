/*
 * Searches table models and sends synthetic mouse events to views. Clicking a cell only works out
 * the point; the event sequence itself is shared.
 */
#include "support/tablecells.h"

#include <QAbstractItemView>
#include <QtTest>

QList<int> checkedColumns(const QAbstractItemModel& model, int row)
{
    QList<int> columns;
    for (int c = 0; c < model.columnCount(); ++c) {
        // A cell without data for this role yields an invalid variant, which counts as unchecked.
        if (model.data(model.index(row, c), Qt::UserRole).toBool())
            columns << c;
    }
    return columns;
}

int rowOf(const QAbstractItemModel& model, const QString& text)
{
    for (int row = 0; row < model.rowCount(); ++row) {
        if (model.data(model.index(row, 0)).toString() == text)
            return row;
    }
    return -1;
}

void doubleClickAt(QWidget* viewport, const QPoint& pos)
{
    QTest::mousePress(viewport, Qt::LeftButton, {}, pos);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, pos);
    QTest::mouseDClick(viewport, Qt::LeftButton, {}, pos);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, pos);
}

void doubleClickCell(QAbstractItemView* view, int row, int column)
{
    const QModelIndex index = view->model()->index(row, column);
    // Must come before visualRect, whose viewport coordinates depend on the scroll position; a
    // cell out of view would have its centre outside the viewport.
    view->scrollTo(index);
    doubleClickAt(view->viewport(), view->visualRect(index).center());
}
