/*
 * Plain value type with a description and two unsigned numbers, read and changed through simple
 * accessors. A default-built object has an empty description and both numbers at 0.
 */
#pragma once

#include <QString>

// One binary-output control point.
class BOControl
{
public:
    BOControl() = default;
    BOControl(const QString& desc, uint obj, uint val);

    QString description() const { return m_desc; }
    void setDescription(const QString& desc) { m_desc = desc; }
    uint obj() const { return m_obj; }
    void setObj(uint obj) { m_obj = obj; }
    uint val() const { return m_val; }
    void setVal(uint val) { m_val = val; }

    QString toString() const;

private:
    QString m_desc;
    uint m_obj = 0;
    uint m_val = 0;
};
