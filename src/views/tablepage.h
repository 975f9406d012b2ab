#pragma once

#include <QList>
#include <QString>

#include <functional>

class QTableView;
class QWidget;

// The arrangement every status tab shares: the table (stretch 1; with a pager below it on the report
// pages) and on its right a column with the group box "Operation" holding the page's buttons one
// under the other, a stretch below. Built into page where one is given (a tab made before its
// contents), else into a new widget. Where the page is too narrow for the table's data columns
// beside the column (a large font, a long translation), the box goes below the table with its
// buttons in rows (placePanel).
namespace TablePage {

QWidget* build(
    QWidget* content, const QList<QWidget*>& operations, const QString& operationTitle, QWidget* page = nullptr);
// Keeps the page's panel beside the table while the table there gets tableNeeds (its width with
// frame and scroll bar, SidePanelPlacement), and below it otherwise; placed anew as the table's
// columns or rows change.
void placePanel(QWidget* page, QTableView* table, std::function<int()> tableNeeds);
// Whole rows, one at a time, alternating colours, device texts shown as plain text.
void setUpTable(QTableView* table);
// Widens each of the columns that is narrower than its header or its shown rows need (a larger font
// or a longer translation than the fixed widths were chosen for); never narrows one.
void widenToContents(QTableView* table, const QList<int>& columns, int minimumWidth = 0);

} // namespace TablePage
