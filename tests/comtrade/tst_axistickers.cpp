/*
 * Checks the label text of two axis tickers by calling getTickLabel directly, without a plot. The
 * number ticker formats with the locale, format and precision it was given, whatever the caller
 * passes. The time ticker adds the tick, in microseconds, to a start time that must be set first,
 * and gives an empty label otherwise.
 */
#include "viewer/localenumberticker.h"
#include "viewer/microsecondtimeticker.h"

#include <QtTest>

namespace {
// The using declarations make getTickLabel public for the tests and take over the ticker's
// constructors.
struct NumberProbe : LocaleNumberTicker
{
    using LocaleNumberTicker::getTickLabel;
    using LocaleNumberTicker::LocaleNumberTicker;
};
struct TimeProbe : MicrosecondTimeTicker
{
    using MicrosecondTimeTicker::getTickLabel;
};
}

class TestAxisTickers : public QObject
{
    Q_OBJECT

private slots:
    void numberLabelsUseTheTickersOwnLocale_data();
    void numberLabelsUseTheTickersOwnLocale();
    void numberFormatAndLocaleCanBeReplaced();
    void timeLabels_data();
    void timeLabels();
    void timeLabelsWithoutStartAreEmpty();
};

void TestAxisTickers::numberLabelsUseTheTickersOwnLocale_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<double>("tick");
    QTest::addColumn<QString>("label");
    QTest::newRow("en_US 1500") << QLocale(QLocale::English, QLocale::UnitedStates) << 1500.0 << "1,500.00";
    QTest::newRow("C 2.5") << QLocale::c() << 2.5 << "2.50";
    QTest::newRow("de negative") << QLocale(QLocale::German, QLocale::Germany) << -1234.5 << "-1.234,50";
    // 0.125 is exact in binary, so this is a true tie at two decimals, and it rounds up.
    QTest::newRow("ru") << QLocale(QLocale::Russian, QLocale::Russia) << 0.125 << "0,13";
}

void TestAxisTickers::numberLabelsUseTheTickersOwnLocale()
{
    QFETCH(QLocale, locale);
    QFETCH(double, tick);
    QFETCH(QString, label);
    NumberProbe ticker(locale, 'f', 2);
    // What QCustomPlot passes in is ignored.
    QCOMPARE(ticker.getTickLabel(tick, QLocale::c(), 'e', 7), label);
}

void TestAxisTickers::numberFormatAndLocaleCanBeReplaced()
{
    NumberProbe ticker(QLocale::c(), 'f', 2);
    ticker.setNumberFormat('f', 0);
    // The format set on the ticker has no decimals and wins over the precision 2 passed here.
    QCOMPARE(ticker.getTickLabel(1500.4, QLocale::c(), 'f', 2), QStringLiteral("1500"));
    ticker.setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    QCOMPARE(ticker.getTickLabel(1500.4, QLocale::c(), 'f', 2), QStringLiteral("1,500"));
}

void TestAxisTickers::timeLabels_data()
{
    QTest::addColumn<double>("tick");
    QTest::addColumn<QString>("label");
    // 2500 microseconds are 2.5 milliseconds; the label cuts this to 002 and does not round it to
    // 003.
    QTest::newRow("2500 us") << 2500.0 << "2024-01-02\n03:04:05.002";
    QTest::newRow("zero") << 0.0 << "2024-01-02\n03:04:05.000";
    QTest::newRow("fraction truncated") << 1999.9 << "2024-01-02\n03:04:05.001";
    // 86400 million microseconds are one whole day, so only the date moves on.
    QTest::newRow("over midnight") << 86400.0e6 << "2024-01-03\n03:04:05.000";
    // A tick before the start of the recording has no label.
    QTest::newRow("negative") << -1.0 << "";
}

void TestAxisTickers::timeLabels()
{
    QFETCH(double, tick);
    QFETCH(QString, label);
    TimeProbe ticker;
    ticker.setStartTime(QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5), Qt::UTC));
    QCOMPARE(ticker.getTickLabel(tick, QLocale::c(), 'g', 6), label);
}

void TestAxisTickers::timeLabelsWithoutStartAreEmpty()
{
    TimeProbe ticker;
    QCOMPARE(ticker.getTickLabel(2500.0, QLocale::c(), 'g', 6), QString());
}

// No widget or font is needed, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TestAxisTickers)
#include "tst_axistickers.moc"
