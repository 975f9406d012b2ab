/*
 * Builds two in-memory device descriptions for the simulator tests, one with a few points,
 * settings and a fault record, one nearly empty. The byte strings in the test tables are worked
 * out from these numbers, so changing a value, a name length or an entry's position here changes
 * expected replies.
 */
#pragma once

#include "sim/device/simdevicedata.h"

#include <QString>

// A small device whose data give exactly the example frames of the device tables.
inline SimDeviceData exampleDevice()
{
    SimDeviceData d;
    d.protectDescriptions = QStringList { "Relay" };
    SimPoint ia;
    ia.name = "Ia";
    ia.unit = "A";
    ia.value = 1.25f;
    ia.hasAngle = true;
    ia.angle = 30.0f;
    SimPoint ib;
    ib.name = "Ib";
    ib.unit = "A";
    ib.value = 2.5f;
    d.protection = { ia, ib };
    SimPoint ua;
    ua.name = "Ua";
    ua.unit = "V";
    ua.value = 57.7f;
    SimPoint f;
    f.name = "F";
    f.unit = "Hz";
    f.value = 50.0f;
    d.measured = { ua, f };
    d.binaryInputNames = QStringList { "BI1", "BI2" };
    d.binaryInputStates = { true, false };
    d.relays = { qMakePair(QStringLiteral("Open"), QStringLiteral("Close")) };
    SimPoint wh;
    wh.name = "Wh";
    wh.unit = "kWh";
    wh.factor = 1000.0f;
    wh.value = 1234.0f;
    d.pulses = { wh };
    d.strapNames = QStringList { "OC1" };
    d.strapStates = { true };
    d.reportNameSegments = { QStringList { "Trip" } };
    SimReportRow row;
    row.nameIndex = 0;
    // 12 s 345 ms are 12345 ms, 0x3039, which the tables show as 39 30.
    row.time = QDateTime(QDate(2024, 3, 5), QTime(14, 7, 12, 345));
    row.phase = 7;
    row.value = 230.45;
    row.unit = "kV";
    row.relativeMs = 1500;
    d.reports[0] = { row };

    SimSettingGroup g0;
    g0.id = 0;
    SimSetting pickup;
    pickup.entry = 1;
    pickup.name = "Pickup";
    pickup.unit = "A";
    pickup.width = 2;
    pickup.decimals = 2;
    pickup.min = 0.0f;
    pickup.max = 100.0f;
    pickup.step = 0.01f;
    pickup.value = 1.5;
    SimSetting delay;
    delay.entry = 2;
    delay.name = "Delay";
    delay.unit = "ms";
    delay.width = 4;
    delay.decimals = 0;
    delay.min = 0.0f;
    delay.max = 1000.0f;
    delay.step = 1.0f;
    delay.value = 300;
    g0.settings = { pickup, delay };
    SimSettingGroup g63;
    g63.id = 0x63;
    // Copied from delay, so width 4, decimals 0 and step 1 carry over; the lines below replace the
    // rest.
    SimSetting addr = delay;
    addr.entry = 1;
    addr.name = "Addr";
    addr.unit = "";
    addr.min = 1;
    addr.max = 254;
    addr.value = 1;
    g63.settings = { addr };
    d.settingGroups = { g0, g63 };
    d.settingWidth = 2;
    d.activeGroup = 0;

    SimFaultRecord r;
    // 258 is 0x0102 and goes out as 02 01; two differing bytes reveal a swapped order.
    r.fan = 258;
    r.networkFault = 1;
    r.time = QDateTime(QDate(2024, 3, 5), QTime(14, 7, 12, 345));
    r.intervalUs = 1000;
    const char* names[3] = { "Ia", "Ub", "DC1" };
    for (int c = 0; c < 3; ++c) {
        SimAnalogChannel ch;
        ch.name = names[c];
        ch.primary = 1000.0f;
        ch.secondary = 100.0f;
        ch.reference = 0.5f;
        // The first block of three must read 100, -1, -100. Later samples stay within -100 to 99,
        // and c shifts them per channel: sample 3 is -79, -78 and -77.
        for (int k = 0; k < 1000; ++k)
            ch.samples << qint16(k == 0 ? 100 : k == 1 ? -1 : k == 2 ? -100 : (k * 7 + c) % 200 - 100);
        r.analog << ch;
    }
    r.digitalNames = QStringList { "Trip", "CB" };
    r.initialStates = { 0, 1 };
    // Sample 250, digital channel 1, new state 1; the tag reply carries 250 as FA 00.
    r.changes = { SimDigitalChange { 250, 1, 1 } };
    d.faultRecords = { r };
    d.samplesPerBlock = 3;
    return d;
}

// A device with nothing to report.
inline SimDeviceData emptyDevice()
{
    SimDeviceData d;
    // With -1 a read of the active group answers FF FF FF FF.
    d.activeGroup = -1;
    return d;
}
