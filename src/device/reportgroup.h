/*
 * Collects event reports under one description, with added ones going to the end. The list is held
 * by value, so later changes to a Report passed in do not reach the group.
 */
#pragma once

#include "device/report.h"

#include <QList>
#include <QString>

class ReportGroup
{
public:
    ReportGroup() = default;
    ReportGroup(const QString& desc, const QList<Report>& reports);

    QString description() const { return m_desc; }
    void setDescription(const QString& desc) { m_desc = desc; }
    // A copy: store a changed list back with setReports.
    QList<Report> reports() const { return m_reports; }
    void setReports(const QList<Report>& reports) { m_reports = reports; }
    void addReport(const Report& report) { m_reports.append(report); }

    QString toString() const;

private:
    QString m_desc;
    QList<Report> m_reports;
};
