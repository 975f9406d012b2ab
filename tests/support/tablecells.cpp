#include "support/tablecells.h"

#include <QAbstractItemView>
#include <QtTest>

QList<int> checkedColumns(const QAbstractItemModel& model, int row)
{
    QList<int> columns;
    for (int c = 0; c < model.columnCount(); ++c) {
        if (model.data(model.index(row, c), Qt::UserRole).toBool())
            columns << c;
    }
    return columns;
}

void doubleClickCell(QAbstractItemView* view, int row, int column)
{
    const QModelIndex index = view->model()->index(row, column);
    view->scrollTo(index);
    const QPoint pos = view->visualRect(index).center();
    QTest::mousePress(view->viewport(), Qt::LeftButton, {}, pos);
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, pos);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, pos);
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, pos);
}
