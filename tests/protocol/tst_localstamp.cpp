// The one text of a report or fault-record time, written by the dispatcher and read back by the pages
// and the COMTRADE upload: the device's wall-clock time as it was sent, in a time zone with daylight
// saving as in any other.
#include "protocol/bytetext.h"
#include "protocol/iec103messagedispatcher.h"
#include "protocol/localstamp.h"
#include "support/signalrecorder.h"

#include <QRandomGenerator>
#include <QtTest>

#include <ctime>

namespace {

// 2024-03-31 02:00 to 03:00 does not exist in Berlin, 2024-10-27 02:00 to 03:00 comes twice.
QByteArray reportItem(int month, int day, int hour, int minute)
{
    const char head[] = { char(0xE8), 0x07, char(month), char(day), char(hour), char(minute), 0x39, 0x30 };
    return QByteArray(head, sizeof head) + hexTextToBytes("FF 07 E6 00 2D 6B 56 DC 05 00 00");
}

} // namespace

class TestLocalStamp : public QObject
{
    Q_OBJECT

private slots:
    void machineZoneHasDaylightSaving();
    void parse_data();
    void parse();
    void roundTrip();
    void roundTripAnyDeviceTime();
    void reportsAndFaultRecordsKeepTheDeviceTime();
};

void TestLocalStamp::machineZoneHasDaylightSaving()
{
    // Without the zone the cases below would prove nothing.
    QVERIFY(!QDateTime(QDate(2024, 3, 31), QTime(2, 30), Qt::LocalTime).isValid());
    QCOMPARE(QDateTime(QDate(2024, 10, 27), QTime(1, 30), Qt::LocalTime).offsetFromUtc(), 7200);
    QCOMPARE(QDateTime(QDate(2024, 10, 27), QTime(3, 30), Qt::LocalTime).offsetFromUtc(), 3600);
}

void TestLocalStamp::parse_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDateTime>("time");
    QTest::addColumn<bool>("exact");
    const QDateTime stamp(QDate(2024, 3, 5), QTime(14, 7, 12, 345), Qt::UTC);

    QTest::newRow("exact shape") << "2024/03/05 14:07:12.345" << stamp << true;
    QTest::newRow("in the daylight-saving gap")
        << "2024/03/31 02:30:00.000" << QDateTime(QDate(2024, 3, 31), QTime(2, 30), Qt::UTC) << true;
    QTest::newRow("in the repeated hour")
        << "2024/10/27 02:30:00.000" << QDateTime(QDate(2024, 10, 27), QTime(2, 30), Qt::UTC) << true;
    QTest::newRow("single-digit month and day") << "2024/3/5 14:07:12.345" << QDateTime() << false;
    QTest::newRow("hour 25") << "2024/03/05 25:07:12.345" << QDateTime() << true;
    QTest::newRow("month 13") << "2024/13/05 14:07:12.345" << QDateTime() << true;
    QTest::newRow("February 30") << "2024/02/30 14:07:12.345" << QDateTime() << true;
    QTest::newRow("letter in a field") << "2024/03/0x 14:07:12.345" << QDateTime() << false;
    QTest::newRow("short milliseconds") << "2024/03/05 14:07:12.3" << QDateTime() << false;
    QTest::newRow("other separators") << "2024-03-05 14:07:12.345" << QDateTime() << false;
    QTest::newRow("empty") << "" << QDateTime() << false;
    // A device's 16-bit year goes past 9999: shown as it was sent.
    QTest::newRow("year 10000") << "10000/01/01 00:00:00.000" << QDateTime(QDate(10000, 1, 1), QTime(0, 0), Qt::UTC)
                                << true;
    QTest::newRow("year 65535") << "65535/12/31 23:59:59.999"
                                << QDateTime(QDate(65535, 12, 31), QTime(23, 59, 59, 999), Qt::UTC) << true;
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
    if (time.isValid()) {
        QCOMPARE(parsed, time);
        QCOMPARE(parsed.toString("yyyy/MM/dd hh:mm:ss.zzz"), text);
    }
    QCOMPARE(wasExact, exact);
}

// What localStampText writes, parseLocalStamp reads back exactly, to the millisecond.
void TestLocalStamp::roundTrip()
{
    for (const QDateTime& time : { QDateTime(QDate(2000, 1, 1), QTime(0, 0), Qt::UTC),
             QDateTime(QDate(2024, 12, 31), QTime(23, 59, 59, 999), Qt::UTC),
             QDateTime(QDate(2024, 3, 31), QTime(2, 0), Qt::UTC),
             QDateTime(QDate(2024, 3, 31), QTime(2, 59, 59, 999), Qt::UTC),
             QDateTime(QDate(2024, 10, 27), QTime(2, 15), Qt::UTC) }) {
        const QString text = localStampText(time);
        QCOMPARE(text.size(), 23);
        bool exact = false;
        QCOMPARE(parseLocalStamp(text, &exact), time);
        QVERIFY(exact);
    }
    QVERIFY(localStampText(QDateTime()).isEmpty());
}

// Every time a device can send in a report (a 16-bit year, any valid date and clock time) is written
// as a text the pages read back to the millisecond, with the very fields sent, daylight-saving
// changes of this machine's zone included.
void TestLocalStamp::roundTripAnyDeviceTime()
{
    QRandomGenerator random(20261217);
    for (int n = 0; n < 20000; ++n) {
        const int year = 1 + random.bounded(0xFFFF);
        // Every fourth case on a day this zone changes its clocks.
        const bool change = n % 4 == 0;
        const QDate date = change ? QDate(qMax(1980, year % 2100), random.bounded(2) ? 3 : 10, 31 - random.bounded(7))
                                  : QDate(year, 1 + random.bounded(12), 1 + random.bounded(31));
        if (!date.isValid())
            continue;
        const QTime time(change ? 1 + random.bounded(3) : random.bounded(24), random.bounded(60), random.bounded(60),
            random.bounded(1000));
        const QString text = localStampText(date, time);
        bool exact = false;
        const QDateTime back = parseLocalStamp(text, &exact);
        QVERIFY2(exact && back.date() == date && back.time() == time, qPrintable(text));
    }
}

// Three report items, the first in the spring gap and the second in the autumn's repeated hour, give
// three rows with the times sent; so does a fault record of the gap in the record list.
void TestLocalStamp::reportsAndFaultRecordsKeepTheDeviceTime()
{
    IEC103MessageDispatcher dispatcher;
    dispatcher.setDeviceAddress(1);
    QByteArray report = hexTextToBytes("0A 81 2A 01 FE F4 06 03");
    const QByteArray items[] = { reportItem(3, 31, 2, 30), reportItem(10, 27, 2, 30), reportItem(3, 31, 3, 0) };
    for (const QByteArray& item : items)
        report += hexTextToBytes("11 04 01 12 13 01") + item;
    SignalRecorder recorder(&dispatcher);
    dispatcher.processData(report, true);
    dispatcher.processData(hexTextToBytes("17 01 1F 01 FE 00 02 01 00 39 30 1E 02 1F 03 18"), true);
    QCOMPARE(recorder.toText(),
        QStringList({ "reportReady(0, [4|4|4], [1|1|1], [2024/03/31 02:30:12.345|2024/10/27 02:30:12.345|"
                      "2024/03/31 03:00:12.345], [1.5|1.5|1.5], [ABC|ABC|ABC], [230.45|230.45|230.45], [kV|kV|kV])",
            "faultRecordListReady([258], [2024/03/31 02:30:12.345])" }));
}

int main(int argc, char** argv)
{
    // A zone with daylight saving, set before anything reads it.
    qputenv("TZ", "Europe/Berlin");
    tzset();
    QCoreApplication app(argc, argv);
    TestLocalStamp test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_localstamp.moc"
