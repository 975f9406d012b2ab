#pragma once

#include <QtGlobal>

// What the seeded generative tests share.
namespace SeededRun {

// The seed of a run: TORV_SEED=<n> replays one, otherwise the test's own fallback.
quint32 seed(quint32 fallback);

// While on, the offscreen platform's warning that it cannot raise a tool tip (which it gives for every
// reason an editor shows) is dropped; every other message goes where it went before.
void dropTipRaiseWarnings(bool drop);

} // namespace SeededRun
