#include "viewer/curvelevels.h"

#include "viewer/columncurve.h"

#include <cmath>

namespace {
// Each level's runs are this many times as long as the finer level's; the finest run is as long.
constexpr int kFactor = 64;
constexpr int kLevels = 3;
// A level is drawn when each pixel column spans this many of its runs at the least (a coarser
// level's runs are up to twice as long as their nominal length).
constexpr int kRunsPerPixel = 4;

// The lowest and highest point of each run of count points of from, in their order, appended to points.
void appendExtremes(QVector<QCPGraphData>& points, const QCPGraphData* from, int size, int count)
{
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
}

QVector<QCPGraphData> extremes(const QCPGraphData* from, int size, int count)
{
    QVector<QCPGraphData> points;
    points.reserve(2 * ((size + count - 1) / count));
    appendExtremes(points, from, size, count);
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
    return fromFinest(extremes(curve.constData(), curve.size(), kFactor));
}

CurveLevels CurveLevels::build(const ColumnCurve& curve)
{
    if (curve.size() < kShortest || !curve.allNumbers())
        return CurveLevels();
    // The finest level a tile of whole runs at a time: the curve's points are never all made.
    constexpr int kTile = 64 * kFactor;
    const int size = curve.size();
    QVector<QCPGraphData> finest;
    finest.reserve(2 * ((size + kFactor - 1) / kFactor));
    QVector<QCPGraphData> tile(kTile);
    for (int start = 0; start < size; start += kTile) {
        const int count = qMin(kTile, size - start);
        curve.points(start, count, tile.data());
        appendExtremes(finest, tile.constData(), count, kFactor);
    }
    return fromFinest(finest);
}

CurveLevels CurveLevels::fromFinest(QVector<QCPGraphData> points)
{
    CurveLevels levels;
    // Each level from the one below it: the extremes of runs of extremes are the runs' extremes.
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
