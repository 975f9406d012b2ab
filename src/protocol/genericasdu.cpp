/*
 * Converts generic ASDUs between wire bytes and GenericAsdu, and renders a parsed one as hex
 * lines, a value list or a set of item offsets. Parsing is one pass: the fixed header, then ngd
 * items whose data length is size times number. Serializing and the hex text read item.data and so
 * need the copying parse; the value list and the offsets use bytes() and byteCount() and work with
 * either parse.
 */
#include "protocol/genericasdu.h"

#include "protocol/bytereader.h"
#include "protocol/bytetext.h"
#include "protocol/gddvalue.h"
#include "protocol/iec103constants.h"

#include <QDebug>

namespace {

GenericAsdu parse(const QByteArray& data, bool inPlace)
{
    GenericAsdu asdu;
    ByteReader r(data);
    // Returns the ASDU as read so far, with valid still false: items completed before the failure
    // stay in it, so callers must check valid.
    auto fail = [&asdu, &data](const char* what, int position) {
        asdu.failedAt = position;
        qWarning().noquote() << what + frameNote(data, position);
        return asdu;
    };
    // This one check covers the eight header reads below, whose results are not tested.
    if (!r.has(iec103::layout::GenericHeaderSize))
        return fail("ASDU parse failed: too short", 0);
    r.readU8(asdu.typ);
    r.readU8(asdu.vsq);
    r.readU8(asdu.cot);
    r.readU8(asdu.addr);
    r.readU8(asdu.fun);
    r.readU8(asdu.inf);
    r.readU8(asdu.rii);
    r.readU8(asdu.ngd);
    asdu.items.reserve(asdu.ngd);

    for (int i = 0; i < asdu.ngd; ++i) {
        GenericDataItem item;
        if (!r.has(iec103::layout::GenericItemHeaderSize))
            return fail("ASDU parse failed: insufficient item header", r.position());
        r.readU8(item.group);
        r.readU8(item.entry);
        r.readU8(item.kod);
        r.readU8(item.gddType);
        r.readU8(item.gddSize);
        r.readU8(item.gddNumber);
        // At most 255 * 255 = 65025, so the product fits an int; 0 is allowed and gives an item
        // without data.
        const int size = int(item.gddSize) * int(item.gddNumber);
        if (inPlace) {
            // Kept before skipping, as it is both the start of the view and the position to report
            // on failure.
            const int at = r.position();
            if (!r.skip(size))
                return fail("ASDU parse failed: insufficient item data", at);
            item.view = data.constData() + at;
            item.viewSize = size;
        } else if (!r.readBytes(size, item.data)) {
            return fail("ASDU parse failed: insufficient item data", r.position());
        }
        asdu.items.append(std::move(item));
    }
    // Set only once every announced item was complete. Bytes after the last item are not examined.
    asdu.valid = true;
    return asdu;
}

} // namespace

GenericAsdu parseGenericAsdu(const QByteArray& data)
{
    return parse(data, false);
}

GenericAsdu parseGenericAsduInPlace(const QByteArray& data)
{
    return parse(data, true);
}

QByteArray serializeGenericAsdu(const GenericAsdu& asdu)
{
    // The exact length is summed first so that the output is allocated once.
    int size = iec103::layout::GenericHeaderSize;
    for (const GenericDataItem& item : asdu.items)
        size += iec103::layout::GenericItemHeaderSize + item.data.size();
    QByteArray out;
    out.reserve(size);
    for (quint8 b : { asdu.typ, asdu.vsq, asdu.cot, asdu.addr, asdu.fun, asdu.inf, asdu.rii, asdu.ngd })
        out.append(char(b));
    for (const GenericDataItem& item : asdu.items) {
        for (quint8 b : { item.group, item.entry, item.kod, item.gddType, item.gddSize, item.gddNumber })
            out.append(char(b));
        out.append(item.data);
    }
    return out;
}

namespace {

QString hexByte(quint8 b)
{
    return QStringLiteral("%1").arg(b, 2, 16, QLatin1Char('0')).toUpper();
}

} // namespace

QString genericAsduToText(const GenericAsdu& asdu)
{
    QString text;
    for (quint8 b : { asdu.typ, asdu.vsq, asdu.cot, asdu.addr, asdu.fun, asdu.inf, asdu.rii })
        text += hexByte(b) + QLatin1Char(' ');
    // The last header byte is written apart from the loop so that the line ends without a blank.
    text += hexByte(asdu.ngd) + QLatin1Char('\n');
    for (const GenericDataItem& item : asdu.items) {
        for (quint8 b : { item.group, item.entry, item.kod, item.gddType, item.gddSize, item.gddNumber })
            text += hexByte(b) + QLatin1Char(' ');
        text += bytesToHexText(item.data) + QLatin1Char('\n');
    }
    return text;
}

QString genericAsduValuesText(const GenericAsdu& asdu)
{
    if (!asdu.valid || asdu.items.isEmpty())
        return QString();
    // The number goes in first and the value last, so a percent sign in the value text is never
    // read as a place marker.
    QString text = QStringLiteral("%1:{%2").arg(asdu.ngd).arg(formatGddValue(asdu.items.first()));
    for (int i = 1; i < asdu.items.size(); ++i)
        text += QStringLiteral(", ") + formatGddValue(asdu.items.at(i));
    text += QLatin1Char('}');
    return text;
}

QSet<int> itemStartOffsets(const GenericAsdu& asdu)
{
    QSet<int> offsets;
    if (!asdu.valid)
        return offsets;
    int offset = iec103::layout::GenericHeaderSize;
    for (const GenericDataItem& item : asdu.items) {
        offsets.insert(offset);
        // With 4 data bytes in the first item the offsets are 8 and then 8 + 6 + 4 = 18.
        offset += iec103::layout::GenericItemHeaderSize + item.byteCount();
    }
    return offsets;
}
