#include "protocolfuzzentry.h"

#include "protocol/gddvalue.h"
#include "protocol/genericasdu.h"
#include "protocol/iec103messagedispatcher.h"
#include "protocol/localstamp.h"
#include "support/fuzz/fuzzcheck.h"

#include <QByteArray>
#include <QStringList>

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
    if (payload.size() > 14)
        dispatcher.settingGroupCheckRequest(quint8(payload.at(14)));

    if (flags & 0x01) {
        dispatcher.processData(payload, true);
    } else {
        const int chunk = (flags >> 2) + 1;
        for (int pos = 0; pos < payload.size(); pos += chunk)
            dispatcher.processData(payload.mid(pos, chunk), false);
        dispatcher.resetConnectionState();
    }
    return 0;
}
