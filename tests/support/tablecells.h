#pragma once

#include <QList>

class QAbstractItemModel;
class QAbstractItemView;

// Reads and clicks the cells of check tables the way a user does.

// The columns of the row whose cell reports itself checked under Qt::UserRole.
QList<int> checkedColumns(const QAbstractItemModel& model, int row);

// Scrolls the cell into view and double-clicks its centre with the left button.
void doubleClickCell(QAbstractItemView* view, int row, int column);
