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

bool prepare(const char* program, const QTemporaryDir& folder)
{
    const auto interfaces = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface& i : interfaces) {
        if (!(i.flags() & QNetworkInterface::IsLoopBack) && (i.flags() & QNetworkInterface::IsUp)) {
            std::fprintf(stderr, "Run it in a network namespace of its own: tests/netns-run.sh %s\n", program);
            return false;
        }
    }
    qInstallMessageHandler(quiet);
    SettingsManager::setFilePathForTesting(folder.filePath("config.ini"));
    QDir::setCurrent(folder.path());
    QDir().mkpath("logs");
    QFile log(folder.filePath("logs/app.log"));
    log.open(QIODevice::WriteOnly);
    log.close();
    SettingsManager::instance()->setValue("Application/Language", "English");
    return true;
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
