#include "protocolfuzzentry.h"

#include "protocol/gddvalue.h"
#include "protocol/genericasdu.h"
#include "protocol/iec103messagedispatcher.h"
#include "support/fuzz/fuzzcheck.h"

#include <QByteArray>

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
