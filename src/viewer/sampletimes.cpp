/*
 * Reads sample times from whichever store m_from names, which is set as the object is made. A
 * plain vector goes to the standard algorithms; a curve or column is read through at(), index by
 * index.
 */
#include "viewer/sampletimes.h"

#include <algorithm>

SampleTimes::SampleTimes(const QVector<double>& keys)
    : m_keys(keys)
{
}

SampleTimes SampleTimes::fromCurve(const QVector<QCPGraphData>& curve)
{
    SampleTimes times;
    times.m_curve = curve;
    times.m_from = From::Curve;
    return times;
}

SampleTimes SampleTimes::fromColumn(const SampleColumn& column)
{
    SampleTimes times;
    times.m_column = column;
    times.m_from = From::Column;
    return times;
}

int SampleTimes::lowerBound(double key) const
{
    if (m_from == From::Vector)
        return int(std::lower_bound(m_keys.constBegin(), m_keys.constEnd(), key) - m_keys.constBegin());
    int low = 0;
    int high = size();
    // Times before low are below key, those from high on are not. For 0, 10, 10, 20 and key 10,
    // high falls to 2, then 1, and the result is 1.
    while (low < high) {
        const int middle = low + (high - low) / 2;
        if (at(middle) < key)
            low = middle + 1;
        else
            high = middle;
    }
    return low;
}

int SampleTimes::upperBound(double key) const
{
    if (m_from == From::Vector)
        return int(std::upper_bound(m_keys.constBegin(), m_keys.constEnd(), key) - m_keys.constBegin());
    int low = 0;
    int high = size();
    while (low < high) {
        const int middle = low + (high - low) / 2;
        // An equal time moves low past it: the same times and key give 3.
        if (key < at(middle))
            high = middle;
        else
            low = middle + 1;
    }
    return low;
}

bool SampleTimes::isSorted() const
{
    if (m_from == From::Vector)
        return std::is_sorted(m_keys.constBegin(), m_keys.constEnd());
    const int count = size();
    // Equal neighbours pass, and so do no samples or a single one.
    for (int i = 1; i < count; ++i)
        if (at(i) < at(i - 1))
            return false;
    return true;
}

QVector<double> SampleTimes::toVector() const
{
    if (m_from == From::Vector)
        return m_keys;
    QVector<double> keys(size());
    for (int i = 0; i < keys.size(); ++i)
        keys[i] = at(i);
    return keys;
}
