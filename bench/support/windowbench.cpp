/*
 * Sets up a benchmark process and times connections of the main window to the device. prepare()
 * has to come before a MainWindow is built, because it redirects the settings store, the working
 * directory and the message output. connectToReady() builds a fresh window for each call, fills
 * its dialog through fillConnectionDialog() and reads the reply count from that window's traffic
 * log.
 */
#include "windowbench.h"

#include "app/settingsmanager.h"
#include "device/deviceconfiguration.h"
#include "mainwindow/connectiondialog.h"
#include "mainwindow/mainwindow.h"
#include "support/windowprobe.h"
#include "tools/logwidget.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QNetworkInterface>
#include <QPushButton>
#include <QSignalSpy>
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
    // Comes before the language is written below, so that the value lands in the folder's store.
    SettingsManager::setFilePathForTesting(folder.filePath("config.ini"));
    QDir::setCurrent(folder.path());
    QDir().mkpath("logs");
    // Opening for writing creates the file, or empties one left there.
    QFile log(folder.filePath("logs/app.log"));
    log.open(QIODevice::WriteOnly);
    log.close();
    SettingsManager::instance()->setValue("Application/Language", "English");
    return true;
}

int runCount(int argc, char* argv[])
{
    // toInt() gives 0 for text that is no number, so "abc" and "0" both mean one run.
    return argc > 1 ? qMax(1, QString::fromLocal8Bit(argv[1]).toInt()) : 3;
}

ConnectionDialog* fillConnectionDialog(MainWindow& window, bool serial, const QString& address)
{
    return serial ? WindowProbe::fillSerialDialog(window, address, 38400)
                  : WindowProbe::fillEthernetDialog(window, address);
}

Run connectToReady(bool serial, const QString& address)
{
    Run run;
    MainWindow window;
    window.show();
    ConnectionDialog* d = fillConnectionDialog(window, serial, address);
    QSignalSpy ready(WindowProbe::deviceConfiguration(window), &DeviceConfiguration::deviceConfigurationReady);
    QElapsedTimer clock;
    clock.start();
    d->findChild<QPushButton*>("connectButton")->click();
    // wait() runs a nested event loop, so the window keeps working meanwhile. On a timeout the
    // defaults go back, ms -1 and replies 0.
    if (!ready.wait(120000))
        return run;
    // Read before the log is turned into text, which keeps that work out of the figure.
    run.ms = clock.elapsed();
    const QString log = WindowProbe::trafficLog(window, serial ? 2 : 1)->plainText();
    run.replies = log.count(QLatin1String("Received"));
    return run;
}

} // namespace WindowBench
