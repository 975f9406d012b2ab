#pragma once

#include <cstddef>
#include <cstdint>

// One fuzz input through the pages the dispatcher's signals feed, as the main window wires them: the
// report page, the analog page, the binary-input page, the soft-strap page and the record page, all
// connected to one link that sends nowhere. Byte 0 picks what the pages start (bits 0-2: the read of
// the report, analog, binary-input, strap or record page; 5 and 7 every status page's read at once;
// 6 an operation: the clear of all reports, a strap's switch, the binary-input names' download or the
// pulse counters' freeze) and how the rest is fed (bit 3: one serial read; else a TCP stream in
// chunks of (bits 4-7) + 1 bytes); byte 1 is the parameter (the report type, the record picked from
// the list, the device's language; for an operation bits 0-1 pick it, bits 2-7 the strap or the
// device's language). The rest is what the device sends. Boxes the pages open close at once; a recording the record
// page saves is opened in its tab. Aborts where a page loses or changes what the device sent: a report row per report
// item with the device's time.
int pagesFuzzOneInput(const uint8_t* data, size_t size);

// Silences the log for the run and makes the application and the pages, once.
void pagesFuzzQuietLog();
