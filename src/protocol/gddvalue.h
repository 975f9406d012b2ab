#pragma once

#include <QByteArray>
#include <QString>

struct GenericDataItem;

// Decodes the bytes of one element into its display text.
using GddDecoder = QString (*)(const QByteArray& element);

// One entry of the GDD data-type table that both decoding and encoding use.
struct GddTypeInfo
{
    quint8 type;
    const char* name;
    int elementSize; // width of one element on the wire; 0 when the width is free (text, unsigned)
    GddDecoder decode;
};

// The table entry of a GDD data type, or nullptr when the type is not one this tool knows.
const GddTypeInfo* gddTypeInfo(quint8 gddType);

// Display text of an item: each of its GDD-number elements decoded by type, joined by ", ".
QString formatGddValue(const GenericDataItem& item);
// Display text of element `index` (from 0) of an item, as formatGddValue shows it.
QString formatGddElement(const GenericDataItem& item, int index);
// As formatGddValue, but a float element is the shortest text that reads back as exactly the double
// made from its four bytes (six significant digits would make 12345.669921875 into 12345.7): the text
// a value that is written back is taken from.
QString formatGddExactValue(const GenericDataItem& item);

// Encodes one element of the given type and width from its display text (the inverse of the
// decoders for the writable types: text, unsigned, int32, float, double point). Returns an empty
// array and sets *ok false when the type, the width or the text cannot be encoded.
QByteArray encodeGddElement(quint8 gddType, quint8 gddSize, const QString& text, bool* ok = nullptr);

// The per-type decoders; formatGddValue reaches them through the table.
QString decodeGddText(const QByteArray& element);
QString decodeGddUnsigned(const QByteArray& element);
QString decodeGddInt32(const QByteArray& element);
QString decodeGddFloat(const QByteArray& element);
QString decodeGddByte(const QByteArray& element);
QString decodeGddMeasurand(const QByteArray& element);
QString decodeReportItem(const QByteArray& element);

// The fields of one event-report element, as decodeReportItem shows them.
struct ReportFields
{
    QString stamp; // "yyyy/MM/dd hh:mm:ss.zzz" local time; empty when that local time does not exist
    bool raised = false; // flag 0xFF
    QString phase;
    quint16 integer = 0; // the value: integer part and hundredths
    quint8 hundredths = 0;
    QString unit;
    quint32 relativeMs = 0;
};
// False for an element of the wrong size or with an impossible date or time.
bool decodeReportFields(const QByteArray& element, ReportFields& fields);
bool decodeReportFields(const char* bytes, int size, ReportFields& fields);
QString decodeGddUnknown(const QByteArray& element, quint8 gddType);
