/*
 * Builds and checks the packets of a firmware transfer. A request is a target byte, a command byte
 * and an optional payload, closed by a CRC over everything before it; the beacon starts with "UDP"
 * instead. The functions keep no state, so the caller sets the order of the packets.
 */
#include "tools/core/firmwarepackets.h"

#include "tools/core/crc16modbus.h"

namespace FirmwarePacket {

namespace {
    // Appends the CRC low byte first, as hasValidCrc() expects: 0x1234 goes out as 34 12.
    QByteArray closed(QByteArray packet)
    {
        const quint16 crc = crc16Modbus(packet.constData(), packet.size());
        packet.append(char(crc & 0xFF));
        packet.append(char(crc >> 8));
        return packet;
    }

    QByteArray head(quint8 target, quint8 command)
    {
        QByteArray packet;
        packet.append(char(target));
        packet.append(char(command));
        return packet;
    }
} // namespace

// Returns -1 unless a dot is followed by a number from 0 to 255; a plain "7" without a dot fails
// too.
int lastOctet(const QString& address)
{
    const int dot = address.lastIndexOf(QLatin1Char('.'));
    bool ok = false;
    const int octet = address.mid(dot + 1).trimmed().toInt(&ok, 10);
    return dot >= 0 && ok && octet >= 0 && octet <= 255 ? octet : -1;
}

int targetFor(bool usingNetwork, const QString& address, int cpu)
{
    if (!usingNetwork || cpu == PanelCpu)
        return cpu;
    return lastOctet(address);
}

QByteArray connectionTest(quint8 target)
{
    return closed(head(target, iec103::firmware::Test) + QByteArray(iec103::firmware::Online));
}

QString convertedLine(const QString& line)
{
    QString converted = line.trimmed();
    // The first character is overwritten so that the line reads as hex pairs: ":10A" becomes
    // "A10A", sent as A1 0A.
    if (converted.size() > 1)
        converted[0] = QLatin1Char('A');
    return converted;
}

// Packs the lines from from up to but not including to; the range must lie within lines. One bad
// pair discards the whole packet.
QByteArray data(quint8 target, const QVector<QString>& lines, int from, int to, QString* badHex)
{
    QByteArray packet = head(target, iec103::firmware::Data);
    for (int i = from; i < to; ++i) {
        const QString text = convertedLine(lines.at(i));
        for (int pos = 0; pos < text.size(); pos += 2) {
            bool ok = false;
            const QString step = text.mid(pos, 2);
            const uint value = step.toUInt(&ok, 16);
            // The size test catches the single digit left over by a line of odd length.
            if (!ok || step.size() != 2) {
                if (badHex)
                    *badHex = step;
                return {};
            }
            packet.append(char(value));
        }
    }
    return closed(packet);
}

QByteArray endOfTransmission(quint8 target, int lineCount)
{
    QByteArray packet = head(target, iec103::firmware::End);
    // High byte first, unlike the CRC: 300 lines give 01 2C.
    packet.append(char((lineCount >> 8) & 0xFF));
    packet.append(char(lineCount & 0xFF));
    return closed(packet);
}

QByteArray burn(quint8 target)
{
    return closed(head(target, iec103::firmware::Burn));
}

QByteArray beacon(quint8 octet)
{
    QByteArray payload("UDP");
    payload.append(char(octet));
    payload.append(char(iec103::firmware::Test));
    payload.append(iec103::firmware::Online);
    return closed(payload);
}

bool isAcknowledgement(const QByteArray& reply, quint8 target, quint8 command)
{
    // The size is tested first, as at() needs an index in range.
    return reply.size() >= 5 && quint8(reply.at(0)) == target && quint8(reply.at(1)) == command
        && reply.mid(2, 3) == "YES";
}

int linesPerPacket(bool tcp, bool firstPacket)
{
    if (tcp)
        return 20;
    return firstPacket ? 2 : 80;
}

bool hasValidCrc(const QByteArray& packet)
{
    // Two CRC bytes need at least one byte before them.
    if (packet.size() < 3)
        return false;
    const int body = packet.size() - 2;
    const quint16 crc = crc16Modbus(packet.constData(), body);
    return quint8(packet.at(body)) == (crc & 0xFF) && quint8(packet.at(body + 1)) == (crc >> 8);
}

} // namespace FirmwarePacket
