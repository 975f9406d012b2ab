#pragma once

#include <cstddef>
#include <cstdint>

// One fuzz input through the traffic log's Parse: the text (as UTF-8) is taken as the lines a user
// selected, turned into bytes as Parse does, and the bytes go through the ASDU parser it opens (its
// table too) and, as a frame, through the traffic log itself: its filters, text and HTML.
int trafficlogFuzzOneInput(const uint8_t* data, size_t size);

// Silences the log for the run.
void trafficlogFuzzQuietLog();
