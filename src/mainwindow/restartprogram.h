#pragma once

class SingleInstanceGuard;

// Starts a fresh copy of the program with the same arguments and leaves the event loop with 0, so
// that a new language or font takes effect. The settings are written to disk first and the guard
// (when there is one) is deleted, so that the new copy can become the primary instance. Where the
// copy cannot be started the program keeps running.
void restartProgram(SingleInstanceGuard* guard);
