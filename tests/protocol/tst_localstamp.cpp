// The one text of a report or fault-record time, written by the dispatcher and read back by the pages
// and the COMTRADE upload.
#include "protocol/localstamp.h"

#include <QtTest>

class TestLocalStamp : public QObject
{
    Q_OBJECT

private slots:
    void parse_data();
    void parse();
    void roundTrip();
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

QTEST_GUILESS_MAIN(TestLocalStamp)
#include "tst_localstamp.moc"
