#pragma once

#include <QString>
#include <QStringList>

// Sound SREC records for firmware tests: an S0 header, S1 data records of 16 bytes at rising
// addresses, and an S9 end record, with their checksums.
namespace SrecFixture {
QString record(int type, const QByteArray& addressAndData);
QStringList lines(int count);
// Writes the lines (one per line, "\n") to path; false when it cannot.
bool write(const QString& path, const QStringList& lines);
} // namespace SrecFixture
