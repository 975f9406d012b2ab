#include "mainwindow/mainwindow.h"

#include "app/settingsmanager.h"
#include "app/singleinstanceguard.h"
#include "appgui/soundplayer.h"
#include "appgui/startup.h"
#include "comtrade/dfrviewwidget.h"
#include "connection/connectioncontroller.h"
#include "device/deviceconfiguration.h"
#include "mainwindow/centreonwindow.h"
#include "mainwindow/connectiondialog.h"
#include "mainwindow/deviceactions.h"
#include "mainwindow/elidedlabel.h"
#include "mainwindow/loadingdialog.h"
#include "mainwindow/mainmenus.h"
#include "mainwindow/navigationbar.h"
#include "mainwindow/pagescrollarea.h"
#include "mainwindow/statusindicator.h"
#include "mainwindow/udpdevicefinderwidget.h"
#include "protocol/genericasdu.h"
#include "protocol/iec103constants.h"
#include "protocol/iec103messagedispatcher.h"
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
#include "widgets/elidingstatusbar.h"
#include "widgets/loadinglabel.h"
#include "widgets/noanswer.h"
#include "widgets/sidepanelarea.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QDockWidget>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QProcess>
#include <QProgressBar>
#include <QScreen>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtDebug>
#include <algorithm>
#include <iterator>
#include <utility>

namespace {

constexpr int kStatusMessageTimeout = 3000;
constexpr int kLoadingTimeout = ReplyWait::LoadingMs;
constexpr int kConfigurationTimeout = 30000;
constexpr int kQuestionSeconds = 10;
constexpr int kStateMinimumWidth = 100;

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

int message(const QString& title, const QString& text, const char* icon, int seconds)
{
    AutoCloseDialog box(title, text, QIcon(QString::fromLatin1(icon)), seconds);
    return box.exec();
}

} // namespace

MainWindow::MainWindow(QWidget* parent)
    : QMainWindow(parent)
    , currentPage(QStringLiteral("analog"))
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
    auto* navigationArea = new SidePanelArea(navigationBar, central);
    navigationArea->setObjectName(QStringLiteral("navigationArea"));
    navigationArea->viewport()->setStyleSheet(QStringLiteral("background-color: rgb(211, 211, 211);"));
    centralLayout->addWidget(navigationArea, 0);
    centralLayout->addWidget(stackedWidget, 1);

    createStatusBar();
    soundPlayer = new SoundPlayer(this);

    udpLog = new LogWidget;
    tcpLog = new LogWidget;
    usbLog = new LogWidget;
    const QList<QPair<LogWidget*, QString>> logs
        = { { udpLog, tr("UDP Messages") }, { tcpLog, tr("TCP Messages") }, { usbLog, tr("USB Messages") } };
    for (const auto& log : logs) {
        log.first->setWindowTitle(log.second);
        log.first->setWindowIcon(QIcon(log.first == usbLog ? ":/icon/USB.png" : ":/icon/ethernet2.png"));
        connect(log.first, &LogWidget::newParseRequest, this, &MainWindow::onParseNewSelected);
    }
    asduParser = new Iec103AsduWidget;
    logViewer = new LogViewerWidget;
    logViewer->openLogFile(QStringLiteral("logs/app.log"));

    createToolsDock();
    toolsDock->setFloating(false);
    toolsDock->close();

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
    connect(deviceConfiguration, &DeviceConfiguration::deviceConfigurationReady, this,
        &MainWindow::onDeviceConfigurationReady);
    connect(deviceConfiguration, &DeviceConfiguration::progressUpdated, this, &MainWindow::onProgressChange);

    resize(1100, 760);
    restoreGeometry(SettingsManager::instance()->value("MainWindow/Geometry").toByteArray());
    restoreState(SettingsManager::instance()->value("MainWindow/State").toByteArray(), 0);
}

MainWindow::~MainWindow()
{
    delete connectionDialog.built();
    delete udpLog;
    delete tcpLog;
    delete usbLog;
    delete asduParser;
    delete logViewer;
}

void MainWindow::setSingleInstanceGuard(SingleInstanceGuard* guard)
{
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
        navigationBar->addButton(QString::fromLatin1(page.id), tr(page.text), QIcon(QString::fromLatin1(page.icon)));
    connectButton = navigationBar->addShortcutButton(
        QStringLiteral("connection"), tr("Connect"), QIcon(QStringLiteral(":/icon/connect.png")));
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
    // page never does. Each page is made inside its scroll area: moved there afterwards, it would
    // have its style worked out again.
    QList<PageScrollArea*> scrolls;
    const auto nextScrollArea = [this, &scrolls] {
        auto* scroll = new PageScrollArea(nullptr, stackedWidget);
        stackedWidget->addWidget(scroll);
        scrolls << scroll;
        return scroll->viewport();
    };
    pages = { new AnalogViewWidget(nextScrollArea()), new YaBanViewWidget(nextScrollArea()),
        new SettingsWidget(nextScrollArea()), new BOControlWidget(nextScrollArea()), new BIViewWidget(nextScrollArea()),
        new ReportViewWidget(nextScrollArea()), new DFRViewWidget(nextScrollArea()) };
    for (int i = 0; i < pages.size(); ++i) {
        DevicePage* page = pages.at(i);
        scrolls.at(i)->setPage(page);
        if (i == 0)
            continue; // the analog page polls without showing its loading
        connect(page, &DevicePage::loading, this, qOverload<const QString&, int>(&MainWindow::onLoading));
        connect(
            page, &DevicePage::progressLoading, this, qOverload<const QString&, int>(&MainWindow::onProgressLoading));
        connect(page, &DevicePage::progressChange, this, &MainWindow::onProgressChange);
        connect(page, &DevicePage::doneLoading, this, &MainWindow::onDoneLoading);
        connect(page, &DevicePage::updateStatusMessage, this, &MainWindow::showStatusMessage);
    }
}

void MainWindow::setLinkState(DevicePage::LinkState state)
{
    for (DevicePage* page : qAsConst(pages))
        page->setLinkState(state);
}

void MainWindow::createStatusBar()
{
    mainStatusBar = new ElidingStatusBar(this);
    mainStatusBar->showMessage(tr("Ready"));
    // Where the status bar is short of room, the peer address gives way first, cut with an ellipsis.
    peerLabel = new ElidedLabel(mainStatusBar);
    peerLabel->setObjectName(QStringLiteral("peerLabel"));
    peerLabel->setMinimumWidth(50);
    stateLabel = new QLabel(tr("Disconnected"), mainStatusBar);
    stateLabel->setObjectName(QStringLiteral("stateLabel"));
    stateLabel->setTextFormat(Qt::PlainText); // the identity text comes from the device
    stateLabel->setMinimumWidth(kStateMinimumWidth);
    statusIndicator = new StatusIndicator(mainStatusBar);
    statusIndicator->setStatus(0);
    auto* gap = new QWidget(mainStatusBar);
    gap->setFixedWidth(6);
    mainStatusBar->addPermanentWidget(peerLabel);
    mainStatusBar->addPermanentWidget(stateLabel);
    mainStatusBar->addPermanentWidget(statusIndicator);
    mainStatusBar->addPermanentWidget(gap);
    mainStatusBar->setSizeGripEnabled(false);
    setStatusBar(mainStatusBar);

    loadingLabel = new LoadingLabel(this);
    loadingDialog = new LoadingDialog(this);
    // The window is disabled while the display is up; the display offers the way out.
    loadingDialog->offerAction(menus->closeConnectionAction());
    loadingLabel->stop();
    mainStatusBar->insertPermanentWidget(0, loadingLabel, 0);
    connect(mainStatusBar, &QStatusBar::messageChanged, this, &MainWindow::makeRoomForMessage);
}

// A message is drawn left of the permanent fields, in whatever room they leave. The peer address,
// which may be cut, gives way to it; where even that is not enough (a large font, a long translation
// beside the device identity) the window widens, up to the screen's width, and then the state gives
// way while the message shows. A message longer still is elided by the status bar.
void MainWindow::makeRoomForMessage(const QString& message)
{
    peerLabel->setMaximumWidth(QWIDGETSIZE_MAX);
    peerLabel->setVisible(true);
    stateLabel->setVisible(true);
    if (message.isEmpty())
        return;
    // QStatusBar keeps 6 pixels before the message and 12 after it; its layout spaces the fields.
    const int spacing = mainStatusBar->layout() ? mainStatusBar->layout()->spacing() : 0;
    int fields = 0;
    for (QWidget* field : { static_cast<QWidget*>(loadingLabel), static_cast<QWidget*>(stateLabel),
             static_cast<QWidget*>(statusIndicator) }) {
        if (field->isVisibleTo(mainStatusBar))
            fields += qMax(field->minimumWidth(), field->sizeHint().width()) + spacing;
    }
    fields += 6 + spacing; // the gap at the right edge
    const int needed = mainStatusBar->fontMetrics().horizontalAdvance(message) + 18;
    const int room = mainStatusBar->width() - fields - needed;
    if (room >= peerLabel->minimumWidth() + spacing) {
        peerLabel->setMaximumWidth(room - spacing);
        return;
    }
    peerLabel->setVisible(false);
    const int most = screen() ? screen()->availableGeometry().width() - (frameGeometry().width() - width()) : width();
    const int before = width();
    if (room < 0 && !isMaximized() && !isFullScreen() && width() < most)
        resize(qMin(width() - room, most), height());
    if (room + width() - before < 0)
        stateLabel->setVisible(false);
}

void MainWindow::createToolsDock()
{
    // Made from the dock inwards, so that each widget is made or placed once under its final parent.
    toolsDock = new QDockWidget(tr("Tools"), this);
    toolsDock->setObjectName(QStringLiteral("ToolsDock"));
    auto* container = new QWidget(toolsDock);
    auto* containerLayout = new QVBoxLayout(container);
    containerLayout->setContentsMargins(0, 0, 0, 0);
    containerLayout->setSpacing(4);
    auto* separator = new QWidget(container);
    separator->setFixedHeight(2);
    separator->setStyleSheet(QStringLiteral("background-color: #a0a0a0;"));
    containerLayout->addWidget(separator);

    toolsTabs = new QTabWidget(container);
    toolsTabs->setObjectName(QStringLiteral("toolsTabs"));
    containerLayout->addWidget(toolsTabs);
    toolsTabs->addTab(udpLog, QIcon(":/icon/ethernet2.png"), tr("UDP Messages"));
    toolsTabs->addTab(tcpLog, QIcon(":/icon/ethernet2.png"), tr("TCP Messages"));
    toolsTabs->addTab(usbLog, QIcon(":/icon/USB.png"), tr("USB Messages"));
    toolsTabs->addTab(asduParser, QIcon(":/icon/model.png"), tr("ASDU Parser"));
    toolsTabs->addTab(logViewer, QIcon(":/icon/logs.png"), tr("Log Viewer"));

    auto* corner = new QWidget(toolsTabs);
    auto* cornerLayout = new QHBoxLayout(corner);
    // No taller than the tab bar, which sizes its corner.
    cornerLayout->setContentsMargins(0, 0, 6, 0);
    auto* closeButton = new QToolButton(corner);
    closeButton->setObjectName(QStringLiteral("closeDockButton"));
    closeButton->setIcon(QIcon(":/icon/close-dock.png"));
    closeButton->setIconSize(QSize(16, 16));
    closeButton->setToolTip(tr("Close Dock"));
    closeButton->setStyleSheet(QStringLiteral("QToolButton { border: none; background: transparent; }"
                                              "QToolButton:hover { background: rgb(100, 100, 100); }"));
    cornerLayout->addWidget(closeButton, 0, Qt::AlignTop);
    toolsTabs->setCornerWidget(corner, Qt::TopRightCorner);

    toolsDock->setTitleBarWidget(new QWidget(toolsDock));
    toolsDock->setAllowedAreas(Qt::BottomDockWidgetArea);
    toolsDock->setFeatures(QDockWidget::NoDockWidgetFeatures);
    toolsDock->setWidget(container);
    toolsDock->setContentsMargins(0, 0, 0, 0);
    addDockWidget(Qt::BottomDockWidgetArea, toolsDock);

    connect(closeButton, &QToolButton::clicked, toolsDock, &QDockWidget::close);
    toolsDock->installEventFilter(this);
}

ConnectionDialog* MainWindow::createConnectionDialog()
{
    auto* dialog = new ConnectionDialog(nullptr, false);
    dialog->setWindowFlags(dialog->windowFlags() & ~Qt::WindowMinMaxButtonsHint);
    dialog->setWindowModality(Qt::ApplicationModal);
    connect(dialog, &ConnectionDialog::startConnecting, this, &MainWindow::onStartConnecting);
    connect(dialog, &ConnectionDialog::startFinding, this, &MainWindow::onStartFinding);
    return dialog;
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == toolsDock && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        toolsDock->close();
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::contextMenuEvent(QContextMenuEvent* event)
{
    if (mainStatusBar && mainStatusBar->geometry().contains(event->pos())) {
        QMenu menu(this);
        menu.addActions(menus->toolViewActions());
        menu.exec(event->globalPos());
        return;
    }
    QMainWindow::contextMenuEvent(event);
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    SettingsManager::instance()->setValue("MainWindow/Geometry", saveGeometry());
    SettingsManager::instance()->setValue("MainWindow/State", saveState(0));
    QCoreApplication::quit();
    QMainWindow::closeEvent(event);
}

void MainWindow::showStatusMessage(const QString& msg)
{
    if (mainStatusBar)
        mainStatusBar->showMessage(msg, kStatusMessageTimeout);
}

void MainWindow::showConnectionDialog()
{
    if (!connectionDialog->isVisible())
        connectionDialog->adjustSize();
    centreOnWindow(connectionDialog.get(), this);
    connectionDialog->show();
    connectionDialog->raise();
    connectionDialog->activateWindow();
    connectionDialog->onRefreshSerialPorts();
}

void MainWindow::onButtonToggled(const QString& buttonText, bool isChecked)
{
    if (!isChecked)
        return;
    currentPage = buttonText;
    for (int index = 0; index < int(std::size(kPages)); ++index) {
        if (buttonText == QLatin1String(kPages[index].id))
            stackedWidget->setCurrentIndex(index);
    }
    for (int index = 0; index < pages.size(); ++index)
        pages.at(index)->setShown(buttonText == QLatin1String(kPages[index].id));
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

// ---------------------------------------------------------------------------------------------------
// Loading display

void MainWindow::onLoading(const QString& message, int timeout)
{
    controller->onLoading(message == tr("Restarting..."), timeout);
    if (loadingDialog) {
        loadingDialog->showLoading(timeout);
        loadingDialog->setMessage(message);
        loadingDialog->progressBar()->hide();
    }
    if (loadingLabel)
        loadingLabel->start(timeout);
}

void MainWindow::onLoading(const QString& message)
{
    onLoading(message, kLoadingTimeout);
}

void MainWindow::onProgressLoading(const QString& message, int timeout)
{
    if (loadingDialog) {
        loadingDialog->showLoading(timeout);
        loadingDialog->setMessage(message);
        loadingDialog->progressBar()->show();
        loadingDialog->setProgress(5);
    }
    if (loadingLabel)
        loadingLabel->start(timeout);
}

void MainWindow::onProgressLoading(const QString& message)
{
    onProgressLoading(message, kLoadingTimeout);
}

void MainWindow::onProgressChange(int val)
{
    if (loadingDialog)
        loadingDialog->setProgress(val);
    if (val == 100)
        onDoneLoading();
}

void MainWindow::onDoneLoading()
{
    if (loadingDialog)
        loadingDialog->hideLoading();
    if (loadingLabel)
        loadingLabel->stop();
}

// ---------------------------------------------------------------------------------------------------
// Tools dock

void MainWindow::showTool(QWidget* tool)
{
    if (!toolsDock->isVisible()) {
        toolsDock->setFloating(false);
        toolsDock->show();
        // It opens with room for a dozen lines of a tool, or a third of the window where that is
        // more; the pages above keep what they need and the user may drag the edge either way.
        const int lines = fontMetrics().lineSpacing() * 12 + toolsTabs->tabBar()->sizeHint().height();
        const int wanted = std::max({ toolsDock->sizeHint().height(), lines, height() / 3 });
        // The dock never takes what the side bar's buttons need: the pages scroll, the buttons do not.
        layout()->activate();
        int shared = centralWidget()->height() + toolsDock->height();
        int room = shared - centralWidget()->minimumSizeHint().height();
        if (room < wanted && growTaller(wanted - room)) {
            layout()->activate();
            shared = centralWidget()->height() + toolsDock->height();
            room = shared - centralWidget()->minimumSizeHint().height();
        }
        resizeDocks(
            { toolsDock }, { std::max(toolsDock->minimumSizeHint().height(), std::min(wanted, room)) }, Qt::Vertical);
    }
    const int index = toolsTabs->indexOf(tool);
    if (index >= 0)
        toolsTabs->setCurrentIndex(index);
}

bool MainWindow::growTaller(int by)
{
    // A window the user has maximised keeps its size; otherwise it grows as far as the screen has
    // room, moving up where its bottom would leave the screen.
    const QScreen* screen = this->screen();
    if (!screen || isMaximized() || isFullScreen() || by <= 0)
        return false;
    const QRect available = screen->availableGeometry();
    const int frame = frameGeometry().height() - height();
    const int newHeight = std::min(height() + by, available.height() - frame);
    if (newHeight <= height())
        return false;
    resize(width(), newHeight);
    const int overflow = frameGeometry().bottom() - available.bottom();
    if (overflow > 0)
        move(x(), std::max(available.top(), y() - overflow));
    return true;
}

void MainWindow::onShowUDPMsg()
{
    qDebug() << "View UDP messages.";
    showTool(udpLog);
}

void MainWindow::onShowTCPMsg()
{
    qDebug() << "View TCP messages.";
    showTool(tcpLog);
}

void MainWindow::onShowUSBMsg()
{
    qDebug() << "View USB messages.";
    showTool(usbLog);
}

void MainWindow::onShowASDUParser()
{
    qDebug() << "Open ASDU Parser.";
    showTool(asduParser);
}

void MainWindow::onShowLogViewer()
{
    qDebug() << "Open Log Viewer.";
    showTool(logViewer);
}

void MainWindow::onParseNewSelected(const QByteArray& data)
{
    onShowASDUParser();
    asduParser->onDataChanged(data);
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
    logViewer->clearView();
    onDoneLoading();

    menus->updateActions(true);
    updateViews();

    connectButton->setIcon(QIcon(":/icon/disconnect.png"));
    connectButton->setText(tr("Disconnect"));
    connectionDialog->onConnected();

    showStatusMessage(tr("Connected"));
    showState(tr("Connected"));
    statusIndicator->setStatus(1);

    soundPlayer->playConnected();
    qDebug() << "Playing connected sound.";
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

void MainWindow::showState(const QString& text)
{
    // The state and the device identity are never cut: the window's minimum width follows them,
    // and the peer address beside them gives way first.
    stateLabel->setText(text);
    stateLabel->setMinimumWidth(qMax(kStateMinimumWidth, stateLabel->sizeHint().width()));
}

void MainWindow::showPeer(const QString& peerAddr)
{
    const uchar cpu = controller->cpu();
    if (controller->connectionType() == ConnectionType::Tcp) {
        const QString ip = peerAddr.section(':', -1);
        qDebug() << "ip" << ip;
        connectionDialog->onPeerAddrReady(ip);
        peerLabel->setText(QStringLiteral("[%1:%2]").arg(ip).arg(cpu));
    } else {
        peerLabel->setText(QStringLiteral("[%1:%2]").arg(peerAddr).arg(cpu));
    }
}

void MainWindow::onDeviceInfoReady(const QString& name, const QString& version, uint crc, int comtradeAlgo, int devLang)
{
    controller->onDeviceInfoReady(name, version, crc, comtradeAlgo, devLang);
}

void MainWindow::showIdentity(const QString& name, const QString& version, const QString& crcText)
{
    connectButton->setText(name);
    showState(QStringLiteral("🌐%1:%2 | 📦%3:%4 | 🔢%5:%6")
                  .arg(tr("Device Model"), name, tr("Program Version"), version, QStringLiteral("CRC"), crcText));

    setLinkState(DevicePage::LinkState::Identified);
    onProgressLoading(tr("Loading configurations..."), kConfigurationTimeout);
}

void MainWindow::onDeviceConfigurationReady()
{
    setLinkState(DevicePage::LinkState::Configured);
}

void MainWindow::onLoadConfigFileError(const QString& filePath)
{
    message(tr("Error"),
        tr("Failed to open the Excel file. Please check if it is being used by another program.\nFile: %1")
            .arg(filePath),
        ":/icon/warning.png", kQuestionSeconds);
}

void MainWindow::onUDPSent(const QByteArray& data)
{
    udpLog->appendMessage(data, true, {});
}

LogWidget* MainWindow::trafficLog() const
{
    return controller->connectionType() == ConnectionType::Tcp ? tcpLog : usbLog;
}

void MainWindow::onDataSent(const QString& /*type*/, const QByteArray& data)
{
    trafficLog()->appendMessage(data, true, {});
}

void MainWindow::onDataRecv(const QString& type, const QByteArray& data)
{
    controller->receive(type, data);
}

void MainWindow::logReceived(const QString& /*type*/, const QByteArray& data)
{
    // The block as it came, which over TCP may hold more or less than one frame: the dispatcher reads
    // the frames cut from the stream, this only finds where the data sets of a leading ASDU 10 start.
    QSet<int> highlights;
    if (!data.isEmpty() && static_cast<uchar>(data.at(0)) == iec103::typ::GenericData)
        highlights = itemStartOffsets(parseGenericAsduInPlace(data));
    trafficLog()->appendMessage(data, false, highlights);
}

void MainWindow::showDisconnected()
{
    menus->updateActions(false);
    updateViews();

    connectButton->setIcon(QIcon(":/icon/connect.png"));
    connectButton->setText(tr("Connect"));
    showStatusMessage(tr("Disconnected"));
    peerLabel->setText(QString());
    showState(tr("Disconnected"));
    statusIndicator->setStatus(0);

    soundPlayer->playDisconnected();
    qDebug() << "Playing disconnected sound.";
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
    const int answer = message(tr("Disconnected"),
        tr("The device is not connected. An automatic reconnection will be attempted. Do you want to continue?"),
        ":/icon/warning.png", kQuestionSeconds);
    if (answer != QDialog::Accepted)
        return;
    controller->reconnect();
    showReconnecting();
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
    message(NoAnswer::title(),
        NoAnswer::body(tr("the identification request"), timeoutMs / 1000,
            tr("The connection has been closed; connect again to retry.")),
        ":/icon/failure.png", kQuestionSeconds);
}

void MainWindow::showListenError()
{
    connectionDialog->restoreState(); // nothing is calling: no countdown, no timeout
    message(tr("Disconnected"), tr("Port listening error. Please check if port 1048 is already in use."),
        ":/icon/warning.png", kQuestionSeconds);
}

void MainWindow::onSerialOpenError()
{
    connectionDialog->restoreState();
    message(tr("Disconnected"), tr("Failed to open the serial port. Please check if it is already in use."),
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

// ---------------------------------------------------------------------------------------------------
// Restart, label maker

void MainWindow::restartApplication()
{
    SettingsManager::instance()->sync();
    delete instanceGuard;
    instanceGuard = nullptr;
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

void MainWindow::onShowLabelMaker()
{
    LabelMakerDialog dialog(this);
    dialog.exec();
}
