#include "srecfuzzentry.h"

#include "tools/core/firmwarepackets.h"
#include "tools/core/srecfile.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>

namespace {

void ignoreMessage(QtMsgType, const QMessageLogContext&, const QString&) { }

void check(bool condition)
{
    if (!condition)
        std::abort();
}

QString inputPath()
{
    static QTemporaryDir dir;
    check(dir.isValid());
    return dir.filePath(QStringLiteral("firmware.srec"));
}

} // namespace

void srecFuzzQuietLog()
{
    qInstallMessageHandler(ignoreMessage);
}

int srecFuzzOneInput(const uint8_t* data, size_t size)
{
    const QString path = inputPath();
    {
        QFile file(path);
        check(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        check(file.write(reinterpret_cast<const char*>(data), qint64(size)) == qint64(size));
    }
    SrecFile srec;
    if (!srec.load(path)) {
        check(!srec.errorString().isEmpty());
        check(srec.lines().isEmpty());
        check(srec.errorLine() >= 0);
        return 0;
    }
    const QVector<QString>& lines = srec.lines();
    check(!lines.isEmpty() && lines.size() <= SrecFile::MaxLines);
    for (const QString& line : lines)
        check(SrecFile::checkRecord(line).isEmpty());

    // The packets as the upgrade sends them, over TCP and over the serial port: every sound record
    // is hex, so each packet is built and carries its CRC.
    const quint8 target = size > 0 ? quint8(data[0]) : quint8(FirmwarePacket::MainCpu);
    for (const bool tcp : { true, false }) {
        for (int from = 0; from < lines.size();) {
            const int to = qMin(lines.size(), from + FirmwarePacket::linesPerPacket(tcp, from == 0));
            check(to > from);
            QString badHex;
            const QByteArray packet = FirmwarePacket::data(target, lines, from, to, &badHex);
            check(badHex.isEmpty() && !packet.isEmpty());
            check(FirmwarePacket::hasValidCrc(packet));
            check(quint8(packet.at(0)) == target);
            for (int i = from; i < to; ++i)
                check(FirmwarePacket::convertedLine(lines.at(i)).startsWith(QLatin1Char('A')));
            from = to;
        }
    }
    check(FirmwarePacket::hasValidCrc(FirmwarePacket::endOfTransmission(target, lines.size())));
    check(FirmwarePacket::hasValidCrc(FirmwarePacket::burn(target)));
    return 0;
}
