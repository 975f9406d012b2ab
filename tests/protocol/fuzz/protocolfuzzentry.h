#pragma once

#include <cstddef>
#include <cstdint>

// One fuzz input through the receive path and the generic-ASDU codec. Byte 0 selects how the rest is
// fed: bit 0 set, as one serial read; clear, as a TCP stream cut into chunks of (byte 0 >> 2) + 1 bytes.
// Bit 1 set takes the device address from byte 3 of the payload, so most frames pass the address
// check. Aborts when an invariant of the codec does not hold.
int protocolFuzzOneInput(const uint8_t* data, size_t size);

// Silences the log for the run, so the fuzzer measures decoding rather than printing.
void protocolFuzzQuietLog();
