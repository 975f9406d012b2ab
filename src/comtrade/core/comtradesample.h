#pragma once

#include <QDebug>
#include <QVector>

// One line of a .dat: sample number, time in microseconds as written, raw analog values, states.
struct ComtradeSample
{
    int index = 0;
    double timestamp = 0.0;
    QVector<double> analogValues;
    QVector<int> digitalValues;
};

QDebug operator<<(QDebug debug, const ComtradeSample& sample);
