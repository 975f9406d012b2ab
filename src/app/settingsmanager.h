#pragma once

#include "app/settingkey.h"

#include <QObject>
#include <QVariant>

class QSettings;

// The single settings store: "config.ini" beside the executable, in INI format. A run that keeps
// its settings apart (the demo beside the simulated device) names its own file in TORV_CONFIG; a
// restarted copy inherits it.
class SettingsManager : public QObject
{
    Q_OBJECT

public:
    static SettingsManager* instance();

    void setValue(const QString& key, const QVariant& value);
    QVariant value(const QString& key, const QVariant& defaultValue = QVariant()) const;
    // The stored value, or the key's default while it is absent.
    QVariant value(SettingKey key) const;
    void setValue(SettingKey key, const QVariant& value);
    void remove(const QString& key);
    void clear();
    void sync();
    QString fileName() const;

    // Points the store at another file before its first use; tests keep their config.ini in a
    // folder of their own with it.
    static void setFilePathForTesting(const QString& path);

    // The file the store uses: the test's, else the one named by the environment, else config.ini
    // beside the executable.
    static QString filePathFor(const QString& environmentPath);

private:
    SettingsManager();

    QSettings* m_settings;
};
