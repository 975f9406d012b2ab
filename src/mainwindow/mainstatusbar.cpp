#include "mainwindow/mainstatusbar.h"

#include "mainwindow/elidedlabel.h"
#include "mainwindow/statusindicator.h"
#include "widgets/loadinglabel.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLayout>
#include <QScreen>

// The status bar is the main window's: its texts keep the window's translation context.

namespace {
constexpr int kStateMinimumWidth = 100;
constexpr int kGapWidth = 6; // at the right edge
} // namespace

MainStatusBar::MainStatusBar(QWidget* parent)
    : ElidingStatusBar(parent)
{
    showMessage(QCoreApplication::translate("MainWindow", "Ready"));
    // Where the status bar is short of room, the peer address gives way first, cut with an ellipsis.
    m_peerLabel = new ElidedLabel(this);
    m_peerLabel->setObjectName(QStringLiteral("peerLabel"));
    m_peerLabel->setMinimumWidth(50);
    m_stateLabel = new QLabel(QCoreApplication::translate("MainWindow", "Disconnected"), this);
    m_stateLabel->setObjectName(QStringLiteral("stateLabel"));
    m_stateLabel->setTextFormat(Qt::PlainText); // the identity text comes from the device
    m_stateLabel->setMinimumWidth(kStateMinimumWidth);
    m_lamp = new StatusIndicator(this);
    m_lamp->setStatus(0);
    auto* gap = new QWidget(this);
    gap->setFixedWidth(kGapWidth);
    addPermanentWidget(m_peerLabel);
    addPermanentWidget(m_stateLabel);
    addPermanentWidget(m_lamp);
    addPermanentWidget(gap);
    setSizeGripEnabled(false);

    m_loadingLabel = new LoadingLabel(this);
    m_loadingLabel->stop();
    insertPermanentWidget(0, m_loadingLabel, 0);
    connect(this, &QStatusBar::messageChanged, this, &MainStatusBar::makeRoomForMessage);
}

void MainStatusBar::showPeer(const QString& peer)
{
    m_peerLabel->setText(peer);
}

void MainStatusBar::showState(const QString& text, const QString& toolTip)
{
    m_stateLabel->setToolTip(toolTip);
    // The state and the device identity are never cut: the window's minimum width follows them,
    // and the peer address beside them gives way first.
    m_stateLabel->setText(text);
    m_stateLabel->setMinimumWidth(qMax(kStateMinimumWidth, m_stateLabel->sizeHint().width()));
}

void MainStatusBar::setLampStatus(int status)
{
    m_lamp->setStatus(status);
}

// A message is drawn left of the permanent fields, in whatever room they leave. Where the peer
// address beside it would be cut, the window widens first, up to the screen's width; there the
// message is elided rather than the address while a readable start of the message stays. Where even
// the shortest address leaves no room (a large font, a long translation beside the device
// identity) the address gives way, the window widens, and then the state gives way while the
// message shows. A message longer still is elided by the status bar.
void MainStatusBar::makeRoomForMessage(const QString& message)
{
    m_peerLabel->setMaximumWidth(QWIDGETSIZE_MAX);
    m_peerLabel->setVisible(true);
    m_stateLabel->setVisible(true);
    if (message.isEmpty())
        return;
    // QStatusBar keeps 6 pixels before the message and 12 after it; its layout spaces the fields.
    const int spacing = layout() ? layout()->spacing() : 0;
    int fields = 0;
    for (QWidget* field :
        { static_cast<QWidget*>(m_loadingLabel), static_cast<QWidget*>(m_stateLabel), static_cast<QWidget*>(m_lamp) }) {
        if (field->isVisibleTo(this))
            fields += qMax(field->minimumWidth(), field->sizeHint().width()) + spacing;
    }
    fields += kGapWidth + spacing;
    const int needed = fontMetrics().horizontalAdvance(message) + 18;
    int room = width() - fields - needed;
    QWidget* mainWindow = window();
    const int frame = mainWindow->frameGeometry().width() - mainWindow->width();
    const int most
        = mainWindow->screen() ? mainWindow->screen()->availableGeometry().width() - frame : mainWindow->width();
    const bool mayWiden = !mainWindow->isMaximized() && !mainWindow->isFullScreen() && mainWindow->width() < most;
    const int peerWhole = m_peerLabel->sizeHint().width() + spacing;
    if (room >= m_peerLabel->minimumWidth() + spacing) {
        // The address is cut only once the window is as wide as the screen; there the message,
        // elided by the bar with its whole text as the tool tip, leaves the address whole as long
        // as a readable start of it stays.
        if (room < peerWhole && mayWiden) {
            const int before = mainWindow->width();
            mainWindow->resize(qMin(before + peerWhole - room, most), mainWindow->height());
            room += mainWindow->width() - before;
        }
        const int messageLeast = fontMetrics().averageCharWidth() * 12 + 18;
        if (room < peerWhole && room + needed - messageLeast < peerWhole)
            m_peerLabel->setMaximumWidth(room - spacing);
        return;
    }
    m_peerLabel->setVisible(false);
    const int before = mainWindow->width();
    if (room < 0 && mayWiden)
        mainWindow->resize(qMin(mainWindow->width() - room, most), mainWindow->height());
    if (room + mainWindow->width() - before < 0)
        m_stateLabel->setVisible(false);
}
