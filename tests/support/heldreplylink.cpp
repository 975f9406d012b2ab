/*
 * Answers sent requests from a table of replies, first sleeping on the calling thread for those in
 * the held set.
 */
#include "support/heldreplylink.h"

#include "protocol/replywait.h"

#include <QThread>

HeldReplyLink::HeldReplyLink(const QHash<QByteArray, QByteArray>& replies, const QSet<QByteArray>& held, int holdMs)
    : m_replies(replies)
    , m_held(held)
    , m_holdMs(holdMs)
{
}

void HeldReplyLink::sendData(const QByteArray& data)
{
    emit dataSent(QStringLiteral("HELD"), data);
    const auto reply = m_replies.constFind(data);
    if (reply == m_replies.constEnd())
        return;
    // Comes before the sleep so that the hold falls inside the block; a request with no reply has
    // already returned, uncounted.
    ReplyWait::blockOpened();
    if (m_held.contains(data))
        QThread::msleep(ulong(m_holdMs));
    emit dataReceived(QStringLiteral("HELD"), reply.value());
    ReplyWait::blockHanded();
    ++m_answered;
}
