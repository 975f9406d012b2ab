#pragma once

// How long the tool waits for the device's reply to one request of a chain the user started (a
// page's read or write, a fault-record transfer step, a firmware packet over TCP). Every chain
// waits this long for each of its replies, so no page gives up sooner or waits longer than another.
// Tests shorten every wait at once with setScaleForTesting.
namespace ReplyWait {

constexpr int ReplyMs = 15000;

// baseMs times the test scale (1 in use), at least 1 ms.
int ms(int baseMs = ReplyMs);
// Whole seconds of ms(baseMs), as the boxes show them (at least 1).
int seconds(int baseMs = ReplyMs);

void setScaleForTesting(double scale);
double scale();

} // namespace ReplyWait
