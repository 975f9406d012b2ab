#pragma once

#include "protocol/iec103constants.h"

#include <QByteArray>
#include <QString>
#include <QVector>

// The packets of the firmware download. Each is T (the target byte), a command byte and its
// body, closed by the CRC-16/MODBUS of everything before it, low byte first. The device answers
// T, the command and "YES".
namespace FirmwarePacket {

constexpr int MainCpu = iec103::firmware::MainCpu;
constexpr int PanelCpu = iec103::firmware::PanelCpu;

// Over the serial port T is the CPU; over Ethernet the panel CPU is 0xFC and the main CPU the last
// octet of the device's IPv4 address (-1 when the address has none).
int targetFor(bool usingNetwork, const QString& address, int cpu);
int lastOctet(const QString& address);

QByteArray connectionTest(quint8 target);
// Lines [from, to) of `lines`, each with its leading 'S' turned into 'A', decoded as hex. Empty,
// with *badHex set to the offending digits, when a line holds something that is not hex.
QByteArray data(quint8 target, const QVector<QString>& lines, int from, int to, QString* badHex = nullptr);
// The line count travels as 16 bits, high byte first.
QByteArray endOfTransmission(quint8 target, int lineCount);
QByteArray burn(quint8 target);
// The 13-byte upgrade beacon: "UDP", the address's last octet, E1, "ONLINE", CRC.
QByteArray beacon(quint8 lastOctet);

// The SREC line as it travels: trimmed, 'S' replaced by 'A' when more than one character is left.
QString convertedLine(const QString& line);

// The first five bytes are T, `command` and "YES"; longer replies count too, shorter never.
bool isAcknowledgement(const QByteArray& reply, quint8 target, quint8 command);

// Lines per data packet: 20 over TCP; over the serial port 2 for the first packet, then 80.
int linesPerPacket(bool tcp, bool firstPacket);

// The last two bytes hold the CRC of the bytes before them.
bool hasValidCrc(const QByteArray& packet);

} // namespace FirmwarePacket
