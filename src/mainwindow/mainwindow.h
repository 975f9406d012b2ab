#pragma once

#include "link/connectiontype.h"
#include "widgets/deferred.h"
#include "widgets/devicepage.h"

#include <QByteArray>
#include <QList>
#include <QMainWindow>
#include <QString>

class ConnectionController;
class ConnectionDialog;
class ConnectionInterface;
class DeviceActions;
class ElidedLabel;
class Iec103AsduWidget;
class LoadingDialog;
class LoadingLabel;
class LogViewerWidget;
class LogWidget;
class MainMenus;
class NavigationBar;
class QDockWidget;
class QLabel;
class QStackedWidget;
class QStatusBar;
class QTabWidget;
class QToolButton;
class SingleInstanceGuard;
class SoundPlayer;
class StatusIndicator;
class UdpDeviceFinderWidget;

// The program's main window: the seven device pages behind the navigation bar, the menus, the status
// bar with the connection lamp and the loading display, and the tools dock with the traffic logs. The
// connection flow runs in its ConnectionController: the window's connection slots forward to it, and
// the window shows what it reports and hands the adopted link to the pages. The pages do their own
// work; this window only wires pages, menus and the link.
class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    void setSingleInstanceGuard(SingleInstanceGuard* guard);
    void updateViews();
    void showStatusMessage(const QString& msg);
    void restartApplication();

    bool isConnected() const;
    QString currentConnectionId() const;

    bool eventFilter(QObject* watched, QEvent* event) override;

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
    void onLoadConfigFileError(const QString& filePath);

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
    void createStatusBar();
    void createToolsDock();
    ConnectionDialog* createConnectionDialog();
    void showTool(QWidget* tool);
    // Makes the window taller by up to `by` pixels where the screen has room; false when it did not grow.
    bool growTaller(int by);
    void onDeviceConfigurationReady();
    void setLinkState(DevicePage::LinkState state);
    void showIdentificationTimeout(int timeoutMs);
    void showListenError();
    void showConnected();
    void showDisconnected();
    void offerReconnect();
    void showReconnecting();
    void showPeer(const QString& peerAddr);
    void showState(const QString& text);
    void makeRoomForMessage(const QString& message);
    void showIdentity(const QString& name, const QString& version, const QString& crcText);
    void logReceived(const QString& type, const QByteArray& data);
    LogWidget* trafficLog() const;

    QStackedWidget* stackedWidget = nullptr;
    SingleInstanceGuard* instanceGuard = nullptr;
    StatusIndicator* statusIndicator = nullptr;
    ElidedLabel* peerLabel = nullptr;
    QLabel* stateLabel = nullptr;
    QStatusBar* mainStatusBar = nullptr;
    LoadingLabel* loadingLabel = nullptr;
    LoadingDialog* loadingDialog = nullptr;
    SoundPlayer* soundPlayer = nullptr;
    NavigationBar* navigationBar = nullptr;

    MainMenus* menus = nullptr;
    DeviceActions* deviceActions = nullptr;

    // Made when first shown (100 ms after the window at start-up) or used.
    Deferred<ConnectionDialog> connectionDialog { [this] { return createConnectionDialog(); } };
    ConnectionController* controller = nullptr;
    QToolButton* connectButton = nullptr;

    LogWidget* udpLog = nullptr;
    LogWidget* tcpLog = nullptr;
    LogWidget* usbLog = nullptr;
    LogViewerWidget* logViewer = nullptr;
    Iec103AsduWidget* asduParser = nullptr;
    QTabWidget* toolsTabs = nullptr;
    QDockWidget* toolsDock = nullptr;

    // The seven pages in the order of the navigation bar's buttons.
    QList<DevicePage*> pages;

    QString currentPage;
    UdpDeviceFinderWidget* deviceFinder = nullptr;
    // The link was lost while an outcome box was open: the reconnect question follows when it closes.
    bool reconnectQuestionDue = false;
};
