/*
 * Keeps two cursors over a stack of plot rows and draws each as a line through the rows, a mark
 * with a label on the strip, and a tag in each added row. setRowCount comes before addRow, and
 * createItems before the lines and labels can be used. setPosition and step change just the stored
 * index and key; move, showWithin and placeTags carry them over to the items, and replot paints
 * them. The strip's labels are placed again after each layout of the strip, because their places
 * depend on pixel positions.
 */
#include "viewer/comtradecursors.h"

#include "viewer/axistag.h"

#include <QFontMetrics>
#include <algorithm>
#include <qcustomplot.h>

namespace {
const QString kOverlay = QStringLiteral("overlay");
}

ComtradeCursors::ComtradeCursors(QCustomPlot* plot, QCustomPlot* strip, QObject* parent)
    : QObject(parent)
    , m_plot(plot)
    , m_strip(strip)
{
    m_cursors[T1].colour = Qt::red;
    m_cursors[T2].colour = QColor(2, 101, 203);
}

// Forgets the pointers without deleting the tags, which belong to their axis rects; removeRow is
// the method that deletes them.
void ComtradeCursors::clearRows()
{
    m_cursors[T1].tags.clear();
    m_cursors[T2].tags.clear();
    m_rects.clear();
}

void ComtradeCursors::setRowCount(int count)
{
    clearRows();
    // Fills with nulls up to count, so a row index is valid before its row is added. A null entry
    // means a row without tags.
    m_cursors[T1].tags.fill(nullptr, count);
    m_cursors[T2].tags.fill(nullptr, count);
    m_rects.fill(nullptr, count);
}

void ComtradeCursors::addRow(int row, QCPAxisRect* rect, QCPGraph* graph)
{
    // A row that already has a rect is left alone, so a second call cannot overwrite the pointers
    // to its first pair of tags.
    if (row < 0 || row >= m_rects.size() || m_rects.at(row))
        return;
    for (Cursor cursor : { T1, T2 }) {
        // T1's label stands left of its cursor, T2's right.
        auto* tag = new AxisTag(rect, cursor == T2);
        tag->setPen(QPen(m_cursors[cursor].colour));
        tag->setGraph(graph);
        tag->setFollowMouse(false);
        m_cursors[cursor].tags[row] = tag;
    }
    m_rects[row] = rect;
}

void ComtradeCursors::removeRow(int row)
{
    if (row < 0 || row >= m_rects.size() || !m_rects.at(row))
        return;
    for (Cursor cursor : { T1, T2 }) {
        if (AxisTag* tag = m_cursors[cursor].tags.at(row)) {
            tag->removeItems();
            delete tag;
        }
        m_cursors[cursor].tags[row] = nullptr;
    }
    // addRow accepts a row again once its rect is null, and the other methods skip null tags, so
    // both kinds of slot have to be cleared.
    m_rects[row] = nullptr;
}

void ComtradeCursors::createItems(QCPAxisRect* first, QCPAxisRect* last, const QFont& textFont)
{
    auto makeLine = [&](const QColor& colour) {
        auto* line = new QCPItemLine(m_plot);
        line->setPen(QPen(QBrush(colour), 1.0, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
        // An item takes the rect it clips to as its parent, and is hidden with it; the lines belong
        // to no row, so they stay when the first row is scrolled out of view.
        line->setClipAxisRect(nullptr);
        line->setClipToAxisRect(false);
        line->setLayer(kOverlay);
        // Both ends use plot coordinates, but of different rects: the start hangs at the top of
        // the first row's value range and the end at the bottom of the last row's. One item so
        // crosses all rows between them.
        line->start->setType(QCPItemPosition::ptPlotCoords);
        line->start->setAxes(first->axis(QCPAxis::atBottom), first->axis(QCPAxis::atLeft));
        line->end->setType(QCPItemPosition::ptPlotCoords);
        line->end->setAxes(last->axis(QCPAxis::atBottom), last->axis(QCPAxis::atLeft));
        line->start->setCoords(
            first->axis(QCPAxis::atBottom)->range().lower, first->axis(QCPAxis::atLeft)->range().upper);
        line->end->setCoords(last->axis(QCPAxis::atBottom)->range().lower, last->axis(QCPAxis::atLeft)->range().lower);
        return line;
    };
    // T1's line is drawn over T2's.
    m_cursors[T2].line = makeLine(m_cursors[T2].colour);
    // Items on one layer are drawn in the order of their creation, so the line made later lies on
    // top.
    m_cursors[T1].line = makeLine(m_cursors[T1].colour);

    QCPAxisRect* strip = m_strip->axisRect();
    QCPAxis* keyAxis = strip->axis(QCPAxis::atTop);
    QCPAxis* valueAxis = strip->axis(QCPAxis::atLeft);
    auto makeStub = [&](const QColor& colour) {
        auto* stub = new QCPItemLine(m_strip);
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
        auto* label = new QCPItemText(m_strip);
        label->setClipToAxisRect(false);
        label->setPositionAlignment(alignment);
        // A pixel offset from the end of its mark, which placeStripLabels sets.
        label->position->setType(QCPItemPosition::ptAbsolute);
        label->position->setParentAnchor(stub->end);
        label->setText(QString());
        label->setColor(colour);
        label->setFont(textFont);
        return label;
    };
    // T1's label above the end of its mark, T2's below.
    for (Cursor cursor : { T1, T2 }) {
        State& state = m_cursors[cursor];
        state.stub = makeStub(state.colour);
        state.label
            = makeLabel(state.stub, state.colour, Qt::AlignLeft | (cursor == T1 ? Qt::AlignBottom : Qt::AlignTop));
    }
    m_distanceLabel = new QCPItemText(m_strip);
    m_distanceLabel->setClipToAxisRect(false);
    m_distanceLabel->setPositionAlignment(Qt::AlignLeft | Qt::AlignBottom);
    m_distanceLabel->position->setType(QCPItemPosition::ptAbsolute);
    // QRect's bottom is top + height - 1, so the label's foot goes one pixel further: in a
    // viewport 30 pixels high, bottom is 29 and the foot lies at 30.
    m_distanceLabel->position->setCoords(0, m_strip->viewport().bottom() + 1);
    m_distanceLabel->setPadding(QMargins(2, 0, 0, 2));
    m_distanceLabel->setText(QString());
    m_distanceLabel->setFont(textFont);
    // The signal comes after the layout and before the drawing, so marks already have their new
    // pixel positions and the moved labels appear in the same repaint.
    QObject::connect(m_strip, &QCustomPlot::afterLayout, this, &ComtradeCursors::placeStripLabels);
}

void ComtradeCursors::placeStripLabels()
{
    // hasItems looks at the two lines alone, so the labels, which are made after them, are tested
    // here as well.
    if (!hasItems() || !m_cursors[T1].label || !m_distanceLabel)
        return;
    const QRect view = m_strip->viewport();
    auto widthOf = [](const QCPItemText* label) {
        const QMargins padding = label->padding();
        return QFontMetrics(label->font()).horizontalAdvance(label->text()) + padding.left() + padding.right() + 2;
    };
    // A cursor's time stands right of its mark, or left of it where it would leave the strip, and
    // inside the strip where neither side holds it.
    constexpr int kGap = 3;
    QVector<double> marks;
    for (Cursor cursor : { T1, T2 }) {
        State& state = m_cursors[cursor];
        const double x = state.stub->end->pixelPosition().x();
        const bool shown = state.line->visible();
        // A cursor outside the visible range is no obstacle for the distance label. The visibility
        // of its line, set by showWithin, decides this.
        if (shown)
            marks << x;
        const int width = widthOf(state.label);
        const Qt::Alignment vertical = cursor == T1 ? Qt::AlignBottom : Qt::AlignTop;
        // With a viewport from 0 to 499, a mark at 480 and a label 60 wide, the right side would
        // end at 543, so the label goes to 480 - 3 - 60 = 417.
        double left = x + kGap;
        if (left + width > view.right())
            left = x - kGap - width;
        // The inner qMax keeps the upper bound from falling below the lower one where the strip is
        // narrower than the label; the label then starts at the left edge.
        left = qBound(double(view.left()), left, qMax(double(view.left()), double(view.right() - width)));
        state.label->setPositionAlignment(Qt::AlignLeft | vertical);
        // The position counts from the end of the mark, not from the strip's edge: a label at 417
        // with its mark at 480 gets -63.
        state.label->position->setCoords(left - x, 0);
    }
    // Td at the left foot, moved right of every mark that runs through it.
    const int width = widthOf(m_distanceLabel);
    double left = view.left();
    // Sorted marks need one pass, since a move to the right can run into later marks but not
    // earlier ones. With a width of 50 and marks at 20 and 60, the label moves from 0 to 23 and
    // then to 63.
    std::sort(marks.begin(), marks.end());
    for (double x : qAsConst(marks))
        if (x >= left - kGap && x <= left + width + kGap)
            left = x + kGap;
    if (left + width > view.right()) {
        // No room right of the marks: left of the first one, where there is.
        const double before = marks.isEmpty() ? view.left() : marks.first() - kGap - width;
        // Where the space before the first mark is too small as well, the label ends at the
        // strip's right edge, even if a mark crosses it. Without marks it stays at the left edge.
        left = before >= view.left() ? before : view.right() - width;
    }
    m_distanceLabel->position->setCoords(left, view.bottom() + 1);
}

bool ComtradeCursors::hasItems() const
{
    return m_cursors[T1].line && m_cursors[T2].line;
}

// Stores the values as given, without checking that key is the time of sample index. The items
// stay where they are until move is called.
void ComtradeCursors::setPosition(Cursor cursor, int index, double key)
{
    m_cursors[cursor].index = index;
    m_cursors[cursor].key = key;
}

void ComtradeCursors::step(Cursor cursor, const SampleTimes& keys, int step)
{
    State& state = m_cursors[cursor];
    // An index of -1 means the cursor has not been placed yet, so there is nothing to step from.
    if (keys.isEmpty() || state.index < 0)
        return;
    // Steps past an end stop at the end: with 100 samples, index 98 moved by 5 lands on 99.
    state.index = qBound(0, state.index + step, keys.size() - 1);
    state.key = keys.at(state.index);
}

QString ComtradeCursors::text(Cursor cursor) const
{
    return m_cursors[cursor].label ? m_cursors[cursor].label->text() : QString();
}

QString ComtradeCursors::distanceText() const
{
    return m_distanceLabel ? m_distanceLabel->text() : QString();
}

void ComtradeCursors::setTexts(const QString& t1, const QString& t2, const QString& distance)
{
    if (!hasItems())
        return;
    m_cursors[T1].label->setText(t1);
    m_cursors[T2].label->setText(t2);
    m_distanceLabel->setText(distance);
}

void ComtradeCursors::move(Cursor cursor, int first, int last)
{
    State& state = m_cursors[cursor];
    // value() gives null for an index outside the list, such as -1 when no row is in view, so the
    // at() calls below stay in range.
    if (!state.stub || !state.line || !m_rects.value(first) || !m_rects.value(last))
        return;
    state.stub->start->setCoords(state.key, 0);
    state.stub->end->setCoords(state.key, 3);
    // This sets coordinates but not the axes they are read on. Those come from createItems or
    // spanRows, so first and last must be the rows the line already spans.
    state.line->start->setCoords(state.key, m_rects.at(first)->axis(QCPAxis::atLeft)->range().upper);
    state.line->end->setCoords(state.key, m_rects.at(last)->axis(QCPAxis::atLeft)->range().lower);
    // Rows out of view keep their tags hidden; they are placed when the row comes into view.
    for (int row = first; row <= last && row < state.tags.size(); ++row)
        if (AxisTag* tag = state.tags.at(row))
            tag->moveToKey(state.key);
}

void ComtradeCursors::showWithin(const QCPRange& range, int first, int last)
{
    if (!hasItems())
        return;
    for (Cursor cursor : { T2, T1 }) {
        State& state = m_cursors[cursor];
        // Both ends count as inside: in a range from 0 to 1, a cursor at 1 is shown.
        const bool shown = range.lower <= state.key && state.key <= range.upper;
        state.line->setVisible(shown);
        // Runs over all rows, not just first..last, so that tags in rows outside that span are
        // switched off.
        for (int row = 0; row < state.tags.size(); ++row)
            if (AxisTag* tag = state.tags.at(row))
                tag->setVisible(shown && row >= first && row <= last);
    }
}

void ComtradeCursors::placeTags(int first, int last)
{
    if (first < 0)
        return;
    const QVector<AxisTag*>& t1 = m_cursors[T1].tags;
    const QVector<AxisTag*>& t2 = m_cursors[T2].tags;
    // T1's label is placed first and its rectangle handed to T2's as the area to avoid, so T2 is
    // the one that gives way. A hidden T1 tag returns an empty rectangle.
    for (int row = first; row <= last && row < t1.size() && row < t2.size(); ++row)
        if (t1.at(row) && t2.at(row))
            t2.at(row)->placeLabel(t1.at(row)->placeLabel());
}

void ComtradeCursors::hideRow(int row)
{
    for (Cursor cursor : { T1, T2 })
        if (AxisTag* tag = m_cursors[cursor].tags.value(row))
            tag->setVisible(false);
}

void ComtradeCursors::enterRow(int row)
{
    // move passes over rows out of view, so a returning row's tags may still stand at an older
    // time; the stored key brings them up to date.
    for (Cursor cursor : { T1, T2 })
        if (AxisTag* tag = m_cursors[cursor].tags.value(row))
            tag->moveToKey(m_cursors[cursor].key);
}

void ComtradeCursors::spanRows(int first, int last)
{
    QCPAxisRect* top = m_rects.value(first);
    QCPAxisRect* bottom = m_rects.value(last);
    if (!top || !bottom)
        return;
    for (Cursor cursor : { T1, T2 }) {
        QCPItemLine* line = m_cursors[cursor].line;
        if (!line)
            continue;
        line->start->setAxes(top->axis(QCPAxis::atBottom), top->axis(QCPAxis::atLeft));
        line->end->setAxes(bottom->axis(QCPAxis::atBottom), bottom->axis(QCPAxis::atLeft));
    }
    if (!hasItems())
        return;
    // New axes leave the coordinates' numbers unchanged, so these must be set again. Going from a
    // row with range -10..10 to one with -200..200, an old upper end of 10 would start the line
    // near the middle of the row.
    const double upper = top->axis(QCPAxis::atLeft)->range().upper;
    const double lower = bottom->axis(QCPAxis::atLeft)->range().lower;
    for (Cursor cursor : { T1, T2 }) {
        const State& state = m_cursors[cursor];
        state.line->start->setCoords(state.key, upper);
        state.line->end->setCoords(state.key, lower);
    }
}

void ComtradeCursors::setHeldValues(int row, bool held)
{
    for (Cursor cursor : { T1, T2 })
        if (AxisTag* tag = m_cursors[cursor].tags.value(row))
            tag->setHeldValues(held);
}

void ComtradeCursors::replot()
{
    // The cursor lines and tags live on the buffered overlay layer: a cursor step repaints that layer
    // over the curves already drawn, not every curve.
    if (QCPLayer* overlay = m_plot->layer(kOverlay))
        overlay->replot();
    else
        m_plot->replot(QCustomPlot::rpQueuedReplot);
}
