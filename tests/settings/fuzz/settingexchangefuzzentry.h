#pragma once

#include <cstddef>
#include <cstdint>

// One fuzz input through a setting tab's exchange with the device: byte 0 picks the exchange (bits
// 0-1: upload, download, active group read, active group switch), whether the tab's write frame can
// be built (bit 2 clear) and whether the third request fails to go out (bit 3); bits 4-6 cut the
// rest into chunks of that many bytes as a TCP stream (0: one serial read). Byte 1 is the group the
// exchange is for; the rest is what the device sends, through the real dispatcher and the exchange's
// reply handlers, each request going to a sink. Bit 7 lets the wait for the reply still awaited
// then run out. Aborts when an invariant of the exchange does not
// hold: the upload's progress in order, at most one outcome and only for the exchange begun, a
// written download only after both write frames went out, nothing after it ended; a group read
// and written back unedited gives the device the bytes it sent (serial reads, cut frame by frame).
int settingexchangeFuzzOneInput(const uint8_t* data, size_t size);

// Silences the log for the run.
void settingexchangeFuzzQuietLog();
