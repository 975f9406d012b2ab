/*
 * Writes each tick's number with the stored locale, format and precision and ignores the arguments
 * the axis hands in. The setters only change what is stored, so labels follow when they are next
 * asked for.
 */
#include "comtrade/localenumberticker.h"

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
    return m_locale.toString(tick, m_format.toLatin1(), m_precision);
}
