#include "sim/device/simrequestframer.h"

#include "protocol/iec103constants.h"
#include "sim/device/simfirmwarereceiver.h"

using namespace iec103;

namespace {
quint8 at(const QByteArray& b, int i)
{
    return static_cast<quint8>(b.at(i));
}
} // namespace

SimRequestFramer::Result SimRequestFramer::next(QByteArray* frame, QString* reason)
{
    const int length = frameLength(reason);
    if (length == 0)
        return Result::NeedMore;
    if (length < 0) {
        *frame = m_buffer;
        m_buffer.clear();
        return Result::Malformed;
    }
    *frame = m_buffer.left(length);
    m_buffer.remove(0, length);
    return Result::Frame;
}

QByteArray SimRequestFramer::takePending()
{
    QByteArray out = m_buffer;
    m_buffer.clear();
    return out;
}

int SimRequestFramer::frameLength(QString* reason) const
{
    if (m_buffer.size() < 2)
        return 0;
    const quint8 second = at(m_buffer, 1);
    if (second == iec103::VsqSingle)
        return asduLength(reason);
    if (second >= iec103::firmware::Test && second <= iec103::firmware::Burn)
        return firmwareLength(reason);
    *reason = QStringLiteral("neither an ASDU (VSQ 0x81) nor a firmware packet (E1..E4) in byte 1");
    return -1;
}

int SimRequestFramer::asduLength(QString* reason) const
{
    const int size = m_buffer.size();
    switch (at(m_buffer, 0)) {
    case typ::GeneralInterrogation:
        return size >= 7 ? 7 : 0;
    case typ::GeneralCommand:
        return size >= 8 ? 8 : 0;
    case typ::TimeSync:
        return size >= 13 ? 13 : 0;
    case typ::DisturbanceOrder:
    case typ::DisturbanceAck:
        return size >= 11 ? 11 : 0;
    case typ::GenericCommand: {
        if (size < 8)
            return 0;
        const int length = 8 + 3 * at(m_buffer, 7);
        return size >= length ? length : 0;
    }
    case typ::GenericData: {
        if (size < 8)
            return 0;
        const int ngd = at(m_buffer, 7);
        int pos = 8;
        for (int i = 0; i < ngd; ++i) {
            if (size < pos + 6)
                return 0;
            pos += 6 + at(m_buffer, pos + 4) * at(m_buffer, pos + 5);
        }
        return size >= pos ? pos : 0;
    }
    default:
        *reason = QStringLiteral("unknown type identification 0x%1").arg(at(m_buffer, 0), 2, 16, QLatin1Char('0'));
        return -1;
    }
}

int SimRequestFramer::firmwareLength(QString* reason) const
{
    const int size = m_buffer.size();
    switch (at(m_buffer, 1)) {
    case iec103::firmware::Test:
        return size >= 10 ? 10 : 0;
    case iec103::firmware::End:
        return size >= 6 ? 6 : 0;
    case iec103::firmware::Burn:
        return size >= 4 ? 4 : 0;
    default:
        break;
    }
    // Data packet: records (type A0..A9, count, count bytes) back to back, then the CRC of all
    // bytes before it. The tool has one packet in flight, so the packet ends where the buffered
    // bytes end at a record boundary whose CRC matches; a match with bytes behind it is taken only
    // when those bytes cannot continue the records (two record bytes can equal a CRC by chance).
    int pos = 2;
    int lastMatch = 0;
    while (true) {
        if (pos > MaxPacket) {
            *reason = QStringLiteral("data packet longer than %1 bytes").arg(MaxPacket);
            return -1;
        }
        const bool crcMatches = pos > 2 && size >= pos + 2 && [&] {
            const quint16 crc = simCrc16Modbus(m_buffer.constData(), pos);
            return at(m_buffer, pos) == (crc & 0xFF) && at(m_buffer, pos + 1) == (crc >> 8);
        }();
        if (crcMatches && size == pos + 2)
            return pos + 2;
        if (crcMatches)
            lastMatch = pos + 2;
        if (size < pos + 2)
            return 0; // the rest of the records is still on its way
        const quint8 type = at(m_buffer, pos);
        if (type < 0xA0 || type > 0xA9) {
            if (lastMatch > 0)
                return lastMatch;
            *reason = QStringLiteral("data packet: byte %1 is neither a record type nor the CRC").arg(pos);
            return -1;
        }
        pos += 2 + at(m_buffer, pos + 1);
    }
}
