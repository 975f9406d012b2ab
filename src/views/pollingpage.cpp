/*
 * Keeps pollingEnabled in step with the link state and with whether the page is shown; m_shown
 * remembers the latter while a configuration load holds polling off, so that Configured can
 * restore it.
 */
#include "views/pollingpage.h"

PollingPage::PollingPage(bool shownAtStart, QWidget* parent)
    : DevicePage(parent)
    , pollingEnabled(shownAtStart)
    , m_shown(shownAtStart)
{
}

void PollingPage::setLinkState(LinkState state)
{
    switch (state) {
    case LinkState::Disconnected:
    case LinkState::Connected:
        // An override of linkChanged decides whether DevicePage sees these two states.
        linkChanged(state);
        break;
    case LinkState::Identified:
        pollingEnabled = false; // the device's tables are being read anew
        break;
    case LinkState::Configured:
        pollingEnabled = m_shown;
        break;
    }
}

void PollingPage::setShown(bool shown)
{
    m_shown = shown;
    pollingEnabled = shown;
}

void PollingPage::linkChanged(LinkState state) { DevicePage::setLinkState(state); }
