/*
 * Puts a message handler in front of the one already in place. filterMessage() knows complaints by
 * their prefix, looks them up in a mutex-guarded set and forwards what may pass to
 * previousHandler, which install() fills in.
 */
#include "appgui/soundservernotice.h"

#include <QMutex>
#include <QSet>
#include <QString>
#include <QtGlobal>

namespace {

QtMessageHandler previousHandler = nullptr;

// The backend complains from its own thread.
QMutex& seenLock()
{
    static QMutex lock;
    return lock;
}

QSet<QString>& seenComplaints()
{
    static QSet<QString> seen;
    return seen;
}

void filterMessage(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (SoundServerNotice::isServerComplaint(message)) {
        bool first = false;
        bool firstEver = false;
        {
            // The lock covers the set alone; the handler runs after its release, so slow logging
            // does not hold up other threads here.
            QMutexLocker locker(&seenLock());
            firstEver = seenComplaints().isEmpty();
            first = !seenComplaints().contains(message);
            seenComplaints().insert(message);
        }
        if (!first)
            return;
        previousHandler(type, context, message);
        if (firstEver) {
            previousHandler(QtWarningMsg, context,
                QStringLiteral("No sound server: the connection sounds stay off; the sound backend's "
                               "repeated attempts are not logged."));
        }
        return;
    }
    previousHandler(type, context, message);
}

} // namespace

namespace SoundServerNotice {

void install()
{
    // A second installation would store filterMessage() as its own previous handler and recurse
    // without end.
    if (previousHandler)
        return;
    // Qt hands back its default handler when none was installed.
    previousHandler = qInstallMessageHandler(filterMessage);
}

bool isServerComplaint(const QString& message)
{
    return message.startsWith(QLatin1String("PulseAudioService:"));
}

} // namespace SoundServerNotice
