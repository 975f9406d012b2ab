#include "protocolfuzzentry.h"

#include "comtrade/core/comtradereader.h"
#include "comtrade/core/comtradewriter.h"
#include "comtrade/core/faultrecordupload.h"
#include "device/deviceconfiguration.h"
#include "device/devicetemplate.h"
#include "device/safefilename.h"
#include "link/connectionmanager.h"
#include "protocol/gddvalue.h"
#include "protocol/genericasdu.h"
#include "protocol/iec103constants.h"
#include "protocol/iec103messagedispatcher.h"
#include "protocol/localstamp.h"
#include "protocol/replywait.h"
#include "support/fuzz/fuzzcheck.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QStringList>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace {

void exerciseCodec(const QByteArray& bytes)
{
    const GenericAsdu asdu = parseGenericAsdu(bytes);
    if (asdu.valid) {
        // Serialising a valid record gives its bytes up to the end of the last item.
        const QByteArray again = serializeGenericAsdu(asdu);
        fuzzCheck(again.size() <= bytes.size());
        fuzzCheck(bytes.startsWith(again));
        fuzzCheck(asdu.items.size() == asdu.ngd);
        const QSet<int> offsets = itemStartOffsets(asdu);
        for (int offset : offsets)
            fuzzCheck(offset >= 8 && offset + 6 <= again.size());
    } else {
        fuzzCheck(asdu.items.size() <= asdu.ngd);
    }
    for (const GenericDataItem& item : asdu.items) {
        fuzzCheck(item.data.size() == item.gddSize * item.gddNumber);
        formatGddValue(item);
    }
    genericAsduToText(asdu);
    genericAsduValuesText(asdu);
}

// Takes the dispatcher's lists as the pages take them: parallel lists paired by position, entries
// read as numbers, report and fault-record times read back with the pages' parser. Aborts where a
// page would index past a list or read a time it cannot show.
class ListConsumers
{
public:
    explicit ListConsumers(IEC103MessageDispatcher& d)
    {
        using D = IEC103MessageDispatcher;
        for (auto signal : { &D::yaoXinValuesReady, &D::yaoCeValuesReady, &D::protectNameReady, &D::protectValueReady,
                 &D::protectAngleReady, &D::protectFactorReady, &D::protectUnitReady, &D::pulseValueReady,
                 &D::yaBanNameReady, &D::yaBanValueReady, &D::yaoKongNameReady, &D::deviceKaiRuNameReady })
            QObject::connect(
                &d, signal, [](const QStringList& indexes, const QStringList& values) { pairs(indexes, values); });
        for (auto signal : { &D::settingNameReady, &D::settingUnitReady, &D::settingPrecisionReady })
            QObject::connect(&d, signal,
                [](uchar, const QStringList& indexes, const QStringList& values) { pairs(indexes, values); });
        QObject::connect(&d, &D::settingValueReady,
            [](uchar, const QStringList& indexes, const QStringList& values, uchar) { pairs(indexes, values); });
        QObject::connect(&d, &D::settingRangeReady,
            [](uchar, const QStringList& indexes, const QStringList& mins, const QStringList& maxs) {
                pairs(indexes, mins);
                fuzzCheck(maxs.size() == indexes.size());
            });
        QObject::connect(&d, &D::reportReady,
            [](uchar, const QStringList& nameIdx, const QStringList& status, const QStringList& absoluteTime,
                const QStringList& relativeTime, const QStringList& phases, const QStringList& values,
                const QStringList& units) {
                for (const QStringList* list : { &status, &absoluteTime, &relativeTime, &phases, &values, &units })
                    fuzzCheck(list->size() == nameIdx.size());
                for (int i = 0; i < nameIdx.size(); ++i) {
                    entry(nameIdx.at(i));
                    fuzzCheck(status.at(i) == QLatin1String("0") || status.at(i) == QLatin1String("1"));
                    bool exact = false;
                    fuzzCheck(parseLocalStamp(absoluteTime.at(i), &exact).isValid() && exact);
                    number(relativeTime.at(i));
                    number(values.at(i));
                }
            });
        QObject::connect(&d, &D::faultRecordListReady, [](const QStringList& fans, const QStringList& datetimes) {
            fuzzCheck(datetimes.size() == fans.size());
            for (int i = 0; i < fans.size(); ++i) {
                bool ok = false;
                fuzzCheck(fans.at(i).toUInt(&ok) <= 0xFFFF && ok);
                // A time that does not exist locally is left empty, which the list shows as such.
                fuzzCheck(datetimes.at(i).isEmpty() || parseLocalStamp(datetimes.at(i)).isValid());
            }
        });
        QObject::connect(&d, &D::faultRecordDigitalChannelModifiedValueReady,
            [](const QStringList& waveIds, const QStringList& digitalIds, const QStringList& newStates) {
                fuzzCheck(digitalIds.size() == waveIds.size() && newStates.size() == waveIds.size());
                for (int i = 0; i < waveIds.size(); ++i) {
                    number(waveIds.at(i));
                    number(digitalIds.at(i));
                }
            });
        QObject::connect(&d, &D::faultRecordAnalogChannelNewArrivedValueReady, [](const QStringList& values) {
            for (const QString& value : values)
                number(value);
        });
    }

private:
    // A GIN entry as the pages key their rows: a decimal 0..255.
    static void entry(const QString& text)
    {
        bool ok = false;
        const uint value = text.toUInt(&ok, 10);
        fuzzCheck(ok && value <= 255);
    }
    static void number(const QString& text)
    {
        bool ok = false;
        text.toDouble(&ok);
        fuzzCheck(ok);
    }
    static void pairs(const QStringList& indexes, const QStringList& values)
    {
        fuzzCheck(values.size() == indexes.size());
        for (const QString& index : indexes)
            entry(index);
    }
};

// The fault-record upload that the record page runs, from the list request on: the first record of
// the list is chosen, and each reply the upload takes sends its next request into a sink. When the
// last payload byte has its top bit set, request number (that byte & 0x3F) does not go out, and the
// upload is ended there as the page ends it: nothing may complete after that. A record the upload
// completes is written as the page writes it and must read back with as many channels, and with
// every value sample when each channel sent them all.
class UploadDriver
{
public:
    UploadDriver(IEC103MessageDispatcher& d, const QByteArray& payload)
        : m_failAt(!payload.isEmpty() && (quint8(payload.back()) & 0x80) ? quint8(payload.back()) & 0x3F : -1)
        , m_upload([this](const QByteArray& request, const char*) {
            m_sent << request;
            return m_sent.size() != m_failAt;
        })
    {
        using U = FaultRecordUpload;
        m_upload.setDispatcher(&d);
        QObject::connect(
            &m_upload, &U::listReady, &m_upload, [this](const QStringList& fans, const QStringList& datetimes) {
                fuzzCheck(fans.size() == datetimes.size() && m_upload.step() == U::Idle);
                if (!fans.isEmpty())
                    m_upload.select(int(fans.first().toUInt(nullptr, 10)), parseLocalStamp(datetimes.first()));
            });
        QObject::connect(
            &m_upload, &U::progress, &m_upload, [](int percent) { fuzzCheck(percent >= 0 && percent <= 100); });
        QObject::connect(&m_upload, &U::completed, &m_upload, [this] {
            fuzzCheck(m_upload.step() == U::Idle && !m_upload.record().analogChannelValues.isEmpty() && !m_ended);
            m_completed = true;
        });
        QObject::connect(&m_upload, &U::sendFailed, &m_upload, [this] {
            m_upload.end();
            fuzzCheck(m_upload.step() == U::Idle);
            m_ended = true;
        });
        QObject::connect(&m_upload, &U::invalidRecording, &m_upload, [this] { fuzzCheck(m_upload.step() == U::Idle); });
        m_upload.requestList();
    }

    void write() const
    {
        if (!m_completed)
            return;
        const FaultRecordData& r = m_upload.record();
        const QByteArray cfg = encodeText(generateCfg(r));
        const QByteArray dat = generateDat(r);
        const QByteArray hdr = encodeText(generateHdr(r));
        ComtradeReader back;
        back.parseHdrData(hdr);
        const bool finite = std::all_of(r.analogChannelFactors.cbegin(), r.analogChannelFactors.cend(),
            [](float factor) { return std::isfinite(factor); });
        if (!back.parseCfgData(cfg)) {
            fuzzCheck(r.analogChannelNames.isEmpty() || !finite);
            return;
        }
        fuzzCheck(back.config().analogChannelCount == r.analogChannelNames.size());
        fuzzCheck(back.config().digitalChannelCount == r.digitalChannelNames.size());
        if (back.parseDatData(dat)) {
            const int samples = r.analogChannelValues.isEmpty() ? 0 : r.analogChannelValues.first().size();
            fuzzCheck(back.samples().size() <= samples);
        }
    }

private:
    const int m_failAt;
    QList<QByteArray> m_sent;
    FaultRecordUpload m_upload;
    bool m_completed = false;
    bool m_ended = false;
};

// The template load's chain of reads, over a connection that sends nowhere: every step awaits its
// reply in the input, and the names follow the descriptions without the pause (no event loop turns
// here). What the device names ends in the template tables; the relay names are paired by index.
class TemplateLoad
{
public:
    explicit TemplateLoad(IEC103MessageDispatcher& d)
    {
        static ConnectionManager manager;
        clearTemplateConfiguration();
        m_configuration.setConnection(&manager, QStringLiteral("fuzz"));
        m_configuration.setDispatcher(&d);
        m_configuration.loadConfiguration(QStringLiteral("FUZZ"), QStringLiteral("1.0"), QStringLiteral("English"));
        for (QTimer* timer : m_configuration.findChildren<QTimer*>()) {
            if (timer->interval() == ReplyWait::ms(DeviceConfiguration::UploadDelayMs))
                timer->stop();
        }
        // The model and version a device reports become the name of the workbook looked for.
        QObject::connect(
            &d, &IEC103MessageDispatcher::deviceInfoReady, [](const QString& model, const QString& version) {
                for (const QString& text : { model, version }) {
                    const QString component = safeFileNameComponent(text);
                    fuzzCheck(!component.isEmpty() && !component.contains(QLatin1Char('/'))
                        && !component.contains(QLatin1Char('\\')) && component != QLatin1String(".."));
                }
                const QString path = DeviceConfiguration::findConfigFile(model, version, QStringLiteral("English"));
                fuzzCheck(path.isEmpty() || isPathInside(path, QCoreApplication::applicationDirPath() + "/xlsx"));
            });
    }

    void check()
    {
        fuzzCheck(G_relayList.size() <= 255);
        for (const QString& read : m_configuration.missingReads())
            fuzzCheck(!read.isEmpty());
        m_configuration.cancelLoad();
    }

private:
    DeviceConfiguration m_configuration;
};

// A read built before the answer, as the pages build theirs: payload byte 15 picks one (or none), so
// that an answer without items finds the read it answers.
void buildPendingRead(IEC103MessageDispatcher& d, const QByteArray& payload)
{
    using D = IEC103MessageDispatcher;
    static const QVector<QByteArray (D::*)() const> reads = { &D::protectDescRequest, &D::alarmDescRequest,
        &D::yaoCeNameRequest, &D::yaoCeFactorRequest, &D::yaoCeUnitRequest, &D::yaoXinNameRequest,
        &D::yaoKongNameRequest, &D::pulseNameRequest, &D::pulseFactorRequest, &D::pulseUnitRequest,
        &D::protectNameRequest, &D::protectUnitRequest, &D::protectFactorRequest, &D::protectValueRequest,
        &D::protectAngleRequest, &D::pulseValueRequest, &D::yaBanNameRequest, &D::yaBanValueRequest, &D::reportRequest,
        &D::deviceKaiRuNameRequest, &D::activeSettingGroupRequest, &D::faultRecordAnalogChannelNameRequest,
        &D::faultRecordDigitalChannelNameRequest };
    if (payload.size() <= 15)
        return;
    const int pick = quint8(payload.at(15)) % (reads.size() + 8);
    if (pick < reads.size())
        (d.*reads.at(pick))();
    else if (pick < reads.size() + 5)
        d.reportNameRequest(quint8(iec103::group::ReportNamesFirst + pick - reads.size()));
    else if (pick < reads.size() + 7)
        (pick == reads.size() + 5 ? d.settingNameRequest(d.expectedSettingGroup())
                                  : d.settingValueRequest(d.expectedSettingGroup()));
}

} // namespace

void protocolFuzzQuietLog()
{
    fuzzQuietLog();
}

int protocolFuzzOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const quint8 flags = data[0];
    const QByteArray payload(reinterpret_cast<const char*>(data + 1), int(size - 1));

    exerciseCodec(payload);

    IEC103MessageDispatcher dispatcher;
    const ListConsumers consumers(dispatcher);
    dispatcher.setDeviceAddress((flags & 0x02) && payload.size() > 3 ? quint8(payload.at(3)) : 1);
    UploadDriver upload(dispatcher, payload);
    TemplateLoad templateLoad(dispatcher);
    if (payload.size() > 14)
        dispatcher.settingGroupCheckRequest(quint8(payload.at(14)));
    buildPendingRead(dispatcher, payload);

    if (flags & 0x01) {
        dispatcher.processData(payload, true);
    } else {
        const int chunk = (flags >> 2) + 1;
        for (int pos = 0; pos < payload.size(); pos += chunk)
            dispatcher.processData(payload.mid(pos, chunk), false);
        dispatcher.resetConnectionState();
    }
    upload.write();
    templateLoad.check();
    return 0;
}
