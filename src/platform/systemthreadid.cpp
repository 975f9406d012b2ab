#include "platform/systemthreadid.h"

#include <QThread>

#if defined(Q_OS_WIN)
#include <qt_windows.h>
#elif defined(Q_OS_LINUX)
#include <sys/syscall.h>
#include <unistd.h>
#endif

quint64 currentSystemThreadId()
{
#if defined(Q_OS_WIN)
    return quint64(::GetCurrentThreadId());
#elif defined(Q_OS_LINUX)
    return quint64(::syscall(SYS_gettid));
#else
    // Elsewhere Qt's handle is the best id there is.
    return quint64(quintptr(QThread::currentThreadId()));
#endif
}
