#pragma once

#include <cstddef>
#include <cstdint>

// One fuzz input through the workbook reader: the input is written as an .xlsx file and opened as
// the device templates and the settings page's Open open theirs, every sheet read and its cells
// taken as they take them; the same file loaded as a device's template workbook; and imported into
// a setting tab as the settings page's Open imports it. Aborts when an invariant of the reader, the
// template tables or the imported values does not hold.
int workbookFuzzOneInput(const uint8_t* data, size_t size);

// Silences the log for the run and, in the fuzzer, makes the application the template load needs.
void workbookFuzzQuietLog();
