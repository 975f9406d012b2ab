#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

// The reply a page waits for after a request that changes the device. Only the page's own request
// makes a reply act, so a late or foreign acknowledgement never starts a write or shows an outcome.
// The wait ends with the reply, after the common reply wait (expired: the page says which step got
// no answer), or on reset (a new link). A reply that comes after its wait expired is still known
// as late (takeLate) until the next expect or reset, for a page that must re-read what it changed.
class AwaitedReply : public QObject
{
    Q_OBJECT

public:
    static constexpr int None = 0;

    explicit AwaitedReply(QObject* parent = nullptr);

    // what names the request as the "no answer" box shows it ("the soft-strap switch"); timeoutMs
    // 0: the common reply wait.
    void expect(int step, const QString& what, int timeoutMs = 0);
    // True when step is awaited; the wait ends.
    bool take(int step);
    // True when step's wait had expired and this is its reply, at last; once per expiry.
    bool takeLate(int step);
    int awaited() const { return m_step; }
    void reset();

signals:
    // No reply to step came within seconds; the wait is over.
    void expired(int step, const QString& what, int seconds);

private:
    int m_step = None;
    int m_late = None;
    QString m_what;
    int m_seconds = 0;
    QTimer m_expiry;
};
