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

// The column is as wide as its content (at least preferred), but gives up width, down to floor, so
// that the kept columns (those right of it) stay in view: its text is then elided (the delegate shows
// it whole in a tool tip) rather than the kept columns' being cut.
void yieldToColumns(QTableView* table, int column, const QList<int>& kept, int floor, int preferred = 0);

} // namespace ColumnFit
