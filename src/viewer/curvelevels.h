#pragma once

#include <QSharedPointer>
#include <QVector>

#include <qcustomplot.h>

class ColumnCurve;

// Coarser copies of a long curve, for drawing it whole: each level keeps, of every run of samples,
// the lowest and the highest in their order. Where a pixel column spans several runs, a line through
// a level covers there what the line through every sample covers, at a fraction of the points. Copies
// share the levels.
class CurveLevels
{
public:
    // Curves shorter than this are drawn from their samples alone: they get no levels.
    static constexpr int kShortest = 1 << 18;

    CurveLevels() = default;
    // The levels of a curve of at least kShortest points whose values are all numbers; none for
    // another curve.
    static CurveLevels build(const QVector<QCPGraphData>& curve);
    // The same levels, made from a curve's columns without making all its points at once.
    static CurveLevels build(const ColumnCurve& curve);

    bool isEmpty() const { return m_levels.isEmpty(); }
    // The coarsest level that still has several runs in every pixel column, for samples points drawn
    // across pixels columns; null when the samples themselves are to be drawn.
    const QCPGraphDataContainer* levelFor(int samples, int pixels) const;

private:
    // The levels from the finest one, the extremes of runs of the shortest length.
    static CurveLevels fromFinest(QVector<QCPGraphData> points);

    struct Level
    {
        int run = 0;
        QSharedPointer<QCPGraphDataContainer> points;
    };
    // Finest first.
    QVector<Level> m_levels;
};
