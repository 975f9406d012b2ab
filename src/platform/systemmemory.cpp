/*
 * Asks the operating system how much memory this process could still get, in a branch picked at
 * compile time; a failed query and a platform without a branch both give -1.
 */
#include "platform/systemmemory.h"

#if defined(Q_OS_WIN)
#include <windows.h>
#elif defined(Q_OS_LINUX)
#include <QFile>
#endif

qint64 availablePhysicalMemory()
{
#if defined(Q_OS_WIN)
    MEMORYSTATUSEX status;
    // GlobalMemoryStatusEx fails unless the structure's size is filled in first.
    status.dwLength = sizeof status;
    if (!GlobalMemoryStatusEx(&status))
        return -1;
    // Free address space can be the tighter limit, as in a 32-bit process on a machine with much
    // memory.
    return qint64(qMin<quint64>(status.ullAvailPhys, status.ullAvailVirtual));
#elif defined(Q_OS_LINUX)
    QFile meminfo(QStringLiteral("/proc/meminfo"));
    if (!meminfo.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> lines = meminfo.readAll().split('\n');
    for (const QByteArray& line : lines) {
        if (!line.startsWith("MemAvailable:"))
            continue;
        bool ok = false;
        // The label is 13 characters long and the figure is in KiB: "MemAvailable: 2048 kB" gives
        // 2048, returned as 2097152 bytes.
        const qint64 kib = line.mid(13).trimmed().split(' ').value(0).toLongLong(&ok);
        return ok ? kib * 1024 : -1;
    }
    return -1;
#else
    return -1;
#endif
}
