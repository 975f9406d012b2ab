#pragma once

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QObject>
#include <QString>
#include <QThread>

#include <ctime>

// The CPU time the GUI thread spends in the longest single turn of its event loop while it runs: the
// thread's own CPU clock is read each time the event dispatcher is about to wait and each time it
// wakes, so a wait costs nothing and a loaded machine does not change the figure (a turn that waits
// for the CPU is not charged for the wait). A nested loop (a dialog, a signal spy's wait) counts its
// turns apart. Create it on the GUI thread after the application.
class TurnMeter : public QObject
{
public:
    TurnMeter()
    {
        QAbstractEventDispatcher* dispatcher
            = QAbstractEventDispatcher::instance(QCoreApplication::instance()->thread());
        connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, &TurnMeter::boundary);
        connect(dispatcher, &QAbstractEventDispatcher::awake, this, &TurnMeter::boundary);
    }

    // The thread's CPU time in milliseconds.
    static double threadCpuMs()
    {
        timespec now {};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
    }

    void start()
    {
        m_running = true;
        m_longest = 0;
        m_turns = 0;
        m_last = threadCpuMs();
    }
    // The CPU milliseconds of the longest turn since start(); the code that called stop() counts as
    // the end of a turn.
    double stop()
    {
        boundary();
        m_running = false;
        return m_longest;
    }
    int turns() const { return m_turns; }

private:
    void boundary()
    {
        if (!m_running)
            return;
        const double now = threadCpuMs();
        m_longest = qMax(m_longest, now - m_last);
        m_last = now;
        ++m_turns;
    }

    bool m_running = false;
    double m_longest = 0;
    double m_last = 0;
    int m_turns = 0;
};
