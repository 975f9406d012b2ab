// Decode throughput of the receive path: a long TCP stream of mixed replies fed to the dispatcher in
// segment-sized blocks, once with the per-ASDU debug line off and once with it on (as the program
// ships; the line is formatted and handed to a message handler that drops it), beside memcpy of the
// same bytes in the same blocks.
// Usage: torv-bench-protocol [megabytes] (default 32).

#include "protocol/bytetext.h"
#include "protocol/iec103messagedispatcher.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QStringList>

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// Writes an eight-byte header, then the items back to back. The items.size() byte has two hex
// digits, so a frame can hold at most 255 items; 24 items give 18.
QByteArray genericFrame(quint8 cot, quint8 rii, const QList<QByteArray>& items)
{
    QByteArray f = hexTextToBytes(QStringLiteral("0A 81 %1 01 FE F1 %2 %3")
                                      .arg(cot, 2, 16, QLatin1Char('0'))
                                      .arg(rii, 2, 16, QLatin1Char('0'))
                                      .arg(items.size(), 2, 16, QLatin1Char('0')));
    for (const QByteArray& item : items)
        f += item;
    return f;
}

// Six header bytes, then the element repeated number times. The size byte is that of one element,
// not the total: a 4-byte element with number 3 gives 6 + 12 = 18 bytes.
QByteArray item(quint8 group, quint8 entry, quint8 kod, quint8 type, const QByteArray& element, int number = 1)
{
    QByteArray i;
    // The casts give all six values one type, which the braced list needs to compile.
    for (quint8 b : { group, entry, kod, type, quint8(element.size()), quint8(number) })
        i.append(char(b));
    for (int n = 0; n < number; ++n)
        i += element;
    return i;
}

// One frame for each signal that decode() counts, eight in all and 1872 bytes together. main()
// expects exactly one signal per frame, so a new kind of frame also needs its connect there.
QList<QByteArray> mixedFrames()
{
    const QByteArray f50 = hexTextToBytes("00 00 48 42");
    const QByteArray report = hexTextToBytes("E8 07 03 05 0E 07 39 30 FF 07 E6 00 2D 6B 56 DC 05 00 00");
    QList<QByteArray> frames;

    QList<QByteArray> protect;
    for (int e = 1; e <= 24; ++e)
        protect.append(item(0x06, quint8(e), 0x01, 0x07, f50));
    frames.append(genericFrame(0x2A, 0x07, protect));

    QList<QByteArray> spontaneous;
    for (int e = 1; e <= 16; ++e)
        spontaneous.append(item(quint8(e % 2 ? 0x08 : 0x07), quint8(e), 0x01, quint8(e % 2 ? 0x09 : 0x07),
            e % 2 ? QByteArray(1, '\x02') : f50));
    frames.append(genericFrame(0x01, 0x00, spontaneous));

    QList<QByteArray> names;
    // The explicit length keeps the two trailing NULs; without it the text would end after 14
    // characters instead of 16.
    for (int e = 1; e <= 20; ++e)
        names.append(item(0x03, quint8(e), 0x0A, 0x01, QByteArray("Setting name  \0\0", 16)));
    frames.append(genericFrame(0x2A, 0x06, names));

    QList<QByteArray> ranges;
    for (int e = 1; e <= 20; ++e)
        ranges.append(item(0x03, quint8(e), 0x03, 0x07, f50, 3));
    frames.append(genericFrame(0x2A, 0x08, ranges));

    QList<QByteArray> reports;
    for (int e = 1; e <= 8; ++e)
        reports.append(item(0x11, quint8(e), 0x01, 0x12, report));
    QByteArray reportFrame = genericFrame(0x2A, 0x06, reports);
    // genericFrame() always writes F1 at index 5. Without this change the header would differ from
    // that of the names frame only in its item count.
    reportFrame[5] = char(0xF4);
    frames.append(reportFrame);

    // C8 is 200, the number of two-byte values the loop appends, so the two have to agree.
    QByteArray values = hexTextToBytes("1E 81 1F 01 FE 00 00 01 34 12 01 C8 00 00 00");
    for (int v = 0; v < 200; ++v)
        values += QByteArray("\x10\xFF", 2);
    frames.append(values);

    frames.append(hexTextToBytes("0A 81 28 01 FE FA 18 01 00 06 01 03 01 01 01"));
    frames.append(hexTextToBytes("17 02 1F 01 FE 00 02 01 00 39 30 07 0E 05 03 18 03 01 00 00 00 00 00 01 01 19"));
    return frames;
}

// Drops messages of every level, so that the debug pass measures formatting and hand-over but no
// terminal output.
void quiet(QtMsgType, const QMessageLogContext&, const QString&) { }

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    qInstallMessageHandler(quiet);
    // Text that is not a number converts to 0 and so runs with 1 MiB, not with the default.
    const int megabytes = argc > 1 ? qMax(1, QByteArray(argv[1]).toInt()) : 32;

    const QList<QByteArray> frames = mixedFrames();
    QByteArray stream;
    qint64 frameCount = 0;
    // The size is tested only between full rounds, so the stream never ends inside a frame and
    // frameCount stays exact. For 32 MiB that is 17925 rounds, or 143400 frames.
    while (stream.size() < megabytes * 1024 * 1024) {
        for (const QByteArray& f : frames) {
            stream += f;
            ++frameCount;
        }
    }
    const int block = 1460; // one TCP segment
    // Cut before any timing. Frames straddle the cuts: the first block ends 44 bytes into the
    // values frame, which starts at 1416, so the dispatcher has to carry partial frames over. The
    // last block may be shorter.
    std::vector<QByteArray> blocks;
    for (int pos = 0; pos < stream.size(); pos += block)
        blocks.push_back(stream.mid(pos, block));

    // One pass over the stream with a fresh dispatcher: the seconds it took and the signals it gave.
    auto decode = [&blocks](qint64& emitted) {
        IEC103MessageDispatcher dispatcher;
        // Matches the 01 that every generated frame has as its fourth byte.
        dispatcher.setDeviceAddress(1);
        dispatcher.settingGroupCheckRequest(0);
        // No event loop runs here, so the count holds just the signals emitted while processData()
        // is running.
        auto count = [&emitted] { ++emitted; };
        QObject::connect(&dispatcher, &IEC103MessageDispatcher::protectValueReady, &dispatcher, count);
        QObject::connect(&dispatcher, &IEC103MessageDispatcher::yaoCeValuesReady, &dispatcher, count);
        QObject::connect(&dispatcher, &IEC103MessageDispatcher::settingNameReady, &dispatcher, count);
        QObject::connect(&dispatcher, &IEC103MessageDispatcher::settingRangeReady, &dispatcher, count);
        QObject::connect(&dispatcher, &IEC103MessageDispatcher::reportReady, &dispatcher, count);
        QObject::connect(
            &dispatcher, &IEC103MessageDispatcher::faultRecordAnalogChannelNewArrivedValueReady, &dispatcher, count);
        QObject::connect(&dispatcher, &IEC103MessageDispatcher::actionResetReady, &dispatcher, count);
        QObject::connect(&dispatcher, &IEC103MessageDispatcher::faultRecordListReady, &dispatcher, count);
        // Started after the setup, so that construction and connections stay out of the figure.
        QElapsedTimer timer;
        timer.start();
        for (const QByteArray& b : blocks)
            dispatcher.processData(b, false);
        return timer.nsecsElapsed() / 1e9;
    };

    qint64 emitted = 0;
    QLoggingCategory::setFilterRules(QStringLiteral("torv.protocol.asdu.debug=false"));
    const double decodeSeconds = decode(emitted);
    qint64 emittedWithDebug = 0;
    // Has to come before the second pass, since the rule set for the first one would otherwise
    // still hold.
    QLoggingCategory::setFilterRules(QStringLiteral("torv.protocol.asdu.debug=true"));
    const double debugSeconds = decode(emittedWithDebug);
    QElapsedTimer timer;

    // memcpy of the same blocks into a receive buffer, as the cheapest thing a receive path can do.
    std::vector<char> sink(size_t(stream.size()));
    // The vector has already zero-filled its memory, so first-touch page faults are not timed.
    timer.start();
    size_t offset = 0;
    for (const QByteArray& b : blocks) {
        std::memcpy(sink.data() + offset, b.constData(), size_t(b.size()));
        offset += size_t(b.size());
    }
    // The lower bound keeps the divisions below away from zero.
    const double copySeconds = qMax(timer.nsecsElapsed() / 1e9, 1e-9);
    // The volatile read uses the copied data, so the compiler cannot drop the copy as unused.
    volatile char keep = sink[sink.size() / 2];
    Q_UNUSED(keep)

    const double mb = stream.size() / (1024.0 * 1024.0);
    std::printf("stream: %.1f MiB, %lld frames of %d kinds, blocks of %d bytes, %lld signals\n", mb,
        static_cast<long long>(frameCount), int(frames.size()), block, static_cast<long long>(emitted));
    std::printf("decode, debug line off: %10.1f MiB/s %12.0f frames/s (%.3f s)\n", mb / decodeSeconds,
        frameCount / decodeSeconds, decodeSeconds);
    std::printf("decode, debug line on:  %10.1f MiB/s %12.0f frames/s (%.3f s)\n", mb / debugSeconds,
        frameCount / debugSeconds, debugSeconds);
    std::printf("memcpy:                 %10.1f MiB/s %12.0f frames/s (%.3f s)\n", mb / copySeconds,
        frameCount / copySeconds, copySeconds);
    // A lost or doubled signal in either pass makes the exit code 1, so a fast but wrong decode
    // does not pass.
    return emitted == frameCount && emittedWithDebug == frameCount ? 0 : 1;
}
