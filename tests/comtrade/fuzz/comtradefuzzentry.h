#pragma once

#include <cstddef>
#include <cstdint>

// One fuzz input through the COMTRADE reader, the cursor calculations and the writer. The input holds
// the three files of a recording separated by the lines "--dat--" and "--hdr--" (a missing .dat reads
// as an empty file, a missing .hdr as none); a block of lines after "--big--" grows the recording past
// one read block and its first lines past the longest kept. The input's size picks the files' names
// (the .dat and .hdr are found as the viewer finds them) and whether the read is cancelled or runs
// under a small memory limit. What is read is written again as an upload writes it and read back.
// Aborts when an invariant of the reader or the writer does not hold.
int comtradeFuzzOneInput(const uint8_t* data, size_t size);

// Silences the log for the run.
void comtradeFuzzQuietLog();
