#pragma once

#include <QtGlobal>

// The operating system's numeric id of the calling thread, as log lines show it. The one place where
// the program asks the system for something outside Qt.
quint64 currentSystemThreadId();
