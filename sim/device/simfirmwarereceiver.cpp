/*
 * Plays the receiving end of a firmware download: a packet must pass a length and CRC check before
 * its command is looked at, and the reply echoes its first two bytes with YES or NO. Data packets
 * are unpacked into SREC text lines that build up in m_records. The end packet compares their
 * number with the sender's count, and only a match lets a later burn succeed. m_fresh marks that
 * the next data packet begins a new image and clears the old result.
 */
#include "sim/device/simfirmwarereceiver.h"

#include "protocol/iec103constants.h"

using namespace iec103;

quint16 simCrc16Modbus(const char* data, int length)
{
    quint16 crc = 0xFFFF;
    for (int i = 0; i < length; ++i) {
        crc ^= static_cast<quint8>(data[i]);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? quint16((crc >> 1) ^ 0xA001) : quint16(crc >> 1);
    }
    return crc;
}

namespace {
// The packet must hold at least two bytes, which are echoed. The word is appended up to its
// terminating NUL, so refusal() adds its closing zero byte itself.
QByteArray answer(const QByteArray& packet, const char* word)
{
    QByteArray out;
    out.append(packet.at(0));
    out.append(packet.at(1));
    out.append(word);
    return out;
}

const QByteArray Online(iec103::firmware::Online);
} // namespace

QByteArray SimFirmwareReceiver::refusal(const QByteArray& packet)
{
    // Without both leading bytes there is nothing to echo, so the result is empty.
    if (packet.size() < 2)
        return {};
    QByteArray out = answer(packet, "NO");
    out.append('\0');
    return out;
}

void SimFirmwareReceiver::reset()
{
    m_records.clear();
    m_fresh = true;
    m_complete = false;
    m_burned = false;
    m_endCount = -1;
}

QByteArray SimFirmwareReceiver::handle(const QByteArray& packet, QString* problem)
{
    if (packet.size() < 4) {
        *problem = QStringLiteral("firmware packet shorter than 4 bytes");
        return refusal(packet);
    }
    const int body = packet.size() - 2;
    const quint16 crc = simCrc16Modbus(packet.constData(), body);
    // The CRC travels low byte first: 0x1234 arrives as 34 12.
    const quint16 given = quint16(quint8(packet.at(body)) | (quint8(packet.at(body + 1)) << 8));
    if (crc != given) {
        *problem = QStringLiteral("CRC 0x%1 does not match 0x%2")
                       .arg(given, 4, 16, QLatin1Char('0'))
                       .arg(crc, 4, 16, QLatin1Char('0'));
        return refusal(packet);
    }

    const quint8 command = quint8(packet.at(1));
    switch (command) {
    case iec103::firmware::Test:
        if (packet.mid(2, 6) != Online) {
            *problem = QStringLiteral("connection test without ONLINE");
            return refusal(packet);
        }
        m_fresh = true;
        return answer(packet, "YES");
    case iec103::firmware::Data: {
        // Lines are gathered here and stored only once the whole packet has parsed, so a refused
        // packet leaves the earlier records untouched.
        QStringList lines;
        int pos = 2;
        while (pos < body) {
            if (pos + 2 > body) {
                *problem = QStringLiteral("data packet: record header cut at byte %1").arg(pos);
                return refusal(packet);
            }
            const quint8 type = quint8(packet.at(pos));
            const int count = quint8(packet.at(pos + 1));
            if (type < 0xA0 || type > 0xA9 || pos + 2 + count > body) {
                *problem = QStringLiteral("data packet: bad record at byte %1").arg(pos);
                return refusal(packet);
            }
            // Starts at the count byte, which belongs to the SREC line: A1 03 00 00 FC becomes
            // S1030000FC.
            const QByteArray record = packet.mid(pos + 1, 1 + count);
            lines << QStringLiteral("S%1%2").arg(type - 0xA0).arg(QString::fromLatin1(record.toHex().toUpper()));
            pos += 2 + count;
        }
        // A packet that opens with the S0 header starts the image again (a download the tool
        // gave up and began anew).
        if (m_fresh || (!lines.isEmpty() && lines.first().startsWith(QLatin1String("S0")))) {
            m_records.clear();
            m_complete = false;
            m_burned = false;
            m_endCount = -1;
            m_fresh = false;
        }
        m_records << lines;
        return answer(packet, "YES");
    }
    case iec103::firmware::End: {
        if (packet.size() != 6) {
            *problem = QStringLiteral("end of transmission is not 6 bytes");
            return refusal(packet);
        }
        m_endCount = (quint8(packet.at(2)) << 8) | quint8(packet.at(3));
        // Set before the count is checked, so after a mismatch too the next data packet starts a
        // new image.
        m_fresh = true;
        // The packet carries only 16 bits, so 65537 stored lines match a count of 1.
        if (m_endCount != (m_records.size() & 0xFFFF)) {
            *problem = QStringLiteral("end of transmission counts %1 lines, %2 were received")
                           .arg(m_endCount)
                           .arg(m_records.size());
            return refusal(packet);
        }
        m_complete = true;
        return answer(packet, "YES");
    }
    case iec103::firmware::Burn:
        // m_complete outlives a connection test; it falls with the next accepted data packet or
        // reset().
        if (!m_complete) {
            *problem = QStringLiteral("burn without a completed download");
            return refusal(packet);
        }
        m_burned = true;
        return answer(packet, "YES");
    default:
        *problem = QStringLiteral("unknown firmware command 0x%1").arg(command, 2, 16, QLatin1Char('0'));
        return refusal(packet);
    }
}
