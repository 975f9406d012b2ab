#pragma once

#include <QList>

class QAbstractItemModel;
class QAbstractItemView;
class QPoint;
class QString;
class QWidget;

// Reads and clicks the cells of check tables the way a user does.

// The columns of the row whose cell reports itself checked under Qt::UserRole.
QList<int> checkedColumns(const QAbstractItemModel& model, int row);

// The first row whose cell in column 0 shows text, or -1.
int rowOf(const QAbstractItemModel& model, const QString& text);

// A double click with the left button as the window system delivers it: press, release, double
// click, release.
void doubleClickAt(QWidget* viewport, const QPoint& pos);
// Scrolls the cell into view and double-clicks its centre.
void doubleClickCell(QAbstractItemView* view, int row, int column);
