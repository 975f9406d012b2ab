#pragma once

#include "views/pollingpage.h"

#include <QtTest>

// What the main window tells a polling page: polling runs while the page is shown, pauses while the
// device's configuration loads, and the link state sets the connected flag. The caller checks
// QTest::currentTestFailed() afterwards.
inline void checkPollingFollowsThePageShownAndTheConfiguration(PollingPage& page)
{
    using State = DevicePage::LinkState;
    page.setShown(true);
    page.setLinkState(State::Connected);
    QVERIFY(page.connected);
    QVERIFY(page.pollingEnabled);
    page.setLinkState(State::Identified);
    QVERIFY(!page.pollingEnabled);
    QVERIFY(page.connected);
    page.setLinkState(State::Configured);
    QVERIFY(page.pollingEnabled);

    page.setShown(false);
    QVERIFY(!page.pollingEnabled);
    page.setLinkState(State::Identified);
    page.setLinkState(State::Configured);
    QVERIFY(!page.pollingEnabled); // another page is still shown
    page.setShown(true);
    QVERIFY(page.pollingEnabled);
    page.setLinkState(State::Disconnected);
    QVERIFY(!page.connected);
}
