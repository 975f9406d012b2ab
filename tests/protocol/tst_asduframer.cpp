#include "protocol/asduframer.h"
#include "protocol/bytetext.h"
#include "protocol/iec103constants.h"

#include <QtTest>

// Cutting received bytes into ASDUs by each frame's own length, as a stream (TCP) and as whole
// blocks (serial reads).

using namespace iec103;

namespace {

// One frame of every kind the device sends, with its own length.
const QList<QPair<const char*, const char*>> kFrames = {
    { "ASDU 10 with items", "0A 81 2A 01 FE F1 07 02 06 01 01 07 04 01 00 00 48 42 06 02 01 07 04 01 00 00 C8 42" },
    { "ASDU 10 without items", "0A 81 2A 01 FE F1 00 00" },
    { "ASDU 10 spontaneous", "0A 81 01 01 FE F4 00 02 08 01 01 09 01 01 02 07 03 01 07 04 01 00 00 48 42" },
    { "ASDU 23 empty", "17 00 1F 01 FE 00" },
    { "ASDU 23 with a record", "17 01 1F 01 FE 00 02 01 00 39 30 07 0E 05 03 18" },
    { "ASDU 26", "1A 81 1F 01 FE 00 00 01 02 01 01 00 03 E8 03 E8 03 39 30 07 0E" },
    { "ASDU 27", "1B 81 1F 01 FE 00 00 01 02 01 01 00 00 7A 44 00 00 C8 42 00 00 00 3F" },
    { "ASDU 28", "1C 81 1F 01 FE 00 00 00 02 01" },
    { "ASDU 29 with two tags", "1D 81 1F 01 FE 00 02 01 02 00 00 00 01 00 00 00 00 02 01" },
    { "ASDU 30 with 3 values", "1E 81 1F 01 FE 00 00 01 34 12 01 03 00 00 00 01 00 02 00 03 00" },
    { "ASDU 31", "1F 81 1F 01 FE 00 28 01 02 01 00" },
    { "ASDU 5 form A", "05 81 08 01 FE 04 00 54 4F 52 56 41 56 31 2E 30 30 34 12" },
    { "ASDU 5 form B",
        "05 81 05 01 FE 04 00 08 01 53 49 4D 2D 52 31 07 01 56 31 2E 30 30 04 01 2B 1A 03 01 01 03 01 01" },
    { "ASDU 5 form B of three fields",
        "05 81 05 01 FE 04 00 08 01 53 49 4D 2D 52 31 07 01 56 31 2E 30 30 04 01 2B 1A" },
    { "ASDU 5 form C", "05 81 08 01 FE 04 00 54 4F 52 56 2D 41 56 31 2E 30 00 34 12" },
    { "ASDU 5 form C with a suffix", "05 81 08 01 FE 04 00 54 4F 52 56 2D 41 56 31 2E 30 00 34 12 58 59" },
};

QByteArray frameBytes(int i)
{
    return hexTextToBytes(QLatin1String(kFrames.at(i).second));
}

// The ASDU 5 forms tell themselves apart by their size: they carry no length, so a split inside one
// is not theirs to survive.
bool hasOwnLength(int i)
{
    return !QByteArray(kFrames.at(i).first).startsWith("ASDU 5");
}

// The frames cut, and for each the length its header announced when it was dropped as overlong
// (0 for a frame handed on).
QList<QByteArray> cutStream(const QList<QByteArray>& chunks, int* pending = nullptr, QList<qint64>* dropped = nullptr)
{
    AsduFramer framer;
    QList<QByteArray> out;
    for (const QByteArray& chunk : chunks) {
        QByteArray bytes;
        AsduFramer::FrameList frames;
        framer.cutStream(chunk, bytes, frames);
        for (const auto& f : frames) {
            out.append(bytes.mid(f.offset, f.length));
            if (dropped)
                dropped->append(f.announced);
        }
    }
    if (pending)
        *pending = framer.pendingBytes();
    return out;
}

QList<QByteArray> cutBlock(const QByteArray& block, QList<qint64>* dropped = nullptr)
{
    AsduFramer::FrameList frames;
    AsduFramer::cutBlock(block, frames);
    QList<QByteArray> out;
    for (const auto& f : frames) {
        out.append(block.mid(f.offset, f.length));
        if (dropped)
            dropped->append(f.announced);
    }
    return out;
}

QString describe(const QList<QByteArray>& frames)
{
    QStringList texts;
    for (const QByteArray& f : frames)
        texts << bytesToHexText(f);
    return texts.join(QStringLiteral(" | "));
}

} // namespace

class TestAsduFramer : public QObject
{
    Q_OBJECT

private slots:
    void frameAloneAndGlued_data();
    void frameAloneAndGlued();
    void everySplitKeepsEveryBoundary();
    void partialFrameWaitsInAStream_data();
    void partialFrameWaitsInAStream();
    void serialBlockEndsItsLastFrame();
    void paddedFixedFrameKeepsItsPadding();
    void bytesThatStartNoFrameRunToTheNextFrame();
    void overlongFrameIsDroppedAndTheNextFound_data();
    void overlongFrameIsDroppedAndTheNextFound();
    void longestFrameWaits();
    void floodOfSpontaneousFramesUnderRandomBlocks();
    void cuts_data();
    void cuts();
};

void TestAsduFramer::frameAloneAndGlued_data()
{
    QTest::addColumn<int>("index");
    for (int i = 0; i < kFrames.size(); ++i)
        QTest::newRow(kFrames.at(i).first) << i;
}

// Alone, at the front and at the back of other frames, as a stream and as one block.
void TestAsduFramer::frameAloneAndGlued()
{
    QFETCH(int, index);
    const QByteArray frame = frameBytes(index);
    const QByteArray before = hexTextToBytes("0A 81 28 01 FE FA 18 01 00 06 01 03 01 01 01");
    const QByteArray after = hexTextToBytes("1E 81 1F 01 FE 00 00 01 34 12 01 00 00 00 00");
    const QList<QByteArray> expected { before, frame, after };

    QCOMPARE(cutStream({ frame }), QList<QByteArray> { frame });
    QCOMPARE(cutBlock(frame), QList<QByteArray> { frame });
    QCOMPARE(describe(cutStream({ before + frame + after })), describe(expected));
    QCOMPARE(describe(cutBlock(before + frame + after)), describe(expected));
    QCOMPARE(describe(cutBlock(frame + frame)), describe({ frame, frame }));
}

// The whole table as one stream, split in two at every byte and fed byte by byte: every frame with a
// length of its own comes out whole.
void TestAsduFramer::everySplitKeepsEveryBoundary()
{
    QByteArray all;
    QList<QByteArray> expected;
    for (int i = 0; i < kFrames.size(); ++i) {
        if (!hasOwnLength(i))
            continue;
        all += frameBytes(i);
        expected << frameBytes(i);
    }
    for (int cut = 1; cut < all.size(); ++cut) {
        int pending = -1;
        const QList<QByteArray> got = cutStream({ all.left(cut), all.mid(cut) }, &pending);
        QVERIFY2(got == expected, qPrintable(QStringLiteral("cut at %1: %2").arg(cut).arg(describe(got))));
        QCOMPARE(pending, 0);
    }
    QList<QByteArray> bytes;
    for (int i = 0; i < all.size(); ++i)
        bytes << all.mid(i, 1);
    QCOMPARE(describe(cutStream(bytes)), describe(expected));
}

void TestAsduFramer::partialFrameWaitsInAStream_data()
{
    frameAloneAndGlued_data();
}

void TestAsduFramer::partialFrameWaitsInAStream()
{
    QFETCH(int, index);
    if (!hasOwnLength(index))
        QSKIP("an ASDU 5 ends where its bytes end");
    const QByteArray frame = frameBytes(index);
    int pending = -1;
    QVERIFY(cutStream({ frame.left(frame.size() - 1) }, &pending).isEmpty());
    QCOMPARE(pending, frame.size() - 1);
}

// A serial read is whole in itself: an incomplete last frame is taken as it is, never kept.
void TestAsduFramer::serialBlockEndsItsLastFrame()
{
    const QByteArray reset = hexTextToBytes("0A 81 28 01 FE FA 18 01 00 06 01 03 01 01 01");
    QCOMPARE(cutBlock(reset.left(4)), QList<QByteArray> { reset.left(4) });
    QCOMPARE(cutBlock(reset + reset.left(9)), (QList<QByteArray> { reset, reset.left(9) }));
    // A late reply read together with the answer to the next request: two frames.
    const QByteArray late = hexTextToBytes("0A 81 28 01 FE FA 11 01 0B 01 01 09 01 01 01");
    const QByteArray names = hexTextToBytes("0A 81 2A 01 FE F1 06 01 03 01 0A 01 02 01 49 61");
    QCOMPARE(cutBlock(late + names), (QList<QByteArray> { late, names }));
    QCOMPARE(cutBlock(QByteArray()), QList<QByteArray> { QByteArray() });
}

// A device that sends an ASDU 27 two bytes longer than its fields: the bytes belong to it.
void TestAsduFramer::paddedFixedFrameKeepsItsPadding()
{
    const QByteArray padded = frameBytes(6) + QByteArray(2, '\0');
    const QByteArray next = frameBytes(0);
    QCOMPARE(describe(cutStream({ padded + next })), describe({ padded, next }));
    QCOMPARE(describe(cutBlock(padded + next)), describe({ padded, next }));
}

// What starts no frame (the tail of a frame whose start was lost) is one frame up to the next start.
void TestAsduFramer::bytesThatStartNoFrameRunToTheNextFrame()
{
    const QByteArray spontaneous = frameBytes(2);
    const QByteArray tail = spontaneous.mid(9);
    QCOMPARE(describe(cutStream({ tail + spontaneous + spontaneous })), describe({ tail, spontaneous, spontaneous }));
    QCOMPARE(describe(cutBlock(tail + spontaneous)), describe({ tail, spontaneous }));
    // Nothing behind: the rest is one frame, as before.
    QCOMPARE(cutStream({ tail }), QList<QByteArray> { tail });
}

// A header that announces more than any frame of the device (one wrong count byte) is not waited for:
// its bytes run to the next frame, which comes out at once, in a stream as in a block.
void TestAsduFramer::overlongFrameIsDroppedAndTheNextFound_data()
{
    QTest::addColumn<QByteArray>("overlong");
    QTest::addColumn<qint64>("announced");

    // ASDU 30 whose value count has a wrong high byte: 0xFF03 values, 130,581 bytes.
    QByteArray samples = frameBytes(9);
    samples[layout::DisturbanceValuesCount + 1] = char(0xFF);
    QTest::newRow("disturbance values") << samples << qint64(layout::DisturbanceValuesHeader + 2 * 0xFF03);

    // ASDU 10 whose two data sets say 255 values of 255 bytes each: the second one's header lies
    // beyond the first's bytes, and together they pass the bound.
    QByteArray generic = hexTextToBytes("0A 81 2A 01 FE F1 07 02 06 01 01 07 FF FF");
    generic.append(QByteArray(255 * 255, '\0'));
    generic.append(hexTextToBytes("06 02 01 07 FF FF"));
    QTest::newRow("generic data sets") << generic
                                       << qint64(layout::GenericHeaderSize
                                              + 2 * (layout::GenericItemHeaderSize + 255 * 255));
}

void TestAsduFramer::overlongFrameIsDroppedAndTheNextFound()
{
    QFETCH(QByteArray, overlong);
    QFETCH(qint64, announced);
    QVERIFY(announced > layout::LongestFrame);
    const QByteArray next = frameBytes(0);
    const QString expected = describe({ overlong, next });

    int pending = -1;
    QList<qint64> dropped;
    QCOMPARE(describe(cutStream({ overlong + next }, &pending, &dropped)), expected);
    QCOMPARE(pending, 0);
    QCOMPARE(dropped, (QList<qint64> { announced, 0 }));

    // Fed in two parts, the overlong header first: nothing waits for the rest it announced.
    dropped.clear();
    QCOMPARE(describe(cutStream({ overlong, next }, &pending, &dropped)), expected);
    QCOMPARE(pending, 0);
    QCOMPARE(dropped, (QList<qint64> { announced, 0 }));

    dropped.clear();
    QCOMPARE(describe(cutBlock(overlong + next, &dropped)), expected);
    QCOMPARE(dropped, (QList<qint64> { announced, 0 }));
}

// The longest frame the device can send is waited for, to its last byte.
void TestAsduFramer::longestFrameWaits()
{
    const int count = (layout::LongestFrame - layout::DisturbanceValuesHeader) / 2;
    QByteArray samples = frameBytes(9);
    samples[layout::DisturbanceValuesCount] = char(count & 0xFF);
    samples[layout::DisturbanceValuesCount + 1] = char(count >> 8);
    samples = samples.left(layout::DisturbanceValuesHeader);
    samples.append(QByteArray(2 * count, '\x01'));
    int pending = -1;
    QVERIFY(cutStream({ samples.left(samples.size() - 1) }, &pending).isEmpty());
    QCOMPARE(pending, samples.size() - 1);
    QCOMPARE(describe(cutStream({ samples.left(100), samples.mid(100) }, &pending)), describe({ samples }));
    QCOMPARE(pending, 0);
}

// A device that never falls silent: spontaneous frames with replies (an ASDU 5 among them) between
// them, cut into blocks of any size. Every frame comes out whole and in order.
void TestAsduFramer::floodOfSpontaneousFramesUnderRandomBlocks()
{
    QByteArray all;
    QList<QByteArray> expected;
    for (int k = 0; k < 400; ++k) {
        const QByteArray f = frameBytes(k % 7 == 3 ? 12 : (k % 5 == 0 ? 0 : 2));
        all += f;
        expected << f;
    }
    for (quint32 seed = 1; seed <= 50; ++seed) {
        QRandomGenerator random(seed);
        QList<QByteArray> chunks;
        for (int pos = 0; pos < all.size();) {
            const int size = random.bounded(1, 300);
            chunks.append(all.mid(pos, size));
            pos += size;
        }
        // The ASDU 5 carries no length: where a block ends at one of its fields it may end there, but
        // it never takes the frames behind it, and every ASDU 10 stays whole and in order.
        QList<QByteArray> generic;
        for (const QByteArray& f : cutStream(chunks)) {
            if (f.at(0) == 0x0A)
                generic << f;
        }
        QList<QByteArray> expectedGeneric;
        for (const QByteArray& f : expected) {
            if (f.at(0) == 0x0A)
                expectedGeneric << f;
        }
        QVERIFY2(generic == expectedGeneric, qPrintable(QStringLiteral("seed %1").arg(seed)));
    }
}

// Each row: the chunks as they arrive; the frames a stream cuts from them and the bytes it keeps for
// the next chunk; the frames cut from all the chunks read as one block.
void TestAsduFramer::cuts_data()
{
    QTest::addColumn<QStringList>("chunks");
    QTest::addColumn<QStringList>("streamFrames");
    QTest::addColumn<int>("pending");
    QTest::addColumn<QStringList>("blockFrames");
    const QString values = QLatin1String(kFrames.at(0).second); // ASDU 10, two items, 28 bytes
    const QString spont = QLatin1String(kFrames.at(2).second); // ASDU 10, 25 bytes
    const QString tags = QLatin1String(kFrames.at(8).second); // ASDU 29, two tags
    const QString samples = QLatin1String(kFrames.at(9).second); // ASDU 30, three values
    auto hex = [](const QString& text, int from, int count = -1) {
        return bytesToHexText(hexTextToBytes(text).mid(from, count));
    };

    QTest::newRow("split frame") << QStringList { hex(values, 0, 5), hex(values, 5) } << QStringList { values } << 0
                                 << QStringList { values };
    QTest::newRow("split before the item count")
        << QStringList { hex(values, 0, 7), hex(values, 7) } << QStringList { values } << 0 << QStringList { values };
    QTest::newRow("joined frames") << QStringList { values + " " + spont + " " + tags }
                                   << QStringList { values, spont, tags } << 0 << QStringList { values, spont, tags };
    QTest::newRow("joined across chunks")
        << QStringList { values + " " + hex(spont, 0, 3), hex(spont, 3) + " " + tags }
        << QStringList { values, spont, tags } << 0 << QStringList { values, spont, tags };
    QTest::newRow("garbage before a start byte")
        << QStringList { "FF 00 13 37 " + values } << QStringList { "FF 00 13 37", values } << 0
        << QStringList { "FF 00 13 37", values };
    QTest::newRow("garbage that holds a start byte")
        << QStringList { "0A FF 0A 00 " + spont } << QStringList { "0A FF 0A 00", spont } << 0
        << QStringList { "0A FF 0A 00", spont };
    QTest::newRow("frame cut at the buffer end")
        << QStringList { values + " " + hex(spont, 0, 10) } << QStringList { values } << 10
        << QStringList { values, hex(spont, 0, 10) };
    QTest::newRow("frame cut in its header at the buffer end")
        << QStringList { values + " 0A 81" } << QStringList { values } << 2 << QStringList { values, "0A 81" };
    // ASDU 30 announcing 5 values with 3: it waits for its 25 bytes, and in a block ends with the block.
    const QString longSamples = QString(samples).replace(33, 2, QStringLiteral("05"));
    QTest::newRow("count above what follows, alone")
        << QStringList { longSamples } << QStringList {} << 21 << QStringList { longSamples };
    // ... and takes 4 bytes of the frame behind it, whose rest runs to the next start.
    QTest::newRow("count above what follows, frames behind")
        << QStringList { longSamples + " " + values + " " + spont }
        << QStringList { longSamples + " " + hex(values, 0, 4), hex(values, 4), spont } << 0
        << QStringList { longSamples + " " + hex(values, 0, 4), hex(values, 4), spont };
    // ASDU 29 announcing 1 tag with 2: the second tag runs to the next start as bytes of its own.
    const QString shortTags = QString(tags).replace(24, 2, QStringLiteral("01"));
    QTest::newRow("count below what follows")
        << QStringList { shortTags + " " + values } << QStringList { hex(shortTags, 0, 14), hex(shortTags, 14), values }
        << 0 << QStringList { hex(shortTags, 0, 14), hex(shortTags, 14), values };
    // ASDU 10 whose item size says 255 bytes: a stream keeps waiting, a block ends with the block.
    const QString bigItem = QString(spont).replace(36, 2, QStringLiteral("FF"));
    QTest::newRow("item size above what follows")
        << QStringList { bigItem } << QStringList {} << 25 << QStringList { bigItem };
}

void TestAsduFramer::cuts()
{
    QFETCH(QStringList, chunks);
    QFETCH(QStringList, streamFrames);
    QFETCH(int, pending);
    QFETCH(QStringList, blockFrames);
    QList<QByteArray> bytes;
    QByteArray block;
    for (const QString& chunk : chunks) {
        bytes << hexTextToBytes(chunk);
        block += bytes.last();
    }
    auto normal = [](const QStringList& frames) {
        QList<QByteArray> out;
        for (const QString& f : frames)
            out << hexTextToBytes(f);
        return describe(out);
    };
    int kept = -1;
    QCOMPARE(describe(cutStream(bytes, &kept)), normal(streamFrames));
    QCOMPARE(kept, pending);
    QCOMPARE(describe(cutBlock(block)), normal(blockFrames));
}

QTEST_GUILESS_MAIN(TestAsduFramer)
#include "tst_asduframer.moc"
