#include "support/logcapture.h"

namespace {

struct Captured
{
    bool withDebug = false;
    QStringList warnings;
    QStringList debugs;
};
Captured* g_captured = nullptr;

} // namespace

LogCapture::LogCapture(bool withDebug)
{
    Q_ASSERT(!g_captured);
    g_captured = new Captured;
    g_captured->withDebug = withDebug;
    m_previous = qInstallMessageHandler(&LogCapture::handler);
}

LogCapture::~LogCapture()
{
    qInstallMessageHandler(m_previous);
    delete g_captured;
    g_captured = nullptr;
}

QStringList LogCapture::warnings() const
{
    return g_captured->warnings;
}

QStringList LogCapture::debugs() const
{
    return g_captured->debugs;
}

void LogCapture::clear()
{
    g_captured->warnings.clear();
    g_captured->debugs.clear();
}

void LogCapture::handler(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtDebugMsg || type == QtInfoMsg) {
        if (g_captured->withDebug)
            g_captured->debugs.append(message);
        return;
    }
    g_captured->warnings.append(message);
}
