/*
 * Computes the numbers shown for a channel at a cursor and puts them in a map keyed by translated
 * kind names. A channel with a DC name goes to the level-based scaling; for the others the
 * algorithm index picks either the DFT, which looks one cycle forward from the cursor, or the
 * 90-degree estimate, which looks back over earlier samples. Where the cycle length rules a value
 * out, a NaN carrying the reason takes its place in the map, while a cursor with too few samples
 * around it simply gets no entry. The DFT sine and cosine tables are the only state kept between
 * calls.
 */
#include "comtrade/core/wavecalculations.h"

#include "comtrade/core/comtradealgorithm.h"
#include "comtrade/core/samplecycles.h"

#include <QCoreApplication>

#include <QMap>
#include <QPair>

#include <climits>
#include <cmath>
#include <cstring>

namespace {

constexpr double TwoPi = 6.283185307179586;
constexpr double Pi = 3.141592653589793;

// Indexed by TValueKind, so the order must follow that enum. The macro only marks the texts for
// extraction; tValueKindName translates them at run time in the same context.
const char* const KindTexts[TValueKindCount] = {
    QT_TRANSLATE_NOOP("QObject", "RMS"),
    QT_TRANSLATE_NOOP("QObject", "Phase"),
    QT_TRANSLATE_NOOP("QObject", "Instant Value"),
    QT_TRANSLATE_NOOP("QObject", "1st Harmonic"),
    QT_TRANSLATE_NOOP("QObject", "2nd Harmonic"),
    QT_TRANSLATE_NOOP("QObject", "3rd Harmonic"),
    QT_TRANSLATE_NOOP("QObject", "4th Harmonic"),
    QT_TRANSLATE_NOOP("QObject", "5th Harmonic"),
    QT_TRANSLATE_NOOP("QObject", "6th Harmonic"),
    QT_TRANSLATE_NOOP("QObject", "7th Harmonic"),
    QT_TRANSLATE_NOOP("QObject", "8th Harmonic"),
    QT_TRANSLATE_NOOP("QObject", "9th Harmonic"),
    QT_TRANSLATE_NOOP("QObject", "Raw Value"),
};

// The cosines and sines of one window, cos at even and sin at odd places: for a long cycle they are
// the work of a cursor step, so the last few windows' are kept (per thread). Each is what the loop
// of the sums would compute, so keeping them changes no result.
const QVector<float>& dftTable(int n, quint16 harmonic)
{
    // The reference returned stays good only until a later call on the same thread empties the
    // map, so dftSums fetches it anew for each window.
    thread_local QMap<QPair<int, int>, QVector<float>> tables;
    const QPair<int, int> key(n, harmonic);
    auto it = tables.find(key);
    if (it != tables.end())
        return it.value();
    // The whole map is dropped at 64 tables, which bounds its memory when many cycle lengths
    // occur.
    if (tables.size() >= 64)
        tables.clear();
    const double w = harmonic * TwoPi;
    QVector<float> table(2 * n);
    for (int i = 0; i < n; ++i) {
        // The angle is worked out in double and narrowed once, then the float overloads of cos and
        // sin apply. Narrowing elsewhere would change the last digits of the results.
        const float theta = float(i * w / n);
        table[2 * i] = std::cos(theta);
        table[2 * i + 1] = std::sin(theta);
    }
    return tables.insert(key, table).value();
}

// The cosine and sine sums of one window, in single precision as the device computes them.
void dftSums(const QVector<double>& samples, int start, int n, quint16 harmonic, float& c, float& s)
{
    c = 0.0f;
    s = 0.0f;
    if (n <= 0)
        return;
    const float* table = dftTable(n, harmonic).constData();
    for (int i = 0; i < n; ++i) {
        // The sum is taken in 64 bits so that a start near the largest int cannot overflow. A
        // window running past the end is padded with zeros but still divided by the full n, so a
        // sine with only its first half cycle left reads half its amplitude.
        const qint64 at = qint64(start) + i;
        const float x = (at >= 0 && at < samples.size()) ? float(samples.at(int(at))) : 0.0f;
        c += x * table[2 * i];
        s += x * table[2 * i + 1];
    }
}

// A quiet NaN with a payload of its own for each gap; arithmetic never makes these.
constexpr quint64 GapBits = 0x7FF8000000004700ULL;

// numerator / divisor, where every value of 0 or less, every one that is not a number and a zero
// divisor (a selector other than 1 or 0) read 0.
double clampDc(double numerator, double divisor)
{
    if (divisor == 0.0)
        return 0.0;
    const double value = numerator / divisor;
    return (std::isnan(value) || value <= 0.0) ? 0.0 : value;
}

double dcDivisor(double selector, double forOne, double forZero)
{
    // Only these two exact selector values have a divisor; the 0 returned for others makes the
    // callers give 0.
    if (selector == 1.0)
        return forOne;
    if (selector == 0.0)
        return forZero;
    return 0.0;
}

bool validIndex(const QVector<double>& v, int t)
{
    return t >= 0 && t < v.size();
}

} // namespace

QString tValueKindName(int kind)
{
    if (kind < 0 || kind >= TValueKindCount)
        return QCoreApplication::translate("QObject", "Unknown");
    return QCoreApplication::translate("QObject", KindTexts[kind]);
}

QStringList tValueKindNames()
{
    QStringList names;
    names.reserve(TValueKindCount);
    for (int kind = 0; kind < TValueKindCount; ++kind)
        names << tValueKindName(kind);
    return names;
}

QList<int> defaultTValueKinds()
{
    QList<int> kinds;
    for (int kind = 0; kind < TValueKindCount; ++kind)
        kinds.append(kind);
    return kinds;
}

bool isDcChannel(const QString& name)
{
    return name.startsWith(QLatin1String("DC"), Qt::CaseInsensitive)
        || name.startsWith(QLatin1String("Iz"), Qt::CaseInsensitive)
        || name.startsWith(QLatin1String("Uz"), Qt::CaseInsensitive);
}

bool hasDcChannel(const QStringList& names)
{
    for (const QString& name : names) {
        if (isDcChannel(name))
            return true;
    }
    return false;
}

double tValueGapValue(TValueGap gap)
{
    // The gap's number is added to the payload, so UnknownRate ends in 4702. None yields a NaN
    // too, but tValueGap reads it back as None.
    const quint64 bits = GapBits + quint64(gap);
    double value = 0.0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

TValueGap tValueGap(double value)
{
    quint64 bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    // The upper bound is the last enumerator: a gap added after NotTwelvePerCycle goes
    // unrecognised until this bound moves with it. Bits are compared because NaNs never compare
    // equal as numbers.
    if (bits > GapBits && bits <= GapBits + quint64(TValueGap::NotTwelvePerCycle))
        return TValueGap(bits - GapBits);
    return TValueGap::None;
}

float dftAmplitude(const QVector<double>& samples, int start, int n, quint16 harmonic, float scale)
{
    float c = 0.0f;
    float s = 0.0f;
    dftSums(samples, start, n, harmonic, c, s);
    // A sine of peak A over a full cycle gives s = A * n / 2 and c = 0, so this comes to A /
    // 1.4142, its RMS. n must be above 0, since it divides here.
    return std::sqrt(s * s + c * c) / n * 1.4142135f * scale;
}

float dftPhase(const QVector<double>& samples, int start, int n, quint16 harmonic)
{
    if (n <= 0)
        return 0.0f;
    float c = 0.0f;
    float s = 0.0f;
    dftSums(samples, start, n, harmonic, c, s);
    // The cosine sum comes first, so the phase is measured against a sine: a window starting at a
    // rising zero crossing reads 0 degrees, one starting at a positive peak reads 90.
    float degrees = float(std::atan2(c, s) * 180.0 / Pi);
    // A hair below 0 plus 360 rounds to 360 in single precision; that is 0 again.
    if (degrees < 0.0f)
        degrees += 360.0f;
    if (degrees >= 360.0f)
        degrees -= 360.0f;
    return degrees;
}

double dcFilter(const QVector<double>& x, int n)
{
    // The weights add up to 0, so a constant offset cancels. At 12 samples a cycle, samples 6
    // apart have opposite signs, and a sine adds up to 2 * (x[n] + x[n-2]).
    return x.at(n - 2) + x.at(n) - x.at(n - 6) - x.at(n - 8);
}

double ninetyDegreeMagnitude(const QVector<double>& x, int n)
{
    // Three samples are a quarter cycle at 12 a cycle, so the two filter outputs act as sine and
    // cosine and the root does not depend on the phase. A sine of peak A gives about 3.46 * A.
    const double y0 = n >= 8 ? dcFilter(x, n) : 0.0;
    const double y3 = n - 3 >= 8 ? dcFilter(x, n - 3) : 0.0;
    return std::sqrt(y0 * y0 + y3 * y3);
}

int ninetyDegreeDivisor(double a)
{
    // A factor of 0.01 gives 65535 / 129.92 = 504.4, so 504. A factor of 11 gives 0.46, which
    // rounds to 0, and a factor of 0 gives infinity; both return 0.
    const double d = std::floor(65535.0 / (a * 203.0 * 64.0) + 0.5);
    if (!std::isfinite(d) || d == 0.0 || d > INT_MAX || d < INT_MIN)
        return 0;
    return int(d);
}

double dcFilteringInstantValue(double raw, double level, double multiplier, double selector)
{
    // The signal counts downwards from level: level 2048, raw 1048, multiplier 4 and selector 1
    // give 4 * 1000 / 800 = 5. A raw value above level reads 0.
    return clampDc(multiplier * (level - raw), dcDivisor(selector, 800.0, 4000.0));
}

double dcFilteringRms(double previous, double raw, double level, double multiplier, double selector)
{
    // The divisors are twice those of the instant value, which makes this the mean of two samples.
    // The differences are added before clamping, so a sample above level lowers the result.
    return clampDc(multiplier * ((level - raw) + (level - previous)), dcDivisor(selector, 1600.0, 8000.0));
}

double dcFiltering4InstantValue(double raw, double level, double multiplier, double selector)
{
    const double divisor = dcDivisor(selector, 320.0, 1600.0);
    // Here the signal counts upwards from level. The factor 4 stands in for the four samples of
    // dcFiltering4Rms: 80 above level with multiplier 2 and selector 1 gives 1 in both.
    return divisor == 0.0 ? 0.0 : clampDc(multiplier * std::max(raw - level, 0.0) / divisor * 0.5 * 4.0, 1.0);
}

double dcFiltering4Rms(double r0, double r1, double r2, double r3, double level, double multiplier, double selector)
{
    // Each sample is cut off at level before adding, so one below it contributes 0 and does not
    // reduce the others.
    const double sum
        = std::max(r0 - level, 0.0) + std::max(r1 - level, 0.0) + std::max(r2 - level, 0.0) + std::max(r3 - level, 0.0);
    const double divisor = dcDivisor(selector, 320.0, 1600.0);
    return divisor == 0.0 ? 0.0 : clampDc(multiplier * sum / divisor * 0.5, 1.0);
}

namespace {

// The text of kind among names (tValueKindNames); "Unknown" as tValueKindName has it beyond them.
QString kindName(const QStringList& names, int kind)
{
    return kind >= 0 && kind < names.size() ? names.at(kind) : tValueKindName(kind);
}

void dcValues(QMap<QString, double>& values,
    int t,
    const QVector<double>& raw,
    int algorithm,
    const DCParameter& p,
    const QStringList& names)
{
    // The kinds asked for play no part for DC channels: instant, RMS and raw are entered whenever
    // their samples exist. The direct names.at calls rely on the size check in
    // computeCursorValues.
    if (!validIndex(raw, t))
        return;
    const ComtradeAlgorithm::DcFamily family = ComtradeAlgorithm::fromIndex(algorithm).dcFamily();
    if (family == ComtradeAlgorithm::DcFamily::DcFiltering) {
        values.insert(names.at(TValueInstant), dcFilteringInstantValue(raw[t], p.level, p.multiplier, p.selector));
        if (t > 0)
            values.insert(names.at(TValueRms), dcFilteringRms(raw[t - 1], raw[t], p.level, p.multiplier, p.selector));
        values.insert(names.at(TValueRaw), raw[t]);
    } else if (family == ComtradeAlgorithm::DcFamily::DcFiltering4) {
        values.insert(names.at(TValueInstant), dcFiltering4InstantValue(raw[t], p.level, p.multiplier, p.selector));
        // The RMS reaches back three samples, so cursors 0 to 2 get no entry for it.
        if (t > 2)
            values.insert(names.at(TValueRms),
                dcFiltering4Rms(raw[t - 3], raw[t - 2], raw[t - 1], raw[t], p.level, p.multiplier, p.selector));
        values.insert(names.at(TValueRaw), raw[t]);
    }
}

// The gap of a cursor value that needs a whole cycle of n samples, None when n is one.
TValueGap cycleGap(int n)
{
    if (n > 0)
        return TValueGap::None;
    if (n == SampleCycles::NotWhole)
        return TValueGap::NotWholeCycle;
    if (n == SampleCycles::TooLong)
        return TValueGap::CycleTooLong;
    // Any other number of 0 or less ends up here, not only SampleCycles::UnknownRate.
    return TValueGap::UnknownRate;
}

void dftValues(QMap<QString, double>& values,
    int t,
    const QVector<double>& scaled,
    const QVector<double>& raw,
    const QList<int>& kinds,
    int n,
    const QStringList& names)
{
    if (!validIndex(scaled, t) || !validIndex(raw, t))
        return;
    const TValueGap gap = cycleGap(n);
    const double noCycle = tValueGapValue(gap);
    // The instant and raw values need no cycle and are entered even under a gap. Kind 5 asks for
    // harmonic 3, and a number outside the enum enters 0 under "Unknown".
    for (int kind : kinds) {
        if (kind == TValueRms)
            values.insert(
                kindName(names, kind), gap != TValueGap::None ? noCycle : dftAmplitude(scaled, t, n, 1, 1.0f));
        else if (kind == TValuePhase)
            values.insert(kindName(names, kind), gap != TValueGap::None ? noCycle : dftPhase(scaled, t, n, 1));
        else if (kind == TValueInstant)
            values.insert(kindName(names, kind), scaled[t]);
        else if (kind == TValueRaw)
            values.insert(kindName(names, kind), raw[t]);
        else if (kind >= TValueHarmonic1 && kind <= TValueHarmonic9)
            values.insert(kindName(names, kind),
                gap != TValueGap::None ? noCycle : dftAmplitude(scaled, t, n, quint16(kind - 2), 1.0f));
        else
            values.insert(kindName(names, kind), 0.0);
    }
}

void ninetyDegreeValues(QMap<QString, double>& values,
    int t,
    const QVector<double>& scaled,
    const QVector<double>& raw,
    const QList<int>& kinds,
    int divisor,
    int n,
    const QStringList& names)
{
    // The estimate filters at t and t - 3, and the filter reaches 8 further back, so index t - 11
    // must exist.
    if (t < 11 || !validIndex(scaled, t) || !validIndex(raw, t))
        return;
    const TValueGap gap = cycleGap(n);
    for (int kind : kinds) {
        // RMS and first harmonic share one estimate, taken from the raw samples. Harmonics 2 to 9
        // match no branch and get no entry.
        if (kind == TValueRms || kind == TValueHarmonic1) {
            // The estimate's filter is made for 12 samples a cycle; at any other number it says so.
            if (n != 12)
                values.insert(kindName(names, kind), tValueGapValue(TValueGap::NotTwelvePerCycle));
            // A zero divisor (factor too large or not finite) leaves the estimate without a value.
            else if (divisor != 0)
                values.insert(kindName(names, kind), ninetyDegreeMagnitude(raw, t) / divisor);
        } else if (kind == TValuePhase) {
            // The phase still comes from the DFT on the scaled samples, so it works for any whole
            // cycle length, not just 12.
            values.insert(
                kindName(names, kind), gap != TValueGap::None ? tValueGapValue(gap) : dftPhase(scaled, t, n, 1));
        } else if (kind == TValueInstant) {
            values.insert(kindName(names, kind), scaled[t]);
        } else if (kind == TValueRaw) {
            values.insert(kindName(names, kind), raw[t]);
        }
    }
}

} // namespace

void computeCursorValues(QMap<QString, double>& values,
    const PlotChannel& channel,
    int t,
    const QVector<double>& scaled,
    const QVector<double>& raw,
    const QList<int>& kinds,
    int algorithm,
    const QMap<QString, DCParameter>& dcParameters,
    int samplesPerCycle,
    const QStringList& names)
{
    // Cleared before any return, so values from an earlier cursor position never linger. The map
    // may belong to channel itself, which works because only the channel's name and factor are
    // read afterwards.
    values.clear();
    if (names.size() != TValueKindCount)
        return;
    if (isDcChannel(channel.name)) {
        dcValues(values, t, raw, algorithm, dcParameters.value(channel.name), names);
        return;
    }
    // Indices not listed leave the map empty. DC channels have returned by now, as their formula
    // depends on the algorithm's DC family.
    switch (algorithm) {
    case 0:
    case 3:
    case 6:
        dftValues(values, t, scaled, raw, kinds, samplesPerCycle, names);
        break;
    case 1:
    case 4:
    case 7:
        ninetyDegreeValues(values, t, scaled, raw, kinds, ninetyDegreeDivisor(channel.a), samplesPerCycle, names);
        break;
    default:
        break;
    }
}

void computeTValues(PlotChannel& channel,
    int t1,
    int t2,
    const QVector<double>& scaled,
    const QVector<double>& raw,
    const QList<int>& kinds,
    int algorithm,
    const QMap<QString, DCParameter>& dcParameters,
    int samplesPerCycle)
{
    // Translated once and shared by both cursors, so their maps use identical keys.
    const QStringList names = tValueKindNames();
    computeCursorValues(
        channel.t1Values, channel, t1, scaled, raw, kinds, algorithm, dcParameters, samplesPerCycle, names);
    computeCursorValues(
        channel.t2Values, channel, t2, scaled, raw, kinds, algorithm, dcParameters, samplesPerCycle, names);
}
