#include "mainwindow/toolsdock.h"

#include "protocol/genericasdu.h"
#include "protocol/iec103constants.h"
#include "tools/iec103asduwidget.h"
#include "tools/logviewerwidget.h"
#include "tools/logwidget.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLayout>
#include <QMainWindow>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

// The dock is the main window's: its texts keep the window's translation context.

ToolsDock::ToolsDock(QMainWindow* window)
    : QDockWidget(QCoreApplication::translate("MainWindow", "Tools"), window)
    , m_window(window)
{
    setObjectName(QStringLiteral("ToolsDock"));
    setTitleBarWidget(new QWidget(this));
    setAllowedAreas(Qt::BottomDockWidgetArea);
    setFeatures(QDockWidget::NoDockWidgetFeatures);
    setContentsMargins(0, 0, 0, 0);
    window->addDockWidget(Qt::BottomDockWidgetArea, this);
    // Closed until a tool is asked for, unless the window state restored later shows it. Closed
    // first: docking an open dock shows it again, and showing it makes the tools.
    close();
    setFloating(false);
    installEventFilter(this);
}

const ToolsDock::Tools& ToolsDock::tools()
{
    if (!m_tools.tabs)
        buildTools();
    return m_tools;
}

void ToolsDock::buildTools()
{
    // Made from the dock inwards, so that each widget is made or placed once under its final parent.
    auto* container = new QWidget(this);
    auto* containerLayout = new QVBoxLayout(container);
    containerLayout->setContentsMargins(0, 0, 0, 0);
    containerLayout->setSpacing(4);
    auto* separator = new QWidget(container);
    separator->setFixedHeight(2);
    separator->setStyleSheet(QStringLiteral("background-color: #a0a0a0;"));
    containerLayout->addWidget(separator);

    auto* tabs = new QTabWidget(container);
    tabs->setObjectName(QStringLiteral("toolsTabs"));
    containerLayout->addWidget(tabs);
    m_tools.tabs = tabs;

    const QString udpTitle = QCoreApplication::translate("MainWindow", "UDP Messages");
    const QString tcpTitle = QCoreApplication::translate("MainWindow", "TCP Messages");
    const QString usbTitle = QCoreApplication::translate("MainWindow", "USB Messages");
    const auto addLog = [this, tabs](const QString& title, const char* icon) {
        auto* log = new LogWidget;
        log->setWindowTitle(title);
        log->setWindowIcon(QIcon(QString::fromLatin1(icon)));
        tabs->addTab(log, QIcon(QString::fromLatin1(icon)), title);
        connect(log, &LogWidget::newParseRequest, this, &ToolsDock::parseRequested);
        return log;
    };
    m_tools.udpLog = addLog(udpTitle, ":/icon/ethernet2.png");
    m_tools.tcpLog = addLog(tcpTitle, ":/icon/ethernet2.png");
    m_tools.usbLog = addLog(usbTitle, ":/icon/USB.png");
    m_tools.asduParser = new Iec103AsduWidget;
    tabs->addTab(
        m_tools.asduParser, QIcon(":/icon/model.png"), QCoreApplication::translate("MainWindow", "ASDU Parser"));
    m_tools.logViewer = new LogViewerWidget;
    tabs->addTab(m_tools.logViewer, QIcon(":/icon/logs.png"), QCoreApplication::translate("MainWindow", "Log Viewer"));

    auto* corner = new QWidget(tabs);
    auto* cornerLayout = new QHBoxLayout(corner);
    // No taller than the tab bar, which sizes its corner.
    cornerLayout->setContentsMargins(0, 0, 6, 0);
    auto* closeButton = new QToolButton(corner);
    closeButton->setObjectName(QStringLiteral("closeDockButton"));
    closeButton->setIcon(QIcon(":/icon/close-dock.png"));
    closeButton->setIconSize(QSize(16, 16));
    closeButton->setToolTip(QCoreApplication::translate("MainWindow", "Close Dock"));
    closeButton->setStyleSheet(QStringLiteral("QToolButton { border: none; background: transparent; }"
                                              "QToolButton:hover { background: rgb(100, 100, 100); }"));
    cornerLayout->addWidget(closeButton, 0, Qt::AlignTop);
    tabs->setCornerWidget(corner, Qt::TopRightCorner);
    connect(closeButton, &QToolButton::clicked, this, &QDockWidget::close);

    setWidget(container);
    // The whole log so far. The tools may be made for a frame of the link or a beacon sent: no box
    // may open inside that, so a log that cannot be read says so in the viewer.
    m_tools.logViewer->openLogFile(QStringLiteral("logs/app.log"), LogViewerWidget::OpenFailure::InView);
}

void ToolsDock::setVisible(bool visible)
{
    if (visible)
        tools();
    QDockWidget::setVisible(visible);
}

bool ToolsDock::eventFilter(QObject* watched, QEvent* event)
{
    // Escape that the focused tool did not take reaches the dock and closes it.
    if (watched == this && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        close();
        return true;
    }
    return QDockWidget::eventFilter(watched, event);
}

void ToolsDock::showTool(QWidget* tool)
{
    if (!isVisible()) {
        setFloating(false);
        show();
        // It opens with room for a dozen lines of a tool, or a third of the window where that is
        // more; the pages above keep what they need and the user may drag the edge either way.
        const int lines = m_window->fontMetrics().lineSpacing() * 12 + m_tools.tabs->tabBar()->sizeHint().height();
        const int wanted = std::max({ sizeHint().height(), lines, m_window->height() / 3 });
        // The dock never takes what the side bar's buttons need: the pages scroll, the buttons do not.
        QWidget* pages = m_window->centralWidget();
        m_window->layout()->activate();
        int room = pages->height() + height() - pages->minimumSizeHint().height();
        if (room < wanted && growWindow(wanted - room)) {
            m_window->layout()->activate();
            room = pages->height() + height() - pages->minimumSizeHint().height();
        }
        m_window->resizeDocks({ this }, { std::max(minimumSizeHint().height(), std::min(wanted, room)) }, Qt::Vertical);
    }
    const int index = m_tools.tabs->indexOf(tool);
    if (index >= 0)
        m_tools.tabs->setCurrentIndex(index);
}

bool ToolsDock::growWindow(int by)
{
    // A window the user has maximised keeps its size; otherwise it grows as far as the screen has
    // room, moving up where its bottom would leave the screen.
    const QScreen* screen = m_window->screen();
    if (!screen || m_window->isMaximized() || m_window->isFullScreen() || by <= 0)
        return false;
    const QRect available = screen->availableGeometry();
    const int frame = m_window->frameGeometry().height() - m_window->height();
    const int newHeight = std::min(m_window->height() + by, available.height() - frame);
    if (newHeight <= m_window->height())
        return false;
    m_window->resize(m_window->width(), newHeight);
    const int overflow = m_window->frameGeometry().bottom() - available.bottom();
    if (overflow > 0)
        m_window->move(m_window->x(), std::max(available.top(), m_window->y() - overflow));
    return true;
}

LogWidget* ToolsDock::trafficLog(ConnectionType type)
{
    return type == ConnectionType::Tcp ? tcpLog() : usbLog();
}

void ToolsDock::logSent(ConnectionType type, const QByteArray& data)
{
    trafficLog(type)->appendMessage(data, true, {});
}

void ToolsDock::logReceived(ConnectionType type, const QByteArray& data)
{
    // The block as it came, which over TCP may hold more or less than one frame: the dispatcher reads
    // the frames cut from the stream, this only finds where the data sets of a leading ASDU 10 start.
    QSet<int> highlights;
    if (!data.isEmpty() && static_cast<uchar>(data.at(0)) == iec103::typ::GenericData)
        highlights = itemStartOffsets(parseGenericAsduInPlace(data));
    trafficLog(type)->appendMessage(data, false, highlights);
}
