/*
 * Writes tick labels from the stored locale, format and precision, and widens the base ticker's
 * step when it falls below a set share of the range.
 */
#include "viewer/localenumberticker.h"

#include <cmath>

LocaleNumberTicker::LocaleNumberTicker(const QLocale& locale, QChar format, int precision)
    : m_locale(locale)
    , m_format(format)
    , m_precision(precision)
{
}

void LocaleNumberTicker::setNumberFormat(QChar format, int precision)
{
    m_format = format;
    m_precision = precision;
}

void LocaleNumberTicker::setLocale(const QLocale& locale)
{
    m_locale = locale;
}

QString LocaleNumberTicker::getTickLabel(double tick, const QLocale& locale, QChar formatChar, int precision)
{
    Q_UNUSED(locale)
    Q_UNUSED(formatChar)
    Q_UNUSED(precision)
    return tickText(tick);
}

void LocaleNumberTicker::setLeastStepShare(double share)
{
    m_leastStepShare = share;
}

double LocaleNumberTicker::getTickStep(const QCPRange& range)
{
    const double step = QCPAxisTicker::getTickStep(range);
    const double least = range.size() * m_leastStepShare;
    // Written as a negation so that NaN also keeps the base step; a share of 0 does too. Past here
    // the least step is finite and, the base step being positive, has a logarithm.
    if (!(least > step) || !std::isfinite(least))
        return step;
    // The smallest readable step (1, 2, 2.5 or 5 times a power of ten) of at least that size.
    const double magnitude = std::pow(10.0, std::floor(std::log10(least)));
    for (double mantissa : { 1.0, 2.0, 2.5, 5.0 })
        if (mantissa * magnitude >= least)
            return mantissa * magnitude;
    // Reached for a least step above 5 magnitudes: 60 gives 100, while 12 gives 20 in the loop.
    return 10.0 * magnitude;
}
