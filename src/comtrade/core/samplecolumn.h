#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <cstring>

// One column of a .dat (the sample numbers, the times, or one channel's raw values) in as few bytes
// as its values need: nothing while they run in a straight line (a constant status channel, times a
// fixed interval apart), else one element per value of the narrowest kind that holds every value so
// far exactly (8-, 16- or 32-bit integers, single or double precision). A value that the kind does
// not hold widens the whole column once; a column never holds a value other than the one appended.
//
// Copies share the values until one of them changes (the buffer is a QByteArray, which also lets the
// allocator grow and shrink it in place).
class SampleColumn
{
public:
    enum class Kind : quint8
    {
        Line,
        Int8,
        Int16,
        Int32,
        Float,
        Double
    };

    // count values first, first + step, first + 2 * step, ... in no memory of their own; unlike an
    // appended line, first and step need not be integers (a time every 833.33 microseconds).
    static SampleColumn line(double first, double step, int count);

    int size() const { return m_size; }
    Kind kind() const { return m_kind; }

    double at(int i) const
    {
        switch (m_kind) {
        case Kind::Line:
            return lineValue(i);
        case Kind::Int8:
            return reinterpret_cast<const qint8*>(m_data.constData())[i];
        case Kind::Int16:
            return reinterpret_cast<const qint16*>(m_data.constData())[i];
        case Kind::Int32:
            return reinterpret_cast<const qint32*>(m_data.constData())[i];
        case Kind::Float:
            return reinterpret_cast<const float*>(m_data.constData())[i];
        case Kind::Double:
            break;
        }
        return reinterpret_cast<const double*>(m_data.constData())[i];
    }

    // Values first .. first + count - 1 into out.
    void copyTo(double* out, int first, int count) const;

    // False (and the column unchanged) only when the memory for a wider kind or more values is not
    // to be had.
    bool append(double value)
    {
        if (m_size < m_capacity && holds(m_kind, value)) {
            store(value);
            return true;
        }
        return appendSlow(value);
    }

    // Drops the values from size on (size at most size()).
    void truncate(int size) { m_size = qBound(0, size, m_size); }
    // Gives back what growing kept in reserve.
    void squeeze();
    void clear();
    // The bytes the values take.
    qint64 bytes() const { return m_data.capacity(); }

    static int elementSize(Kind kind);

private:
    // A line is kept only while its values and step are integers below 2^53 (or its step is 0), so
    // that first + step * i is exact however the compiler arranges it.
    double lineValue(int i) const { return m_first + m_step * i; }

    static bool holds(Kind kind, double value)
    {
        switch (kind) {
        case Kind::Line:
            return false;
        case Kind::Int8:
            return value >= -128.0 && value <= 127.0 && double(qint8(value)) == value;
        case Kind::Int16:
            return value >= -32768.0 && value <= 32767.0 && double(qint16(value)) == value;
        case Kind::Int32:
            return value >= -2147483648.0 && value <= 2147483647.0 && double(qint32(value)) == value;
        case Kind::Float:
            return double(float(value)) == value;
        case Kind::Double:
            return true;
        }
        return true;
    }

    void store(double value)
    {
        char* to = m_data.data();
        switch (m_kind) {
        case Kind::Line:
            break;
        case Kind::Int8:
            reinterpret_cast<qint8*>(to)[m_size] = qint8(value);
            break;
        case Kind::Int16:
            reinterpret_cast<qint16*>(to)[m_size] = qint16(value);
            break;
        case Kind::Int32:
            reinterpret_cast<qint32*>(to)[m_size] = qint32(value);
            break;
        case Kind::Float:
            reinterpret_cast<float*>(to)[m_size] = float(value);
            break;
        case Kind::Double:
            reinterpret_cast<double*>(to)[m_size] = value;
            break;
        }
        ++m_size;
    }

    bool appendSlow(double value);
    bool widen(Kind kind, int capacity);

    QByteArray m_data;
    int m_size = 0;
    // Elements m_data has room for (the Line kind needs none).
    int m_capacity = 0;
    Kind m_kind = Kind::Line;
    double m_first = 0.0;
    double m_step = 0.0;
};
