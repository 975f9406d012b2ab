#include "comtrade/viewerrecording.h"

#include "comtrade/core/comtradeconfig.h"
#include "comtrade/core/comtradesample.h"
#include "comtrade/core/wavecalculations.h"
#include "comtrade/phasegroup.h"

#include <QSet>

#include <algorithm>

namespace {
constexpr double kRangeStartMax = -9999.0;
constexpr double kRangeStartMin = 9999.0;

enum class DcFamily
{
    None,
    First,
    Second
};

// Which DC formulas the recording's own algorithm text selects (the .hdr's "ComtradeAlgorithm=").
DcFamily dcFamilyOf(const QString& algorithm)
{
    if (algorithm == QLatin1String("DCFiltering") || algorithm == QLatin1String("DCFiltering,DFT")
        || algorithm == QLatin1String("DCFiltering,90-Degree"))
        return DcFamily::First;
    if (algorithm == QLatin1String("DCFiltering4") || algorithm == QLatin1String("DCFiltering4,DFT")
        || algorithm == QLatin1String("DCFiltering4,90-Degree"))
        return DcFamily::Second;
    return DcFamily::None;
}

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

}

ViewerRecording ViewerRecording::fromRecording(
    const ComtradeConfig& config, const QVector<ComtradeSample>& samples, const std::function<bool(int)>& progress)
{
    ViewerRecording recording;
    const int analogCount = config.analogChannels.size();
    const int digitalCount = config.digitalChannels.size();
    const int sampleCount = samples.size();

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
            recording.channels << analogEntry(
                pair.name, QStringLiteral("V"), QString(), a, config.analogChannels.at(group.indexA).b);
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
    const DcFamily family = dcFamilyOf(config.comtradeAlgorithm);
    const int seriesCount = analogCount + derived.size();
    QVector<QVector<double>> raw(seriesCount);
    QVector<QVector<double>> scaled(seriesCount);
    QVector<QVector<double>> states(digitalCount);
    for (auto* series : { &raw, &scaled, &states })
        for (QVector<double>& values : *series)
            values.resize(sampleCount);
    QVector<double*> rawOut(seriesCount);
    QVector<double*> scaledOut(seriesCount);
    QVector<double*> stateOut(digitalCount);
    for (int j = 0; j < seriesCount; ++j) {
        rawOut[j] = raw[j].data();
        scaledOut[j] = scaled[j].data();
    }
    for (int k = 0; k < digitalCount; ++k)
        stateOut[k] = states[k].data();
    recording.keys.resize(sampleCount);

    QVector<bool> dc(analogCount);
    QVector<DCParameter> parameters(analogCount);
    QVector<double> factors(analogCount);
    for (int j = 0; j < analogCount; ++j) {
        const auto& source = config.analogChannels.at(j);
        dc[j] = isDcChannel(source.name);
        parameters[j] = config.dcParameters.value(source.name, DCParameter());
        factors[j] = source.a;
        if (config.dcParameters.contains(source.name))
            recording.dcParameters.insert(recording.channels.at(j).name, parameters.at(j));
    }
    for (auto it = config.dcParameters.constBegin(); it != config.dcParameters.constEnd(); ++it)
        if (!recording.dcParameters.contains(it.key()) && !used.contains(it.key()))
            recording.dcParameters.insert(it.key(), it.value());

    // Each channel's range follows its plotted values; kept apart from the records while filling.
    QVector<double> lows(seriesCount, kRangeStartMin);
    QVector<double> highs(seriesCount, kRangeStartMax);
    // The samples come row by row and the series run column by column: copy them in tiles of rows,
    // so that each series is written in runs and the rows of a tile stay in the cache.
    constexpr int kTile = 256;
    QVector<const double*> analogRows(kTile);
    QVector<int> analogSizes(kTile);
    QVector<const int*> stateRows(kTile);
    QVector<int> stateSizes(kTile);
    int reported = -1;
    for (int start = 0; start < sampleCount; start += kTile) {
        const int percent = int(qint64(start) * 100 / sampleCount);
        if (progress && percent != reported) {
            reported = percent;
            if (!progress(percent))
                return recording;
        }
        const int end = qMin(start + kTile, sampleCount);
        for (int i = start; i < end; ++i) {
            const ComtradeSample& sample = samples.at(i);
            recording.keys[i] = sample.timestamp;
            analogRows[i - start] = sample.analogValues.constData();
            analogSizes[i - start] = sample.analogValues.size();
            stateRows[i - start] = sample.digitalValues.constData();
            stateSizes[i - start] = sample.digitalValues.size();
        }
        for (int j = 0; j < analogCount; ++j) {
            const double a = factors.at(j);
            double* rawTo = rawOut[j];
            double* scaledTo = scaledOut[j];
            double low = lows[j];
            double high = highs[j];
            const DCParameter& p = parameters.at(j);
            for (int i = start; i < end; ++i) {
                const double r = j < analogSizes[i - start] ? analogRows[i - start][j] : 0.0;
                const double value = a * r;
                rawTo[i] = r;
                scaledTo[i] = value;
                double range = value;
                if (dc.at(j)) {
                    if (family == DcFamily::First)
                        range = dcFilteringInstantValue(r, p.level, p.multiplier, p.selector);
                    else if (family == DcFamily::Second)
                        range = dcFiltering4InstantValue(r, p.level, p.multiplier, p.selector);
                    else
                        range = 0.0;
                }
                low = qMin(low, range);
                high = qMax(high, range);
            }
            lows[j] = low;
            highs[j] = high;
        }
        for (int k = 0; k < digitalCount; ++k) {
            double* to = stateOut[k];
            for (int i = start; i < end; ++i)
                to[i] = k < stateSizes[i - start] ? double(stateRows[i - start][k]) : 0.0;
        }
    }
    // The line-to-line voltages from the phase series already copied.
    for (int d = 0; d < derived.size(); ++d) {
        const Derived& line = derived.at(d);
        const double* from = rawOut.at(line.from);
        const double* to = rawOut.at(line.to);
        const double aFrom = factors.at(line.from);
        const double aTo = factors.at(line.to);
        double* rawTo = rawOut[analogCount + d];
        double* scaledTo = scaledOut[analogCount + d];
        double low = lows[analogCount + d];
        double high = highs[analogCount + d];
        for (int i = 0; i < sampleCount; ++i) {
            rawTo[i] = from[i] - to[i];
            const double value = aFrom * from[i] - aTo * to[i];
            scaledTo[i] = value;
            low = qMin(low, value);
            high = qMax(high, value);
        }
        lows[analogCount + d] = low;
        highs[analogCount + d] = high;
    }
    for (int j = 0; j < seriesCount; ++j) {
        recording.channels[j].minValue = lows.at(j);
        recording.channels[j].maxValue = highs.at(j);
    }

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

QVector<QCPGraphData> ViewerRecording::curve(const QVector<double>& keys, const QVector<double>& values, bool held)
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

void ViewerRecording::buildCurves(const QString& algorithm, const std::function<bool(int)>& progress)
{
    curves.clear();
    if (!std::is_sorted(keys.constBegin(), keys.constEnd()))
        return;
    const DcFamily family = dcFamilyOf(algorithm);
    for (int c = 0; c < channels.size(); ++c) {
        if (progress && !progress(c * 100 / channels.size()))
            return;
        const PlotChannel& channel = channels.at(c);
        const auto scaled = scaledValues.constFind(channel.name);
        if (scaled == scaledValues.constEnd())
            continue;
        if (channel.isDigital) {
            curves.insert(channel.name, curve(keys, scaled.value(), true));
            scaledValues.remove(channel.name);
            rawValues.remove(channel.name);
            continue;
        }
        if (!dcParameters.contains(channel.name)) {
            curves.insert(channel.name, curve(keys, scaled.value(), false));
            scaledValues.remove(channel.name);
            continue;
        }
        QVector<QCPGraphData> line;
        if (family != DcFamily::None) {
            const DCParameter p = dcParameters.value(channel.name);
            const QVector<double> raw = rawValues.value(channel.name);
            QVector<double> values(raw.size());
            for (int i = 0; i < raw.size(); ++i)
                values[i] = family == DcFamily::First
                    ? dcFilteringInstantValue(raw.at(i), p.level, p.multiplier, p.selector)
                    : dcFiltering4InstantValue(raw.at(i), p.level, p.multiplier, p.selector);
            line = curve(keys, values, false);
        }
        curves.insert(channel.name, line);
    }
    for (auto it = rawValues.begin(); it != rawValues.end();) {
        const QVector<double>& values = it.value();
        QVector<float> compact(values.size());
        bool exact = true;
        for (int i = 0; i < values.size() && exact; ++i) {
            compact[i] = float(values.at(i));
            exact = double(compact.at(i)) == values.at(i);
        }
        if (!exact) {
            ++it;
            continue;
        }
        compactRawValues.insert(it.key(), compact);
        it = rawValues.erase(it);
    }
}
