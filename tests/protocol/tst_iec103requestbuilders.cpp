/*
 * Checks the exact bytes of the request frames that IEC103MessageDispatcher builds, and the input
 * for which it builds none. Fixed requests come from one table of hex templates, and each row is
 * run at two device addresses. Time synchronisation, name writes and setting writes have their own
 * tests, because their bytes depend on computed values, counts and widths. Each test function call
 * creates its own dispatcher, since the dispatcher remembers the device address and the last
 * selected setting group. A refusal is seen as an empty QByteArray, in most tests together with a
 * captured warning.
 */
#include "protocol/bytetext.h"
#include "protocol/genericasdu.h"
#include "protocol/iec103messagedispatcher.h"
#include "support/logcapture.h"

#include <QtTest>

#include <functional>
#include <limits>

namespace {

using Builder = std::function<QByteArray(IEC103MessageDispatcher&)>;

// One table row: a call that builds a request and the frame it must give. Build takes a non-const
// dispatcher because a row may first have to change its state, as the setting reads do.
struct BuilderCase
{
    const char* label;
    Builder build;
    // Upper and lower case hex may be mixed, since the text is turned into bytes before it is
    // compared.
    const char* hexTemplate; // as the device documentation writes it, "01" in byte 3
    // Each entry is one or more bytes in hex, not decimal: output 12 is "0C" and page 17 is "11".
    // A 16-bit record number takes two entries, low byte first, so 0x1234 is { "34", "12" }.
    QStringList args; // fill %1, %2, %3
};

// Both the data function and the test function call this, and they share rows by index, so it has
// to return the same list in the same order each time.
const QList<BuilderCase>& builderCases()
{
    using D = IEC103MessageDispatcher;
    // Built once, on the first call, and kept until exit, so references to rows stay valid. Plain
    // requests are given as member pointers, while those with arguments or a preceding step need a
    // lambda. The language rows pin an exact, case-sensitive match: "English" gives 01 and
    // "Russian" 02, while "RUSSIAN" and an empty name give 00, the same byte as "Chinese".
    static const QList<BuilderCase> cases = {
        { "deviceInfoRequest", &D::deviceInfoRequest, "14 81 05 01 FE 04 01 00", {} },
        { "actionResetRequest", &D::actionResetRequest, "0A 81 28 01 FE FA 18 01 00 06 01 03 01 01 01", {} },
        { "actionFactoryResetRequest", &D::actionFactoryResetRequest, "0A 81 28 01 FE FA 18 01 00 10 01 03 01 01 01",
            {} },
        { "deviceLanguageRequest(English)", [](D& d) { return d.deviceLanguageRequest("English"); },
            "0A 81 28 01 FE FA 00 01 00 31 01 03 01 01 %1", { "01" } },
        { "deviceLanguageRequest(Russian)", [](D& d) { return d.deviceLanguageRequest("Russian"); },
            "0A 81 28 01 FE FA 00 01 00 31 01 03 01 01 %1", { "02" } },
        { "deviceLanguageRequest(Chinese)", [](D& d) { return d.deviceLanguageRequest("Chinese"); },
            "0A 81 28 01 FE FA 00 01 00 31 01 03 01 01 %1", { "00" } },
        { "deviceLanguageRequest(english)", [](D& d) { return d.deviceLanguageRequest("english"); },
            "0A 81 28 01 FE FA 00 01 00 31 01 03 01 01 %1", { "00" } },
        { "deviceLanguageRequest(RUSSIAN)", [](D& d) { return d.deviceLanguageRequest("RUSSIAN"); },
            "0A 81 28 01 FE FA 00 01 00 31 01 03 01 01 %1", { "00" } },
        { "deviceLanguageRequest(empty)", [](D& d) { return d.deviceLanguageRequest(QString()); },
            "0A 81 28 01 FE FA 00 01 00 31 01 03 01 01 %1", { "00" } },
        { "generalInterrogationRequest", &D::generalInterrogationRequest, "07 81 09 01 fe 00 04", {} },
        { "protectDescRequest", &D::protectDescRequest, "15 81 2A 01 FE F1 00 01 04 00 0A", {} },
        { "alarmDescRequest", &D::alarmDescRequest, "15 81 2A 01 FE F1 01 01 05 00 0A", {} },
        { "yaoCeNameRequest", &D::yaoCeNameRequest, "15 81 2a 01 fe f1 80 01 f1 00 0a", {} },
        { "yaoCeFactorRequest", &D::yaoCeFactorRequest, "15 81 2a 01 fe f1 00 01 f1 00 06", {} },
        { "yaoCeUnitRequest", &D::yaoCeUnitRequest, "15 81 2a 01 fe f1 00 01 f1 00 09", {} },
        { "yaoXinNameRequest", &D::yaoXinNameRequest, "15 81 2a 01 fe f1 00 01 f2 00 0a", {} },
        { "yaoKongNameRequest", &D::yaoKongNameRequest, "15 81 2a 01 fe f1 00 01 f3 00 0a", {} },
        { "pulseNameRequest", &D::pulseNameRequest, "15 81 2a 01 fe f1 00 01 f4 00 0a", {} },
        { "pulseFactorRequest", &D::pulseFactorRequest, "15 81 2a 01 fe f1 00 01 f4 00 06", {} },
        { "pulseUnitRequest", &D::pulseUnitRequest, "15 81 2a 01 fe f1 00 01 f4 00 09", {} },
        { "reportNameRequest(E1)", [](D& d) { return d.reportNameRequest(0xE1); }, "15 81 2A 01 FE F1 00 01 %1 00 0A",
            { "E1" } },
        { "reportNameRequest(EF)", [](D& d) { return d.reportNameRequest(0xEF); }, "15 81 2A 01 FE F1 00 01 %1 00 0A",
            { "EF" } },
        { "protectNameRequest", &D::protectNameRequest, "15 81 2a 01 fe f1 07 01 06 00 0a", {} },
        { "protectUnitRequest", &D::protectUnitRequest, "15 81 2a 01 fe f1 07 01 06 00 09", {} },
        { "protectFactorRequest", &D::protectFactorRequest, "15 81 2a 01 fe f1 07 01 06 00 06", {} },
        { "protectValueRequest", &D::protectValueRequest, "15 81 2a 01 fe f1 07 01 06 00 01", {} },
        { "protectAngleRequest", &D::protectAngleRequest, "15 81 2a 01 fe f1 07 01 06 00 04", {} },
        { "pulseValueRequest", &D::pulseValueRequest, "15 81 2A 01 FE F1 07 01 0A 00 01", {} },
        { "pulseFreezeRequest", &D::pulseFreezeRequest, "0A 81 28 01 FE FA 06 01 00 05 01 03 01 01 01", {} },
        { "pulseUnfreezeRequest", &D::pulseUnfreezeRequest, "0A 81 28 01 FE FA 08 01 00 05 01 03 01 01 00", {} },
        { "yaBanNameRequest", &D::yaBanNameRequest, "15 81 2a 01 fe f1 06 01 0e 00 0a", {} },
        { "yaBanValueRequest", &D::yaBanValueRequest, "15 81 2a 01 fe f1 07 01 0e 00 01", {} },
        { "yaBanToggleRequest(3, 2)", [](D& d) { return d.yaBanToggleRequest(3, 2); },
            "0A 81 28 01 FE FA 07 01 0E %1 01 09 01 01 %2", { "03", "02" } },
        { "boControlRequest(12, 1)", [](D& d) { return d.boControlRequest(12, 1); },
            "0A 81 28 01 FE FA 11 01 0B %1 01 09 01 01 %2", { "0C", "01" } },
        { "reportCheckPageRequest(3, 0)", [](D& d) { return d.reportCheckPageRequest(3, 0); },
            "0A 81 28 01 FE F9 6B 01 11 %1 01 03 01 01 %2", { "03", "00" } },
        { "reportCheckPageRequest(4, 17)", [](D& d) { return d.reportCheckPageRequest(4, 17); },
            "0A 81 28 01 FE F9 6B 01 11 %1 01 03 01 01 %2", { "04", "11" } },
        { "reportRequest", &D::reportRequest, "15 81 2a 01 fe f4 06 01 11 00 0a", {} },
        { "reportClearAllRequest", &D::reportClearAllRequest, "0A 81 28 01 FE F9 6D 01 11 FF 01 09 01 01 02", {} },
        { "deviceKaiRuNameRequest", &D::deviceKaiRuNameRequest, "15 81 2A 01 FE F1 01 01 31 00 0A", {} },
        { "kaiRuNameWriteRequest(check)",
            [](D& d) {
                // Both names are padded to 10 bytes, so each data set states size 0A. Entries are
                // numbered from 1 in list order: "31 01" starts the first and "31 02" the second.
                return d.kaiRuNameWriteRequest({ "Input1    ", "B2        " }, true);
            },
            "0A 81 28 01 FE F9 01 02 31 01 0A 01 0A 01 %1 31 02 0A 01 0A 01 %2",
            { "49 6E 70 75 74 31 20 20 20 20", "42 32 20 20 20 20 20 20 20 20" } },
        { "kaiRuNameWriteRequest(execute)", [](D& d) { return d.kaiRuNameWriteRequest({ "A1" }, false); },
            "0A 81 28 01 FE FA 02 01 31 01 0A 01 02 01 %1", { "41 31" } },
        { "activeSettingGroupRequest", &D::activeSettingGroupRequest, "15 81 2a 01 fe f1 12 01 00 03 01", {} },
        { "activeSettingGroupDownloadRequest(2)", [](D& d) { return d.activeSettingGroupDownloadRequest(2); },
            "0A 81 28 01 FE FA 1E 01 00 03 01 03 01 01 %1", { "02" } },
        { "settingGroupCheckRequest(2)", [](D& d) { return d.settingGroupCheckRequest(2); },
            "0A 81 28 01 FE FA 05 01 00 02 01 03 01 01 %1", { "02" } },
        { "settingGroupCheckRequest(0x50)", [](D& d) { return d.settingGroupCheckRequest(0x50); },
            "0A 81 28 01 FE FA 05 01 00 02 01 03 01 01 %1", { "50" } },
        // The five setting reads after their group was selected (the empty-request rule has its own test).
        { "settingNameRequest(2)",
            [](D& d) {
                // The selection frame is dropped on purpose. The call is needed for its side
                // effect: it sets the group the dispatcher expects, and without it the read would
                // return an empty frame.
                d.settingGroupCheckRequest(2);
                return d.settingNameRequest(2);
            },
            "15 81 2a 01 fe f1 06 01 03 00 0a", {} },
        { "settingValueRequest(0x50)",
            [](D& d) {
                // The expected read frame has no byte 50 in it. The group number goes out only in
                // the selection request, which is why the dispatcher compares it before building a
                // read.
                d.settingGroupCheckRequest(0x50);
                return d.settingValueRequest(0x50);
            },
            "15 81 2a 01 fe f1 0b 01 03 00 01", {} },
        { "settingUnitRequest(1)",
            [](D& d) {
                d.settingGroupCheckRequest(1);
                return d.settingUnitRequest(1);
            },
            "15 81 2a 01 fe f1 07 01 03 00 09", {} },
        { "settingPrecisionRequest(3)",
            [](D& d) {
                d.settingGroupCheckRequest(3);
                return d.settingPrecisionRequest(3);
            },
            "15 81 2a 01 fe f1 09 01 03 00 05", {} },
        { "settingRangeRequest(4)",
            [](D& d) {
                d.settingGroupCheckRequest(4);
                return d.settingRangeRequest(4);
            },
            "15 81 2a 01 fe f1 08 01 03 00 03", {} },
        { "faultRecordAnalogChannelNameRequest", &D::faultRecordAnalogChannelNameRequest,
            "15 81 2A 01 FE F1 01 01 10 00 0A", {} },
        { "faultRecordDigitalChannelNameRequest", &D::faultRecordDigitalChannelNameRequest,
            "15 81 2A 01 FE F1 02 01 11 00 0A", {} },
        { "faultRecordListRequest", &D::faultRecordListRequest, "18 81 1f 01 fe 00 18 01 00 00 00", {} },
        { "faultRecordSelectionRequest(0x1234)", [](D& d) { return d.faultRecordSelectionRequest(0x1234); },
            "18 81 1f 01 fe 00 01 01 %1 %2 00", { "34", "12" } },
        { "faultRecordDataRequest(0x1234)", [](D& d) { return d.faultRecordDataRequest(0x1234); },
            "18 81 1f 01 fe 00 02 01 %1 %2 00", { "34", "12" } },
        { "faultRecordDigitalChannelValueRequest(0xABCD)",
            [](D& d) { return d.faultRecordDigitalChannelValueRequest(0xABCD); }, "18 81 1f 01 fe 00 10 01 %1 %2 00",
            { "CD", "AB" } },
        { "faultRecordAnalogChannelValueRequest(0x0102, 7)",
            [](D& d) { return d.faultRecordAnalogChannelValueRequest(0x0102, 7); }, "18 81 1f 01 fe 00 08 01 %1 %2 %3",
            { "02", "01", "07" } },
        { "faultRecordChannelAck(0x0102, 7)", [](D& d) { return d.faultRecordChannelAck(0x0102, 7); },
            "19 81 1f 01 fe 00 44 01 %1 %2 %3", { "02", "01", "07" } },
        { "faultRecordChannelAck(0xFF00, 255)", [](D& d) { return d.faultRecordChannelAck(0xFF00, 255); },
            "19 81 1f 01 fe 00 44 01 %1 %2 %3", { "00", "FF", "FF" } },
    };
    return cases;
}

} // namespace

// QFETCH and addColumn pass values through QVariant, so the vector type must be registered. This
// has to stand at global scope and before its first use in the tests below.
Q_DECLARE_METATYPE(QVector<SettingWriteValue>)

class TestIec103RequestBuilders : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs a function ending in _data first and then calls the function of the same name
    // once for each row it added.
    void templates_data();
    void templates();
    void addressDefaultsToZero();
    void timeSync_data();
    void timeSync();
    void settingReadsRefuseAnotherGroup();
    void nameWriteRefusesWhatOneByteCannotCount();
    void settingWrite_data();
    void settingWrite();
    void settingWriteRefusesWhatItCannotCarry();
};

// Adds two rows for each builder case. Only the index is stored, so the std::function in the case
// needs no meta type.
void TestIec103RequestBuilders::templates_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("address");
    for (int i = 0; i < builderCases().size(); ++i) {
        // 05 is a small address. FE has the top bit set, so it would show a sign error, and it
        // equals the constant byte that follows the address in the templates.
        for (int address : { 0x05, 0xFE }) {
            // The address is written in hex without padding, which gives tags such as
            // "deviceInfoRequest @5" and "deviceInfoRequest @fe".
            const QByteArray tag = QByteArray(builderCases().at(i).label) + " @" + QByteArray::number(address, 16);
            QTest::newRow(tag.constData()) << i << address;
        }
    }
}

// Turns the template into the expected bytes, puts the row's address in, and compares with what a
// new dispatcher builds.
void TestIec103RequestBuilders::templates()
{
    QFETCH(int, index);
    QFETCH(int, address);
    const BuilderCase& c = builderCases().at(index);

    QString text = QString::fromLatin1(c.hexTemplate);
    // Each arg() call replaces the lowest numbered placeholder left, so the order of args decides
    // which byte goes where. For 0x1234, "%1 %2" first becomes "34 %2" and then "34 12".
    for (const QString& arg : c.args)
        text = text.arg(arg);
    QByteArray expected = hexTextToBytes(text);
    // Seven bytes is the shortest template, the general interrogation. The check also ends the
    // test before byte 3 is written if the hex text was not read as bytes.
    QVERIFY(expected.size() >= 7);
    // The templates hold 01 here. Every frame in the table carries the device address at this
    // offset.
    expected[3] = char(address);

    IEC103MessageDispatcher dispatcher;
    dispatcher.setDeviceAddress(uchar(address));
    QCOMPARE(dispatcher.deviceAddress(), uchar(address));
    // Comparing as hex text makes a failure readable and gives both sides the same letter case.
    QCOMPARE(bytesToHexText(c.build(dispatcher)), bytesToHexText(expected));
}

// A dispatcher whose address was never set still builds a frame, with 00 in the address byte.
void TestIec103RequestBuilders::addressDefaultsToZero()
{
    IEC103MessageDispatcher dispatcher;
    QCOMPARE(dispatcher.deviceAddress(), uchar(0));
    QCOMPARE(bytesToHexText(dispatcher.deviceInfoRequest()), QStringLiteral("14 81 05 00 FE 04 01 00"));
}

// The seven time bytes are milliseconds within the minute (low byte first), minute, hour, day,
// month and year. In the first row 7 s and 89 ms make 7089, or 0x1BB1, sent as B1 1B, and 2026 is
// sent as 26, or 1A.
void TestIec103RequestBuilders::timeSync_data()
{
    QTest::addColumn<QDateTime>("localTime");
    QTest::addColumn<QString>("expected");
    QTest::newRow("example") << QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7, 89))
                             << "06 81 08 05 FE 00 B1 1B 06 05 04 03 1A";
    // The largest millisecond value: 59 * 1000 + 999 = 59999, or 0xEA5F, sent as 5F EA. It needs
    // all 16 bits, so a signed 16-bit value could not hold it.
    QTest::newRow("last millisecond of a minute")
        << QDateTime(QDate(2031, 12, 31), QTime(23, 58, 59, 999)) << "06 81 08 05 FE 00 5F EA 3A 17 1F 0C 1F";
    QTest::newRow("start of a minute") << QDateTime(QDate(2000, 1, 1), QTime(0, 0, 0, 0))
                                       << "06 81 08 05 FE 00 00 00 00 00 01 01 00";
    // 2260 is 260 years after 2000, and 260 modulo 256 leaves 04.
    QTest::newRow("year wraps modulo 256")
        << QDateTime(QDate(2260, 6, 15), QTime(12, 30, 1, 500)) << "06 81 08 05 FE 00 DC 05 1E 0C 0F 06 04";
}

// Compares a given time byte for byte, then checks only the shape of a frame made from the current
// time, as its exact value cannot be known here.
void TestIec103RequestBuilders::timeSync()
{
    QFETCH(QDateTime, localTime);
    QFETCH(QString, expected);
    IEC103MessageDispatcher dispatcher;
    dispatcher.setDeviceAddress(0x05);
    QCOMPARE(bytesToHexText(dispatcher.timeSyncRequest(localTime)), expected);
    // From the clock: 13 bytes, header fixed, milliseconds inside one minute.
    const QByteArray now = dispatcher.timeSyncRequest();
    QCOMPARE(now.size(), 13);
    QCOMPARE(bytesToHexText(now.left(6)), QStringLiteral("06 81 08 05 FE 00"));
    // The quint8 casts matter: a plain char of 0x80 or more may be negative and would spoil the
    // sum.
    QVERIFY(quint8(now[6]) + 256 * quint8(now[7]) < 60000);
}

// The five setting reads share one remembered group, which settingGroupCheckRequest sets. A read
// for another group must return nothing and log one warning.
void TestIec103RequestBuilders::settingReadsRefuseAnotherGroup()
{
    IEC103MessageDispatcher dispatcher;
    dispatcher.setDeviceAddress(0x01);
    // The lambdas capture the one dispatcher by reference, so they all see the group selected
    // last.
    const QList<std::function<QByteArray(uchar)>> reads = {
        [&](uchar g) { return dispatcher.settingNameRequest(g); },
        [&](uchar g) { return dispatcher.settingValueRequest(g); },
        [&](uchar g) { return dispatcher.settingUnitRequest(g); },
        [&](uchar g) { return dispatcher.settingPrecisionRequest(g); },
        [&](uchar g) { return dispatcher.settingRangeRequest(g); },
    };

    // Before any selection the expected group is 0.
    QCOMPARE(dispatcher.expectedSettingGroup(), uchar(0));

    dispatcher.settingGroupCheckRequest(2);
    QCOMPARE(dispatcher.expectedSettingGroup(), uchar(2));
    // A refused read must leave the expected group alone: after read(1) fails, the next function
    // in the list still has to succeed for group 2.
    for (const auto& read : reads) {
        // A new capture in each round keeps the warnings of one read apart from those of the next,
        // so the list can be compared whole.
        LogCapture log(false);
        QVERIFY(!read(2).isEmpty());
        QVERIFY(log.warnings().isEmpty());
        QVERIFY(read(1).isEmpty());
        QCOMPARE(log.warnings(), QStringList { "Invalid setting group: 1 , expected group: 2" });
    }

    // Another user of the same dispatcher selects group 80: the tab's read of group 2 builds nothing
    // until the tab selects its group again.
    dispatcher.settingGroupCheckRequest(0x50);
    // Group 2 was accepted a moment ago, so only the later selection can cause the refusal. The
    // warning prints 0x50 in decimal, as 80.
    for (const auto& read : reads) {
        LogCapture log(false);
        QVERIFY(read(2).isEmpty());
        QCOMPARE(log.warnings(), QStringList { "Invalid setting group: 2 , expected group: 80" });
    }
    dispatcher.settingGroupCheckRequest(2);
    QCOMPARE(bytesToHexText(dispatcher.settingNameRequest(2)), QStringLiteral("15 81 2A 01 FE F1 06 01 03 00 0A"));
}

QTEST_GUILESS_MAIN(TestIec103RequestBuilders)
void TestIec103RequestBuilders::nameWriteRefusesWhatOneByteCannotCount()
{
    // NGD, the entry numbers and the GDD size are one byte each.
    IEC103MessageDispatcher dispatcher;
    // Makes count names of size spaces each, so a case can vary the number of names and their
    // length separately.
    auto fields = [](int count, int size) { return QVector<QByteArray>(count, QByteArray(size, ' ')).toList(); };
    // The largest count that fits: 8 bytes up to and including the count, then 6 bytes of head and
    // 20 of text for each name, 6638 in all.
    QCOMPARE(dispatcher.kaiRuNameWriteRequest(fields(255, 20), true).size(), 8 + 255 * (6 + 20));
    LogCapture log(false);
    QVERIFY(dispatcher.kaiRuNameWriteRequest(fields(256, 20), true).isEmpty());
    QVERIFY(dispatcher.kaiRuNameWriteRequest(fields(1, 256), true).isEmpty());
    // Names of different length in one write are refused, although 10 and 20 would each fit in the
    // size byte. Callers have to pad them to one length first.
    QVERIFY(dispatcher.kaiRuNameWriteRequest({ QByteArray(10, ' '), QByteArray(20, ' ') }, true).isEmpty());
    // A write without a data set is malformed for the device.
    QVERIFY(dispatcher.kaiRuNameWriteRequest({}, true).isEmpty());
    QVERIFY(dispatcher.kaiRuNameWriteRequest({}, false).isEmpty());
    // One warning for each of the five refusals above. The capture starts after the accepted
    // write, so that one is not counted.
    QCOMPARE(log.warnings().size(), 5);
}

// Each data set is 03, the entry number, 01, the type, the size, 01 and then the value, low byte
// first. The bool in SettingWriteValue selects type 06, a 4-byte float, and otherwise type 03, an
// integer of the given width.
void TestIec103RequestBuilders::settingWrite_data()
{
    QTest::addColumn<QVector<SettingWriteValue>>("values");
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("check");
    QTest::addColumn<QString>("frame");
    // Ends just before the data set count, so each row starts with that count. It holds the check
    // form, F9 01; the execute form has FA 02 instead and is written out in its row.
    const QString head = QStringLiteral("0A 81 28 05 FE F9 01 ");
    const SettingWriteValue pickup { 1, true, 1.5 };
    // 1.5 as a single is 0x3FC00000, sent as 00 00 C0 3F. Width 2 has no effect here, as a float
    // takes 4 bytes.
    QTest::newRow("float") << QVector<SettingWriteValue> { pickup } << 2 << true
                           << head + "01 03 01 01 06 04 01 00 00 C0 3F";
    QTest::newRow("execute frame") << QVector<SettingWriteValue> { pickup } << 2 << false
                                   << "0A 81 28 05 FE FA 02 01 03 01 01 06 04 01 00 00 C0 3F";
    // Mixes both types to show that the width applies to the integer alone: 300 is 0x012C in 2
    // bytes, 2C 01, while 0.5 still takes 4.
    QTest::newRow("300 in 2 bytes, then a float")
        << QVector<SettingWriteValue> { { 2, false, 300 }, { 7, true, 0.5 } } << 2 << true
        << head
            + "02 03 02 01 03 02 01 2C 01 "
              "03 07 01 06 04 01 00 00 00 3F";
    QTest::newRow("300 in 4 bytes") << QVector<SettingWriteValue> { { 2, false, 300 } } << 4 << true
                                    << head + "01 03 02 01 03 04 01 2C 01 00 00";
    QTest::newRow("255 in 1 byte") << QVector<SettingWriteValue> { { 2, false, 255 } } << 1 << true
                                   << head + "01 03 02 01 03 01 01 FF";
    QTest::newRow("0x123456 in 3 bytes") << QVector<SettingWriteValue> { { 9, false, double(0x123456) } } << 3 << true
                                         << head + "01 03 09 01 03 03 01 56 34 12";
    // The fraction is cut towards zero, so -1.7 becomes -1 and not -2, which would be sent as FE
    // FF.
    QTest::newRow("-1.7 truncated, two's complement")
        << QVector<SettingWriteValue> { { 2, false, -1.7 } } << 2 << true << head + "01 03 02 01 03 02 01 FF FF";
    QTest::newRow("-1.7 in 4 bytes") << QVector<SettingWriteValue> { { 2, false, -1.7 } } << 4 << true
                                     << head + "01 03 02 01 03 04 01 FF FF FF FF";
    // Integers may use the whole unsigned range as well as negative values, so this frame carries
    // the same four bytes as -1 at width 4.
    QTest::newRow("a word with bit 31") << QVector<SettingWriteValue> { { 4, false, double(0xFFFFFFFFu) } } << 4 << true
                                        << head + "01 03 04 01 03 04 01 FF FF FF FF";
    // A write without data sets is malformed for the device: never built.
    QTest::newRow("no values") << QVector<SettingWriteValue> {} << 2 << true << QString();
}

void TestIec103RequestBuilders::settingWrite()
{
    QFETCH(QVector<SettingWriteValue>, values);
    QFETCH(int, width);
    QFETCH(bool, check);
    QFETCH(QString, frame);
    IEC103MessageDispatcher dispatcher;
    dispatcher.setDeviceAddress(5);
    QCOMPARE(bytesToHexText(dispatcher.settingWriteRequest(values, quint8(width), check)), frame);
}

// Tests the limits from both sides: the count, the width and the range of each value. One value
// that does not fit must stop the whole frame.
void TestIec103RequestBuilders::settingWriteRefusesWhatItCannotCarry()
{
    IEC103MessageDispatcher dispatcher;
    // The same entry number 255 times: the builder does not reject duplicates, so only the count
    // matters here.
    const QVector<SettingWriteValue> full(255, SettingWriteValue { 1, false, 7 });
    const QByteArray frame = dispatcher.settingWriteRequest(full, 2, true);
    QCOMPARE(frame.size(), 8 + 255 * (6 + 2));
    // The count is byte 7, and 255 is the most it can hold. The next call adds one more set and
    // must be refused.
    QCOMPARE(quint8(frame.at(7)), quint8(255));
    LogCapture log(false);
    QVERIFY(dispatcher.settingWriteRequest(full + QVector<SettingWriteValue> { { 2, false, 1 } }, 2, true).isEmpty());
    // Widths 1 to 4 are accepted in settingWrite, so 0 and 5 are the nearest values outside.
    QVERIFY(dispatcher.settingWriteRequest({ { 1, false, 7 } }, 0, true).isEmpty());
    QVERIFY(dispatcher.settingWriteRequest({ { 1, false, 7 } }, 5, true).isEmpty());
    QVERIFY(dispatcher.settingWriteRequest({}, 2, true).isEmpty());
    QVERIFY(dispatcher.settingWriteRequest({}, 2, false).isEmpty());
    // A value the frame would carry as another number (cut to the width, or a single's infinity for
    // a finite number): no frame, rather than a cast of what was never bounded.
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // 300 needs more than 1 byte. For 2 bytes the limits are -32768 and 65535, so 65536 and -32769
    // each miss by one. 1e39 and -3.5e38 lie beyond the largest single, about 3.4e38, and the 1e39
    // case has a valid first value to show that it does not save the frame.
    const QVector<SettingWriteValue> cannot[] = { { { 1, false, 300 } }, { { 1, false, -3.6901501388162335e+19 } },
        { { 1, false, nan } }, { { 1, false, inf } }, { { 1, false, 65536 } }, { { 1, false, -32769 } },
        { { 1, true, 7 }, { 2, true, 1e39 } }, { { 1, true, -3.5e38 } } };
    // Matched to the cases above by index, so a new case needs a width here and a higher loop
    // limit. Only the first uses 1 byte; the float cases do not depend on the width.
    const int widths[] = { 1, 2, 2, 2, 2, 2, 2, 2 };
    for (int i = 0; i < 8; ++i)
        QVERIFY2(dispatcher.settingWriteRequest(cannot[i], quint8(widths[i]), true).isEmpty(),
            qPrintable(QString::number(i)));
    // Five refusals for count, width and empty lists, plus the eight values above, each with
    // exactly one warning.
    QCOMPARE(log.warnings().size(), 13);
    // The limits themselves, and a float's own NaN and infinity, go out as they are.
    const QVector<SettingWriteValue> can = { { 1, false, 65535 }, { 2, false, -32768 }, { 3, false, 65535.9 },
        { 4, true, nan }, { 5, true, -inf }, { 6, true, double(std::numeric_limits<float>::max()) } };
    // Reading the frame back and finding all six items shows that none was refused or dropped.
    // Only the number of items is compared here, not their values. 65535.9 passes although it is
    // above 65535, in line with the truncation seen in settingWrite.
    QCOMPARE(parseGenericAsdu(dispatcher.settingWriteRequest(can, 2, true)).items.size(), can.size());
}

#include "tst_iec103requestbuilders.moc"
