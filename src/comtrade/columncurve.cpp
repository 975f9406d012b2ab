/*
 * Turns sample columns into scaled points, block by block. Both constructors cut the line to its
 * shortest column and run measure(), which goes through the whole line once so that its extremes
 * are known from then on. The two searches need times in ascending order.
 */
#include "comtrade/columncurve.h"

#include <cmath>

namespace {
// Samples per block. It sizes stack buffers: 24 KiB for the three arrays in points(), and another
// 16 KiB in measure(), which calls it.
constexpr int kTile = 1024;
}

ColumnCurve::ColumnCurve(const SampleColumn& times, const SampleColumn& from, double factor, double offset)
    : m_times(times)
    , m_from(from)
    , m_fromFactor(factor)
    , m_offset(offset)
    , m_size(qMin(times.size(), from.size()))
{
    measure();
}

ColumnCurve::ColumnCurve(const SampleColumn& times,
    const SampleColumn& from,
    const SampleColumn& to,
    double fromFactor,
    double toFactor,
    double offset)
    : m_times(times)
    , m_from(from)
    , m_to(to)
    , m_difference(true)
    , m_fromFactor(fromFactor)
    , m_toFactor(toFactor)
    , m_offset(offset)
    , m_size(qMin(times.size(), qMin(from.size(), to.size())))
{
    measure();
}

// Checks no bounds: the range must lie within size() and out must have room for count points. 2500
// points go in blocks of 1024, 1024 and 452.
void ColumnCurve::points(int first, int count, QCPGraphData* out) const
{
    double key[kTile];
    double from[kTile];
    double to[kTile];
    for (int start = 0; start < count; start += kTile) {
        const int n = qMin(kTile, count - start);
        m_times.copyTo(key, first + start, n);
        m_from.copyTo(from, first + start, n);
        QCPGraphData* point = out + start;
        if (m_difference) {
            m_to.copyTo(to, first + start, n);
            for (int i = 0; i < n; ++i)
                point[i] = QCPGraphData(key[i], m_fromFactor * from[i] - m_toFactor * to[i] + m_offset);
        } else {
            for (int i = 0; i < n; ++i)
                point[i] = QCPGraphData(key[i], m_fromFactor * from[i] + m_offset);
        }
    }
}

QVector<QCPGraphData> ColumnCurve::points(int first, int count) const
{
    first = qBound(0, first, m_size);
    // Clamped after first, against what is left: of 100 samples, first 90 and count 20 give 10
    // points.
    count = qBound(0, count, m_size - first);
    QVector<QCPGraphData> out(count);
    points(first, count, out.data());
    return out;
}

int ColumnCurve::lowerBound(double key) const
{
    int low = 0;
    int high = m_size;
    while (low < high) {
        const int middle = low + (high - low) / 2;
        if (m_times.at(middle) < key)
            low = middle + 1;
        else
            high = middle;
    }
    return low;
}

// Differs from lowerBound() only at equal times: for times 1, 2, 2, 3 and key 2 that gives 1 and
// this gives 3.
int ColumnCurve::upperBound(double key) const
{
    int low = 0;
    int high = m_size;
    while (low < high) {
        const int middle = low + (high - low) / 2;
        if (key < m_times.at(middle))
            high = middle;
        else
            low = middle + 1;
    }
    return low;
}

void ColumnCurve::measure()
{
    QCPGraphData tile[kTile];
    for (int start = 0; start < m_size; start += kTile) {
        const int n = qMin(kTile, m_size - start);
        points(start, n, tile);
        for (int i = 0; i < n; ++i) {
            const double value = tile[i].value;
            if (std::isnan(value)) {
                m_allNumbers = false;
                continue;
            }
            // The first number sets both ends; starting from the 0.0 defaults would stretch a line
            // between 5 and 7 down to 0.
            if (!m_hasNumbers) {
                m_lowest = value;
                m_highest = value;
                m_hasNumbers = true;
            } else {
                m_lowest = qMin(m_lowest, value);
                m_highest = qMax(m_highest, value);
            }
        }
    }
}
