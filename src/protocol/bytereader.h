#pragma once

#include <QByteArray>
#include <QtEndian>

#include <cstring>

// Reads little-endian fields from untrusted bytes. Every read checks what remains first: a read that
// does not fit fails, returns false and leaves the position where it was.
class ByteReader
{
public:
    explicit ByteReader(const QByteArray& bytes, int position = 0)
        : m_bytes(bytes)
        , m_pos(position)
    {
    }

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

private:
    const QByteArray& m_bytes;
    int m_pos;
};
