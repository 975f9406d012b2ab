/*
 * Builds a group of reports and renders it as a heading with the count, then one indented line for
 * each report.
 */
#include "device/reportgroup.h"

ReportGroup::ReportGroup(const QString& desc, const QList<Report>& reports)
    : m_desc(desc)
    , m_reports(reports)
{
}

QString ReportGroup::toString() const
{
    QString text = QStringLiteral("ReportGroup(desc: %1, count: %2)").arg(m_desc, QString::number(m_reports.size()));
    for (const Report& report : m_reports)
        text += QStringLiteral("\n  ") + report.toString();
    return text;
}
