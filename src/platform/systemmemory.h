#pragma once

#include <QtGlobal>

// The physical memory the system could give this process now without swapping, in bytes; -1 when
// the system does not say.
qint64 availablePhysicalMemory();
