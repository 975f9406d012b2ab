#include "comtradefuzzentry.h"

#include "comtrade/core/comtradereader.h"
#include "comtrade/core/plotchannel.h"
#include "comtrade/core/wavecalculations.h"
#include "support/fuzz/fuzzcheck.h"

#include <QByteArray>

#include <cmath>

namespace {

QByteArray part(const QByteArray& input, const QByteArray& from, const QByteArray& to)
{
    int begin = 0;
    if (!from.isEmpty()) {
        begin = input.indexOf(from);
        if (begin < 0)
            return QByteArray();
        begin += from.size();
    }
    const int end = to.isEmpty() ? -1 : input.indexOf(to, begin);
    return end < 0 ? input.mid(begin) : input.mid(begin, end - begin);
}

// One part of the recording as its own file.
QString writePart(const char* suffix, const QByteArray& bytes)
{
    return writeFuzzInputFile(QStringLiteral("fuzz") + QLatin1String(suffix),
        reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size()));
}

} // namespace

void comtradeFuzzQuietLog()
{
    fuzzQuietLog();
}

int comtradeFuzzOneInput(const uint8_t* data, size_t size)
{
    const QByteArray input = QByteArray::fromRawData(reinterpret_cast<const char*>(data), int(size));
    const QByteArray datMark("\n--dat--\n");
    const QByteArray hdrMark("\n--hdr--\n");
    const QByteArray cfg = part(input, QByteArray(), input.contains(datMark) ? datMark : hdrMark);
    const QByteArray dat = part(input, datMark, hdrMark);
    const QByteArray hdr = part(input, hdrMark, QByteArray());

    // Read as the tool reads a recording: from the three files (the .dat mapped), and the same bytes
    // from memory, which must agree.
    ComtradeReader reader;
    const bool read = reader.parse(writePart(".cfg", cfg), writePart(".dat", dat), writePart(".hdr", hdr));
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
        for (const ComtradeSample& sample : samples) {
            raw.append(sample.analogValues.at(c));
            scaled.append(sample.analogValues.at(c) * config.analogChannels.at(c).a);
        }
        PlotChannel channel;
        channel.name = config.analogChannels.at(c).name;
        channel.a = config.analogChannels.at(c).a;
        for (int algorithm = 0; algorithm < 8; ++algorithm)
            computeTValues(
                channel, 0, raw.size() - 1, scaled, raw, defaultTValueKinds(), algorithm, config.dcParameters);
    }
    return 0;
}
