#pragma once

#include "comtrade/core/samplecolumn.h"

#include <QSharedPointer>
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

    int size() const { return m_d ? m_d->size : 0; }
    bool isEmpty() const { return size() == 0; }
    double key(int i) const { return m_d->times.at(i); }
    double raw(int i) const { return m_d->difference ? m_d->from.at(i) - m_d->to.at(i) : m_d->from.at(i); }
    double value(int i) const
    {
        const Data& d = *m_d;
        return d.difference ? d.fromFactor * d.from.at(i) - d.toFactor * d.to.at(i) + d.offset
                            : d.fromFactor * d.from.at(i) + d.offset;
    }
    QCPGraphData point(int i) const { return QCPGraphData(key(i), value(i)); }
    // Points first .. first + count - 1 into out.
    void points(int first, int count, QCPGraphData* out) const;
    QVector<QCPGraphData> points(int first, int count) const;

    // The first index whose time is not below key, and the first whose time is above it; size()
    // when there is none.
    int lowerBound(double key) const;
    int upperBound(double key) const;

    // Whether every value is a number, and the lowest and highest of those that are (hasNumbers
    // false for none).
    bool allNumbers() const { return !m_d || m_d->allNumbers; }
    bool hasNumbers() const { return m_d && m_d->hasNumbers; }
    double lowest() const { return m_d ? m_d->lowest : 0.0; }
    double highest() const { return m_d ? m_d->highest : 0.0; }

    // The sample times; empty for an empty curve.
    SampleColumn times() const { return m_d ? m_d->times : SampleColumn(); }

private:
    // One block for all copies: a recording of thousands of channels keeps each curve once.
    struct Data
    {
        SampleColumn times;
        SampleColumn from;
        SampleColumn to;
        bool difference = false;
        double fromFactor = 1.0;
        double toFactor = 0.0;
        double offset = 0.0;
        int size = 0;
        bool allNumbers = true;
        bool hasNumbers = false;
        double lowest = 0.0;
        double highest = 0.0;
    };
    static void measure(Data& d);
    static void points(const Data& d, int first, int count, QCPGraphData* out);

    QSharedPointer<const Data> m_d;
};
