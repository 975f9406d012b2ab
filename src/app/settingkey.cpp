/*
 * Ties each setting key to its text in the file and to its default through one table. text and
 * defaultValue both look the key up with entry, and all walks the same rows, so the table is the
 * single place to extend. Defaults are produced by calling a function at each request, not stored.
 */
#include "app/settingkey.h"

#include <QCoreApplication>
#include <QLocale>

namespace {

// The default is a function pointer because some values depend on run-time state, such as the
// current locale or the application's folder, which is not known while static data is set up. The
// lambdas in the table must stay captureless to convert to it.
struct Entry
{
    SettingKey key;
    const char* text;
    QVariant (*defaultValue)();
};

// Digest of the default second password "31" (100000 iterations, fixed salt).
const char kDefaultSecondPasswordRecord[] = "pbkdf2-sha256$100000$4f67bbebf26f4edf1934c04c393b8de8$"
                                            "46b1d00396942d85caa0a298351ac8eb35cb43a9b5b79db9b0b24c8532ab9457";

// A new SettingKey needs a row here, since entry has no fallback for a key it cannot find.
// Changing a text orphans the values that existing files hold under the old one.
const Entry kEntries[] = {
    { SettingKey::Language, "Application/Language",
        [] { return QVariant(QLocale::languageToString(QLocale().language())); } },
    { SettingKey::Font, "Application/Font", [] { return QVariant(QString::fromLatin1(SettingKeys::DefaultFont)); } },
    { SettingKey::FontSize, "Application/FontSize", [] { return QVariant(SettingKeys::DefaultFontSize); } },
    { SettingKey::WindowGeometry, "MainWindow/Geometry", [] { return QVariant(); } },
    { SettingKey::WindowState, "MainWindow/State", [] { return QVariant(); } },
    { SettingKey::ConnectionType, "Connection/ConnectionType", [] { return QVariant(true); } },
    { SettingKey::LastIp, "Connection/LastIP", [] { return QVariant(QStringLiteral("192.168.1.2")); } },
    { SettingKey::LastSerialPort, "Connection/LastSerialPort", [] { return QVariant(); } },
    { SettingKey::LastBaudRate, "Connection/LastBaudRate", [] { return QVariant(QStringLiteral("19200")); } },
    { SettingKey::SrecFolder, "DeviceUpgrade/SrecDir", [] { return QVariant(QString()); } },
    { SettingKey::WaveFolder, "DFR/WaveDir",
        [] {
            return QVariant(QStringLiteral("%1/%2").arg(
                QCoreApplication::applicationDirPath(), QStringLiteral("FaultRecord/WaveFiles")));
        } },
    { SettingKey::OperationCode, "Security/OperationCode", [] { return QVariant(QStringLiteral("74")); } },
    { SettingKey::SecondPassword, "Security/SecondPassword",
        [] { return QVariant(QString::fromLatin1(kDefaultSecondPasswordRecord)); } },
};

const Entry& entry(SettingKey key)
{
    for (const Entry& e : kEntries) {
        if (e.key == key)
            return e;
    }
    // Reaching this is undefined behaviour, not a handled error; the return after it only gives
    // the function a value on that path.
    Q_UNREACHABLE();
    return kEntries[0];
}

} // namespace

namespace SettingKeys {

QString text(SettingKey key)
{
    return QString::fromLatin1(entry(key).text);
}

QVariant defaultValue(SettingKey key)
{
    return entry(key).defaultValue();
}

// Keys come in table order.
QList<SettingKey> all()
{
    QList<SettingKey> keys;
    for (const Entry& e : kEntries)
        keys << e.key;
    return keys;
}

} // namespace SettingKeys
