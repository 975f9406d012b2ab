#pragma once

#include <QByteArray>
#include <QList>
#include <QSet>
#include <QString>
#include <QVector>

// One generic data set: GIN (group, entry), KOD, GDD (type, size, number) and its data.
struct GenericDataItem
{
    quint8 group = 0;
    quint8 entry = 0;
    quint8 kod = 0;
    quint8 gddType = 0;
    quint8 gddSize = 0;
    quint8 gddNumber = 0;
    QByteArray data; // the data, GDD size times number bytes; left empty by an in-place parse
    // Of an in-place parse: where the data lies in the parsed bytes.
    const char* view = nullptr;
    int viewSize = 0;

    // The data, wherever it lies.
    const char* bytes() const { return view ? view : data.constData(); }
    int byteCount() const { return view ? viewSize : data.size(); }
};
Q_DECLARE_TYPEINFO(GenericDataItem, Q_MOVABLE_TYPE);

// A generic-services ASDU (10 or 21) with its header bytes in wire order and its data sets.
struct GenericAsdu
{
    quint8 typ = 0;
    quint8 vsq = 0;
    quint8 cot = 0;
    quint8 addr = 0;
    quint8 fun = 0;
    quint8 inf = 0;
    quint8 rii = 0;
    quint8 ngd = 0;
    QVector<GenericDataItem> items;
    bool valid = false; // the header and all NGD data sets were complete
    int failedAt = -1; // of an invalid ASDU: where the header or data set that did not fit starts
};

// Reads any type identification with the generic layout; never reads past the end of the bytes.
GenericAsdu parseGenericAsdu(const QByteArray& data);
// The same, but each item's data is a view into `data` instead of a copy: valid only while `data`
// lives unchanged. For the receive path, which decodes the items at once and keeps none of them.
GenericAsdu parseGenericAsduInPlace(const QByteArray& data);

// The header as stored (NGD not recounted), then each item's six header bytes and data as stored.
QByteArray serializeGenericAsdu(const GenericAsdu& asdu);

// Multi-line hex text for the ASDU parser: header line, then one line per item.
QString genericAsduToText(const GenericAsdu& asdu);

// "NGD:{value, value, ...}" for the dispatcher's log line; empty for an invalid or item-less ASDU.
QString genericAsduValuesText(const GenericAsdu& asdu);

// Byte offsets at which the data sets start; empty for an invalid or item-less ASDU.
QSet<int> itemStartOffsets(const GenericAsdu& asdu);
