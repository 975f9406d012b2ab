/*
 * Turns the byte stream of one link into requests and sends the device's answers in order.
 * Received bytes go through the framer, each whole request goes to the device, and its replies
 * join a queue that pump() empties until a delay, a quiet gap or a close stops it. The pump timer
 * resumes it after the first two. Once m_closed is set, incoming bytes are ignored and nothing
 * more is sent.
 */
#include "sim/device/simsession.h"

#include "sim/device/simdevice.h"
#include "sim/device/simframelog.h"

#include <QDebug>

namespace {
QString hex(const QByteArray& b)
{
    return QString::fromLatin1(b.toHex(' ').toUpper());
}
} // namespace

SimSession::SimSession(SimDevice* device, Transport transport, const QString& tag, QObject* parent)
    : QObject(parent)
    , m_device(device)
    , m_transport(transport)
    , m_tag(tag)
{
    m_pumpTimer.setSingleShot(true);
    connect(&m_pumpTimer, &QTimer::timeout, this, &SimSession::pump);
    m_staleTimer.setSingleShot(true);
    m_staleTimer.setInterval(StaleMs);
    connect(&m_staleTimer, &QTimer::timeout, this, &SimSession::onStale);
}

void SimSession::receive(const QByteArray& bytes)
{
    if (m_closed)
        return;
    m_framer.append(bytes);
    processFrames();
}

void SimSession::processFrames()
{
    QByteArray frame;
    QString reason;
    while (true) {
        const SimRequestFramer::Result result = m_framer.next(&frame, &reason);
        if (result == SimRequestFramer::Result::NeedMore)
            break;
        if (result == SimRequestFramer::Result::Malformed) {
            SimFrameLog::received(frame);
            qWarning().noquote() << m_tag << "malformed request dropped:" << reason << "bytes:" << hex(frame);
            // The framer has emptied its buffer, so the next round reports NeedMore and ends the
            // loop.
            continue;
        }
        qInfo().noquote() << m_tag << "<-" << hex(frame);
        const SimResponse response = m_device->handleRequest(frame);
        if (response.kind == QLatin1String("malformed"))
            qWarning().noquote() << m_tag << "malformed request:" << response.problem << "bytes:" << hex(frame);
        else if (!response.problem.isEmpty())
            qInfo().noquote() << m_tag << response.kind << ":" << response.problem;
        if (response.replies.isEmpty() && response.kind != QLatin1String("malformed")
            && response.kind != QLatin1String("timesync"))
            qInfo().noquote() << m_tag << response.kind << "gets no reply";
        for (int i = 0; i < response.replies.size(); ++i) {
            Outgoing out;
            out.bytes = response.replies[i].bytes;
            out.alone = response.replies[i].alone;
            // Only the first reply carries the delay, and the others wait behind it: 500 ms and
            // three replies give 500, 0, 0.
            out.delayMs = i == 0 ? response.delayMs : 0;
            m_queue << out;
        }
        if (response.disconnect || response.restart) {
            // An entry without bytes, queued last so that the link drops or the restart begins
            // only after the replies have gone out.
            Outgoing last;
            last.close = response.disconnect;
            last.restart = response.restart;
            m_queue << last;
        }
    }
    // Each arrival that leaves a partial request restarts the timer, so it is dropped after
    // StaleMs without new bytes.
    if (m_framer.isEmpty())
        m_staleTimer.stop();
    else
        m_staleTimer.start();
    pump();
}

void SimSession::sendUnsolicited(const QByteArray& frame)
{
    if (m_transport != Transport::Tcp || m_closed)
        return;
    Outgoing out;
    out.bytes = frame;
    m_queue << out;
    pump();
}

void SimSession::pump()
{
    while (!m_pumpTimer.isActive() && !m_queue.isEmpty() && !m_closed) {
        Outgoing& front = m_queue.first();
        // The first pass starts the timer and leaves the entry in front; m_delayDone tells the
        // second pass to send it.
        if (front.delayMs > 0 && !m_delayDone) {
            m_delayDone = true;
            qInfo().noquote() << m_tag << "reply held back" << front.delayMs << "ms";
            m_pumpTimer.start(front.delayMs);
            return;
        }
        m_delayDone = false;
        const Outgoing out = m_queue.takeFirst();
        if (!out.bytes.isEmpty()) {
            qInfo().noquote() << m_tag << "->" << hex(out.bytes);
            SimFrameLog::sent(out.bytes);
            emit writeBytes(out.bytes);
        }
        // Comes before the close check, which returns, because one entry can ask for both.
        if (out.restart)
            m_device->beginRestart();
        if (out.close) {
            qInfo().noquote() << m_tag << "dropping the link";
            m_closed = true;
            m_queue.clear();
            emit closeRequested();
            return;
        }
        // The running timer holds back this loop, and pump() calls from elsewhere, until the gap
        // is over.
        if (out.alone && m_transport == Transport::Tcp)
            m_pumpTimer.start(AloneGapMs);
    }
}

void SimSession::onStale()
{
    const QByteArray pending = m_framer.takePending();
    if (!pending.isEmpty())
        qWarning().noquote() << m_tag << "incomplete request dropped after" << StaleMs << "ms:" << hex(pending);
}
