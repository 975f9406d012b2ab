/*
 * Turns the raw bytes of generic data items into display text and, for the writable types, such
 * text back into bytes. An item is cut into elements of gddSize bytes; each is read in place for
 * the common types or handed to the decoder its table entry names, and the texts are joined. The
 * encoder takes the permitted width from the same table, so a type has one definition for both
 * directions. Input that cannot be decoded yields a message in place of the value, so callers of
 * the formatters get no separate error. The tables are constant, and no call depends on an earlier
 * one.
 */
#include "protocol/gddvalue.h"

#include "protocol/bytetext.h"
#include "protocol/genericasdu.h"
#include "protocol/iec103constants.h"
#include "protocol/localstamp.h"

#include <QDateTime>
#include <QDebug>
#include <QLocale>
#include <QStringList>
#include <QtEndian>

#include <array>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

// The single-precision float in the four little-endian bytes at bytes.
float singleAt(const void* bytes)
{
    // Going through an integer makes the result independent of the host's byte order, and memcpy
    // avoids a misaligned or aliasing read: 00 00 80 3F gives 0x3F800000, which is 1.0.
    const quint32 raw = qFromLittleEndian<quint32>(bytes);
    float value;
    std::memcpy(&value, &raw, sizeof value);
    return value;
}

// Each type may have one row only, as a later row would replace an earlier one in the index. A row
// alone does not make a type writable: encodeGddElement needs a case for it too.
const GddTypeInfo kGddTypes[] = {
    { iec103::gdd::Text, "Text", 0, decodeGddText },
    { iec103::gdd::Unsigned, "Unsigned", 0, decodeGddUnsigned },
    { iec103::gdd::Int32, "Int32", 4, decodeGddInt32 },
    { iec103::gdd::Float, "Float", 4, decodeGddFloat },
    { iec103::gdd::Real32, "Real32", 4, decodeGddFloat },
    { iec103::gdd::DoublePoint, "DoublePoint", 1, decodeGddByte },
    { iec103::gdd::Measurand, "Measurand", 2, decodeGddMeasurand },
    { iec103::gdd::ReportItem, "Report", iec103::layout::ReportItemSize, decodeReportItem },
};

// Indexed by type: built once, so every element finds its decoder without a search.
const std::array<const GddTypeInfo*, 256>& gddTypeIndex()
{
    // Initialised on the first call. The empty braces leave nullptr for every type without a row,
    // which is how unknown types are recognised.
    static const std::array<const GddTypeInfo*, 256> index = [] {
        std::array<const GddTypeInfo*, 256> a {};
        for (const GddTypeInfo& info : kGddTypes)
            a[info.type] = &info;
        return a;
    }();
    return index;
}

// Trailing blanks go with the 0x00 / 0x01 padding, so a name written padded reads back as written.
QString paddedText(const char* bytes, int size)
{
    // Only the end is trimmed, so blanks inside a name stay: 41 20 42 20 00 keeps its first three
    // bytes. An element of nothing but padding ends at size 0.
    while (size > 0 && (bytes[size - 1] == 0x00 || bytes[size - 1] == 0x01 || bytes[size - 1] == ' '))
        --size;
    return gb2312ToText(bytes, size);
}

QString formatG6(double value)
{
    return significantText(value);
}

} // namespace

const GddTypeInfo* gddTypeInfo(quint8 gddType)
{
    // A quint8 cannot exceed 255 and the index has 256 slots, so no bounds check is needed.
    return gddTypeIndex()[gddType];
}

QString formatGddElement(const GenericDataItem& item, int index)
{
    const int size = item.gddSize;
    // The element must lie wholly inside the data. With size 4 and 8 bytes, index 1 ends at 8 and
    // passes, index 2 would end at 12 and is refused.
    if (size == 0 || qint64(index + 1) * size > item.byteCount()) {
        qWarning() << "Invalid data width or data size.";
        return QStringLiteral("Invalid Data");
    }
    // The numeric types of the sizes they decode are read in place, as their decoders read them.
    const auto* bytes = reinterpret_cast<const uchar*>(item.bytes()) + index * size;
    switch (item.gddType) {
    case iec103::gdd::Float:
    case iec103::gdd::Real32:
        if (size == 4)
            return formatG6(singleAt(bytes));
        // A float of another width goes on to its table decoder, which answers "Invalid Float".
        break;
    case iec103::gdd::Unsigned:
        // Wider elements leave the switch for decodeGddUnsigned, which uses their first four
        // bytes.
        if (size <= 4) {
            quint32 value = 0;
            // Byte i carries bits 8*i and up: 34 12 gives 0x1234, shown as 4660.
            for (int i = 0; i < size; ++i)
                value |= quint32(bytes[i]) << (8 * i);
            return decimalText(value);
        }
        break;
    case iec103::gdd::DoublePoint:
        if (size == 1)
            return decimalText(bytes[0]);
        break;
    case iec103::gdd::Text:
        return paddedText(reinterpret_cast<const char*>(bytes), size);
    default:
        break;
    }
    const GddTypeInfo* info = gddTypeInfo(item.gddType);
    // A view into the item's data (or the data itself when it is the one element): the decoders read
    // it and keep nothing.
    const QByteArray element
        = size == item.data.size() ? item.data : QByteArray::fromRawData(item.bytes() + index * size, size);
    return info ? info->decode(element) : decodeGddUnknown(element, item.gddType);
}

namespace {

// Only a complete four-byte float is treated here; everything else, including data that is too
// short, takes formatGddElement's path and so gets the same texts as the normal display.
QString exactElement(const GenericDataItem& item, int index)
{
    const bool single = item.gddType == iec103::gdd::Float || item.gddType == iec103::gdd::Real32;
    if (!single || item.gddSize != 4 || qint64(index + 1) * 4 > item.byteCount())
        return formatGddElement(item, index);
    const float value = singleAt(item.bytes() + index * 4);
    // The sign of a zero goes with it: the device's -0 is four other bytes than 0.
    if (value == 0)
        return std::signbit(value) ? QStringLiteral("-0") : QStringLiteral("0");
    // The C locale keeps the decimal point whatever the user's settings. The shortest form is that
    // of the widened double, so the float nearest 0.1 appears as 0.10000000149011612.
    return QLocale::c().toString(double(value), 'g', QLocale::FloatingPointShortest);
}

// The item's elements, each as element gives it, joined by ", ".
QString joinedElements(const GenericDataItem& item, QString (*element)(const GenericDataItem&, int))
{
    // The usual single element is returned without building a joined string. A number of 0 skips
    // the loop below and gives an empty text.
    if (item.gddNumber == 1)
        return element(item, 0);
    QString text;
    for (int k = 0; k < item.gddNumber; ++k) {
        if (k > 0)
            text += QStringLiteral(", ");
        text += element(item, k);
    }
    return text;
}

} // namespace

QString formatGddExactValue(const GenericDataItem& item)
{
    return joinedElements(item, exactElement);
}

QString formatGddValue(const GenericDataItem& item)
{
    return joinedElements(item, formatGddElement);
}

QString decodeGddText(const QByteArray& element)
{
    return paddedText(element.constData(), element.size());
}

QString decodeGddUnsigned(const QByteArray& element)
{
    return decimalText(bytesToUInt32LE(element));
}

QString decodeGddInt32(const QByteArray& element)
{
    // Only a shorter element is refused; of a longer one the first four bytes are read.
    if (element.size() < 4)
        return QStringLiteral("Invalid Int32");
    return decimalText(qFromLittleEndian<qint32>(element.constData()));
}

QString decodeGddFloat(const QByteArray& element)
{
    if (element.size() != 4)
        return QStringLiteral("Invalid Float");
    return formatG6(singleAt(element.constData()));
}

QString decodeGddByte(const QByteArray& element)
{
    if (element.size() != 1)
        return QStringLiteral("Unsupported: ") + bytesToHexText(element);
    return decimalText(quint8(element.at(0)));
}

QString decodeGddMeasurand(const QByteArray& element)
{
    if (element.size() != 2)
        return QStringLiteral("Invalid Quality Data");
    // The sign is a separate bit, 0x1000, not two's complement: bytes 05 10 make 0x1005, and
    // clearing that bit and negating gives -5.
    const int v = quint8(element.at(1)) * 256 + quint8(element.at(0));
    // |value| < 65536: six significant digits show it whole, as plain decimal.
    return decimalText((v & 0x1000) ? -(v & ~0x1000) : v);
}

bool decodeReportFields(const QByteArray& element, ReportFields& fields)
{
    return decodeReportFields(element.constData(), element.size(), fields);
}

bool decodeReportFields(const char* bytes, int size, ReportFields& fields)
{
    // This check covers all the fixed offsets read below, the last being the four bytes from 15 to
    // 18.
    if (size != iec103::layout::ReportItemSize)
        return false;
    // Year, month, day, hour, minute, milliseconds, flag, phase, value (integer, hundredths), unit,
    // relative milliseconds.
    const auto* b = reinterpret_cast<const uchar*>(bytes);
    const quint16 year = qFromLittleEndian<quint16>(b);
    const quint8 month = b[2];
    const quint8 day = b[3];
    const quint8 hour = b[4];
    const quint8 minute = b[5];
    // Seconds and milliseconds share this field: 12345 means 12 s and 345 ms. Values from 60000 up
    // give 60 or more seconds and fail the time check.
    const quint16 ms = qFromLittleEndian<quint16>(b + 6);
    const quint8 flag = b[8];
    const quint8 phase = b[9];
    fields.integer = qFromLittleEndian<quint16>(b + 10);
    fields.hundredths = b[12];
    const int unitAt = 13;
    fields.relativeMs = qFromLittleEndian<quint32>(b + 15);

    // The numeric fields are already stored at this point, so after a false return the struct may
    // be partly filled and must not be used.
    const QDate date(year, month, day);
    if (!date.isValid() || !QTime::isValid(hour, minute, ms / 1000, ms % 1000))
        return false;
    // The device's wall-clock time as it was sent, whatever this machine's time zone.
    fields.stamp = localStampText(date, QTime(hour, minute, ms / 1000, ms % 1000));
    fields.raised = flag == 0xFF;
    // The index is a bit mask with 1 for A, 2 for B and 4 for C, so 5 is "CA". The order of the
    // names must not change; no phase is a blank, not an empty text.
    static const QString phaseNames[] = { QStringLiteral(" "), QStringLiteral("A"), QStringLiteral("B"),
        QStringLiteral("AB"), QStringLiteral("C"), QStringLiteral("CA"), QStringLiteral("BC"), QStringLiteral("ABC") };
    fields.phase = phase < 8 ? phaseNames[phase] : QStringLiteral("InvalidPhase");
    fields.unit = gb2312ToText(bytes + unitAt, 2);
    return true;
}

QString decodeReportItem(const QByteArray& element)
{
    // Checked here as well so that a false from decodeReportFields can only mean a bad date or
    // time, and each failure gets its own text.
    if (element.size() != iec103::layout::ReportItemSize)
        return QStringLiteral("Invalid report data: size must be 19 bytes");
    ReportFields f;
    if (!decodeReportFields(element, f))
        return QStringLiteral("Invalid report data: date/time fields invalid");
    // Integer 12 with hundredths 34 gives 12.34.
    const float value = float(f.integer) + float(f.hundredths) / 100.0f;
    // One arg call fills all six places at once, so a percent sign in the device's unit text is
    // not taken for a place marker. Relative milliseconds are shown as seconds: 1234 becomes
    // 1.234.
    return QStringLiteral("%1,%2,%3,%4,%5,%6")
        .arg(f.stamp, f.raised ? QStringLiteral("1") : QStringLiteral("0"), f.phase,
            QString::number(double(value), 'f', 2), f.unit, QString::number(f.relativeMs / 1000.0, 'f', 3));
}

QString decodeGddUnknown(const QByteArray& element, quint8 gddType)
{
    qWarning().noquote() << QStringLiteral("No such gdd type: 0x%1").arg(gddType, 2, 16, QLatin1Char('0'));
    return QStringLiteral("Unknown: ") + bytesToHexText(element);
}

namespace {

QByteArray failEncoding(bool* ok)
{
    if (ok)
        *ok = false;
    return QByteArray();
}

} // namespace

QByteArray encodeGddElement(quint8 gddType, quint8 gddSize, const QString& text, bool* ok)
{
    const GddTypeInfo* info = gddTypeInfo(gddType);
    // A table width of 0 accepts any gddSize but 0; otherwise the widths must match, so a Float of
    // 8 bytes is refused.
    if (!info || gddSize == 0 || (info->elementSize != 0 && info->elementSize != gddSize))
        return failEncoding(ok);

    // The zero fill doubles as padding for short texts, which paddedText drops again on reading.
    QByteArray out(gddSize, '\0');
    bool parsed = false;
    switch (gddType) {
    case iec103::gdd::Text: {
        const QByteArray bytes = textToGb2312(text);
        // The limit counts encoded bytes, not characters, and a Chinese character takes two. Too
        // long a text is refused, since cutting it could split a character.
        if (bytes.size() > gddSize)
            return failEncoding(ok);
        std::memcpy(out.data(), bytes.constData(), size_t(bytes.size()));
        parsed = true;
        break;
    }
    case iec103::gdd::Unsigned: {
        if (gddSize > 4)
            return failEncoding(ok);
        const qulonglong v = text.trimmed().toULongLong(&parsed);
        // The value is held in 64 bits so that an excess is seen, not wrapped. For width 2, 65535
        // >> 16 is 0 and passes, 65536 >> 16 is 1 and is refused; width 4 relies on the last test.
        if (!parsed || (gddSize < 4 && v >> (8 * gddSize)) || v > std::numeric_limits<quint32>::max())
            return failEncoding(ok);
        for (int i = 0; i < gddSize; ++i)
            out[i] = char((v >> (8 * i)) & 0xFF);
        break;
    }
    case iec103::gdd::Int32: {
        const qint32 v = text.trimmed().toInt(&parsed);
        if (!parsed)
            return failEncoding(ok);
        qToLittleEndian<qint32>(v, out.data());
        break;
    }
    case iec103::gdd::Float:
    case iec103::gdd::Real32: {
        const float v = text.trimmed().toFloat(&parsed);
        // toFloat also accepts "inf" and "nan", which must not reach the device as a value.
        if (!parsed || !std::isfinite(v))
            return failEncoding(ok);
        quint32 raw;
        std::memcpy(&raw, &v, sizeof raw);
        qToLittleEndian<quint32>(raw, out.data());
        break;
    }
    case iec103::gdd::DoublePoint: {
        const uint v = text.trimmed().toUInt(&parsed);
        if (!parsed || v > 0xFF)
            return failEncoding(ok);
        out[0] = char(v);
        break;
    }
    // Measurand and ReportItem have table rows, so they pass the width check and are turned away
    // here.
    default:
        return failEncoding(ok);
    }
    if (ok)
        *ok = parsed;
    return parsed ? out : QByteArray();
}
