#pragma once

#include <QByteArray>
#include <QMap>

struct SimSettingGroup;

// The settings write a window test expects the simulated device to receive.
namespace SettingWriteFixture {
// The write for the group as uploaded with these rows edited (row -> value): every setting in table
// order, floats as IEEE single, everything else truncated in the device's value width; check is the
// checking write, otherwise the executing one.
QByteArray expectedWrite(const SimSettingGroup& group, int width, const QMap<int, double>& edits, bool check);
} // namespace SettingWriteFixture
