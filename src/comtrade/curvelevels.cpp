#include "comtrade/curvelevels.h"

#include <cmath>

namespace {
// Each level's runs are this many times as long as the finer level's; the finest run is as long.
constexpr int kFactor = 64;
constexpr int kLevels = 3;
// A level is drawn when each pixel column spans this many of its runs at the least (a coarser
// level's runs are up to twice as long as their nominal length).
constexpr int kRunsPerPixel = 4;

// The lowest and highest point of each run of count points of from, in their order.
QVector<QCPGraphData> extremes(const QCPGraphData* from, int size, int count)
{
    QVector<QCPGraphData> points;
    points.reserve(2 * ((size + count - 1) / count));
    for (int start = 0; start < size; start += count) {
        const int end = qMin(start + count, size);
        int low = start;
        int high = start;
        for (int i = start + 1; i < end; ++i) {
            if (from[i].value < from[low].value)
                low = i;
            if (from[i].value > from[high].value)
                high = i;
        }
        points.append(from[qMin(low, high)]);
        if (low != high)
            points.append(from[qMax(low, high)]);
    }
    return points;
}
}

CurveLevels CurveLevels::build(const QVector<QCPGraphData>& curve)
{
    CurveLevels levels;
    if (curve.size() < kShortest)
        return levels;
    for (const QCPGraphData& point : curve)
        if (std::isnan(point.value))
            return levels;
    // Each level from the one below it: the extremes of runs of extremes are the runs' extremes.
    QVector<QCPGraphData> points = extremes(curve.constData(), curve.size(), kFactor);
    int run = kFactor;
    for (int level = 0; level < kLevels; ++level) {
        auto container = QSharedPointer<QCPGraphDataContainer>::create();
        container->set(points, true);
        levels.m_levels.append(Level { run, container });
        if (level + 1 < kLevels) {
            // A run of the finer level holds one or two points.
            points = extremes(points.constData(), points.size(), 2 * kFactor);
            run *= kFactor;
        }
    }
    return levels;
}

const QCPGraphDataContainer* CurveLevels::levelFor(int samples, int pixels) const
{
    for (int level = m_levels.size() - 1; level >= 0; --level)
        if (qint64(samples) >= kRunsPerPixel * qint64(m_levels.at(level).run) * qMax(pixels, 1))
            return m_levels.at(level).points.data();
    return nullptr;
}
