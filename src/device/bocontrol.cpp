/*
 * Builds a control point and prints its description and two numbers as one line of text.
 */
#include "device/bocontrol.h"

BOControl::BOControl(const QString& desc, uint obj, uint val)
    : m_desc(desc)
    , m_obj(obj)
    , m_val(val)
{
}

QString BOControl::toString() const
{
    return QStringLiteral("BOControl(desc: %1, obj: %2, val: %3)")
        .arg(m_desc, QString::number(m_obj), QString::number(m_val));
}
