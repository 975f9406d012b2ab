/*
 * Builds a group of statuses and renders it as a heading with the count, then one indented line
 * for each status.
 */
#include "device/statusgroup.h"

StatusGroup::StatusGroup(const QString& desc, const QList<Status>& statuses)
    : m_desc(desc)
    , m_statuses(statuses)
{
}

QString StatusGroup::toString() const
{
    QString text = QStringLiteral("StatusGroup(desc: %1, count: %2)").arg(m_desc, QString::number(m_statuses.size()));
    for (const Status& status : m_statuses)
        text += QStringLiteral("\n  ") + status.toString();
    return text;
}
