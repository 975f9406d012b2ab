/*
 * Splits a recording into runs of constant sampling rate and answers, for a sample index, how many
 * samples one line-frequency cycle spans there. The three lists run in parallel, one entry per
 * run, so a run found by its last index selects both the whole count and the unrounded one. The
 * counts are worked out once when the object is built; the queries then only look them up.
 */
#include "comtrade/core/samplecycles.h"

#include <cmath>
#include <limits>

namespace {
// A cycle is taken as the nearest whole number of samples within this share of it.
constexpr double WholeTolerance = 0.01;
// Within this share the number counts as whole without a word: the device writes its interval in
// whole microseconds (1667 for 12 a cycle at 50 Hz, 11.9976 samples).
constexpr double ExactTolerance = 0.001;

double samplesPerCycle(double rateHz, double lineFrequency)
{
    // Written as not above 0 so that NaN, which fails every comparison, is refused as well.
    if (!(rateHz > 0.0) || !(lineFrequency > 0.0) || !std::isfinite(rateHz) || !std::isfinite(lineFrequency))
        return 0.0;
    return rateHz / lineFrequency;
}
} // namespace

SampleCycles SampleCycles::uniform(int samplesPerCycle)
{
    SampleCycles cycles;
    cycles.m_lastIndex << std::numeric_limits<qint64>::max();
    cycles.m_perCycle << samplesPerCycle;
    cycles.m_exact << double(samplesPerCycle);
    return cycles;
}

SampleCycles SampleCycles::fromRates(
    const QVector<double>& ratesHz, const QVector<qint64>& lastSamples, double lineFrequency)
{
    SampleCycles cycles;
    for (int i = 0; i < ratesHz.size(); ++i) {
        const bool last = i == ratesHz.size() - 1;
        // A 1-based last sample of 1000 becomes index 999. A number absent from lastSamples reads
        // 0 and gives -1, so no index from 0 on falls into that run.
        cycles.m_lastIndex << (last ? std::numeric_limits<qint64>::max() : lastSamples.value(i) - 1);
        cycles.m_perCycle << wholeCycle(ratesHz.at(i), lineFrequency);
        cycles.m_exact << samplesPerCycle(ratesHz.at(i), lineFrequency);
    }
    return cycles;
}

int SampleCycles::runAt(int index) const
{
    for (int i = 0; i < m_lastIndex.size(); ++i) {
        if (index <= m_lastIndex.at(i))
            return i;
    }
    return -1;
}

int SampleCycles::at(int index) const
{
    const int run = runAt(index);
    return run < 0 ? int(UnknownRate) : m_perCycle.at(run);
}

double SampleCycles::exactAt(int index) const
{
    const int run = runAt(index);
    return run < 0 ? 0.0 : m_exact.at(run);
}

bool SampleCycles::roundedAt(int index) const
{
    const int run = runAt(index);
    if (run < 0 || m_perCycle.at(run) <= 0)
        return false;
    const double exact = m_exact.at(run);
    return std::fabs(exact - m_perCycle.at(run)) > ExactTolerance * exact;
}

int SampleCycles::longest() const
{
    // Starting from 0 keeps the negative codes out of the result.
    int longest = 0;
    for (int n : m_perCycle)
        longest = qMax(longest, n);
    return longest;
}

int SampleCycles::wholeCycle(double rateHz, double lineFrequency)
{
    const double samples = samplesPerCycle(rateHz, lineFrequency);
    if (samples == 0.0)
        return UnknownRate;
    const double whole = std::round(samples);
    // 47.9 samples differ from 48 by 0.1, within 0.479, and pass; 12.5 rounds to 13, off by 0.5
    // against 0.125, and does not.
    if (whole < 1.0 || std::fabs(samples - whole) > WholeTolerance * samples)
        return NotWhole;
    if (whole > MaxSamplesPerCycle)
        return TooLong;
    return int(whole);
}
