#pragma once

#include <QByteArray>

// Reads little-endian fields from untrusted bytes; every read past the end fails and leaves
// ok() false, so a caller checks once after a run of reads.
class SimByteReader
{
public:
    explicit SimByteReader(const QByteArray& data, int pos = 0);

    quint8 u8();
    quint16 u16();
    quint32 u32();
    float f32();
    QByteArray bytes(int count);
    bool skip(int count);

    bool ok() const { return m_ok; }
    int pos() const { return m_pos; }
    int remaining() const { return m_data.size() - m_pos; }

private:
    bool take(int count);

    const QByteArray& m_data;
    int m_pos;
    bool m_ok = true;
};
