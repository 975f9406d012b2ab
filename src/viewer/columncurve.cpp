/*
 * Makes plot points on demand from raw sample columns, as one scaled column or as the difference
 * of two, plus an offset. Both constructors fill a Data block, measure it once and then hold it as
 * const, so copies can share it. The static points does the conversion for readers and for
 * measure, which runs before m_d is set. The searches need times in ascending order.
 */
#include "viewer/columncurve.h"

#include <cmath>

namespace {
// Samples converted in one pass. The buffers stand on the stack: three arrays of 1024 doubles take
// 24 KiB.
constexpr int kTile = 1024;
}

ColumnCurve::ColumnCurve(const SampleColumn& times, const SampleColumn& from, double factor, double offset)
{
    auto d = QSharedPointer<Data>::create();
    d->times = times;
    d->from = from;
    d->fromFactor = factor;
    d->offset = offset;
    // The shorter column sets the size, so no valid index runs past either.
    d->size = qMin(times.size(), from.size());
    measure(*d);
    m_d = d;
}

ColumnCurve::ColumnCurve(const SampleColumn& times,
    const SampleColumn& from,
    const SampleColumn& to,
    double fromFactor,
    double toFactor,
    double offset)
{
    auto d = QSharedPointer<Data>::create();
    d->times = times;
    d->from = from;
    d->to = to;
    d->difference = true;
    d->fromFactor = fromFactor;
    d->toFactor = toFactor;
    d->offset = offset;
    d->size = qMin(times.size(), qMin(from.size(), to.size()));
    measure(*d);
    m_d = d;
}

// Does not check the range: first + count must stay within the curve, and out must hold count
// points. A count of 2500 is read in runs of 1024, 1024 and 452.
void ColumnCurve::points(const Data& d, int first, int count, QCPGraphData* out)
{
    double key[kTile];
    double from[kTile];
    double to[kTile];
    for (int start = 0; start < count; start += kTile) {
        const int n = qMin(kTile, count - start);
        d.times.copyTo(key, first + start, n);
        d.from.copyTo(from, first + start, n);
        QCPGraphData* point = out + start;
        if (d.difference) {
            d.to.copyTo(to, first + start, n);
            for (int i = 0; i < n; ++i)
                point[i] = QCPGraphData(key[i], d.fromFactor * from[i] - d.toFactor * to[i] + d.offset);
        } else {
            for (int i = 0; i < n; ++i)
                point[i] = QCPGraphData(key[i], d.fromFactor * from[i] + d.offset);
        }
    }
}

void ColumnCurve::points(int first, int count, QCPGraphData* out) const
{
    if (m_d)
        points(*m_d, first, count, out);
}

QVector<QCPGraphData> ColumnCurve::points(int first, int count) const
{
    // first is bounded before count, so the room left is never negative: with 10 samples, first 12
    // and count 5 become 10 and 0.
    first = qBound(0, first, size());
    count = qBound(0, count, size() - first);
    QVector<QCPGraphData> out(count);
    points(first, count, out.data());
    return out;
}

// An empty curve skips the loop, so m_d is not touched. For times 1, 2, 2, 3 and key 2 this
// returns 1 and upperBound returns 3.
int ColumnCurve::lowerBound(double key) const
{
    int low = 0;
    int high = size();
    while (low < high) {
        const int middle = low + (high - low) / 2;
        if (m_d->times.at(middle) < key)
            low = middle + 1;
        else
            high = middle;
    }
    return low;
}

int ColumnCurve::upperBound(double key) const
{
    int low = 0;
    int high = size();
    while (low < high) {
        const int middle = low + (high - low) / 2;
        if (key < m_d->times.at(middle))
            high = middle;
        else
            low = middle + 1;
    }
    return low;
}

void ColumnCurve::measure(Data& d)
{
    QCPGraphData tile[kTile];
    for (int start = 0; start < d.size; start += kTile) {
        const int n = qMin(kTile, d.size - start);
        points(d, start, n, tile);
        for (int i = 0; i < n; ++i) {
            const double value = tile[i].value;
            if (std::isnan(value)) {
                d.allNumbers = false;
                continue;
            }
            // The first number seeds both bounds; starting from 0.0 would report a lowest of 0 for
            // values between 5 and 7.
            if (!d.hasNumbers) {
                d.lowest = value;
                d.highest = value;
                d.hasNumbers = true;
            } else {
                d.lowest = qMin(d.lowest, value);
                d.highest = qMax(d.highest, value);
            }
        }
    }
}
