#include "device/setting.h"

#include <QLocale>

#include <cmath>
#include <limits>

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

namespace {

constexpr int kMaxDecimals = 17;

// value rounded to the step of the given decimals; a value beyond what the scaling keeps stays as is.
double onStep(double value, int decimals)
{
    const double scale = std::pow(10.0, double(decimals));
    const double scaled = value * scale;
    if (!std::isfinite(scaled) || std::fabs(scaled) >= 4.5e15)
        return value;
    return std::round(scaled) / scale;
}

double halfStep(int decimals)
{
    return 0.5 * std::pow(10.0, -double(decimals));
}

bool singleHolds(double value, int decimals)
{
    const float single = float(value);
    if (!std::isfinite(value) || !std::isfinite(single))
        return false;
    if (std::fabs(double(single) - value) > 2 * halfStep(decimals))
        return false;
    // Within half a step; exactly half a step away only the decimal text tells to which neighbour
    // the single rounds (68218.312 travels as 68218.3125, which shows as 68218.313; 934111.88 as
    // 934111.875, which shows as 934111.88).
    const QLocale c = QLocale::c();
    return c.toString(double(single), 'f', decimals) == c.toString(value, 'f', decimals);
}

// The whole numbers a value width carries: unsigned, or negative in two's complement.
void wholeLimits(int width, double* lowest, double* highest)
{
    const int bits = 8 * width;
    *lowest = -std::ldexp(1.0, bits - 1);
    *highest = std::ldexp(1.0, bits) - 1;
}

} // namespace

int Setting::decimals() const
{
    if (!(m_step > 0))
        return 0;
    return m_step >= kMaxDecimals ? kMaxDecimals : int(m_step);
}

bool Setting::holds(double value) const
{
    if (!std::isfinite(value))
        return false;
    if (m_type == Float)
        return singleHolds(value, decimals());
    if (m_valueWidth < 1 || m_valueWidth > 4)
        return true;
    double lowest = 0, highest = 0;
    wholeLimits(m_valueWidth, &lowest, &highest);
    const double whole = std::trunc(value);
    return whole >= lowest && whole <= highest;
}

bool Setting::outOfRange(double value) const
{
    if (m_type == Float)
        return float(value) < float(m_minimum) || float(value) > float(m_maximum);
    return value < m_minimum || value > m_maximum;
}

double Setting::nearestHeld(double value) const
{
    if (std::isnan(value))
        return value;
    if (m_type != Float) {
        double whole = std::round(value);
        if (m_valueWidth >= 1 && m_valueWidth <= 4) {
            double lowest = 0, highest = 0;
            wholeLimits(m_valueWidth, &lowest, &highest);
            whole = std::max(lowest, std::min(highest, whole));
        }
        return whole;
    }
    const int d = decimals();
    const float max = std::numeric_limits<float>::max();
    const float single = float(std::max(-double(max), std::min(double(max), value)));
    // The singles around value, each taken to the step, and the steps beside those: the nearest
    // that holds, preferring one inside the range.
    const float singles[] = { single, std::nextafter(single, -max), std::nextafter(single, max) };
    const double step = 2 * halfStep(d);
    double best = std::numeric_limits<double>::quiet_NaN();
    bool bestInRange = false;
    for (float s : singles) {
        for (int k = -1; k <= 1; ++k) {
            const double candidate = onStep(double(s) + k * step, d);
            if (!singleHolds(candidate, d))
                continue;
            const bool inRange = !outOfRange(candidate);
            const bool nearer = std::isnan(best) || std::fabs(candidate - value) < std::fabs(best - value);
            if (std::isnan(best) || (inRange && !bestInRange) || (inRange == bestInRange && nearer)) {
                best = candidate;
                bestInRange = inRange;
            }
        }
    }
    return std::isnan(best) ? double(single) : best;
}
