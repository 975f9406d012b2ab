/*
 * Stores cell text by position and tracks the highest row and column.
 */
#include "workbook/workbooksheet.h"

void WorkbookSheet::setCell(int row, int column, const QString& text)
{
    m_cells.insert(key(row, column), text);
    if (row > m_rowCount)
        m_rowCount = row;
    if (column > m_columnCount)
        m_columnCount = column;
}
