/*
 * Keeps a raw value with its scale and computes the shown value on demand, so setters need no
 * recalculation.
 */
#include "device/analog.h"

Analog::Analog(
    const QString& desc, const QString& unit, double raw, double factor, bool mode, uint ioa, const QDateTime& time)
    : m_desc(desc)
    , m_unit(unit)
    , m_raw(raw)
    , m_factor(factor)
    , m_mode(mode)
    , m_ioa(ioa)
    , m_time(time)
{
}

void Analog::setAngle(double angle)
{
    m_angle = angle;
    // The flag tells a set angle of 0 from none.
    m_hasAngle = true;
}

void Analog::clearAngle()
{
    m_hasAngle = false;
    m_angle = 0;
}

double Analog::value() const
{
    // Raw 500 with factor 100 gives 50000 here and 5 below; a zero factor gives 0 here.
    if (m_mode)
        return m_raw * m_factor;
    // A NaN factor compares unequal to 0 and divides.
    if (m_factor != 0)
        return m_raw / m_factor;
    return m_raw;
}

QString Analog::toString() const
{
    // One multi-argument arg() call, so a "%2" inside the description is not substituted.
    return QStringLiteral("Analog(%1 = %2 %3, raw = %4, factor = %5, mode = %6, ioa = %7, time = %8)")
        .arg(m_desc, QString::number(value(), 'g', 6), m_unit, QString::number(m_raw, 'g', 6),
            QString::number(m_factor, 'g', 6), m_mode ? QStringLiteral("×") : QStringLiteral("÷"),
            QString::number(m_ioa), m_time.toString(Qt::ISODate));
}
