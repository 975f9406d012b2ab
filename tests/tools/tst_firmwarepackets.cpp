// CRC-16/MODBUS, the firmware packets and the SREC checks that run before anything is sent.
#include "support/srecfixture.h"
#include "tools/core/crc16modbus.h"
#include "tools/core/firmwarepackets.h"
#include "tools/core/srecfile.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {
// fromHex skips characters that are not hex digits, so a mistyped expected value comes out shorter
// instead of raising an error.
QByteArray hex(const char* text)
{
    return QByteArray::fromHex(text);
}
} // namespace

// Qt Test runs a slot once per row of the slot with the same name plus _data; the rows' columns
// are read back with QFETCH by name.
class TestFirmwarePackets : public QObject
{
    Q_OBJECT

private slots:
    void crcWorkedValues_data();
    void crcWorkedValues();
    void packetLayouts();
    void dataPacketsCutTheLines();
    void targetAndBeacon();
    void acknowledgements_data();
    void acknowledgements();
    void soundFileLoads();
    void badFilesAreRefusedWithTheirLine_data();
    void badFilesAreRefusedWithTheirLine();

private:
    QTemporaryDir m_dir;
};

void TestFirmwarePackets::crcWorkedValues_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("crc");
    // With no bytes to work on, the CRC stays at its start value 0xFFFF.
    QTest::newRow("empty") << QByteArray() << 0xFFFF;
    QTest::newRow("check string") << QByteArray("123456789") << 0x4B37;
    // This CRC closes the packet in packetLayouts() low byte first: 0xFC2A travels as 2A FC.
    QTest::newRow("test packet FD") << hex("FDE14F4E4C494E45") << 0xFC2A;
}

void TestFirmwarePackets::crcWorkedValues()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, crc);
    QCOMPARE(int(crc16Modbus(bytes.constData(), bytes.size())), crc);
}

void TestFirmwarePackets::packetLayouts()
{
    QCOMPARE(FirmwarePacket::connectionTest(0xFD), hex("FDE14F4E4C494E452AFC"));
    // The line count goes high byte first (5 as 00 05), the CRC low byte first (0x7D00 as 00 7D).
    QCOMPARE(FirmwarePacket::endOfTransmission(0xFD, 5), hex("FDE30005007D"));
    // No payload here: target FD, command E4, then the CRC 0x6B41 as 41 6B.
    QCOMPARE(FirmwarePacket::burn(0xFD), hex("FDE4416B"));
    // Only the low 16 bits of the line count travel: 70000 is 0x11170.
    QCOMPARE(FirmwarePacket::endOfTransmission(0xFD, 70000).mid(2, 2), hex("1170"));
    // The blanks around the record must not reach the packet. The S is dropped, type digit 0
    // becomes A0, and the other digits are packed in pairs: 06 00 00 48 44 52 1B.
    const QVector<QString> lines { QStringLiteral("  S00600004844521B  ") };
    QCOMPARE(FirmwarePacket::data(0xFD, lines, 0, 1), hex("FDE2A00600004844521B723C"));
    QVERIFY(FirmwarePacket::hasValidCrc(FirmwarePacket::data(0xFD, lines, 0, 1)));
    // The S1 record keeps its count, address, data and own checksum.
    const QVector<QString> s1 { QStringLiteral("S1130000") + QString(32, QLatin1Char('0')) + QStringLiteral("EC") };
    // Type 1 becomes A1. The count 0x13 is 19 bytes: 2 of address, 16 of data (the 32 zeros) and 1
    // of checksum. The checksum is the inverted low byte of the sum, so 0x13 gives EC.
    QVERIFY(FirmwarePacket::data(0x02, s1, 0, 1).startsWith(hex("02E2A1130000")));
    QString bad;
    // A pair that is not hex voids the whole packet: the result is empty and the pair itself comes
    // back through the last argument.
    QVERIFY(FirmwarePacket::data(0xFD, { QStringLiteral("S1G0") }, 0, 1, &bad).isEmpty());
    QCOMPARE(bad, QStringLiteral("G0"));
}

void TestFirmwarePackets::dataPacketsCutTheLines()
{
    QCOMPARE(FirmwarePacket::linesPerPacket(true, true), 20);
    // With the first flag set the second makes no difference; without it the second decides
    // between 2 and 80.
    QCOMPARE(FirmwarePacket::linesPerPacket(true, false), 20);
    QCOMPARE(FirmwarePacket::linesPerPacket(false, true), 2);
    QCOMPARE(FirmwarePacket::linesPerPacket(false, false), 80);
}

void TestFirmwarePackets::targetAndBeacon()
{
    // With the first argument true, 253 gives way to the last part of the address (.2 becomes
    // 0x02), while 252 is used as it is. With false, 253 stays 0xFD.
    QCOMPARE(FirmwarePacket::targetFor(true, QStringLiteral("198.51.100.2"), 253), 0x02);
    QCOMPARE(FirmwarePacket::targetFor(true, QStringLiteral("198.51.100.2"), 252), 0xFC);
    QCOMPARE(FirmwarePacket::targetFor(false, QStringLiteral("/dev/ttyUSB0"), 253), 0xFD);
    QCOMPARE(FirmwarePacket::targetFor(false, QStringLiteral("/dev/ttyUSB0"), 252), 0xFC);
    const QByteArray beacon = FirmwarePacket::beacon(0x02);
    // 11 bytes of fixed start, with the target as the fourth, and 2 of CRC.
    QCOMPARE(beacon.size(), 13);
    QVERIFY(beacon.startsWith(hex("55445002E14F4E4C494E45")));
    QVERIFY(FirmwarePacket::hasValidCrc(beacon));
}

void TestFirmwarePackets::acknowledgements_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<bool>("ack");
    QTest::newRow("five bytes") << hex("FDE2594553") << true;
    // Bytes after the fifth are ignored; five is the shortest reply that counts.
    QTest::newRow("six bytes") << hex("FDE259455300") << true;
    QTest::newRow("four bytes") << hex("FDE25945") << false;
    QTest::newRow("other command") << hex("FDE1594553") << false;
    QTest::newRow("other target") << hex("FCE2594553") << false;
    // Target, command and length match the accepted six-byte reply, so the payload alone decides
    // here.
    QTest::newRow("refusal") << hex("FDE24E4F00") << false;
}

void TestFirmwarePackets::acknowledgements()
{
    QFETCH(QByteArray, reply);
    QFETCH(bool, ack);
    QCOMPARE(FirmwarePacket::isAcknowledgement(reply, 0xFD, 0xE2), ack);
}

void TestFirmwarePackets::soundFileLoads()
{
    const QString path = m_dir.filePath("sound.srec");
    QStringList lines = SrecFixture::lines(45);
    // The two blank lines must be skipped without counting as records, which is why 45 are still
    // expected below. Both go in after index 1, so lines[1] remains a record.
    lines.insert(3, QStringLiteral("   "));
    lines.insert(5, QString());
    lines[1] = QStringLiteral("  ") + lines[1] + QStringLiteral("\t");
    QVERIFY(SrecFixture::write(path, lines));
    SrecFile file;
    QVERIFY2(file.load(path), qPrintable(file.errorString()));
    QCOMPARE(file.lines().size(), 45);
    QCOMPARE(file.lines().at(1), lines.at(1).trimmed());
    // An empty message means the record is valid: 06 + 48 + 44 + 52 is E4, and inverted that is
    // the checksum 1B.
    QVERIFY(SrecFile::checkRecord(QStringLiteral("S00600004844521B")).isEmpty());

    // The test image the README offers for the simulated device's upgrade.
    const QString shipped = qEnvironmentVariable("TORV_SOURCE_DIR") + QStringLiteral("/sim/firmware/sim-r1-test.srec");
    QVERIFY2(file.load(shipped), qPrintable(shipped + ": " + file.errorString()));
    // The same object is loaded a second time, so 19 also shows that a load replaces the earlier
    // 45 records.
    QCOMPARE(file.lines().size(), 19);
}

void TestFirmwarePackets::badFilesAreRefusedWithTheirLine_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("says");
    const QByteArray good = SrecFixture::lines(3).join('\n').toLatin1() + '\n';
    QTest::newRow("odd digits") << good + "S00600004844521B0\n" << 4 << "odd number";
    QTest::newRow("lower-case s") << "\n" + good.toLower() << 2 << "upper-case";
    // The count says 7 but 6 bytes follow. The count has to be reported ahead of the checksum,
    // which no longer matches either.
    QTest::newRow("wrong count") << good + "S00700004844521B\n" << 4 << "count";
    QTest::newRow("wrong checksum") << "S00600004844521C\n" + good << 1 << "checksum";
    QTest::newRow("not hex") << good + "S006000048X4521B\n" << 4 << "hex digit";
    QTest::newRow("type not a digit") << good + "SA0600004844521B\n" << 4 << "type";
    QTest::newRow("empty") << QByteArray() << 0 << "no records";
    QTest::newRow("blank lines only") << QByteArray("\n  \n\t\n") << 0 << "no records";
    // The length is judged before the content: this line does not start with S either, yet the
    // length is what gets reported.
    QTest::newRow("longer than any record") << good + QByteArray(5000, '0') + "\n" << 4 << "longer than any record";
    QTest::newRow("no line ends") << QByteArray(3 * 1024 * 1024, 'S') << 1 << "longer than any record";
    QTest::newRow("too many lines") << SrecFixture::lines(65536).join('\n').toLatin1() << 65536 << "65535";
    // The literal is split so that the E is not read as part of the \x7F escape. The explicit
    // length keeps the zero bytes; the twelfth byte is the literal's own terminator.
    QTest::newRow("non-text") << QByteArray("\x7F"
                                            "ELF\x02\x01\x01\0\0\0\0",
        12) << 1 << "upper-case";
}

void TestFirmwarePackets::badFilesAreRefusedWithTheirLine()
{
    QFETCH(QByteArray, content);
    QFETCH(int, line);
    QFETCH(QString, says);
    const QString path = m_dir.filePath(QStringLiteral("%1.srec").arg(QTest::currentDataTag()));
    QFile out(path);
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write(content);
    // Closing flushes the content to disk before load() reads it.
    out.close();
    SrecFile file;
    QVERIFY(!file.load(path));
    QCOMPARE(file.errorLine(), line);
    QVERIFY2(file.errorString().contains(says), qPrintable(file.errorString()));
    if (line > 0)
        QVERIFY(file.errorString().startsWith(QStringLiteral("Line %1:").arg(line)));
    // Records read before the faulty line must not be left behind, even where three good ones came
    // first.
    QVERIFY(file.lines().isEmpty());
}

// No widgets are used, so a core application without a display is enough.
QTEST_GUILESS_MAIN(TestFirmwarePackets)
#include "tst_firmwarepackets.moc"
