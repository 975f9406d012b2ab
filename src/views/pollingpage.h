#pragma once

#include "widgets/devicepage.h"

// A page that asks the device by itself on a timer: it polls while it is the page shown, and pauses
// while the device's configuration is being read anew.
class PollingPage : public DevicePage
{
    Q_OBJECT

public:
    // shownAtStart: whether the window starts with this page.
    explicit PollingPage(bool shownAtStart, QWidget* parent = nullptr);

    // Whether the page polls: while it is shown, except while the device's configuration loads.
    bool pollingEnabled;

    void setLinkState(LinkState state) override;
    void setShown(bool shown) override;

protected:
    // What the page does when the link comes or goes (Connected, Disconnected); by default it keeps
    // the connected flag.
    virtual void linkChanged(LinkState state);

private:
    bool m_shown;
};
