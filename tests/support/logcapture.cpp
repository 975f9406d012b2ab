/*
 * Installs a Qt message handler that stores each message with its type under a mutex, then hands
 * it to the handler it replaced unless passing on is off. The store is global because Qt takes a
 * plain function as handler, with no object attached, so two captures at once would share it. The
 * query methods copy from it under the same mutex and can run while other threads log.
 */
#include "support/logcapture.h"

#include "app/logger.h"

#include <QMutex>
#include <QMutexLocker>

namespace {

struct Line
{
    QtMsgType type;
    QString message;
};

QMutex g_mutex;
QList<Line> g_lines;
QtMessageHandler g_previous = nullptr;
bool g_passOn = true;

void capture(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    {
        QMutexLocker lock(&g_mutex);
        g_lines.append({ type, message });
    }
    // The lock is already released here, so other threads can record while the earlier handler
    // writes.
    if (g_passOn && g_previous)
        g_previous(type, context, message);
}

} // namespace

LogCapture::LogCapture(bool passOn)
{
    g_passOn = passOn;
    g_previous = qInstallMessageHandler(capture);
}

LogCapture::~LogCapture()
{
    qInstallMessageHandler(g_previous);
    clear();
}

QStringList LogCapture::lines() const
{
    QMutexLocker lock(&g_mutex);
    QStringList lines;
    for (const Line& line : qAsConst(g_lines))
        lines.append(logTypeName(line.type) + QStringLiteral(": ") + line.message);
    return lines;
}

QStringList LogCapture::matching(const QString& text) const
{
    return lines().filter(text);
}

QStringList LogCapture::warnings() const
{
    QMutexLocker lock(&g_mutex);
    QStringList messages;
    for (const Line& line : qAsConst(g_lines)) {
        if (line.type != QtDebugMsg && line.type != QtInfoMsg)
            messages.append(line.message);
    }
    return messages;
}

QStringList LogCapture::debugs() const
{
    QMutexLocker lock(&g_mutex);
    QStringList messages;
    for (const Line& line : qAsConst(g_lines)) {
        if (line.type == QtDebugMsg || line.type == QtInfoMsg)
            messages.append(line.message);
    }
    return messages;
}

void LogCapture::clear()
{
    QMutexLocker lock(&g_mutex);
    g_lines.clear();
}
