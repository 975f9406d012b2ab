#include "comtrade/core/samplecolumn.h"

#include <cmath>
#include <limits>
#include <new>

namespace {

// Integers up to this size are exact in a double, their sums and products with small factors too.
constexpr double ExactInteger = 9007199254740992.0; // 2^53

bool isExactInteger(double value)
{
    return std::fabs(value) <= ExactInteger && std::floor(value) == value;
}

template <typename T> void widenInto(T* to, const SampleColumn& column)
{
    for (int i = 0; i < column.size(); ++i)
        to[i] = T(column.at(i));
}

template <typename T> void copyOut(const char* data, double* out, int first, int count)
{
    const T* from = reinterpret_cast<const T*>(data) + first;
    for (int i = 0; i < count; ++i)
        out[i] = double(from[i]);
}

} // namespace

SampleColumn SampleColumn::line(double first, double step, int count)
{
    SampleColumn column;
    column.m_kind = Kind::Line;
    column.m_first = first;
    column.m_step = step;
    column.m_size = qMax(count, 0);
    return column;
}

int SampleColumn::elementSize(Kind kind)
{
    switch (kind) {
    case Kind::Line:
        return 0;
    case Kind::Int8:
        return 1;
    case Kind::Int16:
        return 2;
    case Kind::Int32:
    case Kind::Float:
        return 4;
    case Kind::Double:
        break;
    }
    return 8;
}

void SampleColumn::copyTo(double* out, int first, int count) const
{
    const char* data = m_data.constData();
    switch (m_kind) {
    case Kind::Line:
        for (int i = 0; i < count; ++i)
            out[i] = lineValue(first + i);
        return;
    case Kind::Int8:
        copyOut<qint8>(data, out, first, count);
        return;
    case Kind::Int16:
        copyOut<qint16>(data, out, first, count);
        return;
    case Kind::Int32:
        copyOut<qint32>(data, out, first, count);
        return;
    case Kind::Float:
        copyOut<float>(data, out, first, count);
        return;
    case Kind::Double:
        copyOut<double>(data, out, first, count);
        return;
    }
}

bool SampleColumn::appendSlow(double value)
{
    if (m_kind == Kind::Line) {
        if (m_size == 0 && std::isfinite(value)) {
            m_first = value;
            m_step = 0.0;
            ++m_size;
            return true;
        }
        if (m_size == 1 && (value == m_first || (isExactInteger(m_first) && isExactInteger(value)))) {
            m_step = value - m_first;
            if (m_step == 0.0 || isExactInteger(m_step)) {
                ++m_size;
                return true;
            }
        } else if (m_size > 1 && (m_step == 0.0 || std::fabs(value) <= ExactInteger) && value == lineValue(m_size)) {
            ++m_size;
            return true;
        }
    }
    // The narrowest kind that holds what the column holds and the new value; the kinds are in order
    // of width, Int32 and Float each holding values the other does not.
    Kind kind = m_kind == Kind::Line ? Kind::Int8 : m_kind;
    const auto holdsAll = [this, value](Kind k) {
        if (!holds(k, value))
            return false;
        if (m_kind != Kind::Line)
            return k >= m_kind && !(m_kind == Kind::Int32 && k == Kind::Float)
                && !(m_kind == Kind::Float && k == Kind::Int32);
        // A line holds integers (or one repeated value): its ends decide.
        return m_size == 0 || (holds(k, m_first) && holds(k, lineValue(m_size - 1)));
    };
    while (!holdsAll(kind))
        kind = Kind(int(kind) + 1);
    int capacity = m_capacity;
    if (m_size >= capacity) {
        const qint64 grown = qMax<qint64>(16, qint64(m_size) + m_size / 2);
        capacity = int(qMin<qint64>(grown, (std::numeric_limits<int>::max() - 64) / elementSize(kind)));
        if (capacity <= m_size)
            return false;
    }
    if (!widen(kind, capacity))
        return false;
    store(value);
    return true;
}

bool SampleColumn::widen(Kind kind, int capacity)
{
    const qint64 bytes = qint64(capacity) * elementSize(kind);
    if (bytes > std::numeric_limits<int>::max() - 64)
        return false;
    // Qt reports memory it cannot get by throwing; the column reports it by returning false, so a
    // recording too large for the memory is refused rather than the program ended.
    if (kind == m_kind) {
        try {
            // The allocator moves a large block by remapping it, without a copy. Reserved first,
            // the block is as large as the capacity asks, not rounded up again by QByteArray's own
            // growth: thousands of short columns would take twice their bytes while being read.
            m_data.reserve(int(bytes));
            m_data.resize(int(bytes));
        } catch (const std::bad_alloc&) {
            return false;
        }
        m_capacity = capacity;
        return true;
    }
    QByteArray wider;
    try {
        wider.reserve(int(bytes));
        wider.resize(int(bytes));
    } catch (const std::bad_alloc&) {
        return false;
    }
    char* to = wider.data();
    switch (kind) {
    case Kind::Line:
        break;
    case Kind::Int8:
        widenInto(reinterpret_cast<qint8*>(to), *this);
        break;
    case Kind::Int16:
        widenInto(reinterpret_cast<qint16*>(to), *this);
        break;
    case Kind::Int32:
        widenInto(reinterpret_cast<qint32*>(to), *this);
        break;
    case Kind::Float:
        widenInto(reinterpret_cast<float*>(to), *this);
        break;
    case Kind::Double:
        widenInto(reinterpret_cast<double*>(to), *this);
        break;
    }
    m_data = wider;
    m_kind = kind;
    m_capacity = capacity;
    return true;
}

void SampleColumn::squeeze()
{
    m_capacity = m_size;
    m_data.resize(m_size * elementSize(m_kind));
    m_data.squeeze();
}

void SampleColumn::clear()
{
    *this = SampleColumn();
}
