#pragma once

#include <cstddef>
#include <cstdint>

// One fuzz input through the ASDU parser's input line: the text (as UTF-8) becomes bytes as the
// parser's Parse button reads them, and the bytes go through the parse the parser shows.
int asduhexFuzzOneInput(const uint8_t* data, size_t size);

// Silences the log for the run.
void asduhexFuzzQuietLog();
