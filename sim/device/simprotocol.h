/*
 * Gathers the numeric codes of the simulated device's protocol as compile-time constants, grouped
 * by the message field they belong to. All are plain quint8 and the groups overlap, so the
 * compiler cannot notice a code used in the wrong field: 0x1F is both a type identification and a
 * cause of transmission, 0xF1 both an information number and a generic group. Namespace-scope
 * constexpr has internal linkage, so several source files can include the header without duplicate
 * definitions.
 */
#pragma once

#include <QtGlobal>

// Protocol numbers the simulated device speaks. They mirror the product's constants and are kept
// here only until the product's constants header is available to this library.
namespace SimProto {

// Type identifications
constexpr quint8 TypeIdentification = 0x05;
constexpr quint8 TypeTimeSync = 0x06;
constexpr quint8 TypeGeneralInterrogation = 0x07;
constexpr quint8 TypeGenericData = 0x0A;
constexpr quint8 TypeGeneralCommand = 0x14;
constexpr quint8 TypeGenericCommand = 0x15;
constexpr quint8 TypeFaultList = 0x17;
// 0x18 and 0x19 are the ASDUs 24 and 25 that other comments name in decimal; 0x1F below is ASDU
// 31.
constexpr quint8 TypeFaultOrder = 0x18;
constexpr quint8 TypeFaultAck = 0x19;
constexpr quint8 TypeFaultReady = 0x1A;
constexpr quint8 TypeChannelReady = 0x1B;
constexpr quint8 TypeTagsReady = 0x1C;
constexpr quint8 TypeTags = 0x1D;
constexpr quint8 TypeValues = 0x1E;
constexpr quint8 TypeEndOfTransmission = 0x1F;

// The SQ bit 0x80 plus a count of one. It stands in byte 1 of an ASDU, where a firmware packet
// carries its command, so that byte tells the two apart.
constexpr quint8 VsqSingle = 0x81;
constexpr quint8 FunGeneric = 0xFE;

// Causes of transmission
constexpr quint8 CotSpontaneous = 0x01;
constexpr quint8 CotCyclic = 0x02;
constexpr quint8 CotIdentification = 0x05;
constexpr quint8 CotTimeSync = 0x08;
constexpr quint8 CotGeneralInterrogation = 0x09;
constexpr quint8 CotDisturbanceData = 0x1F;
constexpr quint8 CotWriteAck = 0x28;
// The COT 29 named for the refuse knob is this hex value, not decimal 29.
constexpr quint8 CotWriteNack = 0x29;
constexpr quint8 CotReadValid = 0x2A;
constexpr quint8 CotReadInvalid = 0x2B;
constexpr quint8 CotWriteConfirm = 0x2C;

// Information numbers of the generic services
constexpr quint8 InfReadAll = 0xF1;
constexpr quint8 InfReadSingle = 0xF4;
constexpr quint8 InfWriteConfirm = 0xF9;
constexpr quint8 InfWriteExecute = 0xFA;
constexpr quint8 InfIdentification = 0x04;

// Generic groups
constexpr quint8 GroupControl = 0x00;
constexpr quint8 GroupSettings = 0x03;
constexpr quint8 GroupProtectDesc = 0x04;
constexpr quint8 GroupAlarmDesc = 0x05;
constexpr quint8 GroupProtect = 0x06;
constexpr quint8 GroupMeasured = 0x07;
constexpr quint8 GroupBinaryInput = 0x08;
constexpr quint8 GroupPulse = 0x0A;
constexpr quint8 GroupBinaryOutput = 0x0B;
constexpr quint8 GroupSoftStrap = 0x0E;
constexpr quint8 GroupAnalogChannelName = 0x10;
constexpr quint8 GroupReport = 0x11;
constexpr quint8 GroupBinaryInputName = 0x31;
// First and last both belong to the range: 0xF0 - 0xE1 + 1 gives 16 groups, and 0xF1 right behind
// it is already a different group.
constexpr quint8 GroupReportNameFirst = 0xE1;
constexpr quint8 GroupReportNameLast = 0xF0;
constexpr quint8 GroupMeasuredTemplate = 0xF1;
constexpr quint8 GroupBinaryInputTemplate = 0xF2;
constexpr quint8 GroupRelayTemplate = 0xF3;
constexpr quint8 GroupPulseTemplate = 0xF4;

// Entries of group 0
constexpr quint8 EntrySelectGroup = 0x02;
constexpr quint8 EntryActiveGroup = 0x03;
constexpr quint8 EntryPulseFreeze = 0x05;
constexpr quint8 EntryReset = 0x06;
constexpr quint8 EntryFactoryReset = 0x10;
constexpr quint8 EntryLanguage = 0x31;
constexpr quint8 EntryReportClearAll = 0xFF;

// Kinds of description
constexpr quint8 KodValue = 0x01;
constexpr quint8 KodRange = 0x03;
constexpr quint8 KodAngle = 0x04;
constexpr quint8 KodPrecision = 0x05;
constexpr quint8 KodFactor = 0x06;
constexpr quint8 KodUnit = 0x09;
constexpr quint8 KodName = 0x0A;

// GDD data types
constexpr quint8 GddText = 0x01;
constexpr quint8 GddUnsigned = 0x03;
constexpr quint8 GddInt32 = 0x04;
constexpr quint8 GddFloat = 0x06;
constexpr quint8 GddReal32 = 0x07;
constexpr quint8 GddDoublePoint = 0x09;
constexpr quint8 GddReport = 0x12;
constexpr quint8 ReportItemSize = 19;

// Report write RIIs
constexpr quint8 RiiReportPage = 0x6B;
constexpr quint8 RiiReportClear = 0x6D;

// Types of order (ASDU 24/25/31)
constexpr quint8 TooSelectFault = 0x01;
constexpr quint8 TooRequestData = 0x02;
constexpr quint8 TooRequestChannel = 0x08;
constexpr quint8 TooRequestTags = 0x10;
constexpr quint8 TooFaultList = 0x18;
constexpr quint8 TooEndOfChannel = 0x25;
constexpr quint8 TooEndOfTags = 0x28;
constexpr quint8 TooChannelAck = 0x44;

// Firmware download packets
constexpr quint8 FwTest = 0xE1;
// The commands run from E1 to E4 without a gap, and the request framer recognises them with one
// range test; a code outside that range would be taken as malformed.
constexpr quint8 FwData = 0xE2;
constexpr quint8 FwEnd = 0xE3;
constexpr quint8 FwBurn = 0xE4;

} // namespace SimProto
