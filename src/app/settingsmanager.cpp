/*
 * Wraps one QSettings object behind a process-wide instance. The file is chosen once, when
 * instance is first called, and the overloads taking a SettingKey translate it to its text and
 * default before using the string ones.
 */
#include "app/settingsmanager.h"

#include <QCoreApplication>
#include <QSettings>

namespace {
// A function-local static exists from its first use, so the path can be set before the manager is
// built.
QString& overridePath()
{
    static QString path;
    return path;
}
} // namespace

QString SettingsManager::filePathFor(const QString& environmentPath)
{
    if (!overridePath().isEmpty())
        return overridePath();
    if (!environmentPath.isEmpty())
        return environmentPath;
    return QCoreApplication::applicationDirPath() + "/config.ini";
}

// The environment is read here only; later changes to the variable or the override do not move an
// open store.
SettingsManager::SettingsManager()
    : m_settings(new QSettings(filePathFor(qEnvironmentVariable("TORV_CONFIG")), QSettings::IniFormat, this))
{
}

SettingsManager* SettingsManager::instance()
{
    static SettingsManager manager;
    return &manager;
}

void SettingsManager::setFilePathForTesting(const QString& path)
{
    overridePath() = path;
}

void SettingsManager::setValue(const QString& key, const QVariant& value)
{
    m_settings->setValue(key, value);
}

QVariant SettingsManager::value(const QString& key, const QVariant& defaultValue) const
{
    return m_settings->value(key, defaultValue);
}

QVariant SettingsManager::value(SettingKey key) const
{
    // The default is worked out on every read, even when a stored value wins.
    return value(SettingKeys::text(key), SettingKeys::defaultValue(key));
}

void SettingsManager::setValue(SettingKey key, const QVariant& value)
{
    setValue(SettingKeys::text(key), value);
}

void SettingsManager::remove(const QString& key)
{
    m_settings->remove(key);
}

void SettingsManager::clear()
{
    m_settings->clear();
}

void SettingsManager::sync()
{
    m_settings->sync();
}

QString SettingsManager::fileName() const
{
    return m_settings->fileName();
}
