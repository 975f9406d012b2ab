#include "srecfuzzentry.h"

#include "support/fuzz/fuzzcheck.h"
#include "support/fuzz/fuzzwidgets.h"
#include "tools/core/firmwarepackets.h"
#include "tools/core/srecfile.h"
#include "tools/logviewerwidget.h"

#include <QFile>

namespace {

// The input as what the device sends back during an upgrade: an answer to each of the commands, for
// the target its first byte names, and as the address text whose last octet is the main CPU's target
// over Ethernet.
void checkReplies(const uint8_t* data, size_t size)
{
    const QByteArray reply = QByteArray::fromRawData(reinterpret_cast<const char*>(data), int(size));
    const quint8 target = size > 0 ? quint8(data[0]) : quint8(FirmwarePacket::MainCpu);
    for (const quint8 command : { iec103::firmware::Test, iec103::firmware::Data, iec103::firmware::End,
             iec103::firmware::Burn, size > 1 ? quint8(data[1]) : quint8(0) }) {
        // Only an answer that names the target and the command and says "YES" is taken.
        if (FirmwarePacket::isAcknowledgement(reply, target, command))
            fuzzCheck(reply.size() >= 5 && quint8(reply.at(1)) == command && reply.mid(2, 3) == "YES");
        fuzzCheck(!FirmwarePacket::isAcknowledgement(reply.left(4), target, command));
    }
    const QString address = QString::fromLatin1(reply);
    const int octet = FirmwarePacket::lastOctet(address);
    fuzzCheck(octet >= -1 && octet <= 255);
    fuzzCheck(FirmwarePacket::targetFor(true, address, FirmwarePacket::MainCpu) == octet);
    fuzzCheck(FirmwarePacket::targetFor(true, address, FirmwarePacket::PanelCpu) == FirmwarePacket::PanelCpu);
    fuzzCheck(FirmwarePacket::targetFor(false, address, FirmwarePacket::MainCpu) == FirmwarePacket::MainCpu);
    if (octet >= 0) {
        const QByteArray beacon = FirmwarePacket::beacon(quint8(octet));
        fuzzCheck(beacon.size() == 13 && FirmwarePacket::hasValidCrc(beacon));
    }
}

// The input as the application log the log viewer shows: its first half is there when the viewer
// opens the file, the rest is added before a refresh; an odd first byte then cuts the file short, as
// a log that starts again, before the next. The view never holds more lines than the file gave.
void checkLogViewer(const uint8_t* data, size_t size)
{
    const size_t half = size / 2;
    const QString path = writeFuzzInputFile(QStringLiteral("app.log"), data, half);
    LogViewerWidget viewer;
    viewer.openLogFile(path);
    fuzzCheck(viewer.isRefreshing());
    const QByteArray all = QByteArray::fromRawData(reinterpret_cast<const char*>(data), int(size));
    QFile log(path);
    fuzzCheck(log.open(QIODevice::Append));
    fuzzCheck(log.write(all.mid(int(half))) == qint64(size - half));
    log.close();
    viewer.refreshLog();
    int lines = all.count('\n') + all.count('\r') + 2;
    if (size > 0 && (data[0] & 1)) {
        fuzzCheck(log.resize(qint64(half / 2)));
        viewer.refreshLog();
        lines += all.left(int(half / 2)).count('\n') + all.left(int(half / 2)).count('\r') + 1;
    }
    fuzzCheck(viewer.plainText().count(QLatin1Char('\n')) < lines);
}

} // namespace

void srecFuzzQuietLog()
{
    fuzzQuietLog();
    // The log viewer is a widget: the fuzzer makes the application it needs, off screen.
    if (!QCoreApplication::instance()) {
        fuzzWidgetApplication();
        // The fonts are looked up once, before the first input, rather than counted against it.
        const uint8_t line[] = "warning\n";
        checkLogViewer(line, sizeof line - 1);
    }
}

int srecFuzzOneInput(const uint8_t* data, size_t size)
{
    checkReplies(data, size);
    checkLogViewer(data, size);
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
