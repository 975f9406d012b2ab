#pragma once

#include <QList>

class QTableView;

// Column widths that follow what the columns show: the widths a page starts with are a floor, and a
// larger font or a longer translation widens a column to its header and its rows rather than
// cutting them.
namespace ColumnFit {

// What the column needs to show its header and its rows (the rows measured, not guessed).
int contentWidth(QTableView* table, int column);
// Widens each of the columns that is narrower than its header or its shown rows need; never narrows
// one.
void widenToContents(QTableView* table, const QList<int>& columns, int minimumWidth = 0);
// For a table whose columns share its width (stretched): no column shrinks below what its header
// needs, so a narrow table scrolls instead of cutting its headers.
void keepHeadersWhole(QTableView* table);

// The column fills the width the other columns leave, as a stretched one does, but never gets less
// than minimumWidth or what its header and rows need: below that the table scrolls.
void fillWithColumn(QTableView* table, int column, int minimumWidth = 0);

// As fillWithColumn, but the column gives way to the others, down to floor or what its header needs:
// its text is then elided (whole in the tool tip of EdgeElidingDelegate), so that the columns that
// carry the data stay whole in view; below that the table scrolls.
void fillGivingWay(QTableView* table, int column, int floor);
// The width the table needs to show each of its columns at its width, column at floor (or what its
// header needs), with the frame, the row numbers and the vertical scroll bar beside them.
int widthNeeded(const QTableView* table, int column, int floor);

// For a table whose sections all stretch: their shared minimum width keeps every header whole and
// the rows of the data columns whole, as the rows change (never narrowing, so a polled page does not
// jump); the name columns elide what goes beyond.
void keepStretchedWhole(QTableView* table, const QList<int>& dataColumns);
// Widens each of the columns to its header and rows, as the rows change (never narrowing one).
void keepWidenedToContents(QTableView* table, const QList<int>& columns);
// The width a table whose sections all stretch needs for each to get its minimum width, frame, row
// numbers and vertical scroll bar included.
int stretchedWidthNeeded(const QTableView* table);

// columnsWidth with the frame, the row numbers and the vertical scroll bar of the table added.
int viewWidthFor(const QTableView* table, int columnsWidth);

// The column is as wide as its content (at least preferred), but gives up width, down to floor, so
// that the kept columns (those right of it) stay in view: its text is then elided (the delegate shows
// it whole in a tool tip) rather than the kept columns' being cut.
void yieldToColumns(QTableView* table, int column, const QList<int>& kept, int floor, int preferred = 0);

} // namespace ColumnFit
