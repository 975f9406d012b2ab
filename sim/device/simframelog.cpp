#include "sim/device/simframelog.h"

#include <QFile>
#include <QMutex>
#include <QMutexLocker>
#include <QtGlobal>

namespace {
// Opened on first use and kept open; unbuffered, so that each line leaves in one append write and
// lines of two processes on the same file (a test and the torv-sim it starts) never interleave.
QFile* logFile()
{
    static QFile* file = [] {
        const QString path = qEnvironmentVariable(SimFrameLog::Variable);
        if (path.isEmpty())
            return static_cast<QFile*>(nullptr);
        auto* f = new QFile(path);
        if (!f->open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered)) {
            qWarning("frame log %s cannot be opened: %s", qPrintable(path), qPrintable(f->errorString()));
            delete f;
            return static_cast<QFile*>(nullptr);
        }
        return f;
    }();
    return file;
}
} // namespace

bool SimFrameLog::enabled()
{
    static const bool on = logFile() != nullptr;
    return on;
}

void SimFrameLog::append(char direction, const QByteArray& frame)
{
    // Links of the tool's loopback tests call the device from worker threads.
    static QMutex mutex;
    QByteArray line;
    line.reserve(frame.size() * 3 + 4);
    line.append(direction).append("  ").append(frame.toHex(' ').toUpper()).append('\n');
    QMutexLocker lock(&mutex);
    logFile()->write(line);
}
