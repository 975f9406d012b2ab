// The row window of the waveform viewer: only the plot rows in view stand in the plot's layout.
#include "comtrade/comtradeplotwidget.h"

#include "comtrade/axistag.h"
#include "comtrade/viewergeometry.h"

#include <QEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableView>
#include <qcustomplot.h>

bool ComtradePlotWidget::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Resize
        && (watched == m_plotScrollArea->viewport() || watched == m_channelTable->viewport()))
        fitPlotHostHeight();
    if (event->type() == QEvent::Resize && (watched == m_plotHost || watched == m_plotScrollArea->viewport()))
        updateRowWindow();
    if (event->type() == QEvent::Resize && watched == m_channelTable->viewport())
        updateValuesInView();
    return QWidget::eventFilter(watched, event);
}

void ComtradePlotWidget::fitPlotHostHeight()
{
    const int rows = m_axisRects.size();
    const int content = ViewerGeometry::HeaderHeight + rows * ViewerGeometry::RowHeight + ViewerGeometry::BottomMargin;
    // Table: row i's top at header + i * row height - scroll, scrolling to rows * row height less its view.
    const int tableTravel = qMax(0, rows * ViewerGeometry::RowHeight - m_channelTable->viewport()->height());
    const int height = qMax(content, m_plotScrollArea->viewport()->height() + tableTravel);
    if (m_plotHost->minimumHeight() != height)
        m_plotHost->setMinimumHeight(height);
}

void ComtradePlotWidget::updateRowWindow()
{
    const int count = m_axisRects.size();
    if (count == 0)
        return;
    if (m_placeAll) {
        placeRows(0, count - 1);
        return;
    }
    const int top = m_plotScrollArea->verticalScrollBar()->value();
    const int height = qMax(m_plotScrollArea->viewport()->height(), ViewerGeometry::RowHeight);
    const int first = qBound(0, (top - ViewerGeometry::HeaderHeight) / ViewerGeometry::RowHeight - 1, count - 1);
    const int last
        = qBound(first, (top + height - ViewerGeometry::HeaderHeight) / ViewerGeometry::RowHeight + 1, count - 1);
    placeRows(first, last);
}

void ComtradePlotWidget::placeRows(int first, int last)
{
    const int count = m_axisRects.size();
    if (count == 0 || !m_grid)
        return;
    const int topMargin = first == 0 ? ViewerGeometry::HeaderHeight : 0;
    const int bottomMargin = last == count - 1 ? ViewerGeometry::BottomMargin : 0;
    const int y = first == 0 ? 0 : ViewerGeometry::HeaderHeight + first * ViewerGeometry::RowHeight;
    const int height = topMargin + (last - first + 1) * ViewerGeometry::RowHeight + bottomMargin;
    m_plot->setGeometry(0, y, m_plotHost->width(), height);
    if (first == m_firstPlaced && last == m_lastPlaced)
        return;

    // Built while the rows placed so far still stand in the layout.
    for (int row = first; row <= last; ++row)
        buildRow(row);
    for (int row = qMax(m_firstPlaced, 0); row <= m_lastPlaced; ++row)
        m_grid->take(m_axisRects.at(row));
    m_grid->simplify();
    for (int row = first; row <= last; ++row) {
        QCPAxisRect* rect = m_axisRects.at(row);
        rect->setMargins(QMargins(ViewerGeometry::SideMargin, row == first ? topMargin : -5, ViewerGeometry::SideMargin,
            row == last ? bottomMargin : 0));
        m_grid->addElement(row - first, 0, rect);
    }
    const int oldFirst = m_firstPlaced;
    const int oldLast = m_lastPlaced;
    m_firstPlaced = first;
    m_lastPlaced = last;
    for (int row = 0; row < count; ++row) {
        if (!m_axisRects.at(row))
            continue;
        const bool placed = rowPlaced(row);
        m_axisRects.at(row)->setVisible(placed);
        m_graphs.at(row)->setVisible(placed);
        if (!placed)
            m_cursors->hideRow(row);
        else if (row < oldFirst || row > oldLast)
            // A row coming into view gets its tags at the cursors.
            m_cursors->enterRow(row);
    }
    // The cursor lines run from the first to the last row in the layout.
    m_cursors->spanRows(first, last);
    updateCursorVisibility();
    queueReplot();
}
