#include "settingexchangefuzzentry.h"

#include "protocol/asduframer.h"
#include "protocol/genericasdu.h"
#include "protocol/iec103constants.h"
#include "protocol/iec103messagedispatcher.h"
#include "protocol/replywait.h"
#include "settings/settingexchange.h"
#include "support/fuzz/fuzzcheck.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QHash>
#include <QList>
#include <QSet>
#include <QVector>

#include <cmath>

namespace {

enum Kind
{
    Upload,
    Download,
    ReadActive,
    SwitchActive,
};

const QByteArray kCheckFrame("check");
const QByteArray kExecuteFrame("execute");

// A group read and written back unedited leaves the device unchanged, bit for bit: the setting tab's
// write of the uploaded group (the dispatcher's builder, as the tab calls it) carries each value in
// the bytes the value reply brought, wherever the tab writes it in the type the device sent it in.
void checkWriteBack(const SettingsGroup& group, uchar width, const QByteArray& valueReply)
{
    const GenericAsdu reply = parseGenericAsdu(valueReply);
    QHash<uint, int> sent; // entry -> how often the reply holds it
    for (const GenericDataItem& item : reply.items)
        ++sent[item.entry];
    QVector<SettingWriteValue> values;
    for (const Setting& s : group.settings()) {
        if (s.ioa() > 255 || !std::isfinite(s.value()))
            return; // the tab refuses the write
        values.append({ quint8(s.ioa()), s.type() == Setting::Float, s.value() });
    }
    if (values.isEmpty() || values.size() > 255 || width < 1 || width > 4)
        return;
    // A value its width cannot carry (a float of -3.7e19 on a row of no decimals) is refused by the
    // tab, and the builder writes no frame for it.
    for (const SettingWriteValue& v : values) {
        if (!v.fitsWrite(width))
            return;
    }
    IEC103MessageDispatcher builder;
    builder.setDeviceAddress(1);
    const GenericAsdu written = parseGenericAsdu(builder.settingWriteRequest(values, width, true));
    fuzzCheck(written.valid && written.items.size() == values.size());
    for (int i = 0; i < values.size(); ++i) {
        const GenericDataItem& out = written.items.at(i);
        for (const GenericDataItem& in : reply.items) {
            if (in.entry != out.entry || sent.value(in.entry) != 1 || in.kod != iec103::kod::Value || in.gddNumber != 1)
                continue;
            const bool isFloat = in.gddType == iec103::gdd::Float || in.gddType == iec103::gdd::Real32;
            const bool sameType = (isFloat && values.at(i).isFloat && in.gddSize == 4)
                || (in.gddType == iec103::gdd::Unsigned && !values.at(i).isFloat && in.gddSize == width);
            if (sameType)
                fuzzCheck(out.data == in.data);
        }
    }
}

// What the exchange told, in order, checked as it is told.
class Outcome
{
public:
    Outcome(SettingExchange& exchange, Kind kind, uchar group, const QByteArray* current)
    {
        using E = SettingExchange;
        QObject::connect(&exchange, &E::progress, [this, kind](int percent) {
            fuzzCheck(kind == Upload && !m_ended && percent == m_lastProgress + 20 && percent <= 80);
            m_lastProgress = percent;
        });
        QObject::connect(
            &exchange, &E::uploaded, [this, &exchange, kind, group, current](const SettingsGroup& g, uchar width) {
                fuzzCheck(kind == Upload && m_lastProgress == 80);
                end(exchange);
                fuzzCheck(g.groupId() == group);
                QSet<uint> entries;
                for (const Setting& s : g.settings()) {
                    entries.insert(s.ioa());
                    fuzzCheck(s.type() == Setting::Integer || s.type() == Setting::Float
                        || s.type() == Setting::EnumType || s.type() == Setting::Bitmask);
                }
                // Every row stands for an entry of its own once the names reply listed each once.
                fuzzCheck(entries.size() <= g.settings().size());
                if (!current->isEmpty())
                    checkWriteBack(g, width, *current);
            });
        QObject::connect(&exchange, &E::writeRefused, [this, &exchange, kind] {
            fuzzCheck(kind == Download && !m_frameBuilt);
            end(exchange);
        });
        QObject::connect(&exchange, &E::downloaded, [this, &exchange, kind](bool written) {
            fuzzCheck(kind == Download);
            end(exchange);
            if (written)
                fuzzCheck(m_sent.size() >= 3 && m_sent.at(1) == kCheckFrame && m_sent.at(2) == kExecuteFrame);
        });
        QObject::connect(&exchange, &E::activeGroupRead, [this, &exchange, kind](int) {
            fuzzCheck(kind == ReadActive);
            end(exchange);
        });
        QObject::connect(&exchange, &E::activeGroupSwitched, [this, &exchange, kind](int) {
            fuzzCheck(kind == SwitchActive);
            end(exchange);
        });
        QObject::connect(&exchange, &E::stopped, [this, &exchange] { end(exchange); });
        QObject::connect(&exchange, &E::noAnswer, [this, &exchange](SettingExchange::Step step, int seconds) {
            fuzzCheck(step != SettingExchange::Idle && seconds > 0);
            end(exchange);
        });
    }

    void setFrameBuilt(bool built) { m_frameBuilt = built; }
    QList<QByteArray>& sent() { return m_sent; }
    bool ended() const { return m_ended; }

private:
    void end(const SettingExchange& exchange)
    {
        fuzzCheck(!m_ended && exchange.step() == SettingExchange::Idle);
        m_ended = true;
    }

    QList<QByteArray> m_sent;
    int m_lastProgress = 0;
    bool m_frameBuilt = true;
    bool m_ended = false;
};

} // namespace

void settingexchangeFuzzQuietLog()
{
    fuzzQuietLog();
    fuzzCoreApplication();
}

int settingexchangeFuzzOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    const quint8 flags = data[0];
    const auto kind = Kind(flags & 0x03);
    const bool frameBuilt = !(flags & 0x04);
    const bool thirdFails = flags & 0x08;
    const int chunk = (flags >> 4) & 0x07;
    const bool timesOut = flags & 0x80;
    const uchar group = data[1];
    const QByteArray stream(reinterpret_cast<const char*>(data + 2), int(size - 2));

    // Waits of a millisecond, which run out only when the events are processed at the end.
    ReplyWait::setScaleForTesting(timesOut ? 1e-6 : 1.0);
    IEC103MessageDispatcher dispatcher;
    dispatcher.setDeviceAddress(1);
    Outcome* outcome = nullptr;
    SettingExchange exchange(
        kind == ReadActive || kind == SwitchActive,
        [&outcome, thirdFails](const QByteArray& request, const char*) {
            fuzzCheck(!outcome->ended());
            outcome->sent() << request;
            return !request.isEmpty() && !(thirdFails && outcome->sent().size() == 3);
        },
        [frameBuilt](bool check) { return frameBuilt ? (check ? kCheckFrame : kExecuteFrame) : QByteArray(); });
    QByteArray current; // the reply the dispatcher is handling, when the input is fed frame by frame
    Outcome told(exchange, kind, group, &current);
    outcome = &told;
    told.setFrameBuilt(frameBuilt);
    exchange.setDispatcher(&dispatcher);
    switch (kind) {
    case Upload:
        exchange.upload(group);
        break;
    case Download:
        exchange.download(group);
        break;
    case ReadActive:
        exchange.readActiveGroup();
        break;
    case SwitchActive:
        exchange.switchActiveGroup(group);
        break;
    }

    if (chunk == 0) {
        // One serial read, cut into its frames as the dispatcher cuts it.
        AsduFramer::FrameList frames;
        AsduFramer::cutBlock(stream, frames);
        for (const AsduFramer::Frame& frame : frames) {
            current = frame.announced > 0 ? QByteArray() : stream.mid(frame.offset, frame.length);
            dispatcher.processData(stream.mid(frame.offset, frame.length), true);
        }
        current.clear();
    } else {
        for (int pos = 0; pos < stream.size(); pos += chunk)
            dispatcher.processData(stream.mid(pos, chunk), false);
    }
    // The wait runs out for whatever is still awaited, or ends with the link;
    // nothing is told after that.
    if (timesOut && exchange.step() != SettingExchange::Idle) {
        QElapsedTimer waited;
        waited.start();
        while (!told.ended() && !waited.hasExpired(2000))
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        fuzzCheck(told.ended());
    }
    const bool ended = told.ended();
    exchange.end();
    fuzzCheck(exchange.step() == SettingExchange::Idle && told.ended() == ended);
    return 0;
}
