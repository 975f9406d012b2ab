/*
 * Reads the lamp's colour back from the pixels of its pixmap, for a table of states, and uses the
 * pixmap's cache key to tell whether a call drew it anew.
 */
#include "mainwindow/statusindicator.h"

#include <QtTest>

class TestStatusIndicator : public QObject
{
    Q_OBJECT

private slots:
    void colourByState_data();
    void colourByState();
    void sameStateDoesNotRedraw();

private:
    static QColor centre(const StatusIndicator& lamp)
    {
        // Pixel (8, 8) is the middle of the 16 by 16 lamp.
        return lamp.pixmap(Qt::ReturnByValue).toImage().pixelColor(8, 8);
    }
};

void TestStatusIndicator::colourByState_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<QColor>("colour");
    QTest::newRow("connected") << 1 << QColor(Qt::green);
    QTest::newRow("disconnected") << 0 << QColor(Qt::red);
    QTest::newRow("other") << 2 << QColor(Qt::red);
    QTest::newRow("negative") << -1 << QColor(Qt::red);
}

void TestStatusIndicator::colourByState()
{
    QFETCH(int, state);
    QFETCH(QColor, colour);
    StatusIndicator lamp;
    QCOMPARE(lamp.size(), QSize(16, 16));
    QCOMPARE(centre(lamp), QColor(Qt::red)); // red from the start
    // Turns the lamp green first, so the rows expecting red prove a change; from the initial red
    // they would pass even if setStatus() did nothing.
    lamp.setStatus(1);
    lamp.setStatus(state);
    QCOMPARE(centre(lamp), colour);
    const QImage image = lamp.pixmap(Qt::ReturnByValue).toImage();
    QCOMPARE(image.pixelColor(0, 0).alpha(), 0); // transparent outside the circle
}

void TestStatusIndicator::sameStateDoesNotRedraw()
{
    StatusIndicator lamp;
    lamp.setStatus(1);
    // QPixmap gives new contents a new key, so an equal key means the old drawing was kept.
    const qint64 key = lamp.pixmap(Qt::ReturnByValue).cacheKey();
    lamp.setStatus(1);
    QCOMPARE(lamp.pixmap(Qt::ReturnByValue).cacheKey(), key);
    lamp.setStatus(0);
    QVERIFY(lamp.pixmap(Qt::ReturnByValue).cacheKey() != key);
}

QTEST_MAIN(TestStatusIndicator)
#include "tst_statusindicator.moc"
