#pragma once

#include <QDateTime>
#include <QString>

// One protection value, measured value or pulse count with the template's scale factor.
class Analog
{
public:
    Analog() = default;
    Analog(const QString& desc,
        const QString& unit,
        double raw,
        double factor,
        bool mode,
        uint ioa,
        const QDateTime& time);

    QString description() const { return m_desc; }
    void setDescription(const QString& desc) { m_desc = desc; }
    QString unit() const { return m_unit; }
    void setUnit(const QString& unit) { m_unit = unit; }
    double raw() const { return m_raw; }
    void setRaw(double raw) { m_raw = raw; }
    double factor() const { return m_factor; }
    void setFactor(double factor) { m_factor = factor; }
    // true: shown value = raw × factor; false: raw ÷ factor.
    bool mode() const { return m_mode; }
    void setMode(bool mode) { m_mode = mode; }
    uint ioa() const { return m_ioa; }
    void setIoa(uint ioa) { m_ioa = ioa; }
    QDateTime time() const { return m_time; }
    void setTime(const QDateTime& time) { m_time = time; }
    bool hasAngle() const { return m_hasAngle; }
    double angle() const { return m_angle; }
    void setAngle(double angle);
    void clearAngle();

    // The shown value; a zero divisor leaves the raw value unchanged.
    double value() const;

    QString toString() const;

private:
    QString m_desc;
    QString m_unit;
    double m_raw = 0;
    double m_factor = 1.0;
    bool m_mode = true;
    uint m_ioa = 0;
    QDateTime m_time;
    bool m_hasAngle = false;
    double m_angle = 0;
};
