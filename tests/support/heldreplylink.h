#pragma once

#include "link/connectioninterface.h"

#include <QByteArray>
#include <QHash>
#include <QSet>

#include <atomic>

// A link in its worker thread that answers each request from a table, in that thread, as a real link
// hands on what it received: the reply's block is opened as the request goes out and handed on at
// once, or, for the requests in `held`, only after holdMs (the link still collecting it, say).
// Requests without a reply get none. Build the table before the link is added to its manager.
class HeldReplyLink : public ConnectionInterface
{
    Q_OBJECT

public:
    HeldReplyLink(const QHash<QByteArray, QByteArray>& replies, const QSet<QByteArray>& held, int holdMs);

    // The replies handed on so far; read from any thread.
    int answered() const { return m_answered.load(); }

public slots:
    void sendData(const QByteArray& data) override;

private:
    const QHash<QByteArray, QByteArray> m_replies;
    const QSet<QByteArray> m_held;
    const int m_holdMs;
    std::atomic<int> m_answered { 0 };
};
