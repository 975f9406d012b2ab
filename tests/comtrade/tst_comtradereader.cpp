/*
 * Drives ComtradeReader through recordings in its three parts, .cfg, .dat and .hdr, and checks
 * what it reads, refuses and tells the user. Small cases feed bytes to the parse...Data() methods,
 * and the others write real files into a temporary folder and go through parse(). The .cfg has to
 * be parsed before the .dat, because its channel counts decide how many fields a sample line must
 * have. Most rows change one line of a good recording, so a failure points at that line. Refusals
 * are checked through errorString(), and tolerated damage through notices() or the captured log.
 */
#include "comtrade/core/comtradereader.h"

#include "support/logcapture.h"

#include <QRandomGenerator>
#include <QTextCodec>
#include <QtTest>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

#include <cmath>

namespace {

// The tests replace lines of this text by zero-based number, so its layout must stay: 0 station, 1
// channel counts, 2 and 3 analog channels, 4 status channel, 5 and 6 the lines "50" and "1", 7
// sampling, 8 and 9 the two date/time lines, 10 the file type. Inserting a line here would shift
// every replaceLine() call without a compile error.
const char* const GoodCfg = "T2,1\n"
                            "3,2A,1D\n"
                            "1,Ia,A,XX,A,0.001,0,0,-32768,32767\n"
                            "2,UA,A,XX,V,1.5e-05,0,0,-32768,32767\n"
                            "3,Trip,0\n"
                            "50\n"
                            "1\n"
                            "833,3\n"
                            "3/05/24,9:08:00.015000\n"
                            "3/05/24,9:3:7.012000\n"
                            "ASCII\n";

// Three samples that fit GoodCfg: number, stamp, two analog values and one status, so five fields
// a line. The stamps are 833 apart like the interval in GoodCfg, and the fields are padded with
// blanks, so each read of this text also checks that blanks around numbers are accepted.
const char* const GoodDat = "1         ,0         ,10        ,-3        ,0         \n"
                            "2         ,833       ,-12       ,40        ,0         \n"
                            "3         ,1666      ,7         ,0         ,1         \n";

// The line number counts from 0 and must exist in the text, since the list is indexed without a
// check. Splitting a text that ends in a line end leaves an empty last element, so joining puts
// the final line end back.
QByteArray replaceLine(const QByteArray& text, int line, const QByteArray& with)
{
    QList<QByteArray> lines = text.split('\n');
    lines[line] = with;
    return lines.join('\n');
}

// A QVERIFY that fails in here returns from this helper only; the test is marked as failed, but
// its function goes on after the call. The file is flushed and closed when the QFile goes out of
// scope, so the reader can open it right afterwards.
void writeFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

// A recording of a few channels as a recorder writes it, streamed to disk: 3 analog channels of 16-bit
// values and 2 status channels, samples 1000 us apart, about 40 bytes a line.
QByteArray longCfg(qint64 samples)
{
    // The sample count comes from writeLongDat(), so the .dat has to be written first for the two
    // to agree. The second time is 40 ms before the first: 09:08:00.015 against 09:07:59.975.
    return "REC,1\n5,3A,2D\n1,IA,A,XX,A,0.01,0,0,-32768,32767\n2,IB,B,XX,A,0.01,0,0,-32768,32767\n"
           "3,UC,C,XX,V,0.1,0,0,-32768,32767\n4,Trip,0\n5,Start,0\n50\n1\n1000,"
        + QByteArray::number(samples) + "\n03/05/24,09:08:00.015000\n03/05/24,09:07:59.975000\nASCII\n";
}

// Returns the number of samples written, or -1 if the file can't be opened. The values follow from
// the sample number alone, so a test can work out any sample again without keeping the data.
qint64 writeLongDat(const QString& path, qint64 minimumBytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return -1;
    QByteArray block;
    qint64 written = 0;
    qint64 k = 0;
    // Counts the bytes still waiting in the block as well, so the file reaches the minimum and
    // passes it by less than one line.
    while (written + block.size() < minimumBytes) {
        // Sample k has number k + 1 and stamp k * 1000, then a sine, a rising ramp and a falling
        // ramp, all within 16 bits. The first status changes every 1000 samples; the second is 0
        // up to k = 500 and 1 from k = 501 on.
        block += QByteArray::number(k + 1) + ',' + QByteArray::number(k * 1000) + ','
            + QByteArray::number(int(20000 * std::sin(k * 0.3))) + ',' + QByteArray::number(int(k % 30000)) + ','
            + QByteArray::number(-int(k % 20000)) + (k / 1000 % 2 ? ",1" : ",0") + (k > 500 ? ",1\n" : ",0\n");
        ++k;
        // Writing in blocks of about 1 MiB keeps the test's own memory small, which matters where
        // the peak memory of the process is measured afterwards.
        if (block.size() > (1 << 20)) {
            written += file.write(block);
            block.clear();
        }
    }
    // The rest that never reached the block size; without this write the file would end short of
    // the samples counted in k.
    written += file.write(block);
    return k;
}

#ifdef Q_OS_LINUX
// The process's resident and peak resident memory (VmRSS, VmHWM) in bytes; the peak can be reset.
qint64 statusBytes(const char* key)
{
    // A line looks like "VmRSS:     1234 kB". The key must include the colon: what follows it is
    // trimmed and cut at the next blank, which leaves 1234, and times 1024 gives bytes. A key that
    // isn't found gives -1, like a file that can't be opened.
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(int(qstrlen(key))).trimmed().split(' ').value(0).toLongLong() * 1024;
    return -1;
}

bool resetPeakMemory()
{
    // Writing 5 to this file makes Linux set the peak resident size back to the current one, so
    // that a later VmHWM tells the peak since this call and not since the start of the process.
    QFile clear("/proc/self/clear_refs");
    return clear.open(QIODevice::WriteOnly) && clear.write("5") == 1;
}
#endif

} // namespace

// Qt Test runs the private slots as tests in the order declared here. A slot whose name ends in
// _data isn't a test: it fills the table for the slot of the same name, which then runs once for
// each row and picks up its columns with QFETCH. The column names and types must therefore match
// in both.
class TestComtradeReader : public QObject
{
    Q_OBJECT

private slots:
    void channelCounts_data();
    void channelCounts();
    void analogLines_data();
    void analogLines();
    void samplingLineWithoutComma();
    void timestamp_data();
    void timestamp();
    void fileTypes_data();
    void fileTypes();
    void datLines_data();
    void datLines();
    void truncatedDatSaysWhatIsMissing();
    void damagedDat_data();
    void damagedDat();
    void specialFiles();
    void longRecordingTakesMemoryByItsValues();
    void recordingBeyondTheMemoryIsRefused();
    void datShortenedWhileItIsRead();
    void openCanBeCancelled();
    void twentyThousandChannels();
    void overlongLines();
    void siblingsInAnyCase();
    void hdr_data();
    void hdr();
    void dcParameterLines_data();
    void dcParameterLines();
    void files();
    void siblingPaths_data();
    void siblingPaths();
    void crlfLineEnds();
    void namesInAnyCodePage();
    void namesInTheirCodePage_data();
    void namesInTheirCodePage();
    void chineseNamesReadBack();
    void timeAxisStart_data();
    void timeAxisStart();
};

// In the rows that must fail the two counts aren't compared, so 8 and -4 are no expected result.
// The negative row is chosen for its size: 7483647 + 2147483646 is 2154967293, above the int
// maximum of 2147483647, so taking the difference before checking the sign would overflow.
void TestComtradeReader::channelCounts_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("analog");
    QTest::addColumn<int>("digital");
    QTest::newRow("12,8A,4D") << QByteArray("12,8A,4D") << true << 8 << 4;
    // The status count is the total less the analog count, 12 - 8 = 4; the 9 in the line is passed
    // over.
    QTest::newRow("12,8A,9D reads 12 - 8") << QByteArray("12,8A,9D") << true << 8 << 4;
    QTest::newRow("blanks") << QByteArray("12, 8A, 4D") << true << 8 << 4;
    QTest::newRow("lower-case a") << QByteArray("12,8a,4D") << false << 0 << 0;
    QTest::newRow("no status channels") << QByteArray("12,12A,0D") << true << 12 << 0;
    QTest::newRow("nothing") << QByteArray("0,0A,0D") << false << 0 << 0;
    QTest::newRow("more analog than total") << QByteArray("4,8A,0D") << false << 8 << -4;
    QTest::newRow("not a number") << QByteArray("x,8A,4D") << false << 0 << 0;
    QTest::newRow("empty") << QByteArray("") << false << 0 << 0;
    // Found by the fuzzer: the negative count was subtracted before it was refused.
    QTest::newRow("negative analog count") << QByteArray("7483647,-2147483646A,1D") << false << 0 << 0;
    // 99999999999 doesn't fit an int, so the conversion itself must fail and not hand on a
    // shortened number.
    QTest::newRow("analog count beyond int") << QByteArray("12,99999999999A,1D") << false << 0 << 0;
}

void TestComtradeReader::channelCounts()
{
    QFETCH(QByteArray, line);
    QFETCH(bool, ok);
    QFETCH(int, analog);
    QFETCH(int, digital);
    QByteArray cfg = "T2,1\n" + line + "\n";
    // Twelve channel lines serve every accepted row, since their totals are 12. The same text
    // passes as an analog line, with its seven fields, and as a status line, so the split between
    // the two kinds can vary without changing the lines.
    for (int i = 1; i <= 12; ++i)
        cfg += QByteArray::number(i) + ",c" + QByteArray::number(i) + ",A,XX,A,1,0\n";
    cfg += "50\n1\n1000,0\n1/01/24,0:00:00.000000\n1/01/24,0:00:00.000000\nASCII\n";
    ComtradeReader reader;
    QCOMPARE(reader.parseCfgData(cfg), ok);
    if (ok) {
        QCOMPARE(reader.config().analogChannelCount, analog);
        QCOMPARE(reader.config().digitalChannelCount, digital);
        QCOMPARE(reader.config().analogChannels.size(), analog);
        QCOMPARE(reader.config().digitalChannels.size(), digital);
    } else {
        QVERIFY(!reader.errorString().isEmpty());
    }
}

// Seven fields are the least an analog line may have. A factor that isn't a finite number doesn't
// refuse the file: the channel stays, with the factor 0.
void TestComtradeReader::analogLines_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<double>("a");
    QTest::newRow("six fields") << QByteArray("1,Ia,A,XX,A,0.001") << false << 0.0;
    QTest::newRow("seven fields") << QByteArray("1,Ia,A,XX,A,0.001,0") << true << 0.001;
    QTest::newRow("exponent factor") << QByteArray("1,Ia,A,XX,A,1.5e-05,0,0,-32768,32767") << true << 1.5e-05;
    QTest::newRow("non-numeric factor") << QByteArray("1,Ia,A,XX,A,abc,0") << true << 0.0;
    QTest::newRow("nan factor") << QByteArray("1,Ia,A,XX,A,nan,0") << true << 0.0;
    QTest::newRow("inf factor") << QByteArray("1,Ia,A,XX,A,-inf,0") << true << 0.0;
}

void TestComtradeReader::analogLines()
{
    QFETCH(QByteArray, line);
    QFETCH(bool, ok);
    QFETCH(double, a);
    ComtradeReader reader;
    LogCapture log;
    QCOMPARE(reader.parseCfgData(replaceLine(GoodCfg, 2, line)), ok);
    if (ok) {
        // An expected factor of 0 also stands for "a notice is due" in the lines below. A row with
        // a factor written as a plain 0 would need a column of its own to tell the two apart.
        QCOMPARE(reader.config().analogChannels.at(0).a, a);
        // A factor that is not a number is told to the user, with the file and the channel.
        const QStringList expected = a == 0.0
            ? QStringList { QString("The configuration file: the factor of channel Ia is not a number (\"%1\"); "
                                    "the channel's values are shown as 0.")
                                .arg(QString(line.split(',').at(5))) }
            : QStringList();
        QCOMPARE(reader.notices(), expected);
    } else {
        QVERIFY(log.contains(QStringLiteral("Invalid analog channel config line:")));
    }
}

// Without the comma neither number is taken, not even the 833: both the rate and the count become
// 0. The file is still accepted, and the notice quotes the line as it stands.
void TestComtradeReader::samplingLineWithoutComma()
{
    ComtradeReader reader;
    QVERIFY(reader.parseCfgData(replaceLine(GoodCfg, 7, "833")));
    QCOMPARE(reader.config().sampleRate, 0);
    QCOMPARE(reader.config().sampleCount, 0);
    QCOMPARE(reader.notices(),
        QStringList { "The configuration file: the sampling line \"833\" does not give the sampling interval and "
                      "the number of samples." });
}

// With a two-digit year the month comes first, so "1/05/24" is 5 January 2024. The digits after
// the point are a decimal fraction and not a count of milliseconds: ".5" is 500 ms and ".12" is
// 120 ms. A default QDateTime marks the rows that must come back invalid, and a time without a
// fraction is one of them.
void TestComtradeReader::timestamp_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QDateTime>("expected");
    QTest::newRow("short fraction") << "1/05/24,9:3:7.5" << QDateTime(QDate(2024, 1, 5), QTime(9, 3, 7, 500), Qt::UTC);
    QTest::newRow("seven digits") << "1/05/24,9:3:7.1234567"
                                  << QDateTime(QDate(2024, 1, 5), QTime(9, 3, 7, 123), Qt::UTC);
    QTest::newRow("two digits") << "1/05/24,9:3:7.12" << QDateTime(QDate(2024, 1, 5), QTime(9, 3, 7, 120), Qt::UTC);
    QTest::newRow("blanks") << " 3/05/24 , 9:3:7.012000 " << QDateTime(QDate(2024, 3, 5), QTime(9, 3, 7, 12), Qt::UTC);
    QTest::newRow("two-digit fields, as written")
        << "03/05/24,09:03:07.012000" << QDateTime(QDate(2024, 3, 5), QTime(9, 3, 7, 12), Qt::UTC);
    // A four-digit year comes with the day first (the 1999 and 2013 forms).
    QTest::newRow("four-digit year") << "1/05/2024,09:03:07.500000"
                                     << QDateTime(QDate(2024, 5, 1), QTime(9, 3, 7, 500), Qt::UTC);
    // A day above 12 can't be a month, so this row would fail if the order of day and month were
    // mixed up, while "1/05/2024" would only give another valid date.
    QTest::newRow("day 25, four-digit year")
        << "25/12/2013,10:11:12.123456789" << QDateTime(QDate(2013, 12, 25), QTime(10, 11, 12, 123), Qt::UTC);
    QTest::newRow("month 13, four-digit year") << "25/13/2013,10:11:12.5" << QDateTime();
    QTest::newRow("three-digit year") << "1/05/204,09:03:07.5" << QDateTime();
    QTest::newRow("month 13") << "13/05/24,9:3:7.5" << QDateTime();
    QTest::newRow("hour 25") << "1/05/24,25:3:7.5" << QDateTime();
    QTest::newRow("no fraction") << "1/05/24,9:3:7" << QDateTime();
}

void TestComtradeReader::timestamp()
{
    QFETCH(QString, line);
    QFETCH(QDateTime, expected);
    const QDateTime parsed = ComtradeReader::parseTimestamp(line);
    QCOMPARE(parsed.isValid(), expected.isValid());
    if (expected.isValid()) {
        QCOMPARE(parsed, expected);
        // Comparing two QDateTime values compares moments, so a local time would pass on a machine
        // whose zone is UTC. The time spec is checked separately for that reason.
        QCOMPARE(parsed.timeSpec(), Qt::UTC);
    }
}

// ASCII is the one type accepted, in any case and with blanks around it. The type is kept as
// written, "ascii" staying in lower case.
void TestComtradeReader::fileTypes_data()
{
    QTest::addColumn<QByteArray>("typeLine");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("type");
    QTest::newRow("ASCII") << QByteArray(" ASCII ") << true << "ASCII";
    QTest::newRow("ascii in lower case") << QByteArray("ascii") << true << "ascii";
    QTest::newRow("binary in lower case refused") << QByteArray("binary") << false << "binary";
    QTest::newRow("Float32 refused") << QByteArray("Float32") << false << "Float32";
    QTest::newRow("BINARY refused") << QByteArray("BINARY") << false << "BINARY";
    QTest::newRow("BINARY32 refused") << QByteArray("BINARY32") << false << "BINARY32";
    QTest::newRow("FLOAT32 refused") << QByteArray("FLOAT32") << false << "FLOAT32";
}

void TestComtradeReader::fileTypes()
{
    QFETCH(QByteArray, typeLine);
    QFETCH(bool, ok);
    QFETCH(QString, type);
    ComtradeReader reader;
    QCOMPARE(reader.parseCfgData(replaceLine(GoodCfg, 10, typeLine)), ok);
    // The type is stored even when the file is refused, and this check runs for both outcomes,
    // before the error message is searched for the same text.
    QCOMPARE(reader.config().dataFileType, type);
    if (!ok)
        QVERIFY(reader.errorString().contains(type));
}

// GoodCfg asks for 2 + 2 + 1 = 5 fields. More are passed over, fewer drop the line, and the log
// tells a line with no comma at all ("Invalid line") from one with too few fields ("Incomplete").
// Blank lines cause neither message.
void TestComtradeReader::datLines_data()
{
    QTest::addColumn<QByteArray>("dat");
    QTest::addColumn<int>("samples");
    QTest::addColumn<QString>("warning");
    QTest::newRow("good") << QByteArray(GoodDat) << 3 << "";
    QTest::newRow("extra fields ignored") << QByteArray("1,0,1,2,0,9,9\n") << 1 << "";
    QTest::newRow("one field short") << QByteArray("1,0,1,2\n") << 0 << "Incomplete sample data line:";
    QTest::newRow("one field") << QByteArray("1\n") << 0 << "Invalid line(discarded):";
    QTest::newRow("blank lines") << QByteArray("\n1,0,1,2,0\n \t\r\n\r\n") << 1 << "";
    QTest::newRow("empty file") << QByteArray() << 0 << "";
    QTest::newRow("no final line end") << QByteArray("1,0,1,2,0") << 1 << "";
    // The length is given because the text starts with a zero byte, where a plain C string would
    // end. The six bytes hold one comma, so two fields, which makes the line incomplete and not
    // invalid.
    QTest::newRow("binary garbage") << QByteArray("\x00\xff\x01,\x80\n", 6) << 0 << "Incomplete sample data line:";
}

void TestComtradeReader::datLines()
{
    QFETCH(QByteArray, dat);
    QFETCH(int, samples);
    QFETCH(QString, warning);
    ComtradeReader reader;
    QVERIFY(reader.parseCfgData(GoodCfg));
    LogCapture log;
    // Dropped lines don't make the parse fail: it returns true even when no sample is left, and
    // the count below shows what was kept.
    QVERIFY(reader.parseDatData(dat));
    QCOMPARE(reader.samples().size(), samples);
    if (!warning.isEmpty())
        QVERIFY(log.contains(warning));
}

void TestComtradeReader::truncatedDatSaysWhatIsMissing()
{
    ComtradeReader reader;
    QVERIFY(reader.parseCfgData(GoodCfg));
    // Cut inside the third line: two complete samples are read, one is missing.
    const QByteArray dat(GoodDat);
    // The last comma stands before the status of the third sample. Cutting five characters ahead
    // of it leaves "3", "1666", "7" and a "0" with part of its padding: four fields, one short of
    // a sample.
    QVERIFY(reader.parseDatData(dat.left(dat.lastIndexOf(',') - 5)));
    QCOMPARE(reader.samples().size(), 2);
    QCOMPARE(reader.missingSampleCount(), 1);
    QVERIFY(reader.warningString().contains(QStringLiteral("1 are missing")));
    QCOMPARE(reader.notices(),
        (QStringList { "The data file: 1 lines are not samples and were left out.",
            "The data file: only 2 of the 3 samples the configuration file announces are there; 1 are missing." }));

    // Non-numeric fields read as 0; a number beyond int reads as 0 too. Without a fixed rate the
    // stamps are the times.
    QVERIFY(reader.parseCfgData(replaceLine(GoodCfg, 7, "0,3")));
    // The fields are number, stamp, two analog values and a status, so "1.5" is the one that
    // reads. The parse replaces the samples of the one before, which is why the new sample is at
    // position 0 here and again below.
    QVERIFY(reader.parseDatData("x,y,ab,1.5,99999999999\n"));
    QCOMPARE(reader.samples().at(0).index, 0);
    QCOMPARE(reader.samples().at(0).timestamp, 0.0);
    QCOMPARE(reader.samples().at(0).analogValues, (QVector<double> { 0.0, 1.5 }));
    QCOMPARE(reader.samples().at(0).digitalValues, QVector<int> { 0 });
    // Blanks around a field, an exponent in the stamp and a plus sign are accepted. The 17-digit
    // value lies above 2^53, where a double no longer holds every integer, so it must come out as
    // the same nearest double that the compiler gives for the literal.
    QVERIFY(reader.parseDatData(" -7 , 1e3 ,-0.25, 12345678901234567,  +1 \n"));
    QCOMPARE(reader.samples().at(0).index, -7);
    QCOMPARE(reader.samples().at(0).timestamp, 1000.0);
    QCOMPARE(reader.samples().at(0).analogValues, (QVector<double> { -0.25, 12345678901234567.0 }));
    QCOMPARE(reader.samples().at(0).digitalValues, QVector<int> { 1 });
}

void TestComtradeReader::damagedDat_data()
{
    // Each damaged .dat opens with what could be read and tells the user, in order, what was wrong
    // (each expected text is part of one notice).
    QTest::addColumn<QByteArray>("dat");
    QTest::addColumn<int>("samples");
    QTest::addColumn<QStringList>("notices");
    const QByteArray good(GoodDat);
    QTest::newRow("truncated") << good.left(good.lastIndexOf(',') - 5) << 2
                               << QStringList { "The data file: 1 lines are not samples and were left out.",
                                      "only 2 of the 3 samples the configuration file announces are there; 1 are "
                                      "missing." };
    // Reserving one sample per line end went beyond what a container can hold and aborted.
    QTest::newRow("70,000,000 line ends")
        << QByteArray(70000000, '\n') << 0 << QStringList { "only 0 of the 3 samples" };
    // Blank lines (a recorder writes one after every sample) are no damage; other lines are.
    QTest::newRow("blank line after every sample")
        << QByteArray(GoodDat).replace("\n", "\r\n\r\n") << 3 << QStringList();
    // Each of the three line ends turns into an empty line, a line of blanks and an "x". The three
    // "x" lines are the ones counted; the six blank ones are not.
    QTest::newRow("blank and junk lines") << QByteArray(GoodDat).replace("\n", "\n\n  \nx\n") << 3
                                          << QStringList { "The data file: 3 lines are not samples" };
    // The fixed seed gives the same bytes in every run, so a failure can be repeated.
    QByteArray junk(10 * 1024 * 1024, Qt::Uninitialized);
    QRandomGenerator random(22);
    for (char& c : junk)
        c = char(random.bounded(256));
    // The -1 tells damagedDat() not to compare the number of samples, since it depends on how many
    // random lines happen to hold enough commas. The notices and the finite values are still
    // checked.
    QTest::newRow("10 MB of junk") << junk << -1
                                   << QStringList { "lines are not samples and were left out.",
                                          "values are not numbers and are shown as 0." };
    // The four values are nan, inf, 1e999 and -NaN. 1e999 is written as a number but is beyond the
    // range of a double, about 1.8e308, so it would become infinite and counts as damage too.
    QTest::newRow("nan and inf") << QByteArray("1,0,nan,2,0\n2,833,inf,1e999,0\n3,1666,7,-NaN,1\n") << 3
                                 << QStringList { "The data file: 4 values are not numbers and are shown as 0." };
    // The stamp "y" is none of them: the times follow from the rate.
    QTest::newRow("not numbers") << QByteArray("x,y,ab,1.5,99999999999\n") << 1
                                 << QStringList { "The data file: 3 values are not numbers",
                                        "only 1 of the 3 samples" };
    QTest::newRow("sound") << good << 3 << QStringList();
}

void TestComtradeReader::damagedDat()
{
    QFETCH(QByteArray, dat);
    QFETCH(int, samples);
    QFETCH(QStringList, notices);
    ComtradeReader reader;
    QVERIFY(reader.parseCfgData(GoodCfg));
    LogCapture log(false);
    QVERIFY(reader.parseDatData(dat));
    if (samples >= 0)
        QCOMPARE(reader.samples().size(), samples);
    const QStringList shown = reader.notices();
    // The sizes are compared first: this catches a notice too many, and it keeps the index in the
    // loop below within the list.
    QCOMPARE(shown.size(), notices.size());
    for (int i = 0; i < notices.size(); ++i)
        QVERIFY2(shown.at(i).contains(notices.at(i)), qPrintable(shown.at(i)));
    // Whatever the bytes were, no NaN or infinity may reach the samples, neither as a value nor as
    // a time. For the random row this is the main check on the content.
    for (const ComtradeSample& sample : reader.samples()) {
        for (double value : sample.analogValues)
            QVERIFY(std::isfinite(value));
        QVERIFY(std::isfinite(sample.timestamp));
    }
}

void TestComtradeReader::specialFiles()
{
#ifdef Q_OS_UNIX
    // A pipe would block the open for ever and /dev/zero never ends: only regular files are read.
    QTemporaryDir dir;
    const QString cfg = dir.filePath("r.cfg");
    const QString fifo = dir.filePath("p.dat");
    writeFile(cfg, GoodCfg);
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // The page finds the .dat beside the .cfg: a link there to a device is not followed either.
    const QString link = dir.filePath("zero.dat");
    QVERIFY(QFile::link("/dev/zero", link));
    // The four paths cover a pipe, a device, a link to a device and a folder. The message must
    // show the path as it was passed in, so for the link it names the link and not its target.
    for (const QString& dat : { fifo, QString("/dev/zero"), link, dir.path() }) {
        ComtradeReader reader;
        QVERIFY(!reader.parse(cfg, dat, dir.filePath("r.hdr")));
        QCOMPARE(reader.errorString(),
            QString("%1 is not an ordinary file (it may be a device or a pipe) and cannot be read.").arg(dat));
        QVERIFY(reader.samples().isEmpty());
    }
    // A pipe given as the .cfg is refused as well, and that check has to come before the open, or
    // the test would hang here.
    ComtradeReader reader;
    QVERIFY(!reader.parseCfg(fifo));
    QVERIFY(reader.errorString().contains("not an ordinary file"));

    // A .hdr that is not a file is left out with a notice; the recording opens.
    writeFile(dir.filePath("r.dat"), GoodDat);
    ComtradeReader withPipeHdr;
    QVERIFY(withPipeHdr.parse(cfg, dir.filePath("r.dat"), fifo));
    QCOMPARE(withPipeHdr.samples().size(), 3);
    // The pipe is passed as the .hdr, though it is called p.dat. A notice shows the bare file
    // name, where the refusal messages above show the full path.
    QCOMPARE(withPipeHdr.notices(),
        QStringList { "p.dat: not an ordinary file, so it was not read; the recording is shown with the algorithm "
                      "DFT and without DC parameters." });
#else
    QSKIP("pipes and devices are Unix files");
#endif
}

// The algorithm is what follows the last equals sign, so "a=b" gives "b", and blanks at its end
// are kept. Without such a line the algorithm is "DFT".
void TestComtradeReader::hdr_data()
{
    QTest::addColumn<QByteArray>("hdr");
    QTest::addColumn<QString>("algorithm");
    QTest::addColumn<QStringList>("keys");
    QTest::newRow("algorithm") << QByteArray("[DFR]\nComtradeAlgorithm=DCFiltering,DFT\n") << "DCFiltering,DFT"
                               << QStringList();
    QTest::newRow("last equals sign") << QByteArray("ComtradeAlgorithm=a=b\n") << "b" << QStringList();
    QTest::newRow("trailing blank kept") << QByteArray("ComtradeAlgorithm=DFT \n") << "DFT " << QStringList();
    QTest::newRow("no algorithm line") << QByteArray("[DFR]\n") << "DFT" << QStringList();
    // DC9 stands before the section and is passed over. Within it DC4 fails for its leading dot,
    // DC5 for the blank in front, Ib1 for its name and Iz7 for its fourth number. "DC2 " keeps the
    // blank before the equals sign in its key. The expected keys are sorted by character code: a
    // blank before digits, and upper case before lower case.
    QTest::newRow("dc section") << QByteArray("[DFR]\nComtradeAlgorithm=DCFiltering4\nDC9=1,2,3\n[DCParameter]\n"
                                              "dc1=1,2,3\nDC2 = -1.5, 0 ,4\nDC3=1e-5,0,1\nDC4=.5,0,1\n DC5=1,2,3\n"
                                              "Ib1=1,2,3\nUz6=1,2E+2,3\nIz7=1,2,3,4\nDC Ubat=1,220,1\n")
                                << "DCFiltering4" << QStringList { "DC Ubat", "DC2 ", "DC3", "Uz6", "dc1" };
}

void TestComtradeReader::hdr()
{
    QFETCH(QByteArray, hdr);
    QFETCH(QString, algorithm);
    QFETCH(QStringList, keys);
    ComtradeReader reader;
    reader.parseHdrData(hdr);
    QCOMPARE(reader.config().comtradeAlgorithm, algorithm);
    QCOMPARE(reader.config().dcParameters.keys(), keys);
    // Only the row with the parameter section has this key, so the values are checked there. The
    // three numbers of a line are selector, level and multiplier in that order: "Uz6=1,2E+2,3" has
    // the level 200.
    if (keys.contains("DC2 ")) {
        const DCParameter p = reader.config().dcParameters.value("DC2 ");
        QCOMPARE(p.selector, -1.5);
        QCOMPARE(p.level, 0.0);
        QCOMPARE(p.multiplier, 4.0);
        QCOMPARE(reader.config().dcParameters.value("DC3").selector, 1e-5);
        QCOMPARE(reader.config().dcParameters.value("Uz6").level, 200.0);
    }
}

// Two functions are compared on the same line, and they differ in one row: a leading blank is
// refused by isDcParameterLine() but read by parseDcParameterLine(). Code that relies on the
// parser alone would let such a line in.
void TestComtradeReader::dcParameterLines_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<bool>("parsed");
    QTest::newRow("plain") << "DC1=1,0.5,100" << true << true;
    QTest::newRow("case") << "uz2=0,-3,7.25" << true << true;
    QTest::newRow("exponent") << "Iz1=1,1.5e-05,2E3" << true << true;
    QTest::newRow("leading blank") << " DC5=1,2,3" << false << true;
    QTest::newRow("two numbers") << "DC1=1,2" << false << false;
    QTest::newRow("leading dot") << "DC4=.5,0,1" << false << false;
    QTest::newRow("other name") << "Ib1=1,2,3" << false << false;
    QTest::newRow("name with a blank") << "DC Ubat=1,220,0.5" << true << true;
    QTest::newRow("no number after the prefix") << "Uz=1,2,3" << true << true;
}

void TestComtradeReader::dcParameterLines()
{
    QFETCH(QString, line);
    QFETCH(bool, accepted);
    QFETCH(bool, parsed);
    QCOMPARE(ComtradeReader::isDcParameterLine(line), accepted);
    // Starting values that no row contains, so an output left untouched would show up in the
    // comparison below instead of passing by chance.
    double s = -9;
    double l = -9;
    double m = -9;
    QCOMPARE(ComtradeReader::parseDcParameterLine(line, s, l, m), parsed);
    if (line == QLatin1String("Iz1=1,1.5e-05,2E3")) {
        QCOMPARE(s, 1.0);
        QCOMPARE(l, 1.5e-05);
        QCOMPARE(m, 2000.0);
    }
}

void TestComtradeReader::files()
{
    QTemporaryDir dir;
    const QString cfg = dir.filePath("r.cfg");
    writeFile(cfg, GoodCfg);
    writeFile(dir.filePath("r.dat"), GoodDat);
    {
        // A missing .hdr: the recording is read with the algorithm "DFT".
        ComtradeReader reader;
        LogCapture log;
        QVERIFY(reader.parse(cfg, dir.filePath("r.dat"), dir.filePath("r.hdr")));
        QVERIFY(log.contains("Failed to open HDR file:"));
        QVERIFY(log.contains("Using default comtrade algorithm: DFT"));
        QCOMPARE(reader.config().comtradeAlgorithm, QStringLiteral("DFT"));
        QCOMPARE(reader.samples().size(), 3);
    }
    {
        // A missing .dat refuses the recording, unlike a missing .hdr. The second parse uses the
        // same reader with a missing .cfg, so the reader has to cope with being used again after a
        // failure.
        ComtradeReader reader;
        LogCapture log;
        QVERIFY(!reader.parse(cfg, dir.filePath("none.dat"), dir.filePath("r.hdr")));
        QVERIFY(log.contains("Failed to open DAT file:"));
        QVERIFY(!reader.errorString().isEmpty());
        QVERIFY(!reader.parse(dir.filePath("none.cfg"), dir.filePath("r.dat"), dir.filePath("r.hdr")));
        QVERIFY(log.contains("Failed to open CFG file:"));
    }
    {
        // A .cfg cut after its channel count, or announcing more channels than it has lines, is
        // refused before anything is allocated.
        const QByteArray good(GoodCfg);
        // The first 12 bytes are "T2,1", its line end and "3,2A,1D", so the counts are complete
        // but no channel line follows. In the second text the numbers agree with each other and
        // fit an int; what is wrong is that the file has nowhere near that many lines.
        for (const QByteArray& bad : { good.left(12), replaceLine(good, 1, "2000000000,1999999999A,1D") }) {
            ComtradeReader reader;
            QVERIFY(!reader.parseCfgData(bad));
            QVERIFY(reader.errorString().contains("announces"));
        }
        // One analog line more than there are: the status line is read as an analog line and refused.
        ComtradeReader shifted;
        // The file has enough lines after the counts for five channels, so the check on the
        // announced number doesn't catch this one. It fails on "3,Trip,0", which has three fields
        // where an analog line needs seven.
        QVERIFY(!shifted.parseCfgData(replaceLine(good, 1, "5,4A,1D")));
        QVERIFY(!shifted.errorString().isEmpty());
        // Cut after the channel lines: read as far as it goes, with no time and no type.
        ComtradeReader reader;
        LogCapture log;
        // Everything from the line "50" on is gone. The parse still succeeds, so a caller can't
        // take a true result as proof of a valid time or a sample count.
        QVERIFY(reader.parseCfgData(good.left(good.indexOf("50\n"))));
        QCOMPARE(reader.config().sampleCount, 0);
        QVERIFY(!reader.config().datetime.isValid());
        QVERIFY(log.contains("Invalid timestamp format:"));
    }
}

void TestComtradeReader::siblingPaths_data()
{
    // Only a trailing ".cfg", in any case, is replaced; the suffix is written as given.
    QTest::addColumn<QString>("cfg");
    QTest::addColumn<QString>("dat");
    QTest::addColumn<QString>("hdr");
    QTest::newRow("upper case") << "/w/REC.CFG"
                                << "/w/REC.dat"
                                << "/w/REC.hdr";
    QTest::newRow("lower case") << "/w/rec.cfg"
                                << "/w/rec.dat"
                                << "/w/rec.hdr";
    QTest::newRow("mixed case") << "/w/rec.Cfg"
                                << "/w/rec.dat"
                                << "/w/rec.hdr";
    QTest::newRow("suffix twice") << "/w/a.cfg.cfg"
                                  << "/w/a.cfg.dat"
                                  << "/w/a.cfg.hdr";
    QTest::newRow("folder named x.cfg") << "/w/x.cfg/REC.CFG"
                                        << "/w/x.cfg/REC.dat"
                                        << "/w/x.cfg/REC.hdr";
    // A replacement of the first ".cfg", or of every one, would damage the folder or the middle of
    // the name. The row passes only if the end of the text is what gets replaced.
    QTest::newRow(".cfg inside the name") << "/w/x.cfg/T.cfg2@[1]@t.cfg"
                                          << "/w/x.cfg/T.cfg2@[1]@t.dat"
                                          << "/w/x.cfg/T.cfg2@[1]@t.hdr";
    QTest::newRow("no suffix") << "/w/REC"
                               << "/w/REC.dat"
                               << "/w/REC.hdr";
    // With no suffix on the file the new one is appended. The ".cfg" of the folder must not be
    // mistaken for it.
    QTest::newRow("no suffix, folder named x.cfg") << "/w/x.cfg/REC"
                                                   << "/w/x.cfg/REC.dat"
                                                   << "/w/x.cfg/REC.hdr";
}

// The paths needn't exist: siblingPath() is static and works on the text alone. Looking at the
// disk is the part of findSibling(), tested in siblingsInAnyCase().
void TestComtradeReader::siblingPaths()
{
    QFETCH(QString, cfg);
    QFETCH(QString, dat);
    QFETCH(QString, hdr);
    QCOMPARE(ComtradeReader::siblingPath(cfg, "dat"), dat);
    QCOMPARE(ComtradeReader::siblingPath(cfg, "hdr"), hdr);
}

// A carriage return left at the end of a line would show up in the type, in the date/time lines or
// in the last status of a sample, so these are the places checked.
void TestComtradeReader::crlfLineEnds()
{
    QByteArray cfg(GoodCfg);
    cfg.replace("\n", "\r\n");
    QByteArray dat(GoodDat);
    dat.replace("\n", "\r\n");
    ComtradeReader reader;
    QVERIFY(reader.parseCfgData(cfg));
    QCOMPARE(reader.config().dataFileType, QStringLiteral("ASCII"));
    QVERIFY(reader.config().datetime.isValid());
    QVERIFY(reader.parseDatData(dat));
    QCOMPARE(reader.samples().size(), 3);
    QCOMPARE(reader.samples().at(2).digitalValues, QVector<int> { 1 });
}

void TestComtradeReader::namesInAnyCodePage()
{
    // Any bytes for a name: UTF-8 comes back as written, anything else in a single-byte code page,
    // one character a byte and never a replacement character.
    QRandomGenerator random(4001);
    LogCapture log(false);
    for (int round = 0; round < 3000; ++round) {
        QByteArray name;
        const int length = 1 + int(random.bounded(12));
        // About half the names are valid UTF-8 made from random characters and the other half
        // random bytes, so both ways of decoding get a large share of the rounds.
        const bool utf8 = random.bounded(2) == 0;
        if (utf8) {
            QString text;
            for (int i = 0; i < length; ++i) {
                // Letters of the BMP and beyond, no surrogates, no commas or line ends.
                uint code = 0;
                do {
                    // Draws codes from 0x20 to 0x2001E. Surrogates are no characters of their own,
                    // a comma would split the line into more fields, and 0xFFFD is the sign for a
                    // failed decoding that the checks below look for, so these are drawn again.
                    code = 0x20 + random.bounded(0x1FFFF);
                } while ((code >= 0xD800 && code <= 0xDFFF) || code == ',' || code == 0xFFFD || code == 0x7F);
                text += QString::fromUcs4(&code, 1);
            }
            name = text.toUtf8();
        } else {
            for (int i = 0; i < length; ++i) {
                char c = 0;
                do {
                    // Gives the bytes 0x20 to 0xFF. Starting at 0x20 keeps out line ends, which
                    // would break the .cfg into other lines.
                    c = char(0x20 + random.bounded(0xE0));
                } while (c == ',' || c == 0x7F);
                name += c;
            }
        }
        ComtradeReader reader;
        QVERIFY(reader.parseCfgData(replaceLine(GoodCfg, 2, "1," + name + ",A,XX,A,0.001,0,0,-32768,32767")));
        const QString read = reader.config().analogChannels.at(0).name;
        const QByteArray shown = name.toHex(' ');
        QVERIFY2(!read.contains(QChar(0xFFFD)), shown.constData());
        // Decodes and encodes again to find out whether the bytes are UTF-8: malformed bytes turn
        // into replacement characters and don't come back the same. Random bytes can pass this as
        // well, plain ASCII for one, and must then be read as UTF-8 too.
        const QString asUtf8 = QString::fromUtf8(name);
        if (asUtf8.toUtf8() == name && !asUtf8.contains(QChar(0xFFFD)))
            QVERIFY2(read == asUtf8.trimmed(), shown.constData());
        else
            QVERIFY2(read.size() <= name.size(), shown.constData());
        // Names built as UTF-8 must come back whatever the branch above decided. The comparison
        // uses the trimmed text because the reader removes blanks at both ends of a name.
        QVERIFY(!utf8 || read == asUtf8.trimmed());
    }
}

void TestComtradeReader::longRecordingTakesMemoryByItsValues()
{
    // 150 MB of a few channels: the reader threw std::bad_alloc and ended the tool. Its values now
    // take memory as values do (here 16-bit integers and states that seldom change), and the read
    // never holds the file.
    QTemporaryDir dir;
    const QString datPath = dir.filePath("long.dat");
    const qint64 samples = writeLongDat(datPath, 150 * 1000 * 1000);
    // 150,000,000 bytes give more than 3,000,000 samples as long as a line takes less than 50
    // bytes on average. The check also catches the -1 of a failed write.
    QVERIFY(samples > 3000000);
    writeFile(dir.filePath("long.cfg"), longCfg(samples));
#ifdef Q_OS_LINUX
    // The peak is reset after the file has been written, and the starting size is taken after
    // that, so the work of making the test data isn't charged to the reader.
    const bool peakKnown = resetPeakMemory();
    const qint64 before = statusBytes("VmRSS:");
#endif
    ComtradeReader reader;
    LogCapture log(false);
    QVERIFY(reader.parse(dir.filePath("long.cfg"), datPath, dir.filePath("long.hdr")));
    QCOMPARE(qint64(reader.samples().size()), samples);
    // There is no long.hdr in the folder, and that alone brings no notice. An empty list therefore
    // also says that no line was dropped and no sample is missing.
    QCOMPARE(reader.notices(), QStringList());
    const qint64 asDoubles = reader.samples().bytesAsDoubles();
    QVERIFY2(reader.samples().bytes() < asDoubles / 2,
        qPrintable(QString("%1 bytes for %2 as doubles").arg(reader.samples().bytes()).arg(asDoubles)));
#ifdef Q_OS_LINUX
    // Where the system doesn't let the peak be reset or read, this check is left out and the size
    // of the stored samples above remains the measure.
    if (peakKnown && before > 0) {
        const qint64 peak = statusBytes("VmHWM:") - before;
        QVERIFY2(peak < asDoubles, qPrintable(QString("peak %1 bytes above the start").arg(peak)));
    }
#endif
    // The last sample is worked out again with the formulas of writeLongDat(), for k = samples -
    // 1. The values are the numbers of the .dat as written: the channel factor 0.01 is not applied
    // to them.
    const ComtradeSample last = reader.samples().at(int(samples - 1));
    QCOMPARE(last.index, int(samples));
    // With more than 3,000,000 samples the last stamp is at least 3,000,000,000, beyond the int
    // maximum of 2147483647, so times held as int would fail here.
    QCOMPARE(last.timestamp, double(samples - 1) * 1000);
    QCOMPARE(last.analogValues.at(0), double(int(20000 * std::sin((samples - 1) * 0.3))));
    QCOMPARE(last.analogValues.at(2), double(-int((samples - 1) % 20000)));
    QCOMPARE(last.digitalValues, (QVector<int> { int((samples - 1) / 1000 % 2), 1 }));
    // Sample 500 is the last one with the second status at 0. Together with the 1 in the last
    // sample this shows that a single change of state survives the compact storage.
    QCOMPARE(reader.samples().at(500).digitalValues.at(1), 0);
}

void TestComtradeReader::recordingBeyondTheMemoryIsRefused()
{
    // With less memory than the samples need (twice their values as doubles) the open is refused as
    // soon as that is clear, with the file's size in the message; nothing read stays.
    QTemporaryDir dir;
    const QString datPath = dir.filePath("long.dat");
    const qint64 samples = writeLongDat(datPath, 40 * 1000 * 1000);
    writeFile(dir.filePath("long.cfg"), longCfg(samples));
    ComtradeReader reader;
    // The limit is in bytes, 16 MiB, and the message gives it in MiB, while the file size appears
    // in units of a million bytes: 40,000,000 bytes are "40 MB".
    reader.setMemoryLimit(16 * 1024 * 1024);
    int blocks = 0;
    // The callback returns true at every call, so the read isn't cancelled from here and the
    // refusal must come from the limit. It is there to count the calls.
    reader.setProgress([&blocks](int) { return ++blocks > 0; });
    LogCapture log(false);
    QVERIFY(!reader.parse(dir.filePath("long.cfg"), datPath, dir.filePath("long.hdr")));
    QVERIFY2(reader.errorString().startsWith("long.dat (40 MB) is too large to open here: it holds about "),
        qPrintable(reader.errorString()));
    QVERIFY2(
        reader.errorString().contains("samples of 5 channels, which need about"), qPrintable(reader.errorString()));
    QVERIFY(reader.errorString().endsWith("; 16 MiB are available."));
    QVERIFY(reader.samples().isEmpty());
    // The number of progress calls tells how far the read went. The bound makes sure the refusal
    // comes during the read and not once everything has been taken in.
    QVERIFY(blocks < 19);
}

void TestComtradeReader::datShortenedWhileItIsRead()
{
    // Another program cuts the .dat while it is read: a mapping of the file ended the tool with a
    // bus error. What was read is shown, with a notice that the file changed.
    QTemporaryDir dir;
    const QString datPath = dir.filePath("cut.dat");
    const qint64 samples = writeLongDat(datPath, 10 * 1000 * 1000);
    writeFile(dir.filePath("cut.cfg"), longCfg(samples));
    ComtradeReader reader;
    bool cut = false;
    // Cutting the file from the progress callback puts the change in the middle of the read in
    // every run, with no second process or timing involved. The flag is set from the result of the
    // resize, so a failed cut is tried again at the next call.
    reader.setProgress([&](int) {
        if (!cut)
            cut = QFile::resize(datPath, 3 * 1000 * 1000);
        return true;
    });
    LogCapture log(false);
    QVERIFY(reader.parse(dir.filePath("cut.cfg"), datPath, dir.filePath("cut.hdr")));
    // Without this check a run in which the file was never cut would fail further down with a
    // misleading message.
    QVERIFY(cut);
    QVERIFY(reader.samples().size() > 0);
    QVERIFY(reader.samples().size() < samples);
    // Two things are reported in a fixed order: first that the file changed, last that samples are
    // missing against the count in the .cfg.
    QCOMPARE(reader.notices().value(0),
        QString("cut.dat changed while it was read (another program may be writing it); what was read is shown."));
    QVERIFY(reader.notices().last().contains("are missing."));
}

void TestComtradeReader::openCanBeCancelled()
{
    QTemporaryDir dir;
    const QString datPath = dir.filePath("r.dat");
    const qint64 samples = writeLongDat(datPath, 6 * 1000 * 1000);
    writeFile(dir.filePath("r.cfg"), longCfg(samples));
    ComtradeReader reader;
    QList<int> percents;
    // The first call returns true (1 < 2) and the second false (2 < 2 fails), which asks for the
    // cancel. The list must end with two entries: once the answer is false, the callback isn't
    // called again.
    reader.setProgress([&percents](int percent) {
        percents << percent;
        return percents.size() < 2;
    });
    LogCapture log(false);
    QVERIFY(!reader.parse(dir.filePath("r.cfg"), datPath, dir.filePath("r.hdr")));
    QVERIFY(reader.cancelled());
    QCOMPARE(reader.errorString(), QString("The open was cancelled."));
    QVERIFY(reader.samples().isEmpty());
    QCOMPARE(percents.size(), 2);
    // The percentages rise from call to call, and the second is still below 100, so the cancel
    // falls inside the read and not at its end.
    QVERIFY(percents.at(0) > 0 && percents.at(0) < percents.at(1) && percents.at(1) < 100);

    // The next read of the same reader is a whole one.
    reader.setProgress({});
    // The callback had to be removed first: its list already holds two entries, so it would cancel
    // again at the first call. parseDat() alone is enough here, because the configuration read
    // before the cancel is still in the reader.
    QVERIFY(reader.parseDat(datPath));
    QVERIFY(!reader.cancelled());
    QCOMPARE(qint64(reader.samples().size()), samples);
}

void TestComtradeReader::twentyThousandChannels()
{
    // 20,000 channels: read whole, and the log lists only the first channels of each kind.
    QByteArray cfg = "BIG,1\n20000,4000A,16000D\n";
    for (int c = 1; c <= 4000; ++c)
        cfg += QByteArray::number(c) + ",I" + QByteArray::number(c) + ",A,XX,A,0.01,0,0,-32768,32767\n";
    for (int d = 1; d <= 16000; ++d)
        cfg += QByteArray::number(4000 + d) + ",S" + QByteArray::number(d) + ",0\n";
    cfg += "50\n1\n1000,100\n03/05/24,09:08:00.015000\n03/05/24,09:07:59.975000\nASCII\n";
    QByteArray dat;
    // Analog values lie between -1000 and 999. Status channel d turns from 0 to 1 at sample d %
    // 100 and stays there, so the changes are spread over the whole recording.
    for (int k = 0; k < 100; ++k) {
        dat += QByteArray::number(k + 1) + ',' + QByteArray::number(k * 1000);
        for (int c = 0; c < 4000; ++c)
            dat += ',' + QByteArray::number((c * 7 + k * 13) % 2000 - 1000);
        for (int d = 0; d < 16000; ++d)
            dat += (k >= d % 100) ? ",1" : ",0";
        dat += '\n';
    }
    ComtradeReader reader;
    LogCapture log(false);
    QVERIFY(reader.parseCfgData(cfg));
    QVERIFY(reader.parseDatData(dat));
    QCOMPARE(reader.samples().size(), 100);
    QCOMPARE(reader.samples().analogCount(), 4000);
    QCOMPARE(reader.samples().digitalCount(), 16000);
    // The last analog channel at the last sample: 3999 * 7 + 99 * 13 is 29280, modulo 2000 that is
    // 1280, less 1000 gives 280. The last status channel, 15999, changes at sample 99, so it is 0
    // at 98 and 1 at 99. An offset between analog and status columns would show in these.
    QCOMPARE(reader.samples().analog(3999).at(99), double((3999 * 7 + 99 * 13) % 2000 - 1000));
    QCOMPARE(reader.samples().digital(15999).at(98), 0.0);
    QCOMPARE(reader.samples().digital(15999).at(99), 1.0);
    QCOMPARE(reader.notices(), QStringList());
    int logged = 0;
    for (const QString& line : log.lines())
        logged += line.size();
    // Bounds the total length of the log, since a line for each of the 20,000 channels would flood
    // it. "15980 more" below means that 20 of the 16,000 status channels are listed.
    QVERIFY2(logged < 8000, qPrintable(QString::number(logged)));
    QVERIFY(log.contains("15980 more"));
}

void TestComtradeReader::overlongLines()
{
    // A 20 MB "ComtradeAlgorithm=" line took the window half a minute and went to the log whole.
    // Lines beyond 64 KiB are cut with a notice, the read stops at 16 MiB, and the log holds only
    // the beginning of a line.
    QTemporaryDir dir;
    const QString hdrPath = dir.filePath("r.hdr");
    {
        // The block closes the file before the reader opens it, so that everything written is on
        // disk. The long line has 20 MiB, more than the 16 MiB that are read, so the section
        // written after it is never reached in this first case.
        QFile hdr(hdrPath);
        QVERIFY(hdr.open(QIODevice::WriteOnly));
        hdr.write("[DFR]\nComtradeAlgorithm=");
        const QByteArray block(1024 * 1024, 'x');
        for (int i = 0; i < 20; ++i)
            hdr.write(block);
        hdr.write("\n[DCParameter]\nDC1=1,2,3\n");
    }
    ComtradeReader reader;
    LogCapture log(false);
    QVERIFY(reader.parseHdr(hdrPath));
    // The limit of 65536 bytes holds for the whole line, including the 18 characters up to the
    // equals sign, so 65518 are left for the value.
    QCOMPARE(
        reader.config().comtradeAlgorithm.size(), ComtradeReader::MaxLineBytes - int(qstrlen("ComtradeAlgorithm=")));
    QCOMPARE(reader.notices(),
        (QStringList { "r.hdr: 1 lines are longer than 64 KiB and were cut (the first is line 2).",
            "r.hdr is larger than 16 MiB; only its beginning was read." }));
    int logged = 0;
    for (const QString& line : log.lines())
        logged += line.size();
    QVERIFY2(logged < 2000, qPrintable(QString::number(logged)));

    // A cut line in a .hdr that is read whole: the lines after it are read.
    QByteArray shorter = "[DFR]\nComtradeAlgorithm=" + QByteArray(100000, 'y') + "\n[DCParameter]\nDC1=1,2,3\n";
    ComtradeReader whole;
    whole.parseHdrData(shorter);
    // The cut must drop the rest of the long line up to its end. If the rest were taken for new
    // lines, or the read stopped there, DC1 would be missing or further notices would appear.
    QCOMPARE(whole.config().dcParameters.keys(), QStringList { "DC1" });
    QCOMPARE(whole.notices().size(), 1);

    // In a .cfg: a station name of 100,000 characters is cut with a notice; a channel line cut so
    // refuses the file. Neither the log nor a message shows more than the beginning of a line.
    log.clear();
    ComtradeReader withLongName;
    QVERIFY(withLongName.parseCfgData(replaceLine(GoodCfg, 0, "T2" + QByteArray(100000, 'n') + ",1")));
    // The comma and the revision after the name lie beyond the cut, so the entire cut line becomes
    // the station name, at exactly the limit.
    QCOMPARE(withLongName.config().recordingDevice.size(), ComtradeReader::MaxLineBytes);
    QCOMPARE(withLongName.notices(),
        QStringList { "The configuration file: 1 lines are longer than 64 KiB and were cut (the first is line 1)." });
    QByteArray cfg(GoodCfg);
    // Here the fields after the name are lost with the cut. What is left of the channel line has
    // two fields, fewer than the seven it needs, so the file is refused and not read with a factor
    // that isn't there.
    cfg.replace("1,Ia,A,", "1,Ia" + QByteArray(100000, 'n') + ",A,");
    ComtradeReader withLongChannel;
    QVERIFY(!withLongChannel.parseCfgData(cfg));
    QVERIFY2(withLongChannel.errorString().size() < 200, qPrintable(withLongChannel.errorString()));
    QVERIFY(withLongChannel.errorString().endsWith("(65536 characters)"));
    logged = 0;
    for (const QString& line : log.lines())
        logged += line.size();
    QVERIFY2(logged < 4000, qPrintable(QString::number(logged)));

    // In a .dat, a line longer than any sample line is left out; the lines around it are read.
    ComtradeReader dat;
    QVERIFY(dat.parseCfgData(GoodCfg));
    // The middle line is 3 MiB of digits without a comma. The samples on both sides must survive,
    // the first from before the long line and the second from after it.
    QVERIFY(dat.parseDatData("1,0,1,2,0\n" + QByteArray(3 * 1024 * 1024, '7') + "\n2,833,3,4,1\n"));
    QCOMPARE(dat.samples().size(), 2);
    // Only the first notice is compared: GoodCfg announces three samples and two are read, so a
    // notice about the missing one is due as well.
    QCOMPARE(dat.notices().value(0), QString("The data file: 1 lines are not samples and were left out."));
}

void TestComtradeReader::siblingsInAnyCase()
{
    // Many recorders write upper-case names: the .dat and .hdr beside a .cfg are found whatever the
    // case of their suffix, the name in the case of the .cfg's suffix first.
    QTemporaryDir dir;
    writeFile(dir.filePath("REC.CFG"), GoodCfg);
    writeFile(dir.filePath("REC.DAT"), GoodDat);
    writeFile(dir.filePath("REC.HDR"), "[DFR]\nComtradeAlgorithm=DCFiltering\n");
    QCOMPARE(ComtradeReader::findSibling(dir.filePath("REC.CFG"), "dat"), dir.filePath("REC.DAT"));
    ComtradeReader reader;
    QVERIFY(reader.parse(dir.filePath("REC.CFG"), ComtradeReader::findSibling(dir.filePath("REC.CFG"), "dat"),
        ComtradeReader::findSibling(dir.filePath("REC.CFG"), "hdr")));
    QCOMPARE(reader.samples().size(), 3);
    QCOMPARE(reader.config().comtradeAlgorithm, QString("DCFiltering"));

    // REC.dat is now written next to REC.DAT, two files where the file system tells case apart.
    // The suffix of the path passed in decides between them: ".CFG" leads to REC.DAT and ".cfg" to
    // REC.dat, although no REC.cfg was written.
    writeFile(dir.filePath("REC.dat"), GoodDat);
    QCOMPARE(ComtradeReader::findSibling(dir.filePath("REC.CFG"), "dat"), dir.filePath("REC.DAT"));
    QCOMPARE(ComtradeReader::findSibling(dir.filePath("REC.cfg"), "dat"), dir.filePath("REC.dat"));
    writeFile(dir.filePath("mixed.cfg"), GoodCfg);
    writeFile(dir.filePath("mixed.DaT"), GoodDat);
    // Neither mixed.dat nor mixed.DAT was written, so this one is found by comparing the suffix
    // without regard to case.
    QCOMPARE(ComtradeReader::findSibling(dir.filePath("mixed.cfg"), "dat"), dir.filePath("mixed.DaT"));
    // Nothing there: the plain name, for the message.
    QCOMPARE(ComtradeReader::findSibling(dir.filePath("none.CFG"), "hdr"), dir.filePath("none.hdr"));
    // Another base name in another case is not the sibling.
    writeFile(dir.filePath("OTHER.CFG"), GoodCfg);
    writeFile(dir.filePath("other2.dat"), GoodDat);
    // The base name is compared exactly, so other2.dat is no match for OTHER. As nothing fits, the
    // result is the plain name with the suffix as given, and a caller must not take a returned
    // path as proof that the file exists.
    QCOMPARE(ComtradeReader::findSibling(dir.filePath("OTHER.CFG"), "dat"), dir.filePath("OTHER.dat"));
}

// Both names of a row go into one file, because the choice of code page is made for the file and
// not for each name. In the Latin-1 row the literal is split before the "e", as "\xdfe" would be
// read as a single, longer hexadecimal escape.
void TestComtradeReader::namesInTheirCodePage_data()
{
    // The bytes of two analog names as a recorder writes them, and the names read.
    QTest::addColumn<QByteArray>("first");
    QTest::addColumn<QByteArray>("second");
    QTest::addColumn<QStringList>("names");
    QTextCodec* gbk = QTextCodec::codecForName("GBK");
    QTextCodec* cp1251 = QTextCodec::codecForName("windows-1251");
    // Either codec can be absent from a Qt build, and codecForName() then returns null, so this
    // has to be checked before the rows below use the pointers.
    QVERIFY(gbk && cp1251);
    const QStringList chinese { QString::fromUtf8("纵联差动保护"), QString::fromUtf8("220kV母线_Ua") };
    QTest::newRow("GBK") << gbk->fromUnicode(chinese.at(0)) << gbk->fromUnicode(chinese.at(1)) << chinese;
    const QStringList russian { QString::fromUtf8("Напряжение фазы A"), QString::fromUtf8("Ток 3I0") };
    QTest::newRow("Windows-1251") << cp1251->fromUnicode(russian.at(0)) << cp1251->fromUnicode(russian.at(1))
                                  << russian;
    // Accented letters before ASCII letters are GBK's rarer characters: no Chinese name, so Latin-1.
    QTest::newRow("Latin-1") << QByteArray("Str\xf6m L1")
                             << QByteArray("Gr\xf6\xdf"
                                           "e")
                             << QStringList { QString::fromUtf8("Ström L1"), QString::fromUtf8("Größe") };
    // One name that is no GB18030 (0x80 leads nothing) leaves the file to its single-byte code page.
    QTest::newRow("GBK beside a byte GB18030 lacks")
        << gbk->fromUnicode(chinese.at(0)) << QByteArray("U\x80")
        << QStringList { QString::fromLatin1(gbk->fromUnicode(chinese.at(0))), QString::fromUtf8("U\u0080") };
    // A file holds one code page: GBK that happens to be UTF-8 as well is GBK beside other GBK.
    QTest::newRow("GBK that is UTF-8 too") << QByteArray("\xd8\xba\xd0\xba") << gbk->fromUnicode(chinese.at(1))
                                           << QStringList { QString::fromUtf8("睾泻"), chinese.at(1) };
    QTest::newRow("UTF-8") << chinese.at(0).toUtf8() << chinese.at(1).toUtf8() << chinese;
}

void TestComtradeReader::namesInTheirCodePage()
{
    QFETCH(QByteArray, first);
    QFETCH(QByteArray, second);
    QFETCH(QStringList, names);
    // The second replacement works on the result of the first, and the number of lines stays the
    // same, so the line numbers of GoodCfg still hold.
    QByteArray cfg = replaceLine(GoodCfg, 2, "1," + first + ",A,XX,A,0.001,0,0,-32768,32767");
    cfg = replaceLine(cfg, 3, "2," + second + ",A,XX,V,1,0,0,-32768,32767");
    ComtradeReader reader;
    QVERIFY(reader.parseCfgData(cfg));
    QCOMPARE(reader.config().analogChannels.at(0).name, names.at(0));
    QCOMPARE(reader.config().analogChannels.at(1).name, names.at(1));
}

void TestComtradeReader::chineseNamesReadBack()
{
    // Any name of common Chinese characters (two or more in a row), digits, ASCII letters and '_'
    // that a Chinese recorder writes in GBK reads back as written, whatever the other name holds.
    QTextCodec* gbk = QTextCodec::codecForName("GBK");
    QVERIFY(gbk);
    QRandomGenerator random(5101);
    const QByteArray ascii = "0123456789ABCUIabcuik_ ";
    // Gives one random character by drawing its two GBK bytes and decoding them. Drawing bytes and
    // not Unicode values ensures that the character can be written back in GBK.
    const auto hanzi = [&] {
        // The GB2312 area of common characters; its last row ends at 0xD7F9.
        for (;;) {
            const char pair[2] = { char(0xB0 + random.bounded(0xF8 - 0xB0)), char(0xA1 + random.bounded(0xFF - 0xA1)) };
            // The last row with the lead byte 0xD7 is shorter than the others: its trail bytes
            // from 0xFA to 0xFE are left out, and a new pair is drawn.
            if (uchar(pair[0]) == 0xD7 && uchar(pair[1]) > 0xF9)
                continue;
            return gbk->toUnicode(pair, 2);
        }
    };
    for (int round = 0; round < 2000; ++round) {
        QString names[2];
        for (QString& name : names) {
            // Each name opens with two Chinese characters side by side, the condition under which
            // the reader is expected to recognise GBK. Up to seven more characters follow, Chinese
            // or ASCII with equal chance.
            name = hanzi() + hanzi();
            for (int i = int(random.bounded(8)); i > 0; --i)
                name = random.bounded(2) ? name + hanzi() : name + QChar(ascii.at(int(random.bounded(ascii.size()))));
            // The ASCII set contains a blank, which may end up last. The reader trims names, so an
            // untrimmed expectation would fail for that reason alone.
            name = name.trimmed();
        }
        QByteArray cfg = replaceLine(GoodCfg, 2, "1," + gbk->fromUnicode(names[0]) + ",A,XX,A,0.001,0,0,-32768,32767");
        cfg = replaceLine(cfg, 3, "2," + gbk->fromUnicode(names[1]) + ",A,XX,V,1,0,0,-32768,32767");
        ComtradeReader reader;
        QVERIFY(reader.parseCfgData(cfg));
        // The message gives the round and the GBK bytes in hexadecimal, so a failing name can be
        // turned into a fixed row without running the random rounds again.
        for (int i = 0; i < 2; ++i)
            QVERIFY2(reader.config().analogChannels.at(i).name == names[i],
                qPrintable(QStringLiteral("round %1: %2 read as %3")
                               .arg(round)
                               .arg(QString::fromLatin1(gbk->fromUnicode(names[i]).toHex(' ')),
                                   reader.config().analogChannels.at(i).name)));
    }
}

// The second date/time line means different things depending on the writer: the first sample in
// recordings of this tool, the trigger in others. The rows fix how the two are told apart and what
// happens where a line gives nothing usable.
void TestComtradeReader::timeAxisStart_data()
{
    // The sampling line, the two date/time lines and the .hdr; where the time axis starts and the
    // trigger on it (us, -1 for no mark).
    QTest::addColumn<QByteArray>("sampling");
    QTest::addColumn<QByteArray>("first");
    QTest::addColumn<QByteArray>("second");
    QTest::addColumn<QByteArray>("hdr");
    QTest::addColumn<QString>("start");
    QTest::addColumn<qint64>("trigger");
    const QByteArray own = "[DFR]\nComtradeAlgorithm=DFT\n";
    // This tool: interval in microseconds (stamps 833 apart), or its .hdr; the first sample at the
    // second line, which its writer sets 40 ms before the first.
    QTest::newRow("own, interval") << QByteArray("833,3") << QByteArray("3/05/24,9:08:00.015000")
                                   << QByteArray("3/05/24,9:3:7.012000") << QByteArray() << "09:03:07.012000"
                                   << qint64(-1);
    // The sampling line holds a rate here: 1200 a second is about 833 microseconds, which agrees
    // with the stamps in GoodDat. That alone would look like another writer's file, so it is the
    // .hdr that makes the second line the start.
    QTest::newRow("own .hdr, rate") << QByteArray("1200,3") << QByteArray("05/03/2024,09:03:07.100000")
                                    << QByteArray("05/03/2024,09:03:07.200000") << own << "09:03:07.200000"
                                    << qint64(-1);
    // Others: the first sample at the first line, the trigger 3.25 ms later.
    QTest::newRow("other, 3.25 ms") << QByteArray("1200,3") << QByteArray("05/03/2024,09:03:07.100500")
                                    << QByteArray("05/03/2024,09:03:07.103750") << QByteArray("free text\n")
                                    << "09:03:07.100500" << qint64(3250);
    // The dates must be part of the difference: 100000 us are left until midnight and 47500
    // follow, together 147500. From the times of day alone the trigger would come out before the
    // start.
    QTest::newRow("other, over midnight")
        << QByteArray("1200,3") << QByteArray("31/12/2013,23:59:59.900000") << QByteArray("01/01/2014,00:00:00.047500")
        << QByteArray() << "23:59:59.900000" << qint64(147500);
    // A trigger before the first sample, or a first line that does not read: no mark.
    QTest::newRow("trigger before") << QByteArray("1200,3") << QByteArray("05/03/2024,09:03:07.200000")
                                    << QByteArray("05/03/2024,09:03:07.100000") << QByteArray() << "09:03:07.200000"
                                    << qint64(-1);
    // The first line has no date and doesn't read as a time stamp, so the axis starts at the
    // second line, and there is no distance to give for a trigger.
    QTest::newRow("first line unread") << QByteArray("1200,3") << QByteArray("09:03:07")
                                       << QByteArray("05/03/2024,09:03:07.100000") << QByteArray() << "09:03:07.100000"
                                       << qint64(-1);
}

void TestComtradeReader::timeAxisStart()
{
    QFETCH(QByteArray, sampling);
    QFETCH(QByteArray, first);
    QFETCH(QByteArray, second);
    QFETCH(QByteArray, hdr);
    QFETCH(QString, start);
    QFETCH(qint64, trigger);
    const QByteArray cfg = replaceLine(replaceLine(replaceLine(GoodCfg, 7, sampling), 8, first), 9, second);
    ComtradeReader reader;
    LogCapture log(false);
    QVERIFY(reader.parseCfgData(cfg));
    // The .dat and then the .hdr are read before the start is asked for, since what tells the
    // writers apart is spread over the files.
    QVERIFY(reader.parseDatData(GoodDat));
    reader.parseHdrData(hdr);
    const ComtradeConfig& config = reader.config();
    // A QDateTime holds whole milliseconds, so the microseconds below them come from a call of
    // their own and are padded to three digits. For .100500 that is "100" followed by "500", and
    // for .012000 it is "012" followed by "000".
    QCOMPARE(config.axisStart().toString("hh:mm:ss.zzz")
            + QString::number(config.axisStartMicroseconds()).rightJustified(3, '0'),
        start);
    QCOMPARE(config.triggerOnAxis(), trigger);
}

// The main function without a GUI is enough, so the tests also run where there is no display. The
// .moc file has to be included because the class with Q_OBJECT is declared in a source file and
// not in a header.
QTEST_GUILESS_MAIN(TestComtradeReader)
#include "tst_comtradereader.moc"
