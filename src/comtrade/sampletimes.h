#pragma once

#include <QVector>

#include <qcustomplot.h>

// The time of every sample of a recording, in microseconds, read from one of two places: a vector of
// its own, or the keys of a curve that holds a point for every sample (the times are then kept once,
// in the curve). Read-only; copies share the data.
class SampleTimes
{
public:
    SampleTimes() = default;
    explicit SampleTimes(const QVector<double>& keys);
    // The curve must hold a point for every sample, in sample order.
    static SampleTimes fromCurve(const QVector<QCPGraphData>& curve);

    int size() const { return m_fromCurve ? m_curve.size() : m_keys.size(); }
    bool isEmpty() const { return size() == 0; }
    double at(int i) const { return m_fromCurve ? m_curve.at(i).key : m_keys.at(i); }
    double first() const { return at(0); }
    double last() const { return at(size() - 1); }
    // The first index whose time is not below key, and the first whose time is above it; size()
    // when there is none. The times must be sorted.
    int lowerBound(double key) const;
    int upperBound(double key) const;
    bool isSorted() const;
    // Whether the times are read from a curve rather than kept in a vector of their own.
    bool keptInCurve() const { return m_fromCurve; }
    // The times as a vector; shared, not copied, when they are kept in one.
    QVector<double> toVector() const;

private:
    QVector<double> m_keys;
    QVector<QCPGraphData> m_curve;
    bool m_fromCurve = false;
};
