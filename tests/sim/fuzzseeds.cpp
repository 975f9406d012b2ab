// torv-fuzz-seeds <folder>: writes the seed corpora of the fuzz targets that take what a device sends
// (settingexchange, pages, link, finder) into <folder>/<target>/, each input named by its SHA-1 as libFuzzer
// names them: the simulated device's replies to the requests the tool sends, in the layout each
// entry reads. Run it to renew the committed seeds (tests/*/corpus/<target>) after the device's
// replies change.
#include "comtrade/core/faultrecordupload.h"
#include "protocol/gddvalue.h"
#include "protocol/genericasdu.h"
#include "protocol/iec103constants.h"
#include "protocol/iec103messagedispatcher.h"
#include "protocol/localstamp.h"
#include "sim/device/simdevice.h"
#include "support/srecfixture.h"
#include "tools/core/firmwarepackets.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>

#include <cstdio>
#include <functional>

namespace {

QString g_root;

void writeSeed(const QString& target, const QByteArray& input)
{
    const QDir dir(g_root + QLatin1Char('/') + target);
    QDir().mkpath(dir.path());
    QFile file(dir.filePath(QString::fromLatin1(QCryptographicHash::hash(input, QCryptographicHash::Sha1).toHex())));
    if (!file.open(QIODevice::WriteOnly) || file.write(input) != input.size())
        std::fprintf(stderr, "torv-fuzz-seeds: cannot write %s\n", qPrintable(file.fileName()));
}

// The replies of the device to one request, one after another as a stream carries them.
QByteArray replies(SimDevice& device, const QByteArray& request)
{
    QByteArray out;
    for (const SimReply& reply : device.handleRequest(request).replies)
        out += reply.bytes;
    return out;
}

// The write of a group's values as the setting tab sends it back unedited, from the value reply.
QByteArray writeBack(IEC103MessageDispatcher& d, const QByteArray& valueReply, bool check)
{
    const GenericAsdu asdu = parseGenericAsdu(valueReply);
    QVector<SettingWriteValue> values;
    quint8 width = 2;
    for (const GenericDataItem& item : asdu.items) {
        const bool isFloat = item.gddType == iec103::gdd::Float;
        if (!isFloat)
            width = quint8(item.gddSize);
        values.append({ item.entry, isFloat, formatGddValue(item).toDouble() });
    }
    return d.settingWriteRequest(values, width, check);
}

// settingexchange: byte 0 the exchange and the chunking, byte 1 the group, then the replies.
void settingExchangeSeeds()
{
    for (const quint8 group : { quint8(1), quint8(0x50), quint8(0x5A), quint8(0x61), quint8(0x63) }) {
        SimDevice device(simDefaultDevice());
        IEC103MessageDispatcher d;
        d.setDeviceAddress(1);
        QByteArray upload = replies(device, d.settingGroupCheckRequest(group));
        for (auto read : { &IEC103MessageDispatcher::settingNameRequest, &IEC103MessageDispatcher::settingUnitRequest,
                 &IEC103MessageDispatcher::settingPrecisionRequest, &IEC103MessageDispatcher::settingRangeRequest })
            upload += replies(device, (d.*read)(group));
        const QByteArray valueReply = replies(device, d.settingValueRequest(group));
        upload += valueReply;
        QByteArray download = replies(device, d.settingGroupCheckRequest(group));
        download += replies(device, writeBack(d, valueReply, true));
        download += replies(device, writeBack(d, valueReply, false));
        for (const quint8 chunk : { 0, 1, 7, 15 }) {
            writeSeed("settingexchange", QByteArray(1, char(chunk << 4)) + char(group) + upload);
            writeSeed("settingexchange", QByteArray(1, char(chunk << 4 | 1)) + char(group) + download);
        }
        writeSeed("settingexchange", QByteArray(1, char(0x05)) + char(group) + download);
        writeSeed("settingexchange", QByteArray(1, char(0x08)) + char(group) + upload);
    }
    SimDevice device(simDefaultDevice());
    IEC103MessageDispatcher d;
    d.setDeviceAddress(1);
    writeSeed("settingexchange", QByteArray("\x02\x00", 2) + replies(device, d.activeSettingGroupRequest()));
    writeSeed("settingexchange", QByteArray("\x03\x02", 2) + replies(device, d.activeSettingGroupDownloadRequest(2)));
    device.knobs().refuse.insert(QStringLiteral("active-switch"));
    writeSeed("settingexchange", QByteArray("\x01\x01", 2) + replies(device, d.settingGroupCheckRequest(1)));
    writeSeed("settingexchange", QByteArray("\x13\x02", 2) + replies(device, d.activeSettingGroupDownloadRequest(2)));
}

// The replies to a chain of requests that each follow the reply before: the requests a component
// sends go to the device, its replies back through the dispatcher (as one serial read each) and
// into the seed, until nothing more is asked.
class Loopback
{
public:
    explicit Loopback(SimDevice& device)
        : m_device(device)
    {
        dispatcher.setDeviceAddress(1);
    }
    bool send(const QByteArray& request)
    {
        m_requests << request;
        return true;
    }
    QByteArray run()
    {
        QByteArray stream;
        for (int answered = 0; !m_requests.isEmpty() && answered < 400; ++answered) {
            for (const SimReply& reply : m_device.handleRequest(m_requests.takeFirst()).replies) {
                stream += reply.bytes;
                dispatcher.processData(reply.bytes, true);
            }
        }
        return stream;
    }

    IEC103MessageDispatcher dispatcher;

private:
    SimDevice& m_device;
    QList<QByteArray> m_requests;
};

// pages: byte 0 the page and the feeding, byte 1 the read's parameter, then the replies.
void pageSeeds()
{
    SimDevice device(simDefaultDevice());
    IEC103MessageDispatcher d;
    d.setDeviceAddress(1);
    using D = IEC103MessageDispatcher;
    const auto chain = [&device, &d](const QList<QByteArray (D::*)() const>& reads) {
        QByteArray out;
        for (auto read : reads)
            out += replies(device, (d.*read)());
        return out;
    };
    const auto seeds = [](quint8 page, quint8 parameter, const QByteArray& stream) {
        for (const quint8 feed : { 0x08, 0x00, 0x30, 0xF0 })
            writeSeed("pages", QByteArray(1, char(page | feed)) + char(parameter) + stream);
    };
    for (quint8 type = 1; type <= 4; ++type) {
        QByteArray report = replies(device, d.reportCheckPageRequest(type, 0));
        report += replies(device, d.reportRequest());
        seeds(0, quint8(type - 1), report);
    }
    const QByteArray analog = chain(
        { &D::protectValueRequest, &D::protectAngleRequest, &D::generalInterrogationRequest, &D::pulseValueRequest });
    seeds(1, 0, analog);
    QByteArray inputs = replies(device, d.deviceLanguageRequest(QStringLiteral("English")));
    inputs += chain({ &D::deviceKaiRuNameRequest, &D::yaoXinNameRequest, &D::generalInterrogationRequest });
    seeds(2, 1, inputs);
    const QByteArray straps = chain({ &D::yaBanNameRequest, &D::yaBanValueRequest });
    seeds(3, 0, straps);
    seeds(5, 2, analog + straps + inputs);

    // The operations (page 6; byte 1 bits 0-1 the operation), each answered and, by a device that
    // refuses it, refused; a strap's switch and the names' download are followed by the read again.
    for (const bool refused : { false, true }) {
        const auto refuse = [refused](SimDevice& device, const QString& kind) {
            if (refused)
                device.knobs().refuse.insert(kind);
        };
        SimDevice clearing(simDefaultDevice());
        refuse(clearing, QStringLiteral("report-clear"));
        seeds(6, 0, replies(clearing, d.reportClearAllRequest()));
        // Strap 4 of six, off in the table: switched on.
        SimDevice toggling(simDefaultDevice());
        refuse(toggling, QStringLiteral("strap-toggle"));
        QByteArray toggle = replies(toggling, d.yaBanToggleRequest(4, 2));
        for (auto read : { &D::yaBanNameRequest, &D::yaBanValueRequest })
            toggle += replies(toggling, (d.*read)());
        seeds(6, 1 | 3 << 2, toggle);
        // Eight names, in fields of 10 bytes (English; refused at the check) and of 20 (Russian;
        // refused at the execution).
        for (const bool russian : { false, true }) {
            SimDevice naming(simDefaultDevice());
            refuse(naming, russian ? QStringLiteral("bi-name-execute") : QStringLiteral("bi-name-check"));
            QList<QByteArray> fields;
            for (int i = 1; i <= 8; ++i)
                fields << QByteArray("BI ").append(QByteArray::number(i)).leftJustified(russian ? 20 : 10, ' ');
            const QString language = russian ? QStringLiteral("Russian") : QStringLiteral("English");
            QByteArray download = replies(naming, d.deviceLanguageRequest(language));
            download += replies(naming, d.kaiRuNameWriteRequest(fields, true));
            if (!refused || russian)
                download += replies(naming, d.kaiRuNameWriteRequest(fields, false));
            download += replies(naming, d.deviceLanguageRequest(language));
            for (auto read : { &D::deviceKaiRuNameRequest, &D::yaoXinNameRequest })
                download += replies(naming, (d.*read)());
            seeds(6, quint8(2 | (russian ? 1 : 0) << 2), download);
        }
        SimDevice freezing(simDefaultDevice());
        refuse(freezing, QStringLiteral("pulse-freeze"));
        QByteArray freeze = replies(freezing, d.pulseFreezeRequest());
        if (!refused)
            freeze += replies(freezing, d.pulseValueRequest());
        freeze += replies(freezing, d.pulseUnfreezeRequest());
        seeds(6, 3, freeze);
    }

    // The record page's upload of each record of the list, and the list closed unchosen.
    for (const quint8 pick : { quint8(0), quint8(1), quint8(0xFF) }) {
        SimDevice recorder(simDefaultDevice());
        Loopback loop(recorder);
        FaultRecordUpload upload([&loop](const QByteArray& request, const char*) { return loop.send(request); });
        upload.setDispatcher(&loop.dispatcher);
        QObject::connect(&upload, &FaultRecordUpload::listReady, &upload,
            [&upload, pick](const QStringList& fans, const QStringList& times) {
                if (pick != 0xFF && !fans.isEmpty())
                    upload.select(int(fans.value(pick % fans.size()).toUInt()), parseLocalStamp(times.value(pick)));
            });
        upload.requestList();
        writeSeed("pages", QByteArray(1, char(0x08 | 4)) + char(pick) + loop.run());
    }
}

// link: byte 0 the component, the link's kind, the upgrade's state and the block size, then what
// the link hands on.
void linkSeeds()
{
    const auto seed
        = [](quint8 flags, const QByteArray& received) { writeSeed("link", QByteArray(1, char(flags)) + received); };
    for (const char form : { 'A', 'B', 'C' }) {
        SimDevice device(simDefaultDevice());
        device.knobs().identForm = form;
        IEC103MessageDispatcher d;
        d.setDeviceAddress(1);
        const QByteArray identity = replies(device, d.deviceInfoRequest());
        for (const quint8 flags : { 0xE0, 0xE4, 0x04, 0x64 })
            seed(flags, identity);
        seed(0xE5, identity + replies(device, d.actionResetRequest()));
        // finder: byte 0 the size of the pieces the device writes them in, less one.
        for (const quint8 piece : { 0xFF, 0x00, 0x06 })
            writeSeed("finder", QByteArray(1, char(piece)) + identity);
    }
    SimDevice device(simDefaultDevice());
    IEC103MessageDispatcher d;
    d.setDeviceAddress(1);
    seed(0xE1, replies(device, d.actionResetRequest()));
    device.knobs().refuse.insert(QStringLiteral("reset"));
    seed(0xE5, replies(device, d.actionResetRequest()));

    // The upgrade of a file of 40 records to the main CPU, over TCP and the serial port.
    const quint8 target = FirmwarePacket::MainCpu;
    const QStringList list = SrecFixture::lines(40);
    const QVector<QString> lines(list.cbegin(), list.cend());
    for (const bool tcp : { true, false }) {
        SimDevice upgraded(simDefaultDevice());
        const quint8 kind = tcp ? 0x04 : 0x00;
        seed(0xE2 | kind, replies(upgraded, FirmwarePacket::connectionTest(target)));
        QByteArray acks;
        for (int from = 0; from < lines.size();) {
            const int to = qMin(lines.size(), from + FirmwarePacket::linesPerPacket(tcp, from == 0));
            acks += replies(upgraded, FirmwarePacket::data(target, lines, from, to));
            from = to;
        }
        seed(0x0A | kind | 0x60, acks);
        const QByteArray end = replies(upgraded, FirmwarePacket::endOfTransmission(target, lines.size()));
        seed(0x12 | kind | 0x60, acks.left(5) + end);
        seed(0x1A | kind | 0xE0, replies(upgraded, FirmwarePacket::burn(target)));
    }
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: torv-fuzz-seeds <folder>\n");
        return 2;
    }
    g_root = QString::fromLocal8Bit(argv[1]);
    settingExchangeSeeds();
    pageSeeds();
    linkSeeds();
    return 0;
}
