/*
 * Builds one binary state and renders it as one line, with its time in ISO format without
 * milliseconds.
 */
#include "device/status.h"

Status::Status(const QString& desc, bool value, uint ioa, const QDateTime& time)
    : m_desc(desc)
    , m_value(value)
    , m_ioa(ioa)
    , m_time(time)
{
}

QString Status::toString() const
{
    return QStringLiteral("Status(desc: %1, value: %2, ioa: %3, time: %4)")
        .arg(m_desc, m_value ? QStringLiteral("true") : QStringLiteral("false"), QString::number(m_ioa),
            m_time.toString(Qt::ISODate));
}
