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
    // Bytes a whole-number value travels in (the device's unsigned width, 1 to 4); 0 while not known.
    // A Float setting travels as a four-byte single whatever this says.
    int valueWidth() const { return m_valueWidth; }
    void setValueWidth(int bytes) { m_valueWidth = bytes; }

    // The step as a number of decimals: 0 for none, at most 17 (more say nothing in a double).
    int decimals() const;
    // True when the device can hold value in the setting's wire type so that it reads back as value
    // at the setting's decimals: a single within half a step of it, a whole number inside the value
    // width (as unsigned, or negative in two's complement). Whether value is on the step is not asked.
    bool holds(double value) const;
    // The value on the step nearest to value that the device can hold, inside the range where one is.
    double nearestHeld(double value) const;
    // True when value lies outside [minimum, maximum] as the device compares them: a Float setting's
    // as singles, any other's as doubles. A NaN lies outside no range.
    bool outOfRange(double value) const;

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
    int m_valueWidth = 0;
};

Q_DECLARE_METATYPE(Setting)
