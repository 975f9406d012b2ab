#include "comtrade/levelledgraph.h"

#include <algorithm>

LevelledGraph::LevelledGraph(QCPAxis* keyAxis, QCPAxis* valueAxis)
    : QCPGraph(keyAxis, valueAxis)
{
}

void LevelledGraph::getOptimizedLineData(QVector<QCPGraphData>* lineData,
    const QCPGraphDataContainer::const_iterator& begin,
    const QCPGraphDataContainer::const_iterator& end) const
{
    const int samples = int(end - begin);
    const QCPGraphDataContainer* level = nullptr;
    if (!m_levels.isEmpty() && samples > 0 && mKeyAxis && mKeyAxis->axisRect())
        level = m_levels.levelFor(samples, mKeyAxis->axisRect()->width());
    if (!level) {
        QCPGraph::getOptimizedLineData(lineData, begin, end);
        return;
    }
    // The level's points between the first and the last sample asked for, and those two samples
    // themselves, so that the line reaches as far as the samples' line does.
    const double firstKey = begin->key;
    const double lastKey = (end - 1)->key;
    auto from = std::lower_bound(level->constBegin(), level->constEnd(), firstKey,
        [](const QCPGraphData& point, double key) { return point.key < key; });
    auto to = std::upper_bound(
        from, level->constEnd(), lastKey, [](double key, const QCPGraphData& point) { return key < point.key; });
    QCPGraph::getOptimizedLineData(lineData, from, to);
    if (lineData->isEmpty() || lineData->constFirst().key > firstKey)
        lineData->prepend(*begin);
    if (lineData->constLast().key < lastKey)
        lineData->append(*(end - 1));
}
