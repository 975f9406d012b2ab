#pragma once

#include <QObject>
#include <QTimer>

// The reply a page waits for after a request that changes the device. Only the page's own request
// makes a reply act, so a late or foreign acknowledgement never starts a write or shows an outcome.
// The wait ends with the reply, after the loading display's time-out, or on reset (a new link).
class AwaitedReply : public QObject
{
    Q_OBJECT

public:
    static constexpr int None = 0;
    static constexpr int DefaultTimeoutMs = 15000;

    explicit AwaitedReply(QObject* parent = nullptr);

    void expect(int step, int timeoutMs = DefaultTimeoutMs);
    // True when step is awaited; the wait ends.
    bool take(int step);
    int awaited() const { return m_step; }
    void reset();

private:
    int m_step = None;
    QTimer m_expiry;
};
