#pragma once

#include <cstddef>
#include <cstdint>

// One fuzz input through the firmware upgrade's file path: the input is written as an SREC file,
// loaded and checked as the upgrade window loads it, and a file that loads is cut into the data
// packets of both links with the packets around them. The same bytes are taken as the device's
// replies to the upgrade's commands, as the address the Ethernet target comes from and as the
// application log the log viewer reads. Aborts when an invariant does not hold.
int srecFuzzOneInput(const uint8_t* data, size_t size);

// Silences the log for the run and, in the fuzzer, makes the application the log viewer needs.
void srecFuzzQuietLog();
