#pragma once

#include <QVector>

// How many samples one cycle of a recording's line frequency spans, sample by sample: a recording
// may change its sampling rate (one run of samples per rate line of its .cfg). The cursor values
// take one cycle from the cursor on, so they need that number to be whole. A default-constructed
// one knows no rate.
class SampleCycles
{
public:
    // What at() gives where no whole number of samples makes a cycle.
    enum : int
    {
        TooLong = -2,
        UnknownRate = -1,
        NotWhole = 0,
    };
    // Longer cycles are not worked out at the cursors: a cursor step would hold the window.
    static constexpr int MaxSamplesPerCycle = 4096;

    SampleCycles() = default;
    // Every sample at the same number a cycle (12 for the device's own recordings).
    static SampleCycles uniform(int samplesPerCycle);
    // One run per rate: rates in Hz, each with the number of the last sample it holds (1-based, as
    // the .cfg writes it); the last run reaches to the end. A rate or line frequency of 0 or less is
    // not known.
    static SampleCycles fromRates(
        const QVector<double>& ratesHz, const QVector<qint64>& lastSamples, double lineFrequency);

    // Samples a cycle at the 0-based sample index: above 0 a whole number, else NotWhole, UnknownRate or
    // TooLong.
    int at(int index) const;
    // The largest whole number any run has (0 when none has one).
    int longest() const;

    // The samples one cycle spans at the 0-based sample index as the rate gives them, not rounded
    // (47.9 on a recorder that follows the line frequency); 0 where the rate is not known.
    double exactAt(int index) const;
    // Whether at() rounds there by more than the device's own intervals need (1667 us gives 11.9976
    // samples): a cycle of 47.9 samples taken as 48.
    bool roundedAt(int index) const;

    // The samples a cycle of rate at frequency, or NotWhole/UnknownRate/TooLong. A cycle is taken
    // as the nearest whole number of samples while that lies within 1 % of it (a recorder that
    // follows the line frequency stays well inside), so a recording is never left without values
    // by a rate that tracks the frequency.
    static int wholeCycle(double rateHz, double lineFrequency);

private:
    int runAt(int index) const;

    QVector<qint64> m_lastIndex;
    QVector<int> m_perCycle;
    QVector<double> m_exact;
};
