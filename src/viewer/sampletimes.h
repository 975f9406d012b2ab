#pragma once

#include "comtrade/core/samplecolumn.h"

#include <QVector>

#include <qcustomplot.h>

// The time of every sample of a recording, in microseconds, read from one of three places: a vector
// of its own, the keys of a curve that holds a point for every sample (the times are then kept once,
// in the curve), or the recording's column of times. Read-only; copies share the data.
class SampleTimes
{
public:
    SampleTimes() = default;
    explicit SampleTimes(const QVector<double>& keys);
    // The curve must hold a point for every sample, in sample order.
    static SampleTimes fromCurve(const QVector<QCPGraphData>& curve);
    static SampleTimes fromColumn(const SampleColumn& column);

    int size() const
    {
        return m_from == From::Curve ? m_curve.size() : m_from == From::Column ? m_column.size() : m_keys.size();
    }
    bool isEmpty() const { return size() == 0; }
    double at(int i) const
    {
        return m_from == From::Curve ? m_curve.at(i).key : m_from == From::Column ? m_column.at(i) : m_keys.at(i);
    }
    double first() const { return at(0); }
    double last() const { return at(size() - 1); }
    // The first index whose time is not below key, and the first whose time is above it; size()
    // when there is none. The times must be sorted.
    int lowerBound(double key) const;
    int upperBound(double key) const;
    bool isSorted() const;
    // Whether the times are read from a curve rather than kept in a vector of their own.
    bool keptInCurve() const { return m_from == From::Curve; }
    // The times as a vector; shared, not copied, when they are kept in one.
    QVector<double> toVector() const;

private:
    enum class From : quint8
    {
        Vector,
        Curve,
        Column
    };
    QVector<double> m_keys;
    QVector<QCPGraphData> m_curve;
    SampleColumn m_column;
    From m_from = From::Vector;
};
