#pragma once

#include "link/connectiontype.h"
#include "widgets/deferred.h"
#include "widgets/devicepage.h"

#include <QByteArray>
#include <QList>
#include <QMainWindow>
#include <QString>

class ConfigurationNotice;
class ConnectionController;
class ConnectionDialog;
class ConnectionInterface;
class DeviceActions;
class LoadingDisplay;
class MainMenus;
class MainStatusBar;
class NavigationBar;
class QStackedWidget;
class QToolButton;
class SingleInstanceGuard;
class SoundPlayer;
class ToolsDock;
class UdpDeviceFinderWidget;

// The program's main window: the seven device pages behind the navigation bar, the menus
// (MainMenus), the status bar (MainStatusBar) with the loading display (LoadingDisplay), and the tools
// dock with the traffic logs (ToolsDock). The connection flow runs in its ConnectionController: the
// window's connection slots forward to it, and the window shows what it reports and tells the pages
// the link state. The device actions of the Tool menu run in DeviceActions. The pages do their own
// work; this window only wires pages, menus and the link.
class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    // The window takes the guard as its child: it ends with the window, or before a restart.
    void setSingleInstanceGuard(SingleInstanceGuard* guard);
    void updateViews();
    void showStatusMessage(const QString& msg);
    void restartApplication();

    bool isConnected() const;
    QString currentConnectionId() const;

public slots:
    void showConnectionDialog();

    void onButtonToggled(const QString& buttonText, bool isChecked);
    void onShortcutTriggered(const QString& id, QToolButton* button);

    void onLoading(const QString& message, int timeout);
    void onLoading(const QString& message);
    void onProgressLoading(const QString& message, int timeout);
    void onProgressLoading(const QString& message);
    void onProgressChange(int val);
    void onDoneLoading();

    void onShowUDPMsg();
    void onShowTCPMsg();
    void onShowUSBMsg();
    void onShowASDUParser();
    void onShowLogViewer();
    void onParseNewSelected(const QByteArray& data);

    void onPlayConnectedSound();
    void onPlayDisconnectedSound();

    void onStartConnecting(bool usingNetwork, const QString& addr, int baudRate, int cpu);
    void onStartFinding(int cpu);
    void onCloseConnection();
    void onConnected(ConnectionType type, const QString& id, ConnectionInterface* connectionInterface);
    void onSerialOpenError();
    void onDeviceInfoReady(const QString& name, const QString& version, uint crc, int comtradeAlgo, int devLang);
    void onPeerAddrReady(const QString& peerAddr);
    void onLoadConfigFileError(const QString& filePath, const QString& reason);

    void onUDPSent(const QByteArray& data);
    void onDataSent(const QString& type, const QByteArray& data);
    void onDataRecv(const QString& type, const QByteArray& data);

    void onShowLabelMaker();

protected:
    void closeEvent(QCloseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void wireMenus();
    void createNavigationBar();
    void createPages();
    // Shows the page at index of the navigation bar's order.
    void showPage(int index);
    void createStatusBar();
    ConnectionDialog* createConnectionDialog();
    void setLinkState(DevicePage::LinkState state);
    void showIdentificationTimeout(int timeoutMs);
    void showListenError();
    void showConnected();
    void showDisconnected();
    void offerReconnect();
    void showReconnecting();
    void showPeer(const QString& peerAddr);
    void showIdentity(const QString& name, const QString& version, const QString& crcText);
    // The template load ended: the pages follow it; one that missed answers is told in the notice and
    // in the status bar.
    void showConfiguration();
    void readConfiguration();
    void logReceived(const QString& type, const QByteArray& data);

    QStackedWidget* stackedWidget = nullptr;
    SingleInstanceGuard* instanceGuard = nullptr;
    MainStatusBar* mainStatusBar = nullptr;
    LoadingDisplay* loadingDisplay = nullptr;
    SoundPlayer* soundPlayer = nullptr;
    NavigationBar* navigationBar = nullptr;

    MainMenus* menus = nullptr;
    DeviceActions* deviceActions = nullptr;
    ConfigurationNotice* configurationNotice = nullptr;
    // The status bar's text for the identified device.
    QString identityText;

    // Made when first shown (100 ms after the window at start-up) or used.
    Deferred<ConnectionDialog> connectionDialog { [this] { return createConnectionDialog(); } };
    ConnectionController* controller = nullptr;
    QToolButton* connectButton = nullptr;

    ToolsDock* toolsDock = nullptr;

    // The seven pages in the order of the navigation bar's buttons.
    QList<DevicePage*> pages;

    UdpDeviceFinderWidget* deviceFinder = nullptr;
    // The link was lost while an outcome box was open: the reconnect question follows when it closes.
    bool reconnectQuestionDue = false;
};
