/*
 * Reads a run's seed from the environment and, on request, puts a filter in front of Qt's message
 * handler. The handler saved at installation doubles as the flag that the filter is on.
 */
#include "support/seededrun.h"

#include <QString>

namespace {

QtMessageHandler g_previousHandler = nullptr;

void dropRaiseWarnings(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtWarningMsg && message.contains(QLatin1String("does not support raise()")))
        return;
    g_previousHandler(type, context, message);
}

} // namespace

quint32 SeededRun::seed(quint32 fallback)
{
    bool ok = false;
    const quint32 fromEnvironment = qEnvironmentVariable("TORV_SEED").toUInt(&ok);
    return ok ? fromEnvironment : fallback;
}

void SeededRun::dropTipRaiseWarnings(bool drop)
{
    // Repeating a call changes nothing; installing twice would save the filter as its own
    // predecessor and recurse without end.
    if (drop && !g_previousHandler)
        g_previousHandler = qInstallMessageHandler(dropRaiseWarnings);
    else if (!drop && g_previousHandler) {
        qInstallMessageHandler(g_previousHandler);
        g_previousHandler = nullptr;
    }
}
