#pragma once

#include "widgets/elidingstatusbar.h"

class ElidedLabel;
class LoadingLabel;
class QLabel;
class StatusIndicator;

// The main window's status bar: messages at the left; at the right the loading dots, the connected
// peer, the link state or the device's identity and the connection lamp. The state is never cut;
// for a message the window widens up to the screen's width, then the message is elided before the
// peer, then the peer gives way, then the state while the message shows.
class MainStatusBar : public ElidingStatusBar
{
    Q_OBJECT

public:
    explicit MainStatusBar(QWidget* parent);

    // "[address:cpu]" while connected, empty otherwise.
    void showPeer(const QString& peer);
    // "Connected", "Disconnected" or the device's identity; toolTip says more where the text is short.
    void showState(const QString& text, const QString& toolTip = QString());
    // The lamp: 0 red (disconnected), 1 green (connected).
    void setLampStatus(int status);
    LoadingLabel* loadingLabel() const { return m_loadingLabel; }

private:
    void makeRoomForMessage(const QString& message);

    LoadingLabel* m_loadingLabel;
    ElidedLabel* m_peerLabel;
    QLabel* m_stateLabel;
    StatusIndicator* m_lamp;
};
