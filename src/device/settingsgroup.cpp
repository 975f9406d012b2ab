/*
 * Builds a setting group and renders it as one line, which gives the number of settings and not
 * the settings themselves, unlike the report and status groups.
 */
#include "device/settingsgroup.h"

SettingsGroup::SettingsGroup(const QString& desc, quint16 groupId, bool idChangable, const QList<Setting>& settings)
    : m_desc(desc)
    , m_groupId(groupId)
    , m_idChangable(idChangable)
    , m_settings(settings)
{
}

QString SettingsGroup::toString() const
{
    return QStringLiteral("SettingsGroup(desc: %1, groupId: %2, idChangable: %3, settings count: %4)")
        .arg(m_desc, QString::number(m_groupId), m_idChangable ? QStringLiteral("true") : QStringLiteral("false"),
            QString::number(m_settings.size()));
}
