/*
 * Follows the running dots of LoadingLabel through the rich text it produces, where the colour of
 * a span tells which dot is lit. The tests mix steps made by the label's own timing, awaited with
 * generous timeouts, with direct calls of updateDots().
 */
#include "widgets/loadinglabel.h"

#include <QtTest>

class TestLoadingLabel : public QObject
{
    Q_OBJECT

private slots:
    void animatesFromConstructionWithTheSecondDotLit();
    void startWithoutLimitRunsUntilStopped();
    void startWithLimitStopsAndClears();
    void dotCount();

private:
    // Cutting at the closing tags leaves one dot in each piece, so the index of the piece with the
    // lit colour is the dot's index, from 0; -1 means none is lit.
    static int litDot(const QString& text)
    {
        const QStringList spans = text.split("</span>", Qt::SkipEmptyParts);
        for (int i = 0; i < spans.size(); ++i)
            if (spans.at(i).contains("rgb(62,181,117)"))
                return i;
        return -1;
    }
};

void TestLoadingLabel::animatesFromConstructionWithTheSecondDotLit()
{
    LoadingLabel label;
    QVERIFY(label.isAnimating());
    QCOMPARE(label.textFormat(), Qt::RichText);
    QCOMPARE(label.text().count("●"), 5);
    QCOMPARE(litDot(label.text()), 1);
    QCOMPARE(label.text().count("rgba(180,180,180,0.3)"), 4);
    QTRY_COMPARE_WITH_TIMEOUT(litDot(label.text()), 2, 5000);
    // From dot 2 the three calls light 3, 4 and then 0. No events are processed between them, so
    // no timer step can interfere.
    label.updateDots();
    label.updateDots();
    label.updateDots();
    QCOMPARE(litDot(label.text()), 0); // wraps round after the fifth dot
}

void TestLoadingLabel::startWithoutLimitRunsUntilStopped()
{
    LoadingLabel label;
    label.stop();
    QVERIFY(!label.isAnimating());
    QVERIFY(label.text().isEmpty());
    label.start(200);
    label.start(0); // cancels the limit
    QVERIFY(label.isAnimating());
    QTRY_VERIFY_WITH_TIMEOUT(!label.text().isEmpty(), 5000);
    // Well past the 200 ms of the first start, which would have stopped the label by now.
    QTest::qWait(600);
    QVERIFY(label.isAnimating());
    label.stop();
    QVERIFY(!label.isAnimating());
    QVERIFY(label.text().isEmpty());
}

void TestLoadingLabel::startWithLimitStopsAndClears()
{
    LoadingLabel label;
    label.start(300);
    QVERIFY(label.isAnimating());
    QTRY_VERIFY_WITH_TIMEOUT(!label.isAnimating(), 5000);
    QVERIFY(label.text().isEmpty());
}

void TestLoadingLabel::dotCount()
{
    LoadingLabel label;
    label.setDotCount(3);
    label.updateDots();
    QCOMPARE(label.text().count("●"), 3);
    label.setDotCount(0); // at least one dot
    label.updateDots();
    QCOMPARE(label.text().count("●"), 1);
    QCOMPARE(litDot(label.text()), 0);
}

QTEST_MAIN(TestLoadingLabel)
#include "tst_loadinglabel.moc"
