/*
 * Checks how a generic ASDU is parsed from bytes, written back and shown as text, and the small
 * conversions around it. Records are given as hex text, so hexTextToBytes stands in front of
 * nearly all parser cases and has a table of its own. A record that breaks off must be marked
 * invalid, keep the items read before the break and log one warning with the byte where it failed.
 * The last test compares the number texts with those of QString::number, over chosen borders and a
 * long repeatable sequence.
 */
#include "protocol/bytetext.h"
#include "protocol/genericasdu.h"
#include "support/logcapture.h"

#include <QtTest>

#include <cmath>
#include <cstring>
#include <limits>

class TestGenericAsdu : public QObject
{
    Q_OBJECT

private slots:
    void parse_data();
    void parse();
    void roundTrip_data();
    void roundTrip();
    void texts();
    void hexText_data();
    void hexText();
    void smallHelpers();
    void numberTextsMatchQt();
};

void TestGenericAsdu::parse_data()
{
    QTest::addColumn<QString>("hex");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<int>("items");
    QTest::addColumn<QString>("warning");

    // Eight header bytes, the last of them the number of items. With zero items this is the
    // shortest valid record; the next row is one byte less.
    QTest::newRow("ngd 0") << "0A 81 2A 01 FE F1 07 00" << true << 0 << "";
    QTest::newRow("7 bytes") << "0A 81 2A 01 FE F1 07" << false << 0 << "ASDU parse failed: too short (byte 0 of $F)";
    QTest::newRow("empty") << "" << false << 0 << "ASDU parse failed: too short (byte 0 of )";
    QTest::newRow("one item") << "0A 81 2A 01 FE F1 07 01 06 01 01 07 04 01 00 00 48 42" << true << 1 << "";
    QTest::newRow("bytes after the last item")
        << "0A 81 2A 01 FE F1 07 01 06 01 01 07 04 01 00 00 48 42 99 98" << true << 1 << "";
    // The first item takes bytes 8 to 17: a 6-byte item header and 4 bytes of data. The second
    // starts at 18 but has 3 of its 6 header bytes, so the warning names 18, the start of that
    // header.
    QTest::newRow("second item header cut short")
        << "0A 81 2A 01 FE F1 07 02 06 01 01 07 04 01 00 00 48 42 06 02 01" << false << 1
        << "ASDU parse failed: insufficient item header (byte 18 of $F)";
    // Here the second header is whole, at bytes 18 to 23, and the warning names 24, where the data
    // begins: 4 bytes are announced and 2 are there.
    QTest::newRow("second item data cut short")
        << "0A 81 2A 01 FE F1 07 02 06 01 01 07 04 01 00 00 48 42 06 02 01 07 04 01 00 00" << false << 1
        << "ASDU parse failed: insufficient item data (byte 24 of $F)";
    // 255 times 255 is 65025 bytes. Held in 8 bits the product would be 1, and the single data
    // byte would wrongly satisfy it.
    QTest::newRow("data size times number beyond the end")
        << "0A 81 2A 01 FE F1 07 01 06 01 01 01 FF FF 41" << false << 0
        << "ASDU parse failed: insufficient item data (byte 14 of $F)";
    // NGD is taken whole: 0x81 announces 129 items, and two are there.
    QTest::newRow("ngd 0x81 is 129 items")
        << "0A 81 2A 01 FE F1 07 81 06 01 01 09 01 01 02 06 02 01 09 01 01 01" << false << 2
        << "ASDU parse failed: insufficient item header (byte 22 of $F)";
    // Size 0 times number 5 is no data at all, which is valid: the item ends with its header.
    QTest::newRow("item with no data") << "0A 81 2A 01 FE F1 07 01 06 01 01 09 00 05" << true << 1 << "";
}

void TestGenericAsdu::parse()
{
    QFETCH(QString, hex);
    QFETCH(bool, valid);
    QFETCH(int, items);
    QFETCH(QString, warning);

    // Must be set up before the parse, whose warnings it collects.
    LogCapture log(false);
    const GenericAsdu asdu = parseGenericAsdu(hexTextToBytes(hex));
    QCOMPARE(asdu.valid, valid);
    QCOMPARE(asdu.items.size(), items);
    // "$F" stands for the frame's hex.
    const QString expected = QString(warning).replace(QLatin1String("$F"), bytesToHexText(hexTextToBytes(hex)));
    // Compares the whole list, so a valid record must log nothing and a broken one exactly one
    // warning.
    QCOMPARE(log.warnings(), warning.isEmpty() ? QStringList() : QStringList { expected });
}

void TestGenericAsdu::roundTrip_data()
{
    QTest::addColumn<QString>("hex");
    QTest::newRow("ngd 0") << "0A 81 2A 01 FE F1 07 00";
    QTest::newRow("two items") << "0A 81 2A 05 FE F1 0B 02 03 01 01 03 04 01 10 27 00 00 03 02 01 07 04 02 00 00 "
                                  "48 42 00 00 80 3F";
    QTest::newRow("text item") << "0A 81 2A 01 FE F1 06 01 03 01 0A 01 06 01 41 42 43 00 00 00";
}

void TestGenericAsdu::roundTrip()
{
    QFETCH(QString, hex);
    const QByteArray bytes = hexTextToBytes(hex);
    const GenericAsdu asdu = parseGenericAsdu(bytes);
    QVERIFY(asdu.valid);
    // Byte for byte: what the parser keeps must be enough to rebuild the record.
    QCOMPARE(serializeGenericAsdu(asdu), bytes);
    // Trailing bytes are not part of the ASDU.
    QCOMPARE(serializeGenericAsdu(parseGenericAsdu(bytes + QByteArray("\x01\x02", 2))), bytes);
}

void TestGenericAsdu::texts()
{
    const GenericAsdu asdu = parseGenericAsdu(
        hexTextToBytes("0A 81 2A 01 FE F1 07 02 06 01 01 07 04 01 00 00 48 42 06 02 01 03 01 01 07"));
    QVERIFY(asdu.valid);
    QCOMPARE(genericAsduToText(asdu),
        QStringLiteral("0A 81 2A 01 FE F1 07 02\n06 01 01 07 04 01 00 00 48 42\n06 02 01 03 01 01 07\n"));
    QCOMPARE(genericAsduValuesText(asdu), QStringLiteral("2:{50, 7}"));
    // The first item follows the 8-byte header, and its 10 bytes put the second at 18.
    QCOMPARE(itemStartOffsets(asdu), (QSet<int> { 8, 18 }));
    // The bytes stay in a named variable, so they outlive the record that is parsed from them in
    // place.
    const QByteArray bytes = serializeGenericAsdu(asdu);
    QCOMPARE(itemStartOffsets(parseGenericAsduInPlace(bytes)), (QSet<int> { 8, 18 }));

    const GenericAsdu empty = parseGenericAsdu(hexTextToBytes("0A 81 2A 01 FE F1 07 00"));
    QVERIFY(genericAsduValuesText(empty).isEmpty());
    QVERIFY(itemStartOffsets(empty).isEmpty());

    // An invalid record: no summary, no offsets, but the parser page still shows what it holds.
    LogCapture log(false);
    // Two items are announced and one is there, so the parse fails after a complete first item.
    const GenericAsdu cut = parseGenericAsdu(hexTextToBytes("0A 81 2A 01 FE F1 07 02 06 01 01 03 01 01 07"));
    QVERIFY(!cut.valid);
    QVERIFY(genericAsduValuesText(cut).isEmpty());
    QVERIFY(itemStartOffsets(cut).isEmpty());
    QCOMPARE(genericAsduToText(cut), QStringLiteral("0A 81 2A 01 FE F1 07 02\n06 01 01 03 01 01 07\n"));
}

void TestGenericAsdu::hexText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    // Three digits: the lone A becomes 0x0A, as if a zero stood before it.
    QTest::newRow("odd digits") << "A 81" << QByteArray("\x0A\x81", 2);
    QTest::newRow("empty") << "" << QByteArray();
    QTest::newRow("white space and case") << " 0a\t81\n2A " << QByteArray("\x0A\x81\x2A", 3);
}

void TestGenericAsdu::hexText()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    QCOMPARE(hexTextToBytes(text), bytes);
    // The second pass runs on the tidy form: "A 81" gives two bytes, whose text is "0A 81", and
    // that must give the same two bytes.
    if (!bytes.isEmpty())
        QCOMPARE(hexTextToBytes(bytesToHexText(bytes)), bytes);
}

void TestGenericAsdu::smallHelpers()
{
    QCOMPARE(bytesToHexText(QByteArray("\x0A\x81\x2A", 3)), QStringLiteral("0A 81 2A"));
    QCOMPARE(bytesToHexText(QByteArray()), QString());
    // Fewer than four bytes read as if the high ones were zero, and a fifth byte, as in the next
    // line, is ignored.
    QCOMPARE(bytesToUInt32LE(QByteArray("\x34\x12", 2)), 0x1234u);
    QCOMPARE(bytesToUInt32LE(QByteArray("\x01\x02\x03\x04\x05", 5)), 0x04030201u);
    QCOMPARE(bytesToUInt32LE(QByteArray()), 0u);
    // The address replaces the fourth byte, 01 by 07. An array too short to have one, as in the
    // next line, comes back unchanged.
    QCOMPARE(withDeviceAddress(0x07, hexTextToBytes("07 81 09 01 FE 00 04")), hexTextToBytes("07 81 09 07 FE 00 04"));
    QCOMPARE(withDeviceAddress(0x07, QByteArray("\x01\x02", 2)), QByteArray("\x01\x02", 2));
    // The length is given because the zero inside would otherwise end the array after AB.
    QCOMPARE(gb2312ToText(QByteArray("AB\x00\x01\x00", 5)), QStringLiteral("AB"));
    QCOMPARE(gb2312ToText(QByteArray("\x00\x01\x01", 3)), QString());
    QCOMPARE(gb2312ToText(QByteArray("12@C")), QStringLiteral("12\u00B0C"));
    QCOMPARE(gb2312ToText(QByteArray("\xB5\xE7\xD1\xB9")), QStringLiteral("\u7535\u538B"));
    // The reverse of the two decodings above: two bytes for a Chinese character, and @ for the
    // degree sign.
    QCOMPARE(textToGb2312(QStringLiteral("\u7535\u538B \u00B0C")), QByteArray("\xB5\xE7\xD1\xB9 @C"));
}

// The receive path writes its own number texts; each must be the one QString::number gives.
void TestGenericAsdu::numberTextsMatchQt()
{
    // Values on both sides of the 16-bit borders, and the ends of the 64-bit range. The lowest is
    // written as a subtraction because its digits without the sign do not fit a signed 64-bit
    // literal.
    for (qint64 v : { qint64(-32769), qint64(-32768), qint64(-1), qint64(0), qint64(255), qint64(65535), qint64(65536),
             qint64(-9223372036854775807LL - 1), qint64(9223372036854775807LL) })
        QCOMPARE(decimalText(v), QString::number(v));
    for (qint64 v = -40000; v <= 70000; v += 7)
        QCOMPARE(decimalText(v), QString::number(v));

    // Borders of the 'g' format with 6 digits: 99999.95f rounds up to 100000 and gains a digit,
    // while 99999.94f stays 99999.9. Plain notation ends below 1e-4, judged after rounding.
    const float edges[] = { 0.0f, -0.0f, 50.0f, 0.1f, 230.45f, 1e-3f, 9.99999e-4f, 1e-4f, 99999.95f, 99999.94f, 1e5f,
        123456.0f, 0.5f, 1.0f / 3.0f, -2.5e-3f, 12345.65f, 100000.0f, 1e-2f, 3.4e38f, 1.17e-38f };
    for (float f : edges)
        QCOMPARE(significantText(double(f)), QString::number(double(f), 'g', 6));
    QCOMPARE(significantText(std::numeric_limits<double>::quiet_NaN()), QStringLiteral("nan"));
    // A fixed start makes the sequence the same in each run, so a failure can be repeated. The
    // unsigned arithmetic wraps at 32 bits, as the generator needs.
    quint32 state = 12345;
    for (int i = 0; i < 300000; ++i) {
        state = state * 1664525u + 1013904223u;
        // Every exponent the plain notation covers and its borders, both signs.
        const float f = float((state & 0xFFFF) / 65536.0 * std::pow(10.0, int(state >> 16) % 12 - 5))
            * ((state >> 31) ? -1.0f : 1.0f);
        QCOMPARE(significantText(double(f)), QString::number(double(f), 'g', 6));
        float bits;
        // Takes the same 32 bits as a float, which reaches exponents far outside the range above.
        // Patterns that are infinity or not a number are skipped.
        std::memcpy(&bits, &state, sizeof bits);
        if (std::isfinite(bits))
            QCOMPARE(significantText(double(bits)), QString::number(double(bits), 'g', 6));
    }
}

// Runs the tests without a GUI. The .moc include after it brings in the meta-object code that a
// Q_OBJECT class declared in a source file needs.
QTEST_GUILESS_MAIN(TestGenericAsdu)
#include "tst_genericasdu.moc"
