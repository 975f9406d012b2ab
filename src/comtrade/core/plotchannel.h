#pragma once

#include <QMap>
#include <QString>
#include <QVector>

// One channel of an opened recording as the viewer, its channel table and the cursor calculations
// carry it. The value maps are keyed by the translated kind text (tValueKindName).
struct PlotChannel
{
    QString name;
    QString unit;
    QString phase;
    bool isDigital = false;
    double maxValue = 0.0;
    double minValue = 0.0;
    // Half height of the row's value axis before the margin; -1 when the row scales to its data.
    double yRange = 0.0;
    QMap<QString, double> t1Values;
    QMap<QString, double> t2Values;
    double a = 0.0;
    double b = 0.0;

    // Gives each row the half height its value axis starts with: current rows share the largest
    // current peak (at least 1), voltage rows the largest voltage peak (at least 50), the others -1.
    static void fitRowRanges(QVector<PlotChannel>& channels);
};
