#include "comtrade/viewerrecording.h"

#include "comtrade/core/comtradealgorithm.h"
#include "comtrade/core/comtradeconfig.h"
#include "comtrade/core/comtradesamples.h"
#include "comtrade/core/wavecalculations.h"
#include "comtrade/phasegroup.h"
#include "platform/systemmemory.h"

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

// What a step of preparing that found too little memory leaves: nothing but the bytes it needed.
ViewerRecording refusedForMemory(qint64 needed, qint64 available)
{
    ViewerRecording recording;
    recording.neededBytes = qMax<qint64>(needed, 1);
    recording.availableBytes = available;
    return recording;
}

// fromRecording within the memory limit (-1: none known); needed hears the bytes the copy takes
// before any of them is taken.
ViewerRecording copyRecording(const ComtradeConfig& config,
    const ComtradeSamples& samples,
    const std::function<bool(int)>& progress,
    qint64 limit,
    qint64& needed)
{
    ViewerRecording recording;
    const int analogCount = config.analogChannels.size();
    const int digitalCount = config.digitalChannels.size();
    // The layout alone (no samples) may come with a recording's channels and no columns.
    const int sampleCount = samples.analogCount() == config.analogChannels.size()
            && samples.digitalCount() == config.digitalChannels.size()
        ? samples.size()
        : 0;

    QSet<QString> realNames;
    for (const auto& channel : config.analogChannels)
        realNames.insert(channel.name);
    for (const auto& channel : config.digitalChannels)
        realNames.insert(channel.name);

    QSet<QString> used;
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
    struct Derived
    {
        int from;
        int to;
        int entry;
    };
    QVector<Derived> derived;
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
            derived.append({ pair.from, pair.to, recording.channels.size() });
            // The difference of two phases carries the difference of their offsets.
            recording.channels << analogEntry(pair.name, QStringLiteral("V"), QString(), a,
                config.analogChannels.at(pair.from).b - config.analogChannels.at(pair.to).b);
            recording.channelNames << pair.name;
        }
    }

    const int digitalStart = recording.channels.size();
    for (const auto& source : config.digitalChannels) {
        PlotChannel channel;
        channel.name = uniqueName(source.name, used, realNames);
        channel.isDigital = true;
        channel.maxValue = 1.0;
        channel.minValue = -1.0;
        recording.channels << channel;
        recording.channelNames << channel.name;
    }

    // Samples, one vector per channel, filled in file order.
    const DcFamily family = ComtradeAlgorithm::fromText(config.comtradeAlgorithm).dcFamily();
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
    QVector<double> factors(analogCount);
    QVector<double> offsets(analogCount);
    for (int j = 0; j < analogCount; ++j) {
        const auto& source = config.analogChannels.at(j);
        dc[j] = isDcChannel(source.name);
        parameters[j] = config.dcParameters.value(source.name, DCParameter());
        factors[j] = source.a;
        offsets[j] = source.b;
        if (config.dcParameters.contains(source.name))
            recording.dcParameters.insert(recording.channels.at(j).name, parameters.at(j));
    }
    for (auto it = config.dcParameters.constBegin(); it != config.dcParameters.constEnd(); ++it)
        if (!recording.dcParameters.contains(it.key()) && !used.contains(it.key()))
            recording.dcParameters.insert(it.key(), it.value());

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
                const double a = factors.at(j);
                const double b = offsets.at(j);
                double* rawTo = rawOut.at(j);
                double* scaledTo = scaledOut.at(j);
                double lowest = low.at(j);
                double highest = high.at(j);
                const DCParameter& p = parameters.at(j);
                samples.analog(j).copyTo(rawTo + start, start, end - start);
                for (int i = start; i < end; ++i) {
                    const double r = rawTo[i];
                    const double value = a * r + b;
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
                const double aFrom = factors.at(line.from);
                const double aTo = factors.at(line.to);
                const double offset = offsets.at(line.from) - offsets.at(line.to);
                double* rawTo = rawOut.at(analogCount + d);
                double* scaledTo = scaledOut.at(analogCount + d);
                double lowest = low.at(analogCount + d);
                double highest = high.at(analogCount + d);
                for (int i = start; i < end; ++i) {
                    rawTo[i] = from[i] - to[i];
                    const double value = aFrom * from[i] - aTo * to[i] + offset;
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
        return recording;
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
    return recording;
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
