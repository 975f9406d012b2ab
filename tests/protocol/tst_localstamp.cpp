// The one text of a report or fault-record time, written by the dispatcher and read back by the pages
// and the COMTRADE upload.
#include "protocol/localstamp.h"

#include <QRandomGenerator>
#include <QtTest>

class TestLocalStamp : public QObject
{
    Q_OBJECT

private slots:
    void parse_data();
    void parse();
    void roundTrip();
    void roundTripAnyDeviceTime();
};

void TestLocalStamp::parse_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDateTime>("time");
    QTest::addColumn<bool>("exact");
    const QDateTime stamp(QDate(2024, 3, 5), QTime(14, 7, 12, 345), Qt::LocalTime);

    QTest::newRow("exact shape") << "2024/03/05 14:07:12.345" << stamp << true;
    QTest::newRow("single-digit month and day") << "2024/3/5 14:07:12.345" << QDateTime() << false;
    QTest::newRow("hour 25") << "2024/03/05 25:07:12.345" << QDateTime() << true;
    QTest::newRow("month 13") << "2024/13/05 14:07:12.345" << QDateTime() << true;
    QTest::newRow("February 30") << "2024/02/30 14:07:12.345" << QDateTime() << true;
    QTest::newRow("letter in a field") << "2024/03/0x 14:07:12.345" << QDateTime() << false;
    QTest::newRow("short milliseconds") << "2024/03/05 14:07:12.3" << QDateTime() << false;
    QTest::newRow("other separators") << "2024-03-05 14:07:12.345" << QDateTime() << false;
    QTest::newRow("empty") << "" << QDateTime() << false;
    // A device's 16-bit year goes past 9999: shown as it was sent.
    QTest::newRow("year 10000") << "10000/01/01 00:00:00.000"
                                << QDateTime(QDate(10000, 1, 1), QTime(0, 0), Qt::LocalTime) << true;
    QTest::newRow("year 65535") << "65535/12/31 23:59:59.999"
                                << QDateTime(QDate(65535, 12, 31), QTime(23, 59, 59, 999), Qt::LocalTime) << true;
    QTest::newRow("five digits, leading zero") << "02024/03/05 14:07:12.345" << QDateTime() << false;
    QTest::newRow("six-digit year") << "100000/01/01 00:00:00.000" << QDateTime() << false;
}

void TestLocalStamp::parse()
{
    QFETCH(QString, text);
    QFETCH(QDateTime, time);
    QFETCH(bool, exact);
    bool wasExact = !exact;
    const QDateTime parsed = parseLocalStamp(text, &wasExact);
    QCOMPARE(parsed.isValid(), time.isValid());
    if (time.isValid())
        QCOMPARE(parsed, time);
    QCOMPARE(wasExact, exact);
}

// What localStampText writes, parseLocalStamp reads back exactly, to the millisecond.
void TestLocalStamp::roundTrip()
{
    for (const QDateTime& time :
        { QDateTime(QDate(2000, 1, 1), QTime(0, 0)), QDateTime(QDate(2024, 12, 31), QTime(23, 59, 59, 999)),
            QDateTime(QDate(2099, 6, 15), QTime(12, 0, 0, 7)) }) {
        const QString text = localStampText(time);
        QCOMPARE(text.size(), 23);
        bool exact = false;
        QCOMPARE(parseLocalStamp(text, &exact), time);
        QVERIFY(exact);
    }
    QVERIFY(localStampText(QDateTime()).isEmpty());
}

// Every time a device can send in a report (a 16-bit year, any valid date and clock time) is either
// written as a text the pages read back to the millisecond, or left empty (a local time that does not
// exist): never a text the report page cannot read.
void TestLocalStamp::roundTripAnyDeviceTime()
{
    QRandomGenerator random(20261217);
    for (int n = 0; n < 20000; ++n) {
        const int year = 1 + random.bounded(0xFFFF);
        const QDate date(year, 1 + random.bounded(12), 1 + random.bounded(31));
        if (!date.isValid())
            continue;
        const QTime time(random.bounded(24), random.bounded(60), random.bounded(60), random.bounded(1000));
        const QString text = localStampText(date, time);
        if (text.isEmpty()) {
            QVERIFY(!localTimeExists(date, time));
            continue;
        }
        bool exact = false;
        const QDateTime back = parseLocalStamp(text, &exact);
        QVERIFY2(back == QDateTime(date, time, Qt::LocalTime) && exact, qPrintable(text));
    }
}

QTEST_GUILESS_MAIN(TestLocalStamp)
#include "tst_localstamp.moc"
