#pragma once

#include "device/setting.h"

#include <QList>
#include <QString>

// A setting group: its number and its settings in the order the device lists them.
class SettingsGroup
{
public:
    SettingsGroup() = default;
    SettingsGroup(const QString& desc, quint16 groupId, bool idChangable, const QList<Setting>& settings);

    QString description() const { return m_desc; }
    void setDescription(const QString& desc) { m_desc = desc; }
    quint16 groupId() const { return m_groupId; }
    void setGroupId(quint16 groupId) { m_groupId = groupId; }
    bool idChangable() const { return m_idChangable; }
    void setIdChangable(bool idChangable) { m_idChangable = idChangable; }
    // A copy: store a changed list back with setSettings.
    QList<Setting> settings() const { return m_settings; }
    void setSettings(const QList<Setting>& settings) { m_settings = settings; }
    void addSetting(const Setting& setting) { m_settings.append(setting); }

    QString toString() const;

private:
    QString m_desc;
    quint16 m_groupId = 0;
    bool m_idChangable = false;
    QList<Setting> m_settings;
};
