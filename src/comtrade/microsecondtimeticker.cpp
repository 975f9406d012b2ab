/*
 * Turns a tick into date and time text by adding its whole milliseconds to the stored start;
 * negative ticks get an empty label.
 */
#include "comtrade/microsecondtimeticker.h"

void MicrosecondTimeTicker::setStartTime(const QDateTime& start)
{
    m_startTime = start;
}

QString MicrosecondTimeTicker::getTickLabel(double tick, const QLocale& locale, QChar formatChar, int precision)
{
    Q_UNUSED(locale)
    Q_UNUSED(formatChar)
    Q_UNUSED(precision)
    if (tick < 0)
        return QString();
    // A tick of 1234567 adds 1234 ms; the remaining 567 us are dropped.
    const qint64 us = static_cast<qint64>(tick);
    return m_startTime.addMSecs(us / 1000).toString(QStringLiteral("yyyy-MM-dd\nhh:mm:ss.zzz"));
}
