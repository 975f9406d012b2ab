#pragma once

#include <cstddef>
#include <cstdint>

// One fuzz input through the device discovery window: while it searches, a device connects back to
// its port 1048 from loopback and answers the identification request with the input, written in
// pieces of (byte 0 + 1) bytes. Aborts when the device's row shows anything but the wait or an
// identity. Runs only in a network namespace of its own (the search beacons on every broadcast
// address); elsewhere it aborts at the start.
int finderFuzzOneInput(const uint8_t* data, size_t size);

// Silences the log for the run and makes the application and the window, once.
void finderFuzzQuietLog();
