#include "comtrade/core/comtradereader.h"
#include "comtrade/core/comtradewriter.h"

#include <QtTest>

namespace {

FaultRecordData twoAnalogOneStatus()
{
    FaultRecordData data;
    data.deviceModel = QStringLiteral("T2");
    data.algorithmFlags = 5;
    data.fan = 7;
    data.faultTime = QDateTime(QDate(2024, 3, 5), QTime(9, 7, 59, 975));
    data.hour = 9;
    data.minute = 3;
    data.msecond = 7012;
    data.interval = 833;
    data.analogChannelNames = QStringList { QStringLiteral("Ia"), QStringLiteral("UA") };
    data.analogChannelFactors = QList<float> { 0.001f, 1.5e-05f };
    data.analogChannelValues = QList<QStringList> { { "10", "-12", "7" }, { "-3", "40", "0" } };
    data.digitalChannelNames = QStringList { QStringLiteral("Trip") };
    data.digitalChannelOriginalValues = QStringList { QStringLiteral("1") };
    return data;
}

QStringList lines(const QString& text);

// The .dat lines as a reader decodes the written bytes.
QStringList datLines(const FaultRecordData& data)
{
    return lines(QString::fromLocal8Bit(generateDat(data)));
}

// One status channel's field of every line, without its padding.
QStringList statusColumn(const QStringList& dat, int column)
{
    QStringList fields;
    for (const QString& line : dat)
        fields << line.split(QLatin1Char(',')).value(column).trimmed();
    return fields;
}

QStringList lines(const QString& text)
{
    QStringList result = text.split(QLatin1Char('\n'));
    if (result.last().isEmpty())
        result.removeLast();
    return result;
}

} // namespace

class TestComtradeWriter : public QObject
{
    Q_OBJECT

private slots:
    void cfgLines();
    void cfgFields_data();
    void cfgFields();
    void lineFrequency_data();
    void lineFrequency();
    void datLine();
    void datTextsOutsideAsciiAndLongTexts();
    void datStatusChanges();
    void datWithMismatchedNames();
    void datLongRecording();
    void hdr_data();
    void hdr();
    void normalizePhase_data();
    void normalizePhase();
    void roundTrip_data();
    void roundTrip();
    void failedWritesLeaveNothing();
};

void TestComtradeWriter::cfgLines()
{
    const QStringList cfg = lines(generateCfg(twoAnalogOneStatus()));
    const QStringList expected {
        "T2,1",
        "3,2A,1D",
        "1,Ia,A,XX,A,0.001,0,0,-32768,32767",
        "2,UA,A,XX,V,1.5e-05,0,0,-32768,32767",
        "3,Trip,0",
        "50",
        "1",
        "833,3",
        "03/05/24,09:08:00.015000",
        "03/05/24,09:03:07.012000",
        "ASCII",
    };
    QCOMPARE(cfg, expected);
}

void TestComtradeWriter::cfgFields_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("line");
    QTest::newRow("current") << "Ia"
                             << "1,Ia,A,XX,A,1,0,0,-32768,32767";
    QTest::newRow("voltage") << "UA"
                             << "1,UA,A,XX,V,1,0,0,-32768,32767";
    QTest::newRow("DC has no unit") << "DC1"
                                    << "1,DC1,C,XX,,1,0,0,-32768,32767";
    QTest::newRow("an i anywhere means A") << "Uline"
                                           << "1,Uline,,XX,A,1,0,0,-32768,32767";
    QTest::newRow("comma and line ends replaced") << "I,a\r\nb"
                                                  << "1,I a  b,A,XX,A,1,0,0,-32768,32767";
}

void TestComtradeWriter::cfgFields()
{
    QFETCH(QString, name);
    QFETCH(QString, line);
    FaultRecordData data;
    data.analogChannelNames = QStringList { name };
    data.analogChannelFactors = QList<float> { 1.0f };
    data.analogChannelValues = QList<QStringList> { { "1" } };
    QCOMPARE(lines(generateCfg(data)).value(2), line);
    QCOMPARE(lines(generateCfg(data)).value(1), QStringLiteral("1,1A,0D"));
}

void TestComtradeWriter::lineFrequency_data()
{
    QTest::addColumn<int>("interval");
    QTest::addColumn<QString>("frequency");
    QTest::newRow("1389") << 1389 << "60";
    QTest::newRow("1388") << 1388 << "50";
    QTest::newRow("1390") << 1390 << "50";
    QTest::newRow("1667") << 1667 << "50";
    QTest::newRow("1000") << 1000 << "50";
}

void TestComtradeWriter::lineFrequency()
{
    QFETCH(int, interval);
    QFETCH(QString, frequency);
    FaultRecordData data = twoAnalogOneStatus();
    data.interval = ushort(interval);
    const QStringList cfg = lines(generateCfg(data));
    QCOMPARE(cfg.value(5), frequency);
    QCOMPARE(cfg.value(7), QStringLiteral("%1,3").arg(interval));
}

void TestComtradeWriter::datLine()
{
    const QStringList dat = datLines(twoAnalogOneStatus());
    QCOMPARE(dat.size(), 3);
    QCOMPARE(dat.at(1), QStringLiteral("2         ,833       ,-12       ,40        ,0         "));
    QCOMPARE(dat.at(0), QStringLiteral("1         ,0         ,10        ,-3        ,0         "));
    QCOMPARE(generateDat(twoAnalogOneStatus()),
        QByteArray("1         ,0         ,10        ,-3        ,0         \n"
                   "2         ,833       ,-12       ,40        ,0         \n"
                   "3         ,1666      ,7         ,0         ,0         \n"));
}

void TestComtradeWriter::datTextsOutsideAsciiAndLongTexts()
{
    // A text longer than a field keeps its length; a value text that is not ASCII (built the slow way)
    // is padded by its characters and written in the files' encoding.
    FaultRecordData data = twoAnalogOneStatus();
    data.digitalChannelIds = QStringList { "1" };
    data.digitalChannelWaveIds = QStringList { "1" };
    data.digitalChannelNewStates = QStringList { "2" };
    data.analogChannelValues[1][2] = QStringLiteral("12345678901234");
    QVERIFY(generateDat(data).contains(",12345678901234,"));
    data.analogChannelValues[0][1] = QString::fromUtf8("\xC2\xB5"
                                                       "5");
    const QStringList dat = datLines(data);
    QCOMPARE(dat.at(1),
        QString::fromUtf8("2         ,833       ,\xC2\xB5"
                          "5        ,40        ,1         "));
    QCOMPARE(dat.at(2), QStringLiteral("3         ,1666      ,7         ,12345678901234,1         "));
    QCOMPARE(statusColumn(dat, 4), (QStringList { "0", "1", "1" }));
    QCOMPARE(generateDat(data), encodeText(dat.join(QLatin1Char('\n')) + QLatin1Char('\n')));
}

void TestComtradeWriter::datStatusChanges()
{
    FaultRecordData data;
    data.analogChannelNames = QStringList { QStringLiteral("Ia") };
    data.analogChannelValues = QList<QStringList> { QStringList() };
    for (int j = 0; j < 12; ++j)
        data.analogChannelValues[0].append(QString::number(j));
    data.digitalChannelNames = QStringList { QStringLiteral("S1"), QStringLiteral("S2") };
    data.digitalChannelOriginalValues = QStringList { QStringLiteral("1"), QStringLiteral("2") };
    // channel 1: position 10 state 2 before position 5 state 3 in the lists; ignored: position 12
    // (= N), channel 0, channel 3 (= D + 1). Channel 2: two changes at one position, the larger last.
    data.digitalChannelIds = QStringList { "1", "1", "1", "0", "3", "2", "2" };
    data.digitalChannelWaveIds = QStringList { "10", "5", "12", "0", "0", "4", "4" };
    data.digitalChannelNewStates = QStringList { "2", "3", "1", "1", "1", "1", "0" };
    // A status field is the state minus 1.
    const QStringList dat = datLines(data);
    QCOMPARE(statusColumn(dat, 3), (QStringList { "0", "0", "0", "0", "0", "2", "2", "2", "2", "2", "1", "1" }));
    QCOMPARE(statusColumn(dat, 4), (QStringList { "1", "1", "1", "1", "0", "0", "0", "0", "0", "0", "0", "0" }));
}

void TestComtradeWriter::datWithMismatchedNames()
{
    FaultRecordData data = twoAnalogOneStatus();
    data.digitalChannelNames.append(QStringLiteral("Close"));
    QTest::ignoreMessage(QtWarningMsg, "Digital channel count does not match the size of the digital channel names!");
    QTest::ignoreMessage(QtWarningMsg, "digitalChannelNames.size(): 2, digitalChannelOriginalValues.size(): 1");
    const QStringList dat = datLines(data);
    QCOMPARE(dat.at(0).split(QLatin1Char(',')).last().trimmed(), QStringLiteral("-1"));
}

void TestComtradeWriter::datLongRecording()
{
    // Many lines, so that the rows are formatted in several blocks; a channel shorter than the
    // first, one with a text longer than a field, a status change in a later block.
    FaultRecordData data;
    data.interval = 65535;
    data.analogChannelNames = QStringList { "Ia", "Ib", "Ic" };
    data.analogChannelValues = QList<QStringList> { {}, {}, {} };
    const int samples = 700;
    for (int j = 0; j < samples; ++j) {
        data.analogChannelValues[0].append(QString::number(j * 37 - 9000));
        if (j < 400)
            data.analogChannelValues[1].append(QString::number(-j));
        data.analogChannelValues[2].append(j == 513 ? QStringLiteral("-123456789012") : QString::number(j % 7));
    }
    data.digitalChannelNames = QStringList { "Trip" };
    data.digitalChannelOriginalValues = QStringList { "1" };
    data.digitalChannelIds = QStringList { "1" };
    data.digitalChannelWaveIds = QStringList { "300" };
    data.digitalChannelNewStates = QStringList { "12" };
    const QStringList dat = datLines(data);
    QCOMPARE(dat.size(), samples);
    for (int j = 0; j < samples; ++j) {
        QStringList fields { QString::number(j + 1), QString::number(qint64(65535) * j) };
        for (const QStringList& values : data.analogChannelValues)
            fields << values.value(j);
        fields << (j < 300 ? "0" : "11");
        for (QString& field : fields)
            field = field.leftJustified(10);
        QCOMPARE(dat.at(j), fields.join(QLatin1Char(',')));
    }
}

void TestComtradeWriter::hdr_data()
{
    QTest::addColumn<int>("flags");
    QTest::addColumn<QString>("algorithm");
    const QList<QPair<int, QString>> table { { 1, "DFT" }, { 2, "90-Degree" }, { 4, "DCFiltering" },
        { 5, "DCFiltering,DFT" }, { 6, "DCFiltering,90-Degree" }, { 8, "DCFiltering4" }, { 9, "DCFiltering4,DFT" },
        { 10, "DCFiltering4,90-Degree" }, { 0, "DFT" }, { 3, "DFT" }, { 7, "DFT" }, { 11, "DFT" }, { -1, "DFT" } };
    for (const auto& row : table)
        QTest::newRow(qPrintable(QString::number(row.first))) << row.first << row.second;
}

void TestComtradeWriter::hdr()
{
    QFETCH(int, flags);
    QFETCH(QString, algorithm);
    FaultRecordData data;
    data.algorithmFlags = flags;
    QCOMPARE(lines(generateHdr(data)), (QStringList { "[DFR]", "ComtradeAlgorithm=" + algorithm }));
    data.dcParameterTexts.insert(QStringLiteral("DC2"), QStringLiteral("0,2,3"));
    data.dcParameterTexts.insert(QStringLiteral("DC1"), QStringLiteral("1,0.5,100"));
    QCOMPARE(lines(generateHdr(data)),
        (QStringList { "[DFR]", "ComtradeAlgorithm=" + algorithm, "[DCParameter]", "DC1=1,0.5,100", "DC2=0,2,3" }));
}

void TestComtradeWriter::normalizePhase_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("phase");
    QTest::newRow("UAB") << "UAB"
                         << "A";
    QTest::newRow("Ir") << "Ir"
                        << "A";
    QTest::newRow("IS") << "IS"
                        << "B";
    QTest::newRow("Ib") << "Ib"
                        << "B";
    QTest::newRow("DC1") << "DC1"
                         << "C";
    QTest::newRow("Ut") << "Ut"
                        << "C";
    QTest::newRow("3U0") << "3U0"
                         << "0";
    QTest::newRow("Ix") << "Ix"
                        << "0";
    QTest::newRow("Iz") << "Iz"
                        << "";
}

void TestComtradeWriter::normalizePhase()
{
    QFETCH(QString, name);
    QFETCH(QString, phase);
    QCOMPARE(::normalizePhase(name), phase);
}

void TestComtradeWriter::roundTrip_data()
{
    QTest::addColumn<bool>("withStatus");
    QTest::newRow("with status channels") << true;
    QTest::newRow("without status channels") << false;
}

void TestComtradeWriter::roundTrip()
{
    QFETCH(bool, withStatus);
    FaultRecordData data = twoAnalogOneStatus();
    data.analogChannelNames[0] = QStringLiteral("DC1");
    data.dcParameterTexts.insert(QStringLiteral("DC1"), QStringLiteral("1,1e-05,100"));
    if (withStatus) {
        data.digitalChannelIds = QStringList { "1" };
        data.digitalChannelWaveIds = QStringList { "1" };
        data.digitalChannelNewStates = QStringList { "2" };
    } else {
        data.digitalChannelNames.clear();
        data.digitalChannelOriginalValues.clear();
    }
    QTemporaryDir dir;
    const QString cfgPath = dir.filePath(QStringLiteral("T2@[7]@20240305-090759-975.cfg"));
    QVERIFY(
        writeRecordingFiles(cfgPath, encodeText(generateCfg(data)), generateDat(data), encodeText(generateHdr(data))));

    // Day, month, hour, minute and second are written with two digits, as other readers require.
    QFile cfgFile(cfgPath);
    QVERIFY(cfgFile.open(QIODevice::ReadOnly | QIODevice::Text));
    const QStringList cfgText = QString::fromLocal8Bit(cfgFile.readAll()).split('\n');
    QCOMPARE(
        cfgText.mid(cfgText.size() - 4, 2), (QStringList { "03/05/24,09:08:00.015000", "03/05/24,09:03:07.012000" }));

    ComtradeReader reader;
    QVERIFY2(
        reader.parse(cfgPath, ComtradeReader::siblingPath(cfgPath, "dat"), ComtradeReader::siblingPath(cfgPath, "hdr")),
        qPrintable(reader.errorString()));
    const ComtradeConfig& config = reader.config();
    QCOMPARE(config.recordingDevice, QStringLiteral("T2"));
    QCOMPARE(config.analogChannelCount, 2);
    QCOMPARE(config.digitalChannelCount, withStatus ? 1 : 0);
    QCOMPARE(config.analogChannels.at(0).name, QStringLiteral("DC1"));
    QCOMPARE(config.analogChannels.at(1).unit, QStringLiteral("V"));
    QCOMPARE(config.analogChannels.at(1).a, 1.5e-05);
    QCOMPARE(config.sampleRate, 833);
    QCOMPARE(config.sampleCount, 3);
    QCOMPARE(config.datetime, QDateTime(QDate(2024, 3, 5), QTime(9, 3, 7, 12), Qt::UTC));
    QCOMPARE(config.dataFileType, QStringLiteral("ASCII"));
    QCOMPARE(config.comtradeAlgorithm, QStringLiteral("DCFiltering,DFT"));
    QCOMPARE(config.dcParameters.value(QStringLiteral("DC1")).level, 1e-05);
    QCOMPARE(config.dcParameters.value(QStringLiteral("DC1")).multiplier, 100.0);
    QCOMPARE(reader.samples().size(), 3);
    QCOMPARE(reader.samples().at(1).index, 2);
    QCOMPARE(reader.samples().at(1).timestamp, 833.0);
    QCOMPARE(reader.samples().at(1).analogValues, (QVector<double> { -12, 40 }));
    QCOMPARE(reader.samples().at(1).digitalValues, withStatus ? QVector<int> { 1 } : QVector<int> {});
    QCOMPARE(reader.samples().at(0).digitalValues, withStatus ? QVector<int> { 0 } : QVector<int> {});
    QCOMPARE(reader.missingSampleCount(), 0);
    QCOMPARE(reader.notices(), QStringList());
}

void TestComtradeWriter::failedWritesLeaveNothing()
{
    QTemporaryDir dir;
    const FaultRecordData data = twoAnalogOneStatus();
    const QByteArray cfg = encodeText(generateCfg(data));
    const QByteArray dat = generateDat(data);
    const QByteArray hdr = encodeText(generateHdr(data));

    // The .dat cannot take its name (a folder holds it): neither the .cfg nor the .hdr is left.
    const QString cfgPath = dir.filePath(QStringLiteral("rec.cfg"));
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("rec.dat")));
    QString error;
    QVERIFY(!writeRecordingFiles(cfgPath, cfg, dat, hdr, &error));
    QVERIFY(!error.isEmpty());
    QVERIFY(!QFile::exists(cfgPath));
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("rec.hdr"))));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList());

    // A folder that does not exist cannot be opened.
    QVERIFY(!writeRecordingFiles(dir.filePath(QStringLiteral("missing/rec.cfg")), cfg, dat, hdr));
    QVERIFY(!writeTextFile(dir.filePath(QStringLiteral("missing/x.txt")), generateCfg(data), false));

    // An earlier recording of the same name stays whole when the new one fails.
    const QString keptPath = dir.filePath(QStringLiteral("kept.cfg"));
    QVERIFY(writeTextFile(keptPath, QStringLiteral("old"), false));
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("kept.hdr")));
    QVERIFY(!writeRecordingFiles(keptPath, cfg, dat, hdr));
    QFile kept(keptPath);
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), QByteArray("old"));

    // An error after the open (a full device) is a failure, not "saved".
    if (QFile::exists(QStringLiteral("/dev/full")))
        QVERIFY(!writeTextFile(QStringLiteral("/dev/full"), QString(100000, QLatin1Char('x')), true));
}

QTEST_GUILESS_MAIN(TestComtradeWriter)
#include "tst_comtradewriter.moc"
