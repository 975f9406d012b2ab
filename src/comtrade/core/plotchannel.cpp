#include "comtrade/core/plotchannel.h"

namespace {
double startRange(const PlotChannel& channel, double currentBound, double voltageBound)
{
    if (channel.isDigital)
        return -1;
    // A unit holding both letters (VA) takes the voltage rows' range.
    if (channel.unit.contains(QLatin1Char('V'), Qt::CaseInsensitive))
        return voltageBound;
    if (channel.unit.contains(QLatin1Char('A'), Qt::CaseInsensitive))
        return currentBound;
    return -1;
}
} // namespace

void PlotChannel::fitRowRanges(QVector<PlotChannel>& channels)
{
    double currentBound = 1.0;
    double voltageBound = 50.0;
    for (const PlotChannel& channel : qAsConst(channels)) {
        if (channel.isDigital)
            continue;
        const double peak = qMax(qAbs(channel.maxValue), qAbs(channel.minValue));
        if (channel.unit.contains(QLatin1Char('A'), Qt::CaseInsensitive))
            currentBound = qMax(currentBound, peak);
        if (channel.unit.contains(QLatin1Char('V'), Qt::CaseInsensitive))
            voltageBound = qMax(voltageBound, peak);
    }
    // Only a range that differs is written: channels that hold theirs already stay shared.
    for (int i = 0; i < channels.size(); ++i) {
        const double range = startRange(channels.at(i), currentBound, voltageBound);
        if (channels.at(i).yRange != range)
            channels[i].yRange = range;
    }
}
