#pragma once

#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVector>

// Everything a simulated device holds. Plain values: a test builds one by hand, the default device
// and data files fill one, SimDevice serves it.

struct SimIdentity
{
    quint8 address = 1; // common address (the tool's CPU number)
    QString model = QStringLiteral("SIM-R1");
    QString version = QStringLiteral("V1.00");
    quint32 crc = 0x1A2B;
    quint32 comtradeFlags = 1; // 1 DFT, 2 90DEG, +4/+8 DC filtering
    quint8 language = 1; // 0 Chinese, 1 English, 2 Russian
};

// A protection value, measured value or pulse counter with its template data.
struct SimPoint
{
    QString name;
    QString unit;
    float factor = 1.0f;
    float value = 0.0f;
    bool hasAngle = false;
    float angle = 0.0f;
};

struct SimSetting
{
    quint8 entry = 0;
    QString name;
    QString unit;
    quint8 width = 6;
    quint8 decimals = 0; // 0: integer-valued setting, sent as an unsigned of the group width
    float min = 0.0f;
    float max = 0.0f;
    float step = 1.0f;
    double value = 0.0;
    quint8 floatType = 7; // the GDD type a float value is sent as: 7 (R32.23) or 6
    quint8 rangeType = 7; // the GDD type of the range's three singles: 7 or 6

    bool isFloat() const { return decimals > 0; }
};

struct SimSettingGroup
{
    quint8 id = 0;
    QList<SimSetting> settings;
};

struct SimReportRow
{
    quint8 nameIndex = 0; // 0-based index into the concatenated report-name segments
    QDateTime time;
    bool occurred = true;
    quint8 phase = 0; // 0 " ", 1 A, 2 B, 3 AB, 4 C, 5 CA, 6 BC, 7 ABC
    double value = 0.0;
    QString unit; // two bytes on the wire
    quint32 relativeMs = 0;
};

struct SimAnalogChannel
{
    QString name;
    float primary = 1.0f; // RPV
    float secondary = 1.0f; // RSV
    float reference = 1.0f; // RFA; the tool's factor is 1 / RFA
    QVector<qint16> samples;
};

struct SimDigitalChange
{
    quint16 position = 0;
    quint8 channel = 0; // counted from 1
    quint8 state = 0;
};

struct SimFaultRecord
{
    quint16 fan = 0;
    quint16 networkFault = 1; // NOF
    quint8 status = 0; // SOF
    QDateTime time;
    quint16 intervalUs = 1000; // INT
    QList<SimAnalogChannel> analog;
    QStringList digitalNames;
    QVector<quint8> initialStates;
    QList<SimDigitalChange> changes;

    int sampleCount() const { return analog.isEmpty() ? 0 : analog.first().samples.size(); }
};

struct SimDeviceData
{
    SimIdentity identity;
    QStringList protectDescriptions; // group 04
    QStringList alarmDescriptions; // group 05
    QList<SimPoint> protection; // group 06
    QList<SimPoint> measured; // F1 template, group 07 values
    QStringList binaryInputNames; // F2 and group 31
    QVector<bool> binaryInputStates; // group 08
    QList<QPair<QString, QString>> relays; // F3, two command names per relay
    QList<SimPoint> pulses; // F4 template, group 0A values
    QStringList strapNames; // group 0E
    QVector<bool> strapStates;
    QList<QStringList> reportNameSegments; // E1, E2, ...
    QList<SimReportRow> reports[4]; // trip, supervision, SOE, operation
    QList<SimSettingGroup> settingGroups;
    int settingWidth = 2; // byte width of every non-float setting value (2 or 4)
    int activeGroup = 0; // -1: none
    QList<SimFaultRecord> faultRecords;
    int samplesPerBlock = 100; // values per ASDU 30

    SimSettingGroup* group(quint8 id);
    const SimSettingGroup* group(quint8 id) const;
};

// The feeder relay the simulator is by default.
SimDeviceData simDefaultDevice();

// Reads a device from a JSON data file on top of the default device: every key present replaces
// the default's part. Returns false with a message on a file that cannot be read or parsed.
// Keys (sim/device/data/sim-t2.json is a complete example):
//   identity {address, model, version, crc (hex text), comtradeFlags, language}
//   protectDescriptions, alarmDescriptions: [text]
//   protection, measured, pulses: [{name, unit, factor, value, angle (protection only, optional)}]
//   binaryInputs, straps: [{name, state}]      relays: [[name1, name2]]
//   reportNames: [[names of E1], [names of E2], ...]
//   reports {trip, supervision, soe, operation}: [{name (index), time "yyyy-MM-dd hh:mm:ss.zzz",
//            occurred, phase 0-7, value, unit, relativeMs}]
//   settingGroups: [{id (hex text, "00".."63"), settings: [{entry, name, unit, width, decimals,
//            min, max, step, value, floatType (6 or 7, default 7), rangeType (6 or 7, default 7)}]}]
//            (each listed group replaces the default's group of that id; min, max and step are
//            singles, any single written as its shortest decimal text: 9999999, 1.23456794e-30)
//   settingWidth 2 or 4, activeGroup (-1 none), faultRecords: [records] (sim/device/simfaultrecordjson.h;
//            [] for none)
bool simLoadDeviceData(const QString& path, SimDeviceData* data, QString* error);

// Writes what a template workbook of the device holds (identity, measured, binary-input, relay,
// pulse and report names with units and factors) as JSON, for the workbook generator.
bool simWriteTemplateJson(const SimDeviceData& data, const QString& path, QString* error);
