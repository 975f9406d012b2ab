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

// A message is drawn left of the permanent fields, in whatever room they leave. The peer address,
// which may be cut, gives way to it; where even that is not enough (a large font, a long translation
// beside the device identity) the window widens, up to the screen's width, and then the state gives
// way while the message shows. A message longer still is elided by the status bar.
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
    const int room = width() - fields - needed;
    if (room >= m_peerLabel->minimumWidth() + spacing) {
        m_peerLabel->setMaximumWidth(room - spacing);
        return;
    }
    m_peerLabel->setVisible(false);
    QWidget* mainWindow = window();
    const int frame = mainWindow->frameGeometry().width() - mainWindow->width();
    const int most
        = mainWindow->screen() ? mainWindow->screen()->availableGeometry().width() - frame : mainWindow->width();
    const int before = mainWindow->width();
    if (room < 0 && !mainWindow->isMaximized() && !mainWindow->isFullScreen() && mainWindow->width() < most)
        mainWindow->resize(qMin(mainWindow->width() - room, most), mainWindow->height());
    if (room + mainWindow->width() - before < 0)
        m_stateLabel->setVisible(false);
}
