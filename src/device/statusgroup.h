/*
 * Collects binary states under one description, with added ones going to the end. Repeated ioa
 * values are accepted, and the list is held by value, so later changes to a Status passed in do
 * not reach the group.
 */
#pragma once

#include "device/status.h"

#include <QList>
#include <QString>

class StatusGroup
{
public:
    StatusGroup() = default;
    StatusGroup(const QString& desc, const QList<Status>& statuses);

    QString description() const { return m_desc; }
    void setDescription(const QString& desc) { m_desc = desc; }
    // A copy: store a changed list back with setStatuses.
    QList<Status> statuses() const { return m_statuses; }
    void setStatuses(const QList<Status>& statuses) { m_statuses = statuses; }
    void addStatus(const Status& status) { m_statuses.append(status); }

    QString toString() const;

private:
    QString m_desc;
    QList<Status> m_statuses;
};
