/*
 * Builds a group of controls and prints it as a heading with the count, then one indented line per
 * control in list order.
 */
#include "device/bocontrolgroup.h"

BOControlGroup::BOControlGroup(const QString& desc, const QList<BOControl>& controls)
    : m_desc(desc)
    , m_controls(controls)
{
}

QString BOControlGroup::toString() const
{
    QString text
        = QStringLiteral("BOControlGroup(desc: %1, count: %2)").arg(m_desc, QString::number(m_controls.size()));
    for (const BOControl& control : m_controls)
        text += QStringLiteral("\n  ") + control.toString();
    return text;
}
