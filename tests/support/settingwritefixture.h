#pragma once

#include <QByteArray>
#include <QMap>

class SimDevice;
class QString;
struct SimSettingGroup;

// The settings write a window test expects the simulated device to receive.
namespace SettingWriteFixture {
// The write for the group as uploaded with these rows edited (row -> value): every setting in table
// order, floats as IEEE single, everything else truncated in the device's value width; check is the
// checking write, otherwise the executing one.
QByteArray expectedWrite(const SimSettingGroup& group, int width, const QMap<int, double>& edits, bool check);
// What is wrong with the settings writes the device received: empty when it got exactly one checking
// and one executing write, each as expectedWrite makes it; otherwise the counts or the frames in hex.
QString wrongWrites(const SimDevice& device, const SimSettingGroup& group, int width, const QMap<int, double>& edits);
} // namespace SettingWriteFixture
