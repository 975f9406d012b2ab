/*
 * Hands over to a new process in a fixed order: settings and guard are dealt with before the
 * launch, because the new process may need both as soon as it starts, and the exit follows only a
 * successful launch.
 */
#include "mainwindow/restartprogram.h"

#include "app/settingsmanager.h"
#include "app/singleinstanceguard.h"

#include <QCoreApplication>
#include <QProcess>
#include <QStringList>
#include <QtDebug>

void restartProgram(SingleInstanceGuard* guard)
{
    SettingsManager::instance()->sync();
    delete guard;
    QStringList arguments = QCoreApplication::arguments();
    if (!arguments.isEmpty())
        arguments.removeFirst(); // the program itself
    if (QProcess::startDetached(QCoreApplication::applicationFilePath(), arguments)) {
        qInfo() << "Restarting application...";
        QCoreApplication::exit(0);
    } else {
        qWarning() << "Failed to restart application.";
    }
}
