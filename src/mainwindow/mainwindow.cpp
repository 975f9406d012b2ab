#include "mainwindow/mainwindow.h"

#include "app/settingsmanager.h"
#include "app/singleinstanceguard.h"
#include "appgui/lazyiconengine.h"
#include "appgui/soundplayer.h"
#include "appgui/startup.h"
#include "comtrade/dfrviewwidget.h"
#include "connection/connectioncontroller.h"
#include "device/deviceconfiguration.h"
#include "link/ipv4text.h"
#include "mainwindow/configurationnotice.h"
#include "mainwindow/connectiondialog.h"
#include "mainwindow/deviceactions.h"
#include "mainwindow/loadingdisplay.h"
#include "mainwindow/mainmenus.h"
#include "mainwindow/mainstatusbar.h"
#include "mainwindow/navigationbar.h"
#include "mainwindow/pagescrollarea.h"
#include "mainwindow/restartprogram.h"
#include "mainwindow/toolsdock.h"
#include "mainwindow/udpdevicefinderwidget.h"
#include "protocol/replywait.h"
#include "settings/settingswidget.h"
#include "tools/iec103asduwidget.h"
#include "tools/labelmakerdialog.h"
#include "tools/logviewerwidget.h"
#include "tools/logwidget.h"
#include "views/analogviewwidget.h"
#include "views/biviewwidget.h"
#include "views/bocontrolwidget.h"
#include "views/reportviewwidget.h"
#include "views/yabanviewwidget.h"
#include "widgets/autoclosedialog.h"
#include "widgets/noanswer.h"
#include "widgets/sidepanelarea.h"
#include "workbook/workbooklibrary.h"

#include <QAction>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QMenu>
#include <QStackedWidget>
#include <QToolButton>
#include <QtDebug>
#include <utility>

namespace {

constexpr int kStatusMessageTimeout = 3000;
constexpr int kLoadingTimeout = ReplyWait::LoadingMs;
constexpr int kConfigurationTimeout = 30000;
constexpr int kQuestionSeconds = 10;

struct PageInfo
{
    const char* id;
    const char* text;
    const char* icon;
};
const PageInfo kPages[] = {
    { "analog", QT_TRANSLATE_NOOP("MainWindow", "SAMP INFO"), ":/icon/analog.png" },
    { "links", QT_TRANSLATE_NOOP("MainWindow", "LINKS"), ":/icon/yaban.png" },
    { "settings", QT_TRANSLATE_NOOP("MainWindow", "PROT SET"), ":/icon/settings.png" },
    { "bo", QT_TRANSLATE_NOOP("MainWindow", "BO TEST"), ":/icon/BO.png" },
    { "bi", QT_TRANSLATE_NOOP("MainWindow", "BI DISPLAY"), ":/icon/BI.png" },
    { "report", QT_TRANSLATE_NOOP("MainWindow", "RECORDS"), ":/icon/information.png" },
    { "dfr", QT_TRANSLATE_NOOP("MainWindow", "DFR"), ":/icon/fault.png" },
};

int message(QWidget* window, const QString& title, const QString& text, const char* icon, int seconds)
{
    AutoCloseDialog box(title, text, QIcon(QString::fromLatin1(icon)), seconds, QString(), QString(), window);
    return box.exec();
}

} // namespace

MainWindow::MainWindow(QWidget* parent)
    : QMainWindow(parent)
{
    qRegisterMetaType<QToolButton*>("QToolButton*");

    setWindowTitle(
        QStringLiteral("%1 V%2").arg(tr("TORV Online Debugging Software"), QLatin1String(Startup::kVersion)));
    menus = new MainMenus(this);
    menus->updateActions(false);
    // The pages are made where they stay: a widget tree moved under another parent has its style
    // worked out again, all of it.
    auto* central = new QWidget(this);
    setCentralWidget(central);
    createNavigationBar();
    createPages();

    auto* centralLayout = new QHBoxLayout(central);
    centralLayout->setContentsMargins(0, 0, 0, 0);
    centralLayout->setSpacing(0);
    // Where the tools dock leaves the side bar less height than its buttons need, it scrolls.
    // A scroll area's viewport takes no rule of the application style sheet: it has a sheet of its
    // own, grey as the bar, set before the bar is placed in it so that the bar is styled once.
    auto* navigationArea = new SidePanelArea(central);
    navigationArea->setObjectName(QStringLiteral("navigationArea"));
    navigationArea->viewport()->setStyleSheet(
        QStringLiteral("#qt_scrollarea_viewport { background-color: rgb(211, 211, 211); }"));
    navigationArea->setPanel(navigationBar);
    centralLayout->addWidget(navigationArea, 0);
    centralLayout->addWidget(stackedWidget, 1);

    createStatusBar();
    soundPlayer = new SoundPlayer(this);

    toolsDock = new ToolsDock(this);
    connect(toolsDock, &ToolsDock::parseRequested, this, &MainWindow::onParseNewSelected);

    controller = new ConnectionController(this);
    connect(controller, &ConnectionController::beaconSent, this, &MainWindow::onUDPSent);
    connect(controller, &ConnectionController::listenFailed, this, &MainWindow::showListenError);
    connect(controller, &ConnectionController::serialOpenError, this, &MainWindow::onSerialOpenError);
    connect(controller, &ConnectionController::adopted, this, &MainWindow::showConnected);
    connect(controller, &ConnectionController::disconnected, this, &MainWindow::showDisconnected);
    connect(controller, &ConnectionController::reconnectOffered, this, &MainWindow::offerReconnect);
    connect(controller, &ConnectionController::reconnectingAfterRestart, this, &MainWindow::showReconnecting);
    connect(controller, &ConnectionController::peerAddrReady, this, &MainWindow::showPeer);
    connect(controller, &ConnectionController::identified, this, &MainWindow::showIdentity);
    connect(controller, &ConnectionController::identificationTimedOut, this, &MainWindow::showIdentificationTimeout);
    connect(controller, &ConnectionController::sent, this, &MainWindow::onDataSent);
    connect(controller, &ConnectionController::received, this, &MainWindow::logReceived);
    for (DevicePage* page : qAsConst(pages))
        connect(page, &DevicePage::restartExpected, controller, &ConnectionController::expectRestart);

    deviceActions = new DeviceActions(controller, this);
    connect(deviceActions, &DeviceActions::loading, this, qOverload<const QString&>(&MainWindow::onLoading));
    connect(deviceActions, &DeviceActions::doneLoading, this, &MainWindow::onDoneLoading);
    connect(deviceActions, &DeviceActions::statusMessage, this, &MainWindow::showStatusMessage);
    connect(deviceActions, &DeviceActions::upgradeFinished, this, &MainWindow::showConnectionDialog);
    connect(deviceActions, &DeviceActions::outcomeRead, this, [this] {
        // A reconnect question that came up while an outcome box was open.
        if (std::exchange(reconnectQuestionDue, false) && !controller->isConnected())
            offerReconnect();
    });
    wireMenus();

    DeviceConfiguration* deviceConfiguration = controller->deviceConfiguration();
    connect(deviceConfiguration, &DeviceConfiguration::loadConfigFileError, this, &MainWindow::onLoadConfigFileError);
    connect(deviceConfiguration, &DeviceConfiguration::deviceConfigurationReady, this, &MainWindow::showConfiguration);
    configurationNotice = new ConfigurationNotice(this);
    connect(configurationNotice, &ConfigurationNotice::readAgain, this, &MainWindow::readConfiguration);
    connect(deviceConfiguration, &DeviceConfiguration::progressUpdated, this, &MainWindow::onProgressChange);

    resize(1100, 760);
    restoreGeometry(SettingsManager::instance()->value(SettingKey::WindowGeometry).toByteArray());
    restoreState(SettingsManager::instance()->value(SettingKey::WindowState).toByteArray(), 0);
}

MainWindow::~MainWindow()
{
    delete connectionDialog.built();
}

void MainWindow::setSingleInstanceGuard(SingleInstanceGuard* guard)
{
    if (guard)
        guard->setParent(this);
    instanceGuard = guard;
}

bool MainWindow::isConnected() const
{
    return controller->isConnected();
}

QString MainWindow::currentConnectionId() const
{
    return controller->connectionId();
}

// ---------------------------------------------------------------------------------------------------
// Frame

void MainWindow::wireMenus()
{
    connect(menus->newConnectionAction(), &QAction::triggered, this, &MainWindow::showConnectionDialog);
    connect(menus->closeConnectionAction(), &QAction::triggered, this, &MainWindow::onCloseConnection);
    connect(menus->readConfigurationAction(), &QAction::triggered, this, &MainWindow::readConfiguration);
    connect(menus->labelMakerAction(), &QAction::triggered, this, &MainWindow::onShowLabelMaker);
    connect(menus->deviceUpgradeAction(), &QAction::triggered, deviceActions, &DeviceActions::onDeviceUpgrade);
    connect(menus->timeSyncAction(), &QAction::triggered, deviceActions, &DeviceActions::onDeviceTimeSync);
    connect(menus->resetAction(), &QAction::triggered, deviceActions, &DeviceActions::onDeviceActionReset);
    connect(
        menus->factoryResetAction(), &QAction::triggered, deviceActions, &DeviceActions::onDeviceActionFactoryReset);
    connect(menus->udpAction(), &QAction::triggered, this, &MainWindow::onShowUDPMsg);
    connect(menus->tcpAction(), &QAction::triggered, this, &MainWindow::onShowTCPMsg);
    connect(menus->usbAction(), &QAction::triggered, this, &MainWindow::onShowUSBMsg);
    connect(menus->asduParserAction(), &QAction::triggered, this, &MainWindow::onShowASDUParser);
    connect(menus->viewLogAction(), &QAction::triggered, this, &MainWindow::onShowLogViewer);
    connect(menus, &MainMenus::restartRequested, this, &MainWindow::restartApplication);
}

void MainWindow::createNavigationBar()
{
    navigationBar = new NavigationBar(centralWidget());
    for (const PageInfo& page : kPages)
        navigationBar->addButton(
            QString::fromLatin1(page.id), tr(page.text), LazyIconEngine::fromFile(QString::fromLatin1(page.icon)));
    connectButton = navigationBar->addShortcutButton(
        QStringLiteral("connection"), tr("Connect"), LazyIconEngine::fromFile(QStringLiteral(":/icon/connect.png")));
    navigationBar->selectFirstButton();
    connect(navigationBar, &NavigationBar::buttonToggled, this, &MainWindow::onButtonToggled);
    connect(navigationBar, &NavigationBar::shortcutTriggered, this, &MainWindow::onShortcutTriggered);
}

void MainWindow::createPages()
{
    stackedWidget = new QStackedWidget(centralWidget());
    stackedWidget->setObjectName(QStringLiteral("pages"));
    stackedWidget->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // Each page scrolls on its own where the tools dock leaves it short of height, so that a short
    // page never does. A scroll area is seven widgets, each styled before the window first shows:
    // the first page is made inside its scroll area (moved there afterwards, it would have its style
    // worked out again); the others stand in the stack as they are, their contents not yet made, and
    // move into a scroll area of their own when first shown (showPage).
    auto* firstScroll = new PageScrollArea(nullptr, stackedWidget);
    stackedWidget->addWidget(firstScroll);
    pages = { new AnalogViewWidget(firstScroll->viewport()), new YaBanViewWidget(stackedWidget),
        new SettingsWidget(stackedWidget), new BOControlWidget(stackedWidget), new BIViewWidget(stackedWidget),
        new ReportViewWidget(stackedWidget), new DFRViewWidget(stackedWidget) };
    firstScroll->setPage(pages.first());
    // The analog page polls without showing its loading.
    for (int i = 1; i < pages.size(); ++i) {
        DevicePage* page = pages.at(i);
        // Until then it asks for no height: the stack is as tall as the tallest of its pages needs,
        // and a page filled from the device (the settings' tabs) would make the window taller than
        // the screen, although it scrolls once shown.
        page->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Ignored);
        stackedWidget->addWidget(page);
        connect(page, &DevicePage::loading, this, qOverload<const QString&, int>(&MainWindow::onLoading));
        connect(
            page, &DevicePage::progressLoading, this, qOverload<const QString&, int>(&MainWindow::onProgressLoading));
        connect(page, &DevicePage::progressChange, this, &MainWindow::onProgressChange);
        connect(page, &DevicePage::doneLoading, this, &MainWindow::onDoneLoading);
        connect(page, &DevicePage::updateStatusMessage, this, &MainWindow::showStatusMessage);
    }
}

void MainWindow::showPage(int index)
{
    DevicePage* page = pages.at(index);
    if (stackedWidget->widget(index) == page) {
        // First shown: into a scroll area of its own, in the page's place.
        auto* scroll = new PageScrollArea(nullptr, stackedWidget);
        stackedWidget->insertWidget(index, scroll);
        stackedWidget->removeWidget(page);
        page->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        scroll->setPage(page);
    }
    stackedWidget->setCurrentIndex(index);
}

void MainWindow::setLinkState(DevicePage::LinkState state)
{
    for (DevicePage* page : qAsConst(pages))
        page->setLinkState(state);
}

void MainWindow::createStatusBar()
{
    mainStatusBar = new MainStatusBar(this);
    setStatusBar(mainStatusBar);
    loadingDisplay = new LoadingDisplay(this, mainStatusBar->loadingLabel(), menus->closeConnectionAction());
    // The opens of the recordings and settings pages can be cancelled from the loading display.
    for (DevicePage* page : qAsConst(pages))
        if (QAction* cancel = page->cancelAction())
            loadingDisplay->offerCancel(cancel);
}

ConnectionDialog* MainWindow::createConnectionDialog()
{
    auto* dialog = new ConnectionDialog(this, false);
    dialog->setWindowFlags(dialog->windowFlags() & ~Qt::WindowMinMaxButtonsHint);
    dialog->setWindowModality(Qt::ApplicationModal);
    connect(dialog, &ConnectionDialog::startConnecting, this, &MainWindow::onStartConnecting);
    connect(dialog, &ConnectionDialog::startFinding, this, &MainWindow::onStartFinding);
    return dialog;
}

void MainWindow::contextMenuEvent(QContextMenuEvent* event)
{
    if (mainStatusBar->geometry().contains(event->pos())) {
        QMenu menu(this);
        menu.addActions(menus->toolViewActions());
        menu.exec(event->globalPos());
        return;
    }
    QMainWindow::contextMenuEvent(event);
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    SettingsManager::instance()->setValue(SettingKey::WindowGeometry, saveGeometry());
    SettingsManager::instance()->setValue(SettingKey::WindowState, saveState(0));
    QCoreApplication::quit();
    QMainWindow::closeEvent(event);
}

void MainWindow::showStatusMessage(const QString& msg)
{
    mainStatusBar->showMessage(msg, kStatusMessageTimeout);
}

void MainWindow::showConnectionDialog()
{
    connectionDialog->showOver(this);
}

void MainWindow::onButtonToggled(const QString& buttonText, bool isChecked)
{
    if (!isChecked)
        return;
    for (int index = 0; index < pages.size(); ++index) {
        const bool shown = buttonText == QLatin1String(kPages[index].id);
        if (shown)
            showPage(index);
        pages.at(index)->setShown(shown);
    }
    qDebug() << buttonText << "checked";
}

void MainWindow::onShortcutTriggered(const QString& id, QToolButton* button)
{
    qDebug() << id << "clicked";
    if (button != connectButton)
        return;
    if (controller->isConnected())
        menus->closeConnectionAction()->trigger();
    else
        menus->newConnectionAction()->trigger();
}

void MainWindow::restartApplication()
{
    // The new copy opens as this one stands, maximized or not.
    SettingsManager::instance()->setValue(SettingKey::WindowGeometry, saveGeometry());
    SettingsManager::instance()->setValue(SettingKey::WindowState, saveState(0));
    restartProgram(std::exchange(instanceGuard, nullptr));
}

void MainWindow::onShowLabelMaker()
{
    LabelMakerDialog dialog(this);
    dialog.exec();
}

// ---------------------------------------------------------------------------------------------------
// Loading display

void MainWindow::onLoading(const QString& message, int timeout)
{
    controller->onLoading(message == tr("Restarting..."), timeout);
    loadingDisplay->show(message, timeout, false);
}

void MainWindow::onLoading(const QString& message)
{
    onLoading(message, kLoadingTimeout);
}

void MainWindow::onProgressLoading(const QString& message, int timeout)
{
    loadingDisplay->show(message, timeout, true);
}

void MainWindow::onProgressLoading(const QString& message)
{
    onProgressLoading(message, kLoadingTimeout);
}

void MainWindow::onProgressChange(int val)
{
    loadingDisplay->setProgress(val);
}

void MainWindow::onDoneLoading()
{
    loadingDisplay->hide();
}

// ---------------------------------------------------------------------------------------------------
// Tools dock

void MainWindow::onShowUDPMsg()
{
    qDebug() << "View UDP messages.";
    toolsDock->showTool(toolsDock->udpLog());
}

void MainWindow::onShowTCPMsg()
{
    qDebug() << "View TCP messages.";
    toolsDock->showTool(toolsDock->tcpLog());
}

void MainWindow::onShowUSBMsg()
{
    qDebug() << "View USB messages.";
    toolsDock->showTool(toolsDock->usbLog());
}

void MainWindow::onShowASDUParser()
{
    qDebug() << "Open ASDU Parser.";
    toolsDock->showTool(toolsDock->asduParser());
}

void MainWindow::onShowLogViewer()
{
    qDebug() << "Open Log Viewer.";
    toolsDock->showTool(toolsDock->logViewer());
}

void MainWindow::onParseNewSelected(const QByteArray& data)
{
    onShowASDUParser();
    toolsDock->asduParser()->onDataChanged(data);
}

// ---------------------------------------------------------------------------------------------------
// Connection flow: the controller runs it, the window shows it

void MainWindow::onStartConnecting(bool usingNetwork, const QString& addr, int baudRate, int cpuNumber)
{
    // The device port has one owner: a connect request takes it over from the discovery window.
    if (usingNetwork && deviceFinder)
        deviceFinder->handOverDevicePort();
    controller->startConnecting(usingNetwork, addr, baudRate, cpuNumber);
}

void MainWindow::onConnected(ConnectionType type, const QString& id, ConnectionInterface* connectionInterface)
{
    controller->adopt(type, id, connectionInterface);
}

void MainWindow::showConnected()
{
    toolsDock->logViewer()->clearView();
    onDoneLoading();

    menus->updateActions(true);
    updateViews();

    connectButton->setIcon(QIcon(":/icon/disconnect.png"));
    connectButton->setText(tr("Disconnect"));
    connectionDialog->onConnected();

    showStatusMessage(tr("Connected"));
    mainStatusBar->showState(tr("Connected"));
    mainStatusBar->setLampStatus(1);

    onPlayConnectedSound();
}

void MainWindow::updateViews()
{
    const bool connected = controller->isConnected();
    setLinkState(connected ? DevicePage::LinkState::Connected : DevicePage::LinkState::Disconnected);
    if (!connected)
        return;
    for (DevicePage* page : qAsConst(pages))
        page->setConnection(controller->connectionManager(), controller->connectionId(), controller->dispatcher());
}

void MainWindow::onPeerAddrReady(const QString& peerAddr)
{
    controller->onPeerAddrReady(peerAddr);
}

void MainWindow::showPeer(const QString& peerAddr)
{
    const uchar cpu = controller->cpu();
    if (controller->connectionType() == ConnectionType::Tcp) {
        const QString ip = Ipv4Text::withoutMappedPrefix(peerAddr);
        qDebug() << "ip" << ip;
        connectionDialog->onPeerAddrReady(ip);
        mainStatusBar->showPeer(QStringLiteral("[%1:%2]").arg(ip).arg(cpu));
    } else {
        mainStatusBar->showPeer(QStringLiteral("[%1:%2]").arg(peerAddr).arg(cpu));
    }
}

void MainWindow::onDeviceInfoReady(const QString& name, const QString& version, uint crc, int comtradeAlgo, int devLang)
{
    controller->onDeviceInfoReady(name, version, crc, comtradeAlgo, devLang);
}

void MainWindow::showIdentity(const QString& name, const QString& version, const QString& crcText)
{
    connectButton->setText(name);
    identityText = QStringLiteral("🌐%1:%2 | 📦%3:%4 | 🔢%5:%6")
                       .arg(tr("Device Model"), name, tr("Program Version"), version, QStringLiteral("CRC"), crcText);
    mainStatusBar->showState(identityText);

    setLinkState(DevicePage::LinkState::Identified);
    configurationNotice->close();
    onProgressLoading(tr("Loading configurations..."), kConfigurationTimeout);
}

void MainWindow::readConfiguration()
{
    if (!controller->isConnected()) {
        // The notice outlived its link: connecting again reads the configuration.
        showReconnecting();
        controller->reconnect();
        return;
    }
    configurationNotice->close();
    if (!controller->reloadConfiguration())
        return;
    mainStatusBar->showState(identityText);
    setLinkState(DevicePage::LinkState::Identified);
    onProgressLoading(tr("Loading configurations..."), kConfigurationTimeout);
}

void MainWindow::showConfiguration()
{
    // The tables hold what there is, device and workbook: the pages follow them either way.
    setLinkState(DevicePage::LinkState::Configured);
    const QStringList missing = controller->deviceConfiguration()->missingReads();
    if (missing.isEmpty() || !controller->isConnected())
        return;
    // The warning sign takes the globe's place: at a large font the identity fills the width the
    // window has, and a longer text would widen it beyond the screen.
    const QString globe = QStringLiteral("🌐");
    const QString marked = identityText.startsWith(globe) ? identityText.mid(globe.size()) : identityText;
    mainStatusBar->showState(QStringLiteral("⚠") + marked, tr("Configuration incomplete"));
    configurationNotice->show(missing);
}

void MainWindow::onLoadConfigFileError(const QString& filePath, const QString& reason)
{
    QString why = reason;
    if (!why.isEmpty() || !WorkbookLibrary::backend(&why)) {
        message(this, tr("Error"), why + QLatin1Char('\n') + filePath, ":/icon/warning.png", kQuestionSeconds);
        return;
    }
    message(this, tr("Error"),
        tr("Failed to open the Excel file. Please check if it is being used by another program.\nFile: %1")
            .arg(filePath),
        ":/icon/warning.png", kQuestionSeconds);
}

void MainWindow::onUDPSent(const QByteArray& data)
{
    toolsDock->udpLog()->appendMessage(data, true, {});
}

void MainWindow::onDataSent(const QString& /*type*/, const QByteArray& data)
{
    toolsDock->logSent(controller->connectionType(), data);
}

void MainWindow::onDataRecv(const QString& type, const QByteArray& data)
{
    controller->receive(type, data);
}

void MainWindow::logReceived(const QString& /*type*/, const QByteArray& data)
{
    toolsDock->logReceived(controller->connectionType(), data);
}

void MainWindow::showDisconnected()
{
    menus->updateActions(false);
    updateViews();

    connectButton->setIcon(QIcon(":/icon/connect.png"));
    connectButton->setText(tr("Connect"));
    showStatusMessage(tr("Disconnected"));
    mainStatusBar->showPeer(QString());
    mainStatusBar->showState(tr("Disconnected"));
    mainStatusBar->setLampStatus(0);

    onPlayDisconnectedSound();
    qDebug().noquote() << "End of this session." << QString(12, QLatin1Char('\n'));
    // What was loading over the lost link never finishes; the restart notice stays for its wait.
    if (!controller->isRestartPending())
        onDoneLoading();
}

void MainWindow::offerReconnect()
{
    // An outcome notice still open (a reset the device acknowledged before restarting) is read
    // first; the question follows when it closes.
    if (deviceActions->isShowingOutcome()) {
        reconnectQuestionDue = true;
        return;
    }
    const int answer = message(this, tr("Disconnected"),
        tr("The device is not connected. An automatic reconnection will be attempted. Do you want to continue?"),
        ":/icon/warning.png", kQuestionSeconds);
    if (answer != QDialog::Accepted)
        return;
    // Shown first: an attempt that fails at once (a port that does not open) ends the display.
    showReconnecting();
    controller->reconnect();
}

void MainWindow::showReconnecting()
{
    onLoading(tr("Reconnecting..."), kLoadingTimeout);
}

void MainWindow::onCloseConnection()
{
    controller->closeConnection();
}

void MainWindow::showIdentificationTimeout(int timeoutMs)
{
    message(this, NoAnswer::title(),
        NoAnswer::body(tr("the identification request"), timeoutMs / 1000,
            tr("The connection has been closed; connect again to retry.")),
        ":/icon/failure.png", kQuestionSeconds);
}

void MainWindow::showListenError()
{
    connectionDialog->restoreState(); // nothing is calling: no countdown, no timeout
    onDoneLoading(); // a reconnect's wait ends with its attempt
    message(this, tr("Disconnected"), tr("Port listening error. Please check if port 1048 is already in use."),
        ":/icon/warning.png", kQuestionSeconds);
}

void MainWindow::onSerialOpenError()
{
    connectionDialog->restoreState();
    onDoneLoading(); // a reconnect's wait ends with its attempt
    message(this, tr("Disconnected"), tr("Failed to open the serial port. Please check if it is already in use."),
        ":/icon/failure.png", kQuestionSeconds);
}

void MainWindow::onStartFinding(int cpuNumber)
{
    // The search takes the device port over: an attempt still counting down is over, and the
    // device the user selects is called at once.
    connectionDialog->restoreState();
    connectionDialog->close();
    qDebug() << "Start finding, using cpu:" << cpuNumber;
    if (!deviceFinder) {
        deviceFinder = new UdpDeviceFinderWidget(this);
        connect(deviceFinder, &UdpDeviceFinderWidget::deviceSelected, this, [this](const QString& ip) {
            connectionDialog->onConnectToIp(ip);
            showConnectionDialog();
        });
        // A search takes the device port over from an attempt that no device answered.
        connect(deviceFinder, &UdpDeviceFinderWidget::devicePortWanted, controller, &ConnectionController::stopCalling);
    }
    deviceFinder->closeAllConnections();
    deviceFinder->startFinding();
    deviceFinder->show();
}

void MainWindow::onPlayConnectedSound()
{
    soundPlayer->playConnected();
    qDebug() << "Playing connected sound.";
}

void MainWindow::onPlayDisconnectedSound()
{
    soundPlayer->playDisconnected();
    qDebug() << "Playing disconnected sound.";
}
