#pragma once

#include <cstddef>
#include <cstdint>

// One fuzz input through the workbook reader: the input is written as an .xlsx file and opened as
// the device templates and the settings page's Open open theirs, every sheet read and its cells
// taken as they take them. Aborts when an invariant of the reader does not hold.
int workbookFuzzOneInput(const uint8_t* data, size_t size);

// Silences the log for the run.
void workbookFuzzQuietLog();
