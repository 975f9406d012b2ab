#pragma once

#include "comtrade/curvelevels.h"

#include <qcustomplot.h>

// A graph that draws a long curve seen whole from its levels (CurveLevels) rather than from every
// sample: the same line at a fraction of the work, so a replot of millions of samples stays short.
// Zoomed in far enough, and for everything else a graph does (its data, the value at a key, a
// click's distance), it is the curve itself.
class LevelledGraph : public QCPGraph
{
    Q_OBJECT

public:
    LevelledGraph(QCPAxis* keyAxis, QCPAxis* valueAxis);

    // The levels of the curve set as the graph's data; none to draw every sample.
    void setLevels(const CurveLevels& levels) { m_levels = levels; }

protected:
    void getOptimizedLineData(QVector<QCPGraphData>* lineData,
        const QCPGraphDataContainer::const_iterator& begin,
        const QCPGraphDataContainer::const_iterator& end) const override;

private:
    CurveLevels m_levels;
};
