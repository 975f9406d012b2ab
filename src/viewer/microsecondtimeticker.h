#pragma once

#include <QDateTime>
#include <qcustomplot.h>

// Time-axis ticker: a tick is microseconds after the start time and reads as that date over that
// time with milliseconds.
class MicrosecondTimeTicker : public QCPAxisTicker
{
public:
    MicrosecondTimeTicker() = default;

    // The time of tick 0, with microseconds below its millisecond (0..999).
    void setStartTime(const QDateTime& start, int microseconds = 0);
    QDateTime startTime() const { return m_startTime; }
    // The label of a tick, its lines apart by "\n"; empty for a negative time.
    QString tickText(double tick) const;
    // Ticks stand at least this many microseconds apart (the width of a label at the axis's scale);
    // 0: as the base ticker spaces them.
    void setMinimumStep(double us) { m_minimumStep = us; }
    double minimumStep() const { return m_minimumStep; }

protected:
    QString getTickLabel(double tick, const QLocale& locale, QChar formatChar, int precision) override;
    double getTickStep(const QCPRange& range) override;

private:
    QDateTime m_startTime;
    int m_startMicroseconds = 0;
    double m_minimumStep = 0.0;
};
