#include "protocol/replywait.h"

#include <QElapsedTimer>
#include <QMetaObject>
#include <QPointer>
#include <QTimer>
#include <QtGlobal>

#include <atomic>
#include <cmath>

namespace {

double g_scale = 1.0;
std::atomic<quint64> g_opened { 0 };
std::atomic<quint64> g_handed { 0 };

// How often a verdict looks again whether the blocks it waits for are handed on, and for how long at
// most: longer than the longest block a link collects (4 KiB at 9600 baud), so the wait ends even if
// a link were torn down inside a block.
constexpr int kRecheckMs = 5;
constexpr int kLongestHoldMs = 10000;

void verdictWhenHanded(
    const QPointer<QObject>& context, const std::function<void()>& verdict, quint64 opened, const QElapsedTimer& waited)
{
    if (!context)
        return;
    if (g_handed.load() < opened && !waited.hasExpired(kLongestHoldMs)) {
        QTimer::singleShot(kRecheckMs, context,
            [context, verdict, opened, waited] { verdictWhenHanded(context, verdict, opened, waited); });
        return;
    }
    // Queued behind the blocks the links have already handed to this thread.
    QMetaObject::invokeMethod(context, verdict, Qt::QueuedConnection);
}

} // namespace

namespace ReplyWait {

int ms(int baseMs)
{
    return qMax(1, int(std::lround(baseMs * g_scale)));
}

int seconds(int baseMs)
{
    return qMax(1, int(std::lround(ms(baseMs) / 1000.0)));
}

void blockOpened()
{
    ++g_opened;
}

void blockHanded()
{
    ++g_handed;
}

void afterReceived(QObject* context, const std::function<void()>& verdict)
{
    QElapsedTimer waited;
    waited.start();
    verdictWhenHanded(context, verdict, g_opened.load(), waited);
}

void setScaleForTesting(double scale)
{
    g_scale = scale > 0 ? scale : 1.0;
}

double scale()
{
    return g_scale;
}

} // namespace ReplyWait
