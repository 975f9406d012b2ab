#include "viewer/columncurve.h"
#include "viewer/curvelevels.h"
#include "viewer/levelledgraph.h"

#include <QRandomGenerator>
#include <QtTest>

#include <cmath>

namespace {
// A curve of count points a microsecond apart: a sine with noise and now and then a spike, so that
// runs have their extremes anywhere in them.
QVector<QCPGraphData> curve(int count, QRandomGenerator& random)
{
    QVector<QCPGraphData> points(count);
    for (int i = 0; i < count; ++i) {
        double value = 1000 * std::sin(i * 2 * M_PI / 5000.0) + random.bounded(200) - 100;
        if (random.bounded(20000) == 0)
            value += random.bounded(2) ? 8000 : -8000;
        points[i] = QCPGraphData(i, value);
    }
    return points;
}

// The lowest and highest value of the points of line (sorted by key) whose keys lie in [from, to];
// an empty span (lower above upper) when there is none.
QCPRange valueSpan(const QVector<QCPGraphData>& line, double from, double to)
{
    QCPRange span(qInf(), -qInf());
    auto it = std::lower_bound(
        line.constBegin(), line.constEnd(), from, [](const QCPGraphData& p, double key) { return p.key < key; });
    for (; it != line.constEnd() && it->key <= to; ++it) {
        span.lower = qMin(span.lower, it->value);
        span.upper = qMax(span.upper, it->value);
    }
    return span;
}

// The line a graph draws for what is in view.
template <typename Graph> class Probe : public Graph
{
public:
    Probe(QCPAxis* key, QCPAxis* value)
        : Graph(key, value)
    {
    }
    QVector<QCPGraphData> line() const
    {
        QCPGraphDataContainer::const_iterator begin;
        QCPGraphDataContainer::const_iterator end;
        this->getVisibleDataBounds(begin, end, QCPDataRange(0, this->dataCount()));
        QVector<QCPGraphData> out;
        this->getOptimizedLineData(&out, begin, end);
        return out;
    }
};
}

class TestCurveLevels : public QObject
{
    Q_OBJECT

private slots:
    void onlyLongCurvesOfNumbersGetLevels();
    void levelsDrawTheLineOfEverySample();
    void lineReadFromColumnsIsTheLineOfItsPoints();
};

void TestCurveLevels::onlyLongCurvesOfNumbersGetLevels()
{
    QRandomGenerator random(17);
    QVERIFY(CurveLevels::build(curve(CurveLevels::kShortest - 1, random)).isEmpty());
    QVector<QCPGraphData> points = curve(CurveLevels::kShortest, random);
    const CurveLevels levels = CurveLevels::build(points);
    QVERIFY(!levels.isEmpty());
    // A few samples a pixel: the samples themselves; millions: a level of a fraction of them, each
    // of its points a sample of the curve, in order.
    QVERIFY(!levels.levelFor(2000, 1000));
    const QCPGraphDataContainer* level = levels.levelFor(points.size(), 1000);
    QVERIFY(level);
    QVERIFY(level->size() < points.size() / 16);
    double lastKey = -1;
    for (auto it = level->constBegin(); it != level->constEnd(); ++it) {
        QVERIFY(it->key > lastKey);
        QCOMPARE(it->value, points.at(int(it->key)).value);
        lastKey = it->key;
    }
    // A gap (NaN) in the curve must show: such a curve is drawn from its samples.
    points[1234].value = qQNaN();
    QVERIFY(CurveLevels::build(points).isEmpty());
}

void TestCurveLevels::levelsDrawTheLineOfEverySample()
{
    // Whatever part of a long curve is in view, the line the graph draws from a level (for a paint
    // and a click's distance alike) reaches from the first to the last sample in view and covers, in
    // every pixel column, what the samples there cover, give or take the runs at the column's edges.
    QCustomPlot plot;
    plot.resize(1000, 300);
    QRandomGenerator random(4040);
    const QVector<QCPGraphData> points = curve(3000000, random);
    auto* levelled = new Probe<LevelledGraph>(plot.xAxis, plot.yAxis);
    levelled->setAdaptiveSampling(true);
    levelled->data()->set(points, true);
    levelled->setLevels(CurveLevels::build(points));
    auto* plain = new Probe<QCPGraph>(plot.xAxis, plot.yAxis);
    plain->setAdaptiveSampling(true);
    plain->data()->set(points, true);
    plot.replot();
    const int pixels = plot.axisRect()->width();
    for (int round = 0; round < 40; ++round) {
        const double span = round == 0 ? points.size() - 1 : random.bounded(1000, points.size() - 1);
        const double from = round == 0 ? 0 : random.bounded(int(points.size() - span));
        plot.xAxis->setRange(from, from + span);
        const QVector<QCPGraphData> line = levelled->line();
        const QVector<QCPGraphData> samplesLine = plain->line();
        QVERIFY(!line.isEmpty());
        const double perPixel = span / pixels;
        QVERIFY(qAbs(line.constFirst().key - samplesLine.constFirst().key) <= perPixel);
        QVERIFY(qAbs(line.constLast().key - samplesLine.constLast().key) <= perPixel);
        // Column by column, six pixels wide, against the samples two pixels wider on each side and
        // two pixels narrower: a point is drawn within a pixel of its sample, and a level's point
        // lies within half a pixel of the samples of its run.
        for (int column = 0; column + 6 <= pixels; column += 6) {
            const double left = from + column * perPixel;
            const double right = left + 6 * perPixel;
            const QCPRange drawn = valueSpan(line, left, right);
            const QCPRange wider = valueSpan(points, left - 2 * perPixel, right + 2 * perPixel);
            const QCPRange narrower = valueSpan(points, left + 2 * perPixel, right - 2 * perPixel);
            const QString where
                = QStringLiteral("round %1 (%2 from %3), column %4").arg(round).arg(span).arg(from).arg(column);
            QVERIFY2(drawn.lower >= wider.lower && drawn.upper <= wider.upper, qPrintable(where));
            QVERIFY2(
                narrower.lower > narrower.upper || (drawn.lower <= narrower.lower && drawn.upper >= narrower.upper),
                qPrintable(where));
        }
    }
}

void TestCurveLevels::lineReadFromColumnsIsTheLineOfItsPoints()
{
    // A graph that reads its line from the recording's columns draws, at every zoom (levels seen
    // whole, samples zoomed in, a view past either end), exactly the line of the graph holding every
    // point, a line-to-line difference of two columns as well.
    QCustomPlot plot;
    plot.resize(1000, 300);
    QRandomGenerator random(4041);
    constexpr int kCount = 1500000;
    SampleColumn from;
    SampleColumn to;
    for (int i = 0; i < kCount; ++i) {
        const double spike = random.bounded(20000) == 0 ? 8000 : 0;
        QVERIFY(from.append(qRound(1000 * std::sin(i * 2 * M_PI / 5000.0)) + random.bounded(200) + spike));
        QVERIFY(to.append(random.bounded(-300, 300)));
    }
    const SampleColumn times = SampleColumn::line(0, 20, kCount);
    const struct
    {
        const char* name;
        ColumnCurve column;
    } cases[] = { { "one column", ColumnCurve(times, from, 0.01, -3.5) },
        { "difference", ColumnCurve(times, from, to, 0.1, 0.1, 2.0) } };
    for (const auto& c : cases) {
        const QVector<QCPGraphData> points = c.column.points(0, kCount);
        QCOMPARE(points.size(), kCount);
        QCOMPARE(points.at(777).value, c.column.value(777));
        auto* held = new Probe<LevelledGraph>(plot.xAxis, plot.yAxis);
        held->setAdaptiveSampling(true);
        held->data()->set(points, true);
        held->setLevels(CurveLevels::build(points));
        auto* read = new Probe<LevelledGraph>(plot.xAxis, plot.yAxis);
        read->setAdaptiveSampling(true);
        read->setColumnCurve(c.column);
        read->setLevels(CurveLevels::build(c.column));
        QVERIFY(read->data()->size() == 2);
        plot.replot();
        for (int round = 0; round < 60; ++round) {
            const double whole = 20.0 * (kCount - 1);
            double span = round == 0 ? whole : 100 + random.bounded(whole - 100);
            double start = round == 0 ? 0 : random.bounded(whole - span);
            if (round == 1 || round == 2)
                start = round == 1 ? -span / 2 : whole - span / 2;
            if (round % 3 == 0 && round > 0)
                span = 100 + random.bounded(20.0 * 50000);
            plot.xAxis->setRange(start, start + span);
            const QVector<QCPGraphData> expected = held->line();
            const QVector<QCPGraphData> actual = read->line();
            const QString where
                = QStringLiteral("%1, round %2 (%3 from %4)").arg(c.name).arg(round).arg(span).arg(start);
            QVERIFY2(actual.size() == expected.size(), qPrintable(where));
            for (int i = 0; i < actual.size(); ++i)
                QVERIFY2(actual.at(i).key == expected.at(i).key && actual.at(i).value == expected.at(i).value,
                    qPrintable(where));
        }
        plot.removeGraph(held);
        plot.removeGraph(read);
    }
}

QTEST_MAIN(TestCurveLevels)
#include "tst_curvelevels.moc"
