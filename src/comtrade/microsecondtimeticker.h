#pragma once

#include <QDateTime>
#include <qcustomplot.h>

// Time-axis ticker: a tick is microseconds after the start time and reads as that date over that
// time with milliseconds.
class MicrosecondTimeTicker : public QCPAxisTicker
{
public:
    MicrosecondTimeTicker() = default;

    void setStartTime(const QDateTime& start);
    QDateTime startTime() const { return m_startTime; }

protected:
    QString getTickLabel(double tick, const QLocale& locale, QChar formatChar, int precision) override;

private:
    QDateTime m_startTime;
};
