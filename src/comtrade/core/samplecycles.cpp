#include "comtrade/core/samplecycles.h"

#include <cmath>
#include <limits>

namespace {
// A cycle counts as whole when it is within this share of a whole number of samples: the device
// writes its interval in whole microseconds (1667 for 12 a cycle at 50 Hz, 11.9976 samples).
constexpr double WholeTolerance = 0.001;
} // namespace

SampleCycles SampleCycles::uniform(int samplesPerCycle)
{
    SampleCycles cycles;
    cycles.m_lastIndex << std::numeric_limits<qint64>::max();
    cycles.m_perCycle << samplesPerCycle;
    return cycles;
}

SampleCycles SampleCycles::fromRates(
    const QVector<double>& ratesHz, const QVector<qint64>& lastSamples, double lineFrequency)
{
    SampleCycles cycles;
    for (int i = 0; i < ratesHz.size(); ++i) {
        const bool last = i == ratesHz.size() - 1;
        cycles.m_lastIndex << (last ? std::numeric_limits<qint64>::max() : lastSamples.value(i) - 1);
        cycles.m_perCycle << wholeCycle(ratesHz.at(i), lineFrequency);
    }
    return cycles;
}

int SampleCycles::at(int index) const
{
    for (int i = 0; i < m_lastIndex.size(); ++i) {
        if (index <= m_lastIndex.at(i))
            return m_perCycle.at(i);
    }
    return UnknownRate;
}

int SampleCycles::longest() const
{
    int longest = 0;
    for (int n : m_perCycle)
        longest = qMax(longest, n);
    return longest;
}

int SampleCycles::wholeCycle(double rateHz, double lineFrequency)
{
    if (!(rateHz > 0.0) || !(lineFrequency > 0.0) || !std::isfinite(rateHz) || !std::isfinite(lineFrequency))
        return UnknownRate;
    const double samples = rateHz / lineFrequency;
    const double whole = std::round(samples);
    if (whole < 1.0 || std::fabs(samples - whole) > WholeTolerance * whole)
        return NotWhole;
    if (whole > MaxSamplesPerCycle)
        return TooLong;
    return int(whole);
}
