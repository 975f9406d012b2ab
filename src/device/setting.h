#pragma once

#include <QMetaType>
#include <QString>

// One device setting as uploaded from a setting group.
class Setting
{
public:
    enum SettingType
    {
        EnumType = 0,
        Integer = 1,
        Float = 2,
        Bitmask = 3,
    };

    Setting() = default;
    Setting(const QString& desc,
        const QString& unit,
        double value,
        double maximum,
        double minimum,
        double step,
        uint ioa,
        SettingType type);

    QString description() const { return m_desc; }
    void setDescription(const QString& desc) { m_desc = desc; }
    QString unit() const { return m_unit; }
    void setUnit(const QString& unit) { m_unit = unit; }
    double value() const { return m_value; }
    void setValue(double value) { m_value = value; }
    double maximum() const { return m_maximum; }
    void setMaximum(double maximum) { m_maximum = maximum; }
    double minimum() const { return m_minimum; }
    void setMinimum(double minimum) { m_minimum = minimum; }
    // The number of decimals, as the device's precision answer gives it.
    double step() const { return m_step; }
    void setStep(double step) { m_step = step; }
    uint ioa() const { return m_ioa; }
    void setIoa(uint ioa) { m_ioa = ioa; }
    SettingType type() const { return m_type; }
    void setType(SettingType type) { m_type = type; }

    QString toString() const;

private:
    QString m_desc;
    QString m_unit;
    double m_value = 0;
    double m_maximum = 0;
    double m_minimum = 0;
    double m_step = 1.0;
    uint m_ioa = 0;
    SettingType m_type = Float;
};

Q_DECLARE_METATYPE(Setting)
