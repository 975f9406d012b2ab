#pragma once

#include <cstddef>
#include <cstdint>

// One fuzz input through the workbook reader: the input is written as an .xlsx file and opened as
// the device templates and the settings page's Open open theirs, every sheet read and its cells
// taken as they take them; and the same file loaded as a device's template workbook. Aborts when an
// invariant of the reader or the template tables does not hold.
int workbookFuzzOneInput(const uint8_t* data, size_t size);

// Silences the log for the run and, in the fuzzer, makes the application the template load needs.
void workbookFuzzQuietLog();
