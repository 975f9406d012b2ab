#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

// The reply a chain waits for after one of its requests: the step it waits for, the request as the
// "no answer" box names it, and the time-out. Only the awaited step's reply makes the chain go on
// (take), so a late or foreign reply never starts a write or shows an outcome. The wait ends with
// the reply, on reset (a new link), or when its time runs out (expired: the owner says which step
// got no answer). The deadline is judged by when the reply reached the link: one received in time
// is taken even when this thread gets to it after the deadline (ReplyWait::afterReceived). A reply that comes after its
// wait expired is still known as late (takeLate) until the next expect or reset, for an owner that must re-read what it
// changed.
//
// Time-outs are given as the tool waits them in use and run through ReplyWait::ms, so a test
// shortens every one of them with ReplyWait::setScaleForTesting.
class AwaitedReply : public QObject
{
    Q_OBJECT

public:
    static constexpr int None = 0;

    explicit AwaitedReply(QObject* parent = nullptr);

    // Awaits the reply to step (not None); what names the request ("the soft-strap switch");
    // timeoutMs 0: the common reply wait (ReplyWait::ReplyMs).
    void expect(int step, const QString& what = QString(), int timeoutMs = 0);
    // Awaits step as expect does, but its running out is the normal end of what the owner reads
    // (nothing more to come), not a reply that failed to come: it is not logged as a missing one.
    void expectEnd(int step, const QString& what = QString(), int timeoutMs = 0);
    // The awaited step's wait starts again in full (a reply that comes in several parts).
    void restart();
    // True when step is awaited; the wait ends.
    bool take(int step);
    // True when step's wait had expired and this is its reply, at last; once per expiry.
    bool takeLate(int step);
    // The awaited step, or None.
    int awaited() const { return m_step; }
    bool isAwaiting(int step) const { return step != None && m_step == step; }
    // The whole seconds of the current (or last) wait, as the "no answer" box gives them.
    int seconds() const { return m_seconds; }
    void reset();

signals:
    // No reply to step came within seconds; the wait is over.
    void expired(int step, const QString& what, int seconds);

private:
    void expire();

    int m_step = None;
    // Counts the waits, so that a verdict due to an earlier one does not end a later one.
    quint64 m_wait = 0;
    int m_late = None;
    // The wait's running out is the normal end (expectEnd).
    bool m_end = false;
    QString m_what;
    int m_seconds = 0;
    QTimer m_expiry;
};
