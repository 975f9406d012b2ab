#include "windowbench.h"

#include "app/settingsmanager.h"
#include "mainwindow/connectiondialog.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QNetworkInterface>
#include <QTemporaryDir>
#include <cstdio>

namespace {

void quiet(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type != QtDebugMsg && type != QtInfoMsg)
        std::fprintf(stderr, "%s\n", qPrintable(message));
}

} // namespace

namespace WindowBench {

bool isolated()
{
    const auto interfaces = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface& i : interfaces) {
        if (!(i.flags() & QNetworkInterface::IsLoopBack) && (i.flags() & QNetworkInterface::IsUp))
            return false;
    }
    return true;
}

void installQuietMessages()
{
    qInstallMessageHandler(quiet);
}

void useFolder(const QTemporaryDir& folder)
{
    SettingsManager::setFilePathForTesting(folder.filePath("config.ini"));
    QDir::setCurrent(folder.path());
    QDir().mkpath("logs");
    QFile log(folder.filePath("logs/app.log"));
    log.open(QIODevice::WriteOnly);
    log.close();
    SettingsManager::instance()->setValue("Application/Language", "English");
}

ConnectionDialog* openConnectionDialog()
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* d = qobject_cast<ConnectionDialog*>(w))
            return d;
    }
    return nullptr;
}

} // namespace WindowBench
