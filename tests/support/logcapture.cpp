#include "support/logcapture.h"

#include <QList>
#include <QMutex>
#include <QMutexLocker>
#include <QPair>

namespace {

QMutex g_mutex;
QList<QPair<QtMsgType, QString>> g_messages;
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
        g_messages.append({type, message});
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
    QStringList result;
    for (const auto& message : g_messages)
        result.append(typeName(message.first) + QStringLiteral(": ") + message.second);
    return result;
}

QStringList LogCapture::matching(const QString& text) const
{
    return lines().filter(text);
}

QStringList LogCapture::warnings() const
{
    QMutexLocker lock(&g_mutex);
    QStringList result;
    for (const auto& message : g_messages) {
        if (message.first != QtDebugMsg && message.first != QtInfoMsg)
            result.append(message.second);
    }
    return result;
}

QStringList LogCapture::debugs() const
{
    QMutexLocker lock(&g_mutex);
    QStringList result;
    for (const auto& message : g_messages) {
        if (message.first == QtDebugMsg || message.first == QtInfoMsg)
            result.append(message.second);
    }
    return result;
}

void LogCapture::clear()
{
    QMutexLocker lock(&g_mutex);
    g_messages.clear();
}
