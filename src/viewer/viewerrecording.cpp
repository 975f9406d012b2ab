#include "viewer/viewerrecording.h"

#include "comtrade/core/comtradealgorithm.h"
#include "comtrade/core/comtradeconfig.h"
#include "comtrade/core/comtradesamples.h"
#include "comtrade/core/wavecalculations.h"
#include "platform/systemmemory.h"
#include "viewer/phasegroup.h"

#include <QAtomicInt>
#include <QMutex>
#include <QSemaphore>
#include <QSet>
#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <new>

namespace {
constexpr double kRangeStartMax = -9999.0;
constexpr double kRangeStartMin = 9999.0;

// The work of a recording is cut into this many blocks for the pool's threads.
constexpr int kBlocks = 64;

// Hands a progress callback the share of blocks begun, from any of the pool's threads but one call at
// a time and never falling; once the callback says stop, every later block is skipped.
class SharedProgress
{
public:
    SharedProgress(const std::function<bool(int)>& progress, int total)
        : m_progress(progress)
        , m_total(total)
    {
    }

    // Before a block: false when the work has stopped.
    bool next()
    {
        if (m_stopped.loadRelaxed())
            return false;
        if (!m_progress)
            return true;
        QMutexLocker lock(&m_mutex);
        if (m_stopped.loadRelaxed())
            return false;
        const int percent = m_total > 0 ? int(qint64(m_begun) * 100 / m_total) : 0;
        ++m_begun;
        if (percent > m_reported) {
            m_reported = percent;
            if (!m_progress(percent))
                m_stopped.storeRelaxed(1);
        }
        return !m_stopped.loadRelaxed();
    }
    bool stopped() const { return m_stopped.loadRelaxed() != 0; }

private:
    const std::function<bool(int)>& m_progress;
    const int m_total;
    QMutex m_mutex;
    int m_begun = 0;
    int m_reported = -1;
    QAtomicInt m_stopped;
};

// The threads that prepare recordings: one core is left for the window's own thread.
class PreparingPool : public QThreadPool
{
public:
    PreparingPool() { setMaxThreadCount(qMax(1, QThread::idealThreadCount() - 1)); }
};
Q_GLOBAL_STATIC(PreparingPool, preparingPool)

// Runs work for 0..count-1, each index once, on the calling thread and the preparing pool's threads
// together, and returns when every index is done. False when the memory for some index was not to be
// had: the indexes not begun by then are skipped.
bool runShared(int count, const std::function<void(int)>& work)
{
    QAtomicInt next(0);
    QAtomicInt failed(0);
    auto take = [&] {
        for (int index = next.fetchAndAddRelaxed(1); index < count && !failed.loadRelaxed();
             index = next.fetchAndAddRelaxed(1)) {
            // Qt reports memory it cannot get by throwing, which must not leave a pool's thread.
            try {
                work(index);
            } catch (const std::bad_alloc&) {
                failed.storeRelaxed(1);
            }
        }
    };
    QThreadPool* pool = preparingPool();
    const int wanted = qMin(count, pool->maxThreadCount()) - 1;
    int helpers = 0;
    QSemaphore done;
    try {
        for (; helpers < wanted; ++helpers) {
            pool->start(QRunnable::create([&] {
                take();
                done.release();
            }));
        }
    } catch (const std::bad_alloc&) {
        // The helpers started so far share the work.
    }
    take();
    done.acquire(qMax(helpers, 0));
    return !failed.loadRelaxed();
}

qint64 memoryAvailable(qint64 memoryLimit)
{
    return memoryLimit >= 0 ? memoryLimit : availablePhysicalMemory();
}

// The curve through every sample, into points (reserved for them beforehand).
void fillCurve(QVector<QCPGraphData>& points, const QVector<double>& keys, const QVector<double>& values)
{
    const int count = qMin(keys.size(), values.size());
    points.resize(count);
    QCPGraphData* to = points.data();
    const double* key = keys.constData();
    const double* value = values.constData();
    for (int i = 0; i < count; ++i)
        to[i] = QCPGraphData(key[i], value[i]);
}

using DcFamily = ComtradeAlgorithm::DcFamily;

// A repeated name becomes "name (n)" with the first n that no channel uses and no real channel has.
QString uniqueName(const QString& name, QSet<QString>& used, const QSet<QString>& realNames)
{
    QString unique = name;
    for (int n = 2; used.contains(unique) || (n > 2 && realNames.contains(unique)); ++n)
        unique = QStringLiteral("%1 (%2)").arg(name).arg(n);
    used.insert(unique);
    return unique;
}

PlotChannel analogEntry(const QString& name, const QString& unit, const QString& phase, double a, double b)
{
    PlotChannel channel;
    channel.name = name;
    channel.unit = unit;
    channel.phase = phase;
    channel.isDigital = false;
    channel.maxValue = kRangeStartMax;
    channel.minValue = kRangeStartMin;
    channel.a = a;
    channel.b = b;
    return channel;
}

// The value an analog entry's samples stand for: a sample times the channel's factor plus its
// offset; a derived line-to-line voltage is the difference of its phases' values, its offset the
// difference of theirs. Both ways of preparing a recording scale with this, so that they agree.
struct Scaling
{
    double aFrom = 1.0;
    double aTo = 0.0;
    double offset = 0.0;

    double operator()(double from) const { return aFrom * from + offset; }
    double operator()(double from, double to) const { return aFrom * from - aTo * to + offset; }
};

// The scaling of a recorded channel, and of the line-to-line voltage of two of them.
Scaling channelScaling(const ComtradeConfig& config, int channel)
{
    const auto& source = config.analogChannels.at(channel);
    return { source.a, 0.0, source.b };
}

Scaling derivedScaling(const ComtradeConfig& config, int from, int to)
{
    const auto& first = config.analogChannels.at(from);
    const auto& second = config.analogChannels.at(to);
    return { first.a, second.a, first.b - second.b };
}

// What a step of preparing that found too little memory leaves: nothing but the bytes it needed.
ViewerRecording refusedForMemory(qint64 needed, qint64 available)
{
    ViewerRecording recording;
    recording.neededBytes = qMax<qint64>(needed, 1);
    recording.availableBytes = available;
    return recording;
}

// A derived line-to-line voltage: the phases it is the difference of, and its channel entry.
struct Derived
{
    int from;
    int to;
    int entry;
};

// The channels of a recording without its samples: the entries (analog, derived, then status
// channels), their names and the DC parameters by entry name; with the number of samples the
// recording's columns hold for them (none for the layout alone: a recording's channels and no columns)
// and how its DC channels are filtered.
struct Layout
{
    ViewerRecording recording;
    QVector<Derived> derived;
    int digitalStart = 0;
    int sampleCount = 0;
    DcFamily family = DcFamily::None;
};

Layout planLayout(const ComtradeConfig& config, const ComtradeSamples& samples)
{
    Layout layout;
    layout.sampleCount = samples.analogCount() == config.analogChannels.size()
            && samples.digitalCount() == config.digitalChannels.size()
        ? samples.size()
        : 0;
    layout.family = ComtradeAlgorithm::fromText(config.comtradeAlgorithm).dcFamily();
    ViewerRecording& recording = layout.recording;
    const int analogCount = config.analogChannels.size();
    QSet<QString> realNames;
    realNames.reserve(analogCount + config.digitalChannels.size());
    for (const auto& channel : config.analogChannels)
        realNames.insert(channel.name);
    for (const auto& channel : config.digitalChannels)
        realNames.insert(channel.name);

    QSet<QString> used;
    // Reserved once: a recording may have tens of thousands of channels.
    const int entryGuess = analogCount + config.digitalChannels.size();
    recording.channels.reserve(entryGuess);
    recording.channelNames.reserve(entryGuess);
    used.reserve(entryGuess);
    QVector<PhaseGroup> groups = PhaseGroup::standardGroups();
    for (int i = 0; i < analogCount; ++i) {
        const auto& source = config.analogChannels.at(i);
        const QString name = uniqueName(source.name, used, realNames);
        recording.channels << analogEntry(name, source.unit, source.phase, source.a, source.b);
        recording.channelNames << name;
        const QString key = PhaseGroup::matchKey(source.name);
        for (PhaseGroup& group : groups)
            group.match(key, i);
    }

    // Derived line-to-line voltages, in group order; one whose name a real channel has is left out.
    for (PhaseGroup& group : groups) {
        if (!group.complete())
            continue;
        const double a = config.analogChannels.at(group.indexA).a;
        const struct
        {
            QString name;
            int from;
            int to;
            int* index;
        } pairs[] = { { group.nameAB(), group.indexA, group.indexB, &group.indexAB },
            { group.nameBC(), group.indexB, group.indexC, &group.indexBC },
            { group.nameCA(), group.indexC, group.indexA, &group.indexCA } };
        for (const auto& pair : pairs) {
            if (realNames.contains(pair.name) || used.contains(pair.name))
                continue;
            used.insert(pair.name);
            *pair.index = recording.channels.size();
            layout.derived.append({ pair.from, pair.to, recording.channels.size() });
            // The difference of two phases carries the difference of their offsets.
            recording.channels << analogEntry(pair.name, QStringLiteral("V"), QString(), a,
                config.analogChannels.at(pair.from).b - config.analogChannels.at(pair.to).b);
            recording.channelNames << pair.name;
        }
    }

    layout.digitalStart = recording.channels.size();
    for (const auto& source : config.digitalChannels) {
        PlotChannel channel;
        channel.name = uniqueName(source.name, used, realNames);
        channel.isDigital = true;
        channel.maxValue = 1.0;
        channel.minValue = -1.0;
        recording.channels << channel;
        recording.channelNames << channel.name;
    }

    for (int j = 0; j < analogCount; ++j) {
        const auto& source = config.analogChannels.at(j);
        if (config.dcParameters.contains(source.name))
            recording.dcParameters.insert(
                recording.channels.at(j).name, config.dcParameters.value(source.name, DCParameter()));
    }
    for (auto it = config.dcParameters.constBegin(); it != config.dcParameters.constEnd(); ++it)
        if (!recording.dcParameters.contains(it.key()) && !used.contains(it.key()))
            recording.dcParameters.insert(it.key(), it.value());
    return layout;
}

// fromRecording within the memory limit (-1: none known); needed hears the bytes the copy takes
// before any of them is taken.
ViewerRecording copyRecording(const ComtradeConfig& config,
    const ComtradeSamples& samples,
    const std::function<bool(int)>& progress,
    qint64 limit,
    qint64& needed)
{
    Layout layout = planLayout(config, samples);
    ViewerRecording& recording = layout.recording;
    const QVector<Derived>& derived = layout.derived;
    const int digitalStart = layout.digitalStart;
    const int analogCount = config.analogChannels.size();
    const int digitalCount = config.digitalChannels.size();
    const int sampleCount = layout.sampleCount;
    const DcFamily family = layout.family;

    // Samples, one vector per channel, filled in file order.
    const int seriesCount = analogCount + derived.size();
    // Raw and scaled samples of every series, the states and the times.
    needed = qint64(sampleCount) * qint64(sizeof(double)) * (2 * qint64(seriesCount) + digitalCount + 1);
    if (limit >= 0 && needed > limit)
        return refusedForMemory(needed, limit);
    QVector<QVector<double>> raw(seriesCount);
    QVector<QVector<double>> scaled(seriesCount);
    QVector<QVector<double>> states(digitalCount);
    // The vectors are taken here, from this thread's heap, so that their memory goes back to the
    // system with the tab; sizing them writes every page once, which goes to the pool's threads.
    QVector<QVector<double>*> sized;
    for (auto* series : { &raw, &scaled, &states }) {
        for (QVector<double>& values : *series) {
            values.reserve(sampleCount);
            sized << &values;
        }
    }
    if (!runShared(sized.size(), [&](int v) { sized.at(v)->resize(sampleCount); }))
        return refusedForMemory(needed, limit);
    QVector<double*> rawOut(seriesCount);
    QVector<double*> scaledOut(seriesCount);
    QVector<double*> stateOut(digitalCount);
    for (int j = 0; j < seriesCount; ++j) {
        rawOut[j] = raw[j].data();
        scaledOut[j] = scaled[j].data();
    }
    for (int k = 0; k < digitalCount; ++k)
        stateOut[k] = states[k].data();
    QVector<double> keys(sampleCount);
    double* keysOut = keys.data();

    QVector<bool> dc(analogCount);
    QVector<DCParameter> parameters(analogCount);
    QVector<Scaling> scalings(seriesCount);
    for (int j = 0; j < analogCount; ++j) {
        const auto& source = config.analogChannels.at(j);
        dc[j] = isDcChannel(source.name);
        parameters[j] = config.dcParameters.value(source.name, DCParameter());
        scalings[j] = channelScaling(config, j);
    }
    for (int d = 0; d < derived.size(); ++d)
        scalings[analogCount + d] = derivedScaling(config, derived.at(d).from, derived.at(d).to);

    // Each channel's range follows its plotted values; kept apart from the records while filling.
    QVector<double> lows(seriesCount, kRangeStartMin);
    QVector<double> highs(seriesCount, kRangeStartMax);
    // The samples are copied column by column in tiles of rows, so that the line-to-line voltages
    // find their phases' tile in the cache. Blocks of tiles go to the pool's threads, each block with
    // ranges of its own.
    constexpr int kTile = 256;
    const int tileCount = (sampleCount + kTile - 1) / kTile;
    const int blockCount = qMin(tileCount, kBlocks);
    QVector<QVector<double>> blockLows(blockCount);
    QVector<QVector<double>> blockHighs(blockCount);
    SharedProgress shared(progress, blockCount);
    auto copyBlock = [&](int block) {
        if (!shared.next())
            return;
        QVector<double> low(seriesCount, kRangeStartMin);
        QVector<double> high(seriesCount, kRangeStartMax);
        const int firstTile = int(qint64(tileCount) * block / blockCount);
        const int endTile = int(qint64(tileCount) * (block + 1) / blockCount);
        for (int tile = firstTile; tile < endTile; ++tile) {
            const int start = tile * kTile;
            const int end = qMin(start + kTile, sampleCount);
            samples.timestamps().copyTo(keysOut + start, start, end - start);
            for (int j = 0; j < analogCount; ++j) {
                const Scaling scale = scalings.at(j);
                double* rawTo = rawOut.at(j);
                double* scaledTo = scaledOut.at(j);
                double lowest = low.at(j);
                double highest = high.at(j);
                const DCParameter& p = parameters.at(j);
                samples.analog(j).copyTo(rawTo + start, start, end - start);
                for (int i = start; i < end; ++i) {
                    const double r = rawTo[i];
                    const double value = scale(r);
                    scaledTo[i] = value;
                    double range = value;
                    if (dc.at(j)) {
                        if (family == DcFamily::DcFiltering)
                            range = dcFilteringInstantValue(r, p.level, p.multiplier, p.selector);
                        else if (family == DcFamily::DcFiltering4)
                            range = dcFiltering4InstantValue(r, p.level, p.multiplier, p.selector);
                        else
                            range = 0.0;
                    }
                    lowest = qMin(lowest, range);
                    highest = qMax(highest, range);
                }
                low[j] = lowest;
                high[j] = highest;
            }
            for (int k = 0; k < digitalCount; ++k)
                samples.digital(k).copyTo(stateOut.at(k) + start, start, end - start);
            // The line-to-line voltages from the phase samples of this tile.
            for (int d = 0; d < derived.size(); ++d) {
                const Derived& line = derived.at(d);
                const double* from = rawOut.at(line.from);
                const double* to = rawOut.at(line.to);
                const Scaling scale = scalings.at(analogCount + d);
                double* rawTo = rawOut.at(analogCount + d);
                double* scaledTo = scaledOut.at(analogCount + d);
                double lowest = low.at(analogCount + d);
                double highest = high.at(analogCount + d);
                for (int i = start; i < end; ++i) {
                    rawTo[i] = from[i] - to[i];
                    const double value = scale(from[i], to[i]);
                    scaledTo[i] = value;
                    lowest = qMin(lowest, value);
                    highest = qMax(highest, value);
                }
                low[analogCount + d] = lowest;
                high[analogCount + d] = highest;
            }
        }
        blockLows[block] = low;
        blockHighs[block] = high;
    };
    if (!runShared(blockCount, copyBlock))
        return refusedForMemory(needed, limit);
    if (shared.stopped())
        return std::move(recording);
    for (int block = 0; block < blockCount; ++block) {
        for (int j = 0; j < seriesCount; ++j) {
            lows[j] = qMin(lows.at(j), blockLows.at(block).at(j));
            highs[j] = qMax(highs.at(j), blockHighs.at(block).at(j));
        }
    }
    for (int j = 0; j < seriesCount; ++j) {
        recording.channels[j].minValue = lows.at(j);
        recording.channels[j].maxValue = highs.at(j);
    }

    recording.times = SampleTimes(keys);
    for (int j = 0; j < analogCount + derived.size(); ++j) {
        const QString& name = recording.channels.at(j).name;
        recording.rawValues.insert(name, raw.at(j));
        recording.scaledValues.insert(name, scaled.at(j));
    }
    // A status channel's raw and scaled samples are the same; both maps share one vector.
    for (int k = 0; k < digitalCount; ++k) {
        const QString& name = recording.channels.at(digitalStart + k).name;
        recording.rawValues.insert(name, states.at(k));
        recording.scaledValues.insert(name, states.at(k));
    }
    return std::move(recording);
}

// What the fused preparation makes of one channel entry on a pool's thread.
struct PreparedSeries
{
    QVector<QCPGraphData> line;
    bool curve = false;
    // The raw samples come back from the line's values (fromCurve tells how).
    bool inCurve = false;
    RawFromCurve fromCurve;
    bool compact = false;
    QVector<float> compactRaw;
    QVector<double> raw;
    // Kept beside the line only for a DC channel, whose line shows another value.
    QVector<double> scaled;
    // The line read from the columns, in place of line and the raw samples.
    ColumnCurve column;
    CurveLevels levels;
    double low = kRangeStartMin;
    double high = kRangeStartMax;
};

// fromRecording and buildCurves in one, for times in order: each channel's line, raw samples and range
// are made from the recording's columns a tile of samples at a time, so that no channel's samples are
// ever held as doubles beside its line.
ViewerRecording prepareFromColumns(const ComtradeConfig& config,
    const ComtradeSamples& samples,
    const std::function<bool(int)>& progress,
    qint64 limit,
    qint64& needed)
{
    Layout layout = planLayout(config, samples);
    ViewerRecording& recording = layout.recording;
    const QVector<Derived>& derived = layout.derived;
    const int digitalStart = layout.digitalStart;
    const int analogCount = config.analogChannels.size();
    const int sampleCount = layout.sampleCount;
    const DcFamily family = layout.family;
    const int entryCount = recording.channels.size();

    // The lines and the samples beside them that stay: a DC channel keeps its scaled samples and at
    // least single precision raw ones.
    // Other channels' lines are read from the columns.
    needed = 0;
    for (int c = 0; c < digitalStart; ++c) {
        const bool dc = recording.dcParameters.contains(recording.channels.at(c).name);
        if (dc && family != DcFamily::None)
            needed += qint64(sampleCount) * qint64(sizeof(QCPGraphData));
        if (dc)
            needed += qint64(sampleCount) * qint64(sizeof(double) + sizeof(float));
    }
    if (limit >= 0 && needed > limit)
        return refusedForMemory(needed, limit);

    QVector<PreparedSeries> prepared(entryCount);
    // The lines are taken here, from this thread's heap, so that their memory goes back to the
    // system with the tab; the pool's threads fill them.
    for (int c = 0; c < digitalStart; ++c) {
        const bool dc = recording.dcParameters.contains(recording.channels.at(c).name);
        if (dc && family != DcFamily::None)
            prepared[c].line.reserve(sampleCount);
    }

    const SampleColumn& times = samples.timestamps();
    SharedProgress shared(progress, entryCount);
    auto prepare = [&](int c) {
        if (!shared.next())
            return;
        const PlotChannel& channel = recording.channels.at(c);
        PreparedSeries& out = prepared[c];
        out.curve = true;
        if (channel.isDigital) {
            // Only the samples next to a change: the line through them is the line through all.
            const SampleColumn& states = samples.digital(c - digitalStart);
            for (int i = 0; i < sampleCount; ++i) {
                const double value = states.at(i);
                if (i == 0 || i == sampleCount - 1 || value != states.at(i - 1) || value != states.at(i + 1))
                    out.line.append(QCPGraphData(times.at(i), value));
            }
            out.line.squeeze();
            return;
        }
        const bool isDerived = c >= analogCount;
        const Derived line = isDerived ? derived.at(c - analogCount) : Derived { c, -1, c };
        const SampleColumn& from = samples.analog(line.from);
        const SampleColumn* to = isDerived ? &samples.analog(line.to) : nullptr;
        const Scaling scale
            = isDerived ? derivedScaling(config, line.from, line.to) : channelScaling(config, line.from);
        // The range of an analog DC channel follows its DC value under the recording's algorithm
        // (none: 0), with the parameters of its name in the .cfg.
        const QString& sourceName = config.analogChannels.at(line.from).name;
        const bool rangeDc = !isDerived && isDcChannel(sourceName);
        const DCParameter rangeParameter = config.dcParameters.value(sourceName, DCParameter());
        const auto dcRange = [family, &rangeParameter](double r) {
            if (family == DcFamily::DcFiltering)
                return dcFilteringInstantValue(
                    r, rangeParameter.level, rangeParameter.multiplier, rangeParameter.selector);
            if (family == DcFamily::DcFiltering4)
                return dcFiltering4InstantValue(
                    r, rangeParameter.level, rangeParameter.multiplier, rangeParameter.selector);
            return 0.0;
        };
        const bool dc = recording.dcParameters.contains(channel.name);
        const DCParameter parameter = recording.dcParameters.value(channel.name);
        if (!dc) {
            out.column = to ? ColumnCurve(times, from, *to, scale.aFrom, scale.aTo, scale.offset)
                            : ColumnCurve(times, from, scale.aFrom, scale.offset);
            // A long line with gaps keeps its points: it has no levels to be drawn whole from.
            if (out.column.allNumbers() || sampleCount < CurveLevels::kShortest) {
                double lowest = kRangeStartMin;
                double highest = kRangeStartMax;
                if (!rangeDc) {
                    if (out.column.hasNumbers()) {
                        lowest = qMin(lowest, out.column.lowest());
                        highest = qMax(highest, out.column.highest());
                    }
                } else {
                    for (int i = 0; i < sampleCount; ++i) {
                        const double range = dcRange(out.column.raw(i));
                        lowest = qMin(lowest, range);
                        highest = qMax(highest, range);
                    }
                }
                out.low = lowest;
                out.high = highest;
                out.levels = CurveLevels::build(out.column);
                return;
            }
            out.column = ColumnCurve();
        }
        const bool plotted = !dc || family != DcFamily::None;
        if (plotted)
            out.line.resize(sampleCount);
        if (dc)
            out.scaled.resize(sampleCount);
        QCPGraphData* point = out.line.data();
        // A line of the scaled samples gives the raw ones back when dividing each by the factor it was
        // scaled with comes to exactly the raw sample, or, for whole raw samples, rounding that.
        const RawFromCurve divided { channel.a, false, channel.b };
        const RawFromCurve rounded { channel.a, true, channel.b };
        bool exact = !dc;
        bool exactRounded = !dc;
        bool single = true;
        double lowest = kRangeStartMin;
        double highest = kRangeStartMax;
        constexpr int kTile = 1024;
        double key[kTile];
        double raw[kTile];
        double other[kTile];
        for (int start = 0; start < sampleCount; start += kTile) {
            const int count = qMin(kTile, sampleCount - start);
            times.copyTo(key, start, count);
            from.copyTo(raw, start, count);
            if (to)
                to->copyTo(other, start, count);
            for (int i = 0; i < count; ++i) {
                double r = raw[i];
                const double value = to ? scale(raw[i], other[i]) : scale(r);
                if (to) {
                    r = raw[i] - other[i];
                    raw[i] = r;
                }
                const double range = rangeDc ? dcRange(r) : value;
                lowest = qMin(lowest, range);
                highest = qMax(highest, range);
                single = single && double(float(r)) == r;
                if (dc) {
                    out.scaled[start + i] = value;
                    if (family == DcFamily::DcFiltering)
                        point[start + i] = QCPGraphData(key[i],
                            dcFilteringInstantValue(r, parameter.level, parameter.multiplier, parameter.selector));
                    else if (family == DcFamily::DcFiltering4)
                        point[start + i] = QCPGraphData(key[i],
                            dcFiltering4InstantValue(r, parameter.level, parameter.multiplier, parameter.selector));
                    continue;
                }
                point[start + i] = QCPGraphData(key[i], value);
                exact = exact && divided(value) == r;
                exactRounded = exactRounded && rounded(value) == r;
            }
        }
        out.low = lowest;
        out.high = highest;
        out.levels = CurveLevels::build(out.line);
        if (exact || exactRounded) {
            out.inCurve = true;
            out.fromCurve = RawFromCurve { channel.a, !exact, channel.b };
            return;
        }
        // The raw samples once more from the columns: in single precision where that holds each
        // exactly, else as doubles.
        out.compact = single;
        if (single)
            out.compactRaw.resize(sampleCount);
        else
            out.raw.resize(sampleCount);
        for (int start = 0; start < sampleCount; start += kTile) {
            const int count = qMin(kTile, sampleCount - start);
            from.copyTo(raw, start, count);
            if (to) {
                to->copyTo(other, start, count);
                for (int i = 0; i < count; ++i)
                    raw[i] -= other[i];
            }
            if (single)
                std::copy(raw, raw + count, out.compactRaw.begin() + start);
            else
                std::copy(raw, raw + count, out.raw.begin() + start);
        }
    };
    if (!runShared(entryCount, prepare))
        return refusedForMemory(needed, limit);
    if (shared.stopped())
        return std::move(recording);

    const QVector<QCPGraphData>* timesCurve = nullptr;
    SampleColumn timesColumn;
    bool timesInColumn = false;
    for (int c = 0; c < entryCount; ++c) {
        PlotChannel& channel = recording.channels[c];
        PreparedSeries& out = prepared[c];
        if (!channel.isDigital) {
            channel.minValue = out.low;
            channel.maxValue = out.high;
        }
        if (!out.levels.isEmpty())
            recording.curveLevels.insert(channel.name, out.levels);
        if (!channel.isDigital && out.column.size() == sampleCount && sampleCount > 0) {
            recording.columnCurves.insert(channel.name, out.column);
            if (!timesCurve && !timesInColumn) {
                timesColumn = out.column.times();
                timesInColumn = true;
            }
            continue;
        }
        recording.curves.insert(channel.name, out.line);
        if (channel.isDigital)
            continue;
        if (recording.dcParameters.contains(channel.name))
            recording.scaledValues.insert(channel.name, out.scaled);
        if (out.inCurve)
            recording.curveRawFactors.insert(channel.name, out.fromCurve);
        else if (out.compact)
            recording.compactRawValues.insert(channel.name, out.compactRaw);
        else
            recording.rawValues.insert(channel.name, out.raw);
        if (!timesCurve && sampleCount > 0 && out.line.size() == sampleCount)
            timesCurve = &recording.curves.find(channel.name).value();
    }
    // The times once: in the column the lines read them from, or in a curve that has them all,
    // rather than in a vector beside them.
    if (timesInColumn) {
        recording.times = SampleTimes::fromColumn(timesColumn);
    } else if (timesCurve) {
        recording.times = SampleTimes::fromCurve(*timesCurve);
    } else {
        QVector<double> keys(sampleCount);
        times.copyTo(keys.data(), 0, sampleCount);
        recording.times = SampleTimes(keys);
    }
    return std::move(recording);
}

} // namespace

ViewerRecording ViewerRecording::fromRecording(const ComtradeConfig& config,
    const ComtradeSamples& samples,
    const std::function<bool(int)>& progress,
    qint64 memoryLimit)
{
    const qint64 limit = memoryAvailable(memoryLimit);
    qint64 needed = 0;
    // Qt reports memory it cannot get by throwing: the copy then ends, its vectors freed.
    try {
        return copyRecording(config, samples, progress, limit, needed);
    } catch (const std::bad_alloc&) {
        return refusedForMemory(needed, limit);
    }
}

ViewerRecording ViewerRecording::prepare(const ComtradeConfig& config,
    const ComtradeSamples& samples,
    const std::function<bool(int)>& progress,
    qint64 memoryLimit)
{
    // The layout alone has no columns to read.
    if (samples.analogCount() != config.analogChannels.size()
        || samples.digitalCount() != config.digitalChannels.size())
        return fromRecording(config, samples, progress, memoryLimit);
    const SampleColumn& times = samples.timestamps();
    bool sorted = true;
    for (int i = 1; i < samples.size() && sorted; ++i)
        sorted = !(times.at(i) < times.at(i - 1));
    // Times that run backwards get no curves (buildCurves builds none for them).
    if (!sorted)
        return fromRecording(config, samples, progress, memoryLimit);
    const qint64 limit = memoryAvailable(memoryLimit);
    qint64 needed = 0;
    // Qt reports memory it cannot get by throwing: the preparing then ends, its vectors freed.
    try {
        return prepareFromColumns(config, samples, progress, limit, needed);
    } catch (const std::bad_alloc&) {
        return refusedForMemory(needed, limit);
    }
}

QVector<QCPGraphData> ViewerRecording::curve(const SampleTimes& keys, const QVector<double>& values, bool held)
{
    const int count = qMin(keys.size(), values.size());
    QVector<QCPGraphData> points;
    if (!held) {
        points.resize(count);
        QCPGraphData* to = points.data();
        for (int i = 0; i < count; ++i)
            to[i] = QCPGraphData(keys.at(i), values.at(i));
        return points;
    }
    // The line through the samples around each change is the line through every sample.
    for (int i = 0; i < count; ++i) {
        const double value = values.at(i);
        if (i == 0 || i == count - 1 || value != values.at(i - 1) || value != values.at(i + 1))
            points.append(QCPGraphData(keys.at(i), value));
    }
    points.squeeze();
    return points;
}

void ViewerRecording::buildCurves(
    const QString& algorithm, const std::function<bool(int)>& progress, qint64 memoryLimit)
{
    curves.clear();
    if (!times.isSorted())
        return;
    const DcFamily family = ComtradeAlgorithm::fromText(algorithm).dcFamily();
    // The lines and compact raw samples that stay, and a DC channel's instant values while its line
    // is built; a status channel's line holds only its changes and is left out.
    qint64 needed = 0;
    for (const PlotChannel& channel : qAsConst(channels)) {
        if (channel.isDigital)
            continue;
        const bool dc = dcParameters.contains(channel.name);
        const qint64 rawCount = rawValues.value(channel.name).size();
        if ((!dc || family != DcFamily::None) && scaledValues.contains(channel.name))
            needed
                += qMin<qint64>(times.size(), scaledValues.value(channel.name).size()) * qint64(sizeof(QCPGraphData));
        needed += rawCount * qint64(sizeof(float) + (dc ? sizeof(double) : 0));
    }
    const qint64 limit = memoryAvailable(memoryLimit);
    if (limit >= 0 && needed > limit) {
        neededBytes = needed;
        availableBytes = limit;
        return;
    }
    // Qt reports memory it cannot get by throwing: the curves built so far go again.
    bool built = false;
    try {
        built = buildCurvesWithin(algorithm, progress);
    } catch (const std::bad_alloc&) {
    }
    if (!built) {
        curves.clear();
        neededBytes = qMax<qint64>(needed, 1);
        availableBytes = limit;
    }
}

bool ViewerRecording::buildCurvesWithin(const QString& algorithm, const std::function<bool(int)>& progress)
{
    const DcFamily family = ComtradeAlgorithm::fromText(algorithm).dcFamily();
    const QVector<double> keys = times.toVector();
    // Each channel's curve and compact raw samples are built on the pool's threads, then go into the
    // maps here.
    struct Built
    {
        bool curve = false;
        QVector<QCPGraphData> line;
        // The raw samples come back from the line's values (fromCurve tells how).
        bool inCurve = false;
        RawFromCurve fromCurve;
        bool compact = false;
        QVector<float> raw;
    };
    QVector<Built> built(channels.size());
    // The vectors that stay are taken here, the pages are filled on the pool's threads: so the
    // memory comes from one heap and goes back to the system with the tab.
    for (int c = 0; c < channels.size(); ++c) {
        const PlotChannel& channel = channels.at(c);
        const bool plotted = !dcParameters.contains(channel.name) || family != DcFamily::None;
        if (!channel.isDigital && plotted && scaledValues.contains(channel.name))
            built[c].line.reserve(qMin(keys.size(), scaledValues.value(channel.name).size()));
        if (!channel.isDigital && rawValues.contains(channel.name))
            built[c].raw.reserve(rawValues.value(channel.name).size());
    }
    SharedProgress shared(progress, channels.size());
    auto buildChannel = [&](int c) {
        if (!shared.next())
            return;
        const PlotChannel& channel = channels.at(c);
        Built& out = built[c];
        const auto scaled = scaledValues.constFind(channel.name);
        if (scaled != scaledValues.constEnd()) {
            out.curve = true;
            if (channel.isDigital) {
                out.line = curve(times, scaled.value(), true);
            } else if (!dcParameters.contains(channel.name)) {
                fillCurve(out.line, keys, scaled.value());
            } else if (family != DcFamily::None) {
                const DCParameter p = dcParameters.value(channel.name);
                const QVector<double> raw = rawValues.value(channel.name);
                QVector<double> values(raw.size());
                for (int i = 0; i < raw.size(); ++i)
                    values[i] = family == DcFamily::DcFiltering
                        ? dcFilteringInstantValue(raw.at(i), p.level, p.multiplier, p.selector)
                        : dcFiltering4InstantValue(raw.at(i), p.level, p.multiplier, p.selector);
                fillCurve(out.line, keys, values);
            }
        }
        // A status channel's raw samples go with its scaled ones; others are kept compact where
        // single precision holds them exactly.
        if (out.curve && channel.isDigital)
            return;
        const auto raw = rawValues.constFind(channel.name);
        if (raw == rawValues.constEnd())
            return;
        const QVector<double>& values = raw.value();
        // A line of the scaled samples gives the raw ones back when dividing each by the factor it
        // was scaled with comes to exactly the raw sample, or, for whole raw samples, rounding that.
        if (out.curve && !dcParameters.contains(channel.name) && out.line.size() == values.size()) {
            const RawFromCurve divided { channel.a, false, channel.b };
            const RawFromCurve rounded { channel.a, true, channel.b };
            const QCPGraphData* point = out.line.constData();
            const double* value = values.constData();
            bool exact = true;
            bool exactRounded = true;
            for (int i = 0; i < values.size() && (exact || exactRounded); ++i) {
                exact = exact && divided(point[i].value) == value[i];
                exactRounded = exactRounded && rounded(point[i].value) == value[i];
            }
            if (exact || exactRounded) {
                out.inCurve = true;
                out.fromCurve = RawFromCurve { channel.a, !exact, channel.b };
                return;
            }
        }
        out.raw.resize(values.size());
        float* compact = out.raw.data();
        bool exact = true;
        for (int i = 0; i < values.size() && exact; ++i) {
            compact[i] = float(values.at(i));
            exact = double(compact[i]) == values.at(i);
        }
        out.compact = exact;
        if (!exact)
            out.raw = QVector<float>();
    };
    if (!runShared(channels.size(), buildChannel))
        return false;
    if (shared.stopped())
        return true;
    const QVector<QCPGraphData>* timesCurve = nullptr;
    for (int c = 0; c < channels.size(); ++c) {
        const PlotChannel& channel = channels.at(c);
        Built& out = built[c];
        if (out.curve) {
            curves.insert(channel.name, out.line);
            if (channel.isDigital) {
                scaledValues.remove(channel.name);
                rawValues.remove(channel.name);
            } else if (!dcParameters.contains(channel.name)) {
                scaledValues.remove(channel.name);
            }
        }
        if (out.inCurve) {
            curveRawFactors.insert(channel.name, out.fromCurve);
            rawValues.remove(channel.name);
        } else if (out.compact) {
            compactRawValues.insert(channel.name, out.raw);
            rawValues.remove(channel.name);
        }
        if (!timesCurve && out.curve && !channel.isDigital && !keys.isEmpty() && out.line.size() == keys.size())
            timesCurve = &out.line;
    }
    // The times once: in a curve that has them all, rather than in a vector beside it.
    if (timesCurve)
        times = SampleTimes::fromCurve(*timesCurve);
    return true;
}
