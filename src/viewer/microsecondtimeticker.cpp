/*
 * Turns microsecond ticks into date and time labels, and widens the base ticker's step to a
 * readable one when a minimum is set.
 */
#include "viewer/microsecondtimeticker.h"

#include <cmath>

void MicrosecondTimeTicker::setStartTime(const QDateTime& start, int microseconds)
{
    m_startTime = start;
    m_startMicroseconds = qBound(0, microseconds, 999);
}

QString MicrosecondTimeTicker::getTickLabel(double tick, const QLocale& locale, QChar formatChar, int precision)
{
    Q_UNUSED(locale)
    Q_UNUSED(formatChar)
    Q_UNUSED(precision)
    return tickText(tick);
}

QString MicrosecondTimeTicker::tickText(double tick) const
{
    if (tick < 0)
        return QString();
    // The start's microseconds are added before the division so they can carry: tick 1500 with 600
    // gives 2100, hence 2 ms rather than 1.
    const qint64 us = static_cast<qint64>(tick) + m_startMicroseconds;
    return m_startTime.addMSecs(us / 1000).toString(QStringLiteral("yyyy-MM-dd\nhh:mm:ss.zzz"));
}

double MicrosecondTimeTicker::getTickStep(const QCPRange& range)
{
    const double step = QCPAxisTicker::getTickStep(range);
    if (!(m_minimumStep > 0) || step >= m_minimumStep)
        return step;
    // The smallest of 1, 2 and 5 times a power of ten that keeps the labels apart.
    const double magnitude = std::pow(10.0, std::floor(std::log10(m_minimumStep)));
    // A minimum of 300000 has magnitude 100000 and gives 500000; one of 700000 passes all three
    // and gives 1000000 below.
    for (double mantissa : { 1.0, 2.0, 5.0 })
        if (mantissa * magnitude >= m_minimumStep)
            return mantissa * magnitude;
    return 10.0 * magnitude;
}
