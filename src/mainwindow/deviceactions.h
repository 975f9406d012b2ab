#pragma once

#include "widgets/deferred.h"

#include <QObject>
#include <QString>

class AwaitedReply;
class ConnectionController;
class DeviceUpgradeWidget;
class QWidget;

// The device actions of the Tool menu: time synchronisation, reset and factory reset over the
// window's link, each with the box that tells how it went (a reset or factory reset that gets no
// acknowledgement within the reply wait included; the wait ends with its link, whose loss is told
// as such), and the firmware upgrade, which takes the device over in a window of its own. What they show of the loading
// display and the status bar goes out as signals, for the main window to show.
class DeviceActions : public QObject
{
    Q_OBJECT

public:
    // window: the main window, parent of the code dialog and centre of the upgrade window.
    DeviceActions(ConnectionController* controller, QWidget* window);
    ~DeviceActions() override;

    // Runs the code dialog for code; true when it was accepted.
    bool checkUser(const QString& code);
    // An outcome box is open (a reconnect question waits for outcomeRead).
    bool isShowingOutcome() const { return m_openOutcomes > 0; }

public slots:
    void onDeviceTimeSync();
    void onDeviceActionReset();
    void onDeviceActionResetReady(bool success);
    void onDeviceActionFactoryReset();
    void onDeviceActionFactoryResetReady(bool success);
    void onDeviceUpgrade();

signals:
    // The loading display for an action whose answer is awaited, for the loading display's usual time.
    void loading(const QString& message);
    void doneLoading();
    void statusMessage(const QString& msg);
    // The last open outcome box was closed.
    void outcomeRead();
    // The upgrade window was closed; the link is the window's to make again.
    void upgradeFinished();

private:
    // The answer to a device action: loading display ended, status message, box.
    void showOutcome(const QString& title, bool success, const QString& successText);
    void showNoAnswer(int step, const QString& what, int seconds);
    DeviceUpgradeWidget* createUpgradeWindow();

    ConnectionController* m_controller;
    QWidget* m_window;
    int m_openOutcomes = 0;
    AwaitedReply* m_acknowledgement;
    // Made when the user first opens it.
    Deferred<DeviceUpgradeWidget> m_upgradeWindow { [this] { return createUpgradeWindow(); } };
};
