#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

// The longest gap between two turns of the GUI thread's event loop while it runs: a timer of the given
// interval measures how late each of its turns comes.
class StallMeter : public QObject
{
public:
    explicit StallMeter(int intervalMs)
    {
        m_timer.setInterval(intervalMs);
        m_timer.setTimerType(Qt::PreciseTimer);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            m_longest = qMax(m_longest, m_clock.nsecsElapsed() / 1e6);
            m_clock.restart();
        });
    }
    void start()
    {
        m_longest = 0;
        m_clock.start();
        m_timer.start();
    }
    // The longest gap in milliseconds since start().
    double stop()
    {
        m_timer.stop();
        return qMax(m_longest, m_clock.nsecsElapsed() / 1e6);
    }

private:
    QTimer m_timer;
    QElapsedTimer m_clock;
    double m_longest = 0;
};
