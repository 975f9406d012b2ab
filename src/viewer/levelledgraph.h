#pragma once

#include "viewer/columncurve.h"
#include "viewer/curvelevels.h"

#include <qcustomplot.h>

// A graph that draws a long curve seen whole from its levels (CurveLevels) rather than from every
// sample: the same line at a fraction of the work, so a replot of millions of samples stays short.
// Zoomed in far enough, and for everything else a graph does (its data, the value at a key, a
// click's distance), it is the curve itself.
//
// A curve read from its columns (setColumnCurve) is not held as points at all: the graph's data are
// then only its first and last point, and the line is made, when it is drawn, from the levels or
// from the samples in view.
class LevelledGraph : public QCPGraph
{
    Q_OBJECT

public:
    LevelledGraph(QCPAxis* keyAxis, QCPAxis* valueAxis);

    // The levels of the curve set as the graph's data; none to draw every sample.
    void setLevels(const CurveLevels& levels) { m_levels = levels; }
    // The curve the graph draws, in place of its data, which become the curve's ends; an empty one
    // to draw the data again.
    void setColumnCurve(const ColumnCurve& curve);
    const ColumnCurve& columnCurve() const { return m_column; }

protected:
    void getOptimizedLineData(QVector<QCPGraphData>* lineData,
        const QCPGraphDataContainer::const_iterator& begin,
        const QCPGraphDataContainer::const_iterator& end) const override;

private:
    // The line through the levels' points between the samples first and last (of samples in all),
    // and those two samples themselves; false when the samples are to be drawn.
    bool levelLine(
        QVector<QCPGraphData>* lineData, const QCPGraphData& first, const QCPGraphData& last, int samples) const;

    CurveLevels m_levels;
    ColumnCurve m_column;
};
