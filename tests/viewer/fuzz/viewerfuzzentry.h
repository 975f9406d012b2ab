#pragma once

#include <cstddef>
#include <cstdint>

// One fuzz input (the three files of a recording, as the COMTRADE entry takes them) through what the
// recordings page does to open it: the loader reads and prepares it on its thread, the channel table
// takes its channels with cursor values from its curves, and the sample times are searched as the
// cursors search them. The input's size picks a small memory limit or a cancelled open. Aborts when
// an invariant of the prepared recording does not hold.
int viewerFuzzOneInput(const uint8_t* data, size_t size);

// Silences the log for the run and makes the application the table's texts need.
void viewerFuzzQuietLog();
