#include "comtrade/core/comtradereader.h"

#include "support/logcapture.h"

#include <QRandomGenerator>
#include <QtTest>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace {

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

const char* const GoodDat = "1         ,0         ,10        ,-3        ,0         \n"
                            "2         ,833       ,-12       ,40        ,0         \n"
                            "3         ,1666      ,7         ,0         ,1         \n";

QByteArray replaceLine(const QByteArray& text, int line, const QByteArray& with)
{
    QList<QByteArray> lines = text.split('\n');
    lines[line] = with;
    return lines.join('\n');
}

void writeFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

} // namespace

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
    void hdr_data();
    void hdr();
    void dcParameterLines_data();
    void dcParameterLines();
    void files();
    void siblingPaths_data();
    void siblingPaths();
    void crlfLineEnds();
};

void TestComtradeReader::channelCounts_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("analog");
    QTest::addColumn<int>("digital");
    QTest::newRow("12,8A,4D") << QByteArray("12,8A,4D") << true << 8 << 4;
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
    QTest::newRow("analog count beyond int") << QByteArray("12,99999999999A,1D") << false << 0 << 0;
}

void TestComtradeReader::channelCounts()
{
    QFETCH(QByteArray, line);
    QFETCH(bool, ok);
    QFETCH(int, analog);
    QFETCH(int, digital);
    QByteArray cfg = "T2,1\n" + line + "\n";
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
    QTest::newRow("four-digit year") << "1/05/2024,09:03:07.500000" << QDateTime();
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
        QCOMPARE(parsed.timeSpec(), Qt::UTC);
    }
}

void TestComtradeReader::fileTypes_data()
{
    QTest::addColumn<QByteArray>("typeLine");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("type");
    QTest::newRow("ASCII") << QByteArray(" ASCII ") << true << "ASCII";
    QTest::newRow("lower case is no type") << QByteArray("ascii") << true << "";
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
    QCOMPARE(reader.config().dataFileType, type);
    if (!ok)
        QVERIFY(reader.errorString().contains(type));
}

void TestComtradeReader::datLines_data()
{
    QTest::addColumn<QByteArray>("dat");
    QTest::addColumn<int>("samples");
    QTest::addColumn<QString>("warning");
    QTest::newRow("good") << QByteArray(GoodDat) << 3 << "";
    QTest::newRow("extra fields ignored") << QByteArray("1,0,1,2,0,9,9\n") << 1 << "";
    QTest::newRow("one field short") << QByteArray("1,0,1,2\n") << 0 << "Incomplete sample data line:";
    QTest::newRow("one field") << QByteArray("1\n") << 0 << "Invalid line(discarded):";
    QTest::newRow("empty line") << QByteArray("\n1,0,1,2,0\n") << 1 << "Invalid line(discarded):";
    QTest::newRow("empty file") << QByteArray() << 0 << "";
    QTest::newRow("no final line end") << QByteArray("1,0,1,2,0") << 1 << "";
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
    QVERIFY(reader.parseDatData(dat.left(dat.lastIndexOf(',') - 5)));
    QCOMPARE(reader.samples().size(), 2);
    QCOMPARE(reader.missingSampleCount(), 1);
    QVERIFY(reader.warningString().contains(QStringLiteral("1 are missing")));
    QCOMPARE(reader.notices(),
        (QStringList { "The data file: 1 lines are not samples and were left out.",
            "The data file: only 2 of the 3 samples the configuration file announces are there; 1 are missing." }));

    // Non-numeric fields read as 0; a number beyond int reads as 0 too.
    QVERIFY(reader.parseDatData("x,y,ab,1.5,99999999999\n"));
    QCOMPARE(reader.samples().at(0).index, 0);
    QCOMPARE(reader.samples().at(0).timestamp, 0.0);
    QCOMPARE(reader.samples().at(0).analogValues, (QVector<double> { 0.0, 1.5 }));
    QCOMPARE(reader.samples().at(0).digitalValues, QVector<int> { 0 });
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
    QTest::newRow("70,000,000 line ends") << QByteArray(
        70000000, '\n') << 0 << QStringList { "70000000 lines are not samples", "only 0 of the 3 samples" };
    QByteArray junk(10 * 1024 * 1024, Qt::Uninitialized);
    QRandomGenerator random(22);
    for (char& c : junk)
        c = char(random.bounded(256));
    QTest::newRow("10 MB of junk") << junk << -1
                                   << QStringList { "lines are not samples and were left out.",
                                          "values are not numbers and are shown as 0." };
    QTest::newRow("nan and inf") << QByteArray("1,0,nan,2,0\n2,833,inf,1e999,0\n3,1666,7,-NaN,1\n") << 3
                                 << QStringList { "The data file: 4 values are not numbers and are shown as 0." };
    QTest::newRow("not numbers") << QByteArray("x,y,ab,1.5,99999999999\n") << 1
                                 << QStringList { "The data file: 4 values are not numbers",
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
    QCOMPARE(shown.size(), notices.size());
    for (int i = 0; i < notices.size(); ++i)
        QVERIFY2(shown.at(i).contains(notices.at(i)), qPrintable(shown.at(i)));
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
    for (const QString& dat : { fifo, QString("/dev/zero"), link, dir.path() }) {
        ComtradeReader reader;
        QVERIFY(!reader.parse(cfg, dat, dir.filePath("r.hdr")));
        QCOMPARE(reader.errorString(),
            QString("%1 is not an ordinary file (it may be a device or a pipe) and cannot be read.").arg(dat));
        QVERIFY(reader.samples().isEmpty());
    }
    ComtradeReader reader;
    QVERIFY(!reader.parseCfg(fifo));
    QVERIFY(reader.errorString().contains("not an ordinary file"));

    // A .hdr that is not a file is left out with a notice; the recording opens.
    writeFile(dir.filePath("r.dat"), GoodDat);
    ComtradeReader withPipeHdr;
    QVERIFY(withPipeHdr.parse(cfg, dir.filePath("r.dat"), fifo));
    QCOMPARE(withPipeHdr.samples().size(), 3);
    QCOMPARE(withPipeHdr.notices(),
        QStringList { "p.dat: not an ordinary file, so it was not read; the recording is shown with the algorithm "
                      "DFT and without DC parameters." });
#else
    QSKIP("pipes and devices are Unix files");
#endif
}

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
    if (keys.contains("DC2 ")) {
        const DCParameter p = reader.config().dcParameters.value("DC2 ");
        QCOMPARE(p.selector, -1.5);
        QCOMPARE(p.level, 0.0);
        QCOMPARE(p.multiplier, 4.0);
        QCOMPARE(reader.config().dcParameters.value("DC3").selector, 1e-5);
        QCOMPARE(reader.config().dcParameters.value("Uz6").level, 200.0);
    }
}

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
        for (const QByteArray& bad : { good.left(12), replaceLine(good, 1, "2000000000,1999999999A,1D") }) {
            ComtradeReader reader;
            QVERIFY(!reader.parseCfgData(bad));
            QVERIFY(reader.errorString().contains("announces"));
        }
        // One analog line more than there are: the status line is read as an analog line and refused.
        ComtradeReader shifted;
        QVERIFY(!shifted.parseCfgData(replaceLine(good, 1, "5,4A,1D")));
        QVERIFY(!shifted.errorString().isEmpty());
        // Cut after the channel lines: read as far as it goes, with no time and no type.
        ComtradeReader reader;
        LogCapture log;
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
    QTest::newRow(".cfg inside the name") << "/w/x.cfg/T.cfg2@[1]@t.cfg"
                                          << "/w/x.cfg/T.cfg2@[1]@t.dat"
                                          << "/w/x.cfg/T.cfg2@[1]@t.hdr";
    QTest::newRow("no suffix") << "/w/REC"
                               << "/w/REC.dat"
                               << "/w/REC.hdr";
    QTest::newRow("no suffix, folder named x.cfg") << "/w/x.cfg/REC"
                                                   << "/w/x.cfg/REC.dat"
                                                   << "/w/x.cfg/REC.hdr";
}

void TestComtradeReader::siblingPaths()
{
    QFETCH(QString, cfg);
    QFETCH(QString, dat);
    QFETCH(QString, hdr);
    QCOMPARE(ComtradeReader::siblingPath(cfg, "dat"), dat);
    QCOMPARE(ComtradeReader::siblingPath(cfg, "hdr"), hdr);
}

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

QTEST_GUILESS_MAIN(TestComtradeReader)
#include "tst_comtradereader.moc"
