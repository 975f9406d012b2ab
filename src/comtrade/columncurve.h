#pragma once

#include "comtrade/core/samplecolumn.h"

#include <QVector>

#include <qcustomplot.h>

// The plotted line of an analog channel read from the recording's columns instead of kept as
// points: the sample times, the channel's raw samples (or the two phases a line-to-line voltage is
// the difference of) and how they are scaled. Points are made when they are wanted, so a line takes
// what its column takes, not two doubles a sample. Copies share the columns.
class ColumnCurve
{
public:
    ColumnCurve() = default;
    // The line factor * from + offset.
    ColumnCurve(const SampleColumn& times, const SampleColumn& from, double factor, double offset);
    // The line fromFactor * from - toFactor * to + offset; its raw samples are from - to.
    ColumnCurve(const SampleColumn& times,
        const SampleColumn& from,
        const SampleColumn& to,
        double fromFactor,
        double toFactor,
        double offset);

    int size() const { return m_size; }
    bool isEmpty() const { return m_size == 0; }
    double key(int i) const { return m_times.at(i); }
    double raw(int i) const { return m_difference ? m_from.at(i) - m_to.at(i) : m_from.at(i); }
    double value(int i) const
    {
        return m_difference ? m_fromFactor * m_from.at(i) - m_toFactor * m_to.at(i) + m_offset
                            : m_fromFactor * m_from.at(i) + m_offset;
    }
    QCPGraphData point(int i) const { return QCPGraphData(key(i), value(i)); }
    // Points first .. first + count - 1 into out.
    void points(int first, int count, QCPGraphData* out) const;
    QVector<QCPGraphData> points(int first, int count) const;

    // The first index whose time is not below key, and the first whose time is above it; size()
    // when there is none.
    int lowerBound(double key) const;
    int upperBound(double key) const;

    // Whether every value is a number, and the lowest and highest of those that are (found false
    // for none).
    bool allNumbers() const { return m_allNumbers; }
    double lowest() const { return m_lowest; }
    double highest() const { return m_highest; }
    bool hasNumbers() const { return m_hasNumbers; }

    const SampleColumn& times() const { return m_times; }

private:
    void measure();

    SampleColumn m_times;
    SampleColumn m_from;
    SampleColumn m_to;
    bool m_difference = false;
    double m_fromFactor = 1.0;
    double m_toFactor = 0.0;
    double m_offset = 0.0;
    int m_size = 0;
    bool m_allNumbers = true;
    bool m_hasNumbers = false;
    double m_lowest = 0.0;
    double m_highest = 0.0;
};
