#include "device/setting.h"

Setting::Setting(const QString& desc,
    const QString& unit,
    double value,
    double maximum,
    double minimum,
    double step,
    uint ioa,
    SettingType type)
    : m_desc(desc)
    , m_unit(unit)
    , m_value(value)
    , m_maximum(maximum)
    , m_minimum(minimum)
    , m_step(step)
    , m_ioa(ioa)
    , m_type(type)
{
}

static QString typeName(Setting::SettingType type)
{
    switch (type) {
    case Setting::EnumType:
        return QStringLiteral("EnumType");
    case Setting::Integer:
        return QStringLiteral("Integer");
    case Setting::Float:
        return QStringLiteral("Float");
    case Setting::Bitmask:
        return QStringLiteral("Bitmask");
    }
    return QString();
}

QString Setting::toString() const
{
    // The lower bound is shown first although the maximum is stored first.
    return QStringLiteral("Setting(desc: %1, unit: %2, value: %3, range: [%4, %5], step: %6, ioa: %7, type: %8)")
        .arg(m_desc, m_unit, QString::number(m_value, 'g', 6), QString::number(m_minimum, 'g', 6),
            QString::number(m_maximum, 'g', 6), QString::number(m_step, 'g', 6), QString::number(m_ioa),
            typeName(m_type));
}
