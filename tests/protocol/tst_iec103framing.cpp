/*
 * Feeds IEC103MessageDispatcher with TCP bytes and checks that it cuts the same frames however the
 * bytes are divided among reads. feed() runs a list of chunks through a fresh dispatcher and
 * returns signals and warnings as text. initTestCase() stores that outcome for the whole stream in
 * one chunk, and the split test compares other divisions with it. The remaining tests build their
 * own dispatchers and look at one framing rule each, such as waiting for missing bytes or dropping
 * them on a reset. The second argument of processData() is false for a stream chunk and true for a
 * serial read.
 */
#include "protocol/bytetext.h"
#include "protocol/iec103messagedispatcher.h"
#include "support/logcapture.h"
#include "support/signalrecorder.h"

#include <QRandomGenerator>
#include <QtTest>

// Cutting a TCP byte stream into ASDUs. Each frame of the mixed stream produces signals of its own, so
// the signal sequence shows which ASDUs were cut.

namespace {

// The first byte is the frame type and decides how the end is found. In type 0A, byte 7 counts the
// items, and each item has a 6-byte header whose fifth byte is the data size, so the first frame
// is 8 + 2 * (6 + 4) = 28 bytes long. initTestCase() relies on the order: the empty fault list has
// to give the second signal.
const QStringList kMixedStream = {
    "0A 81 2A 01 FE F1 07 02 06 01 01 07 04 01 00 00 48 42 06 02 01 07 04 01 00 00 C8 42", // protect values
    "17 00 1F 01 FE 00", // empty fault list: 6 bytes, cut by its own length
    "0A 81 28 01 FE FA 18 01 00 06 01 03 01 01 01", // reset ok
    "1E 81 1F 01 FE 00 00 01 34 12 01 03 00 00 00 01 00 02 00 FF FF", // 3 values: 21 bytes
    "0A 81 2C 01 FE F9 6B 00", // NGD 0: 8 bytes, nothing emitted
    "17 02 1F 01 FE 00 02 01 00 39 30 07 0E 05 03 18 03 01 00 00 00 00 00 01 01 19", // two records
    "0A 81 01 01 FE F4 00 02 08 01 01 09 01 01 02 07 03 01 07 04 01 00 00 48 42", // spontaneous
    "1E 81 1F 01 FE 00 00 01 34 12 01 00 00 00 00", // 0 values
    "0A 81 2A 01 FE F1 00 01 F1 01 0A 01 00 00", // item of size 0
    "0A 81 2A 01 FE F1 0B 01 03 01 01 03 FF 01" // 255 data bytes follow
    "000102030405060708090A0B0C0D0E0F101112131415161718191A1B1C1D1E1F202122232425262728292A2B2C2D2E2F"
    "303132333435363738393A3B3C3D3E3F404142434445464748494A4B4C4D4E4F505152535455565758595A5B5C5D5E5F"
    "606162636465666768696A6B6C6D6E6F707172737475767778797A7B7C7D7E7F808182838485868788898A8B8C8D8E8F"
    "909192939495969798999A9B9C9D9E9FA0A1A2A3A4A5A6A7A8A9AAABACADAEAFB0B1B2B3B4B5B6B7B8B9BABBBCBDBEBF"
    "C0C1C2C3C4C5C6C7C8C9CACBCCCDCECFD0D1D2D3D4D5D6D7D8D9DADBDCDDDEDFE0E1E2E3E4E5E6E7E8E9EAEBECEDEEEF"
    "F0F1F2F3F4F5F6F7F8F9FAFBFCFDFE",
    "0A 81 28 02 FE FA 18 01 00 06 01 03 01 01 01", // another address: dropped with a warning
};

// Puts nothing between the frames, 442 bytes in all, so their content alone tells where one ends
// and the next begins.
QByteArray mixedStream()
{
    QByteArray all;
    for (const QString& frame : kMixedStream)
        all += hexTextToBytes(frame);
    return all;
}

// Text form lets two runs be compared with ==, with the order and the arguments of the signals
// included.
struct Outcome
{
    QStringList signalTexts;
    QStringList warnings;
};

// A new dispatcher per call keeps bytes left over from one run out of the next. Recorder and log
// are attached after the setup calls, so they hold what processData() causes.
Outcome feed(const QList<QByteArray>& chunks)
{
    IEC103MessageDispatcher dispatcher;
    dispatcher.setDeviceAddress(1);
    // The setting value frame of the stream is reported with the selected group, so each run has
    // to select the same one.
    dispatcher.settingGroupCheckRequest(3);
    SignalRecorder recorder(&dispatcher);
    LogCapture log(false);
    for (const QByteArray& chunk : chunks)
        dispatcher.processData(chunk, false);
    return { recorder.toText(), log.warnings() };
}

} // namespace

class TestIec103Framing : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void everySplitGivesTheSameAsdus();
    void partialFrameWaits();
    void lengthRules_data();
    void lengthRules();
    void untypedFrameTakesTheRest();
    void serialBlockIsNeverBuffered();
    void resetDropsAPartialFrame();
    void overAnnouncedFaultList();
    void streamsOfTwoDispatchersStayApart();
    void receiverMayDeleteTheDispatcher();

private:
    // Reference outcome of the stream in one chunk. QtTest runs initTestCase() before the test
    // functions, so it is filled when they read it.
    Outcome m_whole;
};

// Eleven frames give ten signals: the spontaneous frame gives two, the one without items and the
// one for address 2 give none. If this function fails, QtTest skips the test functions, so nothing
// is compared with a bad reference.
void TestIec103Framing::initTestCase()
{
    m_whole = feed({ mixedStream() });
    // Every frame of the stream was cut where it ends.
    QCOMPARE(m_whole.signalTexts.size(), 10);
    QCOMPARE(m_whole.signalTexts.at(1), QStringLiteral("faultRecordListReady([], [])"));
    QCOMPARE(m_whole.warnings.size(), 1);
    // The hex text in the message also shows that the last frame was cut whole, with no byte of
    // the long frame before it.
    QCOMPARE(m_whole.warnings.at(0),
        QStringLiteral(
            "Unexpected addr: 0x02, expected: 0x01 (byte 3 of 0A 81 28 02 FE FA 18 01 00 06 01 03 01 01 01)"));
}

void TestIec103Framing::everySplitGivesTheSameAsdus()
{
    const QByteArray all = mixedStream();

    QList<QByteArray> bytes;
    // One-byte chunks put a boundary between all neighbouring bytes, also inside counts and
    // two-byte values.
    for (int i = 0; i < all.size(); ++i)
        bytes.append(all.mid(i, 1));
    const Outcome byteByByte = feed(bytes);
    QCOMPARE(byteByByte.signalTexts, m_whole.signalTexts);
    // A frame that was dropped in pieces could leave the signals equal and show up here alone.
    QCOMPARE(byteByByte.warnings, m_whole.warnings);

    // Runs from 1 to size - 1, so neither part is empty: 441 positions for 442 bytes.
    for (int cut = 1; cut < all.size(); ++cut) {
        const Outcome two = feed({ all.left(cut), all.mid(cut) });
        QVERIFY2(two.signalTexts == m_whole.signalTexts, qPrintable(QStringLiteral("cut at %1").arg(cut)));
    }

    // Fixed seeds repeat the same divisions in each run, and the message names the one that
    // failed.
    for (quint32 seed = 1; seed <= 200; ++seed) {
        QRandomGenerator random(seed);
        QList<QByteArray> chunks;
        for (int pos = 0; pos < all.size();) {
            // The upper bound is exclusive, so a chunk has 1 to 39 bytes. mid() stops at the end
            // of the data, which may leave the last chunk shorter; pos then passes the end and the
            // loop stops.
            const int size = random.bounded(1, 40);
            chunks.append(all.mid(pos, size));
            pos += size;
        }
        const Outcome randomChunks = feed(chunks);
        QVERIFY2(randomChunks.signalTexts == m_whole.signalTexts, qPrintable(QStringLiteral("seed %1").arg(seed)));
    }
}

// The frame has 15 bytes, so the signal counts follow from the bytes fed: 15 + 15 + 5 complete two
// frames, and the 10 bytes after that complete the third.
void TestIec103Framing::partialFrameWaits()
{
    IEC103MessageDispatcher dispatcher;
    dispatcher.setDeviceAddress(1);
    SignalRecorder recorder(&dispatcher);
    const QByteArray reset = hexTextToBytes("0A 81 28 01 FE FA 18 01 00 06 01 03 01 01 01");

    // Two whole frames and the first 5 bytes of a third.
    dispatcher.processData(reset + reset + reset.left(5), false);
    QCOMPARE(recorder.emissions().size(), 2);
    dispatcher.processData(reset.mid(5), false);
    QCOMPARE(recorder.emissions().size(), 3);

    // 7 bytes: an ASDU 10 header without its NGD stays in the buffer.
    recorder.clear();
    dispatcher.processData(reset.left(7), false);
    QVERIFY(recorder.emissions().isEmpty());
    dispatcher.processData(reset.mid(7), false);
    QCOMPARE(recorder.toText(), QStringList { "actionResetReady(true)" });
}

// The lengths follow from the counts in the frames: 8 bytes for type 0A without items, 15 + 2 * 3
// = 21 for type 1E with three values, 6 + 10 * 1 = 16 for type 17 with one entry.
void TestIec103Framing::lengthRules_data()
{
    QTest::addColumn<QString>("frame");
    QTest::addColumn<QString>("signalText");
    QTest::newRow("ASDU 10 NGD 0 is 8 bytes") << "0A 81 2A 01 FE F4 06 00"
                                              << "reportReady(0, [], [], [], [], [], [], [])";
    QTest::newRow("ASDU 30 with 3 values is 21 bytes") << "1E 81 1F 01 FE 00 00 01 34 12 01 03 00 00 00 01 00 02 00 "
                                                          "03 00"
                                                       << "faultRecordAnalogChannelNewArrivedValueReady([1|2|3])";
    QTest::newRow("empty ASDU 23 is 6 bytes") << "17 00 1F 01 FE 00"
                                              << "faultRecordListReady([], [])";
    // The entry is little-endian: 02 01 is 0x0102 = 258, 39 30 is 0x3039 = 12345 ms, followed by
    // minute 7, hour 14, day 5, month 3 and year 24.
    QTest::newRow("ASDU 23 with one entry is 16 bytes") << "17 01 1F 01 FE 00 02 01 00 39 30 07 0E 05 03 18"
                                                        << "faultRecordListReady([258], [2024/03/05 14:07:12.345])";
}

// One dispatcher goes through all the steps, so each step also depends on the one before having
// left no bytes in the buffer.
void TestIec103Framing::lengthRules()
{
    QFETCH(QString, frame);
    QFETCH(QString, signalText);
    IEC103MessageDispatcher dispatcher;
    dispatcher.setDeviceAddress(1);
    SignalRecorder recorder(&dispatcher);
    LogCapture log(false);
    const QByteArray bytes = hexTextToBytes(frame);
    const QByteArray next = hexTextToBytes("0A 81 28 01 FE FA 18 01 00 06 01 03 01 01 01");

    // Alone, it is cut at once; glued to a reset acknowledgement, both are cut.
    dispatcher.processData(bytes, false);
    QCOMPARE(recorder.toText(), QStringList { signalText });
    recorder.clear();
    dispatcher.processData(bytes + next, false);
    QCOMPARE(recorder.toText(), (QStringList { signalText, "actionResetReady(true)" }));
    // One byte short: nothing yet.
    recorder.clear();
    dispatcher.processData(bytes.left(bytes.size() - 1), false);
    QVERIFY(recorder.emissions().isEmpty());
    dispatcher.processData(bytes.right(1), false);
    QCOMPARE(recorder.toText(), QStringList { signalText });
}

void TestIec103Framing::untypedFrameTakesTheRest()
{
    // An ASDU 5 carries no length: it ends where the frame glued behind it starts; bytes that start
    // no frame run to the next one.
    IEC103MessageDispatcher dispatcher;
    dispatcher.setDeviceAddress(1);
    SignalRecorder recorder(&dispatcher);
    const QByteArray ident = hexTextToBytes("05 81 08 01 FE 04 00 54 4F 52 56 2D 41 56 31 2E 30 00 34 12");
    const QByteArray reset = hexTextToBytes("0A 81 28 01 FE FA 18 01 00 06 01 03 01 01 01");
    dispatcher.processData(ident + reset, false);
    QCOMPARE(
        recorder.toText(), (QStringList { "deviceInfoReady(TORV-A, V1.0, 4660, -1, -1)", "actionResetReady(true)" }));
    recorder.clear();
    LogCapture log(false);
    // mid(3) takes away the type byte, which leaves 12 bytes that start no frame in front of a
    // whole one.
    dispatcher.processData(reset.mid(3) + reset, false);
    QCOMPARE(recorder.toText(), QStringList { "actionResetReady(true)" });
    QCOMPARE(log.warnings().size(), 1);
    // The closing bracket straight after the last byte of the fragment shows that the dropped
    // block ended before the whole frame.
    QVERIFY2(
        log.warnings().first().contains("of 01 FE FA 18 01 00 06 01 03 01 01 01)"), qPrintable(log.warnings().first()));
}

// A serial block counts as a complete frame whatever its length. If the four bytes were kept, they
// would be put in front of the next reply and spoil it; the second call shows that they are gone.
void TestIec103Framing::serialBlockIsNeverBuffered()
{
    IEC103MessageDispatcher dispatcher;
    dispatcher.setDeviceAddress(1);
    SignalRecorder recorder(&dispatcher);
    const QByteArray reset = hexTextToBytes("0A 81 28 01 FE FA 18 01 00 06 01 03 01 01 01");
    {
        LogCapture log(false);
        dispatcher.processData(reset.left(4), true);
        QCOMPARE(log.warnings(), QStringList { "Frame too short to process: 0A 81 28 01 (byte 4)" });
    }
    dispatcher.processData(reset, true);
    QCOMPARE(recorder.toText(), QStringList { "actionResetReady(true)" });
}

// An ASDU 23 that announces two entries and carries one. A serial read is the frame: the list ends
// with its bytes. A TCP stream has no such end: the list is cut by its own length and takes in 10 bytes
// of the reply behind it, which are no valid record and are dropped rather than shown.
void TestIec103Framing::overAnnouncedFaultList()
{
    const QByteArray list = hexTextToBytes("17 02 1F 01 FE 00 02 01 00 39 30 07 0E 05 03 18");
    const QByteArray reset = hexTextToBytes("0A 81 28 01 FE FA 18 01 00 06 01 03 01 01 01");
    const QString record = QStringLiteral("faultRecordListReady([258], [2024/03/05 14:07:12.345])");

    IEC103MessageDispatcher serial;
    serial.setDeviceAddress(1);
    SignalRecorder serialSignals(&serial);
    serial.processData(list, true);
    serial.processData(reset, true);
    QCOMPARE(serialSignals.toText(), (QStringList { record, "actionResetReady(true)" }));

    IEC103MessageDispatcher tcp;
    tcp.setDeviceAddress(1);
    SignalRecorder tcpSignals(&tcp);
    LogCapture log(false);
    // The list announces 6 + 2 * 10 = 26 bytes and brings 16, so the reset reply loses its first
    // 10 bytes and with them its signal. Read as an entry, those bytes have 00 in the place of the
    // month.
    tcp.processData(list + reset, false);
    QCOMPARE(tcpSignals.toText(), QStringList { record });
    // value(0) gives an empty string for an empty list, so a missing warning fails the comparison
    // instead of asserting. Byte 16 is where the second entry starts, 6 + 10.
    QCOMPARE(log.warnings().value(0),
        "Fault record entry 2 is not a valid record (skipped). (byte 16 of " + bytesToHexText(list + reset.left(10))
            + ")");
}

// If the ten bytes stayed, the next 0A 81 28 01 would be taken as the rest of the item header,
// with a size of 0x28 = 40 bytes, and the dispatcher would go on waiting without a signal.
void TestIec103Framing::resetDropsAPartialFrame()
{
    IEC103MessageDispatcher dispatcher;
    dispatcher.setDeviceAddress(1);
    SignalRecorder recorder(&dispatcher);
    const QByteArray reset = hexTextToBytes("0A 81 28 01 FE FA 18 01 00 06 01 03 01 01 01");
    // A frame broken off by a disconnection must not stick to the first frame of the next connection.
    dispatcher.processData(reset.left(10), false);
    dispatcher.resetConnectionState();
    dispatcher.processData(reset, false);
    QCOMPARE(recorder.toText(), QStringList { "actionResetReady(true)" });
}

// The second dispatcher gets its frame while the first holds 9 bytes of its own, so a buffer
// shared between them would spoil both results.
void TestIec103Framing::streamsOfTwoDispatchersStayApart()
{
    IEC103MessageDispatcher a, b;
    a.setDeviceAddress(1);
    b.setDeviceAddress(1);
    SignalRecorder ra(&a), rb(&b);
    const QByteArray reset = hexTextToBytes("0A 81 28 01 FE FA 18 01 00 06 01 03 01 01 01");
    a.processData(reset.left(9), false);
    b.processData(reset, false);
    QCOMPARE(rb.toText(), QStringList { "actionResetReady(true)" });
    QVERIFY(ra.emissions().isEmpty());
    a.processData(reset.mid(9), false);
    QCOMPARE(ra.toText(), QStringList { "actionResetReady(true)" });
}

// The slot runs inside processData(), because sender and receiver live in one thread, and deletes
// the object whose method is still running. After the signal returns, processData() may not touch
// a member or go on to the second frame, so the count stays at 1.
void TestIec103Framing::receiverMayDeleteTheDispatcher()
{
    auto* dispatcher = new IEC103MessageDispatcher;
    dispatcher->setDeviceAddress(1);
    int resets = 0;
    QObject context;
    connect(dispatcher, &IEC103MessageDispatcher::actionResetReady, &context, [&] {
        ++resets;
        delete dispatcher;
    });
    const QByteArray reset = hexTextToBytes("0A 81 28 01 FE FA 18 01 00 06 01 03 01 01 01");
    dispatcher->processData(reset + reset, false);
    QCOMPARE(resets, 1);
}

QTEST_GUILESS_MAIN(TestIec103Framing)
#include "tst_iec103framing.moc"
