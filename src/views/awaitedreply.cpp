/*
 * Holds one awaited step at a time until its reply is taken, its wait runs out or it is reset.
 */
#include "views/awaitedreply.h"

#include <QDebug>

AwaitedReply::AwaitedReply(QObject* parent)
    : QObject(parent)
{
    m_expiry.setSingleShot(true);
    connect(&m_expiry, &QTimer::timeout, this, [this] {
        qDebug() << "No reply came for step" << m_step << "of"
                 << (this->parent() ? this->parent()->metaObject()->className() : "");
        m_step = None;
    });
}

void AwaitedReply::expect(int step, int timeoutMs)
{
    m_step = step;
    // Starting a running timer restarts it, so a new step gets its full wait.
    m_expiry.start(timeoutMs);
}

bool AwaitedReply::take(int step)
{
    if (step == None || m_step != step)
        return false;
    m_step = None;
    m_expiry.stop();
    return true;
}

void AwaitedReply::reset()
{
    m_step = None;
    m_expiry.stop();
}
