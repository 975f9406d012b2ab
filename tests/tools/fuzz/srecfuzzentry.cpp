#include "srecfuzzentry.h"

#include "support/fuzz/fuzzcheck.h"
#include "tools/core/firmwarepackets.h"
#include "tools/core/srecfile.h"

namespace {

} // namespace

void srecFuzzQuietLog()
{
    fuzzQuietLog();
}

int srecFuzzOneInput(const uint8_t* data, size_t size)
{
    const QString path = writeFuzzInputFile(QStringLiteral("firmware.srec"), data, size);
    SrecFile srec;
    if (!srec.load(path)) {
        fuzzCheck(!srec.errorString().isEmpty());
        fuzzCheck(srec.lines().isEmpty());
        fuzzCheck(srec.errorLine() >= 0);
        return 0;
    }
    const QVector<QString>& lines = srec.lines();
    fuzzCheck(!lines.isEmpty() && lines.size() <= SrecFile::MaxLines);
    for (const QString& line : lines)
        fuzzCheck(SrecFile::checkRecord(line).isEmpty());

    // The packets as the upgrade sends them, over TCP and over the serial port: every sound record
    // is hex, so each packet is built and carries its CRC.
    const quint8 target = size > 0 ? quint8(data[0]) : quint8(FirmwarePacket::MainCpu);
    for (const bool tcp : { true, false }) {
        for (int from = 0; from < lines.size();) {
            const int to = qMin(lines.size(), from + FirmwarePacket::linesPerPacket(tcp, from == 0));
            fuzzCheck(to > from);
            QString badHex;
            const QByteArray packet = FirmwarePacket::data(target, lines, from, to, &badHex);
            fuzzCheck(badHex.isEmpty() && !packet.isEmpty());
            fuzzCheck(FirmwarePacket::hasValidCrc(packet));
            fuzzCheck(quint8(packet.at(0)) == target);
            for (int i = from; i < to; ++i)
                fuzzCheck(FirmwarePacket::convertedLine(lines.at(i)).startsWith(QLatin1Char('A')));
            from = to;
        }
    }
    fuzzCheck(FirmwarePacket::hasValidCrc(FirmwarePacket::endOfTransmission(target, lines.size())));
    fuzzCheck(FirmwarePacket::hasValidCrc(FirmwarePacket::burn(target)));
    return 0;
}
