/*
 * Plain value type for one binary state. Its setters work independently: setValue leaves the time
 * as it was, so a caller recording a change must set both.
 */
#pragma once

#include <QDateTime>
#include <QString>

// One binary state: a binary input or a soft strap.
class Status
{
public:
    // Gives a false state with an invalid time, which toString shows as empty text.
    Status() = default;
    Status(const QString& desc, bool value, uint ioa, const QDateTime& time);

    QString description() const { return m_desc; }
    void setDescription(const QString& desc) { m_desc = desc; }
    bool value() const { return m_value; }
    void setValue(bool value) { m_value = value; }
    uint ioa() const { return m_ioa; }
    void setIoa(uint ioa) { m_ioa = ioa; }
    QDateTime time() const { return m_time; }
    void setTime(const QDateTime& time) { m_time = time; }

    QString toString() const;

private:
    QString m_desc;
    bool m_value = false;
    uint m_ioa = 0;
    QDateTime m_time;
};
