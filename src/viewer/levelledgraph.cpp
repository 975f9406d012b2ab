/*
 * Chooses, at each draw, between a coarse level and the samples as the source of the line. Both
 * the graph's own data and a column curve go through levelLine() first, which leaves the line
 * untouched when no level fits, so the caller can then fall back to the samples. The base class
 * does the final reduction of points in either case.
 */
#include "viewer/levelledgraph.h"

#include <algorithm>

LevelledGraph::LevelledGraph(QCPAxis* keyAxis, QCPAxis* valueAxis)
    : QCPGraph(keyAxis, valueAxis)
{
}

void LevelledGraph::setColumnCurve(const ColumnCurve& curve)
{
    m_column = curve;
    if (curve.isEmpty()) {
        data()->clear();
        return;
    }
    QVector<QCPGraphData> ends { curve.point(0) };
    // A curve of one point is stored once, not as two equal ends.
    if (curve.size() > 1)
        ends << curve.point(curve.size() - 1);
    data()->set(ends, true);
}

bool LevelledGraph::levelLine(
    QVector<QCPGraphData>* lineData, const QCPGraphData& first, const QCPGraphData& last, int samples) const
{
    const QCPGraphDataContainer* level = nullptr;
    // On an axis rect 1000 pixels wide, the finest level (runs of 64) serves from 4 * 64 * 1000 =
    // 256000 samples.
    if (!m_levels.isEmpty() && samples > 0 && mKeyAxis && mKeyAxis->axisRect())
        level = m_levels.levelFor(samples, mKeyAxis->axisRect()->width());
    if (!level)
        return false;
    // The level's points between the first and the last sample asked for, and those two samples
    // themselves, so that the line reaches as far as the samples' line does.
    const double firstKey = first.key;
    const double lastKey = last.key;
    auto from = std::lower_bound(level->constBegin(), level->constEnd(), firstKey,
        [](const QCPGraphData& point, double key) { return point.key < key; });
    auto to = std::upper_bound(
        from, level->constEnd(), lastKey, [](double key, const QCPGraphData& point) { return key < point.key; });
    // The qualified call is needed: an unqualified one would come back to the override below and
    // look for a level again.
    QCPGraph::getOptimizedLineData(lineData, from, to);
    // Goes before the check of the last key: after it the line holds at least one point, so
    // constLast() is valid.
    if (lineData->isEmpty() || lineData->constFirst().key > firstKey)
        lineData->prepend(first);
    if (lineData->constLast().key < lastKey)
        lineData->append(last);
    return true;
}

void LevelledGraph::getOptimizedLineData(QVector<QCPGraphData>* lineData,
    const QCPGraphDataContainer::const_iterator& begin,
    const QCPGraphDataContainer::const_iterator& end) const
{
    if (m_column.isEmpty()) {
        const int samples = int(end - begin);
        // The count is tested first because an empty range has no first or last sample to
        // dereference.
        if (samples <= 0 || !levelLine(lineData, *begin, *(end - 1), samples))
            QCPGraph::getOptimizedLineData(lineData, begin, end);
        return;
    }
    if (!mKeyAxis || begin == end)
        return;
    // The samples in view and one beyond each side, as the graph's own data would give them.
    const QCPRange range = mKeyAxis->range();
    const int first = qMax(0, m_column.lowerBound(range.lower) - 1);
    const int last = qMin(m_column.size(), m_column.upperBound(range.upper) + 1);
    if (first >= last)
        return;
    if (levelLine(lineData, m_column.point(first), m_column.point(last - 1), last - first))
        return;
    const QVector<QCPGraphData> points = m_column.points(first, last - first);
    QCPGraph::getOptimizedLineData(lineData, points.constBegin(), points.constEnd());
}
