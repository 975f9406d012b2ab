/*
 * Checks the code that turns the raw bytes of a generic data item into display text, and the code
 * that turns text back into bytes, against two tables of cases. A format row gives type, element
 * size, element count and hex bytes, and states both the text and the exact list of warnings that
 * must come out. An encode row gives a text and the bytes it must become; whatever is accepted is
 * formatted again and must give the same text. A further test holds the type lookup to a list of
 * eight types. reportHex builds the report items for the format rows.
 */
#include "protocol/bytetext.h"
#include "protocol/gddvalue.h"
#include "protocol/genericasdu.h"
#include "protocol/iec103constants.h"
#include "support/logcapture.h"

#include <QtTest>

namespace {

// Report item: year, month, day, hour, minute, ms, flag, phase, integer, hundredths, unit, relative ms.
QString reportHex(int year, int month, int day, int hour, int minute, int ms, int flag, int phase)
{
    QByteArray b;
    // Low byte first: 2024 is 0x07E8 and goes in as E8 07.
    b.append(char(year & 0xFF)).append(char(year >> 8));
    b.append(char(month)).append(char(day)).append(char(hour)).append(char(minute));
    // These milliseconds carry the seconds too: 12345 is shown as 12.345 seconds after the minute.
    b.append(char(ms & 0xFF)).append(char(ms >> 8));
    b.append(char(flag)).append(char(phase));
    b.append(char(230)).append(char(0)).append(char(45)); // 230.45
    b.append("kV");
    // The length is given because the bytes hold zeros, at which a plain C string would end. With
    // them the item comes to 19 bytes.
    b.append(QByteArray("\xDC\x05\x00\x00", 4)); // 1500 ms
    return bytesToHexText(b);
}

} // namespace

class TestGddValue : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test pairs a slot with the one of the same name plus _data: that one fills the table
    // first, then the test runs once per row.
    void format_data();
    void format();
    void tableMatchesDecoders();
    void encode_data();
    void encode();
};

void TestGddValue::format_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("data");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("warnings");
    // A row with none demands silence: a warning logged while formatting fails it.
    const QStringList none;
    const QStringList invalidWidth { "Invalid data width or data size." };

    // Bytes 00 and 01 both count as padding here, so the 01 between two zeros leaves no trace in
    // the text.
    QTest::newRow("text padded") << 1 << 5 << 1 << "41 42 00 01 00"
                                 << "AB" << none;
    QTest::newRow("text of padding only") << 1 << 3 << 1 << "00 01 00"
                                          << "" << none;
    QTest::newRow("text with trailing blanks") << 1 << 6 << 1 << "41 42 20 20 00 00"
                                               << "AB" << none;
    QTest::newRow("text keeps inner and leading blanks") << 1 << 5 << 1 << "20 41 20 42 00"
                                                         << " A B" << none;
    // 0x40, an @ in ASCII, is shown as the degree sign.
    QTest::newRow("text degree sign") << 1 << 3 << 1 << "31 40 43"
                                      << "1\u00B0C" << none;
    QTest::newRow("unsigned 2 bytes") << 3 << 2 << 1 << "34 12"
                                      << "4660" << none;
    QTest::newRow("unsigned 1 byte") << 3 << 1 << 1 << "FF"
                                     << "255" << none;
    // The first four bytes, low byte first, make 0x80000001, which is 2147483649; the fifth is
    // passed over.
    QTest::newRow("unsigned 5 bytes uses 4") << 3 << 5 << 1 << "01 00 00 80 07"
                                             << "2147483649" << none;
    QTest::newRow("int32 -1") << 4 << 4 << 1 << "FF FF FF FF"
                              << "-1" << none;
    QTest::newRow("int32 short") << 4 << 2 << 1 << "FF FF"
                                 << "Invalid Int32" << none;
    QTest::newRow("float 50") << 6 << 4 << 1 << "00 00 48 42"
                              << "50" << none;
    QTest::newRow("float one third") << 7 << 4 << 1 << "AB AA AA 3E"
                                     << "0.333333" << none;
    QTest::newRow("float 1e8") << 7 << 4 << 1 << "20 BC BE 4C"
                               << "1e+08" << none;
    QTest::newRow("float wrong width") << 7 << 2 << 1 << "00 00"
                                       << "Invalid Float" << none;
    // Three elements of 4 bytes need 12 bytes and 8 are there. The two whole ones are still shown,
    // and the missing one gives a placeholder and one warning.
    QTest::newRow("float two and a missing third") << 7 << 4 << 3 << "00 00 48 42 00 00 80 3F"
                                                   << "50, 1, Invalid Data" << invalidWidth;
    QTest::newRow("byte 5") << 9 << 1 << 1 << "05"
                            << "5" << none;
    QTest::newRow("byte of width 2") << 9 << 2 << 1 << "05 06"
                                     << "Unsupported: 05 06" << none;
    // 05 10 is 0x1005: bit 0x1000 is the minus sign and the rest the magnitude, so this is not
    // two's complement. In the next row 0x2005 lacks that bit and is shown whole, as 8197.
    QTest::newRow("measurand minus") << 12 << 2 << 1 << "05 10"
                                     << "-5" << none;
    QTest::newRow("measurand plus") << 12 << 2 << 1 << "05 20"
                                    << "8197" << none;
    QTest::newRow("measurand wrong width") << 12 << 1 << 1 << "05"
                                           << "Invalid Quality Data" << none;
    QTest::newRow("report") << 18 << 19 << 1 << reportHex(2024, 3, 5, 14, 7, 12345, 0xFF, 7)
                            << "2024/03/05 14:07:12.345,1,ABC,230.45,kV,1.500" << none;
    // 0xFE differs from the 0xFF above in its lowest bit alone, and that turns the flag from 1 to
    // 0. Phase 0 is shown as a blank, so the field stays in its place between the commas.
    QTest::newRow("report flag not set, phase blank") << 18 << 19 << 1 << reportHex(2024, 3, 5, 14, 7, 0, 0xFE, 0)
                                                      << "2024/03/05 14:07:00.000,0, ,230.45,kV,1.500" << none;
    // A phase out of range spoils its own field alone, while a bad date or time, as in the rows
    // below, replaces the whole text.
    QTest::newRow("report phase 8") << 18 << 19 << 1 << reportHex(2024, 3, 5, 14, 7, 12345, 0xFF, 8)
                                    << "2024/03/05 14:07:12.345,1,InvalidPhase,230.45,kV,1.500" << none;
    QTest::newRow("report month 13") << 18 << 19 << 1 << reportHex(2024, 13, 5, 14, 7, 12345, 0xFF, 1)
                                     << "Invalid report data: date/time fields invalid" << none;
    // 60000 ms would be second 60 of the minute, one past the last valid value of 59999.
    QTest::newRow("report ms 60000") << 18 << 19 << 1 << reportHex(2024, 3, 5, 14, 7, 60000, 0xFF, 1)
                                     << "Invalid report data: date/time fields invalid" << none;
    QTest::newRow("report hour 24") << 18 << 19 << 1 << reportHex(2024, 3, 5, 24, 7, 0, 0xFF, 1)
                                    << "Invalid report data: date/time fields invalid" << none;
    // Hex text takes three characters a byte, less the blank after the last: 18 * 3 - 1 = 53
    // characters keep 18 bytes.
    QTest::newRow("report of 18 bytes") << 18 << 18 << 1 << reportHex(2024, 3, 5, 14, 7, 0, 0, 1).left(18 * 3 - 1)
                                        << "Invalid report data: size must be 19 bytes" << none;
    QTest::newRow("unknown type") << 0x55 << 2 << 1 << "01 02"
                                  << "Unknown: 01 02" << QStringList { "No such gdd type: 0x55" };
    // Two elements of no width give two placeholders, and the warning comes once for each of them.
    QTest::newRow("size 0") << 3 << 0 << 2 << ""
                            << "Invalid Data, Invalid Data" << (invalidWidth + invalidWidth);
    QTest::newRow("number 0") << 3 << 1 << 0 << ""
                              << "" << none;
    QTest::newRow("range of three") << 7 << 4 << 3 << "00 00 00 00 00 00 C8 42 00 00 80 3F"
                                    << "0, 100, 1" << none;
}

void TestGddValue::format()
{
    QFETCH(int, type);
    QFETCH(int, size);
    QFETCH(int, number);
    QFETCH(QString, data);
    QFETCH(QString, text);
    QFETCH(QStringList, warnings);

    GenericDataItem item;
    item.gddType = quint8(type);
    item.gddSize = quint8(size);
    item.gddNumber = quint8(number);
    item.data = hexTextToBytes(data);
    // The capture has to be in place before formatGddValue runs, or its warnings would be missed.
    LogCapture log(false);
    QCOMPARE(formatGddValue(item), text);
    QCOMPARE(log.warnings(), warnings);
}

void TestGddValue::tableMatchesDecoders()
{
    for (quint8 type : { iec103::gdd::Text, iec103::gdd::Unsigned, iec103::gdd::Int32, iec103::gdd::Float,
             iec103::gdd::Real32, iec103::gdd::DoublePoint, iec103::gdd::Measurand, iec103::gdd::ReportItem }) {
        const GddTypeInfo* info = gddTypeInfo(type);
        // QVERIFY leaves the function on failure, so the next line does not read through a null
        // pointer.
        QVERIFY(info);
        QCOMPARE(info->type, type);
    }
    QVERIFY(!gddTypeInfo(0));
    QVERIFY(!gddTypeInfo(2));
    // Must agree with the 19 bytes that reportHex builds. The pointer is used unchecked because
    // the loop above has already found this type.
    QCOMPARE(gddTypeInfo(iec103::gdd::ReportItem)->elementSize, 19);
}

void TestGddValue::encode_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("size");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("bytes"); // empty: refused
    QTest::newRow("unsigned 2") << 3 << 2 << "4660"
                                << "34 12";
    QTest::newRow("unsigned 4") << 3 << 4 << "4294967295"
                                << "FF FF FF FF";
    QTest::newRow("unsigned too wide for 1 byte") << 3 << 1 << "256"
                                                  << "";
    // Encoding is stricter than formatting: a 5-byte unsigned can be shown from its first four
    // bytes but cannot be written.
    QTest::newRow("unsigned of 5 bytes") << 3 << 5 << "1"
                                         << "";
    QTest::newRow("unsigned not a number") << 3 << 2 << "x"
                                           << "";
    QTest::newRow("int32") << 4 << 4 << "-1"
                           << "FF FF FF FF";
    QTest::newRow("int32 of width 2") << 4 << 2 << "1"
                                      << "";
    QTest::newRow("float") << 7 << 4 << "50"
                           << "00 00 48 42";
    QTest::newRow("float 6") << 6 << 4 << "1"
                             << "00 00 80 3F";
    QTest::newRow("float nan") << 7 << 4 << "nan"
                               << "";
    QTest::newRow("double point") << 9 << 1 << "2"
                                  << "02";
    // The degree sign goes out as 0x40, and zeros fill the element up to its 6 bytes.
    QTest::newRow("text padded") << 1 << 6 << "AB\u00B0"
                                 << "41 42 40 00 00 00";
    // Three characters do not fit 2 bytes; the text is refused, not cut.
    QTest::newRow("text too long") << 1 << 2 << "ABC"
                                   << "";
    QTest::newRow("report is read-only") << 18 << 19 << "x"
                                         << "";
    QTest::newRow("unknown type") << 0x55 << 1 << "1"
                                  << "";
}

void TestGddValue::encode()
{
    QFETCH(int, type);
    QFETCH(int, size);
    QFETCH(QString, text);
    QFETCH(QString, bytes);
    // Starts as true, so a refusal passes only if encodeGddElement itself sets it to false.
    bool ok = true;
    const QByteArray out = encodeGddElement(quint8(type), quint8(size), text, &ok);
    QCOMPARE(ok, !bytes.isEmpty());
    QCOMPARE(bytesToHexText(out), bytes);
    // Formatting the result must give the row's text back, so an accepted row has to spell its
    // value as the formatter does: 50, not 50.0.
    if (ok) {
        GenericDataItem item;
        item.gddType = quint8(type);
        item.gddSize = quint8(size);
        item.gddNumber = 1;
        item.data = out;
        QCOMPARE(formatGddValue(item), text);
    }
}

QTEST_GUILESS_MAIN(TestGddValue)
#include "tst_gddvalue.moc"
