/*
 * Checks what IEC103MessageDispatcher emits and logs for reply frames, mostly as table rows of hex
 * frames with the expected signal texts. A test sets up a fresh dispatcher at address 1, may
 * select a setting group or build read requests, attaches a SignalRecorder and a LogCapture, and
 * then calls processData(). Results depend on state kept between calls: the selected group, the
 * report type, the step of a tag transfer and the reads that wait for an answer. The order of
 * setup and frames is therefore part of a case. Further tests count the signals and send seeded
 * random floats through the value signals.
 */
#include "protocol/bytetext.h"
#include "protocol/gddvalue.h"
#include "protocol/iec103messagedispatcher.h"
#include "support/edgesingles.h"
#include "support/logcapture.h"
#include "support/seededrun.h"
#include "support/signalrecorder.h"

#include <QtTest>

#include <functional>

using ReadBuilder = std::function<QByteArray(IEC103MessageDispatcher&)>;
// QTest::addColumn and QFETCH pass the builder through the meta-type system, which needs this
// declaration.
Q_DECLARE_METATYPE(ReadBuilder)

// Every reply frame below is a bare ASDU as a device sends it, common address 01 unless said otherwise.
// A row feeds its frames in order (each as one serial read) to a fresh dispatcher at address 1 and
// compares every signal emitted, in order and with its arguments, and every warning logged ("$F" stands
// for the hex text of the row's last frame).

namespace {

// Gives year 0x07E8 = 2024, month 3, day 5, 14:07 and 0x3039 = 12345 ms. FF 07 come out as 1 and
// ABC, E6 00 2D as 230.45, 6B 56 as the unit kV, and DC 05 00 00 as 1500, shown as 1.5.
const char* const kReportItem = "E8 07 03 05 0E 07 39 30 FF 07 E6 00 2D 6B 56 DC 05 00 00"; // 19 bytes

// Wraps one item as entry 4 of group 11. The size byte is fixed at 13 hex, so the item has to be
// exactly 19 bytes long, or the frame no longer parses as meant.
QString reportAsdu(const char* rii, const QString& item)
{
    return QStringLiteral("0A 81 2A 01 FE F4 %1 01 11 04 01 12 13 01 %2").arg(QLatin1String(rii), item);
}

// What one frame, as one serial read, makes the dispatcher emit and log as warnings.
struct Outcome
{
    QStringList emissions;
    QStringList warnings;
};

// Recorder and log live for this one call, so the outcome holds nothing of earlier frames, while
// the dispatcher keeps its state from one call to the next.
Outcome feed(IEC103MessageDispatcher& dispatcher, const QByteArray& frame)
{
    SignalRecorder recorder(&dispatcher);
    LogCapture log(false);
    dispatcher.processData(frame, true);
    return { recorder.toText(), log.warnings() };
}

} // namespace

class TestIec103MessageDispatcher : public QObject
{
    Q_OBJECT

private slots:
    void emptyAnswerGoesToTheReadThatWaits_data();
    void emptyAnswerGoesToTheReadThatWaits();
    void everyReadTakesItsEmptyAnswer_data();
    void everyReadTakesItsEmptyAnswer();
    void listAnswerOfAnotherKod_data();
    void listAnswerOfAnotherKod();
    void writeAcknowledgements_data();
    void writeAcknowledgements();
    void replies_data();
    void replies();
    void stateIsPerDispatcher();
    void logsValueSummary();
    void overlongStreamFrameIsDroppedWithAWarning();
    void signalSetIsComplete();
    void computedFloatsAreTheDevicesSingles();
};

// Rows are grouped by frame type. In type 0A frames, byte 2 is the cause (28 accepted, 29 refused,
// 2C confirmed, 2A read answer), byte 6 the RII, byte 7 the item count, and bytes 8, 9 and 10 are
// group, entry and KOD of the first item. The byte numbers in the warnings count from 0 in the
// same way.
void TestIec103MessageDispatcher::replies_data()
{
    QTest::addColumn<QStringList>("frames");
    QTest::addColumn<int>("selectedGroup"); // settingGroupCheckRequest before the frames; -1: none
    QTest::addColumn<QStringList>("emissions");
    QTest::addColumn<QStringList>("warnings");
    const QStringList none;
    // Names of the signals expected by some row; the check at the end of this function compares it
    // with the dispatcher's own list.
    QSet<QString> covered;
    // Takes the arguments in another order than the columns, with warnings and group last because
    // most rows leave them out. The signal name is the text before the first bracket, so
    // "pulseFreezed()" is entered as "pulseFreezed".
    auto row = [&covered](const char* name, QStringList frames, QStringList emissions, QStringList warnings = {},
                   int group = -1) {
        for (const QString& e : emissions)
            covered.insert(e.left(e.indexOf(QLatin1Char('('))));
        QTest::newRow(name) << frames << group << emissions << warnings;
    };

    // --- Identification (ASDU 5) ---
    row("ident form A", { "05 81 08 01 FE 04 00 54 4F 52 56 00 56 31 2E 30 01 34 12" },
        { "deviceInfoReady(TORV, V1.0, 4660, -1, -1)" });
    // Byte 3 is 07 here and the frame is still taken: an identification is not held to the address
    // that was set.
    row("ident any address", { "05 81 08 07 FE 04 00 54 4F 52 56 00 56 31 2E 30 01 34 12" },
        { "deviceInfoReady(TORV, V1.0, 4660, -1, -1)" });
    // One byte less than form A leaves half of the number 34 12, and the frame is dropped without
    // a warning.
    row("ident 18 bytes", { "05 81 08 01 FE 04 00 54 4F 52 56 00 56 31 2E 30 01 34" }, none);
    // Form B has 05 in byte 2 and a list of fields, each with a length that counts its own two
    // header bytes: 06 01 54 4F 52 56 is the four-letter text TORV. The third field 34 12 is
    // 0x1234 = 4660. A fourth and a fifth field may be absent, which shows as -1.
    row("ident form B five fields",
        { "05 81 05 01 FE 04 00 06 01 54 4F 52 56 06 01 56 31 2E 30 04 03 34 12 04 03 05 00 03 03 02" },
        { "deviceInfoReady(TORV, V1.0, 4660, 5, 2)" });
    row("ident form B three fields", { "05 81 05 01 FE 04 00 06 01 54 4F 52 56 06 01 56 31 2E 30 04 03 34 12" },
        { "deviceInfoReady(TORV, V1.0, 4660, -1, -1)" });
    row("ident form B four fields",
        { "05 81 05 01 FE 04 00 06 01 54 4F 52 56 06 01 56 31 2E 30 04 03 34 12 06 03 0D 00 00 00" },
        { "deviceInfoReady(TORV, V1.0, 4660, 13, -1)" });
    // The length 10 hex = 16 reaches past the 7 bytes that are left. The first three fields still
    // count, and the fifth is given up with the fourth, because its start cannot be found any
    // more.
    row("ident form B fourth field runs past the end",
        { "05 81 05 01 FE 04 00 06 01 54 4F 52 56 06 01 56 31 2E 30 04 03 34 12 10 03 05 00 03 03 02" },
        { "deviceInfoReady(TORV, V1.0, 4660, -1, -1)" });
    // The same fault in the third field costs the whole identification, as the first three fields
    // are required.
    row("ident form B crc field cut", { "05 81 05 01 FE 04 00 06 01 54 4F 52 56 06 01 56 31 2E 30 08 03 34 12" }, none);
    // A length of 1 does not even cover the field's own header, and so the next field would start
    // inside this one.
    row("ident form B length below 2", { "05 81 05 01 FE 04 00 01 01 54 4F 52 56 06 01 56 31 2E 30 04 03 34 12" },
        none);
    // Four of the six bytes are used, in little-endian order: 01 02 03 04 is 0x04030201 =
    // 67305985.
    row("ident form B crc of 6 bytes", { "05 81 05 01 FE 04 00 03 01 41 03 01 42 08 03 01 02 03 04 05 06" },
        { "deviceInfoReady(A, B, 67305985, -1, -1)" });
    // The two bytes after the number are a suffix, joined to the name with a dash: TORV-A and X1
    // give TORV-A-X1.
    row("ident form C with suffix", { "05 81 08 01 FE 04 00 54 4F 52 56 2D 41 56 31 2E 30 00 34 12 58 31" },
        { "deviceInfoReady(TORV-A-X1, V1.0, 4660, -1, -1)" });
    // Six bytes after the number are not taken as a suffix, and the name stays TORV-A, as in the
    // 20-byte frame without one.
    row("ident form C 26 bytes", { "05 81 08 01 FE 04 00 54 4F 52 56 2D 41 56 31 2E 30 00 34 12 58 31 32 33 34 35" },
        { "deviceInfoReady(TORV-A, V1.0, 4660, -1, -1)" });
    row("ident form C 20 bytes", { "05 81 08 01 FE 04 00 54 4F 52 56 2D 41 56 31 2E 30 00 34 12" },
        { "deviceInfoReady(TORV-A, V1.0, 4660, -1, -1)" });

    // --- Group 0 acknowledgements ---
    row("reset ok", { "0A 81 28 01 FE FA 18 01 00 06 01 03 01 01 01" }, { "actionResetReady(true)" });
    // Group 0 and entry 06 identify the reset, so another RII makes no difference.
    row("reset ok whatever the RII", { "0A 81 28 01 FE FA 77 01 00 06 01 03 01 01 01" }, { "actionResetReady(true)" });
    row("reset refused", { "0A 81 29 01 FE FA 18 01 00 06 01 03 01 01 01" }, { "actionResetReady(false)" });
    row("factory reset ok", { "0A 81 28 01 FE FA 18 01 00 10 01 03 01 01 01" }, { "actionFactoryResetReady(true)" });
    row("factory reset refused", { "0A 81 29 01 FE FA 18 01 00 10 01 03 01 01 01" },
        { "actionFactoryResetReady(false)" });
    row("language ok", { "0A 81 28 01 FE FA 00 01 00 31 01 03 01 01 01" }, { "deviceLanguageReady()" });
    // A refusal of the language write has no signal that could carry it, so nothing is emitted.
    row("language refused", { "0A 81 29 01 FE FA 00 01 00 31 01 03 01 01 01" }, none);
    row("pulse freeze", { "0A 81 28 01 FE FA 06 01 00 05 01 03 01 01 01" }, { "pulseFreezed()" });
    // The freeze signal needs an accepted frame with the value 1; value 0 and a refusal are both
    // passed over in silence.
    row("pulse freeze value 0", { "0A 81 28 01 FE FA 06 01 00 05 01 03 01 01 00" }, none);
    row("pulse freeze refused", { "0A 81 29 01 FE FA 06 01 00 05 01 03 01 01 01" }, none);
    // Same entry 05 as the freeze, but with RII 08 and value 0. It emits nothing, which is why the
    // signal check at the end of this function leaves out pulseUnfreezed.
    row("pulse unfreeze", { "0A 81 28 01 FE FA 08 01 00 05 01 03 01 01 00" }, none);
    row("active group switched", { "0A 81 28 01 FE FA 1E 01 00 03 01 03 01 01 02" },
        { "activeSettingGroupDownloadReady(2)" });
    // The frame still carries the wanted group 2, but a refusal reports -1 so that it cannot be
    // mistaken for a switch.
    row("active group switch refused", { "0A 81 29 01 FE FA 1E 01 00 03 01 03 01 01 02" },
        { "activeSettingGroupDownloadReady(-1)" });
    // The last argument is the group selected before the frame; the signal comes when the value in
    // byte 14 equals it.
    row("group check", { "0A 81 28 01 FE FA 05 01 00 02 01 03 01 01 02" }, { "settingGroupCheckReady(2)" }, none, 2);
    row("group check of group 80", { "0A 81 28 01 FE FA 05 01 00 02 01 03 01 01 50" }, { "settingGroupCheckReady(80)" },
        none, 80);
    // Group 1 comes back while group 2 is selected, so the check gives a warning that names both
    // instead of a signal.
    row("group check other group", { "0A 81 28 01 FE FA 05 01 00 02 01 03 01 01 01" }, none,
        { "Setting group check error, expected group: 2 , given group: 1 (byte 14 of $F)" }, 2);
    row("group check refused", { "0A 81 29 01 FE FA 05 01 00 02 01 03 01 01 02" }, none, none, 2);
    // The item has no data byte, so byte 14 does not exist. With group 0 selected, a missing value
    // read as 0 would match and show up as a signal.
    row("group check of 14 bytes", { "0A 81 28 01 FE FA 05 01 00 02 01 03 01 00" }, none, none, 0);
    row("group 0 ack of another entry", { "0A 81 28 01 FE FA 33 01 00 44 01 03 01 01 01" }, none);

    // --- Other write acknowledgements and confirmations ---
    row("setting download ok group 3", { "0A 81 28 01 FE FA 00 01 03 01 01 07 04 01 00 00 48 42" },
        { "settingDownloadReady(2, true)" }, none, 2);
    // Groups 1 and 3 are both taken as setting writes. The 2 in the signal is the selected group
    // and not a byte of this frame.
    row("setting download ok group 1", { "0A 81 28 01 FE FA 00 01 01 01 01 07 04 01 00 00 48 42" },
        { "settingDownloadReady(2, true)" }, none, 2);
    row("setting download refused group 3", { "0A 81 29 01 FE FA 00 01 03 01 01 07 04 01 00 00 48 42" },
        { "settingDownloadReady(2, false)" }, none, 2);
    // A refusal is known for group 3 but not for group 1, unlike the accepted and the confirmed
    // write.
    row("setting download refused group 1", { "0A 81 29 01 FE FA 00 01 01 01 01 07 04 01 00 00 48 42" }, none,
        { "Unknown group in 0x29: $F (byte 8)" }, 2);
    row("setting download check group 3", { "0A 81 2C 01 FE F9 00 01 03 01 01 07 04 01 00 00 48 42" },
        { "settingDownloadCheckReady(2)" }, none, 2);
    row("setting download check group 1", { "0A 81 2C 01 FE F9 00 01 01 01 01 07 04 01 00 00 48 42" },
        { "settingDownloadCheckReady(2)" }, none, 2);
    row("bo ok", { "0A 81 28 01 FE FA 11 01 0B 0C 01 09 01 01 01" }, { "boControlReady(true)" });
    row("bo refused", { "0A 81 29 01 FE FA 11 01 0B 0C 01 09 01 01 01" }, { "boControlReady(false)" });
    // The signal reports entry 3, the strap that was written, and whether it was accepted, not the
    // value 02 behind it.
    row("strap ok", { "0A 81 28 01 FE FA 07 01 0E 03 01 09 01 01 02" }, { "yaBanToggleReady(3, true)" });
    row("strap refused", { "0A 81 29 01 FE FA 07 01 0E 03 01 09 01 01 02" }, { "yaBanToggleReady(3, false)" });
    row("bi names written", { "0A 81 28 01 FE FA 00 01 31 01 0A 01 02 01 4B 31" },
        { "deviceKaiRuNameDownloadReady(true)" });
    row("bi names refused", { "0A 81 29 01 FE FA 00 01 31 01 0A 01 02 01 4B 31" },
        { "deviceKaiRuNameDownloadReady(false)" });
    row("bi names confirmed", { "0A 81 2C 01 FE F9 00 01 31 01 0A 01 02 01 4B 31" },
        { "deviceKaiRuNameDownloadCheckReady()" });
    // In group 11, the RII tells the confirmations apart: 6B is a page and 6D is clearing. The
    // entry of a page confirmation is also kept as the report type of later reports.
    row("report page confirmed", { "0A 81 2C 01 FE F9 6B 01 11 03 01 03 01 01 00" }, { "reportCheckPageReady()" });
    row("reports cleared", { "0A 81 2C 01 FE F9 6D 01 11 FF 01 09 01 01 02" }, { "reportClearAllReady(true)" });
    row("report clear refused", { "0A 81 29 01 FE F9 6D 01 11 FF 01 09 01 01 02" }, { "reportClearAllReady(false)" });
    // Group 11 is known, so an RII that is neither 6B nor 6D is ignored without the warning for
    // unknown groups.
    row("report confirmation of another RII", { "0A 81 2C 01 FE F9 22 01 11 FF 01 09 01 01 02" }, none);
    row("ack of unknown group", { "0A 81 28 01 FE FA 00 01 20 01 01 03 01 01 01" }, none,
        { "Unknown group in 0x28: $F (byte 8)" });
    row("confirmation of unknown group", { "0A 81 2C 01 FE FA 00 01 0B 01 01 03 01 01 01" }, none,
        { "Unknown group in 0x2C: $F (byte 8)" });
    // A count of 0 leaves no group to look at. Such acknowledgements are ignored without a
    // warning, whatever their cause.
    row("item-less ack", { "0A 81 28 01 FE FA 05 00" }, none);
    row("item-less negative ack", { "0A 81 29 01 FE FA 1E 00" }, none);
    row("item-less confirmation", { "0A 81 2C 01 FE F9 6B 00" }, none);
    row("item-less invalid response", { "0A 81 2B 01 FE F1 12 00" }, none);

    // --- Read responses ---
    row("protect desc", { "0A 81 2A 01 FE F1 00 01 04 01 0A 01 02 01 49 61" }, { "protectDescReady()" });
    row("alarm desc", { "0A 81 2A 01 FE F1 01 01 05 01 0A 01 02 01 49 61" }, { "alarmDescReady()" });
    row("yaoCe names", { "0A 81 2A 01 FE F1 80 02 F1 01 0A 01 02 01 55 61 F1 02 0A 01 02 01 49 61" },
        { "yaoCeNameReady([Ua|Ia])" });
    // No read was built in this row, so the RII alone has to name the list: 80 stands for these
    // names, 07 for the protect names further down. An answer to a read that was built goes by the
    // order of the reads instead.
    row("yaoCe names empty", { "0A 81 2A 01 FE F1 80 00" }, { "yaoCeNameReady([])" }, {});
    // In the template groups F1 to F4, the KOD of the first item picks the signal: 0A gives names,
    // 06 factors and 09 units.
    row("yaoCe factors", { "0A 81 2A 01 FE F1 00 02 F1 01 06 07 04 01 00 00 80 3F F1 02 06 07 04 01 00 00 20 41" },
        { "yaoCeFactorReady([1|10])" });
    row("yaoCe units", { "0A 81 2A 01 FE F1 00 01 F1 01 09 01 02 01 6B 56" }, { "yaoCeUnitReady([kV])" });
    // Byte 10 is the KOD of the first item; one that the group has no list for ends in this
    // warning and no signal.
    row("yaoCe other kod", { "0A 81 2A 01 FE F1 00 01 F1 01 01 01 02 01 6B 56" }, none,
        { "No such kod. (byte 10 of $F)" });
    row("yaoXin names", { "0A 81 2A 01 FE F1 00 02 F2 01 0A 01 03 01 42 49 31 F2 02 0A 01 03 01 42 49 32" },
        { "yaoXinNameReady([BI1|BI2])" });
    // Relay names come with their entry numbers, because the entries need not follow each other:
    // here they are 1 and 5.
    row("yaoKong names", { "0A 81 2A 01 FE F1 00 02 F3 01 0A 01 02 01 52 31 F3 05 0A 01 02 01 52 32" },
        { "yaoKongNameReady([1|5], [R1|R2])" });
    row("pulse names", { "0A 81 2A 01 FE F1 00 01 F4 01 0A 01 02 01 50 31" }, { "pulseNameReady([P1])" });
    row("pulse factors", { "0A 81 2A 01 FE F1 00 01 F4 01 06 07 04 01 00 00 00 3F" }, { "pulseFactorReady([0.5])" });
    row("pulse units", { "0A 81 2A 01 FE F1 00 01 F4 01 09 01 03 01 6B 57 68" }, { "pulseUnitReady([kWh])" });
    // Report names are spread over the groups E1 to EF, and this row and the next one check both
    // ends of that range.
    row("report names first segment", { "0A 81 2A 01 FE F1 00 01 E1 01 0A 01 04 01 54 72 69 70" },
        { "reportNameReady([Trip])" });
    row("report names last segment", { "0A 81 2A 01 FE F1 00 01 EF 01 0A 01 04 01 54 72 69 70" },
        { "reportNameReady([Trip])" });
    // The first item decides that this is a list of names. The second one has KOD 01 and is not
    // sorted out; its float 50 becomes the text of entry 2.
    row("protect names then a value item",
        { "0A 81 2A 01 FE F1 07 02 06 01 0A 01 02 01 49 61 06 02 01 07 04 01 00 00 48 42" },
        { "protectNameReady([1|2], [Ia|50])" });
    row("protect names empty", { "0A 81 2A 01 FE F1 07 00" }, { "protectNameReady([], [])" }, {});
    row("protect values", { "0A 81 2A 01 FE F1 07 02 06 01 01 07 04 01 00 00 48 42 06 02 01 07 04 01 00 00 C8 42" },
        { "protectValueReady([1|2], [50|100])" });
    row("protect angles", { "0A 81 2A 01 FE F1 07 01 06 03 04 07 04 01 00 00 F0 42" },
        { "protectAngleReady([3], [120])" });
    row("protect factors", { "0A 81 2A 01 FE F1 07 01 06 03 06 07 04 01 00 00 80 3F" },
        { "protectFactorReady([3], [1])" });
    row("protect units", { "0A 81 2A 01 FE F1 07 01 06 03 09 01 01 01 41" }, { "protectUnitReady([3], [A])" });
    row("protect other kod", { "0A 81 2A 01 FE F1 07 01 06 03 03 01 01 01 41" }, none,
        { "No such kod. (byte 10 of $F)" });
    row("pulse values", { "0A 81 2A 01 FE F1 07 01 0A 01 01 03 04 01 10 27 00 00" },
        { "pulseValueReady([1], [10000])" });
    // Group 0A gives the same signal for KOD 03 as for 01, so it has no warning about the KOD.
    row("pulse values of any kod", { "0A 81 2A 01 FE F1 07 01 0A 01 03 03 04 01 10 27 00 00" },
        { "pulseValueReady([1], [10000])" });
    row("strap names", { "0A 81 2A 01 FE F1 06 01 0E 02 0A 01 02 01 53 31" }, { "yaBanNameReady([2], [S1])" });
    row("strap values", { "0A 81 2A 01 FE F1 07 02 0E 01 01 09 01 01 01 0E 02 01 09 01 01 02" },
        { "yaBanValueReady([1|2], [1|2])" });
    row("strap other kod", { "0A 81 2A 01 FE F1 07 01 0E 01 06 09 01 01 01" }, none,
        { "No such kod. (byte 10 of $F)" });
    row("bi names", { "0A 81 2A 01 FE F1 01 02 31 01 0A 01 03 01 4B 49 31 31 02 0A 01 03 01 4B 49 32" },
        { "deviceKaiRuNameReady([1|2], [KI1|KI2])" });
    row("active group", { "0A 81 2A 01 FE F1 12 01 00 03 01 03 01 01 02" }, { "activeSettingGroupReady(2)" });
    // The cause 2B marks an invalid response, yet for this entry of group 0 the value is reported
    // like that of a normal answer.
    row("active group invalid response", { "0A 81 2B 01 FE F1 12 01 00 03 01 03 01 01 03" },
        { "activeSettingGroupReady(3)" });
    // The byte 58 is sent as text and is no number, which gives group 0 rather than no signal.
    row("active group not a number", { "0A 81 2A 01 FE F1 12 01 00 03 01 01 01 01 58" },
        { "activeSettingGroupReady(0)" });
    // The RII is that of the active group read, but the item belongs to group 3, so the frame is
    // ignored in silence.
    row("invalid response of another group", { "0A 81 2B 01 FE F1 12 01 03 03 01 03 01 01 03" }, none);
    row("setting names", { "0A 81 2A 01 FE F1 06 02 03 01 0A 01 02 01 49 31 03 02 0A 01 02 01 49 32" },
        { "settingNameReady(2, [1|2], [I1|I2])" }, none, 2);
    // The fourth argument is the byte size of an unsigned item (type 03), here 4 for 0F 00 00 00.
    // The float item beside it has no say in it.
    row("setting values unsigned 4",
        { "0A 81 2A 01 FE F1 0B 02 03 01 01 07 04 01 00 00 48 42 03 02 01 03 04 01 0F 00 00 00" },
        { "settingValueReady(2, [1|2], [50|15], 4, [50|15])" }, none, 2);
    // Two unsigned items of 4 bytes and 1 byte stand in this order, so the size reported is 1.
    row("setting values last unsigned decides",
        { "0A 81 2A 01 FE F1 0B 02 03 01 01 03 04 01 0F 00 00 00 03 02 01 03 01 01 07" },
        { "settingValueReady(2, [1|2], [15|7], 1, [15|7])" }, none, 2);
    // With no unsigned item in the list, the size keeps its default of 2.
    row("setting values without unsigned", { "0A 81 2A 01 FE F1 0B 01 03 01 01 07 04 01 00 00 48 42" },
        { "settingValueReady(2, [1], [50], 2, [50])" }, none, 2);
    // Six digits for the texts that show a value; the exact double of the four bytes for the value kept.
    row("setting values keep the float's bytes",
        { "0A 81 2A 01 FE F1 0B 02 03 01 01 07 04 01 AE E6 40 46 03 02 01 06 04 01 00 00 00 80" },
        { "settingValueReady(2, [1|2], [12345.7|0], 2, [12345.669921875|-0])" }, none, 2);
    row("setting units", { "0A 81 2A 01 FE F1 07 01 03 01 09 01 01 01 41" }, { "settingUnitReady(2, [1], [A])" }, none,
        2);
    row("setting precisions", { "0A 81 2A 01 FE F1 09 01 03 01 05 03 01 01 02" },
        { "settingPrecisionReady(2, [1], [2])" }, none, 2);
    // A range needs three numbers. The first item has 0, 100 and 1, the second just 0 and 100, so
    // it is skipped while the first still goes out. It starts at byte 8 + 6 + 3 * 4 = 26. The
    // space in " 100" is part of the expected text.
    row("setting ranges",
        { "0A 81 2A 01 FE F1 08 02 03 01 03 07 04 03 00 00 00 00 00 00 C8 42 00 00 80 3F 03 02 03 07 04 02 00 00 00 00 "
          "00 "
          "00 C8 42" },
        { "settingRangeReady(2, [1], [0], [ 100], [0], [100])" },
        { "Invalid entry (skipped): \"0, 100\" (byte 26 of $F)" }, 2);
    // Six digits for the texts that show a range; the exact singles for the ends compared with, of
    // either float type, and a text range as it stands.
    row("setting ranges keep the floats' bytes",
        { "0A 81 2A 01 FE F1 08 03 03 01 03 07 04 03 38 B4 96 49 7F 96 18 4B 0A D7 23 3C 03 02 03 06 04 03 00 00 00 80 "
          "FF FF 7F 7F 01 00 00 00 03 03 03 01 06 01 31 2C 32 35 2C 31" },
        { "settingRangeReady(2, [1|2|3], [1.23457e+06|0|1], [ 1e+07| 3.40282e+38|25], "
          "[1234567|-0|1], [9999999|3.4028234663852886e+38|25])" },
        none, 2);
    row("setting other kod", { "0A 81 2A 01 FE F1 08 01 03 01 06 07 04 01 00 00 00 00" }, none,
        { "No such kod. (byte 10 of $F)" }, 2);
    // The equals sign at the end of DC1= belongs to the name and has to come through unchanged.
    row("dfr analogue names", { "0A 81 2A 01 FE F1 01 02 10 01 0A 01 02 01 55 61 10 02 0A 01 04 01 44 43 31 3D" },
        { "faultRecordAnalogChannelNameReady([Ua|DC1=])" });
    // Group 11 also holds the reports; RII 02 is what makes this answer a list of channel names.
    row("dfr digital names", { "0A 81 2A 01 FE F1 02 01 11 01 0A 01 03 01 54 72 31" },
        { "faultRecordDigitalChannelNameReady([Tr1])" });
    // A record without such channels is a normal case, so the empty list is announced instead of
    // being ignored.
    row("dfr digital names of a record without status channels", { "0A 81 2A 01 FE F1 02 00" },
        { "faultRecordDigitalChannelNameReady([])" });
    row("dfr digital names other kod", { "0A 81 2A 01 FE F1 02 01 11 01 01 01 03 01 54 72 31" }, none,
        { "No such kod. (byte 10 of $F)" });
    row("report", { reportAsdu("06", kReportItem) },
        { "reportReady(0, [4], [1], [2024/03/05 14:07:12.345], [1.5], [ABC], [230.45], [kV])" });
    // The byte 2C in the unit is a comma, the separator of report lines sent as text, and the item
    // is refused. The signal still comes, with empty lists, so the receiver learns that the read
    // has ended.
    row("report unit with a comma", { reportAsdu("06", "E8 07 03 05 0E 07 39 30 FF 07 E6 00 2D 6B 2C DC 05 00 00") },
        { "reportReady(0, [], [], [], [], [], [], [])" },
        { "Report item 1 is not a report (skipped): a comma in its unit" });
    // Month 0D = 13 makes the date invalid, which drops this item and not the answer as a whole.
    row("report with invalid date", { reportAsdu("06", "E8 07 0D 05 0E 07 39 30 FF 07 E6 00 2D 6B 56 DC 05 00 00") },
        { "reportReady(0, [], [], [], [], [], [], [])" },
        { "Report item 1 is not a report (skipped): no valid date and time" });
    // The size 23 hex is the 35 characters of the line. The signal has another order than the
    // line: the last field, 0.5, comes right after the time.
    row("report line in a text item",
        { "0A 81 2A 01 FE F4 06 01 11 05 01 01 23 01 " + bytesToHexText("2024/03/05 14:07:12.345,0,A,5,V,0.5") },
        { "reportReady(0, [5], [0], [2024/03/05 14:07:12.345], [0.5], [A], [5], [V])" });
    // Hour 25 does not exist, and the warning quotes the line as received.
    row("report line with an impossible time is dropped",
        { "0A 81 2A 01 FE F4 06 01 11 05 01 01 23 01 " + bytesToHexText("2024/03/05 25:07:12.345,0,A,5,V,0.5") },
        { "reportReady(0, [], [], [], [], [], [], [])" },
        { "Report item 1 is not a report (skipped): \"2024/03/05 25:07:12.345,0,A,5,V,0.5\"" });
    // One digit after the decimal point is not enough: the time has to have all three digits of
    // the milliseconds. The line is 30 characters long, hence the size 1E.
    row("report line with a loose time is dropped",
        { "0A 81 2A 01 FE F4 06 01 11 05 01 01 1E 01 " + bytesToHexText("2024/03/05 14:07:12.3,1,B,1,,0") },
        { "reportReady(0, [], [], [], [], [], [], [])" },
        { "Report item 1 is not a report (skipped): \"2024/03/05 14:07:12.3,1,B,1,,0\"" });
    row("report empty", { "0A 81 2A 01 FE F4 06 00" }, { "reportReady(0, [], [], [], [], [], [], [])" }, {});
    // The item is the one of the first report row, but RII 03 belongs to no report read, and so it
    // is ignored.
    row("report of another RII", { reportAsdu("03", kReportItem) }, none);
    // The confirmation has entry 03, and the report after it carries type 3 where the rows above
    // have 0. The two frames have to come in this order.
    row("report type follows the page confirmation",
        { "0A 81 2C 01 FE F9 6B 01 11 03 01 03 01 01 00", reportAsdu("06", kReportItem) },
        { "reportCheckPageReady()",
            "reportReady(3, [4], [1], [2024/03/05 14:07:12.345], [1.5], [ABC], [230.45], [kV])" });
    // No read waits and RII 11 names no list, so an answer without items has nobody to go to and
    // is dropped quietly.
    row("item-less read of another RII", { "0A 81 2A 01 FE F1 11 00" }, none, {});
    row("read of unknown group", { "0A 81 2A 01 FE F1 00 01 20 01 0A 01 01 01 41" }, none,
        { "Unknown group in 0x2A: $F (byte 8)" });

    // --- Spontaneous, cyclic, interrogation ---
    row("spontaneous both groups", { "0A 81 01 01 FE F4 00 02 08 01 01 09 01 01 02 07 03 01 07 04 01 00 00 48 42" },
        { "yaoXinValuesReady([1], [2])", "yaoCeValuesReady([3], [50])" });
    // Both signals are sent for each frame with items, even when one group is missing; its lists
    // are then empty.
    row("interrogation only measured values", { "0A 81 09 01 FE F4 00 01 07 03 01 07 04 01 00 00 48 42" },
        { "yaoXinValuesReady([], [])", "yaoCeValuesReady([3], [50])" });
    // Group 06 is neither states (08) nor measured values (07), so its item is left out and both
    // signals come empty.
    row("cyclic of other groups", { "0A 81 02 01 FE F4 00 01 06 03 01 07 04 01 00 00 48 42" },
        { "yaoXinValuesReady([], [])", "yaoCeValuesReady([], [])" });
    // Here a count of 0 is an error, unlike in read answers, and byte 7 in the warning is that
    // count.
    row("spontaneous without items", { "0A 81 01 01 FE F4 00 00" }, none, { "Invalid asdu, hex: $F (byte 7)" });

    // --- Disturbance data ---
    row("fault list", { "17 01 1F 01 FE 00 02 01 00 39 30 07 0E 05 03 18" },
        { "faultRecordListReady([258], [2024/03/05 14:07:12.345])" });
    row("fault list empty", { "17 00 1F 01 FE 00" }, { "faultRecordListReady([], [])" });
    // Nine of the ten bytes of the first entry are there. Without one whole entry there is nothing
    // to show, so a warning takes the place of the signal.
    row("fault list short", { "17 01 1F 01 FE 00 02 01 00 39 30 07 0E 05 03" }, none,
        { "Invalid data size for fault list parsing. (byte 15 of $F)" });
    // Three entries are announced and 20 bytes follow, which makes 20 / 10 = 2 whole ones. Those
    // are used, and the missing third causes no warning.
    row("fault list fewer entries than announced",
        { "17 03 1F 01 FE 00 02 01 00 39 30 07 0E 05 03 18 03 01 00 00 00 00 00 01 01 19" },
        { "faultRecordListReady([258|259], [2024/03/05 14:07:12.345|2025/01/01 00:00:00.000])" });
    // Day 00 makes the entry invalid. It is skipped, and the signal goes out with the entries that
    // remain, here none.
    row("fault list invalid date", { "17 01 1F 01 FE 00 02 01 00 39 30 07 0E 05 00 18" },
        { "faultRecordListReady([], [])" }, { "Fault record entry 1 is not a valid record (skipped). (byte 6 of $F)" });
    // The frame ends with milliseconds, minute and hour, while the signal has hour 14, minute 7
    // and then 12345 ms. E8 03 and F4 01 are 1000 and 500.
    row("fault selected", { "1A 81 1F 01 FE 00 00 01 34 12 02 00 03 E8 03 F4 01 39 30 07 0E" },
        { "faultRecordSelectionReady(1, 4660, 2, 3, 1000, 500, 14, 7, 12345)" });
    // The frame needs 21 bytes; without the hour nothing is reported, not even the fields that are
    // complete.
    row("fault selection short", { "1A 81 1F 01 FE 00 00 01 34 12 02 00 03 E8 03 F4 01 39 30 07" }, none,
        { "Invalid data length for SelectFaultRecord. (byte 20 of $F)" });
    row("tags ready", { "1C 81 1F 01 FE 00 00 01 34 12" }, { "faultRecordDigitalChannelValueRequestReady()" });
    // Byte 8 is the number of entries, and each takes 5 bytes from byte 9 on, so two entries need
    // 9 + 2 * 5 = 19 bytes.
    const QString tags = "1D 81 1F 01 FE 00 00 00 02 0A 00 00 01 01 14 00 00 02 00";
    // Byte 6 tells which transmission has ended: 28 the tags, 25 a channel.
    const QString endOfTags = "1F 81 1F 01 FE 00 28 01 34 12 00";
    // Equal tag frames mean different things by their place: the first has the original states and
    // the second the changes. The end of tags sets the step back, so the fourth frame is read as
    // original states again.
    row("tag transfer", { tags, tags, endOfTags, tags },
        { "faultRecordDigitalChannelOriginalValueReady([1|0])",
            "faultRecordDigitalChannelModifiedValueReady([10|20], [1|2], [1|0])",
            "faultRecordDigitalChannelValueReady()", "faultRecordDigitalChannelOriginalValueReady([1|0])" });
    // Count x entry size is checked against the frame before any entry is read, in both tag frames;
    // the end of tags (ASDU 31, byte 8 a FAN byte) is not a list of entries.
    row("tags cut short are refused", { "1D 81 1F 01 FE 00 00 00 02 0A 00 00 01 01" }, none,
        { "Tag frame too short for its 2 entries, expected size: 19 (byte 14 of $F)" });
    // The refused frame is not the last one of the row, so its hex text is written out instead of
    // $F. The end of tags is still reported after it.
    row("changed tags cut short are refused",
        { tags, "1D 81 1F 01 FE 00 00 00 02 0A 00 00 01 01 14 00 00 02", endOfTags },
        { "faultRecordDigitalChannelOriginalValueReady([1|0])", "faultRecordDigitalChannelValueReady()" },
        { "Tag frame too short for its 2 entries, expected size: 19 (byte 18 of 1D 81 1F 01 FE 00 00 00 02 0A 00 00 01 "
          "01 14 00 00 02)" });
    row("no tag entries", { "1D 81 1F 01 FE 00 00 00 00" }, { "faultRecordDigitalChannelOriginalValueReady([])" });
    // This frame ends before its count in byte 8. It still uses up the place of the original
    // states, so the next one is read as the changes; otherwise the two kinds would be swapped for
    // the rest of the transfer.
    row("too short a tag frame still advances the step", { "1D 81 1F 01 FE 00 00 00", tags },
        { "faultRecordDigitalChannelModifiedValueReady([10|20], [1|2], [1|0])" },
        { "Data too short for digital channel parsing (byte 8 of 1D 81 1F 01 FE 00 00 00)" });
    // The transfer before was broken off after one tag frame. The 1C frame sets the step back,
    // without which the second tag frame would count as changes.
    row("a new transfer of tags starts with the original states", { tags, "1C 81 1F 01 FE 00 00 01 34 12", tags },
        { "faultRecordDigitalChannelOriginalValueReady([1|0])", "faultRecordDigitalChannelValueRequestReady()",
            "faultRecordDigitalChannelOriginalValueReady([1|0])" });
    // The third argument is a quotient: the last float, 0.5, divides and gives 2.
    row("channel ready", { "1B 81 1F 01 FE 00 00 01 34 12 01 00 00 C8 42 00 00 80 3F 00 00 00 3F" },
        { "faultRecordAnalogChannelValueRequestReady(100, 1, 2)" });
    // A divisor of 0 is reported as 0 with a warning, and the signal still comes. Byte 19 is where
    // that float begins.
    row("channel ready factor 0", { "1B 81 1F 01 FE 00 00 01 34 12 01 00 00 C8 42 00 00 80 3F 00 00 00 00" },
        { "faultRecordAnalogChannelValueRequestReady(100, 1, 0)" },
        { "cc2 is zero, division by zero avoided. (byte 19 of $F)" });
    row("channel ready short", { "1B 81 1F 01 FE 00 00 01 34 12 01 00 00 C8 42 00 00 80 3F 00 00 00" }, none,
        { "Data too short for analog channel value parsing. (byte 19 of $F)" });
    // Bytes 11 and 12 are the count, and the values start at byte 15 as signed 16-bit numbers, so
    // FF FF is -1.
    row("channel values", { "1E 81 1F 01 FE 00 00 01 34 12 01 02 00 00 00 FF FF 05 00" },
        { "faultRecordAnalogChannelNewArrivedValueReady([-1|5])" });
    row("channel values none", { "1E 81 1F 01 FE 00 00 01 34 12 01 00 00 00 00" },
        { "faultRecordAnalogChannelNewArrivedValueReady([])" });
    // Two values need 15 + 2 * 2 = 19 bytes. One missing byte refuses the frame, so no shortened
    // list is shown.
    row("channel values short", { "1E 81 1F 01 FE 00 00 01 34 12 01 02 00 00 00 FF FF 05" }, none,
        { "Data too short for expected analog values, expected size: 19 (byte 18 of $F)" });
    // The frame ends before the count, so the size asked for is that of the fixed part, 15 bytes.
    row("channel values without a count", { "1E 81 1F 01 FE 00 00 01" }, none,
        { "Data too short for expected analog values, expected size: 15 (byte 8 of $F)" });
    row("end of channel", { "1F 81 1F 01 FE 00 25 01 34 12 01" }, { "faultRecordAnalogChannelValueReady()" });
    // The order in byte 6 decides and not the frame type: 25 ends the channel in type 1E as well
    // as in 1F.
    row("end of channel in ASDU 30", { "1E 81 1F 01 FE 00 25 01 34 12 01" },
        { "faultRecordAnalogChannelValueReady()" });
    row("channel values of unknown order", { "1E 81 1F 01 FE 00 33 01 34 12 01 00 00" }, none,
        { "Unknown analog channel message type: 0x33 (byte 6 of $F)" });
    // An unknown order is ignored in silence in type 1F, whereas type 1E warns about it in the row
    // above.
    row("end of transmission of another order", { "1F 81 1F 01 FE 00 20 01 34 12 01" }, none);
    row("end of transmission without order", { "1F 81 1F 01 FE 00" }, none);

    // --- Frames that must produce nothing ---
    row("wrong address", { "0A 81 28 02 FE FA 18 01 00 06 01 03 01 01 01" }, none,
        { "Unexpected addr: 0x02, expected: 0x01 (byte 3 of $F)" });
    // Disturbance frames are held to the address as well; FE in byte 3 is not accepted as an
    // address for all.
    row("wrong address of a disturbance frame", { "1F 81 1F FE FE 00 25 01 34 12 01" }, none,
        { "Unexpected addr: 0xfe, expected: 0x01 (byte 3 of $F)" });
    // Four bytes are too few for a header. Six are enough, as the empty fault list shows.
    row("too short", { "0A 81 2A 01" }, none, { "Frame too short to process: 0A 81 2A 01 (byte 4)" });
    row("empty", { "" }, none, { "Frame too short to process:  (byte 0)" });
    row("unknown type", { "09 81 09 01 FE 00 04" }, none, { "Unknown frame type: 0x09 Frame: $F (byte 0)" });
    row("unknown cot", { "0A 81 07 01 FE F1 00 01 06 01 01 03 01 01 01" }, none,
        { "Unknown COT: 0x07 Frame: $F (byte 2)" });
    // Two items are announced. The first ends at byte 15, and the single byte after it is no full
    // item header. The complete item is not reported either, and both the parser and the
    // dispatcher warn.
    row("generic frame that does not parse", { "0A 81 2A 01 FE F1 00 02 06 01 01 03 01 01 01 06" }, none,
        { "ASDU parse failed: insufficient item header (byte 15 of $F)", "Invalid ASDU: $F (byte 15)" });
    // The count in byte 7 is missing. A serial read has to be complete, so this is an error here,
    // whereas a stream would wait for more bytes.
    row("generic header only", { "0A 81 2A 01 FE F1 00" }, none,
        { "ASDU parse failed: too short (byte 0 of $F)", "Invalid ASDU: $F (byte 0)" });

    // Every signal but the one the device never causes has a row that produces it.
    QStringList missing;
    const QMetaObject& meta = IEC103MessageDispatcher::staticMetaObject;
    // Starts at methodOffset() to leave out what QObject itself brings.
    for (int i = meta.methodOffset(); i < meta.methodCount(); ++i) {
        const QString name = QString::fromLatin1(meta.method(i).name());
        // A signal with default arguments is listed more than once under the same name, so a name
        // is added just once.
        if (name != QLatin1String("pulseUnfreezed") && !covered.contains(name) && !missing.contains(name))
            missing.append(name);
    }
    QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QLatin1Char(' '))));
}

// An answer without items to a read the dispatcher built: the signal of that read, with nothing in it,
// and no warning. Reads of one RII are answered in the order they were built.
void TestIec103MessageDispatcher::emptyAnswerGoesToTheReadThatWaits_data()
{
    // The answers in each row have no items of their own to tell what was read, and RII 00 and 07
    // are shared by several reads. The "reads" column therefore gives the requests that are built
    // first, by their key in the table of the test function.
    QTest::addColumn<QStringList>("reads");
    QTest::addColumn<QStringList>("answers");
    QTest::addColumn<QStringList>("emissions");
    const QString empty0 = QStringLiteral("0A 81 2A 01 FE F1 00 00");
    const QString empty7 = QStringLiteral("0A 81 2A 01 FE F1 07 00");
    QTest::newRow("relay names") << QStringList { "relays" } << QStringList { empty0 }
                                 << QStringList { "yaoKongNameReady([], [])" };
    QTest::newRow("setting units") << QStringList { "units" } << QStringList { empty7 }
                                   << QStringList { "settingUnitReady(2, [], [])" };
    QTest::newRow("report names") << QStringList { "report names" } << QStringList { empty0 }
                                  << QStringList { "reportNameReady([])" };
    QTest::newRow("group 4 descriptions")
        << QStringList { "descriptions" } << QStringList { empty0 } << QStringList { "protectDescReady()" };
    // Both answers are the same eight bytes; the order of the requests alone gives the first to
    // the protect values and the second to the straps.
    QTest::newRow("two reads of one RII, in order")
        << QStringList { "protect values", "strap values" } << QStringList { empty7, empty7 }
        << QStringList { "protectValueReady([], [])", "yaBanValueReady([], [])" };
    // The first answer has an item and takes its read off the waiting list. If that read still
    // waited, the empty answer would go to the protect values and not to the straps.
    QTest::newRow("a read answered with items is settled")
        << QStringList { "protect values", "strap values" }
        << QStringList { "0A 81 2A 01 FE F1 07 01 06 03 01 07 04 01 00 00 80 3F", empty7 }
        << QStringList { "protectValueReady([3], [1])", "yaBanValueReady([], [])" };
}

void TestIec103MessageDispatcher::emptyAnswerGoesToTheReadThatWaits()
{
    QFETCH(QStringList, reads);
    QFETCH(QStringList, answers);
    QFETCH(QStringList, emissions);
    IEC103MessageDispatcher dispatcher;
    dispatcher.setDeviceAddress(1);
    // Group 2 is what the setting signals report, so it has to be selected before the answers
    // arrive.
    dispatcher.settingGroupCheckRequest(2);
    // Maps the names used in the rows to request calls. A name missing here would give an empty
    // std::function, which throws when it is called.
    const QHash<QString, std::function<QByteArray()>> build {
        { "relays", [&] { return dispatcher.yaoKongNameRequest(); } },
        { "units", [&] { return dispatcher.settingUnitRequest(2); } },
        { "report names", [&] { return dispatcher.reportNameRequest(0xE2); } },
        { "descriptions", [&] { return dispatcher.protectDescRequest(); } },
        { "protect values", [&] { return dispatcher.protectValueRequest(); } },
        { "strap values", [&] { return dispatcher.yaBanValueRequest(); } },
    };
    // The requests are built here but not sent; building one is what makes the dispatcher wait for
    // its answer.
    for (const QString& read : reads)
        QVERIFY(!build.value(read)().isEmpty());
    SignalRecorder recorder(&dispatcher);
    LogCapture log(false);
    for (const QString& answer : answers)
        dispatcher.processData(hexTextToBytes(answer), false);
    QCOMPARE(recorder.toText(), emissions);
    QCOMPARE(log.warnings(), QStringList());
}

// Each read the dispatcher builds, answered without items (with the read's own RII): the read's signal
// with nothing in it, or nothing for the active group.
void TestIec103MessageDispatcher::everyReadTakesItsEmptyAnswer_data()
{
    using D = IEC103MessageDispatcher;
    QTest::addColumn<ReadBuilder>("build");
    QTest::addColumn<QStringList>("emissions");
    // An empty emission text stands for no signal at all, which becomes an empty list and not a
    // list with one empty text.
    auto row = [](const char* name, const QString& emission, ReadBuilder build) {
        QTest::newRow(name) << build << (emission.isEmpty() ? QStringList() : QStringList { emission });
    };
    // std::function can hold a pointer to a member function and calls it on the dispatcher it is
    // given. Requests that take a group need a lambda to supply it.
    row("protect descriptions", "protectDescReady()", &D::protectDescRequest);
    row("alarm descriptions", "alarmDescReady()", &D::alarmDescRequest);
    row("measured names", "yaoCeNameReady([])", &D::yaoCeNameRequest);
    row("measured factors", "yaoCeFactorReady([])", &D::yaoCeFactorRequest);
    row("measured units", "yaoCeUnitReady([])", &D::yaoCeUnitRequest);
    row("input names", "yaoXinNameReady([])", &D::yaoXinNameRequest);
    row("relay names", "yaoKongNameReady([], [])", &D::yaoKongNameRequest);
    row("pulse names", "pulseNameReady([])", &D::pulseNameRequest);
    row("pulse factors", "pulseFactorReady([])", &D::pulseFactorRequest);
    row("pulse units", "pulseUnitReady([])", &D::pulseUnitRequest);
    row("report names E1", "reportNameReady([])", [](D& d) { return d.reportNameRequest(0xE1); });
    row("report names EF", "reportNameReady([])", [](D& d) { return d.reportNameRequest(0xEF); });
    // The group after the last one, F0, is answered like the others, so a caller that asks one
    // group too far still gets its signal.
    row("report names after the last", "reportNameReady([])", [](D& d) { return d.reportNameRequest(0xF0); });
    row("protect names", "protectNameReady([], [])", &D::protectNameRequest);
    row("protect units", "protectUnitReady([], [])", &D::protectUnitRequest);
    row("protect factors", "protectFactorReady([], [])", &D::protectFactorRequest);
    row("protect values", "protectValueReady([], [])", &D::protectValueRequest);
    row("protect angles", "protectAngleReady([], [])", &D::protectAngleRequest);
    row("pulse values", "pulseValueReady([], [])", &D::pulseValueRequest);
    row("strap names", "yaBanNameReady([], [])", &D::yaBanNameRequest);
    row("strap values", "yaBanValueReady([], [])", &D::yaBanValueRequest);
    row("reports", "reportReady(0, [], [], [], [], [], [], [])", &D::reportRequest);
    row("input names of the device", "deviceKaiRuNameReady([], [])", &D::deviceKaiRuNameRequest);
    // An empty answer has no group number to report, and an empty list cannot stand for it, so
    // nothing is expected.
    row("active setting group", QString(), &D::activeSettingGroupRequest);
    row("setting names", "settingNameReady(2, [], [])", [](D& d) { return d.settingNameRequest(2); });
    row("setting values", "settingValueReady(2, [], [], 2, [])", [](D& d) { return d.settingValueRequest(2); });
    row("setting units", "settingUnitReady(2, [], [])", [](D& d) { return d.settingUnitRequest(2); });
    row("setting precisions", "settingPrecisionReady(2, [], [])", [](D& d) { return d.settingPrecisionRequest(2); });
    row("setting ranges", "settingRangeReady(2, [], [], [], [], [])", [](D& d) { return d.settingRangeRequest(2); });
    row("analog channel names", "faultRecordAnalogChannelNameReady([])", &D::faultRecordAnalogChannelNameRequest);
    row("digital channel names", "faultRecordDigitalChannelNameReady([])", &D::faultRecordDigitalChannelNameRequest);
}

void TestIec103MessageDispatcher::everyReadTakesItsEmptyAnswer()
{
    QFETCH(ReadBuilder, build);
    QFETCH(QStringList, emissions);
    IEC103MessageDispatcher dispatcher;
    dispatcher.setDeviceAddress(1);
    // The setting rows expect group 2 in their signals, and it comes from this call.
    dispatcher.settingGroupCheckRequest(2);
    const QByteArray read = build(dispatcher);
    // Guards the access to byte 6 below, which would assert on a shorter request.
    QVERIFY(read.size() > 6);
    QByteArray answer = hexTextToBytes("0A 81 2A 01 FE F1 00 00");
    // The dispatcher looks for the waiting read by RII, so the answer must repeat the one of the
    // request. Taking it from the request keeps the test free of a second list of numbers.
    answer[6] = read.at(6); // RII
    const Outcome outcome = feed(dispatcher, answer);
    QCOMPARE(outcome.emissions, emissions);
    QCOMPARE(outcome.warnings, QStringList());
}

// A read answer whose first item has a KOD (here 3, a range) that its group's lists do not take: "No
// such kod.", except where the group's answer is the same whatever the KOD.
void TestIec103MessageDispatcher::listAnswerOfAnotherKod_data()
{
    // Holds the RII, the item count 01 and the group, the three bytes in which the frames differ.
    QTest::addColumn<QString>("riiAndGroup");
    QTest::addColumn<QStringList>("emissions");
    QTest::addColumn<bool>("warns");
    const QStringList none;
    QTest::newRow("report names") << "00 01 E5" << none << true;
    // The two description groups announce that an answer came, without its content, so the KOD is
    // not looked at.
    QTest::newRow("protect descriptions") << "00 01 04" << QStringList { "protectDescReady()" } << false;
    QTest::newRow("alarm descriptions") << "03 01 05" << QStringList { "alarmDescReady()" } << false;
    QTest::newRow("protect values") << "07 01 06" << none << true;
    // The value 05 of the item still comes through, since this group takes its items under any
    // KOD.
    QTest::newRow("pulse values") << "07 01 0A" << QStringList { "pulseValueReady([1], [5])" } << false;
    QTest::newRow("soft straps") << "07 01 0E" << none << true;
    QTest::newRow("analog channel names") << "03 01 10" << none << true;
    QTest::newRow("digital channel names") << "02 01 11" << none << true;
    // Group 11 is shared by channel names and reports. RII 09 is neither, so the frame is ignored
    // before its KOD is looked at.
    QTest::newRow("group 17 of another read") << "09 01 11" << none << false;
    QTest::newRow("input names") << "03 01 31" << none << true;
    QTest::newRow("measured template") << "00 01 F1" << none << true;
    QTest::newRow("input template") << "00 01 F2" << none << true;
    QTest::newRow("relay template") << "00 01 F3" << none << true;
    QTest::newRow("pulse template") << "00 01 F4" << none << true;
}

void TestIec103MessageDispatcher::listAnswerOfAnotherKod()
{
    QFETCH(QString, riiAndGroup);
    QFETCH(QStringList, emissions);
    QFETCH(bool, warns);
    IEC103MessageDispatcher dispatcher;
    dispatcher.setDeviceAddress(1);
    // The item is entry 1, KOD 03, type 03, one byte of data with the value 05. Its KOD lands in
    // byte 10, which the warning names.
    const QByteArray frame = hexTextToBytes("0A 81 2A 01 FE F1 " + riiAndGroup + " 01 03 03 01 01 05");
    const Outcome outcome = feed(dispatcher, frame);
    QCOMPARE(outcome.emissions, emissions);
    QCOMPARE(outcome.warnings,
        warns ? QStringList { "No such kod. (byte 10 of " + bytesToHexText(frame) + ")" } : QStringList());
}

// Positive (0x28), negative (0x29) and confirming (0x2C) acknowledgements of one data set (entry 6) of
// each group a write goes to, and of one that takes none.
void TestIec103MessageDispatcher::writeAcknowledgements_data()
{
    QTest::addColumn<QString>("cot");
    QTest::addColumn<QString>("group");
    QTest::addColumn<QStringList>("emissions");
    QTest::addColumn<QStringList>("warnings");
    // A null pointer means that the group is unknown for that cause and a warning is expected. An
    // empty text means neither signal nor warning, as for the confirmation of group 11, where RII
    // 18 fits neither a page nor clearing. Any other text is the signal.
    const struct
    {
        const char* group;
        const char* positive;
        const char* negative;
        const char* confirm;
    } rows[] = {
        { "00", "actionResetReady(true)", "actionResetReady(false)", nullptr },
        { "01", "settingDownloadReady(0, true)", nullptr, "settingDownloadCheckReady(0)" },
        { "03", "settingDownloadReady(0, true)", "settingDownloadReady(0, false)", "settingDownloadCheckReady(0)" },
        { "0B", "boControlReady(true)", "boControlReady(false)", nullptr },
        { "0E", "yaBanToggleReady(6, true)", "yaBanToggleReady(6, false)", nullptr },
        { "11", nullptr, "reportClearAllReady(false)", "" },
        { "31", "deviceKaiRuNameDownloadReady(true)", "deviceKaiRuNameDownloadReady(false)",
            "deviceKaiRuNameDownloadCheckReady()" },
        { "07", nullptr, nullptr, nullptr },
    };
    // Each group becomes three data rows, one per cause, so the 8 groups give 24.
    for (const auto& row : rows) {
        const QPair<const char*, const char*> cots[]
            = { { "28", row.positive }, { "29", row.negative }, { "2C", row.confirm } };
        for (const auto& cot : cots) {
            QStringList emissions, warnings;
            // The pointer is tested before it is read: null leads to the warning, and *cot.second
            // is 0 for the empty text, which leaves both lists empty.
            if (!cot.second)
                warnings << QStringLiteral("Unknown group in 0x%1: $F (byte 8)").arg(QLatin1String(cot.first));
            else if (*cot.second)
                emissions << QLatin1String(cot.second);
            QTest::newRow(qPrintable(QStringLiteral("group %1, COT %2").arg(row.group, cot.first)))
                << QString(cot.first) << QString(row.group) << emissions << warnings;
        }
    }
}

void TestIec103MessageDispatcher::writeAcknowledgements()
{
    QFETCH(QString, cot);
    QFETCH(QString, group);
    QFETCH(QStringList, emissions);
    QFETCH(QStringList, warnings);
    // No group is selected, so the setting rows report group 0, the value a new dispatcher starts
    // with.
    IEC103MessageDispatcher dispatcher;
    dispatcher.setDeviceAddress(1);
    const QByteArray frame
        = hexTextToBytes(QStringLiteral("0A 81 %1 01 FE FA 18 01 %2 06 01 03 01 01 01").arg(cot, group));
    const Outcome outcome = feed(dispatcher, frame);
    QCOMPARE(outcome.emissions, emissions);
    // The frame is put together from the two columns, so its hex text is filled in for $F here and
    // not in the rows.
    QCOMPARE(outcome.warnings, QStringList(warnings).replaceInStrings(QStringLiteral("$F"), bytesToHexText(frame)));
}

void TestIec103MessageDispatcher::replies()
{
    QFETCH(QStringList, frames);
    QFETCH(int, selectedGroup);
    QFETCH(QStringList, emissions);
    QFETCH(QStringList, warnings);

    IEC103MessageDispatcher dispatcher;
    dispatcher.setDeviceAddress(0x01);
    // With -1 no request is made at all, which differs from selecting group 0 by a call.
    if (selectedGroup >= 0)
        dispatcher.settingGroupCheckRequest(uchar(selectedGroup));
    // Attached once for all frames of the row, so the expected list is the sequence over the whole
    // exchange.
    SignalRecorder recorder(&dispatcher);
    LogCapture log(false);
    for (const QString& frame : frames)
        dispatcher.processData(hexTextToBytes(frame), true);

    QCOMPARE(recorder.toText(), emissions);
    // Converted to bytes and back, so the text has the spelling that the log uses, whatever the
    // spacing in the row.
    const QString lastHex = bytesToHexText(hexTextToBytes(frames.last()));
    QStringList expectedWarnings;
    for (const QString& w : warnings)
        expectedWarnings.append(QString(w).replace(QLatin1String("$F"), lastHex));
    QCOMPARE(log.warnings(), expectedWarnings);
}

void TestIec103MessageDispatcher::stateIsPerDispatcher()
{
    // Two dispatchers (main window, discovery window): neither the selected group nor the report type
    // nor the tag step of one reaches the other.
    IEC103MessageDispatcher a, b;
    a.setDeviceAddress(1);
    b.setDeviceAddress(1);
    a.settingGroupCheckRequest(2);
    // The first dispatcher has just selected group 2; the second still has its initial 0.
    QCOMPARE(b.expectedSettingGroup(), uchar(0));
    // A page confirmation of entry 03 sets the report type, as in the rows of replies_data().
    a.processData(hexTextToBytes("0A 81 2C 01 FE F9 6B 01 11 03 01 03 01 01 00"), true);
    QCOMPARE(a.reportType(), uchar(3));
    QCOMPARE(b.reportType(), uchar(0));

    // One entry is 9 + 5 = 14 bytes. Each dispatcher gets the frame once and has to take it as its
    // first one; with a common step, the second would report changes.
    const QByteArray tags = hexTextToBytes("1D 81 1F 01 FE 00 00 00 01 0A 00 00 01 01");
    SignalRecorder ra(&a), rb(&b);
    a.processData(tags, true);
    b.processData(tags, true);
    QCOMPARE(ra.toText(), QStringList { "faultRecordDigitalChannelOriginalValueReady([1])" });
    QCOMPARE(rb.toText(), QStringList { "faultRecordDigitalChannelOriginalValueReady([1])" });

    // A transfer broken off after its first tag frame does not put the next one out of step.
    ra.clear();
    // The request for a new record sets the step back, so the tag frame after it counts as the
    // first again.
    a.faultRecordDataRequest(0x1234);
    a.processData(tags, true);
    QCOMPARE(ra.toText(), QStringList { "faultRecordDigitalChannelOriginalValueReady([1])" });
    ra.clear();
    // This is the second tag frame since that request and gives the changes. The reset that
    // follows starts a new count, and the last frame is read as original states.
    a.processData(tags, true);
    a.resetConnectionState();
    a.processData(tags, true);
    QCOMPARE(ra.toText(),
        (QStringList { "faultRecordDigitalChannelModifiedValueReady([10], [1], [1])",
            "faultRecordDigitalChannelOriginalValueReady([1])" }));
}

// The debug line gives the number of items and their values as text, a float 50 and an unsigned 7
// in one list. The comparison covers all debug output, so any further line makes the test fail.
void TestIec103MessageDispatcher::logsValueSummary()
{
    IEC103MessageDispatcher dispatcher;
    dispatcher.setDeviceAddress(1);
    LogCapture log(false);
    dispatcher.processData(
        hexTextToBytes("0A 81 2A 01 FE F1 07 02 06 01 01 07 04 01 00 00 48 42 06 02 01 03 01 01 07"), true);
    QCOMPARE(log.debugs(), QStringList { "ASDU: 2:{50, 7}" });
}

// Over TCP an ASDU 30 whose value count has one wrong byte (0xFF03 values) holds back nothing: it is
// dropped with a warning and the reply behind it, in the same block and in the next, goes out.
void TestIec103MessageDispatcher::overlongStreamFrameIsDroppedWithAWarning()
{
    // The count 03 FF is 0xFF03 = 65283, which announces 15 + 2 * 65283 = 130581 bytes where 21
    // are sent. Waiting for them would hold back all the replies that follow.
    const QString overlong = QStringLiteral("1E 81 1F 01 FE 00 00 01 34 12 01 03 FF 00 00 01 00 02 00 03 00");
    const QString reset = QStringLiteral("0A 81 28 01 FE FA 18 01 00 06 01 03 01 01 01");
    // The text ends with the hex of the 21 bytes alone, also when the reset is glued behind them,
    // so the drop has to stop where the next frame begins.
    const QString warning = QStringLiteral("Frame announcing 130581 bytes, more than any the device sends, dropped: ")
        + bytesToHexText(hexTextToBytes(overlong));
    // The same bytes are given once as one block and once as two, each time to a new dispatcher,
    // and must have the same result.
    for (const QStringList& blocks : { QStringList { overlong + " " + reset }, QStringList { overlong, reset } }) {
        IEC103MessageDispatcher dispatcher;
        dispatcher.setDeviceAddress(0x01);
        SignalRecorder recorder(&dispatcher);
        LogCapture log(false);
        for (const QString& block : blocks)
            dispatcher.processData(hexTextToBytes(block), false);
        QCOMPARE(recorder.toText(), QStringList { "actionResetReady(true)" });
        QCOMPARE(log.warnings(), QStringList { warning });
    }
}

// Guards the interface the receivers connect to. A new signal means changing both numbers below
// and adding a row to replies_data(), which fails for a signal without one.
void TestIec103MessageDispatcher::signalSetIsComplete()
{
    const QMetaObject& meta = IEC103MessageDispatcher::staticMetaObject;
    int signalCount = 0, methods = 0;
    for (int i = meta.methodOffset(); i < meta.methodCount(); ++i) {
        ++methods;
        // moc lists an extra entry for each default argument that can be left out. These are
        // marked as cloned and not counted as signals of their own.
        if (meta.method(i).methodType() == QMetaMethod::Signal && !(meta.method(i).attributes() & QMetaMethod::Cloned))
            ++signalCount;
        // Fails as soon as the class gets a slot or an invokable method of its own.
        QCOMPARE(meta.method(i).methodType(), QMetaMethod::Signal);
    }
    QCOMPARE(signalCount, 56);
    // Each default argument (deviceInfoReady two, settingValueReady one, settingRangeReady two) adds a
    // cloned form.
    QCOMPARE(methods, 61);
    // Equal numbers mean that the class adds no property to those it inherits.
    QCOMPARE(meta.propertyCount(), meta.propertyOffset());
}

// Seeded: TORV_SEED=<n> replays a run. Frames of float items (types 6 and 7), each the device's single
// at random, reach every signal whose values a page or the template computes with: each value text
// reads back as the single itself. In the same frames the binary-input states keep the decoding
// table's text.
void TestIec103MessageDispatcher::computedFloatsAreTheDevicesSingles()
{
    // One way to reach a value signal: its name and the cause, group and KOD that lead to it.
    struct Read
    {
        const char* name;
        quint8 cot;
        quint8 group;
        quint8 kod;
    };
    // The RII stays 00 in all the frames, so these three bytes alone have to lead to the signal.
    // The measured values stand here three times, once for each cause that brings them.
    const Read reads[] = {
        { "protectValueReady", 0x2A, 0x06, 0x01 }, { "protectAngleReady", 0x2A, 0x06, 0x04 },
        { "protectFactorReady", 0x2A, 0x06, 0x06 }, { "pulseValueReady", 0x2A, 0x0A, 0x01 },
        { "yaoCeFactorReady", 0x2A, 0xF1, 0x06 }, { "pulseFactorReady", 0x2A, 0xF4, 0x06 },
        { "yaoCeValuesReady", 0x01, 0x07, 0x01 }, // spontaneous
        { "yaoCeValuesReady", 0x02, 0x07, 0x01 }, // cyclic
        { "yaoCeValuesReady", 0x09, 0x07, 0x01 }, // general interrogation
    };
    using D = IEC103MessageDispatcher;
    D dispatcher;
    dispatcher.setDeviceAddress(1);
    // Filled by the slots below while processData() runs, since the connections are direct, and
    // read right after it returns.
    QString signal;
    QStringList values;
    QStringList states;
    // Makes a slot for signals with entries and values. The name is captured by value, because the
    // parameter is gone when the slot runs; the two results are captured by reference and outlive
    // it.
    const auto pairsTo = [&](const char* name) {
        return [&signal, &values, name](const QStringList&, const QStringList& v) {
            signal = QLatin1String(name);
            values = v;
        };
    };
    // The same for the factor signals, which have one list and no entries.
    const auto valuesTo = [&](const char* name) {
        return [&signal, &values, name](const QStringList& v) {
            signal = QLatin1String(name);
            values = v;
        };
    };
    connect(&dispatcher, &D::protectValueReady, this, pairsTo("protectValueReady"));
    connect(&dispatcher, &D::protectAngleReady, this, pairsTo("protectAngleReady"));
    connect(&dispatcher, &D::protectFactorReady, this, pairsTo("protectFactorReady"));
    connect(&dispatcher, &D::pulseValueReady, this, pairsTo("pulseValueReady"));
    connect(&dispatcher, &D::yaoCeFactorReady, this, valuesTo("yaoCeFactorReady"));
    connect(&dispatcher, &D::pulseFactorReady, this, valuesTo("pulseFactorReady"));
    connect(&dispatcher, &D::yaoCeValuesReady, this, pairsTo("yaoCeValuesReady"));
    // Kept apart from the other slots: the states come from the same frames as the measured
    // values, and sharing a variable would let one overwrite the other.
    connect(
        &dispatcher, &D::yaoXinValuesReady, this, [&states](const QStringList&, const QStringList& v) { states = v; });

    const quint32 runSeed = SeededRun::seed(20260613u);
    // A single generator drives all the rounds, so a failure in a late round is repeated by
    // running again with the same seed, not by starting at that round.
    QRandomGenerator random(runSeed);
    for (int round = 0; round < 4000; ++round) {
        const Read& read = reads[random.bounded(int(sizeof reads / sizeof reads[0]))];
        // The causes 01, 02 and 09 all bring states beside the values, although just the first of
        // them is called spontaneous elsewhere.
        const bool spontaneous = read.cot != 0x2A;
        // From 1 to 8 items, as bounded(8) gives 0 to 7. At least one is needed, because frames of
        // these causes without items are refused.
        const int count = 1 + random.bounded(8);
        QList<quint32> singles;
        QByteArray frame = QByteArray::fromHex("0A81");
        frame.append(char(read.cot));
        // Appended as a QByteArray because the last byte is 00; a plain character pointer would
        // end before it.
        frame.append(QByteArray::fromHex("01FEF100"));
        // The count has to include the state item added after the loop, or the frame would not
        // parse as meant.
        frame.append(char(count + (spontaneous ? 1 : 0)));
        QByteArray stateBytes;
        for (int i = 0; i < count; ++i) {
            const quint32 bits = EdgeSingles::next(random);
            singles << bits;
            frame.append(char(read.group));
            frame.append(char(i + 1));
            frame.append(char(read.kod));
            // Picks one of the two float types at random for each item, so both can occur in one
            // frame.
            frame.append(char(random.bounded(2) ? 7 : 6));
            frame.append(QByteArray::fromHex("0401"));
            frame.append(EdgeSingles::bytes(bits));
        }
        // The extra item has group 08, entry 01, KOD 01 and type 07. Its bytes are kept, because
        // the expected text is computed from them below.
        if (spontaneous) {
            // A binary input sent as a float: shown as the decoding table shows it.
            stateBytes = EdgeSingles::bytes(EdgeSingles::next(random));
            frame.append(QByteArray::fromHex("080101070401"));
            frame.append(stateBytes);
        }
        // Without clearing, a frame that emits nothing could pass on the results of the round
        // before.
        signal.clear();
        values.clear();
        states.clear();
        dispatcher.processData(frame, true);
        // Builds the message for a failure. value(i) returns a default for a missing index, so it
        // can be used before the sizes are checked. The last two texts go in with one arg() call,
        // so a percent sign in the first is not taken for a placeholder.
        const auto where = [&](int i) {
            return QStringLiteral("seed %1 (TORV_SEED=%1), round %2, %3 item %4: %5 gave \"%6\"")
                .arg(runSeed)
                .arg(round)
                .arg(QLatin1String(read.name))
                .arg(i)
                .arg(EdgeSingles::describe(singles.value(i)), values.value(i));
        };
        QVERIFY2(signal == QLatin1String(read.name), qPrintable(where(0)));
        // Has to hold before the loop, which reads values.at(i) up to count.
        QVERIFY2(values.size() == count, qPrintable(where(0)));
        for (int i = 0; i < count; ++i) {
            bool ok = false;
            const double value = values.at(i).toDouble(&ok);
            // Compares the number read back with the bits that were sent, so a text rounded to six
            // digits fails for singles that need more.
            QVERIFY2(ok && EdgeSingles::isSingle(value, singles.at(i)), qPrintable(where(i)));
        }
        // States are expected as the decoding function writes them, not with the full precision of
        // the measured values, and there is exactly one of them.
        if (spontaneous)
            QVERIFY2(states == QStringList { decodeGddFloat(stateBytes) }, qPrintable(where(0)));
    }
}

// Runs on QCoreApplication, so the tests need no display.
QTEST_GUILESS_MAIN(TestIec103MessageDispatcher)
#include "tst_iec103messagedispatcher.moc"
