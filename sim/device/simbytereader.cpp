/*
 * Walks a byte array and decodes low-byte-first fields. Each read first asks take(), whose first
 * failure sticks: from then on reads return zero, empty or false and the position stays put. The
 * array is held by reference and must outlive the reader.
 */
#include "sim/device/simbytereader.h"

#include <cstring>

SimByteReader::SimByteReader(const QByteArray& data, int pos)
    : m_data(data)
    , m_pos(pos)
{
    // A position equal to the size is valid; only reads of zero bytes succeed there.
    if (pos < 0 || pos > data.size())
        m_ok = false;
}

bool SimByteReader::take(int count)
{
    if (!m_ok || count < 0 || remaining() < count) {
        m_ok = false;
        return false;
    }
    return true;
}

quint8 SimByteReader::u8()
{
    if (!take(1))
        return 0;
    return static_cast<quint8>(m_data.at(m_pos++));
}

quint16 SimByteReader::u16()
{
    if (!take(2))
        return 0;
    const quint16 lo = static_cast<quint8>(m_data.at(m_pos));
    const quint16 hi = static_cast<quint8>(m_data.at(m_pos + 1));
    m_pos += 2;
    return static_cast<quint16>(lo | (hi << 8));
}

quint32 SimByteReader::u32()
{
    if (!take(4))
        return 0;
    quint32 v = 0;
    // Runs from the highest byte down: 78 56 34 12 gives 0x12345678.
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | static_cast<quint8>(m_data.at(m_pos + i));
    m_pos += 4;
    return v;
}

float SimByteReader::f32()
{
    const quint32 bits = u32();
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

QByteArray SimByteReader::bytes(int count)
{
    if (!take(count))
        return {};
    const QByteArray out = m_data.mid(m_pos, count);
    m_pos += count;
    return out;
}

bool SimByteReader::skip(int count)
{
    if (!take(count))
        return false;
    m_pos += count;
    return true;
}
