#include "protocol/bytereader.h"

#include <QtTest>

class TestByteReader : public QObject
{
    Q_OBJECT

private slots:
    void checkedReadsLeaveThePositionOnFailure();
    void valueReadsFailOnceForARun();
    void zeroPastTheEnd();
    void startOutsideTheBytesReadsNothing();
};

void TestByteReader::checkedReadsLeaveThePositionOnFailure()
{
    const QByteArray bytes = QByteArray::fromHex("3412 78563412 01");
    ByteReader r(bytes);
    quint16 word = 0;
    quint32 dword = 0;
    QVERIFY(r.readU16(word));
    QCOMPARE(word, quint16(0x1234));
    QVERIFY(r.readU32(dword));
    QCOMPARE(dword, quint32(0x12345678));
    QVERIFY(!r.readU16(word));
    QCOMPARE(r.position(), 6);
    QCOMPARE(r.remaining(), 1);
}

// The simulated device reads a run of fields and checks once; a short request reads as zeros.
void TestByteReader::valueReadsFailOnceForARun()
{
    const QByteArray bytes = QByteArray::fromHex("0A 0000C842 05");
    ByteReader r(bytes);
    QCOMPARE(r.u8(), quint8(0x0A));
    QCOMPARE(r.f32(), 100.0f);
    QVERIFY(r.ok());
    QCOMPARE(r.u16(), quint16(0));
    QVERIFY(!r.ok());
    // The failed read kept the position: the last byte is still there, but the run stays failed.
    QCOMPARE(r.u8(), quint8(0x05));
    QVERIFY(!r.ok());
    QCOMPARE(r.bytes(2), QByteArray());
}

// Tag entries and optional bytes read as zero where a short frame ends.
void TestByteReader::zeroPastTheEnd()
{
    const QByteArray bytes = QByteArray::fromHex("FF 34 12");
    QCOMPARE(ByteReader::u8OrZero(bytes, 0), quint8(0xFF));
    QCOMPARE(ByteReader::u8OrZero(bytes, 3), quint8(0));
    QCOMPARE(ByteReader::u8OrZero(bytes, -1), quint8(0));
    QCOMPARE(ByteReader::u16OrZero(bytes, 1), quint16(0x1234));
    QCOMPARE(ByteReader::u16OrZero(bytes, 2), quint16(0x0012));
}

void TestByteReader::startOutsideTheBytesReadsNothing()
{
    const QByteArray bytes = QByteArray::fromHex("01 02 03");
    for (int start : { -2, 4 }) {
        ByteReader r(bytes, start);
        QVERIFY(!r.ok());
        QCOMPARE(r.remaining(), 0);
        quint8 b = 0xAA;
        QVERIFY(!r.readU8(b));
        QCOMPARE(b, quint8(0xAA));
    }
}

QTEST_APPLESS_MAIN(TestByteReader)
#include "tst_bytereader.moc"
