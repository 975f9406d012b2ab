#pragma once

#include <cstddef>
#include <cstdint>

// One fuzz input through what the main window does with the blocks a link hands on: the connection
// flow's receive and identification (ConnectionController on an adopted link that sends nowhere),
// the reset's acknowledgement (DeviceActions), and the upgrade window's reply state machine
// (DeviceUpgradeWidget with a file of 40 records). Byte 0 picks the component (bits 0-1: the
// controller, a reset, the upgrade), the link's kind (bit 2: TCP, else serial) and, for the upgrade,
// the state its replies arrive in (bits 3-4: connection test, download, end, programming); bits 5-7
// cut the rest into blocks (all of it, or of 1, 2, 5, 8, 13, 64 or 256 bytes), each one block of the
// link. Aborts when an invariant
// does not hold: the identity shown is the one the device sent, one outcome per reset, the download
// never past its file.
int linkFuzzOneInput(const uint8_t* data, size_t size);

// Silences the log for the run and makes the application the windows need.
void linkFuzzQuietLog();
