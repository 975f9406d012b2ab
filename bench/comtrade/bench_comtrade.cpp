// Reading and writing a COMTRADE recording, against `cat` of the same files.
//
//   torv-bench-comtrade [file.cfg] [runs]
//
// Without a file it writes, in the tool's own format, a recording of 64 analog and 128 status
// channels by 50,000 samples into a temporary folder and reads that. Best of `runs` (default 3).

#include "besttime.h"
#include "comtrade/core/comtradereader.h"
#include "comtrade/core/comtradewriter.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

QTextStream out(stdout);

bool cat(const QStringList& files)
{
    QProcess process;
    process.setStandardOutputFile(QProcess::nullDevice());
    process.start(QStringLiteral("cat"), files);
    return process.waitForFinished(-1) && process.exitCode() == 0;
}

FaultRecordData makeRecording(int analog, int status, int samples)
{
    FaultRecordData data;
    data.deviceModel = QStringLiteral("BENCH");
    data.fan = 1;
    data.faultTime = QDateTime(QDate(2024, 3, 5), QTime(9, 7, 59, 975));
    data.interval = 1000;
    for (int c = 0; c < analog; ++c) {
        data.analogChannelNames << QStringLiteral("I%1").arg(c + 1);
        data.analogChannelFactors << 0.01f;
        QStringList values;
        values.reserve(samples);
        for (int k = 0; k < samples; ++k)
            values << QString::number(qRound(20000 * std::sin(2 * M_PI * k / 20.0 + c)));
        data.analogChannelValues << values;
    }
    for (int d = 0; d < status; ++d) {
        data.digitalChannelNames << QStringLiteral("S%1").arg(d + 1);
        data.digitalChannelOriginalValues << QStringLiteral("1");
        for (int change = 1; change <= 4; ++change) {
            data.digitalChannelIds << QString::number(d + 1);
            data.digitalChannelWaveIds << QString::number(change * samples / 5 + d);
            data.digitalChannelNewStates << QString::number(change % 2 ? 2 : 1);
        }
    }
    return data;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& msg) {
        if (type == QtWarningMsg || type == QtCriticalMsg || type == QtFatalMsg)
            QTextStream(stderr) << msg << '\n';
    });
    const QStringList args = app.arguments();
    const int runs = args.size() > 2 ? qMax(1, args.at(2).toInt()) : 3;
    QTemporaryDir dir;
    QString cfgPath = args.size() > 1 ? args.at(1) : QString();
    double writeMs = -1;
    double formatMs = -1;

    if (cfgPath.isEmpty()) {
        out << "Writing 64 analog and 128 status channels by 50,000 samples..." << Qt::endl;
        const FaultRecordData data = makeRecording(64, 128, 50000);
        cfgPath = dir.filePath(QStringLiteral("bench.cfg"));
        writeMs = bestOf(runs, [&] {
            return writeRecordingFiles(
                cfgPath, encodeText(generateCfg(data)), generateDat(data), encodeText(generateHdr(data)));
        });
        if (writeMs < 0) {
            out << "Writing failed." << Qt::endl;
            return 1;
        }
        formatMs = bestOf(runs, [&] {
            return !encodeText(generateCfg(data)).isEmpty() && !generateDat(data).isEmpty()
                && !encodeText(generateHdr(data)).isEmpty();
        });
    }
    const QString datPath = ComtradeReader::siblingPath(cfgPath, QStringLiteral("dat"));
    const QString hdrPath = ComtradeReader::siblingPath(cfgPath, QStringLiteral("hdr"));
    QStringList files { cfgPath, datPath };
    if (QFileInfo::exists(hdrPath))
        files << hdrPath;

    int samples = 0;
    int channels = 0;
    cat(files); // warm the page cache
    const double readMs = bestOf(runs, [&] {
        ComtradeReader reader;
        if (!reader.parse(cfgPath, datPath, hdrPath)) {
            out << "Reading failed: " << reader.errorString() << Qt::endl;
            return false;
        }
        samples = reader.samples().size();
        channels = reader.config().totalChannels;
        return true;
    });
    if (readMs < 0)
        return 1;
    const double catMs = bestOf(runs, [&] { return cat(files); });

    qint64 bytes = 0;
    for (const QString& f : files)
        bytes += QFileInfo(f).size();
    out << QStringLiteral("recording: %1 channels, %2 samples, %3 MB")
               .arg(channels)
               .arg(samples)
               .arg(bytes / 1e6, 0, 'f', 1)
        << Qt::endl;
    out << QStringLiteral("read:  %1 ms").arg(readMs, 0, 'f', 1) << Qt::endl;
    out << QStringLiteral("cat:   %1 ms").arg(catMs, 0, 'f', 1) << Qt::endl;
    out << QStringLiteral("read / cat: %1 (goal: 8 or less)").arg(readMs / catMs, 0, 'f', 2) << Qt::endl;
    if (writeMs >= 0) {
        out << QStringLiteral("write: %1 ms (the texts %2 ms, writing, syncing to disk and renaming %3 ms)")
                   .arg(writeMs, 0, 'f', 1)
                   .arg(formatMs, 0, 'f', 1)
                   .arg(writeMs - formatMs, 0, 'f', 1)
            << Qt::endl;
        out << QStringLiteral("write / read: %1 (goal: 1 or less)").arg(writeMs / readMs, 0, 'f', 2) << Qt::endl;
    }
    return 0;
}
