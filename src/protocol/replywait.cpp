#include "protocol/replywait.h"

#include <QElapsedTimer>
#include <QMetaObject>
#include <QMutex>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <QtGlobal>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <iterator>
#include <vector>

namespace {

double g_scale = 1.0;
std::atomic<quint64> g_opened { 0 };
std::atomic<quint64> g_handed { 0 };

// How often a verdict looks again whether the blocks it waits for are handed on, and for how long at
// most: longer than the longest block a link collects (4 KiB at 9600 baud), so the wait ends even if
// a link were torn down inside a block.
constexpr int kRecheckMs = 5;
constexpr int kLongestHoldMs = 10000;

struct Intake
{
    QThread* thread;
    QPointer<QObject> owner;
    std::function<void()> take;
};

QMutex g_intakeMutex;
std::vector<Intake> g_intakes;

// Runs the takes whose owners live in this thread.
void takeWaiting()
{
    std::vector<Intake> here;
    {
        QMutexLocker lock(&g_intakeMutex);
        QThread* const current = QThread::currentThread();
        std::copy_if(g_intakes.cbegin(), g_intakes.cend(), std::back_inserter(here),
            [current](const Intake& intake) { return intake.thread == current; });
    }
    for (const Intake& intake : here) {
        if (intake.owner) // one take may have ended another's owner
            intake.take();
    }
}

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
    takeWaiting();
    QElapsedTimer waited;
    waited.start();
    verdictWhenHanded(context, verdict, g_opened.load(), waited);
}

void addIntake(QObject* owner, const std::function<void()>& take)
{
    QMutexLocker lock(&g_intakeMutex);
    QThread* const thread = owner->thread();
    // Entries whose owners are gone, in this thread, where they ended.
    g_intakes.erase(std::remove_if(g_intakes.begin(), g_intakes.end(),
                        [thread](const Intake& intake) { return intake.thread == thread && !intake.owner; }),
        g_intakes.end());
    g_intakes.push_back({ thread, owner, take });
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
