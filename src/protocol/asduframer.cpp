#include "protocol/asduframer.h"

#include "protocol/iec103constants.h"

#include <QVarLengthArray>

using namespace iec103;

namespace {

// Fixed sizes of the disturbance frames the device sends.
constexpr int kDisturbanceReadySize = 21; // ASDU 26
constexpr int kChannelReadySize = 23; // ASDU 27
constexpr int kTagsReadySize = 10; // ASDU 28
constexpr int kEndOfTransmissionSize = 11; // ASDU 31
constexpr int kFormBMaxFields = 5;
constexpr int kFormBMinSize = 20;

bool isGenericReplyCot(quint8 c)
{
    switch (c) {
    case cot::Spontaneous:
    case cot::Cyclic:
    case cot::GeneralInterrogation:
    case cot::GenericWrite:
    case cot::GenericWriteNegative:
    case cot::GenericRead:
    case cot::GenericReadInvalid:
    case cot::GenericWriteConfirm:
        return true;
    default:
        return false;
    }
}

// The first place from `from` on where a frame can start, or the end of the bytes.
int runTo(const uchar* b, int available, int from)
{
    for (int p = from; p < available; ++p) {
        if (AsduFramer::canStartFrame(b + p, available - p))
            return p;
    }
    return available;
}

// Whether a frame of the given length ends where the bytes end or where the next frame plainly starts
// (its first two bytes at least, so that one stray byte does not decide).
bool endsCleanly(const uchar* b, int available, int length)
{
    return length == available
        || (available - length >= 2 && AsduFramer::canStartFrame(b + length, available - length));
}

// ASDU 5. Form A is exactly 19 bytes, form C (COT other than 5) 20 to 25 bytes or more, form B (COT 5)
// a run of three to five fields [L][type][L - 2 bytes]. Each possible end is tried from the shortest.
int identLength(const uchar* b, int available, bool final, int* needed)
{
    using namespace layout::ident;
    if (available < FormASize) {
        *needed = FormASize;
        return final ? available : 0;
    }
    QVarLengthArray<int, 8> ends;
    ends.append(FormASize);
    int missing = 0; // bytes the walk of the fields needs to go on, 0 when it ended by itself
    if (b[layout::CotOffset] == cot::Identification) {
        int pos = FirstField;
        for (int field = 1; field <= kFormBMaxFields; ++field) {
            if (pos >= available) {
                missing = pos + 1;
                break;
            }
            const int length = b[pos];
            if (length < FieldHeader)
                break;
            if (pos + length > available) {
                missing = pos + length;
                break;
            }
            pos += length;
            if (field >= 3 && pos >= kFormBMinSize)
                ends.append(pos);
        }
    } else {
        for (int size = FormASize + 1; size <= FormCSuffixMaxSize; ++size)
            ends.append(size);
        if (available < FormCSuffixMaxSize)
            missing = FormCSuffixMaxSize;
    }
    for (int end : ends) {
        if (end <= available && endsCleanly(b, available, end))
            return end;
    }
    if (missing > 0 && !final) {
        *needed = missing;
        return 0;
    }
    return runTo(b, available, qMin(available, ends.back()));
}

// A frame of a fixed size, stretched over bytes behind it that cannot start a frame.
int fixedLength(const uchar* b, int available, bool final, int* needed, int size)
{
    if (available < size) {
        *needed = size;
        return final ? available : 0;
    }
    return runTo(b, available, size);
}

} // namespace

bool AsduFramer::canStartFrame(const uchar* b, int available)
{
    if (available < 1)
        return false;
    const quint8 type = b[0];
    const bool vsqSingle = available < 2 || b[layout::VsqOffset] == VsqSingle;
    const quint8 c = available > layout::CotOffset ? b[layout::CotOffset] : 0;
    switch (type) {
    case typ::GenericData:
        return vsqSingle && (available <= layout::CotOffset || isGenericReplyCot(c))
            && (available <= 4 || b[4] == FunGeneric);
    case typ::DisturbanceList:
        // VSQ holds the number of records.
        return available <= layout::CotOffset || c == cot::DisturbanceData;
    case typ::DisturbanceReady:
    case typ::ChannelReady:
    case typ::TagsReady:
    case typ::Tags:
    case typ::DisturbanceValues:
    case typ::EndOfTransmission:
        return vsqSingle && (available <= layout::CotOffset || c == cot::DisturbanceData);
    case typ::Identification:
        return vsqSingle;
    default:
        return false;
    }
}

int AsduFramer::frameLength(const uchar* b, int available, bool final, int* needed, qint64* overlong)
{
    auto more = [final, available, needed](int count) {
        *needed = count;
        return final ? available : 0;
    };
    // A length no frame of the device has: the bytes run to where the next frame can start.
    auto drop = [b, available, overlong](qint64 announced) {
        if (overlong)
            *overlong = announced;
        return runTo(b, available, 1);
    };
    if (available <= 0)
        return more(1);
    const quint8 type = b[0];
    if (type == typ::DisturbanceList) {
        if (available < 2)
            return more(2);
        const int length = layout::DisturbanceListHeader + layout::DisturbanceListEntry * b[layout::VsqOffset];
        return available < length ? more(length) : length;
    }
    if (available < 2)
        return canStartFrame(b, available) ? more(2) : runTo(b, available, 1);
    const bool single = b[layout::VsqOffset] == VsqSingle;

    switch (single ? type : 0) {
    case typ::GenericData: {
        if (available < layout::GenericHeaderSize)
            return more(layout::GenericHeaderSize);
        const int ngd = b[layout::NgdOffset];
        qint64 pos = layout::GenericHeaderSize;
        for (int i = 0; i < ngd; ++i) {
            if (pos + layout::GenericItemHeaderSize > available)
                return more(int(pos + layout::GenericItemHeaderSize));
            pos += layout::GenericItemHeaderSize + qint64(b[pos + layout::ItemSize]) * b[pos + layout::ItemNumber];
            if (pos > layout::LongestFrame)
                return drop(pos);
        }
        return pos > available ? more(int(pos)) : int(pos);
    }
    case typ::DisturbanceValues: {
        if (available < layout::DisturbanceValuesCount + 2)
            return more(layout::DisturbanceValuesCount + 2);
        const int count = b[layout::DisturbanceValuesCount] | (b[layout::DisturbanceValuesCount + 1] << 8);
        const int length = layout::DisturbanceValuesHeader + 2 * count;
        if (length > layout::LongestFrame)
            return drop(length);
        return available < length ? more(length) : length;
    }
    case typ::Tags: {
        if (available < layout::TagsFirst)
            return more(layout::TagsFirst);
        const int length = layout::TagsFirst + layout::TagEntry * b[layout::TagsCount];
        return available < length ? more(length) : length;
    }
    case typ::Identification:
        return identLength(b, available, final, needed);
    case typ::DisturbanceReady:
        return fixedLength(b, available, final, needed, kDisturbanceReadySize);
    case typ::ChannelReady:
        return fixedLength(b, available, final, needed, kChannelReadySize);
    case typ::TagsReady:
        return fixedLength(b, available, final, needed, kTagsReadySize);
    case typ::EndOfTransmission:
        return fixedLength(b, available, final, needed, kEndOfTransmissionSize);
    default:
        // Nothing that starts a frame: the bytes run to where one does.
        return runTo(b, available, 1);
    }
}

void AsduFramer::cutStream(const QByteArray& data, QByteArray& bytes, FrameList& frames)
{
    m_buffer.append(data);
    bytes = m_buffer;
    const auto* b = reinterpret_cast<const uchar*>(m_buffer.constData());
    const int size = m_buffer.size();
    int offset = 0;
    while (m_needed <= size - offset) {
        int needed = 0;
        qint64 overlong = 0;
        const int length = frameLength(b + offset, size - offset, false, &needed, &overlong);
        if (length == 0) {
            m_needed = needed;
            break;
        }
        m_needed = 0;
        frames.append({ offset, length, overlong });
        offset += length;
    }
    if (offset >= size)
        m_buffer.clear();
    else if (offset > 0)
        m_buffer.remove(0, offset);
}

void AsduFramer::cutBlock(const QByteArray& block, FrameList& frames)
{
    const auto* b = reinterpret_cast<const uchar*>(block.constData());
    const int size = block.size();
    if (size == 0) {
        frames.append({ 0, 0, 0 });
        return;
    }
    int offset = 0;
    while (offset < size) {
        int needed = 0;
        qint64 overlong = 0;
        const int length = frameLength(b + offset, size - offset, true, &needed, &overlong);
        frames.append({ offset, length, overlong });
        offset += length;
    }
}

void AsduFramer::clear()
{
    m_buffer.clear();
    m_needed = 0;
}
