#include "mainwindow/mainwindow.h"

#include "app/accesscodes.h"
#include "app/settingsmanager.h"
#include "app/singleinstanceguard.h"
#include "appgui/soundplayer.h"
#include "appgui/startup.h"
#include "comtrade/dfrviewwidget.h"
#include "connection/connectioncontroller.h"
#include "device/deviceconfiguration.h"
#include "mainwindow/aboutdialog.h"
#include "mainwindow/connectiondialog.h"
#include "mainwindow/elidedlabel.h"
#include "mainwindow/fontsizedialog.h"
#include "mainwindow/loadingdialog.h"
#include "mainwindow/navigationbar.h"
#include "mainwindow/pagescrollarea.h"
#include "mainwindow/statusindicator.h"
#include "mainwindow/udpdevicefinderwidget.h"
#include "protocol/genericasdu.h"
#include "protocol/iec103constants.h"
#include "protocol/iec103messagedispatcher.h"
#include "settings/settingswidget.h"
#include "tools/deviceupgradewidget.h"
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
#include "widgets/loadinglabel.h"
#include "widgets/noanswer.h"
#include "widgets/passworddialog.h"
#include "widgets/sidepanelarea.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QDesktopServices>
#include <QDockWidget>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QProgressBar>
#include <QScreen>
#include <QSpinBox>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <QtDebug>
#include <algorithm>
#include <iterator>

namespace {

constexpr int kStatusMessageTimeout = 3000;
constexpr int kLoadingTimeout = 15000;
constexpr int kConfigurationTimeout = 30000;
constexpr int kQuestionSeconds = 10;
constexpr int kNoticeSeconds = 3;
constexpr int kStateMinimumWidth = 100;

const char* const kFontFamilies[] = {
    QT_TRANSLATE_NOOP("MainWindow", "Microsoft YaHei UI"),
    QT_TRANSLATE_NOOP("MainWindow", "SimSun"),
    QT_TRANSLATE_NOOP("MainWindow", "Arial"),
    QT_TRANSLATE_NOOP("MainWindow", "Tahoma"),
    QT_TRANSLATE_NOOP("MainWindow", "Courier New"),
};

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

QString systemLanguageName()
{
    return QLocale::languageToString(QLocale().language());
}

// The stored interface language, first word only ("English (United States)" reads "English").
QString storedLanguage(const QVariant& fallback)
{
    return SettingsManager::instance()->value("Application/Language", fallback).toString().section(' ', 0, 0);
}

int message(const QString& title, const QString& text, const char* icon, int seconds)
{
    AutoCloseDialog box(title, text, QIcon(QString::fromLatin1(icon)), seconds);
    return box.exec();
}

// Loading-signal set of one page, wired to the window's loading slots.
template <typename Page> void connectLoading(Page* page, MainWindow* window)
{
    QObject::connect(page, &Page::loading, window, qOverload<const QString&, int>(&MainWindow::onLoading));
    QObject::connect(
        page, &Page::progressLoading, window, qOverload<const QString&, int>(&MainWindow::onProgressLoading));
    QObject::connect(page, &Page::progressChange, window, &MainWindow::onProgressChange);
    QObject::connect(page, &Page::doneLoading, window, &MainWindow::onDoneLoading);
    QObject::connect(page, &Page::updateStatusMessage, window, &MainWindow::showStatusMessage);
}

} // namespace

MainWindow::MainWindow(QWidget* parent)
    : QMainWindow(parent)
    , currentPage(QStringLiteral("analog"))
{
    qRegisterMetaType<QToolButton*>("QToolButton*");

    setWindowTitle(
        QStringLiteral("%1 V%2").arg(tr("TORV Online Debugging Software"), QLatin1String(Startup::kVersion)));
    createMenus();
    updateActions(false);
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

    IEC103MessageDispatcher* dispatcher = controller->dispatcher();
    connect(dispatcher, &IEC103MessageDispatcher::actionResetReady, this, &MainWindow::onDeviceActionResetReady);
    connect(dispatcher, &IEC103MessageDispatcher::actionFactoryResetReady, this,
        &MainWindow::onDeviceActionFactoryResetReady);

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
    delete upgradeWidget.built();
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

void MainWindow::createMenus()
{
    QMenuBar* bar = menuBar();

    QMenu* deviceMenu = bar->addMenu(tr("Device(&D)"));
    newConnectionAction = deviceMenu->addAction(QIcon(":/icon/connect.png"), tr("New Connection"));
    newConnectionAction->setShortcut(QKeySequence(QStringLiteral("Ctrl+N")));
    connect(newConnectionAction, &QAction::triggered, this, &MainWindow::showConnectionDialog);
    closeConnectionAction = deviceMenu->addAction(QIcon(":/icon/disconnect.png"), tr("Close Connection"));
    closeConnectionAction->setShortcut(QKeySequence(QStringLiteral("Ctrl+Shift+C")));
    connect(closeConnectionAction, &QAction::triggered, this, &MainWindow::onCloseConnection);

    QMenu* toolMenu = bar->addMenu(tr("Tool(&T)"));
    QAction* labelAction = toolMenu->addAction(QIcon(":/icon/labels.png"), tr("Label Maker"));
    connect(labelAction, &QAction::triggered, this, &MainWindow::onShowLabelMaker);
    toolMenu->addSeparator();
    deviceUpgradeAction = toolMenu->addAction(QIcon(":/icon/upgrade.png"), tr("Device Upgrade"));
    deviceUpgradeAction->setShortcut(QKeySequence(QStringLiteral("Ctrl+U")));
    connect(deviceUpgradeAction, &QAction::triggered, this, &MainWindow::onDeviceUpgrade);
    timeSyncAction = toolMenu->addAction(QIcon(":/icon/time.png"), tr("Time Synchronization"));
    connect(timeSyncAction, &QAction::triggered, this, &MainWindow::onDeviceTimeSync);
    resetAction = toolMenu->addAction(QIcon(":/icon/reset.png"), tr("Reset"));
    connect(resetAction, &QAction::triggered, this, &MainWindow::onDeviceActionReset);
    factoryResetAction = toolMenu->addAction(QIcon(":/icon/factory-reset.png"), tr("Restore Factory Settings"));
    connect(factoryResetAction, &QAction::triggered, this, &MainWindow::onDeviceActionFactoryReset);

    QMenu* commMenu = bar->addMenu(tr("Communication(&C)"));
    udpAction = commMenu->addAction(QIcon(":/icon/ethernet2.png"), tr("UDP"));
    udpAction->setShortcut(QKeySequence(QStringLiteral("Alt+1")));
    connect(udpAction, &QAction::triggered, this, &MainWindow::onShowUDPMsg);
    tcpAction = commMenu->addAction(QIcon(":/icon/ethernet2.png"), tr("TCP"));
    tcpAction->setShortcut(QKeySequence(QStringLiteral("Alt+2")));
    connect(tcpAction, &QAction::triggered, this, &MainWindow::onShowTCPMsg);
    usbAction = commMenu->addAction(QIcon(":/icon/USB.png"), tr("USB"));
    usbAction->setShortcut(QKeySequence(QStringLiteral("Alt+3")));
    connect(usbAction, &QAction::triggered, this, &MainWindow::onShowUSBMsg);
    asduParserAction = commMenu->addAction(QIcon(":/icon/model.png"), tr("ASDU Parser"));
    asduParserAction->setShortcut(QKeySequence(QStringLiteral("Alt+4")));
    connect(asduParserAction, &QAction::triggered, this, &MainWindow::onShowASDUParser);

    QMenu* languageMenu = bar->addMenu(tr("Language(&L)"));
    chineseAction = languageMenu->addAction(QIcon(":/icon/Chinese.png"), QStringLiteral("中文"));
    englishAction = languageMenu->addAction(QIcon(":/icon/English.png"), QStringLiteral("English"));
    russianAction = languageMenu->addAction(QIcon(":/icon/Russian.png"), QStringLiteral("Русский"));
    const QString current = storedLanguage(systemLanguageName());
    const QList<QPair<QAction*, QString>> languages = {
        { chineseAction, QStringLiteral("Chinese") },
        { englishAction, QStringLiteral("English") },
        { russianAction, QStringLiteral("Russian") },
    };
    for (const auto& language : languages) {
        language.first->setEnabled(language.second != current);
        const QString name = language.second;
        connect(language.first, &QAction::triggered, this, [this, name] { changeLanguage(name); });
    }

    QMenu* fontMenu = bar->addMenu(tr("Font(&F)"));
    QMenu* familyMenu = fontMenu->addMenu(QIcon(":/icon/font.png"), tr("Font Family"));
    auto* families = new QActionGroup(this);
    families->setExclusive(true);
    const QString currentFamily = QApplication::font().family();
    for (const char* family : kFontFamilies) {
        QAction* action = familyMenu->addAction(tr(family));
        action->setCheckable(true);
        action->setData(QString::fromLatin1(family));
        families->addAction(action);
        if (currentFamily == QLatin1String(family)) {
            action->setChecked(true);
            action->setEnabled(false);
        }
        const QString name = QString::fromLatin1(family);
        connect(action, &QAction::triggered, this, [this, name] {
            askToRestart(tr("The font settings will take effect after restart. Restart now?"),
                QStringLiteral("Application/Font"), name, QStringLiteral("Font changed to:"));
        });
    }
    QAction* fontSizeAction = fontMenu->addAction(QIcon(":/icon/font-size.png"), tr("Font Size"));
    connect(fontSizeAction, &QAction::triggered, this, &MainWindow::chooseFontSize);

    QMenu* helpMenu = bar->addMenu(tr("Help(&H)"));
    QAction* aboutAction = helpMenu->addAction(QIcon(":/icon/about.png"), tr("About"));
    connect(aboutAction, &QAction::triggered, this, &MainWindow::showAbout);
    QAction* manualAction = helpMenu->addAction(QIcon(":/icon/manual.png"), tr("Manual"));
    manualAction->setShortcut(QKeySequence(QStringLiteral("Ctrl+H")));
    connect(manualAction, &QAction::triggered, this, &MainWindow::openManual);
    helpMenu->addSeparator();
    viewLogAction = helpMenu->addAction(QIcon(":/icon/logs.png"), tr("View Log"));
    viewLogAction->setShortcut(QKeySequence(QStringLiteral("Alt+5")));
    connect(viewLogAction, &QAction::triggered, this, &MainWindow::onShowLogViewer);

    addAction(newConnectionAction);
    addAction(closeConnectionAction);
    addAction(deviceUpgradeAction);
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
    analogView = new AnalogViewWidget(nextScrollArea());
    yaBanView = new YaBanViewWidget(nextScrollArea());
    settingsWidget = new SettingsWidget(nextScrollArea());
    boControlView = new BOControlWidget(nextScrollArea());
    biView = new BIViewWidget(nextScrollArea());
    reportView = new ReportViewWidget(nextScrollArea());
    dfrView = new DFRViewWidget(nextScrollArea());

    connectLoading(yaBanView, this);
    connectLoading(settingsWidget, this);
    connectLoading(boControlView, this);
    connectLoading(biView, this);
    connectLoading(reportView, this);
    connectLoading(dfrView, this);

    const QList<QWidget*> pages = { analogView, yaBanView, settingsWidget, boControlView, biView, reportView, dfrView };
    for (int i = 0; i < pages.size(); ++i)
        scrolls.at(i)->setPage(pages.at(i));
}

void MainWindow::createStatusBar()
{
    mainStatusBar = new QStatusBar(this);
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
    loadingDialog->offerAction(closeConnectionAction);
    loadingLabel->stop();
    mainStatusBar->insertPermanentWidget(0, loadingLabel, 0);
    connect(mainStatusBar, &QStatusBar::messageChanged, this, &MainWindow::makeRoomForMessage);
}

// A message is drawn left of the permanent fields, in whatever room they leave. The peer address,
// which may be cut, gives way to it; where even that is not enough (a large font, a long translation
// beside the device identity) the window widens.
void MainWindow::makeRoomForMessage(const QString& message)
{
    peerLabel->setMaximumWidth(QWIDGETSIZE_MAX);
    peerLabel->setVisible(true);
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
    if (room < 0 && !isMaximized() && !isFullScreen())
        resize(width() - room, height());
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

DeviceUpgradeWidget* MainWindow::createUpgradeWindow()
{
    auto* window = new DeviceUpgradeWidget;
    window->setWindowModality(Qt::ApplicationModal);
    connect(window, &DeviceUpgradeWidget::upgradeFinished, this, [this] {
        controller->setUpgrading(false);
        showConnectionDialog();
    });
    return window;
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
        menu.addActions({ udpAction, tcpAction, usbAction, asduParserAction, viewLogAction });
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

void MainWindow::updateActions(bool isConnected)
{
    newConnectionAction->setEnabled(!isConnected);
    closeConnectionAction->setEnabled(isConnected);
    timeSyncAction->setEnabled(isConnected);
    resetAction->setEnabled(isConnected);
    factoryResetAction->setEnabled(isConnected);
    deviceUpgradeAction->setEnabled(true);
}

void MainWindow::showStatusMessage(const QString& msg)
{
    if (mainStatusBar)
        mainStatusBar->showMessage(msg, kStatusMessageTimeout);
}

void MainWindow::centreOnWindow(QWidget* widget)
{
    const QRect area = geometry();
    const int x = (area.left() + area.right()) / 2 - widget->width() / 2;
    const int y = (area.top() + area.bottom()) / 2 - widget->height() / 2;
    widget->move(x, y);
}

void MainWindow::showConnectionDialog()
{
    if (!connectionDialog->isVisible())
        connectionDialog->adjustSize();
    centreOnWindow(connectionDialog.get());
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
    analogView->pollingEnabled = buttonText == QLatin1String("analog");
    biView->pollingEnabled = buttonText == QLatin1String("bi");
    qDebug() << buttonText << "checked";
}

void MainWindow::onShortcutTriggered(const QString& id, QToolButton* button)
{
    qDebug() << id << "clicked";
    if (button != connectButton)
        return;
    if (controller->isConnected())
        closeConnectionAction->trigger();
    else
        newConnectionAction->trigger();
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

    updateActions(true);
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
    analogView->connected = connected;
    analogView->clearAllTable();
    yaBanView->connected = connected;
    yaBanView->clearAllTable();
    yaBanView->layoutPending = true;
    settingsWidget->setConnected(connected);
    boControlView->setConnected(connected);
    biView->setConnected(connected);
    reportView->connected = connected;
    reportView->clearAllTable();
    dfrView->connected = connected;
    if (!connected)
        return;
    ConnectionManager* manager = controller->connectionManager();
    const QString id = controller->connectionId();
    IEC103MessageDispatcher* dispatcher = controller->dispatcher();
    analogView->setConnection(manager, id, dispatcher);
    yaBanView->setConnection(manager, id, dispatcher);
    settingsWidget->setConnection(manager, id, dispatcher);
    boControlView->setConnection(manager, id, dispatcher);
    biView->setConnection(manager, id, dispatcher);
    reportView->setConnection(manager, id, dispatcher);
    dfrView->setConnection(manager, id, dispatcher);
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

    analogView->pollingEnabled = false;
    biView->pollingEnabled = false;
    onProgressLoading(tr("Loading configurations..."), kConfigurationTimeout);
}

void MainWindow::onProtectDescReady()
{
    controller->onProtectDescReady();
}

void MainWindow::onDeviceConfigurationReady()
{
    boControlView->updateButtons();
    settingsWidget->rebuildTabs();
    analogView->pollingEnabled = currentPage == QLatin1String("analog");
    biView->pollingEnabled = currentPage == QLatin1String("bi");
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

void MainWindow::onError(const QString& type, const QString& error)
{
    controller->onError(type, error);
}

void MainWindow::onDisconnected()
{
    controller->onDisconnected();
}

void MainWindow::showDisconnected()
{
    updateActions(false);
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
    if (openNotices > 0) {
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

// ---------------------------------------------------------------------------------------------------
// Device actions

bool MainWindow::checkUser(const QString& code)
{
    PasswordDialog dialog(this, code);
    return dialog.exec() == QDialog::Accepted;
}

void MainWindow::onDeviceTimeSync()
{
    controller->sendToDevice(controller->dispatcher()->timeSyncRequest(), "time synchronisation");
    showStatusMessage(tr("Time synchronization successful"));
    message(tr("Time Synchronization"), tr("Time synchronization successful"), ":/icon/success.png", kNoticeSeconds);
}

void MainWindow::onDeviceActionReset()
{
    controller->sendToDevice(controller->dispatcher()->actionResetRequest(), "reset");
    onLoading(tr("Executing..."), kLoadingTimeout);
}

void MainWindow::showOutcome(const QString& title, bool success, const QString& successText)
{
    onDoneLoading();
    const QString text = success ? successText : tr("Operation Failed");
    showStatusMessage(text);
    ++openNotices;
    message(title, text, success ? ":/icon/success.png" : ":/icon/failure.png",
        success ? kNoticeSeconds : kQuestionSeconds);
    --openNotices;
    if (openNotices == 0 && reconnectQuestionDue) {
        reconnectQuestionDue = false;
        if (!controller->isConnected())
            offerReconnect();
    }
}

void MainWindow::onDeviceActionResetReady(bool success)
{
    showOutcome(tr("Reset"), success, tr("Reset operation successful"));
}

void MainWindow::onDeviceActionFactoryReset()
{
    if (!checkUser(AccessCodes::secondPassword()))
        return;
    controller->sendToDevice(controller->dispatcher()->actionFactoryResetRequest(), "factory reset");
    onLoading(tr("Executing..."), kLoadingTimeout);
}

void MainWindow::onDeviceActionFactoryResetReady(bool success)
{
    showOutcome(tr("Factory Reset"), success, tr("Factory Reset operation successful"));
}

void MainWindow::onDeviceUpgrade()
{
    if (!checkUser(AccessCodes::operationCode()))
        return;
    controller->setUpgrading(true);
    onCloseConnection();
    upgradeWidget->hide();
    upgradeWidget->show();
    upgradeWidget->raise();
    upgradeWidget->activateWindow();
    centreOnWindow(upgradeWidget.get());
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
// Language, font, restart, help

void MainWindow::askToRestart(const QString& text, const QString& key, const QVariant& value, const QString& logLine)
{
    AutoCloseDialog question(tr("Restart Required"), text, QIcon(":/icon/question.png"), kQuestionSeconds);
    if (question.exec() != QDialog::Accepted)
        return;
    SettingsManager::instance()->setValue(key, value);
    qInfo().noquote() << logLine << value.toString();
    restartApplication();
}

void MainWindow::changeLanguage(const QString& language)
{
    askToRestart(tr("The language settings will take effect after restart. Restart now?"),
        QStringLiteral("Application/Language"), language, QStringLiteral("Language changed to:"));
}

void MainWindow::chooseFontSize()
{
    FontSizeDialog dialog(QApplication::font().pointSize(), nullptr);
    if (dialog.exec() != QDialog::Accepted)
        return;
    askToRestart(tr("The font size will take effect after restart. Restart now?"),
        QStringLiteral("Application/FontSize"), dialog.sizeSpinBox()->value(), QStringLiteral("Font size changed to:"));
}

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

void MainWindow::openManual()
{
    const QString language = storedLanguage(QVariant());
    const QString code = language == QLatin1String("Chinese") ? QStringLiteral("zh")
        : language == QLatin1String("Russian")                ? QStringLiteral("ru")
                                                              : QStringLiteral("en");
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/manual/");
    const QString path = folder + QStringLiteral("manual_%1.pdf").arg(code);
    const QString fallback = folder + QStringLiteral("manual_en.pdf");
    if (QFileInfo::exists(path))
        QDesktopServices::openUrl(QUrl::fromLocalFile(path));
    else if (QFileInfo::exists(fallback))
        QDesktopServices::openUrl(QUrl::fromLocalFile(fallback));
    else
        message(tr("File not found"), tr("Manual file not found at: %1").arg(path), ":/icon/failure.png", 10);
}

void MainWindow::showAbout()
{
    if (!aboutDialog)
        aboutDialog = new AboutDialog(this);
    aboutDialog->show();
}

void MainWindow::onShowLabelMaker()
{
    LabelMakerDialog dialog(this);
    dialog.exec();
}
