#pragma once

#include "link/connectiontype.h"

#include <QByteArray>
#include <QMainWindow>
#include <QString>

class AboutDialog;
class AnalogViewWidget;
class BIViewWidget;
class BOControlWidget;
class ConnectionDialog;
class ConnectionInterface;
class ConnectionManager;
class DeviceConfiguration;
class DeviceUpgradeWidget;
class DFRViewWidget;
class IEC103MessageDispatcher;
class Iec103AsduWidget;
class LoadingDialog;
class LoadingLabel;
class LogViewerWidget;
class LogWidget;
class NavigationBar;
class QAction;
class QDockWidget;
class QLabel;
class QStackedWidget;
class QStatusBar;
class QTabWidget;
class QTimer;
class QToolButton;
class ReportViewWidget;
class SettingsWidget;
class SingleInstanceGuard;
class SoundPlayer;
class StatusIndicator;
class TcpServer;
class UdpBroadcaster;
class UdpDeviceFinderWidget;
class YaBanViewWidget;

// The program's main window: the seven device pages behind the navigation bar, the menus, the status
// bar with the connection lamp and the loading display, and the tools dock with the traffic logs. It
// owns the link objects and the dispatcher, turns a connect request into a serial link or into a
// listener plus beacon, identifies the device and loads its template, and hands the connection to
// the pages. The pages do their own work; this window only wires them.
class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    void setSingleInstanceGuard(SingleInstanceGuard* guard);
    void updateActions(bool connected);
    void updateViews();
    void showStatusMessage(const QString& msg);
    bool checkUser(const QString& code);
    void changeLanguage(const QString& language);
    void restartApplication();

    bool isConnected() const { return connected; }
    QString currentConnectionId() const { return connectionId; }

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
    void onDisconnected();
    void onSerialOpenError();
    void onDeviceInfoReady(const QString& name, const QString& version, uint crc, int comtradeAlgo, int devLang);
    void onProtectDescReady();
    void onPeerAddrReady(const QString& peerAddr);
    void onLoadConfigFileError(const QString& filePath);

    void onDeviceUpgrade();
    void onDeviceTimeSync();
    void onDeviceActionReset();
    void onDeviceActionResetReady(bool success);
    void onDeviceActionFactoryReset();
    void onDeviceActionFactoryResetReady(bool success);

    void onUDPSent(const QByteArray& data);
    void onDataSent(const QString& type, const QByteArray& data);
    void onDataRecv(const QString& type, const QByteArray& data);
    void onError(const QString& type, const QString& error);

    void onShowLabelMaker();

protected:
    void closeEvent(QCloseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void createMenus();
    void createNavigationBar();
    void createPages();
    void createStatusBar();
    void createToolsDock();
    void showTool(QWidget* tool);
    void onNextDescriptor(qintptr descriptor);
    void onDeviceConfigurationReady();
    void onReconnectTimeout();
    void askToRestart(const QString& text, const QString& key, const QVariant& value, const QString& logLine);
    void openManual();
    void showAbout();
    void chooseFontSize();
    void centreOnWindow(QWidget* widget);
    void sendToDevice(const QByteArray& data, const char* what);

    QStackedWidget* stackedWidget = nullptr;
    SingleInstanceGuard* instanceGuard = nullptr;
    StatusIndicator* statusIndicator = nullptr;
    QLabel* peerLabel = nullptr;
    QLabel* stateLabel = nullptr;
    QStatusBar* mainStatusBar = nullptr;
    AboutDialog* aboutDialog = nullptr;
    LoadingLabel* loadingLabel = nullptr;
    LoadingDialog* loadingDialog = nullptr;
    SoundPlayer* soundPlayer = nullptr;
    NavigationBar* navigationBar = nullptr;

    QAction* newConnectionAction = nullptr;
    QAction* closeConnectionAction = nullptr;
    QAction* deviceUpgradeAction = nullptr;
    QAction* timeSyncAction = nullptr;
    QAction* resetAction = nullptr;
    QAction* factoryResetAction = nullptr;
    QAction* udpAction = nullptr;
    QAction* tcpAction = nullptr;
    QAction* usbAction = nullptr;
    QAction* asduParserAction = nullptr;
    QAction* viewLogAction = nullptr;
    QAction* chineseAction = nullptr;
    QAction* englishAction = nullptr;
    QAction* russianAction = nullptr;

    ConnectionDialog* connectionDialog = nullptr;
    TcpServer* tcpServer = nullptr;
    UdpBroadcaster* udpBroadcaster = nullptr;
    ConnectionManager* connectionManager = nullptr;
    ConnectionInterface* connection = nullptr;
    QString connectionId;
    uchar cpu = 1;
    bool connected = false;
    ConnectionType connectionType = ConnectionType::Tcp;
    QString peerAddress;
    QToolButton* connectButton = nullptr;

    LogWidget* udpLog = nullptr;
    LogWidget* tcpLog = nullptr;
    LogWidget* usbLog = nullptr;
    LogViewerWidget* logViewer = nullptr;
    Iec103AsduWidget* asduParser = nullptr;
    QTabWidget* toolsTabs = nullptr;
    QDockWidget* toolsDock = nullptr;

    bool upgrading = false;
    bool restartPending = false;
    DeviceUpgradeWidget* upgradeWidget = nullptr;
    bool lastUsingNetwork = true;
    QString lastAddress;
    int lastBaudRate = 0;

    IEC103MessageDispatcher* dispatcher = nullptr;
    DeviceConfiguration* deviceConfiguration = nullptr;

    AnalogViewWidget* analogView = nullptr;
    YaBanViewWidget* yaBanView = nullptr;
    SettingsWidget* settingsWidget = nullptr;
    BOControlWidget* boControlView = nullptr;
    BIViewWidget* biView = nullptr;
    ReportViewWidget* reportView = nullptr;
    DFRViewWidget* dfrView = nullptr;

    QString currentPage;
    UdpDeviceFinderWidget* deviceFinder = nullptr;
    // The one pending reconnect after a planned device restart; a new notice restarts it.
    QTimer* reconnectTimer = nullptr;
};
