#include "protocol/gddvalue.h"

#include "protocol/bytereader.h"
#include "protocol/bytetext.h"
#include "protocol/genericasdu.h"
#include "protocol/iec103constants.h"
#include "protocol/localtimecheck.h"

#include <QDateTime>
#include <QDebug>
#include <QStringList>
#include <QtEndian>

#include <array>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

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
    static const std::array<const GddTypeInfo*, 256> index = [] {
        std::array<const GddTypeInfo*, 256> a {};
        for (const GddTypeInfo& info : kGddTypes)
            a[info.type] = &info;
        return a;
    }();
    return index;
}

const char* const kPhaseNames[] = { " ", "A", "B", "AB", "C", "CA", "BC", "ABC" };

// "yyyy/MM/dd hh:mm:ss.zzz" of fields already checked to be a valid date and time.
QString reportStampText(int year, int month, int day, int hour, int minute, int ms)
{
    char b[32];
    int n = 0;
    auto put = [&b, &n](int value, int digits) {
        char tmp[8];
        int k = 0;
        do {
            tmp[k++] = char('0' + value % 10);
            value /= 10;
        } while (value && k < 8);
        while (k < digits)
            tmp[k++] = '0';
        while (k)
            b[n++] = tmp[--k];
    };
    put(year, 4);
    b[n++] = '/';
    put(month, 2);
    b[n++] = '/';
    put(day, 2);
    b[n++] = ' ';
    put(hour, 2);
    b[n++] = ':';
    put(minute, 2);
    b[n++] = ':';
    put(ms / 1000, 2);
    b[n++] = '.';
    put(ms % 1000, 3);
    return QString::fromLatin1(b, n);
}

QString formatG6(double value)
{
    return QString::number(value, 'g', 6);
}

} // namespace

const GddTypeInfo* gddTypeInfo(quint8 gddType)
{
    return gddTypeIndex()[gddType];
}

QString formatGddValue(const GenericDataItem& item)
{
    const GddTypeInfo* info = gddTypeInfo(item.gddType);
    QString text;
    for (int k = 1; k <= item.gddNumber; ++k) {
        if (k > 1)
            text += QStringLiteral(", ");
        const int size = item.gddSize;
        if (size == 0 || qint64(k) * size > item.data.size()) {
            qWarning() << "Invalid data width or data size.";
            text += QStringLiteral("Invalid Data");
            continue;
        }
        // A view into the item's data: the decoders read it and keep nothing.
        const QByteArray element = QByteArray::fromRawData(item.data.constData() + (k - 1) * size, size);
        text += info ? info->decode(element) : decodeGddUnknown(element, item.gddType);
    }
    return text;
}

QString decodeGddText(const QByteArray& element)
{
    // Trailing blanks go with the 0x00 / 0x01 padding, so a name written padded reads back as written.
    int size = element.size();
    while (size > 0 && (element.at(size - 1) == 0x00 || element.at(size - 1) == 0x01 || element.at(size - 1) == ' '))
        --size;
    return gb2312ToText(element.left(size));
}

QString decodeGddUnsigned(const QByteArray& element)
{
    return decimalText(bytesToUInt32LE(element));
}

QString decodeGddInt32(const QByteArray& element)
{
    if (element.size() < 4)
        return QStringLiteral("Invalid Int32");
    return decimalText(qFromLittleEndian<qint32>(element.constData()));
}

QString decodeGddFloat(const QByteArray& element)
{
    if (element.size() != 4)
        return QStringLiteral("Invalid Float");
    const quint32 raw = qFromLittleEndian<quint32>(element.constData());
    float value;
    std::memcpy(&value, &raw, sizeof value);
    return formatG6(value);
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
    const int v = quint8(element.at(1)) * 256 + quint8(element.at(0));
    // |value| < 65536: six significant digits show it whole, as plain decimal.
    return decimalText((v & 0x1000) ? -(v & ~0x1000) : v);
}

QString decodeReportItem(const QByteArray& element)
{
    if (element.size() != iec103::layout::ReportItemSize)
        return QStringLiteral("Invalid report data: size must be 19 bytes");
    ByteReader r(element);
    quint16 year = 0, ms = 0, integer = 0;
    quint8 month = 0, day = 0, hour = 0, minute = 0, flag = 0, phase = 0, hundredths = 0;
    quint32 relative = 0;
    QByteArray unit;
    r.readU16(year);
    r.readU8(month);
    r.readU8(day);
    r.readU8(hour);
    r.readU8(minute);
    r.readU16(ms);
    r.readU8(flag);
    r.readU8(phase);
    r.readU16(integer);
    r.readU8(hundredths);
    r.readBytes(2, unit);
    r.readU32(relative);

    const QDate date(year, month, day);
    const QTime time(hour, minute, ms / 1000, ms % 1000);
    if (!date.isValid() || !QTime::isValid(hour, minute, ms / 1000, ms % 1000))
        return QStringLiteral("Invalid report data: date/time fields invalid");
    // Local time; one that does not exist (a daylight-saving gap) is invalid and prints empty, as the
    // date-time formatter would print it.
    const QString stampText
        = localTimeExists(date, time) ? reportStampText(year, month, day, hour, minute, ms) : QString();
    const float value = float(integer) + float(hundredths) / 100.0f;
    const QString phaseName = phase < 8 ? QString::fromLatin1(kPhaseNames[phase]) : QStringLiteral("InvalidPhase");
    return QStringLiteral("%1,%2,%3,%4,%5,%6")
        .arg(stampText, flag == 0xFF ? QStringLiteral("1") : QStringLiteral("0"), phaseName,
            QString::number(double(value), 'f', 2), gb2312ToText(unit), QString::number(relative / 1000.0, 'f', 3));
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
    if (!info || gddSize == 0 || (info->elementSize != 0 && info->elementSize != gddSize))
        return failEncoding(ok);

    QByteArray out(gddSize, '\0');
    bool parsed = false;
    switch (gddType) {
    case iec103::gdd::Text: {
        const QByteArray bytes = textToGb2312(text);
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
    default:
        return failEncoding(ok);
    }
    if (ok)
        *ok = parsed;
    return parsed ? out : QByteArray();
}
