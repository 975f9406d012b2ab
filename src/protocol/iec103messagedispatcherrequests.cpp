// The request builders of IEC103MessageDispatcher: each returns one bare ASDU with the device address in
// byte 3 and sends nothing.

#include "protocol/bytetext.h"
#include "protocol/genericasdu.h"
#include "protocol/iec103constants.h"
#include "protocol/iec103messagedispatcher.h"
#include "protocol/languages.h"

#include <QDebug>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <cstring>

using namespace iec103;

namespace {

// ASDU 21 generic read: TYP VSQ COT ADDR FUN INF RII NOG, then one GIN and its KOD.
QByteArray genericRead(quint8 infNumber, quint8 riiValue, quint8 groupNumber, quint8 entryNumber, quint8 kodValue)
{
    // The 0x01 in byte 3 only holds the place of the address; stamped() puts the real one in. The
    // RII sits in byte 6, the GIN in bytes 8 and 9 and the KOD in byte 10, the last, and stamped()
    // reads the pending read back from these places, so the layout and stamped() must change
    // together.
    const char bytes[] = { char(typ::GenericCommand), char(VsqSingle), char(cot::GenericRead), 0x01, char(FunGeneric),
        char(infNumber), char(riiValue), 0x01, char(groupNumber), char(entryNumber), char(kodValue) };
    // The size is given because the array has no terminating zero and may hold zero bytes, at
    // which a plain C string would end.
    return QByteArray(bytes, sizeof bytes);
}

// One request asks for a single KOD of a whole group. Names, units and factors of the same group
// are therefore separate reads, each with the RII its builder picks.
QByteArray readGroup(quint8 riiValue, quint8 groupNumber, quint8 kodValue)
{
    return genericRead(inf::ReadGroup, riiValue, groupNumber, entry::None, kodValue);
}

// ASDU 10 generic write of one data set: KOD actual value, one element of one byte.
QByteArray genericWrite(
    quint8 infNumber, quint8 riiValue, quint8 groupNumber, quint8 entryNumber, quint8 gddType, quint8 value)
{
    // Fifteen bytes: after the KOD come the data type, the size 1, the number 1 and the value
    // byte. A wider value does not fit this layout; the setting and name writes go through
    // checkedWrite instead.
    const char bytes[] = { char(typ::GenericData), char(VsqSingle), char(cot::GenericWrite), 0x01, char(FunGeneric),
        char(infNumber), char(riiValue), 0x01, char(groupNumber), char(entryNumber), char(kod::Value), char(gddType),
        0x01, 0x01, char(value) };
    return QByteArray(bytes, sizeof bytes);
}

// The ASDU 10 of a write that the device first checks (INF 249) and then executes (INF 250), with
// its NGD; the caller adds the data sets.
GenericAsdu checkedWrite(quint8 address, bool check, int dataSets)
{
    GenericAsdu asdu;
    asdu.typ = typ::GenericData;
    asdu.vsq = VsqSingle;
    asdu.cot = cot::GenericWrite;
    asdu.addr = address;
    asdu.fun = FunGeneric;
    // INF and RII change together, so for the same data sets the check frame and the execute frame
    // differ in just these two bytes.
    asdu.inf = check ? inf::WriteWithConfirm : inf::WriteWithExecute;
    asdu.rii = check ? rii::WriteCheck : rii::WriteExecute;
    // The count must already be 255 or less: 256 would wrap to 0 here. Both callers refuse longer
    // lists before they call.
    asdu.ngd = quint8(dataSets);
    return asdu;
}

// ASDU 24 order / ASDU 25 acknowledgement: TOO, TOV, FAN (low byte first), ACC.
QByteArray disturbanceOrder(quint8 typeId, quint8 order, ushort fan, quint8 acc)
{
    // The same eleven-byte length as a generic read, but with another meaning from byte 6 on. FAN
    // 300 (0x012C) with ACC 2 ends the frame in 2C 01 02.
    const char bytes[] = { char(typeId), char(VsqSingle), char(cot::DisturbanceData), 0x01, char(FunGeneric),
        char(inf::None), char(order), char(TovInstantaneous), char(fan & 0xFF), char(fan >> 8), char(acc) };
    return QByteArray(bytes, sizeof bytes);
}

} // namespace

// Not a pure helper, although const: a generic read passing through here is noted in the mutable
// m_pendingReads. Build a read only when it is about to be sent, or a later answer without items
// may be credited to a read the device never got. The size test comes first so that at() stays
// inside the array; writes and disturbance orders have another TYP and are not noted.
QByteArray IEC103MessageDispatcher::stamped(const QByteArray& request) const
{
    // Every generic read built is taken for one that goes out: an answer without items tells which
    // read it answers by its RII alone.
    if (request.size() > layout::FirstKod && quint8(request.at(0)) == typ::GenericCommand)
        notePendingRead(
            quint8(request.at(6)), quint8(request.at(layout::FirstGroup)), quint8(request.at(layout::FirstKod)));
    return withDeviceAddress(m_deviceAddress, request);
}

// The setting reads carry the fixed group number of the settings and not the group asked for, so
// the frame itself cannot show a mix-up. This comparison with the group last given to
// settingGroupCheckRequest is what catches it.
bool IEC103MessageDispatcher::settingGroupMatches(uchar group) const
{
    if (group == m_expectedSettingGroup)
        return true;
    qWarning() << "Invalid setting group:" << int(group) << ", expected group:" << int(m_expectedSettingGroup);
    return false;
}

QByteArray IEC103MessageDispatcher::deviceInfoRequest() const
{
    const char bytes[] = { char(typ::GeneralCommand), char(VsqSingle), char(cot::Identification), 0x01,
        char(FunGeneric), char(inf::Identification), char(DcoIdentification), char(rii::None) };
    return stamped(QByteArray(bytes, sizeof bytes));
}

QByteArray IEC103MessageDispatcher::timeSyncRequest() const
{
    return timeSyncRequest(QDateTime::currentDateTime());
}

QByteArray IEC103MessageDispatcher::timeSyncRequest(const QDateTime& localTime) const
{
    // Date and time are taken as the object shows them, without a change of time zone, so the
    // caller passes the wall-clock time the device is to have.
    const QDate date = localTime.date();
    const QTime time = localTime.time();
    // Seconds and milliseconds travel as one count within the minute. It is at most 59999, which
    // fits two bytes; 12.345 s gives 12345 (0x3039), sent as 39 30.
    const int ms = time.second() * 1000 + time.msec();
    // The % of a negative number is negative in C++, hence the added 256 and the second %: 2024
    // gives 24, and 1999 gives -1, then 255.
    const int year = ((date.year() - 2000) % 256 + 256) % 256;
    const char bytes[] = { char(typ::TimeSync), char(VsqSingle), char(cot::TimeSync), 0x01, char(FunGeneric),
        char(inf::None), char(ms & 0xFF), char(ms >> 8), char(time.minute()), char(time.hour()), char(date.day()),
        char(date.month()), char(year) };
    return stamped(QByteArray(bytes, sizeof bytes));
}

QByteArray IEC103MessageDispatcher::actionResetRequest() const
{
    // Reset and factory reset share one RII and differ in the entry number alone, so an
    // acknowledgement cannot be told apart by its RII.
    return stamped(genericWrite(
        inf::WriteWithExecute, rii::DeviceAction, group::DeviceControl, entry::Reset, gdd::Unsigned, 0x01));
}

QByteArray IEC103MessageDispatcher::actionFactoryResetRequest() const
{
    return stamped(genericWrite(
        inf::WriteWithExecute, rii::DeviceAction, group::DeviceControl, entry::FactoryReset, gdd::Unsigned, 0x01));
}

QByteArray IEC103MessageDispatcher::deviceLanguageRequest(const QString& language) const
{
    // The device takes 0x01 for exactly "English" and 0x02 for exactly "Russian"; any other text, in
    // other letter case or empty, gives 0x00 (Chinese), not the table's fallback.
    const quint8 code = Languages::find(language).value_or(Languages::Chinese);
    return stamped(genericWrite(
        inf::WriteWithExecute, rii::None, group::DeviceControl, entry::DeviceLanguage, gdd::Unsigned, code));
}

QByteArray IEC103MessageDispatcher::generalInterrogationRequest() const
{
    const char bytes[] = { char(typ::GeneralInterrogation), char(VsqSingle), char(cot::GeneralInterrogation), 0x01,
        char(FunGeneric), char(inf::None), char(GiScanNumber) };
    return stamped(QByteArray(bytes, sizeof bytes));
}

QByteArray IEC103MessageDispatcher::protectDescRequest() const
{
    return stamped(readGroup(rii::None, group::ProtectDesc, kod::Name));
}

QByteArray IEC103MessageDispatcher::alarmDescRequest() const
{
    return stamped(readGroup(rii::Desc, group::AlarmDesc, kod::Name));
}

QByteArray IEC103MessageDispatcher::yaoCeNameRequest() const
{
    return stamped(readGroup(rii::YaoCeName, group::YaoCeTemplate, kod::Name));
}

QByteArray IEC103MessageDispatcher::yaoCeFactorRequest() const
{
    // Several template reads share rii::None. An answer with items is matched by RII and group,
    // but one without items goes to the oldest pending read of its RII: if this read and then the
    // unit read are waiting, the first empty answer counts for the factors. Send such reads in the
    // order they were built.
    return stamped(readGroup(rii::None, group::YaoCeTemplate, kod::Factor));
}

QByteArray IEC103MessageDispatcher::yaoCeUnitRequest() const
{
    return stamped(readGroup(rii::None, group::YaoCeTemplate, kod::Unit));
}

QByteArray IEC103MessageDispatcher::yaoXinNameRequest() const
{
    return stamped(readGroup(rii::None, group::YaoXinTemplate, kod::Name));
}

QByteArray IEC103MessageDispatcher::yaoKongNameRequest() const
{
    return stamped(readGroup(rii::None, group::YaoKongTemplate, kod::Name));
}

QByteArray IEC103MessageDispatcher::pulseNameRequest() const
{
    return stamped(readGroup(rii::None, group::PulseTemplate, kod::Name));
}

QByteArray IEC103MessageDispatcher::pulseFactorRequest() const
{
    return stamped(readGroup(rii::None, group::PulseTemplate, kod::Factor));
}

QByteArray IEC103MessageDispatcher::pulseUnitRequest() const
{
    return stamped(readGroup(rii::None, group::PulseTemplate, kod::Unit));
}

QByteArray IEC103MessageDispatcher::reportNameRequest(uchar group) const
{
    return stamped(readGroup(rii::None, group, kod::Name));
}

QByteArray IEC103MessageDispatcher::protectNameRequest() const
{
    // The five protection reads have both RII and group in common and differ only in the KOD, so
    // pending reads among them are settled by age, oldest first.
    return stamped(readGroup(rii::Values, group::ProtectValues, kod::Name));
}

QByteArray IEC103MessageDispatcher::protectUnitRequest() const
{
    return stamped(readGroup(rii::Values, group::ProtectValues, kod::Unit));
}

QByteArray IEC103MessageDispatcher::protectFactorRequest() const
{
    return stamped(readGroup(rii::Values, group::ProtectValues, kod::Factor));
}

QByteArray IEC103MessageDispatcher::protectValueRequest() const
{
    return stamped(readGroup(rii::Values, group::ProtectValues, kod::Value));
}

QByteArray IEC103MessageDispatcher::protectAngleRequest() const
{
    return stamped(readGroup(rii::Values, group::ProtectValues, kod::Angle));
}

QByteArray IEC103MessageDispatcher::pulseValueRequest() const
{
    return stamped(readGroup(rii::Values, group::PulseValues, kod::Value));
}

QByteArray IEC103MessageDispatcher::pulseFreezeRequest() const
{
    // Freeze and unfreeze write the same entry, with 0x01 and 0x00. Their separate RIIs name the
    // action without a look at the value.
    return stamped(genericWrite(
        inf::WriteWithExecute, rii::PulseFreeze, group::DeviceControl, entry::PulseFreeze, gdd::Unsigned, 0x01));
}

QByteArray IEC103MessageDispatcher::pulseUnfreezeRequest() const
{
    return stamped(genericWrite(
        inf::WriteWithExecute, rii::PulseUnfreeze, group::DeviceControl, entry::PulseFreeze, gdd::Unsigned, 0x00));
}

QByteArray IEC103MessageDispatcher::yaBanNameRequest() const
{
    return stamped(readGroup(rii::YaBanName, group::YaBan, kod::Name));
}

QByteArray IEC103MessageDispatcher::yaBanValueRequest() const
{
    return stamped(readGroup(rii::Values, group::YaBan, kod::Value));
}

QByteArray IEC103MessageDispatcher::yaBanToggleRequest(uchar entry, uchar value) const
{
    // The value goes out unchecked as a double point, where the standard has 1 for off and 2 for
    // on; the caller passes that code and not a 0/1 flag.
    return stamped(genericWrite(inf::WriteWithExecute, rii::YaBanToggle, group::YaBan, entry, gdd::DoublePoint, value));
}

QByteArray IEC103MessageDispatcher::boControlRequest(uchar entry, uchar value) const
{
    return stamped(
        genericWrite(inf::WriteWithExecute, rii::BoControl, group::BoControl, entry, gdd::DoublePoint, value));
}

QByteArray IEC103MessageDispatcher::reportCheckPageRequest(uchar type, uchar page) const
{
    // The report type travels as the entry number and the page as the value: type 2, page 3 writes
    // 3 to entry 2. reportRequest carries neither, so this write has to go first to say what is
    // read.
    return stamped(
        genericWrite(inf::WriteWithConfirm, rii::ReportCheckPage, group::Reports, type, gdd::Unsigned, page));
}

QByteArray IEC103MessageDispatcher::reportRequest() const
{
    return stamped(genericRead(inf::ReadEntry, rii::ReportRead, group::Reports, entry::None, kod::Name));
}

QByteArray IEC103MessageDispatcher::reportClearAllRequest() const
{
    return stamped(genericWrite(
        inf::WriteWithConfirm, rii::ReportClearAll, group::Reports, entry::ReportClearAll, gdd::DoublePoint, 0x02));
}

QByteArray IEC103MessageDispatcher::deviceKaiRuNameRequest() const
{
    return stamped(readGroup(rii::Desc, group::KaiRuNames, kod::Name));
}

QByteArray IEC103MessageDispatcher::kaiRuNameWriteRequest(const QList<QByteArray>& fields, bool check) const
{
    // first() must not be called on an empty list. The first field's size then serves as the
    // measure for all the others.
    const int field = fields.isEmpty() ? 0 : fields.first().size();
    const bool fits = !fields.isEmpty() && fields.size() <= 255 && field <= 255
        && std::all_of(fields.cbegin(), fields.cend(), [field](const QByteArray& f) { return f.size() == field; });
    if (!fits) {
        qWarning() << "Not building the binary-input names write:" << fields.size() << "names of" << field << "bytes";
        return QByteArray();
    }
    // The address goes in here and stamped() is not used: a write is no generic read, so there is
    // nothing to note as pending.
    GenericAsdu asdu = checkedWrite(m_deviceAddress, check, fields.size());
    asdu.items.reserve(fields.size());
    for (int i = 0; i < fields.size(); ++i) {
        GenericDataItem item;
        item.group = group::KaiRuNames;
        // Entry numbers follow the list position, so leaving a name out would move all later names
        // to other inputs. With at most 255 fields, i + 1 never overflows the byte.
        item.entry = quint8(i + 1);
        item.kod = kod::Name;
        item.gddType = gdd::Text;
        item.gddSize = quint8(field);
        item.gddNumber = 1;
        item.data = fields.at(i);
        asdu.items.append(item);
    }
    asdu.valid = true;
    return serializeGenericAsdu(asdu);
}

QByteArray IEC103MessageDispatcher::activeSettingGroupRequest() const
{
    // Unlike the group reads, this one names a single entry, so it calls genericRead directly.
    return stamped(genericRead(
        inf::ReadGroup, rii::ActiveSettingGroup, group::DeviceControl, entry::ActiveSettingGroup, kod::Value));
}

QByteArray IEC103MessageDispatcher::activeSettingGroupDownloadRequest(uchar group) const
{
    // The parameter does not hide the namespace of the same name: before :: the compiler looks
    // only for namespaces, types and templates. The last argument is the parameter, the new active
    // group.
    return stamped(genericWrite(inf::WriteWithExecute, rii::ActiveSettingGroupDownload, group::DeviceControl,
        entry::ActiveSettingGroup, gdd::Unsigned, group));
}

QByteArray IEC103MessageDispatcher::settingGroupCheckRequest(uchar group)
{
    // Stored when the request is built, not when the device acknowledges it. After a check for
    // group 3, settingValueRequest(2) at once returns an empty array.
    m_expectedSettingGroup = group;
    return stamped(genericWrite(inf::WriteWithExecute, rii::SettingGroupCheck, group::DeviceControl,
        entry::SettingGroupSelect, gdd::Unsigned, group));
}

bool SettingWriteValue::fitsWrite(quint8 unsignedWidth) const
{
    if (isFloat) {
        // Above this a double rounds to an infinite single, not to the largest finite one.
        const double beyondSingle = std::ldexp(1.0, 128) - std::ldexp(1.0, 103);
        // The largest finite single is 2^128 - 2^104, and this limit lies halfway between it and
        // 2^128. A value exactly on the limit rounds to infinity, hence the strict comparison.
        return !std::isfinite(value) || std::fabs(value) < beyondSingle;
    }
    // NaN and the infinities have no whole number to send. The width limits keep the shift amounts
    // below between 8 and 32 bits.
    if (!std::isfinite(value) || unsignedWidth < 1 || unsignedWidth > 4)
        return false;
    const int bits = 8 * unsignedWidth;
    const double whole = std::trunc(value);
    // The range joins the signed and the unsigned one: width 1 takes -128 to 255. So 200 and -56
    // both pass and both become the byte C8; the sign is not kept in the frame. 255.9 passes as
    // 255.
    return whole >= -std::ldexp(1.0, bits - 1) && whole <= std::ldexp(1.0, bits) - 1;
}

QByteArray IEC103MessageDispatcher::settingWriteRequest(
    const QVector<SettingWriteValue>& values, quint8 unsignedWidth, bool check) const
{
    // The width is tested here too because fitsWrite ignores it for a float, so a list of floats
    // alone would let a wrong width through.
    if (values.isEmpty() || values.size() > 255 || unsignedWidth < 1 || unsignedWidth > 4) {
        qWarning() << "Not building the setting write:" << values.size() << "values of width" << unsignedWidth;
        return QByteArray();
    }
    // All values are checked before anything is built: one that does not fit drops the whole
    // write, so the device never gets a partial list.
    for (const SettingWriteValue& v : values) {
        // Cut to the width a value would reach the device as another number.
        if (!v.fitsWrite(unsignedWidth)) {
            qWarning().noquote() << QStringLiteral("Not building the setting write: entry %1 cannot carry %2")
                                        .arg(v.entry)
                                        .arg(v.value, 0, 'g', 17);
            return QByteArray();
        }
    }
    GenericAsdu asdu = checkedWrite(m_deviceAddress, check, values.size());
    asdu.items.reserve(values.size());
    for (const SettingWriteValue& v : values) {
        GenericDataItem item;
        item.group = group::Settings;
        item.entry = v.entry;
        item.kod = kod::Value;
        item.gddNumber = 1;
        char word[4];
        if (v.isFloat) {
            const float f = float(v.value);
            quint32 bits = 0;
            // Copying the bits avoids reading a float through an integer pointer, which C++ leaves
            // undefined. 0.1 becomes 0x3DCCCCCD and goes out as CD CC CC 3D on any host.
            std::memcpy(&bits, &f, sizeof bits);
            qToLittleEndian<quint32>(bits, word);
            item.gddType = gdd::Float;
            item.gddSize = 4;
        } else {
            // The low bytes of the whole number, which fitsWrite bounded to the width: a negative one
            // stays in two's complement.
            const double whole = std::trunc(v.value);
            // Converting a negative double straight to an unsigned type is undefined, so it goes
            // through qint32; a value above 2147483647 would not fit qint32, so it goes direct. -2
            // gives 0xFFFFFFFE, which width 2 sends as FE FF.
            const quint32 bits = whole < 0 ? quint32(qint32(whole)) : quint32(whole);
            qToLittleEndian<quint32>(bits, word);
            item.gddType = gdd::Unsigned;
            item.gddSize = unsignedWidth;
        }
        // The word is low byte first, so its first gddSize bytes are the low ones. QByteArray
        // copies them, so the local buffer may go.
        item.data = QByteArray(word, item.gddSize);
        asdu.items.append(item);
    }
    asdu.valid = true;
    return serializeGenericAsdu(asdu);
}

QByteArray IEC103MessageDispatcher::settingNameRequest(uchar group) const
{
    // The test comes before stamped(), so a refused read leaves no pending entry that a later
    // answer could settle.
    if (!settingGroupMatches(group))
        return QByteArray();
    return stamped(readGroup(rii::SettingName, group::Settings, kod::Name));
}

QByteArray IEC103MessageDispatcher::settingValueRequest(uchar group) const
{
    if (!settingGroupMatches(group))
        return QByteArray();
    return stamped(readGroup(rii::SettingValue, group::Settings, kod::Value));
}

QByteArray IEC103MessageDispatcher::settingUnitRequest(uchar group) const
{
    if (!settingGroupMatches(group))
        return QByteArray();
    // The unit read uses the RII of the protection and pulse value reads, not one of its own as
    // the other setting reads do. An empty answer is therefore matched by age among all of these.
    return stamped(readGroup(rii::Values, group::Settings, kod::Unit));
}

QByteArray IEC103MessageDispatcher::settingPrecisionRequest(uchar group) const
{
    if (!settingGroupMatches(group))
        return QByteArray();
    return stamped(readGroup(rii::SettingPrecision, group::Settings, kod::Precision));
}

QByteArray IEC103MessageDispatcher::settingRangeRequest(uchar group) const
{
    if (!settingGroupMatches(group))
        return QByteArray();
    return stamped(readGroup(rii::SettingRange, group::Settings, kod::Range));
}

QByteArray IEC103MessageDispatcher::faultRecordAnalogChannelNameRequest() const
{
    return stamped(readGroup(rii::Desc, group::DfrAnalogNames, kod::Name));
}

QByteArray IEC103MessageDispatcher::faultRecordDigitalChannelNameRequest() const
{
    // These names are read from the reports group; the separate RII keeps the answer apart from
    // that of a report name read of the same group.
    return stamped(readGroup(rii::DfrDigitalNames, group::Reports, kod::Name));
}

QByteArray IEC103MessageDispatcher::faultRecordListRequest() const
{
    return stamped(disturbanceOrder(typ::DisturbanceOrder, too::RequestList, 0, 0));
}

QByteArray IEC103MessageDispatcher::faultRecordSelectionRequest(ushort fan)
{
    // A tag step left over from an earlier record must not carry into the new transfer. This is
    // why the two builders that begin a transfer are not const, while the later orders are.
    resetTransferState();
    return stamped(disturbanceOrder(typ::DisturbanceOrder, too::SelectFault, fan, 0));
}

QByteArray IEC103MessageDispatcher::faultRecordDataRequest(ushort fan)
{
    // Restarted again, so that the data of a record can be requested anew without another
    // selection.
    resetTransferState();
    return stamped(disturbanceOrder(typ::DisturbanceOrder, too::RequestData, fan, 0));
}

QByteArray IEC103MessageDispatcher::faultRecordDigitalChannelValueRequest(ushort fan) const
{
    // The tag and channel requests belong to a transfer already under way, so they leave the tag
    // step alone.
    return stamped(disturbanceOrder(typ::DisturbanceOrder, too::RequestTags, fan, 0));
}

QByteArray IEC103MessageDispatcher::faultRecordAnalogChannelValueRequest(ushort fan, uchar acc) const
{
    return stamped(disturbanceOrder(typ::DisturbanceOrder, too::RequestChannel, fan, acc));
}

QByteArray IEC103MessageDispatcher::faultRecordChannelAck(ushort fan, uchar acc) const
{
    // FAN and ACC repeat those of the channel being acknowledged. This is the one order here sent
    // with the acknowledgement type and not the order type.
    return stamped(disturbanceOrder(typ::DisturbanceAck, too::ChannelAck, fan, acc));
}
