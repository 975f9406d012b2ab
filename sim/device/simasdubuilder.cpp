/*
 * Assembles a generic-data ASDU in two buffers: the constructor writes the seven header bytes,
 * each add call encodes its values and appends one item through addItem(), and bytes() joins
 * header, item count and items. Numbers go out low byte first, items in the order they were added.
 * Calling bytes() changes nothing, so more items can follow it.
 */
#include "sim/device/simasdubuilder.h"

#include "protocol/iec103constants.h"

#include <QTextCodec>
#include <cstring>

using namespace iec103;

SimAsduBuilder::SimAsduBuilder(quint8 cot, quint8 addr, quint8 inf, quint8 rii)
{
    m_header.append(char(typ::GenericData));
    m_header.append(char(iec103::VsqSingle));
    m_header.append(char(cot));
    m_header.append(char(addr));
    m_header.append(char(iec103::FunGeneric));
    m_header.append(char(inf));
    m_header.append(char(rii));
}

// The size and number fields are written as given, so the caller must pass exactly size * number
// bytes of data.
void SimAsduBuilder::addItem(
    quint8 group, quint8 entry, quint8 kod, quint8 gddType, quint8 size, quint8 number, const QByteArray& data)
{
    m_items.append(char(group));
    m_items.append(char(entry));
    m_items.append(char(kod));
    m_items.append(char(gddType));
    m_items.append(char(size));
    m_items.append(char(number));
    m_items.append(data);
    ++m_count;
}

void SimAsduBuilder::addText(quint8 group, quint8 entry, quint8 kod, const QString& text)
{
    // The cut comes after encoding because the one-byte size field counts encoded bytes, not
    // characters.
    QByteArray data = encodeText(text).left(255);
    // An element of size 0 does not decode; an empty text travels as one NUL, which the reader drops.
    if (data.isEmpty())
        data.append('\0');
    addItem(group, entry, kod, gdd::Text, quint8(data.size()), 1, data);
}

void SimAsduBuilder::addFloat(quint8 group, quint8 entry, quint8 kod, float value)
{
    addItem(group, entry, kod, gdd::Real32, 4, 1, f32(value));
}

void SimAsduBuilder::addFloats(quint8 group, quint8 entry, quint8 kod, const QList<float>& values, quint8 type)
{
    QByteArray data;
    for (float v : values)
        data.append(f32(v));
    // All values share one item: three floats give size 4, number 3 and 12 data bytes.
    addItem(group, entry, kod, type, 4, quint8(values.size()), data);
}

void SimAsduBuilder::addUnsigned(quint8 group, quint8 entry, quint8 kod, quint32 value, int size)
{
    addUnsigneds(group, entry, kod, { value }, size);
}

void SimAsduBuilder::addUnsigneds(quint8 group, quint8 entry, quint8 kod, const QList<quint32>& values, int size)
{
    QByteArray data;
    // Since le32() puts the low byte first, left(size) keeps the low-order bytes: 0x1234 with size
    // 2 becomes 34 12. The size must be 1 to 4.
    for (quint32 v : values)
        data.append(le32(v).left(size));
    addItem(group, entry, kod, gdd::Unsigned, quint8(size), quint8(values.size()), data);
}

void SimAsduBuilder::addByte(quint8 group, quint8 entry, quint8 kod, quint8 value)
{
    addItem(group, entry, kod, gdd::DoublePoint, 1, 1, QByteArray(1, char(value)));
}

QByteArray SimAsduBuilder::bytes() const
{
    // m_count is an int, so it can pass 255 without wrapping and be caught here.
    if (m_count > 255)
        return {};
    QByteArray out = m_header;
    out.append(char(m_count));
    out.append(m_items);
    return out;
}

QByteArray SimAsduBuilder::le16(quint16 v)
{
    QByteArray b(2, '\0');
    b[0] = char(v & 0xFF);
    b[1] = char(v >> 8);
    return b;
}

QByteArray SimAsduBuilder::le32(quint32 v)
{
    QByteArray b(4, '\0');
    for (int i = 0; i < 4; ++i)
        b[i] = char((v >> (8 * i)) & 0xFF);
    return b;
}

QByteArray SimAsduBuilder::f32(float v)
{
    // Copying the bits avoids an aliasing cast; 1.0f is 0x3F800000 and goes out as 00 00 80 3F.
    quint32 bits;
    std::memcpy(&bits, &v, sizeof bits);
    return le32(bits);
}

QByteArray SimAsduBuilder::encodeText(const QString& text)
{
    // Looked up on the first call and kept. Where Qt has no such codec the pointer is null and
    // Latin-1 still carries ASCII text.
    static QTextCodec* codec = QTextCodec::codecForName("GB2312");
    if (!codec)
        return text.toLatin1();
    return codec->fromUnicode(text);
}
