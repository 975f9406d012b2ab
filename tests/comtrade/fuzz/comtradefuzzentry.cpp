#include "comtradefuzzentry.h"

#include "comtradefuzzinput.h"

#include "comtrade/core/comtradereader.h"
#include "comtrade/core/comtradewriter.h"
#include "comtrade/core/plotchannel.h"
#include "comtrade/core/wavecalculations.h"
#include "support/fuzz/fuzzcheck.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cmath>

namespace {

// One part of the recording as its own file.
QString writePart(const QString& name, const QByteArray& bytes)
{
    return writeFuzzInputFile(name, reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size()));
}

// The names other recorders give the three files: the .dat and .hdr are found beside the .cfg as
// the viewer finds them, by the .cfg's own case, by the plain suffix or by any case.
struct RecordingNames
{
    const char* cfg;
    const char* dat;
    const char* hdr;
};
constexpr RecordingNames kNames[] = {
    { "fuzz.cfg", "fuzz.dat", "fuzz.hdr" },
    { "FUZZ.CFG", "FUZZ.DAT", "FUZZ.HDR" },
    { "Fuzz.Cfg", "fuzz.DAT", "FUZZ.hdr" },
    { "fuzz", "fuzz.dat", "fuzz.hdr" },
};

// Writes the parts under one of the names, with no file of the other names left from an earlier
// input; the .hdr only when the input has one. Gives the .cfg's path.
QString writeRecording(const RecordingNames& names, const QByteArray& cfg, const QByteArray& dat, const QByteArray* hdr)
{
    const QString cfgPath = writePart(QString::fromLatin1(names.cfg), cfg);
    const QDir folder = QFileInfo(cfgPath).dir();
    for (const RecordingNames& other : kNames) {
        for (const char* name : { other.cfg, other.dat, other.hdr }) {
            if (qstrcmp(name, names.cfg) != 0)
                QFile::remove(folder.filePath(QString::fromLatin1(name)));
        }
    }
    writePart(QString::fromLatin1(names.dat), dat);
    if (hdr)
        writePart(QString::fromLatin1(names.hdr), *hdr);
    return cfgPath;
}

// A raw value as the device's decimal text would carry it.
int rawInteger(double value)
{
    return std::isfinite(value) ? int(qBound(-1e9, value, 1e9)) : 0;
}

// The recording as the fault-record upload hands it to the writer: the channels' names, factors and
// raw values, the states (as the device sends them: the file's state plus 1) as the first sample's
// and the changes after it. What the writer makes of it must read back with as many channels and
// samples, and the same states.
void checkWriter(const ComtradeReader& reader, bool toFiles)
{
    const ComtradeConfig& config = reader.config();
    const ComtradeSamples& samples = reader.samples();
    const int count = qMin(samples.size(), 2000);
    const auto state = [&samples](int k, int i) { return rawInteger(samples.digital(k).at(i)); };
    FaultRecordData record;
    record.deviceModel = config.recordingDevice;
    record.fan = count;
    record.faultTime = QDateTime(QDate(2024, 3, 5), QTime(14, 7, 12, 345));
    record.hour = 14;
    record.minute = 7;
    record.msecond = 12345;
    record.interval = ushort(qBound(0, config.sampleRate, 0xFFFF));
    for (int c = 0; c < config.analogChannelCount; ++c) {
        record.analogChannelNames.append(config.analogChannels.at(c).name);
        record.analogChannelFactors.append(float(config.analogChannels.at(c).a));
        QStringList values;
        for (int i = 0; i < count; ++i)
            values.append(QString::number(rawInteger(samples.analog(c).at(i))));
        record.analogChannelValues.append(values);
    }
    for (int k = 0; k < config.digitalChannelCount; ++k) {
        record.digitalChannelNames.append(config.digitalChannels.at(k).name);
        record.digitalChannelOriginalValues.append(QString::number(count > 0 ? state(k, 0) + 1 : 1));
        for (int i = 1; i < count; ++i) {
            if (state(k, i) != state(k, i - 1)) {
                record.digitalChannelWaveIds.append(QString::number(i));
                record.digitalChannelIds.append(QString::number(k + 1));
                record.digitalChannelNewStates.append(QString::number(state(k, i) + 1));
            }
        }
    }
    const QByteArray cfg = encodeText(generateCfg(record));
    const QByteArray dat = generateDat(record);
    const QByteArray hdr = encodeText(generateHdr(record));
    ComtradeReader back;
    back.parseHdrData(hdr);
    fuzzCheck(back.parseCfgData(cfg));
    fuzzCheck(back.config().analogChannelCount == config.analogChannelCount);
    fuzzCheck(back.config().digitalChannelCount == config.digitalChannelCount);
    if (count > 0) {
        fuzzCheck(back.parseDatData(dat));
        fuzzCheck(back.samples().size() == count);
        for (int k = 0; k < config.digitalChannelCount; ++k) {
            for (int i = 0; i < count; ++i)
                fuzzCheck(back.samples().digital(k).at(i) == double(state(k, i)));
        }
    }
    // Saving syncs each file to disk: only now and then, or the disk sets the pace.
    if (!toFiles)
        return;
    const QString path = QFileInfo(writePart(QStringLiteral("written.cfg"), QByteArray())).filePath();
    QString error;
    fuzzCheck(writeRecordingFiles(path, cfg, dat, hdr, &error) && error.isEmpty());
}

} // namespace

void comtradeFuzzQuietLog()
{
    fuzzQuietLog();
}

int comtradeFuzzOneInput(const uint8_t* data, size_t size)
{
    const QByteArray input = QByteArray::fromRawData(reinterpret_cast<const char*>(data), int(size));
    const ComtradeFuzzInput parts(input);
    const QByteArray& cfg = parts.cfg;
    const QByteArray& dat = parts.dat;
    const QByteArray& hdr = parts.hdr;

    // Read as the tool reads a recording: from the three files found beside the .cfg, and the same
    // bytes from memory, which must agree. The input's size picks the files' names and whether the
    // read runs under a small memory limit or is cancelled.
    const RecordingNames& names = kNames[size % 4];
    const int mode = int(size / 4 % 4);
    const QString cfgPath = writeRecording(names, cfg, dat, parts.hasHdr ? &hdr : nullptr);
    const QString datPath = ComtradeReader::findSibling(cfgPath, QStringLiteral("dat"));
    const QString hdrPath = ComtradeReader::findSibling(cfgPath, QStringLiteral("hdr"));
    fuzzCheck(QFileInfo(datPath).fileName() == QLatin1String(names.dat));
    fuzzCheck(QFileInfo(hdrPath).fileName()
        == (parts.hasHdr ? QLatin1String(names.hdr) : QFileInfo(cfgPath).completeBaseName() + ".hdr"));
    ComtradeReader reader;
    int lastShare = -1;
    reader.setProgress([mode, &lastShare](int share) {
        fuzzCheck(share >= 0 && share <= 100 && share >= lastShare);
        lastShare = share;
        return mode != 2;
    });
    if (mode == 3)
        reader.setMemoryLimit(qint64(dat.size()) / 4);
    const bool read = reader.parse(cfgPath, datPath, hdrPath);
    if (reader.cancelled())
        fuzzCheck(mode == 2 && !read && reader.samples().isEmpty());
    ComtradeReader inMemory;
    inMemory.parseHdrData(hdr);
    const bool readInMemory = inMemory.parseCfgData(cfg) && inMemory.parseDatData(dat);
    if (!read)
        fuzzCheck(!reader.errorString().isEmpty());
    if (!readInMemory)
        fuzzCheck(!inMemory.errorString().isEmpty());
    if (read && readInMemory) {
        fuzzCheck(reader.samples().size() == inMemory.samples().size());
        fuzzCheck(reader.config().comtradeAlgorithm == inMemory.config().comtradeAlgorithm);
    }
    if (!read)
        return 0;
    const ComtradeConfig& config = reader.config();
    fuzzCheck(config.analogChannelCount >= 1 && config.digitalChannelCount >= 0);
    fuzzCheck(config.analogChannels.size() == config.analogChannelCount);
    fuzzCheck(config.digitalChannels.size() == config.digitalChannelCount);
    for (const ComtradeSample& sample : reader.samples()) {
        fuzzCheck(sample.analogValues.size() == config.analogChannelCount);
        fuzzCheck(sample.digitalValues.size() == config.digitalChannelCount);
    }
    fuzzCheck(reader.missingSampleCount() >= 0);
    for (const QString& notice : reader.notices())
        fuzzCheck(!notice.isEmpty());
    for (const ComtradeSample& sample : reader.samples()) {
        fuzzCheck(std::isfinite(sample.timestamp));
        for (double value : sample.analogValues)
            fuzzCheck(std::isfinite(value));
    }
    for (const ComtradeAnalogChannel& channel : config.analogChannels)
        fuzzCheck(std::isfinite(channel.a) && std::isfinite(channel.b));

    // The cursor values of every channel at both ends, under every algorithm.
    const ComtradeSamples& samples = reader.samples();
    for (int c = 0; c < qMin(config.analogChannelCount, 8); ++c) {
        QVector<double> raw;
        QVector<double> scaled;
        for (int i = 0; i < qMin(samples.size(), 4096); ++i) {
            raw.append(samples.analog(c).at(i));
            scaled.append(samples.analog(c).at(i) * config.analogChannels.at(c).a);
        }
        PlotChannel channel;
        channel.name = config.analogChannels.at(c).name;
        channel.a = config.analogChannels.at(c).a;
        for (int algorithm = 0; algorithm < 8; ++algorithm)
            computeTValues(
                channel, 0, raw.size() - 1, scaled, raw, defaultTValueKinds(), algorithm, config.dcParameters);
    }
    checkWriter(reader, size % 64 == 0);
    return 0;
}
