#pragma once

#include <QByteArray>
#include <QtEndian>

#include <cstring>

// Reads little-endian fields from untrusted bytes. Every read checks what remains first: a read that
// does not fit fails and leaves the position where it was. The checked reads (readU8 ...) return false
// then; the value reads (u8 ...) return 0 and mark the reader failed, so that a run of them is checked
// once with ok(). u8OrZero and u16OrZero read at a fixed offset and give 0 past the end, for fields
// that a short frame leaves out and that then count as zero.
class ByteReader
{
public:
    explicit ByteReader(const QByteArray& bytes, int position = 0)
        : m_bytes(bytes)
        , m_pos(position)
        , m_ok(position >= 0 && position <= bytes.size())
    {
        // Nothing is readable from a negative start.
        if (position < 0)
            m_pos = bytes.size();
    }

    static quint8 u8OrZero(const QByteArray& bytes, int offset)
    {
        return offset >= 0 && offset < bytes.size() ? quint8(bytes.at(offset)) : 0;
    }

    static quint16 u16OrZero(const QByteArray& bytes, int offset)
    {
        return quint16(u8OrZero(bytes, offset) | (u8OrZero(bytes, offset + 1) << 8));
    }

    // False once a value read did not fit (or the start position lay outside the bytes).
    bool ok() const { return m_ok; }

    int position() const { return m_pos; }
    int remaining() const { return m_pos < m_bytes.size() ? m_bytes.size() - m_pos : 0; }
    bool has(qint64 count) const { return count >= 0 && count <= remaining(); }

    bool seek(int position)
    {
        if (position < 0 || position > m_bytes.size())
            return false;
        m_pos = position;
        return true;
    }

    bool skip(qint64 count)
    {
        if (!has(count))
            return false;
        m_pos += int(count);
        return true;
    }

    bool readU8(quint8& value)
    {
        if (!has(1))
            return false;
        value = quint8(m_bytes.at(m_pos++));
        return true;
    }

    bool readU16(quint16& value)
    {
        if (!has(2))
            return false;
        value = qFromLittleEndian<quint16>(m_bytes.constData() + m_pos);
        m_pos += 2;
        return true;
    }

    bool readI16(qint16& value)
    {
        if (!has(2))
            return false;
        value = qFromLittleEndian<qint16>(m_bytes.constData() + m_pos);
        m_pos += 2;
        return true;
    }

    bool readU32(quint32& value)
    {
        if (!has(4))
            return false;
        value = qFromLittleEndian<quint32>(m_bytes.constData() + m_pos);
        m_pos += 4;
        return true;
    }

    bool readFloat(float& value)
    {
        quint32 raw = 0;
        if (!readU32(raw))
            return false;
        std::memcpy(&value, &raw, sizeof value);
        return true;
    }

    // Copies count bytes; the copy is independent of the source.
    bool readBytes(qint64 count, QByteArray& out)
    {
        if (!has(count))
            return false;
        out = m_bytes.mid(m_pos, int(count));
        m_pos += int(count);
        return true;
    }

    quint8 u8()
    {
        quint8 v = 0;
        return readU8(v) || fail() ? v : 0;
    }

    quint16 u16()
    {
        quint16 v = 0;
        return readU16(v) || fail() ? v : 0;
    }

    quint32 u32()
    {
        quint32 v = 0;
        return readU32(v) || fail() ? v : 0;
    }

    float f32()
    {
        float v = 0;
        return readFloat(v) || fail() ? v : 0.0f;
    }

    QByteArray bytes(int count)
    {
        QByteArray out;
        return readBytes(count, out) || fail() ? out : QByteArray();
    }

private:
    // Marks the reader failed; false, so that it ends a failed read's condition.
    bool fail()
    {
        m_ok = false;
        return false;
    }

    const QByteArray& m_bytes;
    int m_pos;
    bool m_ok;
};
