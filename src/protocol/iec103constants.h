#pragma once

// Every number of the IEC 60870-5-103 dialect this tool speaks, in one place: the request builders, the
// receive dispatcher, the generic-ASDU codec, the traffic log, the ASDU parser and the simulated device
// all take their bytes from here, the links their ports and the serial hello.

#include <QtGlobal>

namespace iec103 {

// The ports of the Ethernet link: the device hears the tool's beacons on UDP 1032 and connects back to
// the tool's TCP 1048 for the protocol, to 1064 for a firmware upgrade.
namespace port {
    constexpr quint16 Beacon = 1032;
    constexpr quint16 Device = 1048;
    constexpr quint16 Upgrade = 1064;
} // namespace port

// Type identification (byte 0 of every ASDU).
namespace typ {
    constexpr quint8 Identification = 0x05; // ASDU 5, answer to the identification request
    constexpr quint8 TimeSync = 0x06; // ASDU 6
    constexpr quint8 GeneralInterrogation = 0x07; // ASDU 7
    constexpr quint8 GenericData = 0x0A; // ASDU 10
    constexpr quint8 GeneralCommand = 0x14; // ASDU 20, used for the identification request
    constexpr quint8 GenericCommand = 0x15; // ASDU 21
    constexpr quint8 DisturbanceList = 0x17; // ASDU 23, list of recorded disturbances
    constexpr quint8 DisturbanceOrder = 0x18; // ASDU 24, order for disturbance data transmission
    constexpr quint8 DisturbanceAck = 0x19; // ASDU 25, acknowledgement for disturbance data transmission
    constexpr quint8 DisturbanceReady = 0x1A; // ASDU 26, ready for transmission of disturbance data
    constexpr quint8 ChannelReady = 0x1B; // ASDU 27, ready for transmission of a channel
    constexpr quint8 TagsReady = 0x1C; // ASDU 28, ready for transmission of tags
    constexpr quint8 Tags = 0x1D; // ASDU 29, transmission of tags
    constexpr quint8 DisturbanceValues = 0x1E; // ASDU 30, transmission of disturbance values
    constexpr quint8 EndOfTransmission = 0x1F; // ASDU 31, end of transmission
} // namespace typ

// Variable structure qualifier of every frame the tool sends, and of the generic and value frames the
// stream cutter recognises.
constexpr quint8 VsqSingle = 0x81;

// Cause of transmission (byte 2).
namespace cot {
    constexpr quint8 Spontaneous = 0x01;
    constexpr quint8 Cyclic = 0x02;
    constexpr quint8 Identification = 0x05; // identification request and its form-B answer
    constexpr quint8 TimeSync = 0x08;
    constexpr quint8 GeneralInterrogation = 0x09;
    constexpr quint8 DisturbanceData = 0x1F; // transmission of disturbance data
    constexpr quint8 GenericWrite = 0x28; // write command; in the answer: positive acknowledgement
    constexpr quint8 GenericWriteNegative = 0x29; // negative acknowledgement of a write
    constexpr quint8 GenericRead = 0x2A; // read command; in the answer: valid data response
    constexpr quint8 GenericReadInvalid = 0x2B; // invalid data response
    constexpr quint8 GenericWriteConfirm = 0x2C; // write confirmation
} // namespace cot

// Function type (byte 4).
constexpr quint8 FunGeneric = 0xFE;

// Information number (byte 5).
namespace inf {
    constexpr quint8 None = 0x00;
    constexpr quint8 Identification = 0x04; // general command that asks for ASDU 5
    constexpr quint8 ReadGroup = 0xF1; // read all entries of one group
    constexpr quint8 ReadEntry = 0xF4; // read a single entry
    constexpr quint8 WriteWithConfirm = 0xF9; // write entry with confirmation
    constexpr quint8 WriteWithExecute = 0xFA; // write entry with execution
} // namespace inf

// Fixed bytes of the identification request and of the general interrogation.
constexpr quint8 DcoIdentification = 0x01;
constexpr quint8 GiScanNumber = 0x04;

// Return information identifier (byte 6 of a generic ASDU): each request carries its own and the
// dispatcher tells some replies apart by it.
namespace rii {
    constexpr quint8 None = 0x00;
    constexpr quint8 Desc = 0x01; // alarm descriptions, binary-input names, fault-record analogue channel names
    constexpr quint8 DfrDigitalNames = 0x02; // fault-record digital channel names (group 17)
    constexpr quint8 SettingGroupCheck = 0x05;
    constexpr quint8 PulseFreeze = 0x06;
    constexpr quint8 ReportRead = 0x06;
    constexpr quint8 SettingName = 0x06;
    constexpr quint8 YaBanName = 0x06;
    constexpr quint8 Values = 0x07; // protection values, angles, names, units; pulses, soft straps, setting units
    constexpr quint8 YaBanToggle = 0x07;
    constexpr quint8 PulseUnfreeze = 0x08;
    constexpr quint8 SettingRange = 0x08;
    constexpr quint8 SettingPrecision = 0x09;
    constexpr quint8 SettingValue = 0x0B;
    constexpr quint8 BoControl = 0x11;
    constexpr quint8 ActiveSettingGroup = 0x12;
    constexpr quint8 DeviceAction = 0x18; // reset and factory reset
    constexpr quint8 ActiveSettingGroupDownload = 0x1E;
    constexpr quint8 ReportCheckPage = 0x6B;
    constexpr quint8 ReportClearAll = 0x6D;
    constexpr quint8 YaoCeName = 0x80;
    constexpr quint8 WriteCheck = 0x01; // a multi-item write with confirmation (settings, binary-input names)
    constexpr quint8 WriteExecute = 0x02; // the same write with execution
} // namespace rii

// Generic identification number, group.
namespace group {
    constexpr quint8 DeviceControl = 0x00;
    constexpr quint8 SettingDownload = 0x01; // written by a setting download besides group 3
    constexpr quint8 Settings = 0x03; // settings of the selected setting group
    constexpr quint8 ProtectDesc = 0x04;
    constexpr quint8 AlarmDesc = 0x05;
    constexpr quint8 ProtectValues = 0x06;
    constexpr quint8 YaoCeValues = 0x07; // measured values (spontaneous, cyclic, interrogation)
    constexpr quint8 YaoXinValues = 0x08; // binary-input states (spontaneous, cyclic, interrogation)
    constexpr quint8 PulseValues = 0x0A;
    constexpr quint8 BoControl = 0x0B;
    constexpr quint8 YaBan = 0x0E; // soft straps
    constexpr quint8 DfrAnalogNames = 0x10;
    constexpr quint8 Reports = 0x11; // reports, and the fault-record digital channel names
    constexpr quint8 KaiRuNames = 0x31; // binary-input names
    constexpr quint8 ReportNamesFirst = 0xE1;
    constexpr quint8 ReportNamesLast = 0xEF;
    constexpr quint8 YaoCeTemplate = 0xF1;
    constexpr quint8 YaoXinTemplate = 0xF2;
    constexpr quint8 YaoKongTemplate = 0xF3;
    constexpr quint8 PulseTemplate = 0xF4;
} // namespace group

// Generic identification number, entry, of group 0 (and the report-clear entry of group 17).
namespace entry {
    constexpr quint8 None = 0x00;
    constexpr quint8 SettingGroupSelect = 0x02;
    constexpr quint8 ActiveSettingGroup = 0x03;
    constexpr quint8 PulseFreeze = 0x05;
    constexpr quint8 Reset = 0x06;
    constexpr quint8 FactoryReset = 0x10;
    constexpr quint8 DeviceLanguage = 0x31;
    constexpr quint8 ReportClearAll = 0xFF;
} // namespace entry

// Kind of description.
namespace kod {
    constexpr quint8 Value = 0x01;
    constexpr quint8 Range = 0x03;
    constexpr quint8 Angle = 0x04;
    constexpr quint8 Precision = 0x05;
    constexpr quint8 Factor = 0x06;
    constexpr quint8 Unit = 0x09;
    constexpr quint8 Name = 0x0A;
} // namespace kod

// Generic data description, data type.
namespace gdd {
    constexpr quint8 Text = 1; // GB2312 text
    constexpr quint8 Unsigned = 3; // unsigned integer, little-endian
    constexpr quint8 Int32 = 4; // signed integer, little-endian
    constexpr quint8 Float = 6; // IEEE 754 single, little-endian
    constexpr quint8 Real32 = 7; // IEEE 754 single, little-endian
    constexpr quint8 DoublePoint = 9; // double-point information, one byte
    constexpr quint8 Measurand = 12; // measurand with quality descriptor, two bytes
    constexpr quint8 ReportItem = 18; // event report, 19 bytes
} // namespace gdd

// Type of order (ASDU 24, 25, 31) and type of disturbance values.
namespace too {
    constexpr quint8 SelectFault = 0x01;
    constexpr quint8 RequestData = 0x02;
    constexpr quint8 RequestChannel = 0x08;
    constexpr quint8 RequestTags = 0x10;
    constexpr quint8 RequestList = 0x18;
    constexpr quint8 EndOfChannel = 0x25; // 37
    constexpr quint8 EndOfTags = 0x28; // 40
    constexpr quint8 ChannelAck = 0x44; // 68, channel transmitted successfully
} // namespace too
constexpr quint8 TovInstantaneous = 0x01;
constexpr quint8 AnalogValuesMarker = 0x00; // byte 6 of an ASDU 30 that carries values

// Byte offsets and lengths of the layouts the receive path reads.
namespace layout {
    constexpr int VsqOffset = 1; // variable structure qualifier; in ASDU 23 the number of entries
    constexpr int CotOffset = 2; // cause of transmission
    constexpr int AddrOffset = 3; // common address of the ASDU
    constexpr int InfOffset = 5; // information number
    constexpr int RiiOffset = 6; // generic ASDU: return information identifier
    constexpr int NgdOffset = 7; // generic ASDU: number of generic data sets
    constexpr int FirstGroup = 8; // generic ASDU: GIN group of the first data set
    constexpr int FirstEntry = 9; // generic ASDU: GIN entry of the first data set
    constexpr int FirstKod = 10; // generic ASDU: KOD of the first data set
    constexpr int GenericHeaderSize = 8; // TYP VSQ COT ADDR FUN INF RII NGD
    constexpr int GenericItemHeaderSize = 6; // group entry KOD type size number
    constexpr int ItemSize = 4; // within a data set's header: GDD data size
    constexpr int ItemNumber = 5; // within a data set's header: GDD number of elements
    constexpr int FirstDataByte = 14; // first data byte of the first data set of a generic ASDU
    constexpr int FirstItemSize = FirstGroup + ItemSize; // GDD data size of the first data set
    constexpr int FirstItemNumber = FirstGroup + ItemNumber; // GDD number of the first data set
    constexpr int MinProcessable = 5; // shorter ASDUs are dropped before any field is read
    constexpr int DisturbanceListHeader = 6; // ASDU 23: entries start here
    constexpr int DisturbanceListEntry = 10; // ASDU 23: bytes per entry
    constexpr int DisturbanceValuesHeader = 15; // ASDU 30: values start here
    constexpr int DisturbanceValuesCount = 11; // ASDU 30: 16-bit number of values
    constexpr int TagsCount = 8; // ASDU 29: number of tag entries
    constexpr int TagsFirst = 9; // ASDU 29: first tag entry
    constexpr int TagEntry = 5; // ASDU 29: bytes per tag entry
    constexpr int OrderType = 6; // ASDU 30 / 31: type of order
    constexpr int ReportItemSize = 19;
    // Longer than any frame the device sends (a generic reply of 255 data sets of one 255-byte value
    // each): a header that announces more is damaged, not a frame to wait for.
    constexpr int LongestFrame = GenericHeaderSize + 255 * (GenericItemHeaderSize + 255);

    // ASDU 5, identification. Form A is exactly FormASize bytes; form B (COT 5) is a run of fields
    // from FirstField on; form C (any other COT) has fixed fields and, at 21 to 25 bytes, a name suffix.
    namespace ident {
        constexpr int FirstField = 7; // form A name, form B first field, form C name
        constexpr int FormASize = 19;
        constexpr int FormAName = 7;
        constexpr int FormANameSize = 5;
        constexpr int FormAVersion = 12;
        constexpr int FormAVersionSize = 5;
        constexpr int FormACrc = 17;
        constexpr int FormCName = 7;
        constexpr int FormCNameSize = 6;
        constexpr int FormCVersion = 13;
        constexpr int FormCVersionSize = 5;
        constexpr int FormCCrc = 18;
        constexpr int FormCSuffix = 20;
        constexpr int FormCSuffixMinSize = 21; // ASDU sizes that carry the name suffix
        constexpr int FormCSuffixMaxSize = 25;
        constexpr int FieldHeader = 2; // form B field: length byte (counting both) and type byte
    } // namespace ident

    // ASDU 23: offsets within one list entry.
    namespace dlist {
        constexpr int Fan = 0;
        constexpr int Milliseconds = 3;
        constexpr int Minute = 5;
        constexpr int Hour = 6;
        constexpr int Day = 7;
        constexpr int Month = 8;
        constexpr int Year = 9; // year - 2000
        constexpr int BaseYear = 2000;
    } // namespace dlist

    // ASDU 26, ready for transmission of disturbance data.
    namespace dready {
        constexpr int MinSize = 21;
        constexpr int Tov = 7;
        constexpr int Fan = 8;
        constexpr int Nof = 10;
        constexpr int Noc = 12;
        constexpr int Noe = 13;
        constexpr int Interval = 15;
        constexpr int Milliseconds = 17;
        constexpr int Minute = 19;
        constexpr int Hour = 20;
    } // namespace dready

    constexpr int ChannelReadyFloats = 11; // ASDU 27: three floats from here

    // ASDU 29: offsets within one tag entry.
    namespace tag {
        constexpr int Position = 0;
        constexpr int Channel = 3;
        constexpr int State = 4;
    } // namespace tag
} // namespace layout

// Commands of the firmware-download packets (byte 1, after the target byte).
namespace firmware {
    constexpr quint8 Test = 0xE1; // connection test
    constexpr quint8 Data = 0xE2; // one SREC record
    constexpr quint8 End = 0xE3; // end of transmission
    constexpr quint8 Burn = 0xE4; // write the received image
    // Target bytes of the two CPUs (over Ethernet the main CPU is the last octet of its address).
    constexpr quint8 MainCpu = 0xFD;
    constexpr quint8 PanelCpu = 0xFC;
    constexpr char Online[] = "ONLINE"; // text of the connection test
    // The connection test that opens every serial link: target 0xFD, Test, "ONLINE", CRC-16/MODBUS
    // 0xFC2A low byte first.
    constexpr char SerialHelloHex[] = "FD E1 4F 4E 4C 49 4E 45 2A FC";
} // namespace firmware

} // namespace iec103
