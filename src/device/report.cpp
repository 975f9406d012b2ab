/*
 * Builds an event report row and renders it as one line of text.
 */
#include "device/report.h"

Report::Report(const QString& desc,
    ReportType type,
    uint ioa,
    const QDateTime& absTime,
    float relTime,
    double val,
    bool occurred,
    const QString& phase,
    const QString& unit)
    : m_desc(desc)
    , m_type(type)
    , m_ioa(ioa)
    , m_absTime(absTime)
    , m_relTime(relTime)
    , m_val(val)
    , m_occurred(occurred)
    , m_phase(phase)
    , m_unit(unit)
{
}

QString Report::toString() const
{
    // All eight texts go into a single arg() call, which fills the places in one pass, so a "%2"
    // inside a description stays as it is. Numbers keep six significant digits: 1234567 shows as
    // 1.23457e+06.
    return QStringLiteral("Report(desc: %1, ioa: %2, absTime: %3, relTime: %4s, val: %5 %6, phase: %7, %8)")
        .arg(m_desc, QString::number(m_ioa), m_absTime.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz")),
            QString::number(double(m_relTime), 'g', 6), QString::number(m_val, 'g', 6), m_unit, m_phase,
            m_occurred ? QStringLiteral("occurred") : QStringLiteral("disappeared"));
}
