#pragma once

#include <QByteArray>
#include <QString>

// Byte and text helpers shared by the whole protocol layer.

// Each byte as two upper-case hex digits, separated by one blank, no blank after the last.
QString bytesToHexText(const QByteArray& bytes);

// " (byte N of HEX)": where in which frame a decode warning arose. The frame's hex is left out by
// framePosition alone (" (byte N)"), for warnings whose text already ends with it.
QString frameNote(const QByteArray& frame, int position);
QString framePosition(int position);

// White space removed, a "0" put in front of an odd number of digits, then hex-decoded (any case).
QByteArray hexTextToBytes(const QString& text);

// Trailing 0x00 / 0x01 padding dropped, GB2312-decoded, "@" shown as the degree sign.
QString gb2312ToText(const QByteArray& bytes);
QString gb2312ToText(const char* bytes, int size);

// The inverse of gb2312ToText without padding: the degree sign goes back to "@".
QByteArray textToGb2312(const QString& text);

// Little-endian value of up to the first 4 bytes; fewer are zero-extended at the high end.
quint32 bytesToUInt32LE(const QByteArray& bytes);

// Decimal text of an integer, as QString::number gives it, without the locale machinery: the receive
// path writes one for nearly every entry and sample it decodes. Texts of -32768 to 65535 (entries,
// samples, fault numbers) are made once each and then shared.
QString decimalText(qint64 value);
// The shared text itself, for a value from -32768 to 65535: appended to a list without a copy.
const QString& sharedDecimalText(int value);

// The text QString::number(value, 'g', 6) gives, written directly where six significant digits show
// the value in plain notation and the rounding is clear-cut; otherwise by QString::number.
QString significantText(double value);

// A copy of the request with its common address (byte 3) replaced.
QByteArray withDeviceAddress(uchar address, const QByteArray& request);
