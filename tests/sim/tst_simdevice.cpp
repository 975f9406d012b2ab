/*
 * Tests the simulated relay by feeding it request bytes and comparing the reply bytes, without
 * opening a connection. Hex text is turned into a request and handed to SimDevice::handleRequest,
 * and the returned SimResponse gives the reply bytes plus flags for delay, restart and disconnect.
 * The device keeps state between requests, such as the selected setting group, report page and
 * fault record, so the order of requests inside a test matters. Further tests run the framer, the
 * session with its timing, the loader for data files and the beacon's address filter.
 */
#include "simfixture.h"

#include "protocol/bytetext.h"
#include "sim/device/simbeaconlistener.h"
#include "sim/device/simdevice.h"
#include "sim/device/simfirmwarereceiver.h"
#include "sim/device/simrequestframer.h"
#include "sim/device/simsession.h"
#include "workbook/workbookreader.h"
#include "workbook/workbooksheet.h"

#include <QTemporaryDir>
#include <QTextCodec>

#include <QtTest>

// QtTest runs the private slots in declaration order and calls a slot's _data partner first, found
// by name, so the two must be renamed together. The class has no fields: each test builds the
// objects it uses, which keeps one test's writes out of the next.
class TestSimDevice : public QObject
{
    Q_OBJECT

private slots:
    void replies_data();
    void replies();
    void identificationForms_data();
    void identificationForms();
    void channelTransferRunsToTheEnd();
    void restartAfterResetAndDeviceSettings();
    void knobs();
    void framerCutsRequests_data();
    void framerCutsRequests();
    void firmwareDownloadStoresTheFile();
    void firmwareRefusesBadPackets();
    void defaultDeviceAnswersTheWholeTemplateChain();
    void templateWorkbookMatchesTheDevice();
    void nameWritesFollowTheDeviceLanguage();
    void sessionPacesLogsAndDropsBadBytes();
    void dataFileSelectsAnotherDevice();
    void callsBackOnlyTestAddresses();
};

// Each row runs a sequence of requests on a fresh device; every step names the expected reply:
// hex bytes, "-" for none, or "=28" / "=29" / "=2C" for the request echoed with that COT.
void TestSimDevice::replies_data()
{
    // empty chooses the fixture, steps holds request > reply pairs split by ';'. In a generic read
    // the bytes are type, VSQ, COT, address, FUN, INF, RII, number of items, then group, entry and
    // kind per item. So 06 00 0A asks for kind 0A of group 06, and entry 00 stands for the whole
    // group.
    QTest::addColumn<bool>("empty");
    QTest::addColumn<QString>("steps");

    // In form B a text block starts with its own length, counting the length byte and the 01 after
    // it: 08 01 and the six characters of SIM-R1, then 07 01 and V1.00.
    QTest::newRow("identification, form B") << false
                                            << "14 81 05 01 FE 04 01 00 > 05 81 05 01 FE 04 00 08 01 53 49 4D 2D 52 31 "
                                               "07 01 56 31 2E 30 30 04 01 2B 1A 03 01 01 03 01 01";
    // The request names address 07, but the reply carries the device's own address 01.
    QTest::newRow("identification answers any address")
        << false
        << "14 81 05 07 FE 04 01 00 > 05 81 05 01 FE 04 00 08 01 53 49 4D 2D 52 31 07 01 56 31 2E 30 30 04 01 2B 1A 03 "
           "01 01 03 01 01";
    QTest::newRow("other address is not answered") << false << "15 81 2A 02 FE F1 07 01 06 00 0A > -";
    QTest::newRow("time sync has no reply") << false << "06 81 08 01 FE 00 B1 1B 06 05 04 03 1A > -";
    QTest::newRow("reset") << false << "0A 81 28 01 FE FA 18 01 00 06 01 03 01 01 01 > =28";
    // The strap is first switched off, because the fixture has it on; 02 in the last read is the
    // on state that comes back.
    QTest::newRow("factory reset restores the straps")
        << false
        << "0A 81 28 01 FE FA 07 01 0E 01 01 09 01 01 01 > =28;"
           "0A 81 28 01 FE FA 18 01 00 10 01 03 01 01 01 > =28;"
           "15 81 2A 01 FE F1 07 01 0E 00 01 > 0A 81 2A 01 FE F1 07 01 0E 01 01 09 01 01 02";
    QTest::newRow("language") << false
                              << "0A 81 28 01 FE FA 00 01 00 31 01 03 01 01 02 > =28;"
                                 "0A 81 28 01 FE FA 00 01 00 31 01 03 01 01 05 > =29";
    // One reply carries both kinds of point: two measured values as singles (57.7 is CD CC 66 42,
    // 50 is 00 00 48 42), then two inputs as double-point states, 02 for on and 01 for off. Hence
    // 04 as the number of items.
    QTest::newRow("general interrogation")
        << false
        << "07 81 09 01 FE 00 04 > 0A 81 09 01 FE F1 00 04 07 01 01 07 04 01 CD CC 66 42 07 02 01 07 04 01 00 00 48 42 "
           "08 01 01 09 01 01 02 08 02 01 09 01 01 01";
    QTest::newRow("protection descriptions")
        << false << "15 81 2A 01 FE F1 00 01 04 00 0A > 0A 81 2A 01 FE F1 00 01 04 01 0A 01 05 01 52 65 6C 61 79";
    // An item in the reply is group, entry, kind, then data type, size and count, then the data.
    // Ia gives 06 01 0A, 01 02 01, 49 61: text, two bytes, one element.
    QTest::newRow("protection names")
        << false
        << "15 81 2A 01 FE F1 07 01 06 00 0A > 0A 81 2A 01 FE F1 07 02 06 01 0A 01 02 01 49 61 06 02 0A 01 02 01 49 62";
    QTest::newRow("protection units")
        << false
        << "15 81 2A 01 FE F1 07 01 06 00 09 > 0A 81 2A 01 FE F1 07 02 06 01 09 01 01 01 41 06 02 09 01 01 01 41";
    QTest::newRow("protection factors") << false
                                        << "15 81 2A 01 FE F1 07 01 06 00 06 > 0A 81 2A 01 FE F1 07 02 06 01 06 07 04 "
                                           "01 00 00 80 3F 06 02 06 07 04 01 00 00 80 3F";
    QTest::newRow("protection values") << false
                                       << "15 81 2A 01 FE F1 07 01 06 00 01 > 0A 81 2A 01 FE F1 07 02 06 01 01 07 04 "
                                          "01 00 00 A0 3F 06 02 01 07 04 01 00 00 20 40";
    QTest::newRow("protection angles only where there is one")
        << false << "15 81 2A 01 FE F1 07 01 06 00 04 > 0A 81 2A 01 FE F1 07 01 06 01 04 07 04 01 00 00 F0 41";
    QTest::newRow("no protection values") << true << "15 81 2A 01 FE F1 07 01 06 00 0A > 0A 81 2A 01 FE F1 07 00";
    QTest::newRow("measured names")
        << false
        << "15 81 2A 01 FE F1 80 01 F1 00 0A > 0A 81 2A 01 FE F1 80 02 F1 01 0A 01 02 01 55 61 F1 02 0A 01 01 01 46";
    QTest::newRow("no measured values") << true << "15 81 2A 01 FE F1 80 01 F1 00 0A > 0A 81 2A 01 FE F1 80 00";
    QTest::newRow("measured factors") << false
                                      << "15 81 2A 01 FE F1 00 01 F1 00 06 > 0A 81 2A 01 FE F1 00 02 F1 01 06 07 04 01 "
                                         "00 00 80 3F F1 02 06 07 04 01 00 00 80 3F";
    QTest::newRow("measured units")
        << false
        << "15 81 2A 01 FE F1 00 01 F1 00 09 > 0A 81 2A 01 FE F1 00 02 F1 01 09 01 01 01 56 F1 02 09 01 02 01 48 7A";
    QTest::newRow("binary-input names") << false
                                        << "15 81 2A 01 FE F1 00 01 F2 00 0A > 0A 81 2A 01 FE F1 00 02 F2 01 0A 01 03 "
                                           "01 42 49 31 F2 02 0A 01 03 01 42 49 32";
    QTest::newRow("relay names in pairs") << false
                                          << "15 81 2A 01 FE F1 00 01 F3 00 0A > 0A 81 2A 01 FE F1 00 02 F3 01 0A 01 "
                                             "04 01 4F 70 65 6E F3 02 0A 01 05 01 43 6C 6F 73 65";
    QTest::newRow("pulse names")
        << false << "15 81 2A 01 FE F1 00 01 F4 00 0A > 0A 81 2A 01 FE F1 00 01 F4 01 0A 01 02 01 57 68";
    QTest::newRow("pulse factors")
        << false << "15 81 2A 01 FE F1 00 01 F4 00 06 > 0A 81 2A 01 FE F1 00 01 F4 01 06 07 04 01 00 00 7A 44";
    QTest::newRow("pulse units")
        << false << "15 81 2A 01 FE F1 00 01 F4 00 09 > 0A 81 2A 01 FE F1 00 01 F4 01 09 01 03 01 6B 57 68";
    // The groups from E1 upwards stand for one name segment each. The fixture has one, so E2 and
    // F0 answer with a valid, empty reply. An unknown group such as 20 gets COT 2B instead.
    QTest::newRow("report names end after the last segment")
        << false
        << "15 81 2A 01 FE F1 00 01 E1 00 0A > 0A 81 2A 01 FE F1 00 01 E1 01 0A 01 04 01 54 72 69 70;"
           "15 81 2A 01 FE F1 00 01 E2 00 0A > 0A 81 2A 01 FE F1 00 00;"
           "15 81 2A 01 FE F1 00 01 F0 00 0A > 0A 81 2A 01 FE F1 00 00";
    QTest::newRow("pulse freeze keeps the frozen count")
        << false
        << "0A 81 28 01 FE FA 06 01 00 05 01 03 01 01 01 > =28;"
           "15 81 2A 01 FE F1 07 01 0A 00 01 > 0A 81 2A 01 FE F1 07 01 0A 01 01 03 04 01 D2 04 00 00;"
           "0A 81 28 01 FE FA 08 01 00 05 01 03 01 01 00 > =28";
    // Reading back after the write proves the state changed, 02 to 01. Entry 02 does not exist
    // with one strap, so the last write is refused.
    QTest::newRow("soft straps")
        << false
        << "15 81 2A 01 FE F1 06 01 0E 00 0A > 0A 81 2A 01 FE F1 06 01 0E 01 0A 01 03 01 4F 43 31;"
           "15 81 2A 01 FE F1 07 01 0E 00 01 > 0A 81 2A 01 FE F1 07 01 0E 01 01 09 01 01 02;"
           "0A 81 28 01 FE FA 07 01 0E 01 01 09 01 01 01 > =28;"
           "15 81 2A 01 FE F1 07 01 0E 00 01 > 0A 81 2A 01 FE F1 07 01 0E 01 01 09 01 01 01;"
           "0A 81 28 01 FE FA 07 01 0E 02 01 09 01 01 01 > =29";
    QTest::newRow("binary outputs") << false
                                    << "0A 81 28 01 FE FA 11 01 0B 01 01 09 01 01 02 > =28;"
                                       "0A 81 28 01 FE FA 11 01 0B 02 01 09 01 01 01 > =29";
    // The page selection is stored by the first write and used by the read that follows. Type 1,
    // page 0 holds the row; page 1 is empty, and so is page 0 after the clear. In the row, 39 30
    // is 12345 ms, E6 00 2D is 230 and 45 hundredths, 6B 56 is kV and DC 05 00 00 is 1500 ms.
    QTest::newRow("report pages and clear") << false
                                            << "0A 81 28 01 FE F9 6B 01 11 01 01 03 01 01 00 > =2C;"
                                               "15 81 2A 01 FE F4 06 01 11 00 0A > 0A 81 2A 01 FE F4 06 01 11 00 01 12 "
                                               "13 01 E8 07 03 05 0E 07 39 30 FF 07 E6 00 2D 6B 56 DC 05 00 00;"
                                               "0A 81 28 01 FE F9 6B 01 11 01 01 03 01 01 01 > =2C;"
                                               "15 81 2A 01 FE F4 06 01 11 00 0A > 0A 81 2A 01 FE F4 06 00;"
                                               "0A 81 28 01 FE F9 6D 01 11 FF 01 09 01 01 02 > =2C;"
                                               "0A 81 28 01 FE F9 6B 01 11 01 01 03 01 01 00 > =2C;"
                                               "15 81 2A 01 FE F4 06 01 11 00 0A > 0A 81 2A 01 FE F4 06 00";
    // The names are sent twice: INF F9 lets the device check them (2C), FA carries them out (28).
    // They arrive padded with spaces to 10 bytes but read back as Door, four bytes. Entry 03 is
    // refused, as the fixture has two inputs.
    QTest::newRow("binary-input names written and read back")
        << false
        << "15 81 2A 01 FE F1 01 01 31 00 0A > 0A 81 2A 01 FE F1 01 02 31 01 0A 01 03 01 42 49 31 31 02 0A 01 03 01 42 "
           "49 32;"
           "0A 81 28 01 FE F9 01 02 31 01 0A 01 0A 01 44 6F 6F 72 20 20 20 20 20 20 31 02 0A 01 0A 01 47 61 74 65 20 "
           "20 20 20 20 20 > =2C;"
           "0A 81 28 01 FE FA 02 02 31 01 0A 01 0A 01 44 6F 6F 72 20 20 20 20 20 20 31 02 0A 01 0A 01 47 61 74 65 20 "
           "20 20 20 20 20 > =28;"
           "15 81 2A 01 FE F1 00 01 F2 00 0A > 0A 81 2A 01 FE F1 00 02 F2 01 0A 01 04 01 44 6F 6F 72 F2 02 0A 01 04 01 "
           "47 61 74 65;"
           "0A 81 28 01 FE F9 01 01 31 03 0A 01 0A 01 44 6F 6F 72 20 20 20 20 20 20 > =29";
    QTest::newRow("active group") << false
                                  << "15 81 2A 01 FE F1 12 01 00 03 01 > 0A 81 2A 01 FE F1 12 01 00 03 01 03 01 01 00;"
                                     "0A 81 28 01 FE FA 1E 01 00 03 01 03 01 01 00 > =28;"
                                     "0A 81 28 01 FE FA 1E 01 00 03 01 03 01 01 08 > =29";
    // -1 is sent as four FF bytes with COT 2B, so the reply is marked as invalid data though it
    // has an item.
    QTest::newRow("no active group")
        << true << "15 81 2A 01 FE F1 12 01 00 03 01 > 0A 81 2B 01 FE F1 12 01 00 03 01 04 04 01 FF FF FF FF";
    // The first write selects the group that the later reads refer to. Pickup has width 2 and
    // decimals 2, sent as 02 02; Delay has 04 00. The range is minimum, maximum and step as
    // singles. In the values, Pickup with decimals is the single 1.5, while Delay without them is
    // a 2-byte integer, 2C 01 for 300, in line with settingWidth 2.
    QTest::newRow("setting upload")
        << false
        << "0A 81 28 01 FE FA 05 01 00 02 01 03 01 01 00 > =28;"
           "15 81 2A 01 FE F1 06 01 03 00 0A > 0A 81 2A 01 FE F1 06 02 03 01 0A 01 06 01 50 69 63 6B 75 70 03 02 0A 01 "
           "05 01 44 65 6C 61 79;"
           "15 81 2A 01 FE F1 07 01 03 00 09 > 0A 81 2A 01 FE F1 07 02 03 01 09 01 01 01 41 03 02 09 01 02 01 6D 73;"
           "15 81 2A 01 FE F1 09 01 03 00 05 > 0A 81 2A 01 FE F1 09 02 03 01 05 03 01 02 02 02 03 02 05 03 01 02 04 00;"
           "15 81 2A 01 FE F1 08 01 03 00 03 > 0A 81 2A 01 FE F1 08 02 03 01 03 07 04 03 00 00 00 00 00 00 C8 42 0A D7 "
           "23 3C 03 02 03 07 04 03 00 00 00 00 00 00 7A 44 00 00 80 3F;"
           "15 81 2A 01 FE F1 0B 01 03 00 01 > 0A 81 2A 01 FE F1 0B 02 03 01 01 07 04 01 00 00 C0 3F 03 02 01 03 02 01 "
           "2C 01";
    QTest::newRow("unknown setting group is refused") << false << "0A 81 28 01 FE FA 05 01 00 02 01 03 01 01 09 > =29";
    // D0 07 is 2000, above Delay's maximum of 1000, so the check of the pair fails. F4 01 is 500
    // and passes; the execute that follows stores both values, and the read shows 2.0 and 500.
    QTest::newRow("setting download")
        << false
        << "0A 81 28 01 FE FA 05 01 00 02 01 03 01 01 00 > =28;"
           "0A 81 28 01 FE F9 01 02 03 01 01 06 04 01 00 00 00 40 03 02 01 03 02 01 D0 07 > =29;"
           "0A 81 28 01 FE F9 01 02 03 01 01 06 04 01 00 00 00 40 03 02 01 03 02 01 F4 01 > =2C;"
           "0A 81 28 01 FE FA 02 02 03 01 01 06 04 01 00 00 00 40 03 02 01 03 02 01 F4 01 > =28;"
           "15 81 2A 01 FE F1 0B 01 03 00 01 > 0A 81 2A 01 FE F1 0B 02 03 01 01 07 04 01 00 00 00 40 03 02 01 03 02 01 "
           "F4 01";
    // A fresh device has no group selected, so even a value within range is refused.
    QTest::newRow("setting write without a selected group")
        << false << "0A 81 28 01 FE F9 01 01 03 01 01 06 04 01 00 00 00 40 > =29";
    // The record's entry is fault number 258 as 02 01, a status byte, then the seven-byte time:
    // 12345 ms, minute 7, hour 14, day 5, month 3, year 24.
    QTest::newRow("fault record list")
        << false << "18 81 1F 01 FE 00 18 01 00 00 00 > 17 01 1F 01 FE 00 02 01 00 39 30 07 0E 05 03 18";
    QTest::newRow("no fault records") << true << "18 81 1F 01 FE 00 18 01 00 00 00 > 17 00 1F 01 FE 00";
    // Walks the order of a transfer: pick record 258, ask for the tags, fetch them until 1F ends
    // them, then a channel and its samples. The first 1D reply has the two initial states at
    // position 0, the second has the change at FA 00, position 250. The 1B reply gives 1000, 100
    // and 0.5 as singles, and the first sample block holds 100, -1 and -100. The last two reads
    // name the channels of the picked record.
    QTest::newRow("fault record transfer")
        << false
        << "18 81 1F 01 FE 00 01 01 02 01 00 > 1A 81 1F 01 FE 00 00 01 02 01 01 00 03 E8 03 E8 03 39 30 07 0E;"
           "18 81 1F 01 FE 00 02 01 02 01 00 > 1C 81 1F 01 FE 00 00 00 02 01;"
           "18 81 1F 01 FE 00 10 01 02 01 00 > 1D 81 1F 01 FE 00 02 01 02 00 00 00 01 00 00 00 00 02 01;"
           "18 81 1F 01 FE 00 10 01 02 01 00 > 1D 81 1F 01 FE 00 02 01 01 FA 00 00 01 01;"
           "18 81 1F 01 FE 00 10 01 02 01 00 > 1F 81 1F 01 FE 00 28 01 02 01 00;"
           "19 81 1F 01 FE 00 44 01 02 01 01 > 1B 81 1F 01 FE 00 00 01 02 01 01 00 00 7A 44 00 00 C8 42 00 00 00 3F;"
           "18 81 1F 01 FE 00 08 01 02 01 01 > 1E 81 1F 01 FE 00 00 01 02 01 01 03 00 00 00 64 00 FF FF 9C FF;"
           "15 81 2A 01 FE F1 01 01 10 00 0A > 0A 81 2A 01 FE F1 01 03 10 01 0A 01 02 01 49 61 10 02 0A 01 02 01 55 62 "
           "10 03 0A 01 03 01 44 43 31;"
           "15 81 2A 01 FE F1 02 01 11 00 0A > 0A 81 2A 01 FE F1 02 02 11 01 0A 01 04 01 54 72 69 70 11 02 0A 01 02 01 "
           "43 42";
    // The initial states must come again after the second 02 order; a device that kept its place
    // would send the change at 250 instead.
    QTest::newRow("a new data request starts the tags again")
        << false
        << "18 81 1F 01 FE 00 02 01 02 01 00 > 1C 81 1F 01 FE 00 00 00 02 01;"
           "18 81 1F 01 FE 00 10 01 02 01 00 > 1D 81 1F 01 FE 00 02 01 02 00 00 00 01 00 00 00 00 02 01;"
           "18 81 1F 01 FE 00 02 01 02 01 00 > 1C 81 1F 01 FE 00 00 00 02 01;"
           "18 81 1F 01 FE 00 10 01 02 01 00 > 1D 81 1F 01 FE 00 02 01 02 00 00 00 01 00 00 00 00 02 01";
    QTest::newRow("unknown fault number") << false << "18 81 1F 01 FE 00 01 01 03 01 00 > -";
    QTest::newRow("unknown data point") << false << "15 81 2A 01 FE F1 00 01 20 00 0A > 0A 81 2B 01 FE F1 00 00";
    QTest::newRow("malformed read") << false << "15 81 2A 01 FE F1 00 02 06 00 0A 06 00 01 > -";
    QTest::newRow("write with another cause") << false << "0A 81 2A 01 FE FA 18 01 00 06 01 03 01 01 01 > -";
}

void TestSimDevice::replies()
{
    QFETCH(bool, empty);
    QFETCH(QString, steps);
    // A new device per row keeps state from leaking between rows, while the steps of one row share
    // it.
    SimDevice device(empty ? emptyDevice() : exampleDevice());
    int n = 0;
    for (const QString& step : steps.split(';')) {
        ++n;
        const QStringList parts = step.split('>');
        // Catches a missing '>' and also a ';' at the end of a row, which would leave an empty
        // last step.
        QCOMPARE(parts.size(), 2);
        const QByteArray request = hexTextToBytes(parts[0]);
        const QString expected = parts[1].trimmed();
        const SimResponse response = device.handleRequest(request);
        if (expected == QLatin1String("-")) {
            // value(0) gives an empty reply when there is none, so building the message works on
            // the passing path too.
            QVERIFY2(response.replies.isEmpty(),
                qPrintable(QString("step %1 got %2").arg(n).arg(bytesToHexText(response.replies.value(0).bytes))));
            continue;
        }
        QVERIFY2(response.replies.size() == 1,
            qPrintable(QString("step %1: %2 replies").arg(n).arg(response.replies.size())));
        QByteArray want;
        if (expected.startsWith('=')) {
            want = request;
            // Byte 2 is the COT. With =29 the request must come back byte for byte, except that 28
            // there becomes 29.
            want[2] = char(expected.mid(1).toUInt(nullptr, 16));
        } else {
            want = hexTextToBytes(expected);
        }
        const SimReply& reply = response.replies.first();
        QVERIFY2(reply.bytes == want,
            qPrintable(
                QString("step %1\n got  %2\n want %3").arg(n).arg(bytesToHexText(reply.bytes), bytesToHexText(want))));
        // Only ASDU 10 and ASDU 30 with VSQ 0x81 are cut out of the tool's stream; the rest travel alone.
        const bool cuttable = (want.at(0) == 0x0A || want.at(0) == 0x1E) && quint8(want.at(1)) == 0x81;
        // So the 1E 81 sample block must not be marked alone, while the 1B 81 before it must be.
        QCOMPARE(reply.alone, !cuttable);
    }
}

void TestSimDevice::identificationForms_data()
{
    QTest::addColumn<char>("form");
    QTest::addColumn<QString>("reply");
    // Form A cuts the model to five characters, SIM-R; form C sends all six and uses COT 03. With
    // 7 header bytes, 5 for the version and 2 for the crc that makes 19 and 20.
    QTest::newRow("A, 19 bytes") << 'A' << "05 81 05 01 FE 04 00 53 49 4D 2D 52 56 31 2E 30 30 2B 1A";
    QTest::newRow("C, 20 bytes") << 'C' << "05 81 03 01 FE 04 00 53 49 4D 2D 52 31 56 31 2E 30 30 2B 1A";
}

void TestSimDevice::identificationForms()
{
    QFETCH(char, form);
    QFETCH(QString, reply);
    SimDevice device(exampleDevice());
    device.knobs().identForm = form;
    const SimResponse r = device.handleRequest(hexTextToBytes("14 81 05 01 FE 04 01 00"));
    QCOMPARE(bytesToHexText(r.replies.value(0).bytes), bytesToHexText(hexTextToBytes(reply)));
}

void TestSimDevice::channelTransferRunsToTheEnd()
{
    SimDevice device(exampleDevice());
    device.handleRequest(hexTextToBytes("18 81 1F 01 FE 00 01 01 02 01 00"));
    // Channels count from 1 on the wire, so acc 1 is analog[0]. Byte 10 is the channel in the
    // order, in the request and in the end reply.
    for (int acc = 1; acc <= 3; ++acc) {
        QByteArray ack = hexTextToBytes("19 81 1F 01 FE 00 44 01 02 01 00");
        ack[10] = char(acc);
        QCOMPARE(quint8(device.handleRequest(ack).replies.value(0).bytes.at(0)), quint8(0x1B));
        QByteArray request = hexTextToBytes("18 81 1F 01 FE 00 08 01 02 01 00");
        request[10] = char(acc);
        QVector<qint16> received;
        // The same request is repeated and the device moves on by itself. With 3 samples per
        // block, 1000 samples take 334 blocks and then the 1F reply, so the bound of 1000 stops a
        // device that does not end.
        for (int guard = 0; guard < 1000; ++guard) {
            const QByteArray reply = device.handleRequest(request).replies.value(0).bytes;
            if (quint8(reply.at(0)) == 0x1F) {
                QByteArray end = hexTextToBytes("1F 81 1F 01 FE 00 25 01 02 01 00");
                end[10] = char(acc);
                QCOMPARE(bytesToHexText(reply), bytesToHexText(end));
                break;
            }
            QCOMPARE(quint8(reply.at(0)), quint8(0x1E));
            // The count sits in bytes 11 and 12, low byte first, and two-byte samples start at 15.
            // A block of three is 21 bytes long; FF FF must turn back into -1, which the cast to
            // qint16 does.
            const int count = quint8(reply.at(11)) | (quint8(reply.at(12)) << 8);
            QCOMPARE(reply.size(), 15 + 2 * count);
            for (int i = 0; i < count; ++i)
                received << qint16(quint8(reply.at(15 + 2 * i)) | (quint8(reply.at(16 + 2 * i)) << 8));
        }
        QCOMPARE(received, device.data().faultRecords.first().analog[acc - 1].samples);
    }
    // A channel that does not exist gets no answer.
    QVERIFY(device.handleRequest(hexTextToBytes("19 81 1F 01 FE 00 44 01 02 01 04")).replies.isEmpty());
}

void TestSimDevice::restartAfterResetAndDeviceSettings()
{
    SimDevice device(exampleDevice());
    device.knobs().restartDelayMs = 50;
    // The flag asks the caller for a restart; here the test starts it itself with beginRestart
    // further down.
    QVERIFY(device.handleRequest(hexTextToBytes("0A 81 28 01 FE FA 18 01 00 06 01 03 01 01 01")).restart);
    // A device-settings group restarts the device after an execute; protection groups do not.
    device.handleRequest(hexTextToBytes("0A 81 28 01 FE FA 05 01 00 02 01 03 01 01 63"));
    QVERIFY(device.handleRequest(hexTextToBytes("0A 81 28 01 FE FA 02 01 03 01 01 03 02 01 05 00")).restart);
    device.handleRequest(hexTextToBytes("0A 81 28 01 FE FA 05 01 00 02 01 03 01 01 00"));
    QVERIFY(!device.handleRequest(hexTextToBytes("0A 81 28 01 FE FA 02 01 03 02 01 03 02 01 05 00")).restart);

    // Created before beginRestart, so the signal cannot slip past the spy.
    QSignalSpy finished(&device, &SimDevice::restartFinished);
    device.beginRestart();
    QVERIFY(device.isRestarting());
    QVERIFY(finished.wait(5000));
    QVERIFY(!device.isRestarting());
    // Group 0 was selected above; a restart forgets it, so a group has to be selected again.
    QCOMPARE(device.selectedGroup(), -1);
}

void TestSimDevice::knobs()
{
    SimDevice device(exampleDevice());
    device.knobs().refuse = { "group-select" };
    device.knobs().drop = { "gi" };
    // The delay is reported in the response, not waited out here; the session is what holds the
    // reply back.
    device.knobs().delayMs = { { "protect-name", 700 } };
    device.knobs().disconnectAfter = { "ident" };
    const QByteArray select = hexTextToBytes("0A 81 28 01 FE FA 05 01 00 02 01 03 01 01 00");
    QCOMPARE(quint8(device.handleRequest(select).replies.value(0).bytes.at(2)), quint8(0x29));
    QVERIFY(device.handleRequest(hexTextToBytes("07 81 09 01 FE 00 04")).replies.isEmpty());
    const SimResponse names = device.handleRequest(hexTextToBytes("15 81 2A 01 FE F1 07 01 06 00 0A"));
    QCOMPARE(names.delayMs, 700);
    QCOMPARE(names.replies.size(), 1);
    const SimResponse ident = device.handleRequest(hexTextToBytes("14 81 05 01 FE 04 01 00"));
    QVERIFY(ident.disconnect);
    QCOMPARE(ident.replies.size(), 1);

    // Now a request for address 5 is answered, with 05 in the reply, though the device has address
    // 1.
    device.knobs().echoAddress = true;
    const SimResponse other = device.handleRequest(hexTextToBytes("15 81 2A 05 FE F1 07 01 06 00 0A"));
    QCOMPARE(quint8(other.replies.value(0).bytes.at(3)), quint8(0x05));

    // Every kind the knobs name is one the device reports.
    const QStringList kinds = SimDevice::requestKinds();
    for (const char* k : { "setting-check", "dfr-channel", "fw-data", "report-page" })
        QVERIFY(kinds.contains(k));
}

void TestSimDevice::framerCutsRequests_data()
{
    QTest::addColumn<QString>("stream");
    QTest::addColumn<QStringList>("frames");
    QTest::addColumn<bool>("malformed");
    // Nothing separates the two requests, so the framer has to know the lengths: 11 bytes for a
    // read of one item, 7 for the GI.
    QTest::newRow("read and GI glued") << "15 81 2A 01 FE F1 07 01 06 00 0A 07 81 09 01 FE 00 04"
                                       << QStringList { "15 81 2A 01 FE F1 07 01 06 00 0A", "07 81 09 01 FE 00 04" }
                                       << false;
    // The item sizes give the length: 8 header bytes, 6 + 4 for the single, 6 + 2 for the integer,
    // 26 in total. The three bytes behind it must stay pending, neither a frame nor malformed.
    QTest::newRow("write with two items, then a partial one")
        << "0A 81 28 01 FE F9 01 02 03 01 01 06 04 01 00 00 00 40 03 02 01 03 02 01 F4 01 0A 81 28"
        << QStringList { "0A 81 28 01 FE F9 01 02 03 01 01 06 04 01 00 00 00 40 03 02 01 03 02 01 F4 01" } << false;
    QTest::newRow("hello, then an order")
        << "FD E1 4F 4E 4C 49 4E 45 2A FC 18 81 1F 01 FE 00 18 01 00 00 00"
        << QStringList { "FD E1 4F 4E 4C 49 4E 45 2A FC", "18 81 1F 01 FE 00 18 01 00 00 00" } << false;
    QTest::newRow("data packet, end and burn")
        << "FD E2 A0 06 00 00 48 44 52 1B 72 3C FD E3 00 05 00 7D FD E4 41 6B"
        << QStringList { "FD E2 A0 06 00 00 48 44 52 1B 72 3C", "FD E3 00 05 00 7D", "FD E4 41 6B" } << false;
    QTest::newRow("garbage") << "55 55 55 55" << QStringList {} << true;
}

void TestSimDevice::framerCutsRequests()
{
    QFETCH(QString, stream);
    QFETCH(QStringList, frames);
    QFETCH(bool, malformed);
    // Byte by byte: a request split anywhere is still whole when it comes out.
    SimRequestFramer framer;
    QStringList got;
    bool sawMalformed = false;
    for (char c : hexTextToBytes(stream)) {
        framer.append(QByteArray(1, c));
        QByteArray frame;
        QString reason;
        SimRequestFramer::Result r;
        // One call yields at most one result, so next is called until it wants more bytes.
        while ((r = framer.next(&frame, &reason)) != SimRequestFramer::Result::NeedMore) {
            if (r == SimRequestFramer::Result::Malformed)
                sawMalformed = true;
            else
                got << bytesToHexText(frame);
        }
    }
    QStringList want;
    for (const QString& f : frames)
        want << bytesToHexText(hexTextToBytes(f));
    QCOMPARE(got, want);
    QCOMPARE(sawMalformed, malformed);
}

namespace {
// Packs SREC lines into one data packet as the tool does: 'S' -> 'A', hex-decoded, CRC behind.
QByteArray dataPacket(quint8 target, const QStringList& lines)
{
    QString text;
    for (QString line : lines) {
        line = line.trimmed();
        // fromHex skips characters that are not hex digits, so an 'S' left in place would vanish
        // and shift the digits behind it by half a byte. With 'A', S006 becomes A0 06.
        line[0] = QLatin1Char('A');
        text += line;
    }
    QByteArray packet;
    packet.append(char(target));
    packet.append(char(0xE2));
    packet.append(QByteArray::fromHex(text.toLatin1()));
    // The CRC covers target, E2 and the decoded lines and goes out low byte first: 72 3C for the
    // header line is 0x3C72.
    const quint16 crc = simCrc16Modbus(packet.constData(), packet.size());
    packet.append(char(crc & 0xFF));
    packet.append(char(crc >> 8));
    return packet;
}
} // namespace

void TestSimDevice::firmwareDownloadStoresTheFile()
{
    // A header line, three data lines and a closing S5 line. The S5 line counts the data lines, 3,
    // while the end packet counts lines sent, 5.
    const QStringList file = { "S00600004844521B", "S1130000285F245F2212226A000424290008237C2A",
        "S11300100002000800082629001853812341001813", "S113002041E900084E42234300182342000824A952", "S5030003F9" };
    QCOMPARE(bytesToHexText(dataPacket(0xFD, file.mid(0, 1))), QString("FD E2 A0 06 00 00 48 44 52 1B 72 3C"));

    SimDevice device(exampleDevice());
    // Gives the answer as text: target and packet type echoed, then 59 45 53 (YES) or 4E 4F 00
    // (NO).
    auto ack = [&device](const QByteArray& packet) {
        return bytesToHexText(device.handleRequest(packet).replies.value(0).bytes);
    };
    // Over serial: the hello, then 2 lines, then the other 3, the end with the count, the burn.
    QCOMPARE(ack(hexTextToBytes("FD E1 4F 4E 4C 49 4E 45 2A FC")), QString("FD E1 59 45 53"));
    QCOMPARE(ack(dataPacket(0xFD, file.mid(0, 2))), QString("FD E2 59 45 53"));
    // Lines from separate packets add up: 2 + 3 matches the 00 05 in the end packet.
    QCOMPARE(ack(dataPacket(0xFD, file.mid(2))), QString("FD E2 59 45 53"));
    QCOMPARE(ack(hexTextToBytes("FD E3 00 05 00 7D")), QString("FD E3 59 45 53"));
    QVERIFY(device.firmware().downloadComplete());
    QCOMPARE(ack(hexTextToBytes("FD E4 41 6B")), QString("FD E4 59 45 53"));
    QVERIFY(device.firmware().burned());
    // The stored lines start with 'S' again, so the swap to 'A' is undone on receipt.
    QCOMPARE(device.firmware().records(), file);

    // A second download replaces the first; the target byte is echoed.
    QCOMPARE(ack(dataPacket(0x02, file.mid(4))), QString("02 E2 59 45 53"));
    // file.mid(4) is the last line alone, so one record remains instead of six. No hello came
    // first, and the data packet is accepted all the same.
    QCOMPARE(device.firmware().records(), file.mid(4));
}

void TestSimDevice::firmwareRefusesBadPackets()
{
    SimDevice device(exampleDevice());
    auto ack = [&device](const QByteArray& packet) {
        return bytesToHexText(device.handleRequest(packet).replies.value(0).bytes);
    };
    // 3D in place of 3C breaks the CRC, so the packet is refused; the next call sends the right
    // one.
    QCOMPARE(ack(hexTextToBytes("FD E2 A0 06 00 00 48 44 52 1B 72 3D")), QString("FD E2 4E 4F 00"));
    QCOMPARE(ack(hexTextToBytes("FD E2 A0 06 00 00 48 44 52 1B 72 3C")), QString("FD E2 59 45 53"));
    // The end packet counts 5 lines, only one came.
    QCOMPARE(ack(hexTextToBytes("FD E3 00 05 00 7D")), QString("FD E3 4E 4F 00"));
    QCOMPARE(ack(hexTextToBytes("FD E4 41 6B")), QString("FD E4 4E 4F 00"));
    device.knobs().refuse = { "fw-test" };
    QCOMPARE(ack(hexTextToBytes("FD E1 4F 4E 4C 49 4E 45 2A FC")), QString("FD E1 4E 4F 00"));
}

void TestSimDevice::defaultDeviceAnswersTheWholeTemplateChain()
{
    SimDevice device(simDefaultDevice());
    // Template chain, polling, straps, reports: every read gets items.
    const QStringList reads = { "15 81 2A 01 FE F1 00 01 04 00 0A", "15 81 2A 01 FE F1 01 01 05 00 0A",
        "15 81 2A 01 FE F1 07 01 06 00 0A", "15 81 2A 01 FE F1 07 01 06 00 09", "15 81 2A 01 FE F1 80 01 F1 00 0A",
        "15 81 2A 01 FE F1 00 01 F1 00 06", "15 81 2A 01 FE F1 00 01 F1 00 09", "15 81 2A 01 FE F1 00 01 F2 00 0A",
        "15 81 2A 01 FE F1 00 01 F3 00 0A", "15 81 2A 01 FE F1 00 01 F4 00 0A", "15 81 2A 01 FE F1 00 01 F4 00 06",
        "15 81 2A 01 FE F1 00 01 F4 00 09", "15 81 2A 01 FE F1 00 01 E1 00 0A", "15 81 2A 01 FE F1 00 01 E4 00 0A",
        "15 81 2A 01 FE F1 07 01 06 00 01", "15 81 2A 01 FE F1 07 01 06 00 04", "15 81 2A 01 FE F1 07 01 0A 00 01",
        "15 81 2A 01 FE F1 06 01 0E 00 0A", "15 81 2A 01 FE F1 07 01 0E 00 01", "15 81 2A 01 FE F1 01 01 31 00 0A" };
    for (const QString& r : reads) {
        const QByteArray reply = device.handleRequest(hexTextToBytes(r)).replies.value(0).bytes;
        // A reply without items is exactly 8 bytes, so more than 8 means at least one item; 2A
        // rules out the 2B answer.
        QVERIFY2(reply.size() > 8 && quint8(reply.at(2)) == 0x2A, qPrintable(r));
    }
    QCOMPARE(
        bytesToHexText(device.handleRequest(hexTextToBytes("15 81 2A 01 FE F1 00 01 E5 00 0A")).replies.value(0).bytes),
        QString("0A 81 2A 01 FE F1 00 00"));
    // Each category has rows; SOE fills a full page and spills onto the next.
    for (int type = 1; type <= 4; ++type) {
        QByteArray page = hexTextToBytes("0A 81 28 01 FE F9 6B 01 11 01 01 03 01 01 00");
        // Byte 9 is the report type, byte 7 of the reply the number of items. The page write must
        // come before the read it applies to.
        page[9] = char(type);
        device.handleRequest(page);
        const QByteArray reply
            = device.handleRequest(hexTextToBytes("15 81 2A 01 FE F4 06 01 11 00 0A")).replies.value(0).bytes;
        QVERIFY(quint8(reply.at(7)) > 0);
        if (type == 3)
            QCOMPARE(quint8(reply.at(7)), quint8(100));
    }
    // Every setting group uploads, and its values pass its own check write.
    for (quint8 g : { 0x00, 0x07, 0x50, 0x5A, 0x61, 0x62, 0x63 }) {
        QByteArray select = hexTextToBytes("0A 81 28 01 FE FA 05 01 00 02 01 03 01 01 00");
        select[14] = char(g);
        QCOMPARE(quint8(device.handleRequest(select).replies.value(0).bytes.at(2)), quint8(0x28));
        const QByteArray values
            = device.handleRequest(hexTextToBytes("15 81 2A 01 FE F1 0B 01 03 00 01")).replies.value(0).bytes;
        QVERIFY(quint8(values.at(7)) > 0);
        // Turns the reply into a check write: COT 28, INF F9, RII 01. The items keep their layout,
        // so the device gets its own values back.
        QByteArray check = values;
        check[2] = char(0x28);
        check[5] = char(0xF9);
        check[6] = char(0x01);
        // The value reply says type 7 for floats; the tool writes them as type 6.
        for (int pos = 8; pos < check.size(); pos += 6 + quint8(check.at(pos + 4)) * quint8(check.at(pos + 5))) {
            // pos moves item by item: 6 bytes of head plus size times count, so 10 for a single
            // and 8 for a 2-byte integer.
            if (check.at(pos + 3) == 0x07)
                check[pos + 3] = 0x06;
        }
        QCOMPARE(quint8(device.handleRequest(check).replies.value(0).bytes.at(2)), quint8(0x2C));
    }
    // Values move.
    const QByteArray before = device.handleRequest(hexTextToBytes("07 81 09 01 FE 00 04")).replies.value(0).bytes;
    for (int i = 0; i < 10; ++i)
        device.tick();
    QVERIFY(device.handleRequest(hexTextToBytes("07 81 09 01 FE 00 04")).replies.value(0).bytes != before);

    // Two records, the second with a DC channel.
    const QByteArray list
        = device.handleRequest(hexTextToBytes("18 81 1F 01 FE 00 18 01 00 00 00")).replies.value(0).bytes;
    QCOMPARE(quint8(list.at(1)), quint8(2));
    // 6 header bytes and 10 for each of two records.
    QCOMPARE(list.size(), 26);
    // The name read below refers to the record picked here, 259.
    device.handleRequest(hexTextToBytes("18 81 1F 01 FE 00 01 01 03 01 00"));
    const QByteArray names
        = device.handleRequest(hexTextToBytes("15 81 2A 01 FE F1 01 01 10 00 0A")).replies.value(0).bytes;
    QVERIFY(names.contains("DC Ubat"));
}

void TestSimDevice::templateWorkbookMatchesTheDevice()
{
    // The workbook is looked up under TORV_BINARY_DIR; without the file the test is skipped, not
    // failed.
    const QString path = qEnvironmentVariable("TORV_BINARY_DIR") + "/bin/xlsx/SIM-R1/SIM-R1_V1.00_English.xlsx";
    if (!QFile::exists(path))
        QSKIP("template workbooks not generated (python3-openpyxl missing)");
    WorkbookReader workbook;
    QVERIFY2(workbook.open(path), qPrintable(workbook.errorString()));
    for (const char* name : { "Sheet1", "BO", "BI", "LED", "FUNC", "COMM", "NF", "General" })
        QVERIFY2(workbook.sheetIndex(name) >= 0, name);

    // The entry sheet holds the device's own names, units and factors, in its order.
    const SimDeviceData d = simDefaultDevice();
    QStringList want;
    for (const SimPoint& p : d.measured)
        want << QString("Analogue|%1|%2|%3").arg(p.name, p.unit).arg(double(p.factor));
    for (const QString& n : d.binaryInputNames)
        want << QString("Digital|%1||").arg(n);
    for (const auto& r : d.relays)
        want << QString("Relay|%1|%2|").arg(r.first, r.second);
    for (const SimPoint& p : d.pulses)
        want << QString("Pulse|%1|%2|%3").arg(p.name, p.unit).arg(double(p.factor));
    for (const QStringList& segment : d.reportNameSegments) {
        for (const QString& n : segment)
            want << QString("Records||%1|").arg(n);
    }
    const WorkbookSheet entries = workbook.sheet("Sheet1");
    QStringList got;
    // Row 0 is not compared. Columns 1, 3, 5 and 7 are joined in the order used for want, and the
    // first blank in column 1 ends the table.
    for (int row = 1; !entries.cellText(row, 1).isEmpty(); ++row)
        got << QStringList { entries.cellText(row, 1), entries.cellText(row, 3), entries.cellText(row, 5),
            entries.cellText(row, 7) }
                   .join('|');
    QCOMPARE(got, want);

    // Each column-oriented table has one column per setting of its unit (16 rows: one word each);
    // the row-oriented BI table has one row per BI setting.
    const SimSettingGroup& protection = *d.group(0);
    auto settingsWithUnit = [&protection](const QString& unit) {
        int n = 0;
        for (const SimSetting& s : protection.settings)
            n += s.unit == unit;
        return n;
    };
    for (const char* key : { "BO", "LED", "FUNC", "COMM" }) {
        const WorkbookSheet sheet = workbook.sheet(key);
        QCOMPARE(sheet.columnCount() - 1, settingsWithUnit(key));
        QVERIFY(sheet.rowCount() - 1 <= 16);
    }
    QCOMPARE(workbook.sheet("BI").rowCount() - 1, settingsWithUnit("BI"));

    // Every value an option-list setting can take has its option.
    QMap<QString, QStringList> options;
    const WorkbookSheet nf = workbook.sheet("NF");
    // Column 1 names the list, the cells to its right are options until the first blank. The part
    // before ':' is the number, so a cell 2:Trip adds 2.
    for (int row = 1; !nf.cellText(row, 1).isEmpty(); ++row) {
        for (int c = 2; !nf.cellText(row, c).isEmpty(); ++c)
            options[nf.cellText(row, 1)] << nf.cellText(row, c).section(':', 0, 0);
    }
    for (const SimSettingGroup& g : d.settingGroups) {
        for (const SimSetting& s : g.settings) {
            if (!s.unit.startsWith("NF"))
                continue;
            // Both ends count: a range of 0 to 2 needs options 0, 1 and 2.
            for (int v = int(s.min); v <= int(s.max); ++v)
                QVERIFY2(options.value(s.unit).contains(QString::number(v)), qPrintable(s.name));
        }
    }
}

void TestSimDevice::nameWritesFollowTheDeviceLanguage()
{
    // "Tor" in a 10-byte field (English) and in a 20-byte field (Russian, Chinese).
    const QByteArray ten = hexTextToBytes("0A 81 28 01 FE F9 01 01 31 01 0A 01 0A 01 54 6F 72 20 20 20 20 20 20 20");
    const QByteArray twenty
        = hexTextToBytes("0A 81 28 01 FE F9 01 01 31 01 0A 01 14 01 54 6F 72" + QString(" 20").repeated(17));
    for (int language : { 0, 1, 2 }) {
        SimDeviceData data = exampleDevice();
        data.identity.language = quint8(language);
        SimDevice device(data);
        const quint8 tenCot = quint8(device.handleRequest(ten).replies.value(0).bytes.at(2));
        const quint8 twentyCot = quint8(device.handleRequest(twenty).replies.value(0).bytes.at(2));
        // Language 1 takes the short field and refuses the long one, 2 the reverse, and 0 refuses
        // both.
        QCOMPARE(tenCot, quint8(language == 1 ? 0x2C : 0x29));
        QCOMPARE(twentyCot, quint8(language == 2 ? 0x2C : 0x29));
    }
    // The language write changes what the device takes.
    SimDevice device(exampleDevice());
    device.handleRequest(hexTextToBytes("0A 81 28 01 FE FA 00 01 00 31 01 03 01 01 02"));
    QCOMPARE(quint8(device.handleRequest(twenty).replies.value(0).bytes.at(2)), quint8(0x2C));
}

void TestSimDevice::sessionPacesLogsAndDropsBadBytes()
{
    SimDevice device(exampleDevice());
    // The session gets a pointer to the device, so the device is declared first and destroyed
    // last.
    SimSession session(&device, SimSession::Transport::Tcp, "test");
    QList<QPair<QByteArray, qint64>> written;
    QElapsedTimer clock;
    clock.start();
    connect(&session, &SimSession::writeBytes, this,
        [&](const QByteArray& b) { written << qMakePair(b, clock.elapsed()); });
    QSignalSpy closed(&session, &SimSession::closeRequested);

    // Garbage is dropped with a warning; what follows it in a later block is answered.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("malformed request dropped.*55 55 55"));
    // The message must be announced before receive; if the warning does not come, QtTest fails the
    // test.
    session.receive(hexTextToBytes("55 55 55"));
    QVERIFY(written.isEmpty());

    // Identification (not cut by the tool) glued to a GI: the GI's reply waits behind a quiet gap.
    session.receive(hexTextToBytes("14 81 05 01 FE 04 01 00 07 81 09 01 FE 00 04"));
    // Checked without running the event loop: the first reply has left inside receive, the second
    // is still waiting.
    QCOMPARE(written.size(), 1);
    QCOMPARE(quint8(written.first().first.at(0)), quint8(0x05));
    QTRY_COMPARE(written.size(), 2);
    QVERIFY(written[1].second - written[0].second >= SimSession::AloneGapMs - 5);
    QCOMPARE(quint8(written[1].first.at(0)), quint8(0x0A));

    // A request of an unknown type is logged and not answered.
    QTest::ignoreMessage(
        QtWarningMsg, QRegularExpression("malformed request dropped.*unknown type identification 0x30"));
    session.receive(hexTextToBytes("30 81 09 01 FE 00 04"));
    // Twice the gap, so a reply that was merely held back would have shown up.
    QTest::qWait(SimSession::AloneGapMs * 2);
    QCOMPARE(written.size(), 2);

    // A held-back reply keeps its place: the next one comes after it.
    device.knobs().delayMs = { { "protect-name", 300 } };
    session.receive(hexTextToBytes("15 81 2A 01 FE F1 07 01 06 00 0A 15 81 2A 01 FE F1 07 01 06 00 09"));
    QTRY_COMPARE(written.size(), 4);
    // Byte 10 is the kind asked for: names (0A) carry the 300 ms delay, units (09) do not, yet
    // must not overtake them.
    QCOMPARE(quint8(written[2].first.at(10)), quint8(0x0A));
    QCOMPARE(quint8(written[3].first.at(10)), quint8(0x09));
    QVERIFY(written[2].second - written[1].second >= 290);

    // Disconnect-after: the reply leaves, then the link is dropped and nothing more is written.
    device.knobs().disconnectAfter = { "gi" };
    session.receive(hexTextToBytes("07 81 09 01 FE 00 04 07 81 09 01 FE 00 04"));
    // Two interrogations came in, one reply goes out: the link is given up after the first, which
    // makes five writes in total.
    QCOMPARE(closed.size(), 1);
    QCOMPARE(written.size(), 5);

    // A request cut short is dropped once the line stays quiet.
    SimSession serial(&device, SimSession::Transport::Serial, "serial");
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("incomplete request dropped.*15 81 2A"));
    serial.receive(hexTextToBytes("15 81 2A"));
    // The wait has to exceed StaleMs and run the event loop, otherwise the warning announced above
    // is not seen.
    QTest::qWait(SimSession::StaleMs + 500);
}

void TestSimDevice::dataFileSelectsAnotherDevice()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("device.json");
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // id and crc are text read as hex. What the file names replaces the default device's data, and
    // the empty faultRecords list clears the records.
    f.write(R"({"identity": {"address": 3, "model": "TX-9", "version": "V3.02", "crc": "C0DE", "language": 2},
               "binaryInputs": [{"name": "Вход1", "state": true}],
               "settingWidth": 4,
               "settingGroups": [{"id": "63", "settings": [{"entry": 1, "name": "Addr", "width": 3, "min": 1, "max": 254, "value": 3}]}],
               "faultRecords": []})");
    f.close();
    SimDeviceData data = simDefaultDevice();
    QString error;
    QVERIFY2(simLoadDeviceData(path, &data, &error), qPrintable(error));
    QCOMPARE(data.identity.model, QString("TX-9"));
    QCOMPARE(data.identity.crc, 0xC0DEu);
    QCOMPARE(data.binaryInputNames, QStringList { "Вход1" });
    QCOMPARE(data.group(0x63)->settings.size(), 1);
    QCOMPARE(data.group(0x00)->settings.size(), 25); // groups the file leaves alone stay
    QVERIFY(data.faultRecords.isEmpty());

    SimDevice device(data);
    // Address 3 now: a request for 1 is not answered, one for 3 is, with 4-byte integers.
    QVERIFY(device.handleRequest(hexTextToBytes("0A 81 28 01 FE FA 05 01 00 02 01 03 01 01 63")).replies.isEmpty());
    device.handleRequest(hexTextToBytes("0A 81 28 03 FE FA 05 01 00 02 01 03 01 01 63"));
    // settingWidth 4 shows in the size byte: 03 04 01, then 03 00 00 00 for the value 3.
    QCOMPARE(
        bytesToHexText(device.handleRequest(hexTextToBytes("15 81 2A 03 FE F1 0B 01 03 00 01")).replies.value(0).bytes),
        QString("0A 81 2A 03 FE F1 0B 01 03 01 01 03 04 01 03 00 00 00"));
    // Cyrillic travels as GB2312.
    const QByteArray names
        = device.handleRequest(hexTextToBytes("15 81 2A 03 FE F1 00 01 F2 00 0A")).replies.value(0).bytes;
    // Byte 10 is the kind, followed by type, size and count. Size 09 is four Cyrillic letters at
    // two bytes each plus the digit, and the text starts at 14.
    QCOMPARE(bytesToHexText(names.mid(10, 4)), QString("0A 01 09 01"));
    QCOMPARE(QTextCodec::codecForName("GB2312")->toUnicode(names.mid(14)), QString("Вход1"));

    // The example data file of the source tree loads.
    SimDeviceData t2 = simDefaultDevice();
    QVERIFY2(simLoadDeviceData(qEnvironmentVariable("TORV_SOURCE_DIR") + "/sim/device/data/sim-t2.json", &t2, &error),
        qPrintable(error));
    QCOMPARE(t2.identity.model, QString("SIM-T2"));
    QCOMPARE(t2.reports[2].size(), 2);
    QCOMPARE(t2.group(0)->settings.size(), 5);
    QCOMPARE(t2.faultRecords.size(), 1);
    QCOMPARE(t2.faultRecords.first().fan, quint16(17));
    QCOMPARE(t2.faultRecords.first().analog.at(1).name, QString("DC Ubat"));
    QCOMPARE(t2.faultRecords.first().sampleCount(), 48);
    QCOMPARE(t2.faultRecords.first().changes.size(), 2);
    QCOMPARE(t2.group(0x50)->settings.size(), 3);
    // Its range in the millions goes out as the singles the file names, in the GDD type it names
    // (6), the value likewise.
    SimDevice t2Device(t2);
    t2Device.handleRequest(hexTextToBytes("0A 81 28 02 FE FA 05 01 00 02 01 03 01 01 00")); // address 2
    const QByteArray ranges
        = t2Device.handleRequest(hexTextToBytes("15 81 2A 02 FE F1 08 01 03 00 03")).replies.value(0).bytes;
    // 38 B4 96 49 is 1234567, 7F 96 18 4B is 9999999 and 0A D7 23 3C is 0.01. Whole numbers below
    // 16777216 fit a single exactly, so the limits lose nothing.
    QVERIFY2(bytesToHexText(ranges).endsWith("03 05 03 06 04 03 38 B4 96 49 7F 96 18 4B 0A D7 23 3C"),
        qPrintable(bytesToHexText(ranges)));
    const QByteArray values
        = t2Device.handleRequest(hexTextToBytes("15 81 2A 02 FE F1 0B 01 03 00 01")).replies.value(0).bytes;
    QVERIFY2(bytesToHexText(values).endsWith("03 05 01 06 04 01 7F 96 18 4B"), qPrintable(bytesToHexText(values)));
    // A range of another GDD type is refused with the file's name.
    f.open(QIODevice::WriteOnly);
    // WriteOnly truncates, so the earlier content is gone. The error has to name both the file and
    // the field.
    f.write(R"({"settingGroups": [{"id": "00", "settings": [{"entry": 1, "min": 0, "max": 1, "rangeType": 3}]}]})");
    f.close();
    QVERIFY(!simLoadDeviceData(path, &data, &error));
    QVERIFY2(error.contains(path) && error.contains("rangeType"), qPrintable(error));

    f.open(QIODevice::WriteOnly);
    f.write("{ not json");
    f.close();
    QVERIFY(!simLoadDeviceData(path, &data, &error));
    QVERIFY(error.contains(path));
    QVERIFY(!simLoadDeviceData(dir.filePath("missing.json"), &data, &error));
}

void TestSimDevice::callsBackOnlyTestAddresses()
{
    // Loopback in its IPv4, mapped and IPv6 forms passes, and so does one documentation range.
    for (const char* a : { "127.0.0.1", "127.0.0.2", "::ffff:127.0.0.1", "::1", "198.51.100.7" })
        QVERIFY2(SimBeaconListener::isTestAddress(QHostAddress(a)), a);
    // One address misses the accepted range by a single step in its third part; the others are
    // from documentation ranges too, yet must be refused.
    for (const char* a : { "192.0.2.1", "198.51.101.1", "203.0.113.5", "2001:db8::1" })
        QVERIFY2(!SimBeaconListener::isTestAddress(QHostAddress(a)), a);
}

// Runs with a QCoreApplication, so timers and signals work without a display. The moc file is
// included because the class with Q_OBJECT sits in this source file.
QTEST_GUILESS_MAIN(TestSimDevice)
#include "tst_simdevice.moc"
