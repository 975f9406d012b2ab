#include "protocol/iec103messagedispatcher.h"

#include "protocol/bytereader.h"
#include "protocol/bytetext.h"
#include "protocol/gddvalue.h"
#include "protocol/genericasdu.h"
#include "protocol/iec103constants.h"

#include <QDebug>
#include <QLoggingCategory>
#include <QPointer>

using namespace iec103;

namespace {

Q_LOGGING_CATEGORY(lcAsdu, "torv.protocol.asdu")

const QString kDateTimeFormat = QStringLiteral("yyyy/MM/dd hh:mm:ss.zzz");

// Byte i of the ASDU, or 0 past its end.
quint8 byteAt(const QByteArray& bytes, int i)
{
    return i >= 0 && i < bytes.size() ? quint8(bytes.at(i)) : 0;
}

quint16 wordAt(const QByteArray& bytes, int i)
{
    return quint16(byteAt(bytes, i) | (byteAt(bytes, i + 1) << 8));
}

QString hexByteLower(quint8 b)
{
    return QStringLiteral("0x%1").arg(b, 2, 16, QLatin1Char('0'));
}

void warnHex(const char* what, const QByteArray& bytes)
{
    qWarning().noquote() << what << bytesToHexText(bytes);
}

struct ItemLists
{
    QStringList indexes;
    QStringList values;
};

// The entries and value texts of every item, or false (and the warning) for an invalid or item-less ASDU.
bool readItemLists(const GenericAsdu& asdu, const QByteArray& bytes, ItemLists& lists)
{
    if (!asdu.valid || asdu.items.isEmpty()) {
        warnHex("Invalid asdu, hex:", bytes);
        return false;
    }
    lists.indexes.reserve(asdu.items.size());
    lists.values.reserve(asdu.items.size());
    for (const GenericDataItem& item : asdu.items) {
        lists.indexes.append(decimalText(item.entry));
        lists.values.append(formatGddValue(item));
    }
    return true;
}

// The report time "yyyy/MM/dd hh:mm:ss.zzz" as a local date-time. The exact shape that the report
// decoder writes is read field by field (and is then its own formatted text: *exact set); anything else
// goes through the general parser.
QDateTime parseReportTime(const QString& text, bool* exact)
{
    static const char shape[] = "dddd/dd/dd dd:dd:dd.ddd";
    bool strict = text.size() == int(sizeof shape) - 1;
    for (int i = 0; strict && i < text.size(); ++i) {
        const QChar c = text.at(i);
        strict = shape[i] == 'd' ? (c >= QLatin1Char('0') && c <= QLatin1Char('9')) : c == QLatin1Char(shape[i]);
    }
    *exact = strict;
    if (!strict)
        return QDateTime::fromString(text, kDateTimeFormat);
    auto number = [&text](int from, int count) {
        int v = 0;
        for (int i = from; i < from + count; ++i)
            v = v * 10 + text.at(i).unicode() - '0';
        return v;
    };
    const QDate date(number(0, 4), number(5, 2), number(8, 2));
    const QTime time(number(11, 2), number(14, 2), number(17, 2), number(20, 3));
    // A valid date with an impossible time would otherwise stand for midnight of that day.
    if (!time.isValid())
        return QDateTime();
    return QDateTime(date, time, Qt::LocalTime);
}

void warnNoSuchKod()
{
    qWarning() << "No such kod.";
}

} // namespace

IEC103MessageDispatcher::IEC103MessageDispatcher(QObject* parent)
    : QObject(parent)
{
}

IEC103MessageDispatcher::~IEC103MessageDispatcher() = default;

void IEC103MessageDispatcher::resetConnectionState()
{
    m_streamBuffer.clear();
    m_needed = 0;
    resetTransferState();
}

void IEC103MessageDispatcher::resetTransferState()
{
    m_tagStep = 0;
}

void IEC103MessageDispatcher::processData(const QByteArray& data, bool singleFrame)
{
    if (singleFrame) {
        processAsdu(data);
        return;
    }
    const QList<QByteArray> frames = splitFrames(data);
    // A receiver may delete the dispatcher (with deleteLater, as it should, or at once): stop then.
    const QPointer<IEC103MessageDispatcher> alive(this);
    for (const QByteArray& frame : frames) {
        processAsdu(frame);
        if (!alive)
            return;
    }
}

// Length of the whole ASDU at the front of the stream buffer (from offset), 0 while more bytes are needed
// (m_needed then says how many), or -1 when the frame has no length of its own and takes the rest.
int IEC103MessageDispatcher::completeFrameLength(int offset)
{
    const int available = m_streamBuffer.size() - offset;
    const auto* b = reinterpret_cast<const quint8*>(m_streamBuffer.constData()) + offset;
    auto needMore = [this](int count) {
        m_needed = count;
        return 0;
    };

    // ASDU 23 is cut by its own length (6 bytes plus 10 per entry, VSQ holding the count), so an empty
    // list of 6 bytes is complete at once.
    if (available >= 1 && b[0] == typ::DisturbanceList) {
        if (available < 2)
            return needMore(2);
        const int length = layout::DisturbanceListHeader + layout::DisturbanceListEntry * b[1];
        return available < length ? needMore(length) : length;
    }
    if (available == 0)
        return needMore(1);
    if (available < layout::GenericHeaderSize)
        return needMore(layout::GenericHeaderSize);

    if (b[0] == typ::GenericData && b[1] == VsqSingle) {
        const int ngd = b[7];
        qint64 pos = layout::GenericHeaderSize;
        for (int i = 0; i < ngd; ++i) {
            if (pos + layout::GenericItemHeaderSize > available)
                return needMore(int(pos + layout::GenericItemHeaderSize));
            pos += layout::GenericItemHeaderSize + qint64(b[pos + 4]) * b[pos + 5];
        }
        return pos > available ? needMore(int(pos)) : int(pos);
    }
    if (b[0] == typ::DisturbanceValues && b[1] == VsqSingle) {
        if (available < layout::DisturbanceValuesCount + 2)
            return needMore(layout::DisturbanceValuesCount + 2);
        const int count = b[layout::DisturbanceValuesCount] | (b[layout::DisturbanceValuesCount + 1] << 8);
        const int length = layout::DisturbanceValuesHeader + 2 * count;
        return available < length ? needMore(length) : length;
    }
    return -1;
}

QList<QByteArray> IEC103MessageDispatcher::splitFrames(const QByteArray& data)
{
    QList<QByteArray> frames;
    m_streamBuffer.append(data);
    int offset = 0;
    while (m_needed <= m_streamBuffer.size() - offset) {
        const int length = completeFrameLength(offset);
        if (length == 0)
            break;
        m_needed = 0;
        if (length < 0) {
            frames.append(m_streamBuffer.mid(offset));
            offset = m_streamBuffer.size();
            break;
        }
        frames.append(m_streamBuffer.mid(offset, length));
        offset += length;
    }
    if (offset >= m_streamBuffer.size())
        m_streamBuffer.clear();
    else if (offset > 0)
        m_streamBuffer.remove(0, offset);
    return frames;
}

void IEC103MessageDispatcher::processAsdu(const QByteArray& asdu)
{
    if (asdu.size() < layout::MinProcessable) {
        warnHex("Frame too short to process:", asdu);
        return;
    }
    const quint8 type = byteAt(asdu, 0);
    if (type == typ::Identification) {
        handleDeviceInfo(asdu);
        return;
    }
    const quint8 addr = byteAt(asdu, layout::AddrOffset);
    if (addr != m_deviceAddress) {
        qWarning().noquote() << QStringLiteral("Unexpected addr: 0x%1, expected: 0x%2")
                                    .arg(addr, 2, 16, QLatin1Char('0'))
                                    .arg(m_deviceAddress, 2, 16, QLatin1Char('0'));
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
        if (asdu.size() > layout::OrderType) {
            if (byteAt(asdu, layout::OrderType) == too::EndOfTags)
                handleDigitalChannelTags(asdu);
            else if (byteAt(asdu, layout::OrderType) == too::EndOfChannel)
                handleAnalogChannelValues(asdu);
        }
        break;
    default:
        qWarning().noquote() << "Unknown frame type:" << hexByteLower(type) << "Frame:" << bytesToHexText(asdu);
        break;
    }
}

void IEC103MessageDispatcher::routeGenericData(const QByteArray& bytes)
{
    const GenericAsdu asdu = parseGenericAsdu(bytes);
    if (!asdu.valid) {
        warnHex("Invalid ASDU:", bytes);
        return;
    }
    if (lcAsdu().isDebugEnabled())
        qCDebug(lcAsdu).noquote() << "ASDU:" << genericAsduValuesText(asdu);

    const bool hasItems = !asdu.items.isEmpty();
    const quint8 firstGroup = hasItems ? asdu.items.first().group : 0;
    const quint8 firstEntry = hasItems ? asdu.items.first().entry : 0;
    const bool hasDataByte = bytes.size() > layout::FirstDataByte;
    const quint8 dataByte = byteAt(bytes, layout::FirstDataByte);

    switch (asdu.cot) {
    case cot::Spontaneous:
    case cot::Cyclic:
    case cot::GeneralInterrogation:
        handleSpontaneousValues(asdu, bytes);
        return;

    case cot::GenericWrite:
        if (!hasItems)
            return;
        switch (firstGroup) {
        case group::DeviceControl:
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
            return;
        case group::SettingDownload:
        case group::Settings:
            handleSettingDownloadAck(asdu);
            return;
        case group::BoControl:
            handleBoControlAck(asdu);
            return;
        case group::YaBan:
            handleYaBanToggleAck(asdu);
            return;
        case group::KaiRuNames:
            handleKaiRuNameDownloadAck(asdu);
            return;
        default:
            warnHex("Unknown group in 0x28:", bytes);
            return;
        }

    case cot::GenericWriteNegative:
        if (!hasItems)
            return;
        switch (firstGroup) {
        case group::DeviceControl:
            if (asdu.rii == rii::ActiveSettingGroupDownload)
                emit activeSettingGroupDownloadReady(-1);
            if (firstEntry == entry::Reset)
                emit actionResetReady(false);
            if (firstEntry == entry::FactoryReset)
                emit actionFactoryResetReady(false);
            return;
        case group::Settings:
            handleSettingDownloadAck(asdu);
            return;
        case group::BoControl:
            handleBoControlAck(asdu);
            return;
        case group::YaBan:
            handleYaBanToggleAck(asdu);
            return;
        case group::Reports:
            handleReportResponse(asdu);
            return;
        case group::KaiRuNames:
            handleKaiRuNameDownloadAck(asdu);
            return;
        default:
            warnHex("Unknown group in 0x29:", bytes);
            return;
        }

    case cot::GenericRead:
        if (!hasItems && asdu.valid && asdu.rii == rii::DfrDigitalNames) {
            // A fault record without status channels: the read of their names has no items.
            emit faultRecordDigitalChannelNameReady(QStringList());
            return;
        }
        if (!hasItems) {
            handleProtectResponse(asdu, bytes);
            handleYaoCeResponse(asdu, bytes);
            handleReportResponse(asdu);
            return;
        }
        if (firstGroup >= group::ReportNamesFirst && firstGroup <= group::ReportNamesLast) {
            handleReportNameResponse(asdu, bytes);
            return;
        }
        switch (firstGroup) {
        case group::DeviceControl:
            handleActiveSettingGroupResponse(asdu, bytes);
            return;
        case group::Settings:
            handleSettingResponse(asdu, bytes);
            return;
        case group::ProtectDesc:
            emit protectDescReady();
            return;
        case group::AlarmDesc:
            emit alarmDescReady();
            return;
        case group::ProtectValues:
            handleProtectResponse(asdu, bytes);
            return;
        case group::PulseValues:
            handlePulseValueResponse(asdu, bytes);
            return;
        case group::YaBan:
            handleYaBanResponse(asdu, bytes);
            return;
        case group::DfrAnalogNames:
            handleFaultRecordAnalogChannelNameResponse(asdu, bytes);
            return;
        case group::Reports:
            if (asdu.rii == rii::ReportRead)
                handleReportResponse(asdu);
            else if (asdu.rii == rii::DfrDigitalNames)
                handleFaultRecordDigitalChannelNameResponse(asdu, bytes);
            return;
        case group::KaiRuNames:
            handleKaiRuNameResponse(asdu, bytes);
            return;
        case group::YaoCeTemplate:
            handleYaoCeResponse(asdu, bytes);
            return;
        case group::YaoXinTemplate:
            handleYaoXinNameResponse(asdu, bytes);
            return;
        case group::YaoKongTemplate:
            handleYaoKongNameResponse(asdu, bytes);
            return;
        case group::PulseTemplate:
            handlePulseResponse(asdu, bytes);
            return;
        default:
            warnHex("Unknown group in 0x2A:", bytes);
            return;
        }

    case cot::GenericReadInvalid:
        if (hasItems && firstGroup == group::DeviceControl)
            handleActiveSettingGroupResponse(asdu, bytes);
        return;

    case cot::GenericWriteConfirm:
        if (!hasItems)
            return;
        switch (firstGroup) {
        case group::SettingDownload:
        case group::Settings:
            handleSettingDownloadAck(asdu);
            return;
        case group::Reports:
            handleReportResponse(asdu);
            return;
        case group::KaiRuNames:
            handleKaiRuNameDownloadAck(asdu);
            return;
        default:
            warnHex("Unknown group in 0x2C:", bytes);
            return;
        }

    default:
        qWarning().noquote() << "Unknown COT:" << hexByteLower(asdu.cot) << "Frame:" << bytesToHexText(bytes);
        return;
    }
}

// --- Identification ----------------------------------------------------------------------------------

void IEC103MessageDispatcher::handleDeviceInfo(const QByteArray& asdu)
{
    const int size = asdu.size();
    if (size < 19)
        return;

    if (size == 19) {
        emit deviceInfoReady(gb2312ToText(asdu.mid(7, 5)), gb2312ToText(asdu.mid(12, 5)), wordAt(asdu, 17), -1, -1);
        return;
    }

    if (byteAt(asdu, 2) == cot::Identification) {
        // Fields of a length byte L (counting itself and the type byte), a type byte and L - 2 data bytes.
        int pos = 7;
        auto nextField = [&asdu, &pos](QByteArray& out) {
            ByteReader r(asdu, pos);
            quint8 length = 0;
            if (!r.readU8(length) || length < 2 || !r.skip(1) || !r.readBytes(length - 2, out))
                return false;
            pos = r.position();
            return true;
        };
        QByteArray name, version, crc, algo, lang;
        if (!nextField(name) || !nextField(version) || !nextField(crc))
            return;
        int comtradeAlgo = -1;
        int devLang = -1;
        if (nextField(algo)) {
            comtradeAlgo = int(bytesToUInt32LE(algo));
            if (nextField(lang))
                devLang = int(bytesToUInt32LE(lang));
        }
        emit deviceInfoReady(gb2312ToText(name), gb2312ToText(version), bytesToUInt32LE(crc), comtradeAlgo, devLang);
        return;
    }

    QString name = gb2312ToText(asdu.mid(7, 6));
    if (size >= 21 && size <= 25)
        name += QLatin1Char('-') + gb2312ToText(asdu.mid(20));
    emit deviceInfoReady(name, gb2312ToText(asdu.mid(13, 5)), wordAt(asdu, 18), -1, -1);
}

// --- Write acknowledgements and confirmations --------------------------------------------------------

void IEC103MessageDispatcher::handleSettingGroupCheckAck(const QByteArray& asdu)
{
    if (asdu.size() <= layout::FirstDataByte)
        return;
    const quint8 given = byteAt(asdu, layout::FirstDataByte);
    if (given == m_expectedSettingGroup) {
        emit settingGroupCheckReady(given);
        return;
    }
    qWarning() << "Setting group check error, expected group:" << int(m_expectedSettingGroup)
               << ", given group:" << int(given);
}

void IEC103MessageDispatcher::handleSettingDownloadAck(const GenericAsdu& asdu)
{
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
    const uchar id = asdu.items.first().entry;
    if (asdu.cot == cot::GenericWrite)
        emit yaBanToggleReady(id, true);
    else if (asdu.cot == cot::GenericWriteNegative)
        emit yaBanToggleReady(id, false);
}

void IEC103MessageDispatcher::handleKaiRuNameDownloadAck(const GenericAsdu& asdu)
{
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
        warnHex("Invalid asdu, hex:", bytes);
        return;
    }
    ItemLists yaoXin, yaoCe;
    for (const GenericDataItem& item : asdu.items) {
        ItemLists* lists
            = item.group == group::YaoXinValues ? &yaoXin : (item.group == group::YaoCeValues ? &yaoCe : nullptr);
        if (!lists)
            continue;
        lists->indexes.append(decimalText(item.entry));
        lists->values.append(formatGddValue(item));
    }
    emit yaoXinValuesReady(yaoXin.indexes, yaoXin.values);
    emit yaoCeValuesReady(yaoCe.indexes, yaoCe.values);
}

// --- Read responses ----------------------------------------------------------------------------------

void IEC103MessageDispatcher::handleYaoCeResponse(const GenericAsdu& asdu, const QByteArray& bytes)
{
    if (asdu.items.isEmpty() && asdu.cot == cot::GenericRead && asdu.rii == rii::YaoCeName)
        emit yaoCeNameReady(QStringList());
    ItemLists lists;
    if (!readItemLists(asdu, bytes, lists))
        return;
    switch (asdu.items.first().kod) {
    case kod::Name:
        emit yaoCeNameReady(lists.values);
        break;
    case kod::Factor:
        emit yaoCeFactorReady(lists.values);
        break;
    case kod::Unit:
        emit yaoCeUnitReady(lists.values);
        break;
    default:
        warnNoSuchKod();
        break;
    }
}

void IEC103MessageDispatcher::handleYaoXinNameResponse(const GenericAsdu& asdu, const QByteArray& bytes)
{
    ItemLists lists;
    if (!readItemLists(asdu, bytes, lists))
        return;
    if (asdu.items.first().kod == kod::Name)
        emit yaoXinNameReady(lists.values);
    else
        warnNoSuchKod();
}

void IEC103MessageDispatcher::handleYaoKongNameResponse(const GenericAsdu& asdu, const QByteArray& bytes)
{
    ItemLists lists;
    if (!readItemLists(asdu, bytes, lists))
        return;
    if (asdu.items.first().kod == kod::Name)
        emit yaoKongNameReady(lists.indexes, lists.values);
    else
        warnNoSuchKod();
}

void IEC103MessageDispatcher::handlePulseResponse(const GenericAsdu& asdu, const QByteArray& bytes)
{
    ItemLists lists;
    if (!readItemLists(asdu, bytes, lists))
        return;
    switch (asdu.items.first().kod) {
    case kod::Name:
        emit pulseNameReady(lists.values);
        break;
    case kod::Factor:
        emit pulseFactorReady(lists.values);
        break;
    case kod::Unit:
        emit pulseUnitReady(lists.values);
        break;
    default:
        warnNoSuchKod();
        break;
    }
}

void IEC103MessageDispatcher::handleReportNameResponse(const GenericAsdu& asdu, const QByteArray& bytes)
{
    ItemLists lists;
    if (!readItemLists(asdu, bytes, lists))
        return;
    if (asdu.items.first().kod == kod::Name)
        emit reportNameReady(lists.values);
    else
        warnNoSuchKod();
}

void IEC103MessageDispatcher::handleProtectResponse(const GenericAsdu& asdu, const QByteArray& bytes)
{
    if (asdu.items.isEmpty() && asdu.cot == cot::GenericRead && asdu.rii == rii::Values)
        emit protectNameReady(QStringList(), QStringList());
    ItemLists lists;
    if (!readItemLists(asdu, bytes, lists))
        return;
    switch (asdu.items.first().kod) {
    case kod::Value:
        emit protectValueReady(lists.indexes, lists.values);
        break;
    case kod::Angle:
        emit protectAngleReady(lists.indexes, lists.values);
        break;
    case kod::Factor:
        emit protectFactorReady(lists.indexes, lists.values);
        break;
    case kod::Unit:
        emit protectUnitReady(lists.indexes, lists.values);
        break;
    case kod::Name:
        emit protectNameReady(lists.indexes, lists.values);
        break;
    default:
        warnNoSuchKod();
        break;
    }
}

void IEC103MessageDispatcher::handlePulseValueResponse(const GenericAsdu& asdu, const QByteArray& bytes)
{
    ItemLists lists;
    if (!readItemLists(asdu, bytes, lists))
        return;
    emit pulseValueReady(lists.indexes, lists.values);
}

void IEC103MessageDispatcher::handleYaBanResponse(const GenericAsdu& asdu, const QByteArray& bytes)
{
    ItemLists lists;
    if (!readItemLists(asdu, bytes, lists))
        return;
    switch (asdu.items.first().kod) {
    case kod::Value:
        emit yaBanValueReady(lists.indexes, lists.values);
        break;
    case kod::Name:
        emit yaBanNameReady(lists.indexes, lists.values);
        break;
    default:
        warnNoSuchKod();
        break;
    }
}

void IEC103MessageDispatcher::handleKaiRuNameResponse(const GenericAsdu& asdu, const QByteArray& bytes)
{
    ItemLists lists;
    if (!readItemLists(asdu, bytes, lists))
        return;
    if (asdu.items.first().kod == kod::Name)
        emit deviceKaiRuNameReady(lists.indexes, lists.values);
    else
        warnNoSuchKod();
}

void IEC103MessageDispatcher::handleActiveSettingGroupResponse(const GenericAsdu& asdu, const QByteArray& bytes)
{
    ItemLists lists;
    if (!readItemLists(asdu, bytes, lists))
        return;
    if (asdu.items.first().kod == kod::Value)
        emit activeSettingGroupReady(lists.values.first().toInt());
    else
        warnNoSuchKod();
}

void IEC103MessageDispatcher::handleSettingResponse(const GenericAsdu& asdu, const QByteArray& bytes)
{
    ItemLists lists;
    if (!readItemLists(asdu, bytes, lists))
        return;
    const uchar settingGroup = m_expectedSettingGroup;
    switch (asdu.items.first().kod) {
    case kod::Name:
        emit settingNameReady(settingGroup, lists.indexes, lists.values);
        break;
    case kod::Unit:
        emit settingUnitReady(settingGroup, lists.indexes, lists.values);
        break;
    case kod::Precision:
        emit settingPrecisionReady(settingGroup, lists.indexes, lists.values);
        break;
    case kod::Value: {
        uchar widthForUInt = 2;
        for (const GenericDataItem& item : asdu.items) {
            if (item.kod == kod::Value && item.gddType == gdd::Unsigned)
                widthForUInt = item.gddSize;
        }
        emit settingValueReady(settingGroup, lists.indexes, lists.values, widthForUInt);
        break;
    }
    case kod::Range: {
        // Each range text is "min, max, step" (the elements joined by ", "); the step is not passed on.
        QStringList mins, maxs;
        for (const QString& text : qAsConst(lists.values)) {
            const QStringList parts = text.split(QLatin1Char(','));
            if (parts.size() != 3) {
                qWarning() << "Invalid entry (skipped):" << text;
                continue;
            }
            mins.append(parts.at(0));
            maxs.append(parts.at(1));
        }
        emit settingRangeReady(settingGroup, lists.indexes, mins, maxs);
        break;
    }
    default:
        warnNoSuchKod();
        break;
    }
}

void IEC103MessageDispatcher::handleFaultRecordAnalogChannelNameResponse(
    const GenericAsdu& asdu, const QByteArray& bytes)
{
    ItemLists lists;
    if (!readItemLists(asdu, bytes, lists))
        return;
    if (asdu.items.first().kod == kod::Name)
        emit faultRecordAnalogChannelNameReady(lists.values);
    else
        warnNoSuchKod();
}

void IEC103MessageDispatcher::handleFaultRecordDigitalChannelNameResponse(
    const GenericAsdu& asdu, const QByteArray& bytes)
{
    ItemLists lists;
    if (!readItemLists(asdu, bytes, lists))
        return;
    if (asdu.items.first().kod == kod::Name)
        emit faultRecordDigitalChannelNameReady(lists.values);
    else
        warnNoSuchKod();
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
        QStringList nameIdx, status, absoluteTime, relativeTime, phases, values, units;
        for (const GenericDataItem& item : asdu.items) {
            // "time,flag,phase,value,unit,relative seconds"; anything else is not a report line.
            const QStringList parts = formatGddValue(item).split(QLatin1Char(','));
            if (parts.size() != 6)
                continue;
            bool exact = false;
            const QDateTime stamp = parseReportTime(parts.at(0), &exact);
            if (!stamp.isValid())
                continue;
            const float value = parts.at(3).toFloat();
            const float relative = parts.at(5).toFloat();
            nameIdx.append(decimalText(item.entry));
            status.append(parts.at(1) == QLatin1String("1") ? QStringLiteral("1") : QStringLiteral("0"));
            absoluteTime.append(exact ? parts.at(0) : stamp.toString(kDateTimeFormat));
            relativeTime.append(QString::number(double(relative), 'g', 6));
            phases.append(parts.at(2));
            values.append(QString::number(double(value), 'g', 6));
            units.append(parts.at(4));
        }
        emit reportReady(m_reportType, nameIdx, status, absoluteTime, relativeTime, phases, values, units);
    } else if (asdu.cot == cot::GenericWriteConfirm) {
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
    if (asdu.size() < 2 || byteAt(asdu, 1) == 0) {
        emit faultRecordListReady(QStringList(), QStringList());
        return;
    }
    if (asdu.size() < layout::DisturbanceListHeader + layout::DisturbanceListEntry) {
        qWarning() << "Invalid data size for fault list parsing.";
        return;
    }
    const int count = byteAt(asdu, 1);
    QStringList fans, datetimes;
    for (int k = 0; k < count; ++k) {
        const int p = layout::DisturbanceListHeader + layout::DisturbanceListEntry * k;
        if (p + layout::DisturbanceListEntry > asdu.size())
            break;
        const int ms = wordAt(asdu, p + 3);
        const QDate date(2000 + byteAt(asdu, p + 9), byteAt(asdu, p + 8), byteAt(asdu, p + 7));
        const int hour = byteAt(asdu, p + 6);
        const int minute = byteAt(asdu, p + 5);
        fans.append(decimalText(wordAt(asdu, p)));
        if (date.isValid() && QTime::isValid(hour, minute, ms / 1000, ms % 1000))
            datetimes.append(
                QDateTime(date, QTime(hour, minute, ms / 1000, ms % 1000), Qt::LocalTime).toString(kDateTimeFormat));
        else
            datetimes.append(QString());
    }
    emit faultRecordListReady(fans, datetimes);
}

void IEC103MessageDispatcher::handleFaultRecordSelection(const QByteArray& asdu)
{
    if (asdu.size() < 21) {
        qWarning() << "Invalid data length for SelectFaultRecord.";
        return;
    }
    emit faultRecordSelectionReady(byteAt(asdu, 7), wordAt(asdu, 8), wordAt(asdu, 10), byteAt(asdu, 12),
        wordAt(asdu, 13), wordAt(asdu, 15), byteAt(asdu, 20), byteAt(asdu, 19), wordAt(asdu, 17));
}

void IEC103MessageDispatcher::handleAnalogChannelReady(const QByteArray& asdu)
{
    ByteReader r(asdu, 11);
    float fFull1 = 0, fFull2 = 0, factor = 0;
    if (!r.readFloat(fFull1) || !r.readFloat(fFull2) || !r.readFloat(factor)) {
        qWarning() << "Data too short for analog channel value parsing.";
        return;
    }
    float cc2 = 0;
    if (factor == 0.0f)
        qWarning() << "cc2 is zero, division by zero avoided.";
    else
        cc2 = 1.0f / factor;
    emit faultRecordAnalogChannelValueRequestReady(fFull1, fFull2, cc2);
}

void IEC103MessageDispatcher::handleDigitalChannelTags(const QByteArray& asdu)
{
    // Within one transfer the tag frames come as: original states, changed tags, end of tags.
    const int step = m_tagStep % 3;
    m_tagStep = step + 1;
    if (asdu.size() < layout::TagsFirst) {
        qWarning() << "Data too short for digital channel parsing";
        return;
    }
    const int count = byteAt(asdu, layout::TagsCount);
    if (step == 0) {
        QStringList originalStates;
        for (int k = 0; k < count; ++k)
            originalStates.append(decimalText(byteAt(asdu, layout::TagsFirst + layout::TagEntry * k + 4)));
        emit faultRecordDigitalChannelOriginalValueReady(originalStates);
    } else if (step == 1) {
        QStringList waveIds, digitalIds, newStates;
        for (int k = 0; k < count; ++k) {
            const int q = layout::TagsFirst + layout::TagEntry * k;
            waveIds.append(decimalText(wordAt(asdu, q)));
            digitalIds.append(decimalText(byteAt(asdu, q + 3)));
            newStates.append(decimalText(byteAt(asdu, q + 4)));
        }
        emit faultRecordDigitalChannelModifiedValueReady(waveIds, digitalIds, newStates);
    } else {
        emit faultRecordDigitalChannelValueReady();
    }
}

void IEC103MessageDispatcher::handleAnalogChannelValues(const QByteArray& asdu)
{
    if (asdu.size() <= layout::OrderType) {
        qWarning() << "Data too short for expected analog values, expected size:" << layout::DisturbanceValuesHeader;
        return;
    }
    const quint8 order = byteAt(asdu, layout::OrderType);
    if (order == too::EndOfChannel) {
        emit faultRecordAnalogChannelValueReady();
        return;
    }
    if (order != AnalogValuesMarker) {
        qWarning().noquote() << "Unknown analog channel message type:" << hexByteLower(order);
        return;
    }
    const int count
        = asdu.size() >= layout::DisturbanceValuesCount + 2 ? wordAt(asdu, layout::DisturbanceValuesCount) : 0;
    const int expected = layout::DisturbanceValuesHeader + 2 * count;
    if (asdu.size() < expected) {
        qWarning() << "Data too short for expected analog values, expected size:" << expected;
        return;
    }
    ByteReader r(asdu, layout::DisturbanceValuesHeader);
    QStringList values;
    values.reserve(count);
    for (int i = 0; i < count; ++i) {
        qint16 v = 0;
        r.readI16(v);
        values.append(decimalText(v));
    }
    emit faultRecordAnalogChannelNewArrivedValueReady(values);
}
