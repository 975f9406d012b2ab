#pragma once

// How long the tool waits for the device's reply to one request of a chain the user started (a
// page's read or write, a fault-record transfer step, a firmware packet over TCP). Every chain
// waits this long for each of its replies, so no page gives up sooner or waits longer than another.
//
// The one clock of the tests: every wait on the device (a reply, the answer to a connect, a restart,
// a poll) takes its time through ms(), so a test shortens all of them at once with
// setScaleForTesting. What the user is shown (the loading display, the seconds of a box) keeps the
// times of use.
#include <functional>

class QObject;

namespace ReplyWait {

constexpr int ReplyMs = 15000;
// The loading display of one request lasts as long as the wait for its reply.
constexpr int LoadingMs = ReplyMs;

// baseMs times the test scale (1 in use), at least 1 ms.
int ms(int baseMs = ReplyMs);
// Whole seconds of ms(baseMs), as the boxes show them (at least 1).
int seconds(int baseMs = ReplyMs);

// The links count the blocks they receive, from any thread: a block is opened when its first bytes
// are in and handed when it has gone out to its receivers (or came to nothing).
void blockOpened();
void blockHanded();
// Runs verdict in context's thread once every block a link had opened by now has been handed on and
// this thread has taken what was queued for it before: a deadline's verdict goes through here, so a
// reply the link received in time is taken however late this thread gets to it. Nothing runs when
// context is gone first.
void afterReceived(QObject* context, const std::function<void()>& verdict);
// What came in but waits in a queue no link reads yet (a listener's connections): before each verdict
// judged in owner's thread, take runs there, so that what waits is taken, and counted as an opened
// block by whoever takes it, before the verdict looks. The entry goes with owner, which stays in its
// thread.
void addIntake(QObject* owner, const std::function<void()>& take);

void setScaleForTesting(double scale);
double scale();

} // namespace ReplyWait
