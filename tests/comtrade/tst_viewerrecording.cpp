/*
 * Checks how a recording's configuration and samples become what the viewer draws. Small
 * configurations and sample tables built in memory go through fromRecording, which copies every
 * sample, then buildCurves, which replaces copies by curves and smaller stores, or through
 * prepare, which does the work in one call. Helpers read a channel's line and raw samples from
 * whichever store holds them, so results with different stores can be compared. Some tests feed
 * both forms to two real plot widgets and step their cursors in parallel; the rest check names,
 * ranges, lookup of times, progress, stopping and memory limits.
 */
#include "comtrade/core/wavecalculations.h"
#include "viewer/phasegroup.h"
#include "viewer/viewerrecording.h"

#include "comtrade/core/comtradesamples.h"

#include "viewer/axistag.h"
#include "viewer/comtrademodel.h"
#include "viewer/comtradeplotwidget.h"
#include "viewer/recordingloader.h"

#include <QRandomGenerator>
#include <QtTest>
#include <memory>

namespace {
// Builds a configuration with just the fields the tests need; phase, offset and DC parameters stay
// at their defaults. Unless a test passes its own list, there is one status channel, "Trip", so
// sample rows need one value more than there are analog names.
ComtradeConfig config(const QStringList& analogNames, const QStringList& digitalNames = { "Trip" })
{
    ComtradeConfig c;
    for (const QString& name : analogNames) {
        ComtradeAnalogChannel channel;
        channel.name = name;
        // The unit follows the first letter: "IA" and "IBIG" get amperes, everything else volts,
        // including "DC1" and "X".
        channel.unit = name.startsWith('I', Qt::CaseInsensitive) ? "A" : "V";
        // With a factor of one the scaled samples equal the raw ones, so a test sets a factor or
        // an offset only where the difference matters to it.
        channel.a = 1.0;
        c.analogChannels << channel;
    }
    for (const QString& name : digitalNames) {
        ComtradeDigitalChannel channel;
        channel.name = name;
        c.digitalChannels << channel;
    }
    return c;
}

// Turns rows of plain values into the columns under test. A row lists the analog values first and
// then the states, in the order of the configuration's channels.
ComtradeSamples samples(int analog, int digital, const QVector<QVector<double>>& rows)
{
    ComtradeSamples result(analog, digital);
    for (int i = 0; i < rows.size(); ++i) {
        // A line starts with the sample number, counted from 1, and the time. At 833 a step, three
        // rows get the times 0, 833 and 1666, which later checks of times rely on.
        QVector<double> line { double(i + 1), i * 833.0 };
        // A row that is too short is filled with zeros, since value() returns 0 past the end; at()
        // would assert.
        for (int c = 0; c < analog + digital; ++c)
            line << rows.at(i).value(c);
        // append takes a bare pointer without a length, so the line has to hold exactly two values
        // more than there are channels.
        result.append(line.constData());
    }
    return result;
}

// A channel's plotted line, from whichever store holds it.
QVector<QCPGraphData> lineOf(const ViewerRecording& r, const QString& name)
{
    // Columns are asked first because a line read from them has no entry in curves; its points are
    // produced here for the whole range, from 0 up to but not including size().
    const auto column = r.columnCurves.constFind(name);
    if (column != r.columnCurves.constEnd())
        return column->points(0, column->size());
    // A channel without a line gives an empty vector, the same as a line without points. Callers
    // that care about the difference have to ask the stores themselves.
    return r.curves.value(name);
}

// A channel's raw samples, from whichever store holds them; none for a status channel, whose raw
// samples are its line's.
QVector<double> rawOf(const ViewerRecording& r, const QString& name)
{
    // The stores are tried in turn and the first that knows the name answers. The full doubles
    // come last, so a name found nowhere gives an empty vector.
    QVector<double> raw;
    const auto column = r.columnCurves.constFind(name);
    if (column != r.columnCurves.constEnd()) {
        for (int i = 0; i < column->size(); ++i)
            raw << column->raw(i);
        return raw;
    }
    // The factor object is called with a plotted value and returns the raw sample behind it,
    // undoing factor and offset. The curve therefore has to hold every sample.
    if (r.curveRawFactors.contains(name)) {
        for (const QCPGraphData& point : r.curves.value(name))
            raw << r.curveRawFactors.value(name)(point.value);
        return raw;
    }
    // Widening a float to double is exact, so these values can be compared with == against samples
    // kept as doubles.
    if (r.compactRawValues.contains(name)) {
        for (float value : r.compactRawValues.value(name))
            raw << double(value);
        return raw;
    }
    return r.rawValues.value(name);
}

// Where two prepared recordings differ in what a viewer shows of them, or an empty text when they
// are the same.
QString difference(const ViewerRecording& a, const ViewerRecording& b)
{
    // Names and count are compared first: the loop over the channels indexes both lists with the
    // same c, and later checks look up both recordings by the names of the first.
    if (a.channelNames != b.channelNames)
        return QStringLiteral("names");
    if (a.channels.size() != b.channels.size())
        return QStringLiteral("channel count");
    for (int c = 0; c < a.channels.size(); ++c) {
        const PlotChannel& x = a.channels.at(c);
        const PlotChannel& y = b.channels.at(c);
        // Ranges and factors are compared with == and not with a tolerance, because both ways of
        // preparing are meant to arrive at the same bits.
        if (x.name != y.name || x.unit != y.unit || x.phase != y.phase || x.isDigital != y.isDigital
            || x.maxValue != y.maxValue || x.minValue != y.minValue || x.a != y.a || x.b != y.b)
            return QStringLiteral("channel %1").arg(x.name);
    }
    if (a.times.toVector() != b.times.toVector())
        return QStringLiteral("times");
    if (a.scaledValues != b.scaledValues)
        return QStringLiteral("scaled values");
    // Going through rawOf compares the samples and not where they are kept: one recording may read
    // them from columns while the other has them as floats.
    for (const PlotChannel& channel : a.channels)
        if (rawOf(a, channel.name) != rawOf(b, channel.name))
            return QStringLiteral("raw values of %1").arg(channel.name);
    if (a.dcParameters.keys() != b.dcParameters.keys())
        return QStringLiteral("DC parameters");
    for (const QString& name : a.dcParameters.keys()) {
        const DCParameter x = a.dcParameters.value(name);
        const DCParameter y = b.dcParameters.value(name);
        if (x.level != y.level || x.multiplier != y.multiplier || x.selector != y.selector)
            return QStringLiteral("DC parameters of %1").arg(name);
    }
    for (const PlotChannel& channel : a.channels) {
        const QString& name = channel.name;
        // lineOf cannot tell a missing line from an empty one, so whether there is a line at all
        // is compared here, before the points. This matters for recordings without samples.
        if ((a.curves.contains(name) || a.columnCurves.contains(name))
            != (b.curves.contains(name) || b.columnCurves.contains(name)))
            return QStringLiteral("curve of %1").arg(name);
        const QVector<QCPGraphData> x = lineOf(a, name);
        const QVector<QCPGraphData> y = lineOf(b, name);
        if (x.size() != y.size())
            return QStringLiteral("curve of %1").arg(name);
        // Reports the first point that differs, with its index in the line. For a status channel
        // that is not the sample index, as its line leaves samples out.
        for (int i = 0; i < x.size(); ++i)
            if (x.at(i).key != y.at(i).key || x.at(i).value != y.at(i).value)
                return QStringLiteral("curve of %1 at %2").arg(name).arg(i);
    }
    return QString();
}
}

// Qt Test runs the private slots in the order of declaration. The tests share no members: each
// builds its own recordings, so one can be run alone or moved without affecting another.
class TestViewerRecording : public QObject
{
    Q_OBJECT

private slots:
    void derivedNames();
    // A slot ending in _data fills a table, and the slot of the same name without the ending runs
    // once for each row of it.
    void derivedChannels_data();
    void derivedChannels();
    void derivedSeriesAndRanges();
    void dcRangeFollowsTheRecordingsAlgorithm_data();
    void dcRangeFollowsTheRecordingsAlgorithm();
    void channelsOfOneNameKeepSeparateSeries();
    void digitalEntries();
    void builtCurvesShowTheSameValues_data();
    void builtCurvesShowTheSameValues();
    void linesFromTheColumnsShowTheSameValues_data();
    void linesFromTheColumnsShowTheSameValues();
    void rawSamplesComeBackFromTheCurve_data();
    void rawSamplesComeBackFromTheCurve();
    void timesAreKeptOnce_data();
    void timesAreKeptOnce();
    void preparedInOneGoAsInTwoSteps();
    void longRecordingIsPreparedInBlocks();
    void preparingBeyondTheMemoryIsRefused();
    void loaderRefusesARecordingItCannotPrepare();
};

// Checks the table of phase groups from which line voltages are derived: the names a group gives
// its three voltages, and the key by which a channel name is matched to a phase.
void TestViewerRecording::derivedNames()
{
    const QVector<PhaseGroup> groups = PhaseGroup::standardGroups();
    QCOMPARE(groups.size(), 14);
    // Positions matter as well as names: groups are worked through in this order, which decides
    // the order of the derived channels in the list.
    QCOMPARE(groups.at(0).nameAB(), QStringLiteral("UAB"));
    QCOMPARE(groups.at(1).nameBC(), QStringLiteral("UBCH"));
    QCOMPARE(groups.at(2).nameCA(), QStringLiteral("UCAL"));
    QCOMPARE(groups.at(6).nameAB(), QStringLiteral("UAB4"));
    QCOMPARE(groups.at(7).nameAB(), QStringLiteral("URS"));
    QCOMPARE(groups.at(7).nameCA(), QStringLiteral("UTR"));
    QCOMPARE(groups.at(10).nameBC(), QStringLiteral("UST1"));
    // Blanks are dropped and letters raised for matching, so "u b " and "U B" both count as phase
    // B of the first group. The channel itself keeps the name from the file.
    QCOMPARE(PhaseGroup::matchKey("u b "), QStringLiteral("UB"));
    // A group from the table is unbound: -1 means that no channel has been found for that place,
    // and complete() has to be false until the phases are.
    for (const PhaseGroup& group : groups)
        QVERIFY(group.indexA == -1 && group.indexAB == -1 && !group.complete());
}

// Expected lists follow one layout: the analog channels as the file has them, then the derived
// line voltages, then the status channels.
void TestViewerRecording::derivedChannels_data()
{
    QTest::addColumn<QStringList>("analog");
    QTest::addColumn<QStringList>("names");
    QTest::newRow("Ua, U B, UC") << QStringList { "Ua", "U B", "UC" }
                                 << QStringList { "Ua", "U B", "UC", "UAB", "UBC", "UCA", "Trip" };
    // All three phases are needed. With C missing even UAB is left out, although both of its
    // phases are there.
    QTest::newRow("no phase C") << QStringList { "UA", "UB" } << QStringList { "UA", "UB", "Trip" };
    // The file lists R, S and T first, yet UAB, UBC and UCA come before URS1, UST1 and UTR1,
    // because the groups are searched in table order.
    QTest::newRow("group order, not file order")
        << QStringList { "UR1", "US1", "UT1", "UA", "UB", "UC" }
        << QStringList { "UR1", "US1", "UT1", "UA", "UB", "UC", "UAB", "UBC", "UCA", "URS1", "UST1", "UTR1", "Trip" };
    // A measured UAB at index 3 stands for the derived one, so just UBC and UCA are added and no
    // name appears twice.
    QTest::newRow("real UAB keeps its name and series")
        << QStringList { "UA", "UB", "UC", "UAB" } << QStringList { "UA", "UB", "UC", "UAB", "UBC", "UCA", "Trip" };
    QTest::newRow("H group") << QStringList { "UAH", "UBH", "UCH", "IA" }
                             << QStringList { "UAH", "UBH", "UCH", "IA", "UABH", "UBCH", "UCAH", "Trip" };
}

void TestViewerRecording::derivedChannels()
{
    QFETCH(QStringList, analog);
    QFETCH(QStringList, names);
    // Three rows of ones, with one column for each analog channel and one for "Trip". The values
    // do not matter here, only that each series gets three of them.
    QVector<QVector<double>> rows(3, QVector<double>(analog.size() + 1, 1.0));
    const ViewerRecording r = ViewerRecording::fromRecording(config(analog), samples(analog.size(), 1, rows));
    QCOMPARE(r.channelNames, names);
    QCOMPARE(r.channels.size(), names.size());
    for (int i = 0; i < names.size(); ++i) {
        QCOMPARE(r.channels.at(i).name, names.at(i));
        // Derived channels need series of their own under their names, like measured ones, since
        // the viewer looks samples up by name.
        QVERIFY(r.rawValues.contains(names.at(i)));
        QCOMPARE(r.rawValues.value(names.at(i)).size(), 3);
        QCOMPARE(r.scaledValues.value(names.at(i)).size(), 3);
    }
    // Runs over the derived channels alone: from the first entry after the analog ones up to
    // "Trip", which is last. For "no phase C" this goes from 2 to below 2, so nothing is checked.
    for (int i = analog.size(); i < names.size() - 1; ++i) {
        QCOMPARE(r.channels.at(i).unit, QStringLiteral("V"));
        QVERIFY(r.channels.at(i).phase.isEmpty());
        QVERIFY(!r.channels.at(i).isDigital);
    }
}

// Follows numbers through the derivation. The phases get different factors and one gets an offset,
// so that subtracting raw values and scaling afterwards would give another result than subtracting
// scaled values.
void TestViewerRecording::derivedSeriesAndRanges()
{
    ComtradeConfig c = config({ "UA", "UB", "UC" });
    c.analogChannels[0].a = 0.1;
    c.analogChannels[1].a = 0.2;
    c.analogChannels[2].a = 0.1;
    c.analogChannels[0].b = 3.0;
    const ViewerRecording r
        = ViewerRecording::fromRecording(c, samples(3, 1, { { 100, 50, 20, 0 }, { 300, 10, -40, 1 } }));
    // Raw samples are subtracted as they stand, without factors: 100 - 50 = 50 and 300 - 10 = 290.
    // The scaled series is worked out separately, from the scaled phases: 13 - 10 = 3 and 33 - 2 =
    // 31.
    QCOMPARE(r.rawValues.value("UAB"), (QVector<double> { 50, 290 }));
    // A line-to-line voltage is the difference of its phases' values, offsets included.
    QCOMPARE(r.scaledValues.value("UAB").at(0), 0.1 * 100 + 3 - 0.2 * 50);
    QCOMPARE(r.scaledValues.value("UAB").at(1), 0.1 * 300 + 3 - 0.2 * 10);
    QCOMPARE(r.rawValues.value("UBC"), (QVector<double> { 30, 50 }));
    // The last pair closes the circle as C minus A, not A minus C: 20 - 100 = -80 and -40 - 300 =
    // -340.
    QCOMPARE(r.rawValues.value("UCA"), (QVector<double> { -80, -340 }));
    const PlotChannel ab = r.channels.at(3);
    // Factor and offset are taken over from the first phase, UA. They do not turn this channel's
    // raw samples into its scaled ones: 0.1 * 50 + 3 is 8, while the scaled sample is 3. The range
    // below therefore has to come from the scaled series.
    QCOMPARE(ab.a, 0.1);
    QCOMPARE(ab.b, 3.0);
    QCOMPARE(ab.minValue, 0.1 * 100 + 3 - 0.2 * 50);
    QCOMPARE(ab.maxValue, 0.1 * 300 + 3 - 0.2 * 10);
    // Analog: the scaled samples are a * raw + b, and so is the range.
    QCOMPARE(r.scaledValues.value("UA"), (QVector<double> { 0.1 * 100 + 3, 0.1 * 300 + 3 }));
    // UA runs from 13 to 33. The offset moves both ends of the range just as it moves the samples.
    QCOMPARE(r.channels.at(0).maxValue, 0.1 * 300 + 3);
    QCOMPARE(r.channels.at(0).minValue, 0.1 * 100 + 3);
    QCOMPARE(r.scaledValues.value("UB"), (QVector<double> { 0.2 * 50, 0.2 * 10 }));
    QCOMPARE(r.times.toVector(), (QVector<double> { 0, 833 }));
}

// The family says which formula the range of a DC channel follows: 0 for none, 1 for
// dcFilteringInstantValue, 2 for dcFiltering4InstantValue. The second name begins with the first,
// so a plain search for "DCFiltering" would put both into family 1; the rows keep them apart.
void TestViewerRecording::dcRangeFollowsTheRecordingsAlgorithm_data()
{
    QTest::addColumn<QString>("algorithm");
    QTest::addColumn<int>("family");
    QTest::newRow("DFT") << "DFT" << 0;
    QTest::newRow("90-Degree") << "90-Degree" << 0;
    // The filter may stand alone or be followed by a second algorithm after a comma; the family is
    // the same either way.
    QTest::newRow("DCFiltering") << "DCFiltering" << 1;
    QTest::newRow("DCFiltering,90-Degree") << "DCFiltering,90-Degree" << 1;
    QTest::newRow("DCFiltering4,DFT") << "DCFiltering4,DFT" << 2;
}

void TestViewerRecording::dcRangeFollowsTheRecordingsAlgorithm()
{
    QFETCH(QString, algorithm);
    QFETCH(int, family);
    ComtradeConfig c = config({ "IA", "DC1" });
    c.comtradeAlgorithm = algorithm;
    // The middle value is the level, 1000. The samples 600 and 1400 lie on either side of it.
    const DCParameter p { 1.0, 1000.0, 2.0 };
    c.dcParameters.insert("DC1", p);
    const ViewerRecording r = ViewerRecording::fromRecording(c, samples(2, 1, { { 1, 600, 0 }, { 2, 1400, 0 } }));
    const PlotChannel dc = r.channels.at(1);
    // For family 0 both ends stay at zero, and that is what the channel has to report: without a
    // DC filter it gets no range from its samples.
    double lo = 0, hi = 0;
    if (family == 1) {
        // Taking the smaller and the larger of both results avoids assuming that the formula rises
        // with the raw sample.
        lo = qMin(dcFilteringInstantValue(600, p.level, p.multiplier, p.selector),
            dcFilteringInstantValue(1400, p.level, p.multiplier, p.selector));
        hi = qMax(dcFilteringInstantValue(600, p.level, p.multiplier, p.selector),
            dcFilteringInstantValue(1400, p.level, p.multiplier, p.selector));
        // Guards the test itself: were the formula to give zero here, a channel left at the range
        // of family 0 could pass unnoticed.
        QVERIFY(hi > 0);
    } else if (family == 2) {
        lo = qMin(dcFiltering4InstantValue(600, p.level, p.multiplier, p.selector),
            dcFiltering4InstantValue(1400, p.level, p.multiplier, p.selector));
        hi = qMax(dcFiltering4InstantValue(600, p.level, p.multiplier, p.selector),
            dcFiltering4InstantValue(1400, p.level, p.multiplier, p.selector));
        QVERIFY(hi > 0);
    }
    QCOMPARE(dc.minValue, lo);
    QCOMPARE(dc.maxValue, hi);
    QCOMPARE(r.dcParameters.value("DC1").level, 1000.0);
    // The curve's own series stay the raw and a * raw samples.
    QCOMPARE(r.scaledValues.value("DC1"), (QVector<double> { 600, 1400 }));
}

// Series are looked up by name, so repeated names would overwrite each other's samples. Here "IA"
// comes three times, once as a status channel, beside a channel really called "IA (2)".
void TestViewerRecording::channelsOfOneNameKeepSeparateSeries()
{
    const ViewerRecording r = ViewerRecording::fromRecording(
        config({ "IA", "IA", "IA (2)" }, { "IA", "Trip" }), samples(3, 2, { { 1, 2, 3, 1, 0 }, { 4, 5, 6, 0, 1 } }));
    // A real channel keeps its name; the repeats take the next free number.
    QCOMPARE(r.channelNames, QStringList({ "IA", "IA (3)", "IA (2)", "IA (4)", "Trip" }));
    // The second "IA" cannot become "IA (2)", which the third channel owns, and turns into "IA
    // (3)"; the status channel then gets "IA (4)". The samples show that each column went to its
    // own name: 1 and 4 are the first column, 2 and 5 the second.
    QCOMPARE(r.rawValues.value("IA"), (QVector<double> { 1, 4 }));
    QCOMPARE(r.rawValues.value("IA (3)"), (QVector<double> { 2, 5 }));
    QCOMPARE(r.rawValues.value("IA (2)"), (QVector<double> { 3, 6 }));
    QCOMPARE(r.rawValues.value("IA (4)"), (QVector<double> { 1, 0 }));
    // Five columns have to give five series; fewer would mean that one was overwritten.
    QCOMPARE(r.rawValues.size(), 5);
}

void TestViewerRecording::digitalEntries()
{
    const ViewerRecording r = ViewerRecording::fromRecording(
        config({ "IA" }, { "Trip", "Start" }), samples(1, 2, { { 1, 1, 0 }, { 2, 0, 1 } }));
    const PlotChannel trip = r.channels.at(1);
    QVERIFY(trip.isDigital);
    QVERIFY(trip.unit.isEmpty() && trip.phase.isEmpty());
    // The range of a status channel is -1 to 1 and does not follow its samples, which are 0 and 1
    // here.
    QCOMPARE(trip.maxValue, 1.0);
    QCOMPARE(trip.minValue, -1.0);
    QCOMPARE(r.rawValues.value("Start"), (QVector<double> { 0, 1 }));
    // States are not scaled, so both series hold the same zeros and ones.
    QCOMPARE(r.scaledValues.value("Start"), (QVector<double> { 0, 1 }));
    QCOMPARE(r.channels.at(0).maxValue, 2.0);
}

void TestViewerRecording::builtCurvesShowTheSameValues_data()
{
    QTest::addColumn<QString>("algorithm");
    QTest::newRow("DFT") << "DFT";
    QTest::newRow("90-Degree") << "90-Degree";
    QTest::newRow("DCFiltering") << "DCFiltering";
    QTest::newRow("DCFiltering4,DFT") << "DCFiltering4,DFT";
}

// Shows that buildCurves loses nothing visible. Two widgets get the same recording, one with every
// sample and one with the reduced stores, and are compared at each cursor position and then point
// by point.
void TestViewerRecording::builtCurvesShowTheSameValues()
{
    // A viewer fed the built curves (and the raw samples kept in single precision where that is
    // exact) shows what one fed every sample shows, at every cursor position and in every row.
    QFETCH(QString, algorithm);
    ComtradeConfig c = config({ "UA", "UB", "UC", "DC1", "IBIG" }, { "Trip", "Start" });
    c.analogChannels[0].a = 3.0;
    c.analogChannels[1].a = 0.1;
    c.analogChannels[4].a = 0.1;
    c.dcParameters.insert("DC1", DCParameter { 1.0, 1000.0, 2.0 });
    c.comtradeAlgorithm = algorithm;
    // The columns are chosen to end in different stores. UA is whole. UB has halves at a factor of
    // 0.1. IBIG starts with 0.7, so it cannot be restored by rounding, and goes on above 2^24 =
    // 16777216, where a float no longer holds every whole number.
    QVector<QVector<double>> rows;
    for (int i = 0; i < 60; ++i)
        rows << QVector<double> { std::round(800 * std::sin(i * M_PI / 6)), 0.5 * i - 7, -3.0 * i, 1000.0 + 10 * i,
            i == 0 ? 0.7 : 16777217.0 + i, double(i > 20), double(i % 7 == 0) };
    const ViewerRecording all = ViewerRecording::fromRecording(c, samples(5, 2, rows));
    // buildCurves works in place and drops samples, so it gets a copy; the full recording is still
    // needed for the first widget.
    ViewerRecording built = all;
    built.buildCurves(algorithm);
    // Each store of raw samples is read: the curve (UA), single precision (UB, a tenth of a raw
    // sample does not always come back exactly) and doubles (IBIG).
    QVERIFY(built.curveRawFactors.contains("UA"));
    QVERIFY(!built.rawValues.contains("UA") && !built.compactRawValues.contains("UA"));
    QVERIFY(built.compactRawValues.contains("UB"));
    QVERIFY(built.rawValues.contains("IBIG"));
    QVERIFY(!built.compactRawValues.contains("IBIG") && !built.curveRawFactors.contains("IBIG"));
    // The line of UA already holds its scaled samples, so the separate series goes. DC1 keeps its
    // own, under each algorithm tested.
    QVERIFY(!built.scaledValues.contains("UA"));
    QVERIFY(built.scaledValues.contains("DC1"));
    // A status line keeps only the samples around its changes. "Trip" changes once, between
    // samples 20 and 21, so it needs far fewer than 60 points.
    QVERIFY(built.curves.value("Trip").size() < rows.size());

    // Sets up a widget in the order used throughout: channels into the model, model and algorithm
    // into the widget, DC parameters, and the samples last. The model is a child of the widget and
    // is deleted with it; the caller owns the widget.
    auto viewer = [&](const ViewerRecording& r, bool curves) {
        auto* v = new ComtradePlotWidget;
        auto* model = new ComtradeModel(v);
        model->setChannels(r.channels);
        v->setModel(model, r.channelNames, algorithm);
        v->setDcParameters(r.dcParameters);
        if (curves)
            v->setData(r.times, r.rawValues, r.scaledValues, r.curves, r.compactRawValues, r.curveRawFactors);
        else
            v->setData(r.times, r.rawValues, r.scaledValues);
        // Tall enough for every row to come into view, and so be built.
        v->resize(1400, 1600);
        v->show();
        return v;
    };
    std::unique_ptr<ComtradePlotWidget> expected(viewer(all, false));
    std::unique_ptr<ComtradePlotWidget> actual(viewer(built, true));
    // Rows are built as they come into view, so the comparison has to wait until both windows are
    // exposed. A null entry in graphs() would be a row not built yet.
    QVERIFY(QTest::qWaitForWindowExposed(expected.get()));
    QVERIFY(QTest::qWaitForWindowExposed(actual.get()));
    QVERIFY(!expected->graphs().contains(nullptr));
    QVERIFY(!actual->graphs().contains(nullptr));
    auto* expectedModel = qobject_cast<ComtradeModel*>(expected->channelTable()->model());
    auto* actualModel = qobject_cast<ComtradeModel*>(actual->channelTable()->model());
    // Values are compared before the cursors move, so the first pass covers their starting
    // positions.
    for (int step = 0; step < rows.size(); ++step) {
        for (int row = 0; row < expectedModel->rowCount(); ++row) {
            const PlotChannel e = expectedModel->channels().at(row);
            const PlotChannel a = actualModel->channels().at(row);
            QVERIFY2(e.t1Values == a.t1Values && e.t2Values == a.t2Values,
                qPrintable(QStringLiteral("%1 at %2").arg(e.name).arg(step)));
        }
        expected->onMoveT1Right();
        actual->onMoveT1Right();
        // T2 moves on every second step only, so the distance between the cursors keeps growing
        // and pairs of positions at many distances are compared.
        if (step % 2) {
            expected->onMoveT2Right();
            actual->onMoveT2Right();
        }
    }
    for (int row = 0; row < expected->graphs().size(); ++row) {
        const auto e = expected->graphs().at(row)->data();
        const auto a = actual->graphs().at(row)->data();
        // The number of points is compared first, as the loop reads both lines with one index.
        QCOMPARE(a->size(), e->size());
        for (int i = 0; i < e->size(); ++i) {
            QCOMPARE(a->at(i)->key, e->at(i)->key);
            QCOMPARE(a->at(i)->value, e->at(i)->value);
        }
    }
}

void TestViewerRecording::linesFromTheColumnsShowTheSameValues_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("algorithm");
    QTest::newRow("short") << 60 << "DFT";
    QTest::newRow("short, DC filtered") << 60 << "DCFiltering";
    // Levels are made from kShortest samples on; 5000 more puts this recording clearly on the long
    // side, while the 60 samples of the other rows stay without them.
    QTest::newRow("long, drawn from levels") << CurveLevels::kShortest + 5000 << "DFT";
}

void TestViewerRecording::linesFromTheColumnsShowTheSameValues()
{
    // A viewer fed a recording prepared from its columns (lines read from them, not held) shows what
    // one fed every sample shows: the cursor values and the value tags of every row at every cursor
    // step, the rows' value ranges, and the key range.
    QFETCH(int, count);
    QFETCH(QString, algorithm);
    ComtradeConfig c = config({ "UA", "UB", "UC", "DC1", "IBIG" }, { "Trip" });
    c.analogChannels[0].a = 3.0;
    c.analogChannels[0].b = -0.25;
    c.analogChannels[1].a = 0.1;
    c.analogChannels[2].b = 7.0;
    c.analogChannels[4].a = 0.1;
    c.dcParameters.insert("DC1", DCParameter { 1.0, 1000.0, 2.0 });
    c.comtradeAlgorithm = algorithm;
    QVector<QVector<double>> rows;
    rows.reserve(count);
    // Each column repeats with its own period (12, 100, 77, 13 and 500 samples), so the values
    // stay bounded in the long recording and the same combination of values seldom returns. The
    // exception is IBIG, which keeps rising beyond single precision.
    for (int i = 0; i < count; ++i)
        rows << QVector<double> { std::round(800 * std::sin(i * M_PI / 6)), 0.5 * (i % 100) - 7, -3.0 * (i % 77),
            1000.0 + 10 * (i % 13), i == 0 ? 0.7 : 16777217.0 + i, double(i % 500 > 20) };
    const ComtradeSamples input = samples(5, 1, rows);
    const ViewerRecording all = ViewerRecording::fromRecording(c, input);
    const ViewerRecording prepared = ViewerRecording::prepare(c, input);
    // Derived voltages are read from the columns too: UAB is worked out from those of its two
    // phases.
    QVERIFY(prepared.columnCurves.contains("UA") && prepared.columnCurves.contains("UAB"));
    // DC1 stays out of the columns even with a filter: what is shown of it then comes from the
    // filter's formula and not from factor and offset.
    QVERIFY(!prepared.columnCurves.contains("DC1"));
    // Both directions are checked: the long recording must have levels and the short one must not.
    QCOMPARE(prepared.curveLevels.contains("UA"), count >= CurveLevels::kShortest);
    // With the columns at hand no other raw samples are kept, not even those of IBIG, which
    // buildCurves has to hold as doubles.
    QVERIFY(prepared.rawValues.isEmpty() || prepared.rawValues.keys() == QStringList { "DC1" });

    // The same set-up as in the test before, except that the second form also passes the levels
    // and the column lines. Without these two the widget would have no data for UA, whose line is
    // in no other store.
    auto viewer = [&](const ViewerRecording& r, bool columns) {
        auto* v = new ComtradePlotWidget;
        auto* model = new ComtradeModel(v);
        model->setChannels(r.channels);
        v->setModel(model, r.channelNames, algorithm);
        v->setDcParameters(r.dcParameters);
        if (columns)
            v->setData(r.times, r.rawValues, r.scaledValues, r.curves, r.compactRawValues, r.curveRawFactors,
                r.curveLevels, r.columnCurves);
        else
            v->setData(r.times, r.rawValues, r.scaledValues);
        v->resize(1400, 1600);
        v->show();
        return v;
    };
    std::unique_ptr<ComtradePlotWidget> expected(viewer(all, false));
    std::unique_ptr<ComtradePlotWidget> actual(viewer(prepared, true));
    QVERIFY(QTest::qWaitForWindowExposed(expected.get()));
    QVERIFY(QTest::qWaitForWindowExposed(actual.get()));
    QVERIFY(!actual->graphs().contains(nullptr));
    auto* expectedModel = qobject_cast<ComtradeModel*>(expected->channelTable()->model());
    auto* actualModel = qobject_cast<ComtradeModel*>(actual->channelTable()->model());
    // The ranges are compared before any cursor moves. In a recording drawn from levels this shows
    // that the smallest and largest values survive the thinning.
    QCOMPARE(actual->axisRects().first()->axis(QCPAxis::atBottom)->range(),
        expected->axisRects().first()->axis(QCPAxis::atBottom)->range());
    for (int row = 0; row < expected->axisRects().size(); ++row)
        QCOMPARE(actual->axisRects().at(row)->axis(QCPAxis::atLeft)->range(),
            expected->axisRects().at(row)->axis(QCPAxis::atLeft)->range());
    for (int step = 0; step < 40; ++step) {
        for (int row = 0; row < expectedModel->rowCount(); ++row) {
            const PlotChannel e = expectedModel->channels().at(row);
            const PlotChannel a = actualModel->channels().at(row);
            const QString where = QStringLiteral("%1 at %2").arg(e.name).arg(step);
            QVERIFY2(e.t1Values == a.t1Values && e.t2Values == a.t2Values, qPrintable(where));
            QVERIFY2(expected->t1Tags().at(row)->text() == actual->t1Tags().at(row)->text()
                    && expected->t2Tags().at(row)->text() == actual->t2Tags().at(row)->text(),
                qPrintable(where));
            // The tag's text is rounded for display; the tracer's coordinates also catch a cursor
            // that sits on a neighbouring sample with the same text.
            QVERIFY2(expected->t1Tags().at(row)->tracerItem()->position->coords()
                    == actual->t1Tags().at(row)->tracerItem()->position->coords(),
                qPrintable(where));
        }
        // T1 takes one move more on each pass, 780 in all, so it visits near and distant samples
        // without a comparison at each one. With 60 samples it has reached the end after the pass
        // for step 11, at 66 moves, and the later passes compare the last sample.
        for (int move = 0; move < step; ++move) {
            expected->onMoveT1Right();
            actual->onMoveT1Right();
        }
        expected->onMoveT2Right();
        actual->onMoveT2Right();
    }
}

// Each row gives a factor, an offset and raw samples, and names the one store they should end in.
// Going back from the curve is (value - offset) / factor, possibly rounded; where this does not
// return every sample, they are kept beside it.
void TestViewerRecording::rawSamplesComeBackFromTheCurve_data()
{
    QTest::addColumn<double>("factor");
    QTest::addColumn<double>("offset");
    QTest::addColumn<QVector<double>>("raw");
    // Where the raw samples stay: "curve" (none kept), "float" or "double".
    QTest::addColumn<QString>("kept");
    QTest::newRow("unit factor") << 1.0 << 0.0 << QVector<double> { -32768, 0, 1, 32767 } << "curve";
    // For example, -7 is plotted at 3 * -7 + 5 = -16, and (-16 - 5) / 3 gives -7 again.
    QTest::newRow("with an offset") << 3.0 << 5.0 << QVector<double> { -7, 0, 1, 13383 } << "curve";
    QTest::newRow("negative factor") << -2.5 << 0.0 << QVector<double> { -1, 0, 4, 20000 } << "curve";
    // Scaling by a power of two changes only the exponent, so even 0.1, which has no exact binary
    // form, comes back unchanged.
    QTest::newRow("fractions, power of two") << 0.5 << 0.0 << QVector<double> { 0.25, -1.75, 0.1 } << "curve";
    QTest::newRow("tenth, exact") << 0.1 << 0.0 << QVector<double> { 0, 1, 2, 4, 10 } << "curve";
    // A recorder's whole samples at a factor that leaves some products a last bit off come back rounded.
    QTest::newRow("tenth, whole, one inexact") << 0.1 << 0.0 << QVector<double> { 1, 2, 3 } << "curve";
    // 8135 is plotted near 83.35. The way back may miss the whole number by a last bit, and
    // rounding repairs that because all samples are whole.
    QTest::newRow("hundredth, whole, inexact") << 0.01 << 2.0 << QVector<double> { 8135, 1, 13383, -8135 } << "curve";
    // The 0.5 rules out rounding for the whole series, and 3 does not come back exactly at 0.1.
    // Both fit single precision, so floats are enough.
    QTest::newRow("tenth, a fraction, one inexact") << 0.1 << 0.0 << QVector<double> { 0.5, 3 } << "float";
    // With a factor of zero every point lies at the offset, so the curve says nothing about the
    // samples and there is nothing to divide by.
    QTest::newRow("zero factor") << 0.0 << 0.0 << QVector<double> { 0, 1 } << "float";
    // Neither value survives as a float: 0.7 loses digits, and 16777217 is 2^24 + 1, the first
    // whole number a float cannot hold.
    QTest::newRow("inexact beyond single precision") << 0.1 << 0.0 << QVector<double> { 0.7, 16777217 } << "double";
}

void TestViewerRecording::rawSamplesComeBackFromTheCurve()
{
    // Raw samples are kept only where the curve does not give them back exactly; every store gives
    // back the samples read.
    QFETCH(double, factor);
    QFETCH(double, offset);
    QFETCH(QVector<double>, raw);
    QFETCH(QString, kept);
    ComtradeConfig c = config({ "U1" }, {});
    c.analogChannels[0].a = factor;
    c.analogChannels[0].b = offset;
    QVector<QVector<double>> rows;
    for (double value : raw)
        rows << QVector<double> { value };
    ViewerRecording r = ViewerRecording::fromRecording(c, samples(1, 0, rows));
    r.buildCurves("DFT");
    const QVector<QCPGraphData> curve = r.curves.value("U1");
    QCOMPARE(curve.size(), raw.size());
    // Three checks for one answer: the samples have to be in the expected store and absent from
    // the other two, or memory would be spent twice.
    QCOMPARE(r.curveRawFactors.contains("U1"), kept == "curve");
    QCOMPARE(r.compactRawValues.contains("U1"), kept == "float");
    QCOMPARE(r.rawValues.contains("U1"), kept == "double");
    for (int i = 0; i < raw.size(); ++i) {
        // If there are no doubles under this name, value() yields 0, and one of the branches below
        // replaces it.
        double back = r.rawValues.value("U1").value(i);
        if (kept == "curve")
            back = r.curveRawFactors.value("U1")(curve.at(i).value);
        else if (kept == "float")
            back = r.compactRawValues.value("U1").at(i);
        QCOMPARE(back, raw.at(i));
    }
}

// The times can move into a curve only if it has a point for every sample. Status lines leave
// samples out, and a DC channel has a full line only under a DC filter, so these rows decide where
// the times end up.
void TestViewerRecording::timesAreKeptOnce_data()
{
    QTest::addColumn<QStringList>("analog");
    QTest::addColumn<QStringList>("digital");
    QTest::addColumn<QString>("algorithm");
    QTest::addColumn<bool>("inCurve");
    QTest::newRow("analog") << QStringList { "IA" } << QStringList { "Trip" } << "DFT" << true;
    QTest::newRow("status only") << QStringList {} << QStringList { "Trip", "Start" } << "DFT" << false;
    QTest::newRow("DC without a line") << QStringList { "DC1" } << QStringList { "Trip" } << "DFT" << false;
    QTest::newRow("DC line") << QStringList { "DC1" } << QStringList { "Trip" } << "DCFiltering" << true;
}

void TestViewerRecording::timesAreKeptOnce()
{
    // The times live in a curve with every sample where one is built, in a vector of their own
    // otherwise; either way they read the same, and a viewer fed them finds the same samples.
    QFETCH(QStringList, analog);
    QFETCH(QStringList, digital);
    QFETCH(QString, algorithm);
    QFETCH(bool, inCurve);
    ComtradeConfig c = config(analog, digital);
    c.comtradeAlgorithm = algorithm;
    c.dcParameters.insert("DC1", DCParameter { 1.0, 1000.0, 2.0 });
    const int columns = analog.size() + digital.size();
    QVector<QVector<double>> rows;
    for (int i = 0; i < 30; ++i)
        rows << QVector<double>(columns, double(i % 2));
    ViewerRecording r = ViewerRecording::fromRecording(c, samples(analog.size(), digital.size(), rows));
    // Read before buildCurves moves the times, so that the same keys can be demanded afterwards
    // from the new place.
    const QVector<double> keys = r.times.toVector();
    QCOMPARE(keys.size(), rows.size());
    QVERIFY(!r.times.keptInCurve());
    r.buildCurves(algorithm);
    QCOMPARE(r.times.keptInCurve(), inCurve);
    QCOMPARE(r.times.toVector(), keys);
    QCOMPARE(r.times.first(), 0.0);
    QCOMPARE(r.times.last(), 29 * 833.0);
    // The times are 0, 833, 1666 and so on. lowerBound gives the first index not before the key
    // and upperBound the first one after it, so 833 gives 1 and 2, and 834 gives 2. A key beyond
    // the end gives the number of samples, which is no valid index.
    QCOMPARE(r.times.lowerBound(833.0), 1);
    QCOMPARE(r.times.upperBound(833.0), 2);
    QCOMPARE(r.times.lowerBound(-1.0), 0);
    QCOMPARE(r.times.lowerBound(834.0), 2);
    QCOMPARE(r.times.upperBound(1e9), rows.size());

    ComtradePlotWidget viewer;
    auto* model = new ComtradeModel(&viewer);
    model->setChannels(r.channels);
    viewer.setModel(model, r.channelNames, algorithm);
    viewer.setDcParameters(r.dcParameters);
    viewer.setData(r.times, r.rawValues, r.scaledValues, r.curves, r.compactRawValues, r.curveRawFactors);
    viewer.resize(1000, 600);
    viewer.show();
    QVERIFY(QTest::qWaitForWindowExposed(&viewer));
    // Forty moves over thirty samples: the cursor has to stop at index 29 and not run past the
    // end.
    for (int i = 0; i < 40; ++i)
        viewer.onMoveT1Right();
    QCOMPARE(viewer.t1Index(), rows.size() - 1);
    QCOMPARE(viewer.t1Key(), keys.last());
    viewer.onMoveT1Left();
    QCOMPARE(viewer.t1Key(), keys.at(rows.size() - 2));
    // A click finds the sample nearest to it.
    QCPAxisRect* rect = viewer.axisRects().first();
    QCPAxis* axis = rect->axis(QCPAxis::atBottom);
    // A first row without a line leaves the time range unset.
    axis->setRange(keys.first(), keys.last());
    // Redrawn so that the layout and the new range are settled before keys are turned into pixels.
    viewer.mainPlot()->replot();
    // Goes from a time to a pixel and lets the widget find its way back to the index and the time
    // of a sample. Rounding to whole pixels shifts the time a little.
    const auto clicked = [&](double key) {
        return viewer.getMousePositionIndexAndX(QPoint(qRound(axis->coordToPixel(key)), rect->center().y()));
    };
    // Samples are 833 apart, so the middle lies at 416.5. Both 300 and 533 are 116.5 away from it,
    // which leaves room for the pixel rounding while still testing each side.
    QCOMPARE(clicked(keys.at(10) + 300).first, 10);
    QCOMPARE(clicked(keys.at(10) + 533).first, 11);
    QCOMPARE(clicked(keys.at(11) + 533).second, keys.at(12));
}

// Compares both ways of preparing on 1500 random recordings. Nothing is compared with a fixed
// expectation, so an error common to both ways would not show here; the tests with worked numbers
// cover that.
void TestViewerRecording::preparedInOneGoAsInTwoSteps()
{
    // Preparing straight from the columns gives what copying every sample and then building the
    // curves gives, for any recording: names repeated, line voltages, DC channels under every
    // algorithm, raw samples kept in each of their stores, times running backwards.
    const QStringList analogNames { "UA", "UB", "UC", "IA", "DC1", "Uz2", "UAB", "X", "X", "UR", "US", "UT" };
    const QStringList digitalNames { "Trip", "Start", "X" };
    const QStringList algorithms { "DFT", "90-Degree", "DCFiltering", "DCFiltering,DFT", "DCFiltering4",
        "DCFiltering4,90-Degree", "unknown" };
    const double factors[] = { 1.0, 0.1, 3.0, 0.01, -2.5, 0.5, 0.0 };
    // Offsets as recorders write them: none, whole, fractions and a large one.
    const double offsets[] = { 0.0, 0.0, 1.0, -1.0, 0.064, -0.25, -280834.0 };
    // A fixed seed makes every run produce the same recordings, so the round number in a failure
    // message is enough to get the case back.
    QRandomGenerator random(4012);
    for (int round = 0; round < 1500; ++round) {
        QStringList analog;
        // Counts down to and including zero, which gives one to seven names; drawing from the list
        // with repetition makes repeated names common. The loop for the status channels stops
        // before zero and may give none.
        for (int i = random.bounded(7); i >= 0; --i)
            analog << analogNames.at(random.bounded(analogNames.size()));
        // Now and then a whole phase group, so that line voltages are derived.
        if (random.bounded(3) == 0)
            analog << QStringList { "UA", "UB", "UC" };
        QStringList digital;
        for (int i = random.bounded(3); i > 0; --i)
            digital << digitalNames.at(random.bounded(digitalNames.size()));
        ComtradeConfig c = config(analog, digital);
        for (auto& channel : c.analogChannels) {
            channel.a = factors[random.bounded(int(std::size(factors)))];
            channel.b = offsets[random.bounded(int(std::size(offsets)))];
        }
        c.comtradeAlgorithm = algorithms.at(random.bounded(algorithms.size()));
        if (random.bounded(2))
            c.dcParameters.insert("DC1", DCParameter { 1.0, 1000.0, 2.0 });
        if (random.bounded(3) == 0)
            c.dcParameters.insert("Uz2", DCParameter { 2.0, 500.0, 1.0 });
        // This name exists only once a repeated "X" has been renumbered, so the parameters are
        // looked up against the final names.
        if (random.bounded(4) == 0)
            c.dcParameters.insert("X (2)", DCParameter { 3.0, 10.0, 4.0 });
        // In one case of three there are 0, 1 or 2 samples, where first, last and neighbour fall
        // together; otherwise there are 1 to 2499.
        const int count = random.bounded(3) == 0 ? random.bounded(3) : random.bounded(1, 2500);
        // Whole samples, fractions, or values beyond single precision, per channel.
        QVector<int> kinds;
        for (int i = 0; i < analog.size(); ++i)
            kinds << random.bounded(4);
        const bool backwards = count > 2 && random.bounded(6) == 0;
        ComtradeSamples s(analog.size(), digital.size());
        for (int i = 0; i < count; ++i) {
            // A backwards recording has one stamp of zero in its middle: with ten samples, the
            // sixth has the time 0 instead of 1250. Times out of order rule out reading the lines
            // straight from the columns.
            QVector<double> line { double(i + 1), backwards && i == count / 2 ? 0.0 : i * 250.0 };
            for (int j = 0; j < analog.size(); ++j) {
                const int whole = random.bounded(-32768, 32768);
                // In the last kind the added half keeps the value out of single precision even
                // where a negative number takes it below 2^24, because from 2^23 on floats have no
                // fractions.
                line << (kinds.at(j) == 0  ? whole
                        : kinds.at(j) == 1 ? whole / 4.0
                        : kinds.at(j) == 2 ? whole * 0.1
                                           : 16777217.0 + whole + 0.5);
            }
            // The state changes every 300 samples, and about one sample in twenty is replaced by a
            // value that depends on its index being odd or even. The status lines thus get long
            // constant stretches as well as single samples that stick out.
            for (int k = 0; k < digital.size(); ++k)
                line << double(random.bounded(20) == 0 ? 1 - (i % 2) : (i / 300) % 2);
            s.append(line.constData());
        }
        const ViewerRecording inOneGo = ViewerRecording::prepare(c, s);
        ViewerRecording inTwoSteps = ViewerRecording::fromRecording(c, s);
        inTwoSteps.buildCurves(c.comtradeAlgorithm);
        // The text names the first difference found and goes into the message below with
        // everything needed to recognise the recording.
        const QString differs = difference(inOneGo, inTwoSteps);
        QVERIFY2(differs.isEmpty(),
            qPrintable(QStringLiteral("round %1 (%2 samples, channels %3, status %4, %5): %6")
                           .arg(round)
                           .arg(count)
                           .arg(analog.join(','), digital.join(','), c.comtradeAlgorithm, differs)));
    }
    // The layout alone, with no columns, is what fromRecording gives.
    const ComtradeConfig c = config({ "UA", "UB", "UC" });
    QVERIFY(difference(ViewerRecording::prepare(c, {}), ViewerRecording::fromRecording(c, {})).isEmpty());
}

// Checks the work on a long recording against simple formulas for each column, so that a block
// written to the wrong place or left out of a range shows up as a wrong number.
void TestViewerRecording::longRecordingIsPreparedInBlocks()
{
    // Long enough for every pool thread to take blocks of it: each sample lands in its place, the
    // ranges cover every block, and progress rises to the end unless it is told to stop.
    constexpr int kCount = 40000;
    ComtradeConfig c = config({ "UA", "UB", "UC", "IA" }, { "Trip", "Start" });
    c.analogChannels[3].a = 0.01;
    QVector<QVector<double>> rows;
    rows.reserve(kCount);
    for (int i = 0; i < kCount; ++i)
        rows << QVector<double> { double(i % 997), double(i % 991) - 500, double(i / 7), double(kCount - i),
            double(i / 1000 % 2), double(i / 333 % 2) };
    const ComtradeSamples input = samples(4, 2, rows);
    QList<int> reported;
    // Returning true lets the work go on; returning false asks it to stop, as the end of this test
    // does.
    ViewerRecording r = ViewerRecording::fromRecording(c, input, [&](int percent) {
        reported << percent;
        return true;
    });
    QCOMPARE(r.times.size(), kCount);
    QCOMPARE(r.times.last(), (kCount - 1) * 833.0);
    QVector<double> ua;
    QVector<double> uab;
    QVector<double> trip;
    for (int i = 0; i < kCount; ++i) {
        ua << double(i % 997);
        uab << double(i % 997) - (double(i % 991) - 500);
        trip << double(i / 1000 % 2);
    }
    QCOMPARE(r.rawValues.value("UA"), ua);
    QCOMPARE(r.rawValues.value("UAB"), uab);
    QCOMPARE(r.scaledValues.value("Trip"), trip);
    QCOMPARE(r.channels.at(0).minValue, 0.0);
    QCOMPARE(r.channels.at(0).maxValue, 996.0);
    // Whole-number division: 39999 / 7 is 5714, reached only in the last samples, so a range that
    // missed the final block would come out too small.
    QCOMPARE(r.channels.at(2).maxValue, double((kCount - 1) / 7));
    // IA falls from 40000 to 1, so with the factor 0.01 its largest value, 400, is the first
    // sample and its smallest, 0.01, the last. Both ends of the recording have to take part.
    QCOMPARE(r.channels.at(3).minValue, 0.01);
    QCOMPARE(r.channels.at(3).maxValue, kCount * 0.01);
    QVERIFY(!reported.isEmpty());
    QCOMPARE(reported.first(), 0);
    // Values may repeat but must not fall, even though the blocks can finish in any order.
    QVERIFY(std::is_sorted(reported.cbegin(), reported.cend()));

    reported.clear();
    r.buildCurves(QStringLiteral("DFT"), [&](int percent) {
        reported << percent;
        return true;
    });
    QVERIFY(std::is_sorted(reported.cbegin(), reported.cend()));
    QCOMPARE(r.curves.value("UA").size(), kCount);
    // The middle sample has the raw value 40000 - 20000 = 20000 and is plotted at 200.
    QCOMPARE(r.curves.value("IA").at(kCount / 2).value, (kCount - kCount / 2) * 0.01);
    QCOMPARE(r.curves.value("UAB").at(kCount - 1).value, uab.last());
    QCOMPARE(r.curveRawFactors.value("UC").factor, 1.0);
    // IA's whole samples at a factor of 0.01 come back rounded from its curve.
    QVERIFY(!r.compactRawValues.contains("IA") && !r.rawValues.contains("IA"));
    QVERIFY(r.curveRawFactors.value("IA").whole);
    QCOMPARE(r.curveRawFactors.value("IA")(r.curves.value("IA").at(kCount - 1).value), 1.0);
    QVERIFY(r.times.keptInCurve());
    QCOMPARE(r.times.size(), kCount);
    QCOMPARE(r.times.last(), (kCount - 1) * 833.0);
    QVERIFY(!r.scaledValues.contains("UA"));
    QVERIFY(!r.rawValues.contains("Trip"));
    // The status curve: the samples next to each change, the first and the last.
    QCOMPARE(r.curves.value("Trip").size(), 2 + 2 * (kCount / 1000 - 1));

    // Told to stop, the copy ends without the rest of the recording.
    int calls = 0;
    // The callback agrees twice and refuses the third time. Exactly three calls mean that it is
    // not asked again after refusing, and the empty raw values that no partial copy is handed out.
    const ViewerRecording stopped = ViewerRecording::fromRecording(c, input, [&](int) { return ++calls < 3; });
    QCOMPARE(calls, 3);
    QVERIFY(stopped.rawValues.isEmpty());
}

// Makes the main function that runs all slots of the class. Tests defined further down are run as
// well, since Qt finds them through the class declaration and not through where their bodies
// stand.
QTEST_MAIN(TestViewerRecording)
#include "tst_viewerrecording.moc"

void TestViewerRecording::preparingBeyondTheMemoryIsRefused()
{
    // Three analog and one status channel of 100 samples: raw and scaled doubles of each analog
    // series, the states and the times, 6400 bytes. Less than that is refused before anything is
    // taken; the curves are checked the same way. Nothing half-built stays.
    QVector<QVector<double>> rows(100, QVector<double>(4, 1.0));
    // These names belong to no phase group, so no line voltages are derived and the sum stays
    // simple: 3 * 2 * 800 bytes for the analog series, 800 for the states and 800 for the times.
    const ComtradeConfig c = config({ "X1", "X2", "X3" });
    const ComtradeSamples s = samples(3, 1, rows);
    // One byte below the need must be refused and, further down, the exact need accepted, which
    // pins the comparison at its edge.
    const ViewerRecording refused = ViewerRecording::fromRecording(c, s, {}, 6399);
    QVERIFY(refused.outOfMemory());
    QCOMPARE(refused.neededBytes, qint64(6400));
    QCOMPARE(refused.availableBytes, qint64(6399));
    QVERIFY(refused.channels.isEmpty() && refused.times.isEmpty() && refused.rawValues.isEmpty());

    ViewerRecording r = ViewerRecording::fromRecording(c, s, {}, 6400);
    QVERIFY(!r.outOfMemory());
    QCOMPARE(r.times.size(), 100);
    // Three lines of 100 points and three compact raw series.
    const qint64 curveBytes = 3 * 100 * qint64(sizeof(QCPGraphData) + sizeof(float));
    // The refused attempt works on a copy, so the same recording can be built afterwards with just
    // enough memory.
    ViewerRecording tight = r;
    tight.buildCurves("DFT", {}, curveBytes - 1);
    QVERIFY(tight.outOfMemory());
    QCOMPARE(tight.neededBytes, curveBytes);
    QVERIFY(tight.curves.isEmpty());
    r.buildCurves("DFT", {}, curveBytes);
    QVERIFY(!r.outOfMemory());
    // Three analog lines and the one of "Trip", whose few points are not part of the estimate.
    QCOMPARE(r.curves.size(), 4);
}

void TestViewerRecording::loaderRefusesARecordingItCannotPrepare()
{
    // The reader keeps the samples within the memory, but the viewer's copy would not fit: the open
    // is refused with the recording's name and the memory it needed, never ended by the allocator.
    // Times that run backwards (no rate given, one stamp out of order) are what takes a copy: the
    // lines of times in order are read from the reader's columns.
    QTemporaryDir dir;
    // A rate count of 0 followed by "0,200000" means that no sampling rate is given for the 200000
    // samples, so their times are taken from the stamps in the data file.
    QStringList cfg = { "BIG,3", "3,3A,0D", "1,UA,,XX,V,1,0,0,-32768,32767", "2,UB,,XX,V,1,0,0,-32768,32767",
        "3,UC,,XX,V,1,0,0,-32768,32767", "50", "0", "0,200000", "3/05/24,10:00:00.000000", "3/05/24,10:00:00.000000",
        "ASCII" };
    QFile cfgFile(dir.filePath("BIG.cfg"));
    QVERIFY(cfgFile.open(QIODevice::WriteOnly));
    cfgFile.write(cfg.join('\n').toLatin1() + '\n');
    cfgFile.close();
    QFile dat(dir.filePath("BIG.dat"));
    QVERIFY(dat.open(QIODevice::WriteOnly));
    // Each row is the sample number, the stamp and the three phases. Row 100001 has the stamp 0
    // between 99999000 and 100001000, the single step backwards that forces the copy.
    for (int i = 0; i < 200000; ++i)
        dat.write(QByteArray::number(i + 1) + ',' + QByteArray::number(i == 100000 ? 0 : i * 1000) + ','
            + QByteArray::number(i % 100) + ',' + QByteArray::number(i % 50) + ',' + QByteArray::number(i % 25) + '\n');
    // Closed before a loader starts, so that rows still in the write buffer are in the file when
    // it is read.
    dat.close();
    // The reader asks for twice the samples as doubles (9.6 MB); the viewer's copy a raw and a scaled
    // value a sample for each of the three phases and the three line voltages, and the times (20.8 MB).
    RecordingLoader loader(dir.filePath("BIG.cfg"));
    // 12 MiB are 12.6 million bytes: enough for the 9.6 million of reading, too little for the
    // 20.8 million of the copy. The refusal can thus come only from the preparing step. 20.8
    // million bytes are 19.8 MiB, shown as "about 20" in the message.
    loader.setMemoryLimit(12 * 1024 * 1024);
    // Connected before start(), so the signal cannot be missed; wait() then runs the event loop
    // for up to 20 seconds.
    QSignalSpy finished(&loader, &RecordingLoader::finished);
    loader.start();
    QVERIFY(finished.wait(20000));
    QVERIFY(!loader.succeeded());
    QCOMPARE(loader.errorString(),
        QStringLiteral("BIG.cfg cannot be shown: preparing it for the viewer needs about 20 MiB of memory; 12 MiB are "
                       "available."));
    QVERIFY(loader.recording().times.isEmpty());

    // With room for both it opens.
    RecordingLoader roomy(dir.filePath("BIG.cfg"));
    // 24 MiB are 25.2 million bytes, more than either step needs but less than the 30.4 million of
    // both added up: the limit is held against each step's need and not against the sum.
    roomy.setMemoryLimit(24 * 1024 * 1024);
    QSignalSpy done(&roomy, &RecordingLoader::finished);
    roomy.start();
    QVERIFY(done.wait(20000));
    QVERIFY2(roomy.succeeded(), qPrintable(roomy.errorString()));
}
