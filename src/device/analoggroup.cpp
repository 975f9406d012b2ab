/*
 * Builds a group from a description and a list, and prints it as one heading followed by each
 * analog's own text on a new line.
 */
#include "device/analoggroup.h"

AnalogGroup::AnalogGroup(const QString& desc, const QList<Analog>& analogs)
    : m_desc(desc)
    , m_analogs(analogs)
{
}

QString AnalogGroup::toString() const
{
    // The two-argument arg() fills both markers in one pass, so a "%2" inside the description
    // stays as it is.
    QString text = QStringLiteral("AnalogGroup(desc: %1, count: %2)").arg(m_desc, QString::number(m_analogs.size()));
    for (const Analog& analog : m_analogs)
        text += QStringLiteral("\n  ") + analog.toString();
    return text;
}
