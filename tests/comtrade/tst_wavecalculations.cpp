/*
 * Checks the numbers worked out for a sampled waveform at two cursor positions, using synthetic
 * sines whose results can be derived by hand. The low-level formulas (DFT amplitude and phase, the
 * 90-degree estimate, the DC formulas) are tested directly, then through computeTValues, which
 * picks among them by channel name and algorithm number and fills the channel's t1Values and
 * t2Values, one map per cursor. The last tests cover the number of samples in a cycle, which
 * decides whether a value can be given at all or only the reason for its absence. Each test builds
 * its own channel and samples, so the tests do not depend on their order.
 */
#include "comtrade/core/plotchannel.h"
#include "comtrade/core/samplecycles.h"
#include "comtrade/core/wavecalculations.h"

#include <QtTest>

#include <cmath>

namespace {

// peak * sin(2 pi k / 12 + phase) for k = 0 .. count-1, 12 samples per cycle.
QVector<double> sine(double peak, int count, double phaseDegrees = 0.0, int harmonic = 1)
{
    // One sample is 30 degrees of the fundamental. The harmonic multiplies only the running angle,
    // so phaseDegrees is the phase of that harmonic itself at k = 0.
    QVector<double> v(count);
    for (int k = 0; k < count; ++k)
        v[k] = peak * std::sin(harmonic * 2.0 * M_PI * k / 12.0 + phaseDegrees * M_PI / 180.0);
    return v;
}

// The result has the length of a; b must be at least as long, since it is indexed up to a.size().
QVector<double> plus(QVector<double> a, const QVector<double>& b)
{
    for (int i = 0; i < a.size(); ++i)
        a[i] += b[i];
    return a;
}

// These are the keys under which computeTValues stores its results, so the spelling must match the
// stored names exactly.
const QString Rms = QStringLiteral("RMS");
const QString Phase = QStringLiteral("Phase");
const QString Instant = QStringLiteral("Instant Value");
const QString Raw = QStringLiteral("Raw Value");

} // namespace

class TestWaveCalculations : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test pairs a slot x with x_data by name: the data slot runs first, and x then runs once
    // for each row it added. Renaming one without the other breaks the pair.
    void dft_data();
    void dft();
    void phaseOfAWindowFromTheCursor_data();
    void phaseOfAWindowFromTheCursor();
    void ninetyDegreeEstimate();
    void ninetyDegreeDivisor_data();
    void ninetyDegreeDivisor();
    void dcFormulas_data();
    void dcFormulas();
    void computeForAlgorithms_data();
    void computeForAlgorithms();
    void dcChannelValues();
    void cursorOutsideTheSamplesGivesNoValue();
    void kindNamesAndDcNames();
    void copiedPlotChannelIsIndependent();
    void oneCycleAtAnyRate_data();
    void oneCycleAtAnyRate();
    void wholeCycles_data();
    void wholeCycles();
};

void TestWaveCalculations::dft_data()
{
    QTest::addColumn<QVector<double>>("samples");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("harmonic");
    QTest::addColumn<double>("expected");

    // Amplitudes are expected as RMS, not peak: 100 / sqrt(2) = 70.711.
    QTest::newRow("sine peak 100, fundamental") << sine(100, 24) << 0 << 1 << 70.711;
    QTest::newRow("sine peak 100, 2nd harmonic") << sine(100, 24) << 0 << 2 << 0.0;
    // At 12 samples per cycle the 9th harmonic has the same samples as the 3rd with the sign
    // reversed (12 - 9 = 3), so its absence is checked on a pure sine and not on the mix below,
    // which contains a 3rd.
    QTest::newRow("sine peak 100, 9th harmonic") << sine(100, 24) << 0 << 9 << 0.0;
    // The window 6..17 runs past the last sample, 11. The missing half counts as zero while the
    // divisor stays that of a full window, so the result is 70.711 / 2 = 35.355.
    QTest::newRow("six samples left: half the window") << sine(100, 12) << 6 << 1 << 35.355;
    // The peaks 100, 30 and 10 give 70.711, 21.213 and 7.071 as RMS. The 45 degrees on the 5th
    // show that the phase does not affect the amplitude.
    const QVector<double> mix = plus(plus(sine(100, 24), sine(30, 24, 0, 3)), sine(10, 24, 45, 5));
    QTest::newRow("mix, fundamental") << mix << 0 << 1 << 70.711;
    QTest::newRow("mix, 3rd") << mix << 0 << 3 << 21.213;
    QTest::newRow("mix, 5th") << mix << 0 << 5 << 7.071;
    QTest::newRow("mix, 2nd") << mix << 0 << 2 << 0.0;
    // The window covers -12..-1 and so holds no sample at all; the result must be 0, without a
    // read in front of the vector.
    QTest::newRow("window before the samples") << sine(100, 24) << -12 << 1 << 0.0;
}

void TestWaveCalculations::dft()
{
    QFETCH(QVector<double>, samples);
    QFETCH(int, start);
    QFETCH(int, harmonic);
    QFETCH(double, expected);
    QVERIFY2(std::abs(dftAmplitude(samples, start, 12, quint16(harmonic), 1.0f) - expected) < 1e-3,
        qPrintable(QString::number(dftAmplitude(samples, start, 12, quint16(harmonic), 1.0f))));
}

void TestWaveCalculations::phaseOfAWindowFromTheCursor_data()
{
    QTest::addColumn<double>("signalPhase");
    QTest::addColumn<int>("cursor");
    QTest::addColumn<double>("expected");

    QTest::newRow("sine from the cursor") << 0.0 << 0 << 0.0;
    // The phase belongs to the window start, so it moves with the cursor: 3 samples * 30 degrees =
    // 90.
    QTest::newRow("three samples later") << 0.0 << 3 << 90.0;
    QTest::newRow("cosine") << 90.0 << 0 << 90.0;
    QTest::newRow("inverted sine") << 180.0 << 0 << 180.0;
    // Negative angles are wrapped into 0..360, hence 270 and not -90.
    QTest::newRow("minus 90") << -90.0 << 0 << 270.0;
}

void TestWaveCalculations::phaseOfAWindowFromTheCursor()
{
    QFETCH(double, signalPhase);
    QFETCH(int, cursor);
    QFETCH(double, expected);
    // 36 samples leave a full 12-sample window after the furthest cursor used, 3.
    const float phase = dftPhase(sine(100, 36, signalPhase), cursor, 12, 1);
    QVERIFY(phase >= 0.0f && phase < 360.0f);
    // A sine at 0 degrees may come out a hair below 360.
    const double diff = std::fmod(std::abs(phase - expected) + 180.0, 360.0) - 180.0;
    // The difference is taken around the circle: for a phase of 359.9999 and an expected 0,
    // fmod(539.9999, 360) - 180 = -0.0001, which passes, where a plain subtraction would give
    // almost 360.
    QVERIFY2(std::abs(diff) < 1e-3, qPrintable(QString::number(phase)));
    // No samples and a window of length 0 must give a plain 0, not the result of a division by
    // zero.
    QCOMPARE(dftPhase(QVector<double>(), 0, 0, 1), 0.0f);
}

void TestWaveCalculations::ninetyDegreeEstimate()
{
    // a = 0.01: D = round(65535 / (0.01 * 203 * 64)) = round(504.43) = 504; raw peak 1000 gives
    // sqrt(y(n)^2 + y(n-3)^2) = 2 * sqrt(3) * 1000 = 3464.10 for the filter x[n-2] + x[n] - x[n-6] - x[n-8].
    const QVector<double> raw = sine(1000, 48);
    // The leading :: is needed because this class has a slot of the same name, which would hide
    // the free function.
    QCOMPARE(::ninetyDegreeDivisor(0.01), 504);
    // The estimate uses the filter output at n and n-3, and the filter reaches 8 samples back, so
    // 11 is the first index with all its input. Three samples are 90 degrees, which makes the root
    // of the squares the same at every n.
    for (int n = 11; n < 48; ++n)
        QVERIFY(std::abs(ninetyDegreeMagnitude(raw, n) - 3464.10) < 0.01);
    // At index 8 the filter takes x[6] + x[8] - x[2] - x[0] = 7 + 9 - 3 - 1 = 12.
    QCOMPARE(dcFilter(QVector<double> { 1, 2, 3, 4, 5, 6, 7, 8, 9 }, 8), 9.0 + 7.0 - 3.0 - 1.0);
    // The filter removes DC, even harmonics and the 3rd.
    const QVector<double> rejected = plus(plus(QVector<double>(48, 500.0), sine(300, 48, 10, 2)), sine(200, 48, 0, 3));
    // DC and even harmonics repeat after 6 samples, so x[n] - x[n-6] and x[n-2] - x[n-8] vanish.
    // For the 3rd, 2 samples are 180 degrees, so x[n] and x[n-2] cancel.
    QVERIFY(ninetyDegreeMagnitude(rejected, 30) < 1e-9);
    // Below index 8 the filter output counts as 0.
    QCOMPARE(ninetyDegreeMagnitude(raw, 7), 0.0);

    PlotChannel channel;
    channel.name = QStringLiteral("Ia");
    channel.a = 0.01;
    QVector<double> scaled = raw;
    for (double& v : scaled)
        v *= channel.a;
    // Scaled and raw samples differ here on purpose: the RMS expected below is 3464.10 / 504 =
    // 6.873, which only the raw samples give, as the divisor already contains the factor a. The
    // cursors 11 and 10 lie on either side of the first index with full input.
    computeTValues(channel, 11, 10, scaled, raw, defaultTValueKinds(), 1, {});
    QVERIFY(std::abs(channel.t1Values.value(Rms) - 6.873) < 1e-3);
    QCOMPARE(channel.t1Values.value(QStringLiteral("1st Harmonic")), channel.t1Values.value(Rms));
    QCOMPARE(QSet<QString>(channel.t1Values.keyBegin(), channel.t1Values.keyEnd()),
        (QSet<QString> { Rms, QStringLiteral("1st Harmonic"), Phase, Instant, Raw }));
    QVERIFY2(channel.t2Values.isEmpty(), "a cursor at sample 10 has no 90-Degree values");
}

void TestWaveCalculations::ninetyDegreeDivisor_data()
{
    QTest::addColumn<double>("a");
    QTest::addColumn<int>("divisor");
    // A result of 0 means that there is no usable divisor. With 203 * 64 = 12992, a factor of 1.0
    // gives 65535 / 12992 = 5.04, so 5, and 11.0 gives 0.46, so 0. For 1e-12 the quotient is about
    // 5e12, too large for an int.
    QTest::newRow("0.01") << 0.01 << 504;
    QTest::newRow("1.0") << 1.0 << 5;
    QTest::newRow("too large rounds to 0") << 11.0 << 0;
    QTest::newRow("zero factor") << 0.0 << 0;
    QTest::newRow("tiny factor overflows") << 1e-12 << 0;
    QTest::newRow("not a number") << std::nan("") << 0;
}

void TestWaveCalculations::ninetyDegreeDivisor()
{
    QFETCH(double, a);
    QFETCH(int, divisor);
    QCOMPARE(::ninetyDegreeDivisor(a), divisor);
}

void TestWaveCalculations::dcFormulas_data()
{
    QTest::addColumn<int>("formula");
    QTest::addColumn<QVector<double>>("raw");
    QTest::addColumn<double>("selector");
    QTest::addColumn<double>("expected");

    // level 1000, multiplier 2
    QTest::newRow("first family instant, selector 1") << 0 << QVector<double> { 600 } << 1.0 << 2 * 400 / 800.0;
    // The first family measures how far a sample lies below the level: 1000 - 600 = 400. The
    // selector chooses the divisor, 800 for 1 and 4000 for 0, so this row gives 0.2 where selector
    // 1 gives 1.
    QTest::newRow("first family instant, selector 0") << 0 << QVector<double> { 600 } << 0.0 << 2 * 400 / 4000.0;
    QTest::newRow("first family instant, above the level") << 0 << QVector<double> { 1200 } << 1.0 << 0.0;
    // A selector other than 0 or 1 has no divisor, and the result is 0.
    QTest::newRow("first family instant, selector 2") << 0 << QVector<double> { 600 } << 2.0 << 0.0;
    // The RMS of this family sums two samples, 200 + 400, and doubles the divisor to match: 2 *
    // 600 / 1600 = 0.75.
    QTest::newRow("first family rms") << 1 << QVector<double> { 800, 600 } << 1.0 << 2 * (400 + 200) / 1600.0;
    QTest::newRow("first family rms, selector 0") << 1 << QVector<double> { 800, 600 } << 0.0 << 2 * 600 / 8000.0;
    // The second family measures how far a sample lies above the level: 1160 - 1000 = 160. The
    // factor 4 lets one sample stand for the four that the RMS form sums, so four samples of 1160
    // would give the same value, 2.
    QTest::newRow("second family instant") << 2 << QVector<double> { 1160 } << 1.0 << 2 * 160 / 320.0 * 0.5 * 4;
    QTest::newRow("second family instant, selector 0") << 2 << QVector<double> { 1160 } << 0.0 << 2 * 160 / 1600.0 * 2;
    QTest::newRow("second family instant, below the level") << 2 << QVector<double> { 900 } << 1.0 << 0.0;
    // The sample below the level adds 0 instead of -100: the sum is 600 and the result 1.875.
    // Clamping the sum instead would give 500 and 1.5625.
    QTest::newRow("second family rms clamps each sample")
        << 3 << QVector<double> { 900, 1100, 1200, 1300 } << 1.0 << 2 * (0 + 100 + 200 + 300) / 320.0 * 0.5;
    QTest::newRow("second family rms, selector 0.5") << 3 << QVector<double> { 1100, 1100, 1100, 1100 } << 0.5 << 0.0;
}

void TestWaveCalculations::dcFormulas()
{
    QFETCH(int, formula);
    QFETCH(QVector<double>, raw);
    QFETCH(double, selector);
    QFETCH(double, expected);
    const double level = 1000;
    const double multiplier = 2;
    // None of the expected values is negative, so a row with an unhandled formula number fails
    // instead of passing by chance.
    double value = -1;
    switch (formula) {
    case 0:
        value = dcFilteringInstantValue(raw[0], level, multiplier, selector);
        break;
    case 1:
        value = dcFilteringRms(raw[0], raw[1], level, multiplier, selector);
        break;
    case 2:
        value = dcFiltering4InstantValue(raw[0], level, multiplier, selector);
        break;
    case 3:
        value = dcFiltering4Rms(raw[0], raw[1], raw[2], raw[3], level, multiplier, selector);
        break;
    }
    QVERIFY2(std::abs(value - expected) < 1e-12, qPrintable(QString::number(value)));
    QVERIFY(std::isfinite(value));
}

void TestWaveCalculations::computeForAlgorithms_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("algorithm");
    QTest::addColumn<int>("keys");

    // The key counts are 13 for the DFT (all named kinds), 5 for the 90-degree estimate and 3 for
    // a DC channel (RMS, instant and raw value). A channel gets values only if the algorithm has a
    // part for its type: a DC formula alone leaves "Ia" empty, and a DFT alone leaves "DC1" empty.
    QTest::newRow("DFT, ordinary") << "Ia" << 0 << 13;
    QTest::newRow("DCFiltering, ordinary") << "Ia" << 2 << 0;
    QTest::newRow("DCFiltering,DFT, ordinary") << "Ia" << 3 << 13;
    QTest::newRow("DCFiltering4, ordinary") << "Ia" << 5 << 0;
    QTest::newRow("DCFiltering4,90-Degree, ordinary") << "Ia" << 7 << 5;
    QTest::newRow("DFT, DC channel") << "DC1" << 0 << 0;
    QTest::newRow("90-Degree, DC channel") << "Iz1" << 1 << 0;
    QTest::newRow("DCFiltering, DC channel") << "dc1" << 2 << 3;
    QTest::newRow("DCFiltering4,DFT, DC channel") << "UZ3" << 6 << 3;
}

void TestWaveCalculations::computeForAlgorithms()
{
    QFETCH(QString, name);
    QFETCH(int, algorithm);
    QFETCH(int, keys);
    PlotChannel channel;
    channel.name = name;
    channel.a = 0.01;
    const QVector<double> raw = sine(1000, 48);
    // Old entries must go even when the algorithm yields nothing for this channel; otherwise the
    // rows with 0 keys would find 1.
    channel.t1Values.insert(QStringLiteral("stale"), 1);
    computeTValues(channel, 12, 20, raw, raw, defaultTValueKinds(), algorithm, {});
    QCOMPARE(channel.t1Values.size(), keys);
    QCOMPARE(channel.t2Values.size(), keys);
}

void TestWaveCalculations::dcChannelValues()
{
    const QVector<double> raw { 900, 800, 700, 600, 500 };
    QMap<QString, DCParameter> parameters;
    // The fields are selector, level and multiplier, in this order.
    parameters.insert(QStringLiteral("DC1"), DCParameter { 1, 1000, 2 });
    PlotChannel channel;
    channel.name = QStringLiteral("DC1");
    // The list of kinds is empty, yet a DC channel still gets its values: the list does not
    // restrict them.
    computeTValues(channel, 0, 4, raw, raw, {}, 2, parameters);
    QCOMPARE(channel.t1Values.value(Instant), 2 * 100 / 800.0);
    QVERIFY2(!channel.t1Values.contains(Rms), "no RMS at index 0 in the first family");
    QCOMPARE(channel.t1Values.value(Raw), 900.0);
    // The RMS at index 4 uses samples 3 and 4, 600 and 500, which lie 400 and 500 below the level.
    // At index 0 there is no sample before the cursor, so the key is left out.
    QCOMPARE(channel.t2Values.value(Rms), 2 * (500 + 400) / 1600.0);
    QCOMPARE(parameters.size(), 1);

    // Second family: RMS from index 3 on; a channel without parameters computes with zeros.
    const QVector<double> up { 1100, 1200, 1300, 1400 };
    parameters.insert(QStringLiteral("Iz1"), DCParameter { 0, 1000, 4 });
    channel.name = QStringLiteral("Iz1");
    computeTValues(channel, 2, 3, up, up, {}, 5, parameters);
    QVERIFY(!channel.t1Values.contains(Rms));
    // Selector 0 takes the divisor 1600 instead of 320: 4 * 1000 / 1600 * 0.5 = 1.25. The other
    // cursor, at index 2, has only three samples to sum.
    QCOMPARE(channel.t2Values.value(Rms), 4 * (100 + 200 + 300 + 400) / 1600.0 * 0.5);
    channel.name = QStringLiteral("Uz9");
    computeTValues(channel, 3, 3, up, up, {}, 5, parameters);
    QCOMPARE(channel.t1Values.value(Rms), 0.0);
    QVERIFY2(!parameters.contains(QStringLiteral("Uz9")), "the lookup adds no entry");
}

void TestWaveCalculations::cursorOutsideTheSamplesGivesNoValue()
{
    PlotChannel channel;
    channel.name = QStringLiteral("Ia");
    channel.a = 1;
    const QVector<double> raw = sine(100, 24);
    for (int algorithm : { 0, 1 }) {
        // With 24 samples, -1 and 24 are the nearest indexes outside on either side.
        computeTValues(channel, -1, 24, raw, raw, defaultTValueKinds(), algorithm, {});
        QVERIFY(channel.t1Values.isEmpty());
        QVERIFY(channel.t2Values.isEmpty());
        computeTValues(channel, 0, 0, {}, {}, defaultTValueKinds(), algorithm, {});
        QVERIFY(channel.t1Values.isEmpty());
    }
    channel.name = QStringLiteral("DC1");
    computeTValues(channel, -1, 99, raw, raw, {}, 5, {});
    QVERIFY(channel.t1Values.isEmpty() && channel.t2Values.isEmpty());

    // A factor whose "90-Degree" divisor is 0 leaves RMS without a value, never infinity.
    channel.name = QStringLiteral("Ia");
    // 65535 / (50 * 12992) = 0.1 rounds to a divisor of 0.
    channel.a = 50;
    computeTValues(channel, 12, 12, raw, raw, defaultTValueKinds(), 1, {});
    QVERIFY(!channel.t1Values.contains(Rms));
    QVERIFY(channel.t1Values.contains(Phase));
}

void TestWaveCalculations::kindNamesAndDcNames()
{
    QCOMPARE(tValueKindName(0), QStringLiteral("RMS"));
    QCOMPARE(tValueKindName(3), QStringLiteral("1st Harmonic"));
    QCOMPARE(tValueKindName(11), QStringLiteral("9th Harmonic"));
    QCOMPARE(tValueKindName(12), QStringLiteral("Raw Value"));
    // 12 is the last valid index; numbers outside 0..12 get a name too, so a caller never receives
    // an empty one.
    QCOMPARE(tValueKindName(13), QStringLiteral("Unknown"));
    QCOMPARE(tValueKindName(-1), QStringLiteral("Unknown"));
    for (const char* name : { "DC1", "dc1", "Iz2", "UZ3", "IZ1", "uz2" })
        QVERIFY2(isDcChannel(QLatin1String(name)), name);
    // Only the first two letters count, in either case: "Idc" has them in the wrong place, and ""
    // and "D" are too short to compare.
    for (const char* name : { "Idc", "IA", "", "D" })
        QVERIFY2(!isDcChannel(QLatin1String(name)), name);
    QVERIFY(hasDcChannel({ QStringLiteral("Ia"), QStringLiteral("uz1") }));
    QVERIFY(!hasDcChannel({ QStringLiteral("Ia"), QStringLiteral("Idc") }));
}

void TestWaveCalculations::copiedPlotChannelIsIndependent()
{
    PlotChannel source;
    // A new channel must start with defined values, since callers fill in only some of the fields.
    QCOMPARE(source.isDigital, false);
    QCOMPARE(source.yRange, 0.0);
    source.t1Values.insert(QStringLiteral("RMS"), 1.0);
    PlotChannel copy = source;
    // If both objects shared one map, this insert would change the source's 1.0 to 2.0.
    copy.t1Values.insert(QStringLiteral("RMS"), 2.0);
    QCOMPARE(source.t1Values.value(QStringLiteral("RMS")), 1.0);
}

void TestWaveCalculations::oneCycleAtAnyRate_data()
{
    QTest::addColumn<int>("algorithm");
    QTest::addColumn<int>("samplesPerCycle");
    // What "RMS" and "Phase" hold for 20 sin(wt + 30 degrees) with the cursor on sample 12: a number,
    // or the gap that says why there is none.
    QTest::addColumn<double>("rms");
    QTest::addColumn<double>("phase");
    const double root = 20 / std::sqrt(2.0);
    // The RMS is 20 / sqrt(2) = 14.142 at every rate, as the window grows with the cycle.
    QTest::newRow("DFT, 12") << 0 << 12 << root << 30.0;
    QTest::newRow("DFT, 24") << 0 << 24 << root << 30.0;
    QTest::newRow("DFT, 256") << 0 << 256 << root << 30.0;
    QTest::newRow("DFT, 400") << 0 << 400 << root << 30.0;
    QTest::newRow("DFT, not whole") << 0 << int(SampleCycles::NotWhole) << tValueGapValue(TValueGap::NotWholeCycle)
                                    << tValueGapValue(TValueGap::NotWholeCycle);
    QTest::newRow("DFT, no rate") << 0 << int(SampleCycles::UnknownRate) << tValueGapValue(TValueGap::UnknownRate)
                                  << tValueGapValue(TValueGap::UnknownRate);
    QTest::newRow("DFT, too long") << 0 << int(SampleCycles::TooLong) << tValueGapValue(TValueGap::CycleTooLong)
                                   << tValueGapValue(TValueGap::CycleTooLong);
    // The 90-degree filter has fixed distances of 2, 6 and 8 samples that suit only 12 samples per
    // cycle, so RMS is a gap at 24. Phase does not depend on that filter and still gives 30
    // degrees.
    QTest::newRow("90-Degree, 24") << 1 << 24 << tValueGapValue(TValueGap::NotTwelvePerCycle) << 30.0;
    QTest::newRow("90-Degree, not whole")
        << 1 << int(SampleCycles::NotWhole) << tValueGapValue(TValueGap::NotTwelvePerCycle)
        << tValueGapValue(TValueGap::NotWholeCycle);
}

void TestWaveCalculations::oneCycleAtAnyRate()
{
    QFETCH(int, algorithm);
    QFETCH(int, samplesPerCycle);
    QFETCH(double, rms);
    QFETCH(double, phase);
    // A row may carry a reason code instead of a count; a code below 12 still gets a waveform of
    // 12 samples per cycle.
    const int n = qMax(samplesPerCycle, 12);
    QVector<double> samples(12 + 2 * n);
    // The angle is counted from sample 12, so the phase at the cursor is 30 degrees whatever n is,
    // and the two cycles from there hold a full window.
    for (int k = 0; k < samples.size(); ++k)
        samples[k] = 20 * std::sin(2 * M_PI * (k - 12) / n + M_PI / 6);
    PlotChannel channel;
    channel.name = QStringLiteral("Ia");
    channel.a = 0.01;
    computeTValues(channel, 12, 12, samples, samples, defaultTValueKinds(), algorithm, {}, samplesPerCycle);
    // Gap values are NaN and so unequal even to themselves; the reasons are compared instead, and
    // a number is accepted only where no gap is expected.
    const auto check = [](double shown, double expected) {
        if (tValueGap(expected) != TValueGap::None)
            return tValueGap(shown) == tValueGap(expected);
        return tValueGap(shown) == TValueGap::None && std::fabs(shown - expected) < 1e-3;
    };
    QVERIFY2(check(channel.t1Values.value(Rms), rms), qPrintable(QString::number(channel.t1Values.value(Rms))));
    QVERIFY2(check(channel.t1Values.value(Phase), phase), qPrintable(QString::number(channel.t1Values.value(Phase))));
    QCOMPARE(channel.t1Values.value(Instant), samples.at(12));
    // No gap is a number, and no number is a gap.
    QVERIFY(std::isnan(tValueGapValue(TValueGap::UnknownRate)));
    // An ordinary NaN carries no reason and must not be taken for a gap.
    QCOMPARE(tValueGap(std::nan("")), TValueGap::None);
}

void TestWaveCalculations::wholeCycles_data()
{
    QTest::addColumn<double>("rate");
    QTest::addColumn<double>("frequency");
    QTest::addColumn<int>("samples");
    // Whether the whole number is taken although the rate gives another (the values' tip says so).
    QTest::addColumn<bool>("rounded");
    // 1e6 / 1667 / 50 = 11.998, so close to 12 that it does not count as rounded.
    QTest::newRow("device, 50 Hz") << 1e6 / 1667 << 50.0 << 12 << false;
    QTest::newRow("device, 60 Hz") << 1e6 / 1389 << 60.0 << 12 << false;
    QTest::newRow("1200 Hz at 50") << 1200.0 << 50.0 << 24 << false;
    QTest::newRow("20 kHz at 50") << 20000.0 << 50.0 << 400 << false;
    // A recorder that follows the line frequency: within 1 % of the cycle the nearest whole number.
    QTest::newRow("47.90 a cycle") << 2394.9 << 50.0 << 48 << true;
    QTest::newRow("48.21 a cycle") << 2410.7 << 50.0 << 48 << true;
    QTest::newRow("7678 Hz at 50") << 7678.0 << 50.0 << 154 << true;
    // These two rows enclose the limit: 48.47 is 0.47 from 48, or 0.97 % of the cycle, while 48.5
    // is 0.5 away, or 1.03 %.
    QTest::newRow("48.47 a cycle") << 48.47 * 50 << 50.0 << 48 << true;
    QTest::newRow("48.5 a cycle, beyond 1 %") << 48.5 * 50 << 50.0 << int(SampleCycles::NotWhole) << false;
    QTest::newRow("1000 Hz at 60") << 1000.0 << 60.0 << int(SampleCycles::NotWhole) << false;
    QTest::newRow("no rate") << 0.0 << 50.0 << int(SampleCycles::UnknownRate) << false;
    QTest::newRow("no frequency") << 1200.0 << 0.0 << int(SampleCycles::UnknownRate) << false;
    // 1e6 / 50 = 20000 is a whole number but beyond the accepted length; 400 above is still within
    // it.
    QTest::newRow("1 MHz at 50") << 1e6 << 50.0 << int(SampleCycles::TooLong) << false;
}

void TestWaveCalculations::wholeCycles()
{
    QFETCH(double, rate);
    QFETCH(double, frequency);
    QFETCH(int, samples);
    QFETCH(bool, rounded);
    QCOMPARE(SampleCycles::wholeCycle(rate, frequency), samples);
    // Two rates: each run of samples has its own.
    const SampleCycles cycles = SampleCycles::fromRates({ 2400.0, rate }, { 100, 200 }, frequency);
    QCOMPARE(cycles.at(99), SampleCycles::wholeCycle(2400.0, frequency));
    QVERIFY(!cycles.roundedAt(99));
    QCOMPARE(cycles.at(100), samples);
    QCOMPARE(cycles.at(5000), samples);
    QCOMPARE(cycles.roundedAt(100), rounded);
    // exactAt keeps the unrounded quotient, for example 47.898 where at gives 48, and is 0 when
    // there is no frequency to divide by.
    QCOMPARE(cycles.exactAt(100), frequency > 0 ? rate / frequency : 0.0);
}

// Runs the tests with a QCoreApplication, so no display is needed. The moc file is included
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestWaveCalculations)
#include "tst_wavecalculations.moc"
