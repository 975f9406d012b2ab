#include "support/logcapture.h"

#include <QMutex>
#include <QMutexLocker>

namespace {

QMutex g_mutex;
QStringList g_lines;
QStringList g_warnings;
QStringList g_debugs;
QtMessageHandler g_previous = nullptr;
bool g_passOn = true;

QString typeName(QtMsgType type)
{
    switch (type) {
    case QtDebugMsg:
        return QStringLiteral("Debug");
    case QtInfoMsg:
        return QStringLiteral("Info");
    case QtWarningMsg:
        return QStringLiteral("Warning");
    case QtCriticalMsg:
        return QStringLiteral("Critical");
    case QtFatalMsg:
        return QStringLiteral("Fatal");
    }
    return QString();
}

void capture(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    {
        QMutexLocker lock(&g_mutex);
        g_lines.append(typeName(type) + QStringLiteral(": ") + message);
        if (type == QtDebugMsg || type == QtInfoMsg)
            g_debugs.append(message);
        else
            g_warnings.append(message);
    }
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
    return g_lines;
}

QStringList LogCapture::matching(const QString& text) const
{
    return lines().filter(text);
}

QStringList LogCapture::warnings() const
{
    QMutexLocker lock(&g_mutex);
    return g_warnings;
}

QStringList LogCapture::debugs() const
{
    QMutexLocker lock(&g_mutex);
    return g_debugs;
}

void LogCapture::clear()
{
    QMutexLocker lock(&g_mutex);
    g_lines.clear();
    g_warnings.clear();
    g_debugs.clear();
}
