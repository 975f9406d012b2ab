#include "windowbench.h"

#include "app/settingsmanager.h"
#include "device/deviceconfiguration.h"
#include "mainwindow/connectiondialog.h"
#include "mainwindow/mainwindow.h"
#include "tools/logwidget.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QNetworkInterface>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTabWidget>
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

int runCount(int argc, char* argv[])
{
    return argc > 1 ? qMax(1, QString::fromLocal8Bit(argv[1]).toInt()) : 3;
}

ConnectionDialog* fillConnectionDialog(MainWindow& window, bool serial, const QString& address)
{
    for (QAction* a : window.findChildren<QAction*>()) {
        if (a->text() == QLatin1String("New Connection"))
            a->trigger();
    }
    ConnectionDialog* d = openConnectionDialog();
    if (serial) {
        d->findChild<QRadioButton*>("serialButton")->click();
        auto* ports = d->findChild<QComboBox*>("portCombo");
        ports->addItem(address);
        ports->setCurrentText(address);
        d->findChild<QComboBox*>("baudCombo")->setCurrentText("38400");
    } else {
        d->findChild<QRadioButton*>("ethernetButton")->click();
        d->findChild<QLineEdit*>("ipEdit")->setText(address);
    }
    return d;
}

Run connectToReady(bool serial, const QString& address)
{
    Run run;
    MainWindow window;
    window.show();
    ConnectionDialog* d = fillConnectionDialog(window, serial, address);
    QSignalSpy ready(window.findChild<DeviceConfiguration*>(), &DeviceConfiguration::deviceConfigurationReady);
    QElapsedTimer clock;
    clock.start();
    d->findChild<QPushButton*>("connectButton")->click();
    if (!ready.wait(120000))
        return run;
    run.ms = clock.elapsed();
    auto* tabs = window.findChild<QTabWidget*>("toolsTabs");
    const QString log = qobject_cast<LogWidget*>(tabs->widget(serial ? 2 : 1))->plainText();
    run.replies = log.count(QLatin1String("Received"));
    return run;
}

} // namespace WindowBench
