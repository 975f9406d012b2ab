#pragma once

#include <QtGlobal>

// The operating system's numeric id of the calling thread, as log lines show it.
quint64 currentSystemThreadId();
