// Reading and writing a COMTRADE recording, against `cat` of the same files.
//
//   torv-bench-comtrade [file.cfg] [runs]
//   torv-bench-comtrade --shapes [1g]
//
// Without a file it writes, in the tool's own format, a recording of 64 analog and 128 status
// channels by 50,000 samples into a temporary folder and reads that. Best of `runs` (default 3).
//
// --shapes writes recordings of other shapes (one channel by 10 M samples, 64 + 128 channels by
// 50,000, 20,000 channels by 100, a few channels in a 150 MB .dat; with "1g" also one of 1 GB) and
// reads each in a fresh process: the read time beside `cat`, the reader's resident memory with the
// recording open and at its peak above the process's own, beside the samples as doubles.

#include "besttime.h"
#include "comtrade/core/comtradereader.h"
#include "comtrade/core/comtradewriter.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

// Shared by the tool and its --measure child. Each report line ends in Qt::endl, which flushes, so
// progress shows while a long step runs.
QTextStream out(stdout);

// Starts a new process on each call, so its time includes starting `cat`. A `cat` that cannot
// start, or that exits with an error such as for a missing file, gives false.
bool cat(const QStringList& files)
{
    QProcess process;
    // Without this the output would come back through a pipe and pile up in this process, adding
    // to both the time and the memory.
    process.setStandardOutputFile(QProcess::nullDevice());
    process.start(QStringLiteral("cat"), files);
    return process.waitForFinished(-1) && process.exitCode() == 0;
}

// Values and states are kept as text. The three digital lists run in parallel: entry i of each
// together describes one change of state.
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
        // One period is 20 samples and the channel number shifts the phase in radians. Channel 0
        // at k = 5 is sin(pi / 2), so "20000".
        for (int k = 0; k < samples; ++k)
            values << QString::number(qRound(20000 * std::sin(2 * M_PI * k / 20.0 + c)));
        data.analogChannelValues << values;
    }
    for (int d = 0; d < status; ++d) {
        data.digitalChannelNames << QStringLiteral("S%1").arg(d + 1);
        data.digitalChannelOriginalValues << QStringLiteral("1");
        // Four changes at the fifths of the recording, each channel one sample later than the one
        // before. With 50,000 samples, channel 0 changes at 10000, 20000, 30000 and 40000. The
        // states go 2, 1, 2, 1 from an original 1, so every entry is a real change.
        for (int change = 1; change <= 4; ++change) {
            data.digitalChannelIds << QString::number(d + 1);
            data.digitalChannelWaveIds << QString::number(change * samples / 5 + d);
            data.digitalChannelNewStates << QString::number(change % 2 ? 2 : 1);
        }
    }
    return data;
}

// Resident and peak resident memory of this process in bytes (Linux; 0 elsewhere).
qint64 statusBytes(const char* key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    // A line reads like "VmRSS:   2048 kB". The key, colon included, is cut off and the first word
    // left is in units of 1024 bytes, here 2,097,152. A key that is not found gives 0.
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(key))
            return line.mid(int(qstrlen(key))).trimmed().split(' ').value(0).toLongLong() * 1024;
    }
    return 0;
}

struct Shape
{
    const char* name;
    int analog;
    int status;
    // 64 bits wide so that products with it are too: the time column of 10 M samples reaches about
    // 10^10, beyond an int.
    qint64 samples;
};

// A recording as a recorder writes it, streamed: sample number, time, analog values (a sine of 16-bit
// integers), states that change a few times.
bool writeShape(const QString& cfgPath, const Shape& shape)
{
    QFile cfg(cfgPath);
    if (!cfg.open(QIODevice::WriteOnly))
        return false;
    QByteArray text = "BENCH,1\n" + QByteArray::number(shape.analog + shape.status) + ","
        + QByteArray::number(shape.analog) + "A," + QByteArray::number(shape.status) + "D\n";
    for (int c = 0; c < shape.analog; ++c)
        text += QByteArray::number(c + 1) + ",I" + QByteArray::number(c + 1) + ",A,XX,A,0.01,0,0,-32768,32767\n";
    // Status channels are numbered on from the analog ones: after 64 analog channels the first
    // line is "65,S1,0".
    for (int d = 0; d < shape.status; ++d)
        text += QByteArray::number(shape.analog + d + 1) + ",S" + QByteArray::number(d + 1) + ",0\n";
    // The rate of 1000 samples a second matches the step of 1000 microseconds in the .dat, and
    // with 20 samples a period it gives the 50 Hz stated here.
    text += "50\n1\n1000," + QByteArray::number(shape.samples) + "\n03/05/24,09:08:00.015000\n"
        + "03/05/24,09:07:59.975000\nASCII\n";
    if (cfg.write(text) != text.size())
        return false;
    QFile dat(ComtradeReader::siblingPath(cfgPath, QStringLiteral("dat")));
    if (!dat.open(QIODevice::WriteOnly))
        return false;
    // Rows gather here and go out once they pass 4 MiB, so even the 1 GB shape needs little
    // memory. The size is tested after a whole row, so the block can exceed the limit by one row
    // at most.
    QByteArray block;
    char number[32];
    for (qint64 k = 0; k < shape.samples; ++k) {
        block += QByteArray::number(k + 1);
        block += ',';
        block += QByteArray::number(k * 1000);
        for (int c = 0; c < shape.analog; ++c) {
            // The longest text is ",-20000", well within the buffer. The returned length spares
            // append a search for the end.
            const int n
                = qsnprintf(number, sizeof number, ",%d", int(qRound(20000 * std::sin(2 * M_PI * k / 20.0 + c))));
            block.append(number, n);
        }
        // The division gives the fifth of the recording, 0 to 4, and its parity is the state. With
        // 100 samples channel 0 is 0 up to k = 19, then 1 up to k = 39; odd channels are the
        // inverse.
        for (int d = 0; d < shape.status; ++d)
            block += ((k * 5 / shape.samples) + d) % 2 ? ",1" : ",0";
        block += '\n';
        if (block.size() > (1 << 22)) {
            if (dat.write(block) != block.size())
                return false;
            block.clear();
        }
    }
    // The last rows, below the limit. If nothing is left, writing 0 bytes still counts as success.
    return dat.write(block) == block.size();
}

// Child: reads one recording and prints "<ms> <samples> <values> <resident> <peak>", memory above
// what the process held before the read.
int measure(const QString& cfgPath)
{
    // Must be taken before the reader exists, as both memory figures are differences from it.
    const qint64 before = statusBytes("VmRSS:");
    QElapsedTimer timer;
    timer.start();
    ComtradeReader reader;
    if (!reader.parse(cfgPath, ComtradeReader::siblingPath(cfgPath, QStringLiteral("dat")),
            ComtradeReader::siblingPath(cfgPath, QStringLiteral("hdr")))) {
        out << "failed " << reader.errorString() << Qt::endl;
        return 1;
    }
    const double ms = timer.nsecsElapsed() / 1e6;
    const qint64 samples = reader.samples().size();
    const qint64 values = samples * reader.config().totalChannels;
    // The reader is still in scope, so the resident figure includes the open recording. The peak
    // covers the whole life of the process, which is why each recording needs a new one.
    out << ms << ' ' << samples << ' ' << values << ' ' << statusBytes("VmRSS:") - before << ' '
        << statusBytes("VmHWM:") - before << Qt::endl;
    return 0;
}

// Every shape uses the same file names, so one recording at a time takes up disk space. A failed
// write ends the run, while a failed child only skips its shape; the next shape then overwrites
// the files left behind.
int shapes(bool withGigabyte)
{
    QVector<Shape> list = { { "1 channel x 10 M", 1, 0, 10000000 }, { "64+128 x 50 k", 64, 128, 50000 },
        { "20,000 channels x 100", 4000, 16000, 100 }, { "3+2 channels, 150 MB", 3, 2, 3700000 } };
    if (withGigabyte)
        list.append({ "3+2 channels, 1 GB", 3, 2, 25000000 });
    QTemporaryDir dir;
    const double mib = 1024.0 * 1024.0;
    for (const Shape& shape : list) {
        const QString cfgPath = dir.filePath(QStringLiteral("shape.cfg"));
        if (!writeShape(cfgPath, shape)) {
            out << shape.name << ": writing failed" << Qt::endl;
            return 1;
        }
        const QString datPath = ComtradeReader::siblingPath(cfgPath, QStringLiteral("dat"));
        // An untimed pass first, so that the timed `cat` and the child both find the files in the
        // page cache.
        cat({ cfgPath, datPath });
        const double catMs = bestOf(1, [&] { return cat({ cfgPath, datPath }); });
        QProcess child;
        // Runs this same program again; main hands --measure on to measure().
        child.start(QCoreApplication::applicationFilePath(), { QStringLiteral("--measure"), cfgPath });
        // No time limit: the default of 30 seconds could cut off a large shape on a slow machine.
        child.waitForFinished(-1);
        const QStringList fields = QString::fromLatin1(child.readAllStandardOutput()).simplified().split(' ');
        // Both tests are needed: a failure message can have five words or more, and a child that
        // printed nothing leaves a single empty field.
        if (child.exitCode() != 0 || fields.size() < 5) {
            out << shape.name << ": " << fields.join(' ') << Qt::endl;
            continue;
        }
        // Eight bytes a value: 192 channels by 50,000 samples are 9.6 M values, or 73.2 MiB.
        const double doubles = fields.at(2).toDouble() * 8;
        const double resident = fields.at(3).toDouble();
        const double peak = fields.at(4).toDouble();
        // Each arg() fills the lowest marker left, so the calls must stay in marker order; %10 is
        // read as ten. The child prints its time before its sample count, hence fields 1 and 0 in
        // that order.
        out << QStringLiteral("%1: .dat %2 MB, %3 samples; read %4 ms, cat %5 ms; samples as doubles %6 MiB; "
                              "resident %7 MiB (%8 x), peak %9 MiB (%10 x)")
                   .arg(QLatin1String(shape.name))
                   .arg(QFileInfo(datPath).size() / 1e6, 0, 'f', 1)
                   .arg(fields.at(1))
                   .arg(fields.at(0).toDouble(), 0, 'f', 0)
                   .arg(catMs, 0, 'f', 0)
                   .arg(doubles / mib, 0, 'f', 1)
                   .arg(resident / mib, 0, 'f', 1)
                   .arg(resident / doubles, 0, 'f', 2)
                   .arg(peak / mib, 0, 'f', 1)
                   .arg(peak / doubles, 0, 'f', 2)
            << Qt::endl;
        QFile::remove(cfgPath);
        QFile::remove(datPath);
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Debug and info messages are dropped; the rest go to stderr and stay out of the figures.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& msg) {
        if (type == QtWarningMsg || type == QtCriticalMsg || type == QtFatalMsg)
            QTextStream(stderr) << msg << '\n';
    });
    const QStringList args = app.arguments();
    if (args.value(1) == QLatin1String("--measure"))
        return measure(args.value(2));
    if (args.value(1) == QLatin1String("--shapes"))
        return shapes(args.value(2) == QLatin1String("1g"));
    // A count that is not a number, zero or negative becomes 1. An empty first argument keeps the
    // generated recording while still letting a count be given.
    const int runs = args.size() > 2 ? qMax(1, args.at(2).toInt()) : 3;
    QTemporaryDir dir;
    QString cfgPath = args.size() > 1 ? args.at(1) : QString();
    // Negative means not measured: with a file given nothing is written, and the write figures are
    // left out at the end.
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
        // The same texts without the files, so that the report can split the write time. Each
        // figure is the best of its own runs, so the difference is an estimate.
        formatMs = bestOf(runs, [&] {
            return !encodeText(generateCfg(data)).isEmpty() && !generateDat(data).isEmpty()
                && !encodeText(generateHdr(data)).isEmpty();
        });
    }
    const QString datPath = ComtradeReader::siblingPath(cfgPath, QStringLiteral("dat"));
    const QString hdrPath = ComtradeReader::siblingPath(cfgPath, QStringLiteral("hdr"));
    QStringList files { cfgPath, datPath };
    // `cat` would fail on a missing file, so the .hdr joins the list only if it exists.
    if (QFileInfo::exists(hdrPath))
        files << hdrPath;

    int samples = 0;
    int channels = 0;
    cat(files); // warm the page cache
    // A new reader for each run, destroyed inside it, so no run starts from an earlier one's data.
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
