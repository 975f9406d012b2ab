/*
 * Marks one sample of a graph with an arrow and a text label showing its value. A hidden tracer
 * holds the sample's plot coordinates, the arrow's tip is anchored to the tracer and the label to
 * the arrow's tail, so moving the tracer moves the whole tag. moveToKey picks the sample, from
 * mouse moves or direct calls, and placeLabel then fits the label into the row and away from
 * another rectangle. Nothing here replots, so changes show at the plot's next replot.
 */
#include "viewer/axistag.h"

#include "viewer/levelledgraph.h"

#include <QFontMetricsF>
#include <qcustomplot.h>

// The axis rect is the QObject parent and ends the tag with it, while the three items belong to
// the plot, which is why removeItems exists.
AxisTag::AxisTag(QCPAxisRect* axisRect, bool labelRight)
    : QObject(axisRect)
    , m_axisRect(axisRect)
    , m_labelRight(labelRight)
{
    QCustomPlot* plot = axisRect->parentPlot();
    const QString overlay = QStringLiteral("overlay");

    // Each item clips to (and so shows and hides with) its own row, whichever row was first in the
    // plot when it was made.
    m_tracer = new QCPItemTracer(plot);
    m_tracer->setClipAxisRect(axisRect);
    // Serves as an anchor and is not drawn; its position is worked out all the same.
    m_tracer->setVisible(false);
    m_tracer->position->setTypeX(QCPItemPosition::ptPlotCoords);
    m_tracer->position->setTypeY(QCPItemPosition::ptPlotCoords);
    m_tracer->position->setAxisRect(axisRect);
    m_tracer->position->setAxes(axisRect->axis(QCPAxis::atBottom), axisRect->axis(QCPAxis::atLeft));
    m_tracer->position->setCoords(0, 0);

    m_arrow = new QCPItemLine(plot);
    m_arrow->setClipAxisRect(axisRect);
    m_arrow->setLayer(overlay);
    // The row still governs whether the item shows, but the drawing itself may reach beyond the
    // row's edges.
    m_arrow->setClipToAxisRect(false);
    m_arrow->setHead(QCPLineEnding(QCPLineEnding::esSpikeArrow, 8, 10, false));
    m_arrow->end->setParentAnchor(m_tracer->position);
    m_arrow->start->setParentAnchor(m_arrow->end);
    // With a parent anchor the coordinates are pixel offsets: the tail sits 15 pixels right or
    // left of the tip.
    m_arrow->start->setCoords(labelRight ? 15 : -15, 0);
    m_arrow->setVisible(false);

    m_label = new QCPItemText(plot);
    m_label->setClipAxisRect(axisRect);
    m_label->setLayer(overlay);
    m_label->setClipToAxisRect(false);
    m_label->setPadding(QMargins(3, 0, 3, 0));
    m_label->setBrush(QBrush(Qt::white));
    m_label->setPen(QPen(Qt::blue));
    m_label->setText(QStringLiteral(" "));
    QFont font = m_label->font();
    font.setPointSize(9);
    m_label->setFont(font);
    m_label->position->setParentAnchor(m_arrow->start);
    m_label->setPositionAlignment(
        labelRight ? (Qt::AlignLeft | Qt::AlignVCenter) : (Qt::AlignRight | Qt::AlignVCenter));
    m_label->position->setCoords(0, 0);
    m_label->setVisible(false);
}

// Takes effect at the next moveToKey; the tag stays where it is until then.
void AxisTag::setGraph(QCPGraph* graph)
{
    m_graph = graph;
}

// Deletes the items through the plot that owns them. The setters, the getters and the moves use
// these pointers unchecked, so none of them may be called afterwards.
void AxisTag::removeItems()
{
    QCustomPlot* plot = m_axisRect ? m_axisRect->parentPlot() : nullptr;
    if (!plot)
        return;
    // The label hangs on the arrow, the arrow on the tracer.
    for (QCPAbstractItem* item : { static_cast<QCPAbstractItem*>(m_label), static_cast<QCPAbstractItem*>(m_arrow),
             static_cast<QCPAbstractItem*>(m_tracer) })
        plot->removeItem(item);
    m_label = nullptr;
    m_arrow = nullptr;
    m_tracer = nullptr;
}

void AxisTag::setFollowMouse(bool on)
{
    QCustomPlot* plot = m_axisRect ? m_axisRect->parentPlot() : nullptr;
    // Skipping an unchanged state keeps a single connection; a second connect would handle each
    // mouse move twice.
    if (!plot || on == m_followMouse)
        return;
    if (on)
        connect(plot, &QCustomPlot::mouseMove, this, &AxisTag::onMouseMove);
    else
        disconnect(plot, &QCustomPlot::mouseMove, this, nullptr);
    m_followMouse = on;
}

void AxisTag::setVisible(bool visible)
{
    // The tracer is left out, as it stays hidden and just carries the position.
    m_arrow->setVisible(visible);
    m_label->setVisible(visible);
}

void AxisTag::setPen(const QPen& pen)
{
    m_arrow->setPen(pen);
    m_label->setPen(pen);
}

void AxisTag::setBrush(const QBrush& brush)
{
    m_label->setBrush(brush);
}

void AxisTag::setText(const QString& text)
{
    // Lasts until a moveToKey that finds a value writes its own text.
    m_label->setText(text);
}

// For curves whose value holds from one sample to the next: moveToKey then shows the last value at
// or before the key instead of the nearest sample's.
void AxisTag::setHeldValues(bool held)
{
    m_heldValues = held;
}

bool AxisTag::isVisible() const
{
    return m_label->visible();
}

QString AxisTag::text() const
{
    return m_label->text();
}

// Shows the tag at the sample for this key, or hides it if the key lies outside the visible part
// of the curve. Without a graph or samples it returns and leaves the tag as it was.
void AxisTag::moveToKey(double key)
{
    if (!m_graph || !m_axisRect)
        return;
    // A line drawn from the recording's columns holds its samples there, not in the graph's data.
    if (auto* levelled = qobject_cast<LevelledGraph*>(m_graph); levelled && !levelled->columnCurve().isEmpty()) {
        moveToColumnKey(levelled->columnCurve(), key);
        return;
    }
    const QSharedPointer<QCPGraphDataContainer> data = m_graph->data();
    if (data->isEmpty())
        return;
    const QCPRange range = m_axisRect->axis(QCPAxis::atBottom)->range();
    // The overlap of the axis range and the data: a range of 10 to 20 over data from 0 to 15 gives
    // 10 to 15, so key 17 hides the tag.
    const double lo = qMax(range.lower, data->constBegin()->key);
    const double hi = qMin(range.upper, (data->constEnd() - 1)->key);
    if (key < lo || key > hi) {
        setVisible(false);
        return;
    }
    setVisible(true);

    // The data are sorted by key: the nearest visible sample is one of the two around the first key >= key.
    const auto begin = data->constBegin();
    const int count = data->size();
    // With keys 1, 2 and 4 and key 2.6, next is index 2, so the candidates are 2 and 4, and 2 wins
    // by 0.6 against 1.4.
    const int next = int(std::lower_bound(begin, data->constEnd(), key, [](const QCPGraphData& d, double k) {
        return d.key < k;
    }) - begin);
    if (m_heldValues) {
        // The last held sample at or before key carries the value; key itself lies inside the curve.
        const int held = int(std::upper_bound(begin, data->constEnd(), key,
                                 [](double k, const QCPGraphData& d) { return k < d.key; })
                             - begin)
            - 1;
        const double value = (begin + qMax(held, 0))->value;
        // Uses the key itself, so the tag follows the pointer smoothly along the held level.
        m_tracer->position->setCoords(key, value);
        m_label->setText(m_locale.toString(value, 'f', 3));
        return;
    }
    int best = -1;
    for (int i : { next - 1, next }) {
        if (i < 0 || i >= count)
            continue;
        const double k = (begin + i)->key;
        if (k < lo || k > hi)
            continue;
        // The strict comparison keeps the earlier sample on a tie: key 3 between 2 and 4 gives 2.
        if (best < 0 || qAbs(k - key) < qAbs((begin + best)->key - key))
            best = i;
    }
    const QCPGraphData& sample = *(begin + qMax(best, 0));
    m_tracer->position->setCoords(sample.key, sample.value);
    m_label->setText(m_locale.toString(sample.value, 'f', 3));
}

// Same nearest-sample choice as in moveToKey, read from the columns. The curve must not be empty,
// which the caller checks, because its first and last keys are read at once.
void AxisTag::moveToColumnKey(const ColumnCurve& curve, double key)
{
    const QCPRange range = m_axisRect->axis(QCPAxis::atBottom)->range();
    const double lo = qMax(range.lower, curve.key(0));
    const double hi = qMin(range.upper, curve.key(curve.size() - 1));
    if (key < lo || key > hi) {
        setVisible(false);
        return;
    }
    setVisible(true);
    const int next = curve.lowerBound(key);
    int best = -1;
    for (int i : { next - 1, next }) {
        if (i < 0 || i >= curve.size())
            continue;
        const double k = curve.key(i);
        if (k < lo || k > hi)
            continue;
        if (best < 0 || qAbs(k - key) < qAbs(curve.key(best) - key))
            best = i;
    }
    const QCPGraphData sample = curve.point(qMax(best, 0));
    m_tracer->position->setCoords(sample.key, sample.value);
    m_label->setText(m_locale.toString(sample.value, 'f', 3));
}

namespace {
// Horizontal pixels between the sample and the label's near edge, equal to the offset set in the
// constructor.
constexpr double kArrowLength = 15.0;
}

QRectF AxisTag::labelRect() const
{
    // A hidden label gives an empty rectangle, which placeLabel ignores when it is passed as
    // avoid.
    if (!m_label->visible())
        return QRectF();
    return QRectF(m_label->topLeft->pixelPosition(), m_label->bottomRight->pixelPosition()).normalized();
}

// Works in pixels from the tracer's position, so it belongs after moveToKey. Returns the rectangle
// chosen, which can serve as avoid for another tag.
QRectF AxisTag::placeLabel(const QRectF& avoid)
{
    if (!m_axisRect || !m_label->visible())
        return QRectF();
    const QRectF row = m_axisRect->rect();
    const QPointF at = m_tracer->position->pixelPosition();
    const QFontMetricsF metrics(m_label->font());
    const QMargins padding = m_label->padding();
    // Measured from the font and the current text, so the size is right before the label has been
    // drawn.
    const double width = metrics.horizontalAdvance(m_label->text()) + padding.left() + padding.right() + 2;
    const double height = metrics.height() + padding.top() + padding.bottom() + 2;

    // The side of its own, the other side where that leaves the row, inside the row where neither fits.
    auto leftOf = [&](bool right) { return right ? at.x() + kArrowLength : at.x() - kArrowLength - width; };
    auto fits = [&](double left) { return left >= row.left() && left + width <= row.right(); };
    bool right = m_labelRight;
    // In a row from 0 to 500, a label 40 wide for a sample at 480 would span 495 to 535 on the
    // right, so it flips to 425 to 465.
    if (!fits(leftOf(right)) && fits(leftOf(!right)))
        right = !right;
    double left = leftOf(right);
    // The inner qMax keeps the upper bound from falling below the lower one; a label wider than
    // the row starts at its left edge.
    left = qBound(row.left(), left, qMax(row.left(), row.right() - width));

    double top = qBound(row.top(), at.y() - height / 2, qMax(row.top(), row.bottom() - height));
    QRectF rect(left, top, width, height);
    if (!avoid.isEmpty() && rect.intersects(avoid)) {
        // Below is tried first, then above. For an avoid from 100 to 120 and a height of 16, the
        // tops tried are 121 and 83; if neither fits, the label goes to the row's end on the
        // sample's side.
        const double below = avoid.bottom() + 1;
        const double above = avoid.top() - height - 1;
        if (below + height <= row.bottom())
            top = below;
        else if (above >= row.top())
            top = above;
        else
            top = at.y() < avoid.center().y() ? row.top() : row.bottom() - height;
        rect.moveTop(top);
    }

    // The arrow runs from the label's near edge, level with its middle, to the sample.
    const double arrowX = right ? kArrowLength : -kArrowLength;
    // The tail is placed relative to the tip at the sample, so its vertical offset is the distance
    // to the label's middle.
    m_arrow->start->setCoords(arrowX, rect.center().y() - at.y());
    m_label->setPositionAlignment(right ? (Qt::AlignLeft | Qt::AlignVCenter) : (Qt::AlignRight | Qt::AlignVCenter));
    const double anchorX = right ? rect.left() : rect.right();
    // Relative to the arrow's tail: 0 where the label kept its natural place, and -10 where the
    // row's edge pushed it 10 pixels left.
    m_label->position->setCoords(anchorX - (at.x() + arrowX), 0);
    return rect;
}

void AxisTag::onMouseMove(QMouseEvent* event)
{
    if (!m_axisRect || !m_graph)
        return;
    // Just the horizontal position counts, so the tag also follows the mouse while it is over
    // another row of the plot.
    moveToKey(m_axisRect->axis(QCPAxis::atBottom)->pixelToCoord(qRound(event->localPos().x())));
}
