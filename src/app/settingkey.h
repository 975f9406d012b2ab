#pragma once

#include <QList>
#include <QString>
#include <QVariant>

// The keys of "config.ini". Each has its text in the file (stored files depend on it) and the value
// a reader gets while the key is absent.
enum class SettingKey
{
    Language, // the interface language's English name
    Font, // font family
    FontSize, // point size
    WindowGeometry, // QWidget::saveGeometry
    WindowState, // QMainWindow::saveState
    ConnectionType, // true Ethernet, false serial port
    LastIp,
    LastSerialPort,
    LastBaudRate, // as the baud-rate list shows it
    SrecFolder, // folder of the SREC file chosen last
    WaveFolder, // folder of the COMTRADE recording opened or saved last
    OperationCode,
    SecondPassword, // salted digest record, never the password itself
};

namespace SettingKeys {

inline constexpr const char* DefaultFont = "Microsoft YaHei UI";
constexpr int DefaultFontSize = 11;

// "Group/Name" as the file has it.
QString text(SettingKey key);
QVariant defaultValue(SettingKey key);
QList<SettingKey> all();

} // namespace SettingKeys
