#pragma once

#include <cstddef>
#include <cstdint>

// One fuzz input through the receive path and the generic-ASDU codec. Byte 0 selects how the rest is
// fed: bit 0 set, as one serial read; clear, as a TCP stream cut into chunks of (byte 0 >> 2) + 1 bytes.
// Bit 1 set takes the device address from byte 3 of the payload, so most frames pass the address
// check; payload byte 15 picks a read that is pending before the answers come. The replies reach the
// pages' list consumers, the record page's fault-record upload (from its list request on) and the
// COMTRADE files written of what it collects, the template load's
// chain of reads and the workbook name a device's identification becomes. Aborts when an invariant
// does not hold.
int protocolFuzzOneInput(const uint8_t* data, size_t size);

// Silences the log for the run, so the fuzzer measures decoding rather than printing.
void protocolFuzzQuietLog();
