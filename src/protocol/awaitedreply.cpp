#include "protocol/awaitedreply.h"

#include "protocol/replywait.h"

#include <QDebug>

AwaitedReply::AwaitedReply(QObject* parent)
    : QObject(parent)
{
    m_expiry.setSingleShot(true);
    // The device is given the whole wait: a coarse timer may fire up to 5 % early.
    m_expiry.setTimerType(Qt::PreciseTimer);
    // The deadline is judged by when the reply came in: one the link holds or has queued for this
    // thread by then is taken first, and the verdict falls only when the step is still awaited.
    connect(&m_expiry, &QTimer::timeout, this, [this] {
        const quint64 wait = m_wait;
        ReplyWait::afterReceived(this, [this, wait] {
            if (wait == m_wait && m_step != None)
                expire();
        });
    });
}

void AwaitedReply::expire()
{
    if (!m_end)
        qDebug() << "No reply came for step" << m_step << "of" << (parent() ? parent()->metaObject()->className() : "");
    const int step = m_step;
    m_late = step;
    m_step = None;
    ++m_wait;
    emit expired(step, m_what, m_seconds);
}

void AwaitedReply::expect(int step, const QString& what, int timeoutMs)
{
    ++m_wait;
    m_step = step;
    m_late = None;
    m_end = false;
    m_what = what;
    const int ms = ReplyWait::ms(timeoutMs > 0 ? timeoutMs : ReplyWait::ReplyMs);
    m_seconds = qMax(1, (ms + 500) / 1000);
    m_expiry.start(ms);
}

void AwaitedReply::expectEnd(int step, const QString& what, int timeoutMs)
{
    expect(step, what, timeoutMs);
    m_end = true;
}

void AwaitedReply::restart()
{
    if (m_step == None)
        return;
    ++m_wait;
    m_expiry.start();
}

bool AwaitedReply::take(int step)
{
    if (step == None || m_step != step)
        return false;
    m_step = None;
    ++m_wait;
    m_expiry.stop();
    return true;
}

bool AwaitedReply::takeLate(int step)
{
    if (step == None || m_late != step)
        return false;
    m_late = None;
    return true;
}

void AwaitedReply::reset()
{
    ++m_wait;
    m_step = None;
    m_late = None;
    m_expiry.stop();
}
