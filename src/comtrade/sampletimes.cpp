/*
 * Answers time lookups over whichever store m_fromCurve selects: the vector of times or the keys
 * of a curve's points. Both branches of a method must agree, since callers see only indexes and
 * times. The searches are binary and rely on ascending times, which isSorted lets a caller check
 * first.
 */
#include "comtrade/sampletimes.h"

#include <algorithm>

SampleTimes::SampleTimes(const QVector<double>& keys)
    : m_keys(keys)
{
}

SampleTimes SampleTimes::fromCurve(const QVector<QCPGraphData>& curve)
{
    SampleTimes times;
    times.m_curve = curve;
    times.m_fromCurve = true;
    return times;
}

// For times 0, 10, 10, 20 and key 10 this gives 1 and upperBound gives 3, so their difference
// counts the samples at that time.
int SampleTimes::lowerBound(double key) const
{
    if (!m_fromCurve)
        return int(std::lower_bound(m_keys.constBegin(), m_keys.constEnd(), key) - m_keys.constBegin());
    return int(std::lower_bound(m_curve.constBegin(), m_curve.constEnd(), key, [](const QCPGraphData& point, double k) {
        return point.key < k;
    }) - m_curve.constBegin());
}

int SampleTimes::upperBound(double key) const
{
    if (!m_fromCurve)
        return int(std::upper_bound(m_keys.constBegin(), m_keys.constEnd(), key) - m_keys.constBegin());
    return int(std::upper_bound(m_curve.constBegin(), m_curve.constEnd(), key, [](double k, const QCPGraphData& point) {
        return k < point.key;
    }) - m_curve.constBegin());
}

bool SampleTimes::isSorted() const
{
    if (!m_fromCurve)
        return std::is_sorted(m_keys.constBegin(), m_keys.constEnd());
    return std::is_sorted(m_curve.constBegin(), m_curve.constEnd(),
        [](const QCPGraphData& a, const QCPGraphData& b) { return a.key < b.key; });
}

QVector<double> SampleTimes::toVector() const
{
    if (!m_fromCurve)
        return m_keys;
    // The curve interleaves keys with values, so this branch builds a new vector on every call.
    QVector<double> keys;
    keys.reserve(m_curve.size());
    for (const QCPGraphData& point : m_curve)
        keys << point.key;
    return keys;
}
