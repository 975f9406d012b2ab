// The waveform viewer's toolbar, zoom and pan, and the mouse and keys that move its cursors.
#include "viewer/comtradeplotwidget.h"

#include <QAction>
#include <QApplication>
#include <QMouseEvent>
#include <QToolBar>
#include <qcustomplot.h>

// Turns toolbar actions, shortcuts and clicks into changes of the time range or of the positions
// held by m_cursors. A press clears the drag flag, a move past the drag threshold sets it, and a
// release without it looks up the nearest visible sample and places T1 or T2 there. Key steps move
// the same positions one step along m_keys. Both paths then go through updateCursor, which
// refreshes values, labels, lines and tags in that order. Zoom and pan take the current range from
// row 0 and finish with queueReplot.
QToolBar* ComtradePlotWidget::createToolbar()
{
    auto* toolbar = new QToolBar(this);
    toolbar->setObjectName(QStringLiteral("viewerToolbar"));
    toolbar->setIconSize(QSize(26, 26));
    toolbar->setContentsMargins(0, 0, 0, 0);
    toolbar->setToolButtonStyle(Qt::ToolButtonIconOnly);

    struct Entry
    {
        QString text;
        const char* icon;
        const char* shortcut;
        // Shown in the tooltip only; the key itself comes from shortcut, so the two have to be
        // changed together.
        QString suffix;
        void (ComtradePlotWidget::*slot)();
        bool separatorAfter;
    };
    const Entry entries[] = {
        { tr("Export Image"), ":/icon/save.png", "Ctrl+E", QStringLiteral(" (Ctrl+E)"),
            &ComtradePlotWidget::onExportImage, true },
        { tr("Zoom In"), ":/icon/zoom-in.png", "Ctrl++", QStringLiteral(" (Ctrl++)"), &ComtradePlotWidget::onZoomIn,
            false },
        { tr("Zoom Out"), ":/icon/zoom-out.png", "Ctrl+-", QStringLiteral(" (Ctrl+-)"), &ComtradePlotWidget::onZoomOut,
            true },
        { tr("Move to Start"), ":/icon/start.png", "Home", QStringLiteral(" (Home)"),
            &ComtradePlotWidget::onMoveToStart, false },
        { tr("Step Backward"), ":/icon/drag-left.png", "Left", QStringLiteral(" (←)"), &ComtradePlotWidget::onDragLeft,
            false },
        { tr("Reset View"), ":/icon/full-view.png", "Ctrl+R", QStringLiteral(" (Ctrl+R)"),
            &ComtradePlotWidget::onInitialState, false },
        { tr("Step Forward"), ":/icon/drag-right.png", "Right", QStringLiteral(" (→)"),
            &ComtradePlotWidget::onDragRight, false },
        { tr("Move to End"), ":/icon/end.png", "End", QStringLiteral(" (End)"), &ComtradePlotWidget::onMoveToEnd,
            true },
        { tr("Sort Channels"), ":/icon/comtrade-sort.png", "Ctrl+S", QStringLiteral(" (Ctrl+S)"),
            &ComtradePlotWidget::onSort, false },
        { tr("Settings"), ":/icon/comtrade-setting.png", "Ctrl+P", QStringLiteral(" (Ctrl+P)"),
            &ComtradePlotWidget::onSetting, false },
    };
    for (const Entry& entry : entries) {
        QAction* action = toolbar->addAction(QIcon(QString::fromLatin1(entry.icon)), entry.text);
        action->setShortcut(QKeySequence(QString::fromLatin1(entry.shortcut)));
        action->setToolTip(entry.text + entry.suffix);
        connect(action, &QAction::triggered, this, entry.slot);
        // Registered on the viewer as well, so the shortcut does not depend on the toolbar alone
        // being visible.
        addAction(action);
        if (entry.separatorAfter)
            toolbar->addSeparator();
    }
    return toolbar;
}

// These actions have no button and are reached by key only. The plain arrows already step the view
// from the toolbar, so the modifier picks the cursor: Ctrl for T1, Shift for T2.
void ComtradePlotWidget::setupKeyShortcuts()
{
    const struct
    {
        const char* key;
        void (ComtradePlotWidget::*slot)();
    } steps[] = {
        { "Ctrl+Left", &ComtradePlotWidget::onMoveT1Left },
        { "Ctrl+Right", &ComtradePlotWidget::onMoveT1Right },
        { "Shift+Left", &ComtradePlotWidget::onMoveT2Left },
        { "Shift+Right", &ComtradePlotWidget::onMoveT2Right },
    };
    for (const auto& step : steps) {
        auto* action = new QAction(this);
        action->setShortcut(QKeySequence(QString::fromLatin1(step.key)));
        connect(action, &QAction::triggered, this, step.slot);
        addAction(action);
    }
}

// Without rows there is no axis rect to tie the lines to, so no items are made; updateCursor stops
// at its hasItems check as long as that is so.
void ComtradePlotWidget::setupTwoLine()
{
    if (!hasRows())
        return;
    QFont textFont = font();
    textFont.setPointSize(10);
    // The lines span the rows placed; placeRows moves their ends there.
    m_cursors->createItems(m_axisRects.first(), m_axisRects.first(), textFont);
}

QString ComtradePlotWidget::t1Text() const
{
    return m_cursors->text(ComtradeCursors::T1);
}

QString ComtradePlotWidget::t2Text() const
{
    return m_cursors->text(ComtradeCursors::T2);
}

QString ComtradePlotWidget::tdText() const
{
    return m_cursors->distanceText();
}

void ComtradePlotWidget::updateT1()
{
    updateCursor(ComtradeCursors::T1);
}

void ComtradePlotWidget::updateT2()
{
    updateCursor(ComtradeCursors::T2);
}

void ComtradePlotWidget::updateBothCursors(bool values)
{
    // The values at both cursors come from one pass over the channels.
    updateCursor(ComtradeCursors::T1, false);
    updateCursor(ComtradeCursors::T2, values);
}

// Visibility and values are refreshed even when there are no cursor items yet; only the drawing
// below needs them. A caller that moves both cursors passes false for the first, so the channels
// are not read twice.
void ComtradePlotWidget::updateCursor(ComtradeCursors::Cursor cursor, bool values)
{
    updateCursorVisibility();
    if (values)
        onUpdateTValues();
    if (!m_cursors->hasItems() || !hasRows())
        return;
    // All three labels are set whichever cursor moved, because Td depends on both. It is an
    // absolute distance: T1 at 5000 and T2 at 3000 give 2000, as they do the other way round.
    m_cursors->setTexts(tr("T1: %1").arg(formatTime(qint64(t1Key()))), tr("T2: %1").arg(formatTime(qint64(t2Key()))),
        tr("Td: %1").arg(formatDuration(qint64(qAbs(t1Key() - t2Key())))));
    // Negative bounds mean that no rows are placed yet; the line then spans every row.
    const int first = qMax(m_firstPlaced, 0);
    const int last = m_lastPlaced >= 0 ? m_lastPlaced : m_axisRects.size() - 1;
    m_cursors->move(cursor, first, last);
    m_timeAxisPlot->replot(QCustomPlot::rpQueuedReplot);
    // The tags follow the line's new position, so they are placed after the move and before the
    // cursors are redrawn.
    placeTags();
    replotCursors();
}

void ComtradePlotWidget::placeTags()
{
    if (hasRows())
        m_cursors->placeTags(m_firstPlaced, m_lastPlaced);
}

void ComtradePlotWidget::replotCursors()
{
    m_cursors->replot();
}

// The range of row 0 stands for all rows, and releaseRow refuses to delete that row, so its rect
// can be used while others are null.
void ComtradePlotWidget::updateCursorVisibility()
{
    if (hasRows())
        m_cursors->showWithin(m_axisRects.first()->axis(QCPAxis::atBottom)->range(), m_firstPlaced, m_lastPlaced);
}

void ComtradePlotWidget::onMousePress(QMouseEvent* event)
{
    m_dragged = false;
    m_pressPos = event->pos();
}

void ComtradePlotWidget::onMouseMove(QMouseEvent* event)
{
    // The flag stays set until the next press, so dragging away and back to the start is still no
    // click. With a threshold of 10, a move of 6 across and 5 down counts 11 and is a drag;
    // exactly 10 is not.
    if ((event->pos() - m_pressPos).manhattanLength() > QApplication::startDragDistance())
        m_dragged = true;
}

void ComtradePlotWidget::onMouseRelease(QMouseEvent* event)
{
    if (!hasRows() || m_dragged)
        return;
    const QPair<int, double> hit = getMousePositionIndexAndX(event->pos());
    // A click where no sample is visible keeps the cursor where it is.
    if (hit.first < 0)
        return;
    if (event->button() == Qt::LeftButton) {
        m_cursors->setPosition(ComtradeCursors::T1, hit.first, hit.second);
        updateT1();
    } else if (event->button() == Qt::RightButton) {
        m_cursors->setPosition(ComtradeCursors::T2, hit.first, hit.second);
        updateT2();
    }
}

// Needs m_keys in ascending order. Returns the index of the sample nearest to key among those
// within lo and hi, both included, or -1 if there is none.
int ComtradePlotWidget::nearestSample(double key, double lo, double hi) const
{
    const int next = m_keys.lowerBound(key);
    int best = -1;
    // Only the neighbours on either side of key can be nearest. With keys 0, 10, 20, 30 and key
    // 14, next is 2; index 1 is 4 away and index 2 is 6 away, so 1 wins. At 15 the strict
    // comparison keeps the earlier sample.
    for (int i : { next - 1, next }) {
        if (i < 0 || i >= m_keys.size() || m_keys.at(i) < lo || m_keys.at(i) > hi)
            continue;
        if (best < 0 || qAbs(m_keys.at(i) - key) < qAbs(m_keys.at(best) - key))
            best = i;
    }
    if (best >= 0)
        return best;
    // The key lies outside the window: the window's sample nearest to it, if the window holds one.
    const int inside = m_keys.lowerBound(lo);
    if (inside >= m_keys.size() || m_keys.at(inside) > hi)
        return -1;
    if (key < lo)
        return inside;
    // The check above found a sample at or below hi, so this is never less than inside. With keys
    // 0, 10, 20, 30, a window of 12 to 28 and key 40, upperBound gives 3 and the result is 2.
    const int lastInside = m_keys.upperBound(hi) - 1;
    return lastInside;
}

QPair<int, double> ComtradePlotWidget::getMousePositionIndexAndX(QPoint pos)
{
    if (!hasRows() || m_keys.isEmpty())
        return { -1, 0.0 };
    // Every row shows the same time range; a row in the layout also has the current width.
    const QCPAxis* keyAxis = m_axisRects.at(qMax(m_firstPlaced, 0))->axis(QCPAxis::atBottom);
    const double x = keyAxis->pixelToCoord(pos.x());
    // The window is cut to the recorded span. If the view lies wholly outside it, say 150 to 200
    // over keys 0 to 100, lo ends up above hi and nearestSample finds nothing.
    const double lo = qMax(keyAxis->range().lower, m_keys.first());
    const double hi = qMin(keyAxis->range().upper, m_keys.last());
    const int index = nearestSample(x, lo, hi);
    if (index < 0)
        return { -1, 0.0 };
    return { index, m_keys.at(index) };
}

// Gives a time in every case: 0 without rows or samples, and the first sample's time when none is
// visible.
double ComtradePlotWidget::getMousePositionX(QPoint pos)
{
    if (!hasRows() || m_keys.isEmpty())
        return 0.0;
    const QPair<int, double> hit = getMousePositionIndexAndX(pos);
    return hit.first < 0 ? m_keys.first() : hit.second;
}

// Changes the position only; the callers follow with updateT1 or updateT2 to show it.
void ComtradePlotWidget::stepCursor(ComtradeCursors::Cursor cursor, int step)
{
    m_cursors->step(cursor, m_keys, step);
}

void ComtradePlotWidget::onMoveT1Left()
{
    stepCursor(ComtradeCursors::T1, -1);
    updateT1();
}

void ComtradePlotWidget::onMoveT1Right()
{
    stepCursor(ComtradeCursors::T1, 1);
    updateT1();
}

void ComtradePlotWidget::onMoveT2Left()
{
    stepCursor(ComtradeCursors::T2, -1);
    updateT2();
}

void ComtradePlotWidget::onMoveT2Right()
{
    stepCursor(ComtradeCursors::T2, 1);
    updateT2();
}

void ComtradePlotWidget::onZoomIn()
{
    if (m_axisRects.isEmpty())
        return;
    const QCPRange range = m_axisRects.first()->axis(QCPAxis::atBottom)->range();
    const double c = (range.lower + range.upper) / 2;
    // Shrinks the range by 1% about its centre: 0 to 1000 becomes 5 to 995.
    const double h = (range.upper - range.lower) * 0.99 / 2;
    // Rows that were released or not built yet have a null rect.
    for (QCPAxisRect* rect : qAsConst(m_axisRects))
        if (rect)
            rect->axis(QCPAxis::atBottom)->setRange(c - h, c + h);
    queueReplot();
}

void ComtradePlotWidget::onZoomOut()
{
    if (m_axisRects.isEmpty())
        return;
    const QCPRange range = m_axisRects.first()->axis(QCPAxis::atBottom)->range();
    const double c = (range.lower + range.upper) / 2;
    // Widens by 1%, so 0 to 1000 becomes -5 to 1005. It does not exactly undo a zoom in: a width
    // of 1000 goes to 990, then to 999.9. Nothing here limits the range to the recording.
    const double h = (range.upper - range.lower) * 1.01 / 2;
    for (QCPAxisRect* rect : qAsConst(m_axisRects))
        if (rect)
            rect->axis(QCPAxis::atBottom)->setRange(c - h, c + h);
    queueReplot();
}

void ComtradePlotWidget::onDragLeft()
{
    if (m_axisRects.isEmpty())
        return;
    // A hundredth of the visible width, so the step shrinks as the view is zoomed in; negative
    // goes to earlier times.
    const double step = -m_axisRects.first()->axis(QCPAxis::atBottom)->range().size() * 0.01;
    m_axisRects.first()->axis(QCPAxis::atBottom)->moveRange(step);
    queueReplot();
}

void ComtradePlotWidget::onDragRight()
{
    if (m_axisRects.isEmpty())
        return;
    const double step = m_axisRects.first()->axis(QCPAxis::atBottom)->range().size() * 0.01;
    m_axisRects.first()->axis(QCPAxis::atBottom)->moveRange(step);
    queueReplot();
}

void ComtradePlotWidget::onMoveToStart()
{
    if (!hasRows() || m_graphs.first()->data()->isEmpty())
        return;
    QCPAxis* axis = m_axisRects.first()->axis(QCPAxis::atBottom);
    const double first = m_graphs.first()->data()->constBegin()->key;
    // The width is kept: with data from 0, a view of 400 to 600 becomes 0 to 200.
    axis->setRange(first, first + axis->range().size());
    queueReplot();
}

void ComtradePlotWidget::onMoveToEnd()
{
    if (!hasRows() || m_graphs.first()->data()->isEmpty())
        return;
    QCPAxis* axis = m_axisRects.first()->axis(QCPAxis::atBottom);
    // constEnd points past the last sample; the empty check above makes stepping back valid.
    const double last = (m_graphs.first()->data()->constEnd() - 1)->key;
    axis->setRange(last - axis->range().size(), last);
    queueReplot();
}

// Fits the view to the first graph's samples that hold a value, leaving out NaN at both ends, and
// brings both cursors back to the start of that span.
void ComtradePlotWidget::onInitialState()
{
    if (m_graphs.isEmpty())
        return;
    const auto data = m_graphs.first()->data();
    auto first = data->constBegin();
    while (first != data->constEnd() && std::isnan(first->value))
        ++first;
    // Every value is NaN: the view and the cursors stay as they are.
    if (first == data->constEnd())
        return;
    auto last = data->constEnd() - 1;
    // Cannot run past the front, as first is known to hold a value.
    while (last != first && std::isnan(last->value))
        --last;
    for (QCPAxisRect* rect : qAsConst(m_axisRects))
        if (rect)
            rect->axis(QCPAxis::atBottom)->setRange(first->key, last->key);
    if (!m_keys.isEmpty()) {
        m_cursors->setPosition(ComtradeCursors::T1, 0, first->key);
        m_cursors->setPosition(ComtradeCursors::T2, 0, first->key);
    }
    updateBothCursors();
    queueReplot();
}

// Switches this one interaction and leaves the plot's others, such as range dragging, as they
// were.
void ComtradePlotWidget::onZoomToggle(bool toggle)
{
    m_plot->setInteraction(QCP::iRangeZoom, toggle);
}

void ComtradePlotWidget::onDragToggle(bool toggle)
{
    m_plot->setInteraction(QCP::iRangeDrag, toggle);
}
