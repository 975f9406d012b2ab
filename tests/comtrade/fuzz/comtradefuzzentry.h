#pragma once

#include <cstddef>
#include <cstdint>

// One fuzz input through the COMTRADE reader and the cursor calculations. The input holds the three
// files of a recording separated by the lines "--dat--" and "--hdr--" (a missing part reads as an
// empty file). Aborts when an invariant of the reader does not hold.
int comtradeFuzzOneInput(const uint8_t* data, size_t size);

// Silences the log for the run.
void comtradeFuzzQuietLog();
