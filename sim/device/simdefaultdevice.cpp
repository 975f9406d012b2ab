/*
 * Fills a SimDeviceData with the fixed content of a simulated feeder relay: measurements, names,
 * reports, setting groups and two fault records. simDefaultDevice() puts it together from the
 * small helpers of the anonymous namespace, and the two group() lookups find a setting group by
 * id. Several tables are tied together by order or value alone: states follow their names by
 * position, report rows point into the name segments by running number, and the fault records
 * repeat the times of two trip reports. A change on one side needs the same change on the other.
 */
#include "sim/device/simdevicedata.h"

#include <QtMath>

// The first group with the id wins, and an unknown id gives null. The pointer refers to an element
// of settingGroups, so do not keep it across changes to that list.
SimSettingGroup* SimDeviceData::group(quint8 id)
{
    for (SimSettingGroup& g : settingGroups) {
        if (g.id == id)
            return &g;
    }
    return nullptr;
}

const SimSettingGroup* SimDeviceData::group(quint8 id) const
{
    // Reuses the search above; the const return type keeps callers from writing through the
    // result.
    return const_cast<SimDeviceData*>(this)->group(id);
}

namespace {

// The arguments are the columns of the setting tables below. The limits and the step are floats
// but the value is a double, so 12345.67 is stored here more closely than a float could hold it.
SimSetting setting(quint8 entry,
    const QString& name,
    const QString& unit,
    quint8 width,
    quint8 decimals,
    float min,
    float max,
    float step,
    double value)
{
    SimSetting s;
    s.entry = entry;
    s.name = name;
    s.unit = unit;
    s.width = width;
    s.decimals = decimals;
    s.min = min;
    s.max = max;
    s.step = step;
    s.value = value;
    return s;
}

// The factor stays 1 except for the pulse counters, which pass 1000.
SimPoint point(const QString& name, const QString& unit, float value, float factor = 1.0f)
{
    SimPoint p;
    p.name = name;
    p.unit = unit;
    p.value = value;
    p.factor = factor;
    return p;
}

SimPoint pointWithAngle(const QString& name, const QString& unit, float value, float angle)
{
    SimPoint p = point(name, unit, value);
    p.hasAngle = true;
    p.angle = angle;
    return p;
}

// Protection settings of one group; the group number shifts the pickups so the groups differ.
SimSettingGroup protectionGroup(quint8 id)
{
    SimSettingGroup g;
    g.id = id;
    // Only the OC1 and OC2 pickups use the shift: group 0 has 5.0 and 10.0 A, group 7 has 8.5 and
    // 13.5 A.
    const double shift = id * 0.5;
    g.settings << setting(1, "OC1 Pickup", "A", 6, 2, 0.05f, 100.0f, 0.01f, 5.0 + shift)
               << setting(2, "OC1 Delay", "ms", 5, 0, 0, 60000, 1, 300)
               << setting(3, "OC2 Pickup", "A", 6, 2, 0.05f, 100.0f, 0.01f, 10.0 + shift)
               << setting(4, "OC2 Delay", "ms", 5, 0, 0, 60000, 1, 100)
               << setting(5, "EF Pickup", "A", 5, 2, 0.02f, 20.0f, 0.01f, 0.5)
               << setting(6, "EF Delay", "s", 6, 3, 0.0f, 100.0f, 0.001f, 1.0)
               << setting(7, "Curve Type", "NF1", 1, 0, 0, 3, 1, 1)
               << setting(8, "Reclose Mode", "NF2", 1, 0, 0, 2, 1, 0)
               << setting(9, "VT Ratio", "", 5, 0, 1, 10000, 1, 100)
               << setting(10, "Char Angle", "@", 5, 1, -180.0f, 180.0f, 0.1f, 45.0)
               << setting(11, "Func Enable", "FUNC", 4, 0, 0, 65535, 1, 0x0013)
               << setting(12, "BI Config", "BI", 4, 0, 0, 65535, 1, 0x0003)
               << setting(13, "BO1 Map", "BO", 4, 0, 0, 65535, 1, 0x0001)
               << setting(14, "BO2 Map", "BO", 4, 0, 0, 65535, 1, 0x0002)
               << setting(15, "BO3 Map", "BO", 4, 0, 0, 65535, 1, 0x0004)
               << setting(16, "BO4 Map", "BO", 4, 0, 0, 65535, 1, 0x0008)
               << setting(17, "LED1 Map", "LED", 4, 0, 0, 65535, 1, 0x0001)
               << setting(18, "LED2 Map", "LED", 4, 0, 0, 65535, 1, 0x0002)
               << setting(19, "LED3 Map", "LED", 4, 0, 0, 65535, 1, 0x0004)
               << setting(20, "LED4 Map", "LED", 4, 0, 0, 65535, 1, 0x0008)
               << setting(21, "COMM Word", "COMM", 4, 0, 0, 65535, 1, 0x0005)
               << setting(22, "Trip Mask", "DO1", 4, 0, 0, 65535, 1, 0x0005)
               << setting(23, "Alarm Mask", "DO2", 4, 0, 0, 65535, 1, 0x0030)
               // Millions with two decimals: beyond 2^17 a single no longer carries every hundredth,
               // and 12345.67 travels as 12345.669921875.
               << setting(24, "Energy Limit", "kWh", 10, 2, 0.0f, 9999999.0f, 0.01f, 12345.67)
               // A range whose ends have seven significant digits, the value at its minimum: six
               // would make them 1234570 and 10000000.
               << setting(25, "Energy Reserve", "kWh", 10, 2, 1234567.0f, 9999999.0f, 0.01f, 1234567.0);
    return g;
}

QDateTime at(int y, int mo, int d, int h, int mi, int s, int ms)
{
    // Without a time spec QDateTime takes local time, so the clock reading is the same on every
    // machine but the UTC instant is not.
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms));
}

// Leaves occurred at its default; the SOE loop sets it afterwards. In the trip rows the steps of
// rel match those of the time: 60 and 160 belong to .345 and .445 s, 1000 and 2500 to rows 1.5 s
// apart.
SimReportRow report(quint8 name, const QDateTime& t, quint8 phase, double value, const QString& unit, quint32 rel)
{
    SimReportRow r;
    r.nameIndex = name;
    r.time = t;
    r.phase = phase;
    r.value = value;
    r.unit = unit;
    r.relativeMs = rel;
    return r;
}

qint16 clampSample(double v)
{
    // Limits before the cast, because converting an out-of-range double to qint16 is undefined:
    // 282.8 gives 283, 40000 gives 32767. The factor 1.0 turns the rounded int back into a double,
    // so that all three arguments of qBound have one type.
    return qint16(qBound(-32768.0, qRound(v) * 1.0, 32767.0));
}

// A three-phase feeder disturbance sampled as a relay does, 12 samples per 50 Hz cycle (600 Hz, an
// interval of 1667 us): 100 ms of load, a fault on the phases in faultMask (bit 0 A, bit 1 B, bit 2
// C) with a decaying offset, the trip at 160 ms and the breaker open at 200 ms, then 400 ms with the
// line dead and the voltages back. Status states are double points (1 off, 2 on). The DC channel
// counts up from its level 100 by 16 counts a volt, which the DC parameters "1,100,10" of setting
// group 80 turn back into volts under the device's "DCFiltering4" algorithm.
SimFaultRecord makeRecord(quint16 fan, const QDateTime& time, int faultMask, bool withDc)
{
    const int perCycle = 12;
    const double rate = 50.0 * perCycle;
    // Converts seconds to a sample index and hides the date helper of the same name inside this
    // function. With 600 samples a second, n is 360, faultStart 60 and breakerOpen 120.
    const auto at = [rate](double seconds) { return qRound(seconds * rate); };
    const int n = at(0.600);
    const int faultStart = at(0.100);
    const int breakerOpen = at(0.200);
    // The angle from one sample to the next, 2 * pi / 12 or 30 degrees.
    const double w = 2 * M_PI * 50.0 / rate;
    // Phase b lags a by 120 degrees and phase c leads it by 120.
    const double shifts[3] = { 0.0, -2 * M_PI / 3, 2 * M_PI / 3 };

    SimFaultRecord r;
    r.fan = fan;
    r.networkFault = 1;
    r.time = time;
    r.intervalUs = quint16(qRound(1e6 / rate));

    // The reference is the number of counts per ampere or volt, as the sample loop multiplies by
    // it. A load of 2 A rms peaks at 2.83 A, or 283 counts; 57.7 V rms peaks at 81.6 V, or 8160
    // counts.
    SimAnalogChannel currents[3];
    SimAnalogChannel voltages[3];
    SimAnalogChannel residual;
    const char* phase[3] = { "a", "b", "c" };
    for (int p = 0; p < 3; ++p) {
        currents[p].name = QStringLiteral("I%1").arg(QLatin1String(phase[p]));
        currents[p].primary = 600.0f;
        currents[p].secondary = 1.0f;
        currents[p].reference = 100.0f;
        voltages[p].name = QStringLiteral("U%1").arg(QLatin1String(phase[p]));
        voltages[p].primary = 10.0f;
        voltages[p].secondary = 100.0f;
        voltages[p].reference = 100.0f;
    }
    residual.name = QStringLiteral("3I0");
    residual.primary = 600.0f;
    residual.secondary = 1.0f;
    residual.reference = 100.0f;

    for (int k = 0; k < n; ++k) {
        // Sums the currents before scaling and rounding, so three balanced load currents cancel to
        // zero instead of leaving rounding noise in 3I0.
        double isum = 0;
        for (int p = 0; p < 3; ++p) {
            const bool faulted = (faultMask >> p) & 1;
            const double angle = w * k + shifts[p];
            // These starting values are also the state after the breaker opens: from breakerOpen
            // on no branch below applies, so the current stays zero and the voltage healthy.
            double i = 0;
            double u = 57.7 * M_SQRT2 * std::sin(angle);
            if (k < faultStart) {
                i = 2.0 * M_SQRT2 * std::sin(angle - 0.3);
            } else if (k < breakerOpen) {
                const double t = (k - faultStart) / rate;
                if (faulted) {
                    // The argument of the steady sine at the first fault sample. At t = 0 the
                    // bracket is sin(phi) - sin(phi), so the fault current starts at zero; the
                    // offset then decays with a time constant of 40 ms, which leaves 37 % after 24
                    // samples.
                    const double phi = shifts[p] + w * faultStart - 1.3;
                    i = 25.0 * M_SQRT2 * (std::sin(angle - 1.3) - std::sin(phi) * std::exp(-t / 0.04));
                    u = 20.0 * M_SQRT2 * std::sin(angle);
                } else {
                    i = 2.0 * M_SQRT2 * std::sin(angle - 0.3);
                }
            }
            isum += i;
            // The fault current stays below 2 * 25 * 1.414 = 70.7 A, or 7071 counts, so the clamp
            // does not flatten the wave. Larger amplitudes or references have to keep within 32767
            // counts.
            currents[p].samples.append(clampSample(i * currents[p].reference));
            voltages[p].samples.append(clampSample(u * voltages[p].reference));
        }
        residual.samples.append(clampSample(isum * residual.reference));
    }
    // The order of appending is the channel order of the record: three currents, the residual,
    // three voltages, then the DC channel if there is one.
    for (int p = 0; p < 3; ++p)
        r.analog << currents[p];
    r.analog << residual;
    for (int p = 0; p < 3; ++p)
        r.analog << voltages[p];
    if (withDc) {
        SimAnalogChannel dc;
        dc.name = QStringLiteral("DC Ubat");
        dc.primary = 220.0f;
        dc.secondary = 220.0f;
        dc.reference = 16.0f;
        // The level is in counts, not volts, so it is added after scaling.
        const double level = 100.0;
        for (int k = 0; k < n; ++k) {
            const double t = k / rate;
            // The battery sags while the trip is on: samples 96 to 155. 220 V is stored as 100 +
            // 220 * 16 = 3620; the first dip of 12 V gives 3428, and about 1 V of it is left at
            // the last sample of the window.
            const double dip = (t >= 0.160 && t < 0.260) ? 12.0 * std::exp(-(t - 0.160) / 0.040) : 0.0;
            dc.samples.append(clampSample(level + (220.0 - dip) * dc.reference));
        }
        r.analog << dc;
    }

    r.digitalNames << "Pickup"
                   << "Trip"
                   << "CB Open";
    const quint8 off = 1;
    const quint8 on = 2;
    // One state for each name in digitalNames, in the same order.
    r.initialStates = { off, off, off };
    // Each change holds a sample index, a channel number counted from 1 in the order of
    // digitalNames, and the new state. The indices are 63, 96, 120, 126 and 138; keep them rising.
    // CB Open has no change back, as the line stays dead to the end.
    r.changes << SimDigitalChange { quint16(at(0.105)), 1, on } << SimDigitalChange { quint16(at(0.160)), 2, on }
              << SimDigitalChange { quint16(at(0.200)), 3, on } << SimDigitalChange { quint16(at(0.210)), 1, off }
              << SimDigitalChange { quint16(at(0.230)), 2, off };
    return r;
}

} // namespace

SimDeviceData simDefaultDevice()
{
    SimDeviceData d;
    // DFT for the ordinary channels, the second DC family for "DC Ubat".
    d.identity.comtradeFlags = 9;
    d.protectDescriptions << "Feeder protection relay"
                          << "Overcurrent and earth fault";
    d.alarmDescriptions << "CT supervision"
                        << "VT supervision";

    // The values fit together: b lies at -120 and c at 120 degrees, and Uab is 57.7 * 1.732 = 99.9
    // V, 30 degrees ahead of Ua. Sums and the frequency carry no angle.
    d.protection << pointWithAngle("Ia", "A", 2.01f, 0.0f) << pointWithAngle("Ib", "A", 1.98f, -120.0f)
                 << pointWithAngle("Ic", "A", 2.03f, 120.0f) << point("3I0", "A", 0.05f)
                 << pointWithAngle("Ua", "V", 57.7f, 0.0f) << pointWithAngle("Ub", "V", 57.6f, -120.0f)
                 << pointWithAngle("Uc", "V", 57.8f, 120.0f) << point("3U0", "V", 0.4f)
                 << pointWithAngle("Uab", "V", 99.9f, 30.0f) << point("Freq", "Hz", 50.0f);

    // The power figures follow from the others: 3 * 6.06 kV * 120.5 A is about 2.19 MVA, which at
    // a power factor of 0.955 gives 2.09 MW and 0.65 Mvar.
    d.measured << point("Ua", "kV", 6.06f) << point("Ub", "kV", 6.05f) << point("Uc", "kV", 6.07f)
               << point("Ia", "A", 120.5f) << point("Ib", "A", 118.8f) << point("Ic", "A", 121.8f)
               << point("P", "MW", 2.09f) << point("Q", "Mvar", 0.65f) << point("PF", "", 0.955f)
               << point("F", "Hz", 50.0f);

    d.binaryInputNames << "CB Closed"
                       << "CB Open"
                       << "Remote"
                       << "Spring Ch"
                       << "Trip Coil"
                       << "Door Open"
                       << "BI7"
                       << "BI8";
    // One state per name above, by position. CB Closed and CB Open are opposite contacts, so flip
    // them together.
    d.binaryInputStates = { true, false, true, true, true, false, false, false };

    d.relays << qMakePair(QStringLiteral("CB Open"), QStringLiteral("CB Close"))
             << qMakePair(QStringLiteral("Alarm On"), QStringLiteral("Alarm Off"))
             << qMakePair(QStringLiteral("Lockout"), QStringLiteral("Unlock"))
             << qMakePair(QStringLiteral("Sig On"), QStringLiteral("Sig Off"));

    // The floats hold these whole numbers exactly, since they are below 2^24 = 16777216.
    d.pulses << point("Wh Import", "kWh", 1234567.0f, 1000.0f) << point("Wh Export", "kWh", 2345.0f, 1000.0f)
             << point("varh Imp", "kvarh", 456789.0f, 1000.0f) << point("varh Exp", "kvarh", 1200.0f, 1000.0f);

    d.strapNames << "OC1 Enable"
                 << "OC2 Enable"
                 << "EF Enable"
                 << "Reclose En"
                 << "Remote Ctrl"
                 << "Test Mode";
    // Matched to strapNames by position, so a new strap needs an entry in both lists.
    d.strapStates = { true, true, true, false, true, false };

    // The names are numbered through all segments: 0 to 4, 5 to 8, 9 to 12 and 13 to 16. The rows
    // below use these numbers, with reports[n] drawing on segment n, so a name inserted early
    // shifts every later index.
    d.reportNameSegments << QStringList { "OC1 Trip", "OC2 Trip", "EF Trip", "Reclose", "CB Fail" }
                         << QStringList { "CT Fail", "VT Fail", "Battery Low", "Self Check" }
                         << QStringList { "CB Closed", "CB Open", "Remote", "Spring Ch" }
                         << QStringList { "Setting Chg", "Group Chg", "Reset", "Time Sync" };

    // Trip reports: value = fault current in kA or A.
    d.reports[0] << report(0, at(2024, 3, 5, 14, 7, 12, 345), 3, 2.51, "kA", 60)
                 << report(1, at(2024, 3, 5, 14, 7, 12, 445), 3, 2.49, "kA", 160)
                 << report(2, at(2024, 3, 6, 9, 21, 44, 120), 4, 812.5, "A", 1000)
                 << report(3, at(2024, 3, 6, 9, 21, 45, 620), 0, 0, "", 2500);
    d.reports[1] << report(5, at(2024, 2, 1, 8, 0, 0, 0), 2, 0.02, "A", 0)
                 << report(6, at(2024, 2, 11, 16, 30, 5, 250), 4, 12.3, "V", 0)
                 << report(7, at(2024, 2, 12, 3, 14, 15, 926), 0, 21.8, "V", 0)
                 << report(8, at(2024, 3, 1, 0, 0, 1, 0), 0, 0, "", 0);
    // SOE: enough rows for three pages.
    const QDateTime soeStart = at(2024, 3, 1, 6, 0, 0, 0);
    // Row i comes i * 97.013 s after the start, so the times rise and none repeats; row 1 is at
    // 06:01:37.013.
    for (int i = 0; i < 250; ++i) {
        SimReportRow r = report(quint8(9 + i % 4), soeStart.addSecs(i * 97).addMSecs(i * 13), 0, 0, "", 0);
        // Each block of four rows runs through the four names once, and the blocks alternate
        // between true and false. A name therefore flips each time it returns: index 9 is true in
        // row 0, false in row 4, true in row 8.
        r.occurred = (i / 4) % 2 == 0;
        d.reports[2] << r;
    }
    d.reports[3] << report(13, at(2024, 3, 2, 10, 0, 0, 0), 0, 0, "", 0)
                 << report(14, at(2024, 3, 2, 10, 5, 0, 0), 0, 1, "", 0)
                 << report(15, at(2024, 3, 4, 7, 45, 30, 500), 0, 0, "", 0)
                 << report(16, at(2024, 3, 5, 12, 0, 0, 0), 0, 0, "", 0)
                 << report(13, at(2024, 3, 6, 11, 11, 11, 111), 0, 0, "", 0);

    // The group ids are 0 to 7, which also sets the pickup shift of each.
    for (quint8 g = 0; g < 8; ++g)
        d.settingGroups << protectionGroup(g);

    SimSettingGroup dc;
    dc.id = 0x50;
    // The values 1, 100 and 10 belong to the DC channel in makeRecord(); if its level or reference
    // changes there, these have to follow.
    dc.settings << setting(1, "DC1 Selector", "", 1, 0, 0, 3, 1, 1)
                << setting(2, "DC1 Level", "V", 5, 1, 0.0f, 300.0f, 0.1f, 100.0)
                << setting(3, "DC1 Multiplier", "", 5, 2, 0.0f, 100.0f, 0.01f, 10.0);
    d.settingGroups << dc;

    SimSettingGroup led;
    led.id = 0x5A;
    // Entries start at 1, and i % 2 gives the odd LEDs mode 1 and the even ones mode 0.
    for (quint8 i = 1; i <= 8; ++i)
        led.settings << setting(i, QStringLiteral("LED%1 Mode").arg(i), "NF3", 1, 0, 0, 1, 1, i % 2);
    // One word of LED colours: bit n - 1 - c lights column c of the template's LED1 headers.
    led.settings << setting(9, "LED Colours", "LED1", 4, 0, 0, 65535, 1, 0x0005);
    d.settingGroups << led;

    SimSettingGroup factory;
    factory.id = 0x61;
    factory.settings << setting(1, "Rated Current", "NF4", 1, 0, 0, 1, 1, 0)
                     << setting(2, "Serial No", "", 8, 0, 0, 65535, 1, 4711)
                     << setting(3, "Cal Ia", "", 6, 4, 0.5f, 1.5f, 0.0001f, 1.0012)
                     << setting(4, "Cal Ua", "", 6, 4, 0.5f, 1.5f, 0.0001f, 0.9987);
    d.settingGroups << factory;

    SimSettingGroup system;
    system.id = 0x62;
    // The CT primary of 600 A agrees with the primary rating of the current channels in
    // makeRecord().
    system.settings << setting(1, "CT Primary", "A", 5, 0, 1, 5000, 1, 600)
                    << setting(2, "CT Secondary", "NF4", 1, 0, 0, 1, 1, 0)
                    << setting(3, "VT Primary", "kV", 6, 2, 0.1f, 500.0f, 0.01f, 10.5)
                    << setting(4, "Frequency", "NF5", 1, 0, 0, 1, 1, 0);
    d.settingGroups << system;

    SimSettingGroup device;
    device.id = 0x63;
    device.settings << setting(1, "Device Addr", "", 3, 0, 1, 254, 1, 1)
                    << setting(2, "Baud Rate", "NF6", 1, 0, 0, 2, 1, 0)
                    << setting(3, "Time Zone", "h", 2, 0, 0, 24, 1, 8)
                    << setting(4, "Backlight", "min", 3, 0, 1, 120, 1, 10);
    d.settingGroups << device;

    // The times are those of the first and third rows of reports[0], and the masks equal the phase
    // values there: 3 for a and b, 4 for c. Only the second record has the DC channel, so the two
    // differ in channel count, seven against eight.
    d.faultRecords << makeRecord(258, at(2024, 3, 5, 14, 7, 12, 345), 0b011, false)
                   << makeRecord(259, at(2024, 3, 6, 9, 21, 44, 120), 0b100, true);
    return d;
}
