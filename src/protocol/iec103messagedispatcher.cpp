/*
 * Turns the bytes received from an IEC 60870-5-103 device into Qt signals. processData cuts them
 * into frames, processAsdu sorts each frame by its type, and generic data is sorted further by
 * cause of transmission, then by the group, RII and KOD of its first item. Plain list answers go
 * through one table, the rest through handlers of their own. An answer without items names no
 * group, so it is matched by RII to the reads noted earlier with notePendingRead. The expected
 * setting group, the report type and the tag step are kept between frames, so the order of frames
 * matters.
 */
#include "protocol/iec103messagedispatcher.h"

#include "protocol/asduframer.h"
#include "protocol/bytereader.h"
#include "protocol/bytetext.h"
#include "protocol/gddvalue.h"
#include "protocol/genericasdu.h"
#include "protocol/iec103constants.h"
#include "protocol/localstamp.h"

#include <QDebug>
#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QPointer>

#include <cmath>

using namespace iec103;

namespace {

Q_LOGGING_CATEGORY(lcAsdu, "torv.protocol.asdu")

QString hexByteLower(quint8 b)
{
    // Two digits padded with zero: 10 gives "0x0a", 200 gives "0xc8".
    return QStringLiteral("0x%1").arg(b, 2, 16, QLatin1Char('0'));
}

// The warning text, the frame's hex and where in it the fault lies.
void warnHex(const char* what, const QByteArray& bytes, int position)
{
    // The position is an offset in bytes, not in characters of the hex text. Callers pass the size
    // of the frame when the fault is that it ends too early.
    qWarning().noquote() << what << bytesToHexText(bytes) + framePosition(position);
}

// Unlike warnHex this takes a built QString, for messages that carry numbers of their own.
void warnAt(const QString& what, const QByteArray& bytes, int position)
{
    qWarning().noquote() << what + frameNote(bytes, position);
}

// Where an invalid or item-less generic ASDU went wrong: the set that did not fit, or its NGD.
int faultPosition(const GenericAsdu& asdu)
{
    // A valid ASDU gets here only because it has no items, so the count byte is what to look at;
    // otherwise the parser has noted where it gave up.
    return asdu.valid ? layout::NgdOffset : asdu.failedAt;
}

// Two parallel lists: the value at position i belongs to the entry at position i. Whoever appends
// to one must append to the other, since receivers join them by position.
struct ItemLists
{
    QStringList indexes;
    QStringList values;
};

// The value text of an item: the decoding table's text, or, for a value the receiver computes or
// compares with, each float as the exact text of its four bytes (six significant digits would make
// the single 1234567.875 into 1.23457e+06).
QString itemValueText(const GenericDataItem& item, bool exact)
{
    return exact ? formatGddExactValue(item) : formatGddValue(item);
}

// The entries and value texts of every item, or false (and the warning) for an invalid or item-less ASDU.
bool readItemLists(const GenericAsdu& asdu, const QByteArray& bytes, ItemLists& lists, bool exact = false)
{
    // The check comes before anything is appended, so the lists are as the caller gave them when
    // the result is false. Callers then emit nothing for the frame.
    if (!asdu.valid || asdu.items.isEmpty()) {
        warnHex("Invalid asdu, hex:", bytes, faultPosition(asdu));
        return false;
    }
    lists.indexes.reserve(asdu.items.size());
    lists.values.reserve(asdu.items.size());
    for (const GenericDataItem& item : asdu.items) {
        // The entry number travels as decimal text, so entry 12 becomes "12". Group and KOD are
        // not passed on; the signal chosen from the first item stands for them.
        lists.indexes.append(sharedDecimalText(item.entry));
        lists.values.append(itemValueText(item, exact));
    }
    return true;
}

// The report value as its text "%.2f" reads back as a float.
float reportValue(const ReportFields& f)
{
    // Worked through for integer 12 and hundredths 34: the float nearest 12.34 is a little above
    // it, times 100 gives about 1234.00002, floor gives 1234, and 1234 / 100 narrowed to float is
    // 12.34 again.
    const float value = float(f.integer) + float(f.hundredths) / 100.0f;
    // In hundredths the float is a whole number of at most 31 bits: exact as a double.
    const double hundredths = double(value) * 100.0;
    const double whole = std::floor(hundredths);
    // An exact half is left to the text conversion, so that its own rule for ties decides and the
    // result cannot differ from the text form.
    if (hundredths - whole == 0.5)
        return QString::number(double(value), 'f', 2).toFloat();
    return float((hundredths - whole > 0.5 ? whole + 1 : whole) / 100.0);
}

void warnNoSuchKod(const QByteArray& bytes)
{
    // Points at the KOD of the first item, because that is the one the table lookup and the
    // handlers judge the whole frame by.
    warnAt(QStringLiteral("No such kod."), bytes, layout::FirstKod);
}

using D = IEC103MessageDispatcher;

// In a row below: every RII or KOD.
constexpr int kAny = -1;

// The read answers that are their items' lists and nothing more: the signal that takes them, by the
// group (and the RII, where one group answers two reads) and the KOD of the first item. At most one
// signal of the four is set: bare (the answer only tells that the read is done), the value texts, the
// entries with their value texts, or those with the selected setting group first. A row without a
// signal is a KOD the group takes that a handler of its own answers.
struct ListReply
{
    // An inclusive range, since the report names are spread over several groups. The helper
    // functions below set both ends to the same group.
    quint8 firstGroup;
    quint8 lastGroup;
    // kAny, or the one RII the row is for. Int rather than quint8, so that -1 stays distinct from
    // every byte value.
    int rii;
    int kod;
    // Signals are member functions, so a row can hold a pointer to one. The helpers below fill the
    // struct by position: a field added or moved here must be added or moved in each of them and
    // in the row that is written out in full.
    void (D::*bare)();
    void (D::*values)(QStringList);
    void (D::*pairs)(QStringList, QStringList);
    void (D::*grouped)(uchar, QStringList, QStringList);
    // The values are numbers the receiver computes with: floats go as their exact texts.
    bool exact;

    // False marks a row whose group and KOD are known but answered by a handler; findListReply
    // reports it as OwnHandler.
    bool hasSignal() const { return bare || values || pairs || grouped; }
};

// Takes the group with any KOD and passes none of the items on. The frame must still hold valid
// items, or come as an empty answer to a noted read, before the signal is emitted.
constexpr ListReply bare(quint8 g, void (D::*s)())
{
    return { g, g, kAny, kAny, s, nullptr, nullptr, nullptr, false };
}

// For receivers that go by position alone, as the entry numbers are not sent. The RII comes last
// with a default because only a group shared by two kinds of read needs it.
constexpr ListReply values(quint8 g, int k, void (D::*s)(QStringList), int r = kAny)
{
    return { g, g, r, k, nullptr, s, nullptr, nullptr, false };
}

constexpr ListReply pairs(quint8 g, int k, void (D::*s)(QStringList, QStringList))
{
    return { g, g, kAny, k, nullptr, nullptr, s, nullptr, false };
}

// The setting group sent along is the one the dispatcher expects at the time of the answer, not
// one read from the frame.
constexpr ListReply grouped(quint8 g, int k, void (D::*s)(uchar, QStringList, QStringList))
{
    return { g, g, kAny, k, nullptr, nullptr, nullptr, s, false };
}

// Wraps another helper: the row comes in by value, so the change is made to a copy and the result
// can still be a constant of the table.
constexpr ListReply numbers(ListReply row)
{
    row.exact = true;
    return row;
}

// Without such a row the KOD would count as unknown: Settings has other rows, so a lookup with the
// Value KOD would end as NoSuchKod and never reach handleSettingResponse.
constexpr ListReply ownHandler(quint8 g, int k)
{
    return { g, g, kAny, k, nullptr, nullptr, nullptr, nullptr, false };
}

// Searched from the top, and the first row that fits wins. A row with kAny as its KOD takes
// whatever reaches it, so a row for the same group placed after it would never be found. Listing a
// group here also makes each KOD without a row an unknown one for that group.
const ListReply kListReplies[] = {
    { group::ReportNamesFirst, group::ReportNamesLast, kAny, kod::Name, nullptr, &D::reportNameReady, nullptr, nullptr,
        false },
    bare(group::ProtectDesc, &D::protectDescReady),
    bare(group::AlarmDesc, &D::alarmDescReady),
    numbers(pairs(group::ProtectValues, kod::Value, &D::protectValueReady)),
    numbers(pairs(group::ProtectValues, kod::Angle, &D::protectAngleReady)),
    numbers(pairs(group::ProtectValues, kod::Factor, &D::protectFactorReady)),
    pairs(group::ProtectValues, kod::Unit, &D::protectUnitReady),
    pairs(group::ProtectValues, kod::Name, &D::protectNameReady),
    numbers(pairs(group::PulseValues, kAny, &D::pulseValueReady)),
    pairs(group::YaBan, kod::Value, &D::yaBanValueReady),
    pairs(group::YaBan, kod::Name, &D::yaBanNameReady),
    values(group::DfrAnalogNames, kod::Name, &D::faultRecordAnalogChannelNameReady),
    values(group::Reports, kod::Name, &D::faultRecordDigitalChannelNameReady, rii::DfrDigitalNames),
    pairs(group::KaiRuNames, kod::Name, &D::deviceKaiRuNameReady),
    values(group::YaoCeTemplate, kod::Name, &D::yaoCeNameReady),
    numbers(values(group::YaoCeTemplate, kod::Factor, &D::yaoCeFactorReady)),
    values(group::YaoCeTemplate, kod::Unit, &D::yaoCeUnitReady),
    values(group::YaoXinTemplate, kod::Name, &D::yaoXinNameReady),
    pairs(group::YaoKongTemplate, kod::Name, &D::yaoKongNameReady),
    values(group::PulseTemplate, kod::Name, &D::pulseNameReady),
    numbers(values(group::PulseTemplate, kod::Factor, &D::pulseFactorReady)),
    values(group::PulseTemplate, kod::Unit, &D::pulseUnitReady),
    grouped(group::Settings, kod::Name, &D::settingNameReady),
    grouped(group::Settings, kod::Unit, &D::settingUnitReady),
    grouped(group::Settings, kod::Precision, &D::settingPrecisionReady),
    ownHandler(group::Settings, kod::Value),
    ownHandler(group::Settings, kod::Range),
};

// The caller needs more than found or not: OwnHandler and NotListed go on to the switch by group,
// while NoSuchKod ends the search because the group belongs to the table.
enum class ListLookup
{
    Found,
    OwnHandler, // a row without a signal
    NoSuchKod, // the group (with that RII) is in the table, the KOD is not
    NotListed,
};

// Sets *reply for Found and OwnHandler and leaves it untouched otherwise, so callers start with
// nullptr and use it only after Found.
ListLookup findListReply(int group, int rii, int kod, const ListReply** reply)
{
    bool listed = false;
    for (const ListReply& row : kListReplies) {
        // A row for another RII counts as no row at all. A Reports answer with the RII of the
        // report read therefore ends as NotListed and goes to the report handler, while one with
        // the RII of the digital channel names uses its row.
        if (group < row.firstGroup || group > row.lastGroup || (row.rii != kAny && row.rii != rii))
            continue;
        // Remembered even if the KOD does not fit, since a later row of the same group may still
        // match; only after the last row does it mean an unknown KOD.
        listed = true;
        if (row.kod == kAny || row.kod == kod) {
            *reply = &row;
            return row.hasSignal() ? ListLookup::Found : ListLookup::OwnHandler;
        }
    }
    return listed ? ListLookup::NoSuchKod : ListLookup::NotListed;
}

// The emit keyword expands to nothing, so these are plain calls through the stored pointer, and
// slots connected directly have run when they return. With empty lists the same call serves
// answers without items.
void emitListReply(D* dispatcher, const ListReply& reply, const ItemLists& lists)
{
    if (reply.bare)
        emit(dispatcher->*reply.bare)();
    else if (reply.values)
        emit(dispatcher->*reply.values)(lists.values);
    else if (reply.pairs)
        emit(dispatcher->*reply.pairs)(lists.indexes, lists.values);
    else if (reply.grouped)
        emit(dispatcher->*reply.grouped)(dispatcher->expectedSettingGroup(), lists.indexes, lists.values);
}

} // namespace

IEC103MessageDispatcher::IEC103MessageDispatcher(QObject* parent)
    : QObject(parent)
{
}

IEC103MessageDispatcher::~IEC103MessageDispatcher() = default;

// To be used when the link starts afresh. What is left of the old connection must not mix with the
// new one: half a frame in the framer would spoil the first new frame, and an old noted read could
// claim an empty answer that is not its own.
void IEC103MessageDispatcher::resetConnectionState()
{
    m_framer.clear();
    m_pendingReads.clear();
    resetTransferState();
}

// Step 0 means that the next tag frame is read as the original states. Used for a new connection
// and whenever the device announces tags, so a transfer broken off halfway does not shift the
// meaning of the next one.
void IEC103MessageDispatcher::resetTransferState()
{
    m_tagStep = 0;
}

// With singleFrame the data is cut as a block by itself and the framer's buffer is not touched;
// otherwise the data joins the stream, and frames come out as they become complete. One call can
// thus handle no frame, one or several.
void IEC103MessageDispatcher::processData(const QByteArray& data, bool singleFrame)
{
    // The frames are views into bytes that stay as they are whatever a receiver does meanwhile (even
    // feed the dispatcher again): the block itself, or a copy of the stream buffer.
    QByteArray bytes;
    AsduFramer::FrameList frames;
    if (singleFrame) {
        bytes = data;
        AsduFramer::cutBlock(bytes, frames);
    } else {
        m_framer.cutStream(data, bytes, frames);
    }
    // A receiver may delete the dispatcher (with deleteLater, as it should, or at once): stop then.
    const QPointer<IEC103MessageDispatcher> alive(this);
    for (const auto& frame : frames) {
        // fromRawData copies nothing: asdu points into bytes and is valid only as long as bytes
        // is. A handler that wants to keep part of a frame beyond this call must take a deep copy.
        const QByteArray asdu = QByteArray::fromRawData(bytes.constData() + frame.offset, frame.length);
        // A value above zero marks a frame whose stated length was refused. Its bytes are logged
        // but not interpreted, and the frames after it are still handled.
        if (frame.announced > 0) {
            qWarning().noquote() << QStringLiteral(
                "Frame announcing %1 bytes, more than any the device sends, dropped:")
                                        .arg(frame.announced)
                                 << bytesToHexText(asdu);
            continue;
        }
        processAsdu(asdu);
        // Tested after each frame, before the loop calls a member again: QPointer turns null when
        // the object is destroyed. The loop's own data are locals, so leaving here touches no
        // member.
        if (!alive)
            return;
    }
}

// Expects one whole frame starting at its type byte. Anything refused here is logged and dropped
// without a signal, so a caller waiting for an answer learns nothing from it.
void IEC103MessageDispatcher::processAsdu(const QByteArray& asdu)
{
    if (asdu.size() < layout::MinProcessable) {
        warnHex("Frame too short to process:", asdu, asdu.size());
        return;
    }
    const quint8 type = ByteReader::u8OrZero(asdu, 0);
    // Taken before the address check, so an identification is accepted whatever address it
    // carries. All other types must come from the address set for this device.
    if (type == typ::Identification) {
        handleDeviceInfo(asdu);
        return;
    }
    const quint8 addr = ByteReader::u8OrZero(asdu, layout::AddrOffset);
    if (addr != m_deviceAddress) {
        warnAt(QStringLiteral("Unexpected addr: 0x%1, expected: 0x%2")
                   .arg(addr, 2, 16, QLatin1Char('0'))
                   .arg(m_deviceAddress, 2, 16, QLatin1Char('0')),
            asdu, layout::AddrOffset);
        return;
    }

    switch (type) {
    case typ::GenericData:
        routeGenericData(asdu);
        break;
    case typ::DisturbanceList:
        handleFaultRecordList(asdu);
        break;
    case typ::DisturbanceReady:
        handleFaultRecordSelection(asdu);
        break;
    case typ::ChannelReady:
        handleAnalogChannelReady(asdu);
        break;
    case typ::TagsReady:
        // The device is ready to send the tags: a new transfer of tags starts with the original states.
        resetTransferState();
        emit faultRecordDigitalChannelValueRequestReady();
        break;
    case typ::Tags:
        handleDigitalChannelTags(asdu);
        break;
    case typ::DisturbanceValues:
        handleAnalogChannelValues(asdu);
        break;
    case typ::EndOfTransmission:
        // This type closes both kinds of upload, and the order byte tells which. The comparison is
        // with > because the byte at that offset must exist; a shorter frame, or another order, is
        // passed over in silence.
        if (asdu.size() > layout::OrderType) {
            if (ByteReader::u8OrZero(asdu, layout::OrderType) == too::EndOfTags)
                handleDigitalChannelTags(asdu);
            else if (ByteReader::u8OrZero(asdu, layout::OrderType) == too::EndOfChannel)
                handleAnalogChannelValues(asdu);
        }
        break;
    default:
        qWarning().noquote() << "Unknown frame type:" << hexByteLower(type)
                             << "Frame:" << bytesToHexText(asdu) + framePosition(0);
        break;
    }
}

// The frame goes along with the parsed ASDU because the handlers need its raw bytes for warnings
// and, in device control, for the first data byte.
void IEC103MessageDispatcher::routeGenericData(const QByteArray& bytes)
{
    const GenericAsdu asdu = parseGenericAsduInPlace(bytes);
    if (!asdu.valid) {
        warnHex("Invalid ASDU:", bytes, asdu.failedAt);
        return;
    }
    if (lcAsdu().isDebugEnabled())
        qCDebug(lcAsdu).noquote() << "ASDU:" << genericAsduValuesText(asdu);

    const bool hasItems = !asdu.items.isEmpty();
    // The 0 is only a filler for an ASDU without items; the cases below look at hasItems before
    // they rely on the group.
    const quint8 firstGroup = hasItems ? asdu.items.first().group : 0;

    switch (asdu.cot) {
    // The three causes carry the same kind of content, unasked or as part of an interrogation, so
    // no pending read is looked up or removed for them.
    case cot::Spontaneous:
    case cot::Cyclic:
    case cot::GeneralInterrogation:
        handleSpontaneousValues(asdu, bytes);
        return;

    case cot::GenericWrite:
    case cot::GenericWriteNegative:
    case cot::GenericWriteConfirm:
        // The group of the first item decides which write is meant, so an acknowledgement without
        // items cannot be assigned and is dropped.
        if (hasItems)
            handleWriteAck(asdu, bytes);
        return;

    case cot::GenericRead:
        if (!hasItems) {
            answerEmptyRead(asdu, bytes);
            return;
        }
        // Only strikes the answered read off the list. If it stayed, a later empty answer with the
        // same RII would be taken for the answer to this read. The group must match too, as
        // different reads may share an RII.
        takePendingRead(asdu.rii, firstGroup, nullptr);
        handleReadResponse(asdu, bytes);
        return;

    case cot::GenericReadInvalid:
        // Only for device control does this cause lead to a handler, the one that also reads the
        // active setting group from a normal answer. For other groups it ends here without a
        // signal.
        if (hasItems && firstGroup == group::DeviceControl)
            handleActiveSettingGroupResponse(asdu, bytes);
        return;

    default:
        qWarning().noquote() << "Unknown COT:" << hexByteLower(asdu.cot)
                             << "Frame:" << bytesToHexText(bytes) + framePosition(layout::CotOffset);
        return;
    }
}

// --- Answers without items ---------------------------------------------------------------------------

namespace {
// A read left unanswered this long is given up: its answer can no longer be the one that comes.
constexpr qint64 kPendingReadLifeMs = 30000;
// At this size the oldest entry makes room for the new one, so reads that are never answered
// cannot make the list grow without end.
constexpr int kMaxPendingReads = 32;

// Milliseconds since the first call, from one clock shared by all dispatchers. Only differences
// between two results mean anything. Elapsed time is used rather than the time of day, so setting
// the computer's clock does not age the noted reads.
qint64 monotonicMs()
{
    static QElapsedTimer clock;
    if (!clock.isValid())
        clock.start();
    return clock.elapsed();
}
} // namespace

// Called for a read as it is built, so that an answer without items can be understood later. Const
// although it changes the list, which is therefore a mutable member. New entries go to the end,
// which keeps the list in order of age.
void IEC103MessageDispatcher::notePendingRead(quint8 rii, quint8 group, quint8 kod) const
{
    if (m_pendingReads.size() >= kMaxPendingReads)
        m_pendingReads.removeFirst();
    m_pendingReads.append({ rii, group, kod, monotonicMs() });
}

// Finds the oldest noted read with this RII, removes it and copies it to *read unless that is
// null. A negative group accepts any group, which an empty answer needs. Reads past their time
// that are met on the way are thrown out, so a false result can still have shortened the list.
bool IEC103MessageDispatcher::takePendingRead(quint8 rii, int group, PendingRead* read)
{
    const qint64 now = monotonicMs();
    for (int i = 0; i < m_pendingReads.size();) {
        const PendingRead& p = m_pendingReads.at(i);
        // The limit itself still counts as alive: at 30000 ms the read can be matched, at 30001 ms
        // it is removed. The index stays where it is after a removal because the next entry has
        // moved into its place.
        if (now - p.builtAtMs > kPendingReadLifeMs) {
            m_pendingReads.remove(i);
            continue;
        }
        // p refers to the entry inside the list, so it has to be copied out before the removal.
        if (p.rii == rii && (group < 0 || p.group == group)) {
            if (read)
                *read = p;
            m_pendingReads.remove(i);
            return true;
        }
        ++i;
    }
    return false;
}

// Gives the receiver empty lists through the same signal a filled answer would use, so that it can
// finish its read instead of waiting. The noted read supplies the group and KOD that the frame
// lacks.
void IEC103MessageDispatcher::answerEmptyRead(const GenericAsdu& asdu, const QByteArray& bytes)
{
    const QStringList none;
    PendingRead read {};
    if (!takePendingRead(asdu.rii, -1, &read)) {
        // No read of ours waits for it; the RIIs whose empty answer has a meaning of its own.
        if (asdu.rii == rii::DfrDigitalNames)
            emit faultRecordDigitalChannelNameReady(none);
        else if (asdu.rii == rii::Values)
            emit protectNameReady(none, none);
        else if (asdu.rii == rii::YaoCeName)
            emit yaoCeNameReady(none);
        else if (asdu.rii == rii::ReportRead)
            emit reportReady(m_reportType, none, none, none, none, none, none, none);
        else
            qDebug().noquote() << "Answer without items to no read:" << bytesToHexText(bytes);
        return;
    }
    // The read of the group after the last report-name group asks whether there are more names.
    const int listGroup = read.group == group::ReportNamesLast + 1 ? group::ReportNamesLast : read.group;
    const ListReply* reply = nullptr;
    // The lookup uses the group and KOD that were asked for. For the read past the last
    // report-name group, with the Name KOD, this finds the report-name row and emits
    // reportNameReady with an empty list, which tells that there are no more names.
    switch (findListReply(listGroup, read.rii, read.kod, &reply)) {
    case ListLookup::Found:
        emitListReply(this, *reply, ItemLists());
        return;
    // The read asked for a KOD without a row, so no signal fits; nothing is emitted or logged.
    case ListLookup::NoSuchKod:
        return;
    case ListLookup::OwnHandler:
    case ListLookup::NotListed:
        break;
    }
    switch (read.group) {
    case group::Reports:
        emit reportReady(m_reportType, none, none, none, none, none, none, none);
        return;
    case group::Settings:
        // The two kinds of setting read end in different signals, and only the noted KOD tells
        // them apart. The width 2 sent with empty values is the same default handleSettingResponse
        // starts from.
        if (read.kod == kod::Range)
            emit settingRangeReady(m_expectedSettingGroup, none, none, none);
        else
            emit settingValueReady(m_expectedSettingGroup, none, none, 2, none);
        return;
    default:
        // The active group without a value: nothing to show.
        qDebug().noquote() << "Answer without items:" << bytesToHexText(bytes);
        return;
    }
}

// --- Identification ----------------------------------------------------------------------------------

void IEC103MessageDispatcher::handleDeviceInfo(const QByteArray& asdu)
{
    using namespace layout::ident;
    const int size = asdu.size();
    if (size < FormASize)
        return;

    // The identification comes in three layouts. An exact size marks the first, the cause of
    // transmission the second, and whatever remains is read as the third, so the order of the
    // tests matters. The two -1 stand for an algorithm and a language the layout does not carry.
    if (size == FormASize) {
        emit deviceInfoReady(gb2312ToText(asdu.mid(FormAName, FormANameSize)),
            gb2312ToText(asdu.mid(FormAVersion, FormAVersionSize)), ByteReader::u16OrZero(asdu, FormACrc), -1, -1);
        return;
    }

    if (ByteReader::u8OrZero(asdu, layout::CotOffset) == cot::Identification) {
        // Fields of a length byte L (counting itself and the type byte), a type byte and L - 2 data bytes.
        int pos = FirstField;
        auto nextField = [&asdu, &pos](QByteArray& out) {
            // For example, a length byte of 6 is followed by the type byte and 4 data bytes. A
            // length of 0 or 1 is refused, as it would make the data count negative. pos moves on
            // only after a whole field was read, so a failed field leaves it unchanged.
            ByteReader r(asdu, pos);
            quint8 length = 0;
            if (!r.readU8(length) || length < FieldHeader || !r.skip(1) || !r.readBytes(length - FieldHeader, out))
                return false;
            pos = r.position();
            return true;
        };
        QByteArray name, version, crc, algo, lang;
        // The fields have no names in the result, only their order, and || runs the calls from
        // left to right. Name, version and CRC are required: without them no signal is sent.
        if (!nextField(name) || !nextField(version) || !nextField(crc))
            return;
        int comtradeAlgo = -1;
        int devLang = -1;
        // The last two fields are optional, and the language can only be reached by reading past
        // the algorithm. If the algorithm is absent, both stay -1.
        if (nextField(algo)) {
            comtradeAlgo = int(bytesToUInt32LE(algo));
            if (nextField(lang))
                devLang = int(bytesToUInt32LE(lang));
        }
        emit deviceInfoReady(gb2312ToText(name), gb2312ToText(version), bytesToUInt32LE(crc), comtradeAlgo, devLang);
        return;
    }

    QString name = gb2312ToText(asdu.mid(FormCName, FormCNameSize));
    // The suffix runs from its offset to the end of the frame and is joined with a hyphen, so
    // "ABC" with the suffix "X1" becomes "ABC-X1". Outside this range of sizes the name is used
    // alone.
    if (size >= FormCSuffixMinSize && size <= FormCSuffixMaxSize)
        name += QLatin1Char('-') + gb2312ToText(asdu.mid(FormCSuffix));
    emit deviceInfoReady(
        name, gb2312ToText(asdu.mid(FormCVersion, FormCVersionSize)), ByteReader::u16OrZero(asdu, FormCCrc), -1, -1);
}

// --- Write acknowledgements and confirmations --------------------------------------------------------

void IEC103MessageDispatcher::handleWriteAck(const GenericAsdu& asdu, const QByteArray& bytes)
{
    const quint8 firstGroup = asdu.items.first().group;
    // Device control is handled apart because its RII and entry, not just its group, tell which
    // action was acknowledged. A confirmation for it goes on to the table, where no row names that
    // group, and ends in the warning.
    if (firstGroup == group::DeviceControl && asdu.cot != cot::GenericWriteConfirm) {
        handleDeviceControlAck(asdu, bytes);
        return;
    }
    // Which acknowledgements (positive 0x28, negative 0x29, confirmation 0x2C) each group's writes get.
    struct WriteAck
    {
        quint8 group;
        bool positive;
        bool negative;
        bool confirm;
        void (IEC103MessageDispatcher::*handler)(const GenericAsdu&);
    };
    // A false flag sends that combination to the warning below. A positive acknowledgement for
    // Reports, for example, finds its group but not its flag, and is logged as an unknown group in
    // 0x28.
    static const WriteAck acks[] = {
        { group::SettingDownload, true, false, true, &IEC103MessageDispatcher::handleSettingDownloadAck },
        { group::Settings, true, true, true, &IEC103MessageDispatcher::handleSettingDownloadAck },
        { group::BoControl, true, true, false, &IEC103MessageDispatcher::handleBoControlAck },
        { group::YaBan, true, true, false, &IEC103MessageDispatcher::handleYaBanToggleAck },
        { group::Reports, false, true, true, &IEC103MessageDispatcher::handleReportResponse },
        { group::KaiRuNames, true, true, true, &IEC103MessageDispatcher::handleKaiRuNameDownloadAck },
    };
    // Only three causes lead here, so whatever is neither positive nor negative is the
    // confirmation. Letting a fourth cause in from routeGenericData would make it count as one.
    const bool positive = asdu.cot == cot::GenericWrite;
    const bool negative = asdu.cot == cot::GenericWriteNegative;
    for (const WriteAck& ack : acks) {
        if (ack.group == firstGroup && (positive ? ack.positive : negative ? ack.negative : ack.confirm)) {
            (this->*ack.handler)(asdu);
            return;
        }
    }
    warnHex(positive   ? "Unknown group in 0x28:"
            : negative ? "Unknown group in 0x29:"
                       : "Unknown group in 0x2C:",
        bytes, layout::FirstGroup);
}

// The conditions are tested one after another, not as alternatives: some look at the RII and
// others at the entry, so a single acknowledgement may give more than one signal.
void IEC103MessageDispatcher::handleDeviceControlAck(const GenericAsdu& asdu, const QByteArray& bytes)
{
    const quint8 firstEntry = asdu.items.first().entry;
    if (asdu.cot == cot::GenericWriteNegative) {
        // The group is reported as -1, which no data byte from 0 to 255 can be, so the receiver
        // can tell a refusal from the number of the newly active group.
        if (asdu.rii == rii::ActiveSettingGroupDownload)
            emit activeSettingGroupDownloadReady(-1);
        if (firstEntry == entry::Reset)
            emit actionResetReady(false);
        if (firstEntry == entry::FactoryReset)
            emit actionFactoryResetReady(false);
        return;
    }
    // Greater than, not equal: the offset counts from 0, so a frame of exactly that many bytes
    // ends just before the data byte. Signals that carry or depend on the byte are held back if it
    // is absent.
    const bool hasDataByte = bytes.size() > layout::FirstDataByte;
    const quint8 dataByte = ByteReader::u8OrZero(bytes, layout::FirstDataByte);
    if (asdu.rii == rii::SettingGroupCheck)
        handleSettingGroupCheckAck(bytes);
    if (asdu.rii == rii::ActiveSettingGroupDownload && hasDataByte)
        emit activeSettingGroupDownloadReady(dataByte);
    if (asdu.rii == rii::PulseFreeze && hasDataByte && dataByte == 1)
        emit pulseFreezed();
    if (firstEntry == entry::Reset)
        emit actionResetReady(true);
    if (firstEntry == entry::FactoryReset)
        emit actionFactoryResetReady(true);
    if (firstEntry == entry::DeviceLanguage)
        emit deviceLanguageReady();
}

void IEC103MessageDispatcher::handleSettingGroupCheckAck(const QByteArray& asdu)
{
    if (asdu.size() <= layout::FirstDataByte)
        return;
    const quint8 given = ByteReader::u8OrZero(asdu, layout::FirstDataByte);
    // The device repeats the group it was given. Only a match lets the download go on by way of
    // the signal; a different number, say 2 where 1 is expected, is logged and no signal is sent.
    if (given == m_expectedSettingGroup) {
        emit settingGroupCheckReady(given);
        return;
    }
    warnAt(QStringLiteral("Setting group check error, expected group: %1 , given group: %2")
               .arg(int(m_expectedSettingGroup))
               .arg(int(given)),
        asdu, layout::FirstDataByte);
}

void IEC103MessageDispatcher::handleSettingDownloadAck(const GenericAsdu& asdu)
{
    // The acknowledgement itself does not say which setting group was written, so the expected one
    // is sent. It has to stay unchanged until both the acknowledgement and the confirmation have
    // come. The check and the write report through different signals.
    if (asdu.cot == cot::GenericWrite)
        emit settingDownloadReady(m_expectedSettingGroup, true);
    else if (asdu.cot == cot::GenericWriteNegative)
        emit settingDownloadReady(m_expectedSettingGroup, false);
    else if (asdu.cot == cot::GenericWriteConfirm)
        emit settingDownloadCheckReady(m_expectedSettingGroup);
}

void IEC103MessageDispatcher::handleBoControlAck(const GenericAsdu& asdu)
{
    if (!asdu.valid || asdu.items.isEmpty())
        return;
    if (asdu.cot == cot::GenericWrite)
        emit boControlReady(true);
    else if (asdu.cot == cot::GenericWriteNegative)
        emit boControlReady(false);
}

void IEC103MessageDispatcher::handleYaBanToggleAck(const GenericAsdu& asdu)
{
    if (!asdu.valid || asdu.items.isEmpty())
        return;
    // Taken from the first item, so that the receiver knows which switch the answer is for;
    // further items are not looked at.
    const uchar id = asdu.items.first().entry;
    if (asdu.cot == cot::GenericWrite)
        emit yaBanToggleReady(id, true);
    else if (asdu.cot == cot::GenericWriteNegative)
        emit yaBanToggleReady(id, false);
}

void IEC103MessageDispatcher::handleKaiRuNameDownloadAck(const GenericAsdu& asdu)
{
    // Three outcomes on two signals: accepted and refused share the one with the flag, while the
    // confirmation has its own, so the receiver can tell the check from the write.
    if (asdu.cot == cot::GenericWrite)
        emit deviceKaiRuNameDownloadReady(true);
    else if (asdu.cot == cot::GenericWriteNegative)
        emit deviceKaiRuNameDownloadReady(false);
    else if (asdu.cot == cot::GenericWriteConfirm)
        emit deviceKaiRuNameDownloadCheckReady();
}

// --- Spontaneous, cyclic and interrogation data ------------------------------------------------------

void IEC103MessageDispatcher::handleSpontaneousValues(const GenericAsdu& asdu, const QByteArray& bytes)
{
    if (!asdu.valid || asdu.items.isEmpty()) {
        warnHex("Invalid asdu, hex:", bytes, faultPosition(asdu));
        return;
    }
    // One ASDU may mix states and measured values, so its items are sorted into two pairs of
    // lists. Both are reserved for all items, as the split is not known beforehand.
    ItemLists yaoXin, yaoCe;
    for (ItemLists* lists : { &yaoXin, &yaoCe }) {
        lists->indexes.reserve(asdu.items.size());
        lists->values.reserve(asdu.items.size());
    }
    for (const GenericDataItem& item : asdu.items) {
        ItemLists* lists
            = item.group == group::YaoXinValues ? &yaoXin : (item.group == group::YaoCeValues ? &yaoCe : nullptr);
        // Items of other groups are left out without a warning and do not disturb the rest.
        if (!lists)
            continue;
        lists->indexes.append(sharedDecimalText(item.entry));
        // The measured values are computed with; the binary-input states are read as they are shown.
        lists->values.append(itemValueText(item, lists == &yaoCe));
    }
    // Both signals go out even when one pair is empty: a frame with only binary inputs still
    // causes yaoCeValuesReady with empty lists, and receivers must accept that.
    emit yaoXinValuesReady(yaoXin.indexes, yaoXin.values);
    emit yaoCeValuesReady(yaoCe.indexes, yaoCe.values);
}

// --- Read responses ----------------------------------------------------------------------------------

void IEC103MessageDispatcher::handleReadResponse(const GenericAsdu& asdu, const QByteArray& bytes)
{
    // The first item speaks for the whole frame: its group and KOD choose the signal, and the
    // other items are put into the same lists without comparing theirs.
    const quint8 firstGroup = asdu.items.first().group;
    const ListReply* reply = nullptr;
    switch (findListReply(firstGroup, asdu.rii, asdu.items.first().kod, &reply)) {
    case ListLookup::Found: {
        ItemLists lists;
        if (readItemLists(asdu, bytes, lists, reply->exact))
            emitListReply(this, *reply, lists);
        return;
    }
    case ListLookup::NoSuchKod:
        warnNoSuchKod(bytes);
        return;
    // Both results go on to the switch by group. Settings gets there through its rows for Value
    // and Range, Device control and reports because no row fits them.
    case ListLookup::OwnHandler:
    case ListLookup::NotListed:
        break;
    }
    switch (firstGroup) {
    case group::DeviceControl:
        handleActiveSettingGroupResponse(asdu, bytes);
        return;
    case group::Settings:
        handleSettingResponse(asdu, bytes);
        return;
    case group::Reports:
        // Reports is also the group of the digital channel names, which the table has already
        // taken by their RII. An answer with any further RII is dropped here.
        if (asdu.rii == rii::ReportRead)
            handleReportResponse(asdu);
        return;
    default:
        warnHex("Unknown group in 0x2A:", bytes, layout::FirstGroup);
        return;
    }
}

void IEC103MessageDispatcher::handleActiveSettingGroupResponse(const GenericAsdu& asdu, const QByteArray& bytes)
{
    ItemLists lists;
    if (!readItemLists(asdu, bytes, lists))
        return;
    // Only the first value counts. toInt gives 0 for text that is not a whole number, so the
    // receiver may see 0 without the device having sent it.
    if (asdu.items.first().kod == kod::Value)
        emit activeSettingGroupReady(lists.values.first().toInt());
    else
        warnNoSuchKod(bytes);
}

void IEC103MessageDispatcher::handleSettingResponse(const GenericAsdu& asdu, const QByteArray& bytes)
{
    // A range holds three numbers per entry and needs lists of its own. The table lets only Value
    // and Range through to this method, so all that follows is for values.
    if (asdu.items.first().kod == kod::Range) {
        handleSettingRangeResponse(asdu, bytes);
        return;
    }
    ItemLists lists;
    if (!readItemLists(asdu, bytes, lists))
        return;
    // The size in bytes of the unsigned values, sent once for the whole answer. With several
    // unsigned items the last one sets it: sizes 2 and then 4 give 4. Without any it stays 2.
    uchar widthForUInt = 2;
    QStringList exact;
    exact.reserve(asdu.items.size());
    for (const GenericDataItem& item : asdu.items) {
        if (item.kod == kod::Value && item.gddType == gdd::Unsigned)
            widthForUInt = item.gddSize;
        // One text for each item, in the order of lists.values, so the same position gives the
        // text to show and the text to compute with.
        exact.append(formatGddExactValue(item));
    }
    emit settingValueReady(m_expectedSettingGroup, lists.indexes, lists.values, widthForUInt, exact);
}

void IEC103MessageDispatcher::handleSettingRangeResponse(const GenericAsdu& asdu, const QByteArray& bytes)
{
    // Each range text is "min, max, step" (the elements joined by ", "); the step is not passed on.
    // A malformed item is left out together with its entry number, so that indexes, mins and maxs
    // stay paired and the receiver can join them to the settings by entry. The exact lists hold the
    // same ends with each float as the exact text of its four bytes.
    QStringList indexes, mins, maxs, exactMins, exactMaxs;
    for (QStringList* list : { &indexes, &mins, &maxs, &exactMins, &exactMaxs })
        list->reserve(asdu.items.size());
    int position = layout::GenericHeaderSize;
    for (const GenericDataItem& item : asdu.items) {
        // The start of this item in the frame, kept for the warning. The running position is moved
        // on at once, before any continue can skip it: after the header, an item takes its own
        // header plus its data bytes.
        const int itemPosition = position;
        position += layout::GenericItemHeaderSize + item.byteCount();
        // Three elements without a comma of their own split into themselves, each after the first
        // keeping the blank of the joint; anything else is split as its whole text.
        if (item.gddNumber == 3) {
            const QString min = formatGddElement(item, 0);
            const QString max = formatGddElement(item, 1);
            const QString step = formatGddElement(item, 2);
            const QLatin1Char comma(',');
            // A comma inside an element, such as a decimal comma in a text, would make the joined
            // text split into more than three parts. Such an item is left to the general way
            // below, which then refuses it.
            if (!min.contains(comma) && !max.contains(comma) && !step.contains(comma)) {
                const QStringList exact = formatGddExactValue(item).split(QStringLiteral(", "));
                indexes.append(sharedDecimalText(item.entry));
                mins.append(min);
                maxs.append(QLatin1Char(' ') + max);
                // value() falls back to the text for display if the exact text has fewer parts
                // than expected, so all five lists grow by one together.
                exactMins.append(exact.value(0, min));
                exactMaxs.append(exact.value(1, max));
                continue;
            }
        }
        const QString text = formatGddValue(item);
        const QStringList parts = text.split(QLatin1Char(','));
        // The test is on the parts of the text, not on the number of elements: a single text
        // "0,100,5" is accepted and gives the minimum "0" and the maximum "100".
        if (parts.size() != 3) {
            warnAt(QStringLiteral("Invalid entry (skipped): \"%1\"").arg(text), bytes, itemPosition);
            continue;
        }
        // Only a float's text differs between the two, and no float text holds a comma: the exact
        // text splits into the same three parts.
        const QStringList exact = formatGddExactValue(item).split(QLatin1Char(','));
        indexes.append(sharedDecimalText(item.entry));
        mins.append(parts.at(0));
        maxs.append(parts.at(1));
        exactMins.append(exact.size() == 3 ? exact.at(0) : parts.at(0));
        exactMaxs.append(exact.size() == 3 ? exact.at(1) : parts.at(1));
    }
    emit settingRangeReady(m_expectedSettingGroup, indexes, mins, maxs, exactMins, exactMaxs);
}

void IEC103MessageDispatcher::handleReportResponse(const GenericAsdu& asdu)
{
    if (asdu.items.isEmpty()) {
        if (asdu.cot == cot::GenericRead && asdu.rii == rii::ReportRead)
            emit reportReady(m_reportType, {}, {}, {}, {}, {}, {}, {});
        return;
    }

    if (asdu.cot == cot::GenericWriteNegative) {
        emit reportClearAllReady(false);
    } else if (asdu.cot == cot::GenericRead) {
        // Seven parallel lists, where position i in each describes the same report. An item is
        // checked completely before the first append, so a skipped one leaves no gap in any list.
        QStringList nameIdx, status, absoluteTime, relativeTime, phases, values, units;
        for (QStringList* list : { &nameIdx, &status, &absoluteTime, &relativeTime, &phases, &values, &units })
            list->reserve(asdu.items.size());
        auto skip = [](int n, const QString& why) {
            qWarning().noquote() << QStringLiteral("Report item %1 is not a report (skipped): %2").arg(n).arg(why);
        };
        int n = 0;
        for (const GenericDataItem& item : asdu.items) {
            // Counts from 1 and includes skipped items, so the number in a warning is the item's
            // place in the frame and not in the lists.
            ++n;
            // A report element is read field by field, to the same lists its text would give.
            if (item.gddType == gdd::ReportItem && item.gddNumber == 1 && item.gddSize == layout::ReportItemSize) {
                ReportFields f;
                if (!decodeReportFields(item.bytes(), item.byteCount(), f)) {
                    skip(n, QStringLiteral("no valid date and time"));
                    continue;
                }
                // The text form of this item would fall into seven parts and be refused below, so
                // it is refused here as well, and both ways agree.
                if (f.unit.contains(QLatin1Char(','))) {
                    skip(n, QStringLiteral("a comma in its unit"));
                    continue;
                }
                nameIdx.append(sharedDecimalText(item.entry));
                status.append(f.raised ? QStringLiteral("1") : QStringLiteral("0"));
                absoluteTime.append(f.stamp);
                // Milliseconds become seconds: 1234 gives 1.234. The detour through float repeats
                // the rounding of the text way, which reads the seconds with toFloat.
                relativeTime.append(significantText(double(float(f.relativeMs / 1000.0))));
                phases.append(f.phase);
                values.append(significantText(double(reportValue(f))));
                units.append(f.unit);
                continue;
            }
            // "time,flag,phase,value,unit,relative seconds"; anything else is not a report line.
            const QString text = formatGddValue(item);
            const QStringList parts = text.split(QLatin1Char(','));
            if (parts.size() != 6) {
                skip(n, QStringLiteral("\"%1\"").arg(text));
                continue;
            }
            bool exact = false;
            const QDateTime stamp = parseLocalStamp(parts.at(0), &exact);
            if (!stamp.isValid()) {
                skip(n, QStringLiteral("\"%1\"").arg(text));
                continue;
            }
            // toFloat gives 0 for text that is not a number. The item then stays in the lists with
            // 0, as only the number of parts and the time stamp decide whether it is skipped.
            const float value = parts.at(3).toFloat();
            const float relative = parts.at(5).toFloat();
            nameIdx.append(sharedDecimalText(item.entry));
            // Reduced to two states: only the exact text "1" counts as raised, and anything else
            // becomes "0".
            status.append(parts.at(1) == QLatin1String("1") ? QStringLiteral("1") : QStringLiteral("0"));
            absoluteTime.append(exact ? parts.at(0) : localStampText(stamp));
            relativeTime.append(significantText(double(relative)));
            phases.append(parts.at(2));
            values.append(significantText(double(value)));
            units.append(parts.at(4));
        }
        emit reportReady(m_reportType, nameIdx, status, absoluteTime, relativeTime, phases, values, units);
    } else if (asdu.cot == cot::GenericWriteConfirm) {
        // The entry confirmed here is remembered as the report type and sent with each reportReady
        // that follows. The confirmation therefore has to come before the answer to the read, or
        // the reports would go out under the previous type.
        if (asdu.rii == rii::ReportCheckPage) {
            m_reportType = asdu.items.first().entry;
            emit reportCheckPageReady();
        }
        if (asdu.rii == rii::ReportClearAll)
            emit reportClearAllReady(true);
    }
}

// --- Disturbance data --------------------------------------------------------------------------------

void IEC103MessageDispatcher::handleFaultRecordList(const QByteArray& asdu)
{
    // No records is a proper answer, so empty lists are sent and the receiver can finish. A frame
    // that announces records but has no room for even one is logged instead, without a signal.
    if (asdu.size() <= layout::VsqOffset || ByteReader::u8OrZero(asdu, layout::VsqOffset) == 0) {
        emit faultRecordListReady(QStringList(), QStringList());
        return;
    }
    if (asdu.size() < layout::DisturbanceListHeader + layout::DisturbanceListEntry) {
        warnAt(QStringLiteral("Invalid data size for fault list parsing."), asdu, asdu.size());
        return;
    }
    using namespace layout::dlist;
    const int count = ByteReader::u8OrZero(asdu, layout::VsqOffset);
    QStringList fans, datetimes;
    for (int k = 0; k < count; ++k) {
        const int p = layout::DisturbanceListHeader + layout::DisturbanceListEntry * k;
        // The announced count is not relied on: the loop ends at the first entry that does not fit
        // completely, and the entries before it are still delivered.
        if (p + layout::DisturbanceListEntry > asdu.size())
            break;
        // The field holds the seconds as well: 45678 means 45 s and 678 ms. It can hold up to
        // 65535, so 60000 and above would give second 60 or more, which the check of the time
        // refuses.
        const int ms = ByteReader::u16OrZero(asdu, p + Milliseconds);
        const QDate date(BaseYear + ByteReader::u8OrZero(asdu, p + Year), ByteReader::u8OrZero(asdu, p + Month),
            ByteReader::u8OrZero(asdu, p + Day));
        const int hour = ByteReader::u8OrZero(asdu, p + Hour);
        const int minute = ByteReader::u8OrZero(asdu, p + Minute);
        // An entry with an impossible date or time is no record: over TCP it is what a list that
        // announces more entries than it carries takes in from the replies behind it.
        if (!date.isValid() || !QTime::isValid(hour, minute, ms / 1000, ms % 1000)) {
            warnAt(QStringLiteral("Fault record entry %1 is not a valid record (skipped).").arg(k + 1), asdu, p);
            continue;
        }
        // Both lists grow together and only for valid entries, so their positions match each other
        // but not necessarily the entry numbers in the frame.
        fans.append(decimalText(ByteReader::u16OrZero(asdu, p + Fan)));
        datetimes.append(localStampText(date, QTime(hour, minute, ms / 1000, ms % 1000)));
    }
    emit faultRecordListReady(fans, datetimes);
}

void IEC103MessageDispatcher::handleFaultRecordSelection(const QByteArray& asdu)
{
    using namespace layout::dready;
    // One check covers all the fields read below, so nothing is sent for a frame that lacks part
    // of them.
    if (asdu.size() < MinSize) {
        warnAt(QStringLiteral("Invalid data length for SelectFaultRecord."), asdu, asdu.size());
        return;
    }
    emit faultRecordSelectionReady(ByteReader::u8OrZero(asdu, Tov), ByteReader::u16OrZero(asdu, Fan),
        ByteReader::u16OrZero(asdu, Nof), ByteReader::u8OrZero(asdu, Noc), ByteReader::u16OrZero(asdu, Noe),
        ByteReader::u16OrZero(asdu, Interval), ByteReader::u8OrZero(asdu, Hour), ByteReader::u8OrZero(asdu, Minute),
        ByteReader::u16OrZero(asdu, Milliseconds));
}

void IEC103MessageDispatcher::handleAnalogChannelReady(const QByteArray& asdu)
{
    ByteReader r(asdu, layout::ChannelReadyFloats);
    float fFull1 = 0, fFull2 = 0, factor = 0;
    // The floats lie one behind the other, and || stops at the first that cannot be read, so the
    // position in the warning is where the data ran out.
    if (!r.readFloat(fFull1) || !r.readFloat(fFull2) || !r.readFloat(factor)) {
        warnAt(QStringLiteral("Data too short for analog channel value parsing."), asdu, r.position());
        return;
    }
    float cc2 = 0;
    // The receiver gets the reciprocal: a factor of 4 gives 0.25. A zero factor gives 0 and a
    // warning, and the signal is still sent. The position is 4 less because the reader already
    // stands behind the float in question.
    if (factor == 0.0f)
        warnAt(QStringLiteral("cc2 is zero, division by zero avoided."), asdu, r.position() - 4);
    else
        cc2 = 1.0f / factor;
    emit faultRecordAnalogChannelValueRequestReady(fFull1, fFull2, cc2);
}

void IEC103MessageDispatcher::handleDigitalChannelTags(const QByteArray& asdu)
{
    // Within one transfer the tag frames come as: original states, changed tags, end of tags.
    const int step = m_tagStep % 3;
    // Advanced before any check, so a frame that is refused still uses up its turn and the next
    // one is read as the following step. After the end of tags the value is 3, which the remainder
    // turns into 0 again.
    m_tagStep = step + 1;
    if (asdu.size() < layout::TagsFirst) {
        warnAt(QStringLiteral("Data too short for digital channel parsing"), asdu, asdu.size());
        return;
    }
    const int count = ByteReader::u8OrZero(asdu, layout::TagsCount);
    // A frame cut short (over serial it arrives as it is) must not give states of 0 for the entries it
    // lacks: the whole frame is refused, and the upload waiting for it ends without a file.
    const int needed = layout::TagsFirst + layout::TagEntry * count;
    // The end of tags is left out of this test because no entries are read from it, only the fact
    // that it came.
    if (step < 2 && asdu.size() < needed) {
        warnAt(QStringLiteral("Tag frame too short for its %1 entries, expected size: %2").arg(count).arg(needed), asdu,
            asdu.size());
        return;
    }
    // The step alone decides how the frame is read; the frame's type is not looked at here. Tags
    // and the end of transmission both arrive through this method, so their order is what gives
    // them meaning.
    if (step == 0) {
        QStringList originalStates;
        for (int k = 0; k < count; ++k)
            originalStates.append(
                decimalText(ByteReader::u8OrZero(asdu, layout::TagsFirst + layout::TagEntry * k + layout::tag::State)));
        emit faultRecordDigitalChannelOriginalValueReady(originalStates);
    } else if (step == 1) {
        // Position i in the three lists describes one change: where in the record it happened, on
        // which channel, and the new state.
        QStringList waveIds, digitalIds, newStates;
        for (int k = 0; k < count; ++k) {
            const int q = layout::TagsFirst + layout::TagEntry * k;
            waveIds.append(decimalText(ByteReader::u16OrZero(asdu, q + layout::tag::Position)));
            digitalIds.append(decimalText(ByteReader::u8OrZero(asdu, q + layout::tag::Channel)));
            newStates.append(decimalText(ByteReader::u8OrZero(asdu, q + layout::tag::State)));
        }
        emit faultRecordDigitalChannelModifiedValueReady(waveIds, digitalIds, newStates);
    } else {
        emit faultRecordDigitalChannelValueReady();
    }
}

void IEC103MessageDispatcher::handleAnalogChannelValues(const QByteArray& asdu)
{
    // Reached both for frames with values and for the end of a channel. The order byte tells them
    // apart, so it must be there before anything else is read.
    if (asdu.size() <= layout::OrderType) {
        warnAt(QStringLiteral("Data too short for expected analog values, expected size: %1")
                   .arg(layout::DisturbanceValuesHeader),
            asdu, asdu.size());
        return;
    }
    const quint8 order = ByteReader::u8OrZero(asdu, layout::OrderType);
    if (order == too::EndOfChannel) {
        emit faultRecordAnalogChannelValueReady();
        return;
    }
    if (order != AnalogValuesMarker) {
        warnAt(QStringLiteral("Unknown analog channel message type: ") + hexByteLower(order), asdu, layout::OrderType);
        return;
    }
    // If the frame ends before the count field, 0 is used and the size test below measures it
    // against the bare header. A complete frame with a count of 0 passes and sends an empty list.
    const int count = asdu.size() >= layout::DisturbanceValuesCount + 2
        ? ByteReader::u16OrZero(asdu, layout::DisturbanceValuesCount)
        : 0;
    // Two bytes for each value: 100 values need the header and 200 bytes more. The largest count,
    // 65535, gives 131070 bytes, which an int holds easily.
    const int expected = layout::DisturbanceValuesHeader + 2 * count;
    if (asdu.size() < expected) {
        warnAt(QStringLiteral("Data too short for expected analog values, expected size: %1").arg(expected), asdu,
            asdu.size());
        return;
    }
    ByteReader r(asdu, layout::DisturbanceValuesHeader);
    QStringList values;
    values.reserve(count);
    for (int i = 0; i < count; ++i) {
        qint16 v = 0;
        // The result need not be tested, as the size check above has made sure that all the
        // announced values are present.
        r.readI16(v);
        values.append(sharedDecimalText(v));
    }
    // Sent once for each frame with only that frame's values. Joining them into a channel is up to
    // the receiver, until faultRecordAnalogChannelValueReady marks its end.
    emit faultRecordAnalogChannelNewArrivedValueReady(values);
}
