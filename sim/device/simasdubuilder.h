#pragma once

#include "protocol/iec103constants.h"

#include <QByteArray>
#include <QList>
#include <QString>

// Builds a generic-data ASDU (type 10) item by item; NGD is counted from the items added.
class SimAsduBuilder
{
public:
    SimAsduBuilder(quint8 cot, quint8 addr, quint8 inf, quint8 rii);

    void addItem(
        quint8 group, quint8 entry, quint8 kod, quint8 gddType, quint8 size, quint8 number, const QByteArray& data);
    void addText(quint8 group, quint8 entry, quint8 kod, const QString& text);
    void addFloat(quint8 group, quint8 entry, quint8 kod, float value);
    // The singles as one item of the GDD type (R32.23 or float).
    void addFloats(
        quint8 group, quint8 entry, quint8 kod, const QList<float>& values, quint8 type = iec103::gdd::Real32);
    void addUnsigned(quint8 group, quint8 entry, quint8 kod, quint32 value, int size);
    void addUnsigneds(quint8 group, quint8 entry, quint8 kod, const QList<quint32>& values, int size);
    void addByte(quint8 group, quint8 entry, quint8 kod, quint8 value);

    int itemCount() const { return m_count; }
    // The ASDU, or an empty array when more than 255 items were added (NGD is one byte).
    QByteArray bytes() const;

    static QByteArray le16(quint16 v);
    static QByteArray le32(quint32 v);
    static QByteArray f32(float v);
    // GB2312 (ASCII-compatible) bytes of a text.
    static QByteArray encodeText(const QString& text);

private:
    QByteArray m_header;
    QByteArray m_items;
    int m_count = 0;
};
