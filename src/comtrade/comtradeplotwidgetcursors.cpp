// Cursors T1 and T2, the toolbar, zoom, pan and the keyboard steps of the waveform viewer.
#include "comtrade/comtradeplotwidget.h"

#include "comtrade/axistag.h"

#include <QAction>
#include <QApplication>
#include <QMouseEvent>
#include <QToolBar>
#include <qcustomplot.h>

namespace {
// Name of the layer the cursor lines are put on in setupTwoLine() and which replotCursors() looks
// up; both must use the same name.
const QString kOverlay = QStringLiteral("overlay");
}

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
        QString suffix;
        void (ComtradePlotWidget::*slot)();
        bool separatorAfter;
    };
    // The order here is the order of the buttons. The shortcut is parsed into a key sequence while
    // the suffix is only shown in the tooltip, so a changed key needs both texts changed.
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
        // The viewer holds the action as well as the toolbar, so the shortcut still works while
        // the toolbar is hidden.
        addAction(action);
        if (entry.separatorAfter)
            toolbar->addSeparator();
    }
    return toolbar;
}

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
    // These actions have no button; adding them to the widget is what makes their shortcuts work.
    for (const auto& step : steps) {
        auto* action = new QAction(this);
        action->setShortcut(QKeySequence(QString::fromLatin1(step.key)));
        connect(action, &QAction::triggered, this, step.slot);
        addAction(action);
    }
}

// Makes the items of both cursors: a line through the rows of the main plot, a stub with a label
// in the time strip, and one label for the difference. Needs the rows to exist already, since the
// lines are tied to their axes; without rows it makes nothing, and the update methods check for
// that.
void ComtradePlotWidget::setupTwoLine()
{
    if (!hasRows())
        return;
    QCPAxisRect* first = m_axisRects.first();
    QCPAxisRect* last = m_axisRects.last();
    auto makeLine = [&](const QColor& colour) {
        auto* line = new QCPItemLine(m_plot);
        line->setPen(QPen(QBrush(colour), 1.0, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
        // The line starts in the first row and ends in the last; clipped to one axis rect it would
        // be cut off at that row's edge.
        line->setClipToAxisRect(false);
        line->setLayer(kOverlay);
        line->start->setType(QCPItemPosition::ptPlotCoords);
        line->start->setAxes(first->axis(QCPAxis::atBottom), first->axis(QCPAxis::atLeft));
        line->end->setType(QCPItemPosition::ptPlotCoords);
        line->end->setAxes(last->axis(QCPAxis::atBottom), last->axis(QCPAxis::atLeft));
        // Until the first update the line stands at the left edge, from the top of the first row
        // to the bottom of the last.
        line->start->setCoords(
            first->axis(QCPAxis::atBottom)->range().lower, first->axis(QCPAxis::atLeft)->range().upper);
        line->end->setCoords(last->axis(QCPAxis::atBottom)->range().lower, last->axis(QCPAxis::atLeft)->range().lower);
        return line;
    };
    // T2 is made before T1, so T1 is drawn on top where the two lines meet.
    m_t2Line = makeLine(m_t2Colour);
    m_t1Line = makeLine(m_t1Colour);

    QCPAxisRect* strip = m_timeAxisPlot->axisRect();
    QCPAxis* keyAxis = strip->axis(QCPAxis::atTop);
    QCPAxis* valueAxis = strip->axis(QCPAxis::atLeft);
    QFont textFont = font();
    textFont.setPointSize(10);
    auto makeStub = [&](const QColor& colour) {
        auto* stub = new QCPItemLine(m_timeAxisPlot);
        stub->setPen(QPen(colour));
        for (QCPItemPosition* position : { stub->start, stub->end }) {
            position->setType(QCPItemPosition::ptPlotCoords);
            position->setAxes(keyAxis, valueAxis);
        }
        stub->start->setCoords(0, 0);
        stub->end->setCoords(0, 1);
        return stub;
    };
    auto makeLabel = [&](QCPItemLine* stub, const QColor& colour, Qt::Alignment alignment) {
        auto* label = new QCPItemText(m_timeAxisPlot);
        label->setClipToAxisRect(false);
        label->setPositionAlignment(alignment);
        label->position->setType(QCPItemPosition::ptPlotCoords);
        label->position->setAxes(keyAxis, valueAxis);
        // Setting a parent anchor turns plot coordinates into a pixel offset, here zero, from the
        // end of the stub. The label therefore follows whenever updateCursor() moves the stub, and
        // is not moved itself.
        label->position->setParentAnchor(stub->end);
        label->setText(QString());
        label->setColor(colour);
        label->setFont(textFont);
        return label;
    };
    m_t1Stub = makeStub(m_t1Colour);
    // T1's label stands above its anchor and T2's hangs below, which keeps them apart when both
    // cursors are at the same time.
    m_t1Label = makeLabel(m_t1Stub, m_t1Colour, Qt::AlignLeft | Qt::AlignBottom);
    m_t2Stub = makeStub(m_t2Colour);
    m_t2Label = makeLabel(m_t2Stub, m_t2Colour, Qt::AlignLeft | Qt::AlignTop);
    m_tdLabel = new QCPItemText(m_timeAxisPlot);
    m_tdLabel->setClipToAxisRect(false);
    m_tdLabel->setPositionAlignment(Qt::AlignLeft | Qt::AlignBottom);
    // Placed as a ratio of the viewport, where (0, 1) is the bottom left corner, so this label
    // stays put while the time axis moves.
    m_tdLabel->position->setType(QCPItemPosition::ptViewportRatio);
    m_tdLabel->position->setCoords(0, 1);
    m_tdLabel->setPadding(QMargins(2, 0, 0, 2));
    m_tdLabel->setText(QString());
    m_tdLabel->setFont(textFont);
}

QString ComtradePlotWidget::t1Text() const
{
    // The label is missing until setupTwoLine() has run with rows present; the text is empty then.
    return m_t1Label ? m_t1Label->text() : QString();
}

QString ComtradePlotWidget::t2Text() const
{
    return m_t2Label ? m_t2Label->text() : QString();
}

QString ComtradePlotWidget::tdText() const
{
    return m_tdLabel ? m_tdLabel->text() : QString();
}

void ComtradePlotWidget::updateT1()
{
    updateCursor(m_t1Stub, m_t1Line, m_t1Tags, m_t1Key);
}

void ComtradePlotWidget::updateT2()
{
    updateCursor(m_t2Stub, m_t2Line, m_t2Tags, m_t2Key);
}

void ComtradePlotWidget::updateBothCursors(bool values)
{
    // The values at both cursors come from one pass over the channels.
    updateCursor(m_t1Stub, m_t1Line, m_t1Tags, m_t1Key, false);
    updateCursor(m_t2Stub, m_t2Line, m_t2Tags, m_t2Key, values);
}

// Brings everything that shows one cursor to key: stub, line and tags, then the repaint. The texts
// of both cursors and their difference are rewritten whichever one moved, so m_t1Key and m_t2Key
// must both be up to date before the call.
void ComtradePlotWidget::updateCursor(
    QCPItemLine* stub, QCPItemLine* line, const QVector<AxisTag*>& tags, double key, bool values)
{
    updateCursorVisibility();
    // Done before the check below, so the values are refreshed even when there are no rows or
    // cursor items to move.
    if (values)
        onUpdateTValues();
    if (!stub || !line || !hasRows())
        return;
    stub->start->setCoords(key, 0);
    stub->end->setCoords(key, 3);
    m_t1Label->setText(tr("T1: %1").arg(formatTime(qint64(m_t1Key))));
    m_t2Label->setText(tr("T2: %1").arg(formatTime(qint64(m_t2Key))));
    // The difference has no sign: T1 at 300 and T2 at 500 show 200, and so do the two swapped.
    m_tdLabel->setText(tr("Td: %1").arg(formatDuration(qint64(qAbs(m_t1Key - m_t2Key)))));
    // A negative index means no limit on that side: with both at -1 and 12 rows, the line runs
    // from row 0 to row 11.
    const int first = qMax(m_firstPlaced, 0);
    const int last = m_lastPlaced >= 0 ? m_lastPlaced : m_axisRects.size() - 1;
    line->start->setCoords(key, m_axisRects.at(first)->axis(QCPAxis::atLeft)->range().upper);
    line->end->setCoords(key, m_axisRects.at(last)->axis(QCPAxis::atLeft)->range().lower);
    // Rows out of view keep their tags hidden; they are placed when the row comes into view.
    for (int row = first; row <= last && row < tags.size(); ++row)
        tags.at(row)->moveToKey(key);
    m_timeAxisPlot->replot(QCustomPlot::rpQueuedReplot);
    // After the tags have moved to the new key and before the overlay is painted, so that the
    // repaint shows the labels at their new places.
    placeTags();
    replotCursors();
}

void ComtradePlotWidget::placeTags()
{
    if (!hasRows() || m_firstPlaced < 0)
        return;
    // Only the length of m_t1Tags is checked, so m_t2Tags must hold at least as many tags.
    for (int row = m_firstPlaced; row <= m_lastPlaced && row < m_t1Tags.size(); ++row) {
        // T1 goes first because the rectangle its label takes is handed to T2's label in the same
        // row.
        const QRectF t1 = m_t1Tags.at(row)->placeLabel();
        m_t2Tags.at(row)->placeLabel(t1);
    }
}

void ComtradePlotWidget::replotCursors()
{
    // The cursor lines and tags live on the buffered overlay layer: a cursor step repaints that layer
    // over the curves already drawn, not every curve.
    if (QCPLayer* overlay = m_plot->layer(kOverlay))
        overlay->replot();
    else
        m_plot->replot(QCustomPlot::rpQueuedReplot);
}

void ComtradePlotWidget::updateCursorVisibility()
{
    if (!hasRows() || !m_t1Line || !m_t2Line)
        return;
    // The first row's time range stands for all rows. Its edges count as visible, so a cursor
    // exactly at range.lower is shown.
    const QCPRange range = m_axisRects.first()->axis(QCPAxis::atBottom)->range();
    const bool t2Shown = range.lower <= m_t2Key && m_t2Key <= range.upper;
    m_t2Line->setVisible(t2Shown);
    // A line needs only its time in view; a tag also needs its row to be placed.
    for (int row = 0; row < m_t2Tags.size(); ++row)
        m_t2Tags.at(row)->setVisible(t2Shown && rowPlaced(row));
    const bool t1Shown = range.lower <= m_t1Key && m_t1Key <= range.upper;
    m_t1Line->setVisible(t1Shown);
    for (int row = 0; row < m_t1Tags.size(); ++row)
        m_t1Tags.at(row)->setVisible(t1Shown && rowPlaced(row));
}

// Press, move and release together tell a click from a drag: a press clears m_dragged, a move far
// enough sets it, and the release moves a cursor only if it is still clear.
void ComtradePlotWidget::onMousePress(QMouseEvent* event)
{
    m_dragged = false;
    m_pressPos = event->pos();
}

void ComtradePlotWidget::onMouseMove(QMouseEvent* event)
{
    // The distance is the sum of both directions: 6 right and 5 down make 11. Once set, the flag
    // stays until the next press, so coming back to the starting point does not turn a drag into a
    // click.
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
    // The left button sets T1 and the right one T2. The index is stored with the key so that
    // keyboard steps go on from the clicked sample.
    if (event->button() == Qt::LeftButton) {
        m_t1Key = hit.second;
        m_t1Index = hit.first;
        updateT1();
    } else if (event->button() == Qt::RightButton) {
        m_t2Key = hit.second;
        m_t2Index = hit.first;
        updateT2();
    }
}

// Index of the sample nearest to key among those from lo to hi, or -1 if there is none. The binary
// searches need m_keys in ascending order. With keys 0, 10, 20, 30, a window of 0 to 30 and key
// 14, next is 2; of its candidates 10 and 20 the first is nearer, 4 against 6, and 1 is returned.
int ComtradePlotWidget::nearestSample(double key, double lo, double hi) const
{
    const int next = int(std::lower_bound(m_keys.constBegin(), m_keys.constEnd(), key) - m_keys.constBegin());
    int best = -1;
    for (int i : { next - 1, next }) {
        // Next to the first or last sample one neighbour does not exist, and either may lie
        // outside the window.
        if (i < 0 || i >= m_keys.size() || m_keys.at(i) < lo || m_keys.at(i) > hi)
            continue;
        // Only a strictly nearer sample replaces the earlier one, so key 15 halfway between 10 and
        // 20 stays with 10.
        if (best < 0 || qAbs(m_keys.at(i) - key) < qAbs(m_keys.at(best) - key))
            best = i;
    }
    if (best >= 0)
        return best;
    // The key lies outside the window: the window's sample nearest to it, if the window holds one.
    const int inside = int(std::lower_bound(m_keys.constBegin(), m_keys.constEnd(), lo) - m_keys.constBegin());
    // The window holds no sample, either because it lies beyond the data or because it falls
    // between two samples, such as 12 to 18 between 10 and 20.
    if (inside >= m_keys.size() || m_keys.at(inside) > hi)
        return -1;
    if (key < lo)
        return inside;
    // Key is past hi here. With keys 0, 10, 20, 30, a window of 5 to 25 and key 40, upper_bound
    // gives 3, and one back is 2, the sample at 20.
    const int lastInside = int(std::upper_bound(m_keys.constBegin(), m_keys.constEnd(), hi) - m_keys.constBegin()) - 1;
    return lastInside;
}

QPair<int, double> ComtradePlotWidget::getMousePositionIndexAndX(QPoint pos)
{
    if (!hasRows() || m_keys.isEmpty())
        return { -1, 0.0 };
    // Every row shows the same time range; a row in the layout also has the current width.
    const QCPAxis* keyAxis = m_axisRects.at(qMax(m_firstPlaced, 0))->axis(QCPAxis::atBottom);
    const double x = keyAxis->pixelToCoord(pos.x());
    // The view can reach beyond the recording, so the window is where the two overlap. If they do
    // not, lo ends up above hi and nearestSample() returns -1: a view of 100 to 200 over keys 0 to
    // 30 gives 100 and 30.
    const double lo = qMax(keyAxis->range().lower, m_keys.first());
    const double hi = qMin(keyAxis->range().upper, m_keys.last());
    const int index = nearestSample(x, lo, hi);
    if (index < 0)
        return { -1, 0.0 };
    // The time returned is the sample's own, not the one under the mouse, so index and key belong
    // together.
    return { index, m_keys.at(index) };
}

double ComtradePlotWidget::getMousePositionX(QPoint pos)
{
    if (!hasRows() || m_keys.isEmpty())
        return 0.0;
    const QPair<int, double> hit = getMousePositionIndexAndX(pos);
    // A miss gives the first key, which looks the same as a hit on the first sample; a caller that
    // must tell them apart needs getMousePositionIndexAndX().
    return hit.first < 0 ? m_keys.first() : hit.second;
}

// Moves by samples, not by time, and keeps index and key in step. A negative index means that no
// sample is chosen, and nothing moves. At either end the cursor stops: index 0 with step -1 stays
// 0.
void ComtradePlotWidget::stepCursor(int& index, double& key, int step)
{
    if (m_keys.isEmpty() || index < 0)
        return;
    index = qBound(0, index + step, m_keys.size() - 1);
    key = m_keys.at(index);
}

void ComtradePlotWidget::onMoveT1Left()
{
    // A cursor that steps out of the visible time range is hidden by updateCursorVisibility(), but
    // its index and key still move on.
    stepCursor(m_t1Index, m_t1Key, -1);
    updateT1();
}

void ComtradePlotWidget::onMoveT1Right()
{
    stepCursor(m_t1Index, m_t1Key, 1);
    updateT1();
}

void ComtradePlotWidget::onMoveT2Left()
{
    stepCursor(m_t2Index, m_t2Key, -1);
    updateT2();
}

void ComtradePlotWidget::onMoveT2Right()
{
    stepCursor(m_t2Index, m_t2Key, 1);
    updateT2();
}

// Narrows the time range by 1 % around its centre, so 0 to 1000 becomes 5 to 995.
void ComtradePlotWidget::onZoomIn()
{
    if (m_axisRects.isEmpty())
        return;
    const QCPRange range = m_axisRects.first()->axis(QCPAxis::atBottom)->range();
    const double c = (range.lower + range.upper) / 2;
    const double h = (range.upper - range.lower) * 0.99 / 2;
    for (QCPAxisRect* rect : qAsConst(m_axisRects))
        rect->axis(QCPAxis::atBottom)->setRange(c - h, c + h);
    // Queued, so several steps before the event loop runs again share one redraw.
    m_plot->replot(QCustomPlot::rpQueuedReplot);
}

// Widens the range by 1 % around its centre, so 0 to 1000 becomes -5 to 1005; nothing here stops
// at the ends of the data. One step in and one out leave 99.99 % of the width, not exactly the old
// range.
void ComtradePlotWidget::onZoomOut()
{
    if (m_axisRects.isEmpty())
        return;
    const QCPRange range = m_axisRects.first()->axis(QCPAxis::atBottom)->range();
    const double c = (range.lower + range.upper) / 2;
    const double h = (range.upper - range.lower) * 1.01 / 2;
    for (QCPAxisRect* rect : qAsConst(m_axisRects))
        rect->axis(QCPAxis::atBottom)->setRange(c - h, c + h);
    m_plot->replot(QCustomPlot::rpQueuedReplot);
}

void ComtradePlotWidget::onDragLeft()
{
    if (m_axisRects.isEmpty())
        return;
    // One hundredth of the visible width, so the step shrinks as the user zooms in: 10 at a width
    // of 1000. Negative moves towards earlier times.
    const double step = -m_axisRects.first()->axis(QCPAxis::atBottom)->range().size() * 0.01;
    m_axisRects.first()->axis(QCPAxis::atBottom)->moveRange(step);
    m_plot->replot(QCustomPlot::rpQueuedReplot);
}

void ComtradePlotWidget::onDragRight()
{
    if (m_axisRects.isEmpty())
        return;
    const double step = m_axisRects.first()->axis(QCPAxis::atBottom)->range().size() * 0.01;
    m_axisRects.first()->axis(QCPAxis::atBottom)->moveRange(step);
    m_plot->replot(QCustomPlot::rpQueuedReplot);
}

void ComtradePlotWidget::onMoveToStart()
{
    if (!hasRows() || m_graphs.first()->data()->isEmpty())
        return;
    QCPAxis* axis = m_axisRects.first()->axis(QCPAxis::atBottom);
    const double first = m_graphs.first()->data()->constBegin()->key;
    // Keeps the zoom: a view of 400 to 600 over data starting at 0 becomes 0 to 200.
    axis->setRange(first, first + axis->range().size());
    m_plot->replot(QCustomPlot::rpQueuedReplot);
}

void ComtradePlotWidget::onMoveToEnd()
{
    if (!hasRows() || m_graphs.first()->data()->isEmpty())
        return;
    QCPAxis* axis = m_axisRects.first()->axis(QCPAxis::atBottom);
    // constEnd() points behind the last point; stepping back is valid because empty data returned
    // above.
    const double last = (m_graphs.first()->data()->constEnd() - 1)->key;
    axis->setRange(last - axis->range().size(), last);
    m_plot->replot(QCustomPlot::rpQueuedReplot);
}

// Fits the view to the stretch between the first and last points that hold a number. Values NaN,
// 1, 2, NaN at times 0, 10, 20, 30 give the range 10 to 20.
void ComtradePlotWidget::onInitialState()
{
    if (m_graphs.isEmpty())
        return;
    const auto data = m_graphs.first()->data();
    auto first = data->constBegin();
    while (first != data->constEnd() && std::isnan(first->value))
        ++first;
    // With no number at all there is nothing to fit, and the view and the cursors stay as they
    // are.
    if (first == data->constEnd())
        return;
    auto last = data->constEnd() - 1;
    // The search stops at first at the latest, which is known to hold a number, so it cannot run
    // off the front.
    while (last != first && std::isnan(last->value))
        --last;
    for (QCPAxisRect* rect : qAsConst(m_axisRects))
        rect->axis(QCPAxis::atBottom)->setRange(first->key, last->key);
    if (!m_keys.isEmpty()) {
        m_t1Index = m_t2Index = 0;
        m_t1Key = m_t2Key = first->key;
    }
    // Comes after the new ranges are set, since the visibility and the ends of the cursor lines
    // are worked out from them.
    updateBothCursors();
    // The curves themselves have to be drawn again for the new range; the overlay repaint done for
    // the cursors does not cover them.
    m_plot->replot(QCustomPlot::rpQueuedReplot);
}

void ComtradePlotWidget::onZoomToggle(bool toggle)
{
    // Switches only zooming by wheel; the other interactions of the plot keep their state, so
    // dragging can be on or off beside it.
    m_plot->setInteraction(QCP::iRangeZoom, toggle);
}

void ComtradePlotWidget::onDragToggle(bool toggle)
{
    m_plot->setInteraction(QCP::iRangeDrag, toggle);
}
