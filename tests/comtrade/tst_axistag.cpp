/*
 * Moves an axis tag along a small curve with known samples and checks which key it marks, what its
 * label says and when it hides. Before each test function or data row init builds a new plot with
 * one graph, and cleanup deletes it, so a changed range or an added graph does not reach the next
 * run. The tests give the tag a graph, move it by key or by mouse, and read the result back from
 * the tracer item's position and the tag's text.
 */
#include "viewer/axistag.h"

#include <QtTest>
#include <qcustomplot.h>

// Samples at keys 0, 10, ..., 100 with value key / 10 + 0.5, seen through the range 0 to 100.
class TestAxisTag : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void marksNearestVisibleSample_data();
    void marksNearestVisibleSample();
    void hidesOutsideTheVisibleCurve_data();
    void hidesOutsideTheVisibleCurve();
    void windowWithoutSampleMarksTheFirstSample();
    void doesNothingWithoutGraphOrData();
    void labelSideAndStyle();
    void followMouseConnectsOnce();
    void heldValuesMarkTheKeyItself();

private:
    // Owned by the test: made in init and deleted in cleanup. The axis rect and the graph below
    // belong to it and are valid only between the two.
    QCustomPlot* m_plot = nullptr;
    QCPAxisRect* m_rect = nullptr;
    QCPGraph* m_graph = nullptr;
};

void TestAxisTag::init()
{
    m_plot = new QCustomPlot;
    m_plot->resize(400, 200);
    m_rect = m_plot->axisRect();
    m_graph = m_plot->addGraph();
    QVector<double> keys, values;
    for (int i = 0; i <= 10; ++i) {
        keys << i * 10.0;
        values << i + 0.5;
    }
    // The true says that the keys are already sorted, so QCustomPlot does not sort them; they must
    // be added in ascending order.
    m_graph->setData(keys, values, true);
    m_rect->axis(QCPAxis::atBottom)->setRange(0, 100);
}

void TestAxisTag::cleanup()
{
    delete m_plot;
    m_plot = nullptr;
}

void TestAxisTag::marksNearestVisibleSample_data()
{
    QTest::addColumn<double>("key");
    QTest::addColumn<double>("markedKey");
    QTest::addColumn<QString>("text");
    QTest::newRow("on a sample") << 30.0 << 30.0 << "3.500";
    // 36 is 4 away from 40 and 6 away from 30, so 40 is marked and the label shows 40 / 10 + 0.5.
    QTest::newRow("nearer the next") << 36.0 << 40.0 << "4.500";
    QTest::newRow("halfway takes the earlier") << 45.0 << 40.0 << "4.500";
    QTest::newRow("first") << 0.0 << 0.0 << "0.500";
    QTest::newRow("last") << 100.0 << 100.0 << "10.500";
}

void TestAxisTag::marksNearestVisibleSample()
{
    QFETCH(double, key);
    QFETCH(double, markedKey);
    QFETCH(QString, text);
    AxisTag tag(m_rect, true);
    tag.setGraph(m_graph);
    // Setting a graph does not show the tag yet; only the move to a key does.
    QVERIFY(!tag.isVisible());
    tag.moveToKey(key);
    QVERIFY(tag.isVisible());
    QVERIFY(tag.arrowItem()->visible());
    // The tracer holds the marked position but is itself not drawn, even while the arrow is.
    QVERIFY(!tag.tracerItem()->visible());
    QCOMPARE(tag.tracerItem()->position->key(), markedKey);
    QCOMPARE(tag.text(), text);
}

void TestAxisTag::hidesOutsideTheVisibleCurve_data()
{
    QTest::addColumn<double>("lower");
    QTest::addColumn<double>("upper");
    QTest::addColumn<double>("key");
    QTest::newRow("left of the view") << 20.0 << 60.0 << 15.0;
    QTest::newRow("right of the view") << 20.0 << 60.0 << 61.0;
    // 150 lies within the view, so here it is the end of the data at 100 that hides the tag.
    QTest::newRow("beyond the last sample") << 0.0 << 200.0 << 150.0;
    QTest::newRow("before the first sample") << -50.0 << 50.0 << -1.0;
}

void TestAxisTag::hidesOutsideTheVisibleCurve()
{
    QFETCH(double, lower);
    QFETCH(double, upper);
    QFETCH(double, key);
    AxisTag tag(m_rect, false);
    tag.setGraph(m_graph);
    // A successful move comes first, so that the tag has something to hide and a text, 5.500, to
    // keep.
    tag.moveToKey(50.0);
    QVERIFY(tag.isVisible());
    m_rect->axis(QCPAxis::atBottom)->setRange(lower, upper);
    tag.moveToKey(key);
    QVERIFY(!tag.isVisible());
    QVERIFY(!tag.arrowItem()->visible());
    QCOMPARE(tag.text(), QStringLiteral("5.500")); // nothing else changed
}

void TestAxisTag::windowWithoutSampleMarksTheFirstSample()
{
    // This view falls between the samples at 40 and 50 and holds neither of them.
    m_rect->axis(QCPAxis::atBottom)->setRange(41, 49);
    AxisTag tag(m_rect, true);
    tag.setGraph(m_graph);
    tag.moveToKey(45.0);
    QVERIFY(tag.isVisible());
    // The mark goes to the curve's first sample at 0, not to the nearer ones just outside the
    // view.
    QCOMPARE(tag.tracerItem()->position->key(), 0.0);
    QCOMPARE(tag.text(), QStringLiteral("0.500"));
}

void TestAxisTag::doesNothingWithoutGraphOrData()
{
    AxisTag tag(m_rect, true);
    tag.moveToKey(30.0);
    QVERIFY(!tag.isVisible());
    QCPGraph* empty = m_plot->addGraph();
    tag.setGraph(empty);
    tag.moveToKey(30.0);
    QVERIFY(!tag.isVisible());
    // The text is still the single blank the tag began with, as neither move wrote a label.
    QCOMPARE(tag.text(), QStringLiteral(" "));
}

void TestAxisTag::labelSideAndStyle()
{
    AxisTag right(m_rect, true);
    AxisTag left(m_rect, false);
    // The label is anchored on the side facing the axis, so the text of a right tag extends to the
    // right and that of a left tag to the left.
    QCOMPARE(right.labelItem()->positionAlignment(), Qt::AlignLeft | Qt::AlignVCenter);
    QCOMPARE(left.labelItem()->positionAlignment(), Qt::AlignRight | Qt::AlignVCenter);
    QCOMPARE(right.arrowItem()->start->coords(), QPointF(15, 0));
    QCOMPARE(left.arrowItem()->start->coords(), QPointF(-15, 0));
    QCOMPARE(right.arrowItem()->layer()->name(), QStringLiteral("overlay"));
    QCOMPARE(right.labelItem()->layer()->name(), QStringLiteral("overlay"));
    QCOMPARE(right.labelItem()->font().pointSize(), 9);
    right.setPen(QPen(Qt::red));
    QCOMPARE(right.labelItem()->pen().color(), QColor(Qt::red));
    QCOMPARE(right.arrowItem()->pen().color(), QColor(Qt::red));
    right.setText(QStringLiteral("x"));
    QCOMPARE(right.text(), QStringLiteral("x"));
    right.setVisible(true);
    QVERIFY(right.isVisible());
    QVERIFY(!right.tracerItem()->visible());
    // The tag goes with its row.
    QPointer<AxisTag> owned = new AxisTag(m_rect, true);
    // As a QObject child of the axis rect the tag is deleted along with the plot in cleanup, so
    // the test does not delete it.
    QCOMPARE(owned->parent(), m_rect);
}

void TestAxisTag::followMouseConnectsOnce()
{
    AxisTag tag(m_rect, true);
    tag.setGraph(m_graph);
    tag.setFollowMouse(true);
    // Turned on twice but off only once below; that single call must end the following.
    tag.setFollowMouse(true);
    m_plot->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_plot));
    // Lays out the axis rect at its shown size, so that coordToPixel gives pixels that fit it.
    m_plot->replot();
    // Rounding shifts the key by half a pixel at most, far less than the 5 keys to the midpoint
    // between samples.
    const int x = qRound(m_rect->axis(QCPAxis::atBottom)->coordToPixel(70.0));
    QMouseEvent move(QEvent::MouseMove, QPointF(x, 50), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    emit m_plot->mouseMove(&move);
    QCOMPARE(tag.tracerItem()->position->key(), 70.0);
    tag.setFollowMouse(false);
    const int x2 = qRound(m_rect->axis(QCPAxis::atBottom)->coordToPixel(20.0));
    QMouseEvent move2(QEvent::MouseMove, QPointF(x2, 50), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    emit m_plot->mouseMove(&move2);
    QCOMPARE(tag.tracerItem()->position->key(), 70.0);
}

void TestAxisTag::heldValuesMarkTheKeyItself()
{
    // A status curve holding only the samples around its change at 50: 0 up to 40, 1 from 50 on.
    QCPGraph* held = m_plot->addGraph();
    held->setData({ 0, 40, 50, 100 }, { 0, 0, 1, 1 }, true);
    AxisTag tag(m_rect, true);
    tag.setGraph(held);
    tag.setHeldValues(true);
    const struct
    {
        double key;
        QString text;
    } cases[] = { { 20, "0.000" }, { 40, "0.000" }, { 50, "1.000" }, { 80, "1.000" }, { 0, "0.000" } };
    // No sample lies at 20 or 80, yet the mark stays on the key asked for and takes the value of
    // the sample before it: 0 from key 0, and 1 from key 50.
    for (const auto& c : cases) {
        tag.moveToKey(c.key);
        QVERIFY(tag.isVisible());
        QCOMPARE(tag.tracerItem()->position->key(), c.key);
        QCOMPARE(tag.text(), c.text);
    }
    // Holding the last value does not extend the curve past its last sample at 100.
    tag.moveToKey(120);
    QVERIFY(!tag.isVisible());
}

QTEST_MAIN(TestAxisTag)
#include "tst_axistag.moc"
