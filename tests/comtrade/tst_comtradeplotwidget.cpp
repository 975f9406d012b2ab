/*
 * Tests the fault-record viewer by feeding it small synthetic recordings and reading back what it
 * shows. Sample generators fill a fixture, which keeps raw and scaled values by channel name and
 * then hands them to a model and a viewer. The tests move cursors and views through slots, keys,
 * mouse events and scroll bars, and compare indices, axis ranges, tag texts, table cells and
 * images. Tests that work in pixels show the viewer first, because coordinates mean nothing before
 * a layout. The default locale and the Qt message handler are process-wide, so tests that change
 * them put the earlier ones back.
 */
#include "comtrade/core/wavecalculations.h"
#include "support/modaldialoganswerer.h"
#include "support/testappfolder.h"
#include "viewer/axistag.h"
#include "viewer/comtrademodel.h"
#include "viewer/comtradeplotwidget.h"
#include "viewer/comtradesettingsdialog.h"
#include "viewer/comtradesortchanneldialog.h"

#include <QHeaderView>
#include <QLabel>
#include <QListView>
#include <QScrollArea>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTableView>
#include <QtTest>
#include <algorithm>
#include <cmath>
#include <memory>
#include <qcustomplot.h>

namespace {
// 48 samples make four cycles of 12. The last sample has index 47 and lies at 47 * 100 = 4700 us,
// the end time many expectations rest on.
constexpr int kSamples = 48;
constexpr double kStep = 100.0; // microseconds between samples

// An analog channel starts with its extremes the wrong way round, maximum -9999 and minimum 9999,
// so that ordinary samples replace both in Fixture::add. A digital one gets its final bounds of 1
// and -1 at once. The factor a of 1.0 makes scaled values equal raw ones unless a test changes it.
PlotChannel channel(const QString& name, const QString& unit, bool digital = false)
{
    PlotChannel c;
    c.name = name;
    c.unit = unit;
    c.isDigital = digital;
    c.a = 1.0;
    c.maxValue = digital ? 1.0 : -9999.0;
    c.minValue = digital ? -1.0 : 9999.0;
    return c;
}

// A viewer over a small recording: 48 samples 100 us apart, a sine of 12 samples per cycle in the
// current channels, as the fault-record page would hand it over.
struct Fixture
{
    std::unique_ptr<ComtradePlotWidget> viewer;
    // Null until build() runs. The fixture does not delete it; the model is constructed with the
    // viewer as its argument and is used only while that viewer lives.
    ComtradeModel* model = nullptr;
    // Sample times in microseconds. The test fills them itself, one per sample of the channels it
    // adds; left empty, they make a recording without samples.
    QVector<double> keys;
    QMap<QString, QVector<double>> raw;
    QMap<QString, QVector<double>> scaled;
    // Channel names in the order they were added, which is the recording order the sort dialog is
    // checked against.
    QStringList names;

    // Takes the channel by value because its extremes are filled in here before it is stored. The
    // name is the key of both sample maps, so names must be unique: a second channel of the same
    // name would replace the first one's samples while still adding a row.
    void add(PlotChannel c, const QVector<double>& rawSamples)
    {
        QVector<double> s;
        for (double r : rawSamples)
            s << c.a * r;
        for (double v : s) {
            // Digital bounds stay at 1 and -1 whatever the samples say. An analog channel without
            // samples skips this loop and keeps its inverted start values.
            c.maxValue = c.isDigital ? 1.0 : qMax(c.maxValue, v);
            c.minValue = c.isDigital ? -1.0 : qMin(c.minValue, v);
        }
        raw.insert(c.name, rawSamples);
        scaled.insert(c.name, s);
        names << c.name;
        channels << c;
    }

    // Call it after the last add(), since the channels are handed over here. The algorithm and the
    // DC parameters go in before the samples, so both are known when the data arrives. Without
    // arguments the recording uses DFT and has no DC channel.
    void build(const QString& algorithm = QStringLiteral("DFT"), const QMap<QString, DCParameter>& dc = {})
    {
        viewer.reset(new ComtradePlotWidget);
        model = new ComtradeModel(viewer.get());
        model->setChannels(channels);
        viewer->setModel(model, names, algorithm);
        viewer->setDcParameters(dc);
        viewer->setData(SampleTimes(keys), raw, scaled);
        viewer->setFilePath(QStringLiteral("/tmp/REC.cfg"));
        // A fixed UTC start keeps the expected time texts independent of the machine's time zone:
        // a sample at 100 us reads 10:00:00.000.100.
        viewer->setStartTime(QDateTime(QDate(2024, 3, 5), QTime(10, 0, 0), Qt::UTC));
    }

    // In the order of add(); the index here is the table and plot row after build().
    QVector<PlotChannel> channels;
};

// One cycle is 12 samples, so offset shifts the phase by 30 degrees per step. With offset 0 the
// first sample is 0 and sample 3 is the peak; offset 4 leads by 120 degrees; offset 9 starts at
// the negative peak, sin(270 degrees) = -1.
QVector<double> sine(double peak, int offset = 0)
{
    QVector<double> v;
    for (int i = 0; i < kSamples; ++i)
        v << peak * std::sin(2 * M_PI * (i + offset) / 12.0);
    return v;
}

QVector<double> constant(double value)
{
    return QVector<double>(kSamples, value);
}

// A status signal that changes once: 0 for samples 0 to 23 and 1 for samples 24 to 47, so the
// change lies between 2300 and 2400 us.
QVector<double> steps()
{
    QVector<double> v;
    for (int i = 0; i < kSamples; ++i)
        v << (i >= kSamples / 2 ? 1.0 : 0.0);
    return v;
}

// Rows 0 to 6 are IA, IB, UA, UB, I0, F and Trip; the tests address them by these numbers. The
// units mix A with mA and kV with V to exercise the grouping of value axes, F is flat zero, and
// Trip is the digital row. The fixture holds a unique_ptr, so it can be moved but not copied.
Fixture standardFixture()
{
    Fixture f;
    for (int i = 0; i < kSamples; ++i)
        f.keys << i * kStep;
    f.add(channel("IA", "A"), sine(3.2));
    f.add(channel("IB", "A"), sine(0.8, 4));
    f.add(channel("UA", "kV"), sine(10.0));
    f.add(channel("UB", "V"), sine(20.0, 4));
    f.add(channel("I0", "mA"), sine(0.5));
    f.add(channel("F", "Hz"), constant(0.0));
    f.add(channel("Trip", "", true), steps());
    return f;
}

// The row must be built: axisRects() holds a null pointer for a row that has not come into view
// yet or has been released.
QCPRange valueRange(const ComtradePlotWidget& viewer, int row)
{
    return viewer.axisRects().at(row)->axis(QCPAxis::atLeft)->range();
}

// As with valueRange, the row must be built. Row 0 is the default because its rect stays built
// even when it is scrolled away.
QCPAxis* timeAxis(const ComtradePlotWidget& viewer, int row = 0)
{
    return viewer.axisRects().at(row)->axis(QCPAxis::atBottom);
}

// Fixes the window size, waits until the window is on screen and replots once, so that axis rects
// have their final pixels before a test converts coordinates or clicks.
void showViewer(ComtradePlotWidget& viewer)
{
    viewer.resize(1400, 900);
    viewer.show();
    QVERIFY(QTest::qWaitForWindowExposed(&viewer));
    viewer.mainPlot()->replot();
}

// Gives the widget position of a time in the vertical middle of a row. The x value is rounded to a
// whole pixel, so a time read back from it can differ by up to half a pixel's worth of time; the
// row must be laid out with the range already applied.
QPoint pointAt(const ComtradePlotWidget& viewer, double key, int row = 0)
{
    const QCPAxisRect* rect = viewer.axisRects().at(row);
    return QPoint(qRound(rect->axis(QCPAxis::atBottom)->coordToPixel(key)), rect->center().y());
}
}

// Qt Test runs the private slots in the order of their declaration, with initTestCase ahead of the
// others. A slot named like a test plus _data is not a test itself: it supplies the rows for which
// that test is repeated.
class TestComtradePlotWidget : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void rowsFollowTheTable();
    void valueAxisPerRow();
    void algorithmTextMapsToAnIndex_data();
    void algorithmTextMapsToAnIndex();
    void dcChannelCurveFollowsTheAlgorithm();
    void allRowsShareTheTimeRange();
    void zoomAndPan();
    void jumpsKeepTheWidth();
    void clickPlacesTheCursorOnTheNearestSample();
    void dragPansAndKeepsTheCursor();
    void clickWithoutVisibleSampleKeepsTheCursor();
    void stepsStopAtBothEnds();
    void stepKeysMoveTheCursors();
    void tValuesEqualTheCalculations();
    void cursorTexts();
    void panningHidesAndShowsACursor();
    void headerLabels();
    void recordingWithoutSamples();
    void comboChangesTheRowOnlyForKnownNames();
    void sortDialogListsTheRecordingOrder();
    void settingsDialogChangesTheKinds();
    void resetViewPutsBothCursorsOnTheFirstSample();
    void cursorStepRepaintsOnlyTheOverlay();
    void scrolledRowsStayBesideTheirTableRows();
    void valueTagsStayInsideTheirRowAndApart();
    void rawValueColumnsFitTheirWidestText_data();
    void timeLabelsStayApart_data();
    void timeLabelsStayApart();
    void valueLabelsStayApart();
    void rowsAreBuiltAsTheyComeIntoView();
    void rowsFarOutOfViewAreReleased();
    void valuesAroundTheViewFollowInLaterTurns();
    void exportDrawsEveryRowAsTheWholePlotWould();
    void stripLabelsStayWholeAndClearOfTheMarks_data();
    void stripLabelsStayWholeAndClearOfTheMarks();
    void oneLineNoticeTakesOneLine();
    void rawValueColumnsFitTheirWidestText();

private:
    // As a member it exists from before initTestCase until after the last test.
    TestAppFolder m_folder;
};

void TestComtradePlotWidget::initTestCase()
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

// Checks that table rows, axis rects, graphs and tag lists correspond one to one, first by count
// and then by pixel position.
void TestComtradePlotWidget::rowsFollowTheTable()
{
    Fixture f = standardFixture();
    f.build();
    ComtradePlotWidget& v = *f.viewer;
    QCOMPARE(v.axisRects().size(), 7);
    QCOMPARE(v.graphs().size(), 7);
    QCOMPARE(v.t1Tags().size(), 7);
    QCOMPARE(v.t2Tags().size(), 7);
    QCOMPARE(v.channelTable()->model(), f.model);
    QCOMPARE(v.graphs().at(0)->dataCount(), kSamples);
    // Both cursors start on the first sample.
    QCOMPARE(v.t1Index(), 0);
    QCOMPARE(v.t2Index(), 0);
    QCOMPARE(v.t1Key(), 0.0);
    // Curve colours come from the table's phase colours; odd rows label the left axis.
    QCOMPARE(v.graphs().at(0)->pen().color(), QColor(Qt::blue));
    QVERIFY(v.axisRects().at(1)->axis(QCPAxis::atLeft)->tickLabels());
    QVERIFY(!v.axisRects().at(0)->axis(QCPAxis::atLeft)->tickLabels());
    QVERIFY(v.axisRects().at(0)->axis(QCPAxis::atRight)->tickLabels());

    showViewer(v);
    // Plot row i lies beside table row i: 80 pixels each, row 0's area 30 pixels below the top.
    for (int row = 0; row < 3; ++row) {
        QCOMPARE(v.axisRects().at(row)->rect().height(), 80);
        QCOMPARE(v.axisRects().at(row)->rect().top(), 30 + 80 * row);
        // rowViewportPosition() counts from below the table header, while the plot's rects count
        // from the top of the plot, so the header height is added before comparing.
        QCOMPARE(
            v.channelTable()->rowViewportPosition(row) + v.channelTable()->horizontalHeader()->height(), 30 + 80 * row);
    }
}

// Rows are scaled by kind of quantity. The peaks 3.2, 0.8 and 0.5 of the currents give a common
// bound of 3.2 and a range of 3.2 * 1.1 = 3.52 to each side. The numbers are compared as they
// stand, without converting units: 0.5 mA counts as 0.5, and 10 kV beside 20 V gives 20, which the
// floor raises to 50.
void TestComtradePlotWidget::valueAxisPerRow()
{
    Fixture f = standardFixture();
    f.build();
    ComtradePlotWidget& v = *f.viewer;
    const QVector<PlotChannel> rows = f.model->channels();
    // Currents share the bound of the largest current: 3.2 plus 10 %.
    QCOMPARE(rows.at(0).yRange, 3.2);
    QCOMPARE(rows.at(1).yRange, 3.2);
    QCOMPARE(rows.at(4).yRange, 3.2); // mA is a current
    QCOMPARE(valueRange(v, 0).lower, -3.52);
    QCOMPARE(valueRange(v, 0).upper, 3.52);
    QCOMPARE(valueRange(v, 1).upper, 3.52);
    // kV and V share one bound of at least 50.
    QCOMPARE(rows.at(2).yRange, 50.0);
    QCOMPARE(rows.at(3).yRange, 50.0);
    QCOMPARE(valueRange(v, 2).upper, 55.0);
    // Hz scales to its own data; all zero gives -1 to 1.
    QCOMPARE(rows.at(5).yRange, -1.0);
    QCOMPARE(valueRange(v, 5).lower, -1.0);
    QCOMPARE(valueRange(v, 5).upper, 1.0);
    // A digital row with 0 and 1 spans -1.1 to 1.1.
    QCOMPARE(rows.at(6).yRange, -1.0);
    QCOMPARE(valueRange(v, 6).lower, -1.1);
    QCOMPARE(valueRange(v, 6).upper, 1.1);
}

// The last two rows expect 0, the index of DFT: the names in reversed order do not count as the
// combination with index 3, and the lower-case text gives no index of its own.
void TestComtradePlotWidget::algorithmTextMapsToAnIndex_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("index");
    QTest::newRow("DFT") << "DFT" << 0;
    QTest::newRow("90") << "90-Degree" << 1;
    QTest::newRow("DCF,DFT") << "DCFiltering,DFT" << 3;
    QTest::newRow("DCF4,90") << "DCFiltering4,90-Degree" << 7;
    QTest::newRow("reversed") << "DFT,DCFiltering" << 0;
    QTest::newRow("lower case") << "dft" << 0;
}

void TestComtradePlotWidget::algorithmTextMapsToAnIndex()
{
    QFETCH(QString, text);
    QFETCH(int, index);
    Fixture f = standardFixture();
    f.build(text);
    QCOMPARE(f.viewer->algorithmIndex(), index);
}

// A channel with DC parameters has a curve only when the algorithm filters DC. Under DFT the graph
// exists but holds no points; under DCFiltering each sample checked is the filter function applied
// to the raw value.
void TestComtradePlotWidget::dcChannelCurveFollowsTheAlgorithm()
{
    const DCParameter parameter { 1.0, 1000.0, 2.0 };
    for (const QString& algorithm : { QStringLiteral("DCFiltering"), QStringLiteral("DFT") }) {
        Fixture f;
        for (int i = 0; i < kSamples; ++i)
            f.keys << i * kStep;
        QVector<double> raw;
        // Falls by one per sample, so each raw value is unique and a curve shifted by a sample
        // would be noticed.
        for (int i = 0; i < kSamples; ++i)
            raw << 900.0 - i;
        f.add(channel("IA", "A"), sine(1.0));
        f.add(channel("DC1", "mA"), raw);
        f.build(algorithm, { { QStringLiteral("DC1"), parameter } });
        const QCPGraph* graph = f.viewer->graphs().at(1);
        if (algorithm == QLatin1String("DFT")) {
            QCOMPARE(graph->dataCount(), 0);
            continue;
        }
        QCOMPARE(graph->dataCount(), kSamples);
        // The two ends and one sample between them.
        for (int i : { 0, 7, kSamples - 1 })
            QCOMPARE((graph->data()->constBegin() + i)->value,
                dcFilteringInstantValue(raw.at(i), parameter.level, parameter.multiplier, parameter.selector));
    }
}

// The range is set on row 3 rather than row 0 to show that a change spreads from a row in the
// middle. It must also reach the time strip, which is a separate plot and uses its top axis.
void TestComtradePlotWidget::allRowsShareTheTimeRange()
{
    Fixture f = standardFixture();
    f.build();
    ComtradePlotWidget& v = *f.viewer;
    QCOMPARE(timeAxis(v)->range(), QCPRange(0, (kSamples - 1) * kStep));
    timeAxis(v, 3)->setRange(100, 900);
    for (int row = 0; row < v.axisRects().size(); ++row)
        QCOMPARE(timeAxis(v, row)->range(), QCPRange(100, 900));
    QCOMPARE(v.timeAxisPlot()->axisRect()->axis(QCPAxis::atTop)->range(), QCPRange(100, 900));
}

// On a view 1000 us wide, a zoom moves each end by 5 us, half a percent of the width, and a pan
// moves both ends by 10 us, one percent.
void TestComtradePlotWidget::zoomAndPan()
{
    Fixture f = standardFixture();
    f.build();
    ComtradePlotWidget& v = *f.viewer;
    struct Case
    {
        void (ComtradePlotWidget::*slot)();
        QCPRange expected;
    };
    const Case cases[] = {
        { &ComtradePlotWidget::onZoomIn, QCPRange(5, 995) },
        { &ComtradePlotWidget::onZoomOut, QCPRange(-5, 1005) },
        { &ComtradePlotWidget::onDragRight, QCPRange(10, 1010) },
        { &ComtradePlotWidget::onDragLeft, QCPRange(-10, 990) },
    };
    for (const Case& c : cases) {
        // Each case starts from the same view, so the steps do not add up from one case to the
        // next.
        timeAxis(v)->setRange(0, 1000);
        (v.*c.slot)();
        for (int row = 0; row < v.axisRects().size(); ++row) {
            // The ends are compared one by one because QCOMPARE allows for rounding between
            // doubles, whereas comparing two QCPRange objects is exact.
            QCOMPARE(timeAxis(v, row)->range().lower, c.expected.lower);
            QCOMPARE(timeAxis(v, row)->range().upper, c.expected.upper);
        }
    }
}

// The view is 200 us wide, so the jump to the end must give 4500 to 4700 and the jump to the start
// 0 to 200.
void TestComtradePlotWidget::jumpsKeepTheWidth()
{
    Fixture f = standardFixture();
    f.build();
    ComtradePlotWidget& v = *f.viewer;
    timeAxis(v)->setRange(1000, 1200);
    v.onMoveToEnd();
    QCOMPARE(timeAxis(v, 2)->range(), QCPRange((kSamples - 1) * kStep - 200, (kSamples - 1) * kStep));
    v.onMoveToStart();
    QCOMPARE(timeAxis(v, 2)->range(), QCPRange(0, 200));
}

void TestComtradePlotWidget::clickPlacesTheCursorOnTheNearestSample()
{
    Fixture f = standardFixture();
    f.build();
    ComtradePlotWidget& v = *f.viewer;
    showViewer(v);
    // Two microseconds per pixel, so that a pixel lies exactly halfway between two samples.
    QCPAxis* axis = timeAxis(v);
    // With the range twice the width in pixels, 250 us falls on pixel 125 of the rect, without
    // rounding.
    axis->setRange(0, 2 * axis->axisRect()->width());
    // More than 500 pixels at 2 us each cover over 1000 us, so the clicks at 740 and 900 below lie
    // inside the view.
    QVERIFY(axis->axisRect()->width() > 500);
    v.mainPlot()->replot();
    const QPoint halfway = pointAt(v, 250);
    // Makes sure the click really is a tie between the samples at 200 and 300 us. The tie goes to
    // the earlier sample, index 2.
    QCOMPARE(axis->pixelToCoord(halfway.x()), 250.0);

    QTest::mouseClick(v.mainPlot(), Qt::LeftButton, Qt::NoModifier, halfway);
    QCOMPARE(v.t1Index(), 2);
    QCOMPARE(v.t1Key(), 200.0);
    QCOMPARE(v.t2Index(), 0);

    // The right button places T2, here from row 4, as a click counts in whichever row it lands.
    // 740 us is 40 from sample 7 and 60 from sample 8, so sample 7 wins.
    QTest::mouseClick(v.mainPlot(), Qt::RightButton, Qt::NoModifier, pointAt(v, 740, 4));
    QCOMPARE(v.t2Index(), 7);
    QCOMPARE(v.t2Key(), 700.0);
    QCOMPARE(v.t1Index(), 2);

    // The middle button moves neither cursor.
    QTest::mouseClick(v.mainPlot(), Qt::MiddleButton, Qt::NoModifier, pointAt(v, 900));
    QCOMPARE(v.t1Index(), 2);
    QCOMPARE(v.t2Index(), 7);
}

// A release places T1 only if the mouse hardly moved since the press; otherwise the gesture was a
// pan. Both sides of that limit are tried from the same starting point.
void TestComtradePlotWidget::dragPansAndKeepsTheCursor()
{
    Fixture f = standardFixture();
    f.build();
    ComtradePlotWidget& v = *f.viewer;
    showViewer(v);
    const QCPRange before = timeAxis(v)->range();
    const QPoint start = pointAt(v, 1500);
    const int slack = QApplication::startDragDistance();

    // Within the start-drag distance the release still places T1.
    QTest::mousePress(v.mainPlot(), Qt::LeftButton, Qt::NoModifier, start);
    // The move is built by hand so that it carries the left button as held down. Its distance
    // equals the start-drag distance exactly, which still counts as a click.
    QMouseEvent small(QEvent::MouseMove, start + QPoint(slack, 0), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(v.mainPlot(), &small);
    QTest::mouseRelease(v.mainPlot(), Qt::LeftButton, Qt::NoModifier, start + QPoint(slack, 0));
    QVERIFY(v.t1Index() > 0);
    const int placed = v.t1Index();

    // Restores the view so that the second gesture starts from the same time under the mouse and
    // the final comparison with before is fair.
    timeAxis(v)->setRange(before);
    QTest::mousePress(v.mainPlot(), Qt::LeftButton, Qt::NoModifier, start);
    QMouseEvent far(QEvent::MouseMove, start + QPoint(slack + 100, 0), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(v.mainPlot(), &far);
    // Pulling the picture to the right brings earlier times into view, so the lower end of the
    // range must have decreased.
    QTest::mouseRelease(v.mainPlot(), Qt::LeftButton, Qt::NoModifier, start + QPoint(slack + 100, 0));
    QCOMPARE(v.t1Index(), placed);
    QVERIFY(timeAxis(v)->range().lower < before.lower); // the view moved
}

// A click must not fetch a sample from outside the view: when none is visible, the lookup gives -1
// and the cursor stays.
void TestComtradePlotWidget::clickWithoutVisibleSampleKeepsTheCursor()
{
    Fixture f = standardFixture();
    f.build();
    ComtradePlotWidget& v = *f.viewer;
    showViewer(v);
    // T1 is moved off the first sample so that a wrong reset to index 0 would be seen.
    v.onMoveT1Right();
    QCOMPARE(v.t1Index(), 1);
    // A view between two samples, and a view beyond the recording.
    for (const QCPRange& range : { QCPRange(310, 390), QCPRange(10000, 20000) }) {
        timeAxis(v)->setRange(range);
        v.mainPlot()->replot();
        QCOMPARE(v.getMousePositionIndexAndX(pointAt(v, range.center())).first, -1);
        QTest::mouseClick(v.mainPlot(), Qt::LeftButton, Qt::NoModifier, pointAt(v, range.center()));
        QCOMPARE(v.t1Index(), 1);
        QCOMPARE(v.t1Key(), kStep);
    }
    // The view still is 10000 to 20000 here. Without a visible sample the time lookup answers 0.0,
    // which is also the time of the first sample, so the index -1 is what tells the two apart.
    QCOMPARE(v.getMousePositionX(pointAt(v, 15000)), 0.0);
}

// T1 is pushed left from index 0 and then right 53 times; it must stop at 0 and at 47. T2 goes two
// right and one left to show that it steps by itself.
void TestComtradePlotWidget::stepsStopAtBothEnds()
{
    Fixture f = standardFixture();
    f.build();
    ComtradePlotWidget& v = *f.viewer;
    v.onMoveT1Left();
    QCOMPARE(v.t1Index(), 0);
    for (int i = 0; i < kSamples + 5; ++i)
        v.onMoveT1Right();
    QCOMPARE(v.t1Index(), kSamples - 1);
    QCOMPARE(v.t1Key(), (kSamples - 1) * kStep);
    v.onMoveT2Right();
    v.onMoveT2Right();
    v.onMoveT2Left();
    QCOMPARE(v.t2Index(), 1);
    QCOMPARE(v.t2Key(), kStep);
}

// Ctrl with an arrow key steps T1, Shift with an arrow key steps T2. The last Shift+Left comes
// when T2 is already at 0 and must leave it there.
void TestComtradePlotWidget::stepKeysMoveTheCursors()
{
    Fixture f = standardFixture();
    f.build();
    ComtradePlotWidget& v = *f.viewer;
    showViewer(v);
    v.activateWindow();
    // The key presses are sent only after the window has become active, so that keyboard input
    // reaches the viewer as it would for a user.
    QVERIFY(QTest::qWaitForWindowActive(&v));
    QTest::keyClick(&v, Qt::Key_Right, Qt::ControlModifier);
    QTest::keyClick(&v, Qt::Key_Right, Qt::ControlModifier);
    QTest::keyClick(&v, Qt::Key_Right, Qt::ShiftModifier);
    QCOMPARE(v.t1Index(), 2);
    QCOMPARE(v.t2Index(), 1);
    QTest::keyClick(&v, Qt::Key_Left, Qt::ControlModifier);
    QTest::keyClick(&v, Qt::Key_Left, Qt::ShiftModifier);
    QTest::keyClick(&v, Qt::Key_Left, Qt::ShiftModifier);
    QCOMPARE(v.t1Index(), 1);
    QCOMPARE(v.t2Index(), 0);
}

// Puts T1 on sample 3 and T2 on sample 9, then works out the same values by calling computeTValues
// directly. The arguments 0 and {} stand for the DFT index and for no DC parameters, matching the
// defaults of build().
void TestComtradePlotWidget::tValuesEqualTheCalculations()
{
    Fixture f = standardFixture();
    f.build();
    ComtradePlotWidget& v = *f.viewer;
    for (int i = 0; i < 3; ++i)
        v.onMoveT1Right();
    for (int i = 0; i < 9; ++i)
        v.onMoveT2Right();
    const QVector<PlotChannel> rows = f.model->channels();
    // Rows 0 to 5 are the analog ones; the digital row 6 is checked separately below.
    for (int row = 0; row < 6; ++row) {
        PlotChannel expected = rows.at(row);
        computeTValues(
            expected, 3, 9, f.scaled.value(expected.name), f.raw.value(expected.name), defaultTValueKinds(), 0, {});
        QCOMPARE(rows.at(row).t1Values, expected.t1Values);
        QCOMPARE(rows.at(row).t2Values, expected.t2Values);
    }
    // IA: a sine of peak 3.2; three samples on, the phase reads 90 degrees.
    QCOMPARE(qRound(rows.at(0).t1Values.value("RMS") * 1000), qRound(3.2 / std::sqrt(2.0) * 1000));
    QCOMPARE(qRound(rows.at(0).t1Values.value("Phase")), 90);
    // The digital row carries its instant values only.
    const PlotChannel trip = rows.at(6);
    QCOMPARE(trip.t1Values, (QMap<QString, double> { { "Instant Value", 0.0 } }));
    // From sample 9, 48 more steps run into the end, so T2 stands on sample 47, where Trip is 1.
    for (int i = 0; i < kSamples; ++i)
        v.onMoveT2Right();
    QCOMPARE(f.model->channels().at(6).t2Values.value("Instant Value"), 1.0);
    // Column 3 holds the T2 values. A digital value appears there as a bare 1, while the tags in
    // the plot keep three decimals.
    QCOMPARE(f.model->data(f.model->index(6, 3)).toString(), QStringLiteral("1"));
}

// Time texts group the fraction as milliseconds and microseconds: 1234567 us after 10:00:00 is 1
// s, 234 ms and 567 us, giving 10:00:01.234.567. Td is 1300 - 100 = 1200 us, or 1.200 ms. A
// negative time or duration gives an empty text.
void TestComtradePlotWidget::cursorTexts()
{
    Fixture f = standardFixture();
    f.build();
    ComtradePlotWidget& v = *f.viewer;
    v.onMoveT1Right();
    for (int i = 0; i < 13; ++i)
        v.onMoveT2Right();
    QCOMPARE(v.t1Key(), 100.0);
    QCOMPARE(v.t2Key(), 1300.0);
    QCOMPARE(v.t1Text(), QStringLiteral("T1: 10:00:00.000.100"));
    QCOMPARE(v.t2Text(), QStringLiteral("T2: 10:00:00.001.300"));
    QCOMPARE(v.tdText(), QStringLiteral("Td: 1.200 ms"));
    QCOMPARE(v.formatTime(1350), QStringLiteral("10:00:00.001.350"));
    QCOMPARE(v.formatTime(999), QStringLiteral("10:00:00.000.999"));
    QCOMPARE(v.formatTime(1234567), QStringLiteral("10:00:01.234.567"));
    QCOMPARE(v.formatTime(-1), QString());
    QCOMPARE(v.formatDuration(1250), QStringLiteral("1.250 ms"));
    QCOMPARE(v.formatDuration(1500), QStringLiteral("1.500 ms"));
    QCOMPARE(v.formatDuration(-1), QString());
    // Each row's tags show the curve's value at its cursor.
    QCOMPARE(v.t1Tags().at(0)->text(), QLocale().toString(f.scaled.value("IA").at(1), 'f', 3));
    QCOMPARE(v.t2Tags().at(6)->text(), QStringLiteral("0.000"));
}

// T2 stands at 40 * 100 = 4000 us and T1 at 0. A view of 0 to 1000 shows T1 on its very edge and
// hides T2; a view of 3500 to 4500 does the reverse. The cursor line and the tags in the rows must
// switch together.
void TestComtradePlotWidget::panningHidesAndShowsACursor()
{
    Fixture f = standardFixture();
    f.build();
    ComtradePlotWidget& v = *f.viewer;
    for (int i = 0; i < 40; ++i)
        v.onMoveT2Right();
    QVERIFY(v.t2Line()->visible());
    timeAxis(v)->setRange(0, 1000);
    QVERIFY(!v.t2Line()->visible());
    QVERIFY(v.t1Line()->visible());
    for (int row = 0; row < v.t2Tags().size(); ++row)
        QVERIFY(!v.t2Tags().at(row)->isVisible());
    timeAxis(v, 5)->setRange(3500, 4500);
    QVERIFY(v.t2Line()->visible());
    QVERIFY(!v.t1Line()->visible());
    QVERIFY(v.t2Tags().at(3)->isVisible());
}

void TestComtradePlotWidget::headerLabels()
{
    Fixture f = standardFixture();
    f.build();
    // The labels are looked up by object name, so these names are part of what the tests depend
    // on.
    const auto* range = f.viewer->findChild<QLabel*>(QStringLiteral("rangeLabel"));
    const auto* duration = f.viewer->findChild<QLabel*>(QStringLiteral("durationLabel"));
    QCOMPARE(range->text(), QStringLiteral("[10:00:00.000.000, 10:00:00.004.700]"));
    QCOMPARE(range->toolTip(), range->text());
    QCOMPARE(duration->text(), QStringLiteral("4.700 ms"));
}

// Without samples there is no valid cursor index: it is -1, and steps, jumps and the reset must
// leave it so rather than reach into empty vectors. The header texts stay empty and the digital
// row gets no instant value.
void TestComtradePlotWidget::recordingWithoutSamples()
{
    Fixture f;
    f.add(channel("IA", "A"), {});
    f.add(channel("Trip", "", true), {});
    f.build();
    ComtradePlotWidget& v = *f.viewer;
    QCOMPARE(v.t1Index(), -1);
    QVERIFY(v.findChild<QLabel*>(QStringLiteral("rangeLabel"))->text().isEmpty());
    QVERIFY(v.findChild<QLabel*>(QStringLiteral("durationLabel"))->text().isEmpty());
    v.onMoveT1Right();
    v.onMoveT2Left();
    v.onInitialState();
    v.onMoveToEnd();
    QCOMPARE(v.t1Index(), -1);
    QVERIFY(f.model->channels().at(1).t1Values.isEmpty());

    // A viewer without any row does nothing at all.
    ComtradePlotWidget empty;
    empty.onZoomIn();
    empty.onMoveT1Right();
    empty.onInitialState();
    QCOMPARE(empty.getMousePositionIndexAndX(QPoint(10, 10)).first, -1);
}

// An unknown name leaves the row alone; a known one exchanges the row's channel together with its
// curve, value range and tags.
void TestComtradePlotWidget::comboChangesTheRowOnlyForKnownNames()
{
    Fixture f = standardFixture();
    f.build();
    ComtradePlotWidget& v = *f.viewer;
    v.onChannelNameChanged(0, QStringLiteral("Nothing"));
    QCOMPARE(f.model->channels().at(0).name, QStringLiteral("IA"));
    v.onChannelNameChanged(0, QStringLiteral("Trip"));
    QCOMPARE(f.model->channels().at(0).name, QStringLiteral("Trip"));
    QCOMPARE(valueRange(v, 0).upper, 1.1);
    // The status curve keeps the ends and the samples around its change, and still spans the recording.
    const auto data = v.graphs().at(0)->data();
    // Trip changes between samples 23 and 24, so the points kept are samples 0, 23, 24 and 47, at
    // 0, 2300, 2400 and 4700 us.
    QCOMPARE(data->size(), 4);
    QCOMPARE(data->constBegin()->key, 0.0);
    QCOMPARE((data->constBegin() + 1)->key, (kSamples / 2 - 1) * kStep);
    QCOMPARE((data->constBegin() + 2)->value, 1.0);
    QCOMPARE((data->constEnd() - 1)->key, (kSamples - 1) * kStep);
    // Its tags read the value held at the cursor.
    for (int i = 0; i < 30; ++i)
        v.onMoveT2Right();
    // The curve has no point at 3000 us, as it keeps just four. The tag still has to sit at the
    // cursor's own time and read the value held since 2400 us, not jump to a stored point.
    QCOMPARE(v.t2Tags().at(0)->tracerItem()->position->key(), 30 * kStep);
    QCOMPARE(v.t2Tags().at(0)->text(), QStringLiteral("1.000"));
    for (int i = 0; i < 20; ++i)
        v.onMoveT2Left();
    QCOMPARE(v.t2Tags().at(0)->text(), QStringLiteral("0.000"));
}

// Row 0 is switched to UB first, so the table no longer matches the recording. The dialog must
// still offer the names in recording order, and accepting it replaces all the rows by the dialog's
// order, which brings IA back.
void TestComtradePlotWidget::sortDialogListsTheRecordingOrder()
{
    Fixture f = standardFixture();
    f.build();
    ComtradePlotWidget& v = *f.viewer;
    v.onChannelNameChanged(0, QStringLiteral("UB"));
    QStringList offered;
    ModalDialogAnswerer answerer;
    // The answer has to be queued before onSort(), because the modal dialog holds up that call
    // until something closes it.
    answerer.enqueue([&offered](QWidget* w) {
        auto* dialog = qobject_cast<ComtradeSortChannelDialog*>(w);
        QVERIFY(dialog);
        offered = dialog->channelNames();
        auto* model = qobject_cast<QStandardItemModel*>(dialog->listView()->model());
        // takeRow() runs before insertRow(), so Trip leaves position 6 first and the other six
        // names keep their order below it.
        model->insertRow(0, model->takeRow(6)); // Trip to the top
        dialog->accept();
    });
    v.onSort();
    QCOMPARE(offered, f.names);
    QStringList rows;
    for (const PlotChannel& c : f.model->channels())
        rows << c.name;
    QCOMPARE(rows, QStringList({ "Trip", "IA", "IB", "UA", "UB", "I0", "F" }));
    // The rows' values, curves and tags follow their new channels.
    const QString instant = tValueKindName(TValueInstant);
    for (int row : { 0, 3 }) {
        const QString name = rows.at(row);
        const double expected = f.scaled.value(name).at(v.t1Index());
        QCOMPARE(f.model->channels().at(row).t1Values.value(instant), expected);
        // Trip's curve is reduced to the four points around its change; the analog curve keeps its
        // 48 samples.
        QCOMPARE(v.graphs().at(row)->dataCount(), name == QLatin1String("Trip") ? 4 : kSamples);
        QCOMPARE(v.t1Tags().at(row)->text(), QLocale().toString(expected, 'f', 3));
    }

    // A rejected dialog must leave the order as it was.
    answerer.enqueue(ModalDialogAnswerer::reject());
    v.onSort();
    QCOMPARE(f.model->channels().at(0).name, QStringLiteral("Trip"));
}

// The kinds listed first in the dialog are the ones a table cell shows, three lines in this case.
// With Raw Value moved to the top, the former first two, RMS and Phase, follow it.
void TestComtradePlotWidget::settingsDialogChangesTheKinds()
{
    Fixture f = standardFixture();
    f.build();
    ComtradePlotWidget& v = *f.viewer;
    ModalDialogAnswerer answerer;
    answerer.enqueue([](QWidget* w) {
        auto* dialog = qobject_cast<ComtradeSettingsDialog*>(w);
        QVERIFY(dialog);
        auto* model = qobject_cast<QStandardItemModel*>(dialog->listView()->model());
        model->insertRow(0, model->takeRow(12)); // Raw Value to the top
        dialog->accept();
    });
    v.onSetting();
    QCOMPARE(v.kinds().first(), int(TValueRaw));
    QCOMPARE(f.model->data(f.model->index(0, 1)).toString(), QStringLiteral("Raw Value\nRMS\nPhase"));
    QCOMPARE(f.model->data(f.model->index(0, 2)).toString().section('\n', 0, 0),
        QLocale().toString(f.raw.value("IA").at(0), 'f', 3));

    answerer.enqueue(ModalDialogAnswerer::reject());
    v.onSetting();
    QCOMPARE(v.kinds().first(), int(TValueRaw));
    // Accepting the dialog untouched brings back the default kinds although Raw Value was first
    // before, so the dialog opens with the default order and not with the current one.
    answerer.enqueue(ModalDialogAnswerer::accept());
    v.onSetting();
    QCOMPARE(v.kinds(), defaultTValueKinds());
}

// Both cursors and the view are moved away first, so that the reset has something to undo in each
// of them.
void TestComtradePlotWidget::resetViewPutsBothCursorsOnTheFirstSample()
{
    Fixture f = standardFixture();
    f.build();
    ComtradePlotWidget& v = *f.viewer;
    v.onMoveT1Right();
    v.onMoveT2Right();
    timeAxis(v)->setRange(1000, 1500);
    v.onInitialState();
    QCOMPARE(timeAxis(v, 4)->range(), QCPRange(0, (kSamples - 1) * kStep));
    QCOMPARE(v.t1Index(), 0);
    QCOMPARE(v.t2Index(), 0);
    QCOMPARE(v.t2Key(), 0.0);
}

// A cursor step should not redraw the curves. That works because the lines and tags sit on a layer
// of their own with a buffer, which QCustomPlot can repaint alone; in any other layer mode a layer
// replot turns into a full one.
void TestComtradePlotWidget::cursorStepRepaintsOnlyTheOverlay()
{
    Fixture f = standardFixture();
    f.build();
    ComtradePlotWidget& v = *f.viewer;
    showViewer(v);
    QCustomPlot* plot = v.mainPlot();
    QCOMPARE(v.t1Line()->layer()->name(), QStringLiteral("overlay"));
    QCOMPARE(v.t1Tags().at(0)->labelItem()->layer(), v.t1Line()->layer());
    QCOMPARE(v.t1Line()->layer()->mode(), QCPLayer::lmBuffered);
    // The signal comes from full replots, not from the replot of a single buffered layer, so a
    // count of zero proves that the curves were left alone.
    QSignalSpy fullReplots(plot, &QCustomPlot::afterReplot);
    v.onMoveT1Right();
    // Gives a replot that was merely queued the chance to run and be counted.
    QCoreApplication::processEvents();
    QCOMPARE(fullReplots.count(), 0);
    QVERIFY(v.graphs().at(0)->adaptiveSampling());
}

// The table and the plot are separate scrolling widgets that must move as one. Peak and phase
// differ from channel to channel, so a tag filled from the wrong row would show a different
// number.
void TestComtradePlotWidget::scrolledRowsStayBesideTheirTableRows()
{
    Fixture f;
    for (int i = 0; i < kSamples; ++i)
        f.keys << i * kStep;
    for (int c = 0; c < 40; ++c)
        f.add(channel(QStringLiteral("I%1").arg(c), "A"), sine(1.0 + c, c));
    f.build();
    ComtradePlotWidget& v = *f.viewer;
    showViewer(v);
    QTableView* table = v.channelTable();
    // The scroll area wanted is the one around the widget named plotHost; others in the viewer are
    // passed over.
    QScrollArea* area = nullptr;
    for (QScrollArea* candidate : v.findChildren<QScrollArea*>())
        if (candidate->widget() && candidate->widget()->objectName() == QLatin1String("plotHost"))
            area = candidate;
    QVERIFY(area);
    // Only the rows in view are laid out; a row never in view is not built yet.
    QVERIFY(!v.axisRects().at(39));
    // Forty rows of 80 pixels plus the top margin of 30 would need 3230 pixels; the plot widget
    // has to be lower than that.
    QVERIFY(v.mainPlot()->height() < 30 + 40 * 80);

    // 2037 is no multiple of 80, so the top row is cut off: 25 * 80 = 2000 leaves 37 pixels of row
    // 25 scrolled away. The maximum tests the last rows.
    for (int scroll : { 1000, 2037, table->verticalScrollBar()->maximum() }) {
        table->verticalScrollBar()->setValue(scroll);
        QCoreApplication::processEvents();
        v.mainPlot()->replot();
        // The row in the middle of the table's viewport is surely in view, whatever the window's
        // exact height.
        const int row = table->rowAt(table->viewport()->height() / 2);
        QVERIFY(row > 0);
        QCPAxisRect* rect = v.axisRects().at(row);
        QVERIFY(rect->visible());
        // The plot row's top, seen in the plot's scroll area, lies level with the table row's top.
        const QPoint plotTop = v.mainPlot()->mapTo(area->viewport(), QPoint(0, rect->rect().top()));
        const int tableTop = table->rowViewportPosition(row) + table->horizontalHeader()->height();
        QCOMPARE(plotTop.y(), tableTop);
        // The tags of a row coming into view show the values at the cursors.
        QVERIFY(v.t1Tags().at(row)->isVisible());
        QCOMPARE(v.t1Tags().at(row)->text(),
            QLocale().toString(f.scaled.value(QStringLiteral("I%1").arg(row)).at(0), 'f', 3));
    }
    QVERIFY(v.axisRects().at(39)->visible());
    QCOMPARE(v.graphs().at(39)->dataCount(), kSamples);
    // Row 0 is merely hidden here, not null: it stays built while other rows may be released.
    QVERIFY(!v.axisRects().at(0)->visible());
    // Also at the very bottom reached from the plot, and with a horizontal scroll bar under the table
    // (wide value columns): the last rows stay level.
    for (bool tableBar : { false, true }) {
        // A horizontal bar takes height from the table's viewport and so enlarges its vertical
        // scroll range. Both vertical maxima must still agree, or the last rows would drift apart.
        table->setHorizontalScrollBarPolicy(tableBar ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAsNeeded);
        QCoreApplication::processEvents();
        area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
        QCoreApplication::processEvents();
        v.mainPlot()->replot();
        QCOMPARE(table->verticalScrollBar()->value(), area->verticalScrollBar()->value());
        QCOMPARE(table->verticalScrollBar()->maximum(), area->verticalScrollBar()->maximum());
        const int last = v.axisRects().size() - 1;
        const QPoint plotTop = v.mainPlot()->mapTo(area->viewport(), QPoint(0, v.axisRects().at(last)->rect().top()));
        QCOMPARE(plotTop.y(), table->rowViewportPosition(last) + table->horizontalHeader()->height());
    }
    table->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // A click in a scrolled and resized view still lands on the nearest sample.
    v.resize(1200, 900);
    QCoreApplication::processEvents();
    v.mainPlot()->replot();
    // 705 us is nearest to sample 7 at 700 us. The click goes into the last row, which is the one
    // in view at the bottom.
    const QPoint click = pointAt(v, 705, v.axisRects().size() - 1);
    QTest::mouseClick(v.mainPlot(), Qt::LeftButton, Qt::NoModifier, click);
    QCOMPARE(v.t1Index(), 7);
}

namespace {
// Every shown tag lies inside its plot row, and the T1 and T2 tags of a row do not meet.
void checkTags(const ComtradePlotWidget& v, const QString& where)
{
    for (int row = 0; row < v.axisRects().size(); ++row) {
        if (!v.axisRects().at(row) || !v.axisRects().at(row)->visible())
            continue;
        const QRectF inside = v.axisRects().at(row)->rect();
        const QRectF t1 = v.t1Tags().at(row)->labelRect();
        const QRectF t2 = v.t2Tags().at(row)->labelRect();
        const QString at = QStringLiteral("%1, row %2").arg(where).arg(row);
        for (const QRectF& tag : { t1, t2 })
            QVERIFY2(tag.isEmpty() || inside.adjusted(-1, -1, 1, 1).contains(tag), qPrintable(at));
        QVERIFY2(t1.isEmpty() || t2.isEmpty() || !t1.intersects(t2), qPrintable(at));
    }
}
}

// Offset 9 starts IA at its negative peak and offset 3 starts IB at its positive one, so the tags
// are wide and signed right at the left edge. The cursors are then put on the same sample, next to
// each other, past each other and at the right edge.
void TestComtradePlotWidget::valueTagsStayInsideTheirRowAndApart()
{
    Fixture f;
    for (int i = 0; i < kSamples; ++i)
        f.keys << i * kStep;
    // The first samples are negative: -70.670, then further down.
    f.add(channel("IA", "A"), sine(70.67, 9));
    f.add(channel("IB", "A"), sine(13825.0, 3));
    f.add(channel("Trip", "", true), steps());
    f.build();
    ComtradePlotWidget& v = *f.viewer;
    showViewer(v);

    // Both cursors on the first sample: T1's tag moves inside the plot, keeping its minus sign.
    QCOMPARE(v.t1Tags().at(0)->text(), QLocale().toString(-70.67, 'f', 3));
    QVERIFY(v.t1Tags().at(0)->labelRect().left() >= v.axisRects().at(0)->rect().left());
    checkTags(v, "first sample");
    // Close cursors, one sample apart.
    v.onMoveT2Right();
    checkTags(v, "one apart");
    // T1 goes from sample 0 to 3 while T2 stays on 1, so the cursors have changed sides.
    for (int i = 0; i < 3; ++i)
        v.onMoveT1Right();
    checkTags(v, "T1 past T2");
    // Both at the last sample: T2's tag moves left of its cursor.
    for (int i = 0; i < kSamples; ++i) {
        v.onMoveT1Right();
        v.onMoveT2Right();
    }
    checkTags(v, "last sample");

    // The exported image shows the tags as placed for it.
    for (int i = 0; i < kSamples; ++i)
        v.onMoveT1Left();
    int checked = 0;
    // The export lays the plot out anew, and its tags can be seen only while that goes on, so they
    // are checked from the plot's layout signal. The counter shows that the check ran at all.
    connect(v.mainPlot(), &QCustomPlot::afterLayout, this, [&] {
        checkTags(v, "export");
        ++checked;
    });
    QTemporaryDir dir;
    ModalDialogAnswerer answerer;
    answerer.setDefaultAction(ModalDialogAnswerer::reject());
    v.exportImageTo(dir.filePath("tags.png"));
    // The dialog that follows the export may come in a later event loop turn, so the test waits
    // for it before looking at the file.
    QTRY_COMPARE(answerer.seen().size(), 1);
    QVERIFY(checked > 0);
    QVERIFY(QFileInfo::exists(dir.filePath("tags.png")));
}

void TestComtradePlotWidget::rawValueColumnsFitTheirWidestText_data()
{
    QTest::addColumn<QString>("locale");
    QTest::newRow("en") << "en_US";
    QTest::newRow("zh") << "zh_CN";
    QTest::newRow("ru") << "ru_RU";
}

// The columns are first sized for the values at the first sample and have to grow when a cursor
// reaches wider numbers. At sample 3 both sines are at their peaks, 3437 and 13825.
void TestComtradePlotWidget::rawValueColumnsFitTheirWidestText()
{
    QFETCH(QString, locale);
    // A default-constructed QLocale is a copy of the current default, kept here to restore it at
    // the end. The new one is set before the viewer is built, so its texts are formatted with it
    // from the start.
    const QLocale before;
    QLocale::setDefault(QLocale(locale));
    Fixture f;
    for (int i = 0; i < kSamples; ++i)
        f.keys << i * kStep;
    f.add(channel("IA", "A"), sine(3437.0));
    f.add(channel("IB", "A"), sine(13825.0));
    f.add(channel("Trip", "", true), steps());
    f.build();
    ComtradePlotWidget& v = *f.viewer;
    showViewer(v);
    ModalDialogAnswerer answerer;
    answerer.enqueue([](QWidget* w) {
        auto* model = qobject_cast<QStandardItemModel*>(qobject_cast<ComtradeSettingsDialog*>(w)->listView()->model());
        model->insertRow(0, model->takeRow(12)); // Raw Value to the top
        qobject_cast<QDialog*>(w)->accept();
    });
    v.onSetting();
    // The cursors move on to the largest values after the columns were first sized.
    for (int i = 0; i < 3; ++i)
        v.onMoveT2Right();
    QCoreApplication::processEvents();
    QTableView* table = v.channelTable();
    // With word wrap on, a number that is too wide could break onto another line instead of
    // showing that the column is too narrow.
    QVERIFY(!table->wordWrap());
    const QFontMetrics metrics(table->font());
    for (int column : { int(ComtradeModel::T1Column), int(ComtradeModel::T2Column) }) {
        for (int row = 0; row < f.model->rowCount(); ++row) {
            const QString text = f.model->data(f.model->index(row, column)).toString();
            // A cell holds several lines, one per kind. Each must fit by itself, with 4 pixels to
            // spare.
            for (const QString& line : text.split('\n'))
                QVERIFY2(metrics.horizontalAdvance(line) + 4 <= table->columnWidth(column),
                    qPrintable(QStringLiteral("%1 in %2 px").arg(line).arg(table->columnWidth(column))));
        }
    }
    // Confirms that the cell measured above really held the widest number and not the zero of the
    // first sample.
    QCOMPARE(f.model->data(f.model->index(1, ComtradeModel::T2Column)).toString().section('\n', 0, 0),
        QLocale().toString(13825.0, 'f', 3));
    QLocale::setDefault(before);
}

// Three locales at two window widths give six runs, since both the length of the labels and the
// room for them matter.
void TestComtradePlotWidget::timeLabelsStayApart_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<int>("width");
    for (const char* locale : { "en_US", "zh_CN", "ru_RU" })
        for (int width : { 1400, 900 })
            QTest::addRow("%s %d", locale, width) << QString::fromLatin1(locale) << width;
}

void TestComtradePlotWidget::timeLabelsStayApart()
{
    QFETCH(QString, locale);
    QFETCH(int, width);
    const QLocale before;
    QLocale::setDefault(QLocale(locale));
    Fixture f = standardFixture();
    f.build();
    ComtradePlotWidget& v = *f.viewer;
    showViewer(v);
    v.resize(width, 900);
    QCoreApplication::processEvents();
    // The whole recording and a view 66 us wide, so that both coarse and fine tick steps are
    // tried.
    for (const QCPRange& range : { QCPRange(0, 4700), QCPRange(1234, 1300) }) {
        timeAxis(v)->setRange(range);
        v.timeAxisPlot()->replot();
        QCPAxis* axis = v.timeAxisPlot()->axisRect()->axis(QCPAxis::atTop);
        const QFontMetrics metrics(axis->tickLabelFont());
        QVector<double> ticks;
        QVector<int> widths;
        for (int i = 0; i < axis->tickVector().size(); ++i) {
            // The tick vector may contain ticks just outside the range, which are not drawn and
            // would falsify the distances.
            if (!axis->range().contains(axis->tickVector().at(i)))
                continue;
            int w = 0;
            // A label can have several lines, and its widest line decides how much room it takes.
            for (const QString& line : axis->tickVectorLabels().at(i).split('\n'))
                w = qMax(w, metrics.horizontalAdvance(line));
            ticks << axis->coordToPixel(axis->tickVector().at(i));
            widths << w;
        }
        // With fewer than two ticks the loop below would compare nothing and pass for no reason.
        QVERIFY2(ticks.size() >= 2, qPrintable(QString::number(ticks.size())));
        // Labels are centred on their ticks, so neighbours need half of both widths plus a gap of
        // 4 pixels. Labels 80 and 100 pixels wide need ticks at least 94 pixels apart.
        for (int i = 1; i < ticks.size(); ++i)
            QVERIFY2(ticks.at(i) - ticks.at(i - 1) >= (widths.at(i) + widths.at(i - 1)) / 2.0 + 4,
                qPrintable(QStringLiteral("ticks %1 px apart, labels %2 px wide")
                               .arg(ticks.at(i) - ticks.at(i - 1))
                               .arg(widths.at(i))));
    }
    QLocale::setDefault(before);
}

// UC raises the common voltage bound to 165, above the floor of 50, which gives tick steps the
// standard recording does not have. IN is tiny beside the other currents and shares their bound of
// 3.2.
void TestComtradePlotWidget::valueLabelsStayApart()
{
    // Stacked rows of 80 px: the labels of a row's value axis never meet, whatever the range.
    Fixture f = standardFixture();
    f.add(channel("UC", "V"), sine(165.0));
    f.add(channel("IN", "A"), sine(0.013));
    f.build();
    ComtradePlotWidget& v = *f.viewer;
    showViewer(v);
    for (int row = 0; row < v.axisRects().size(); ++row) {
        QCPAxisRect* rect = v.axisRects().at(row);
        if (!rect || !rect->visible())
            continue;
        for (QCPAxis* axis : { rect->axis(QCPAxis::atLeft), rect->axis(QCPAxis::atRight) }) {
            // A row writes its labels on one side, odd rows left and even rows right, so the bare
            // axis is skipped.
            if (!axis->tickLabels())
                continue;
            const int height = QFontMetrics(axis->tickLabelFont()).height();
            QVector<double> pixels;
            for (double tick : axis->tickVector())
                if (axis->range().contains(tick))
                    pixels << axis->coordToPixel(tick);
            // Zero and a label on each side of it.
            QVERIFY2(pixels.size() >= 3, qPrintable(QStringLiteral("row %1").arg(row)));
            // Pixels grow downwards while values grow upwards, hence the absolute distance. Labels
            // are centred on their ticks, so one text height between ticks keeps them from
            // overlapping.
            for (int i = 1; i < pixels.size(); ++i)
                QVERIFY2(qAbs(pixels.at(i) - pixels.at(i - 1)) >= height,
                    qPrintable(QStringLiteral("row %1: labels %2 px apart, %3 px high")
                                   .arg(row)
                                   .arg(qAbs(pixels.at(i) - pixels.at(i - 1)))
                                   .arg(height)));
        }
    }
}

namespace {
// The plot reports a missing axis rect as a debug line.
QStringList g_messages;
// A message handler is a plain function without an object, so the messages go to a global list.
// While it is installed nothing is printed.
void keepMessages(QtMsgType, const QMessageLogContext&, const QString& message)
{
    g_messages << message;
}

// Eight samples of count channels, channel c flat at c.
void addFlatChannels(Fixture& f, int count)
{
    for (int i = 0; i < 8; ++i)
        f.keys << i * kStep;
    for (int c = 0; c < count; ++c)
        f.add(channel(QStringLiteral("U%1").arg(c), "V"), QVector<double>(8, c));
}
}

// The lists keep an entry for each of the 3000 channels, but unbuilt rows are null. The limits on
// built rows and plot items show that the cost depends on the height of the view and not on the
// length of the recording.
void TestComtradePlotWidget::rowsAreBuiltAsTheyComeIntoView()
{
    // A recording of thousands of channels: only the rows in view stand in the plot, and making
    // them asks the plot for no axis rect it lacks.
    constexpr int kChannels = 3000;
    Fixture f;
    addFlatChannels(f, kChannels);
    g_messages.clear();
    // Installed before build(), so that messages from making the first rows are caught too; the
    // previous handler returns after the last row has been built.
    const QtMessageHandler previous = qInstallMessageHandler(keepMessages);
    f.build();
    ComtradePlotWidget& v = *f.viewer;
    showViewer(v);
    QCOMPARE(v.axisRects().size(), kChannels);
    const int built = int(std::count_if(
        v.axisRects().cbegin(), v.axisRects().cend(), [](const QCPAxisRect* rect) { return rect != nullptr; }));
    QVERIFY2(built > 3 && built < 40, qPrintable(QString::number(built)));
    QVERIFY(v.mainPlot()->itemCount() < 40 * 6 + 10);

    // The last row, scrolled to, is built with its curve, value range, tags and the shared time range.
    QTableView* table = v.channelTable();
    table->verticalScrollBar()->setValue(table->verticalScrollBar()->maximum());
    QCoreApplication::processEvents();
    v.mainPlot()->replot();
    qInstallMessageHandler(previous);
    const int last = kChannels - 1;
    QVERIFY(v.axisRects().at(last));
    QVERIFY(v.axisRects().at(last)->visible());
    QCOMPARE(v.graphs().at(last)->dataCount(), 8);
    QCOMPARE(v.graphs().at(last)->data()->at(0)->value, double(last));
    // The channels share a voltage bound of 2999, and 10 % on top leaves the last row's curve
    // inside its range.
    QVERIFY(valueRange(v, last).contains(last));
    QCOMPARE(timeAxis(v, last)->range(), timeAxis(v, 0)->range());
    QVERIFY(v.t1Tags().at(last)->isVisible());
    QCOMPARE(v.t1Tags().at(last)->text(), QLocale().toString(double(last), 'f', 3));
    // The table's values of the rows scrolled to are there, and follow a cursor step.
    const QString instant = tValueKindName(TValueInstant);
    QCOMPARE(f.model->channels().at(last).t1Values.value(instant), double(last));
    v.onMoveT1Right();
    QCOMPARE(v.t1Index(), 1);
    QCOMPARE(f.model->channels().at(last).t1Values.value(instant), double(last));
    QCOMPARE(f.model->channels().at(last - 1).t2Values.value(instant), double(last - 1));
    // A zoom reaches the rows built later as well.
    v.onZoomIn();
    QCOMPARE(timeAxis(v, last)->range(), timeAxis(v, 0)->range());
    const QStringList axisWarnings = g_messages.filter(QStringLiteral("axis rect"));
    QVERIFY2(axisWarnings.isEmpty(), qPrintable(axisWarnings.value(0)));
}

// Walks through the recording one viewport at a time and counts the built rows after each step.
// The highest count must stay far below 600, or rows would pile up on the way.
void TestComtradePlotWidget::rowsFarOutOfViewAreReleased()
{
    // Scrolling through a recording of many channels keeps only the rows near the view built: a row
    // scrolled far away is released with its graph and tags and comes back as it was.
    constexpr int kChannels = 600;
    Fixture f;
    addFlatChannels(f, kChannels);
    g_messages.clear();
    const QtMessageHandler previous = qInstallMessageHandler(keepMessages);
    f.build();
    ComtradePlotWidget& v = *f.viewer;
    showViewer(v);
    const auto built = [&v] {
        return int(std::count_if(
            v.axisRects().cbegin(), v.axisRects().cend(), [](const QCPAxisRect* rect) { return rect != nullptr; }));
    };
    // Row 5 is in view at the start and will be released later; its value range is kept to check
    // that the rebuilt row gets the same one.
    const QCPRange range5 = valueRange(v, 5);
    v.onMoveT1Right();
    QTableView* table = v.channelTable();
    QScrollBar* bar = table->verticalScrollBar();
    int most = 0;
    for (int scroll = 0; scroll < bar->maximum(); scroll += table->viewport()->height()) {
        bar->setValue(scroll);
        QCoreApplication::processEvents();
        most = qMax(most, built());
    }
    bar->setValue(bar->maximum());
    QCoreApplication::processEvents();
    v.mainPlot()->replot();
    QVERIFY2(most < 120, qPrintable(QString::number(most)));
    // The first row stays (its time axis leads the others); the plot holds only the built rows'
    // graphs and tags.
    QVERIFY(v.axisRects().at(0));
    // Rect, graph and both tags go together, so a released row leaves no pointer to a deleted item
    // in any of the lists.
    QVERIFY(!v.axisRects().at(5) && !v.graphs().at(5) && !v.t1Tags().at(5) && !v.t2Tags().at(5));
    QCOMPARE(v.mainPlot()->graphCount(), built());
    // Rows that are built but out of view are not in the plot's layout, so the plot counts just
    // the visible rects.
    QCOMPARE(v.mainPlot()->axisRects().size(),
        int(std::count_if(v.axisRects().cbegin(), v.axisRects().cend(),
            [](const QCPAxisRect* rect) { return rect && rect->visible(); })));
    // At most six items per built row, plus the two cursor lines.
    QVERIFY(v.mainPlot()->itemCount() <= 6 * built() + 2);
    // With the first row out of view the cursor lines and the rows' tags still show.
    QVERIFY(v.t1Line()->realVisibility());
    QVERIFY(v.t1Tags().at(kChannels - 1)->labelItem()->realVisibility());

    // A zoom and a cursor step while the row is away reach it when it is back.
    v.onZoomIn();
    v.onMoveT1Right();
    bar->setValue(0);
    QCoreApplication::processEvents();
    v.mainPlot()->replot();
    qInstallMessageHandler(previous);
    QVERIFY(v.axisRects().at(5) && v.axisRects().at(5)->visible());
    QCOMPARE(valueRange(v, 5), range5);
    QCOMPARE(timeAxis(v, 5)->range(), timeAxis(v, 0)->range());
    QCOMPARE(v.graphs().at(5)->dataCount(), 8);
    QVERIFY(v.t1Tags().at(5)->isVisible());
    QCOMPARE(v.t1Tags().at(5)->text(), QLocale().toString(5.0, 'f', 3));
    // One step before the scrolling and one while row 5 was away make index 2.
    QCOMPARE(v.t1Index(), 2);
    QVERIFY(!v.axisRects().at(kChannels - 1));
    QVERIFY2(g_messages.filter(QStringLiteral("QCP")).isEmpty(), qPrintable(g_messages.value(0)));
}

// Two limits are checked: rows in view have values as soon as the scroll bar has moved, and rows
// 40 away get theirs only once the event loop runs.
void TestComtradePlotWidget::valuesAroundTheViewFollowInLaterTurns()
{
    // A jump through thousands of channels works out the values of the rows in view at once, those
    // a screenful around them in the turns after, and none farther away.
    constexpr int kChannels = 3000;
    Fixture f;
    addFlatChannels(f, kChannels);
    f.build();
    ComtradePlotWidget& v = *f.viewer;
    showViewer(v);
    const QString instant = tValueKindName(TValueInstant);
    const auto has = [&f, &instant](int row) { return f.model->channels().at(row).t1Values.contains(instant); };
    QTableView* table = v.channelTable();
    table->verticalScrollBar()->setValue(table->verticalScrollBar()->maximum() / 2);
    const int top = table->rowAt(0);
    const int bottom = table->rowAt(table->viewport()->height() - 1);
    QVERIFY(top > 1000 && bottom >= top);
    for (int row = top; row <= bottom; ++row)
        QCOMPARE(f.model->channels().at(row).t1Values.value(instant), double(row));
    // No events may be processed between the scroll and these two checks, or the later turns would
    // already have filled in the rows around the view.
    QVERIFY(!has(bottom + 40));
    QVERIFY(!has(top - 40));
    // QTRY_VERIFY runs the event loop while it waits, and so gives the viewer the turns it needs.
    QTRY_VERIFY(has(bottom + 40) && has(top - 40));
    QCOMPARE(f.model->channels().at(bottom + 40).t1Values.value(instant), double(bottom + 40));
    QCOMPARE(f.model->channels().at(top - 40).t1Values.value(instant), double(top - 40));
    // Rows 200 away lie beyond the screenful around the view and stay without values.
    QVERIFY(!has(bottom + 200));
    QVERIFY(!has(top - 200));
}

// Writes the image from a scrolled view, then makes the window tall enough for 41 rows and
// composes the reference from the live widgets. The cursors stand on samples 5 and 15, so lines
// and tags are part of the picture.
void TestComtradePlotWidget::exportDrawsEveryRowAsTheWholePlotWould()
{
    // The export draws the rows a few at a time; the picture is the one of the whole plot with
    // every row laid out at once.
    Fixture f;
    for (int i = 0; i < kSamples; ++i)
        f.keys << i * kStep;
    for (int c = 0; c < 40; ++c)
        f.add(channel(QStringLiteral("I%1").arg(c), "A"), sine(1.0 + c, c));
    f.add(channel("Trip", "", true), steps());
    f.build();
    ComtradePlotWidget& v = *f.viewer;
    showViewer(v);
    for (int i = 0; i < 5; ++i)
        v.onMoveT1Right();
    for (int i = 0; i < 15; ++i)
        v.onMoveT2Right();
    // 1234 is no multiple of 80, so the export starts with a row cut off at the top and has to
    // return to exactly that position.
    v.channelTable()->verticalScrollBar()->setValue(1234);
    QCoreApplication::processEvents();
    QTemporaryDir dir;
    const QString path = dir.filePath("rows.png");
    ModalDialogAnswerer answerer;
    answerer.enqueue(ModalDialogAnswerer::reject());
    v.exportImageTo(path);
    QTRY_COMPARE(answerer.seen().size(), 1);
    const QImage written(path);
    QVERIFY(!written.isNull());
    // The view stands as it did.
    QCOMPARE(v.channelTable()->verticalScrollBar()->value(), 1234);
    QVERIFY(!v.axisRects().at(0)->visible());

    // Every row in view at once: the plot as a whole.
    v.channelTable()->verticalScrollBar()->setValue(0);
    v.resize(1400, 99 + 30 + 41 * 80 + 200);
    QCoreApplication::processEvents();
    QVERIFY(v.axisRects().at(40) && v.axisRects().at(40)->visible());
    const QImage whole = ComtradePlotWidget::composeImage(v.channelTable(), v.timeAxisPlot(), v.mainPlot()).toImage();
    QCOMPARE(written.size(), whole.size());
    // The same picture: a curve drawn at another offset in the plot may round its antialiased edge
    // a few steps apart, and a value label its place a pixel up or down, never more.
    const QImage a = written.convertToFormat(QImage::Format_RGB32);
    const QImage b = whole.convertToFormat(QImage::Format_RGB32);
    // Two pixels agree if no colour channel differs by more than 8. A place above or below the
    // picture never agrees, so edge rows have one neighbour less to match.
    const auto same = [&b](QRgb p, int x, int y) {
        if (y < 0 || y >= b.height())
            return false;
        const QRgb q = b.pixel(x, y);
        return std::max({ qAbs(qRed(p) - qRed(q)), qAbs(qGreen(p) - qGreen(q)), qAbs(qBlue(p) - qBlue(q)) }) <= 8;
    };
    int apart = 0;
    // A pixel counts as apart only if it matches neither the same place nor the one above or below
    // it; a single such pixel fails the test.
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            apart += !same(a.pixel(x, y), x, y) && !same(a.pixel(x, y), x, y - 1) && !same(a.pixel(x, y), x, y + 1);
    QCOMPARE(apart, 0);
}

void TestComtradePlotWidget::stripLabelsStayWholeAndClearOfTheMarks_data()
{
    QTest::addColumn<QString>("locale");
    for (const char* locale : { "en_US", "zh_CN", "ru_RU" })
        QTest::newRow(locale) << QString::fromLatin1(locale);
}

void TestComtradePlotWidget::stripLabelsStayWholeAndClearOfTheMarks()
{
    QFETCH(QString, locale);
    const QLocale before;
    QLocale::setDefault(QLocale(locale));
    Fixture f = standardFixture();
    f.build();
    ComtradePlotWidget& v = *f.viewer;
    showViewer(v);
    ComtradeCursors* cursors = v.cursors();
    QCustomPlot* strip = v.timeAxisPlot();
    // The corners may come in either order, so the rect is normalized before its edges are
    // compared.
    auto rectOf = [](const QCPItemText* label) {
        return QRectF(label->topLeft->pixelPosition(), label->bottomRight->pixelPosition()).normalized();
    };
    auto markX = [&](ComtradeCursors::Cursor cursor) { return cursors->mark(cursor)->end->pixelPosition().x(); };

    // Both cursors at the start: Td stands clear of their marks, and every text is whole.
    strip->replot();
    const QRectF td = rectOf(cursors->distanceLabel());
    // T1 and T2 share a sample here, so there is no room between their marks and the distance
    // label has to stand to one side of both.
    for (ComtradeCursors::Cursor cursor : { ComtradeCursors::T1, ComtradeCursors::T2 })
        QVERIFY2(markX(cursor) < td.left() || markX(cursor) > td.right(),
            qPrintable(QStringLiteral("mark at %1, Td %2..%3").arg(markX(cursor)).arg(td.left()).arg(td.right())));
    QVERIFY(QRectF(strip->viewport()).contains(td));

    // T2 on the last sample at the strip's right edge: its time is whole, left of its mark.
    for (int i = 0; i < kSamples; ++i)
        v.onMoveT2Right();
    strip->replot();
    const QRectF t2 = rectOf(cursors->label(ComtradeCursors::T2));
    QVERIFY2(QRectF(strip->viewport()).contains(t2),
        qPrintable(QStringLiteral("T2 %1..%2 in %3").arg(t2.left()).arg(t2.right()).arg(strip->width())));
    QVERIFY(t2.right() <= markX(ComtradeCursors::T2));
    // The last sample is 4700 us, so the text goes on with .700 after the part compared here.
    QVERIFY(v.t2Text().startsWith(QStringLiteral("T2: 10:00:00.004")));
    QLocale::setDefault(before);
}

// The notice is set before the window is shown. The limit of three line spacings plus 12 pixels
// leaves room for margins: with a spacing of 16 the label has to stay below 60.
void TestComtradePlotWidget::oneLineNoticeTakesOneLine()
{
    Fixture f = standardFixture();
    f.build();
    ComtradePlotWidget& v = *f.viewer;
    v.setNotices({ QStringLiteral("REC.dat holds 10 of the 24 samples REC.cfg announces.") });
    showViewer(v);
    QLabel* notice = v.noticeLabel();
    QVERIFY(notice->isVisible());
    const int line = notice->fontMetrics().lineSpacing();
    QVERIFY2(notice->height() < 3 * line + 12, qPrintable(QString::number(notice->height())));
}

// Provides main() with a QApplication, which widgets need. The moc output is included below it
// because the Q_OBJECT class is declared in a source file and not in a header.
QTEST_MAIN(TestComtradePlotWidget)
#include "tst_comtradeplotwidget.moc"
