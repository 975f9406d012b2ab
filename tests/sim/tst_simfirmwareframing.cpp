// The device cuts firmware data packets out of its byte stream by their records and CRC; two
// record bytes that equal the CRC of the bytes before them by chance must not end a packet early.
#include "sim/device/simfirmwarereceiver.h"
#include "sim/device/simrequestframer.h"

#include <QtTest>

class TestSimFirmwareFraming : public QObject
{
    Q_OBJECT

private slots:
    void chanceCrcMatchInsideAPacket();
};

namespace {
QByteArray closed(QByteArray packet)
{
    const quint16 crc = simCrc16Modbus(packet.constData(), packet.size());
    packet.append(char(crc & 0xFF));
    packet.append(char(crc >> 8));
    return packet;
}
} // namespace

void TestSimFirmwareFraming::chanceCrcMatchInsideAPacket()
{
    // Find a first record after which the CRC so far reads as the head of a second record.
    QByteArray head;
    quint16 crc = 0;
    for (int seed = 0; seed < 100000; ++seed) {
        head = QByteArray::fromHex("FDE2A1050000");
        head.append(char(seed & 0xFF));
        head.append(char(seed >> 8));
        head.append(char(0x42));
        crc = simCrc16Modbus(head.constData(), head.size());
        if ((crc & 0xFF) >= 0xA0 && (crc & 0xFF) <= 0xA9 && (crc >> 8) <= 8)
            break;
    }
    QVERIFY((crc & 0xFF) >= 0xA0 && (crc & 0xFF) <= 0xA9);
    QByteArray packet = head;
    packet.append(char(crc & 0xFF));
    packet.append(char(crc >> 8));
    packet.append(QByteArray(crc >> 8, '\x11'));
    packet = closed(packet);

    for (const int split : { 0, 4, int(head.size() + 3), int(packet.size() - 1) }) {
        SimRequestFramer framer;
        QByteArray frame;
        QString reason;
        if (split > 0) {
            framer.append(packet.left(split));
            QCOMPARE(framer.next(&frame, &reason), SimRequestFramer::Result::NeedMore);
            framer.append(packet.mid(split));
        } else {
            framer.append(packet);
        }
        QCOMPARE(framer.next(&frame, &reason), SimRequestFramer::Result::Frame);
        QCOMPARE(frame, packet);
    }
}

QTEST_GUILESS_MAIN(TestSimFirmwareFraming)
#include "tst_simfirmwareframing.moc"
