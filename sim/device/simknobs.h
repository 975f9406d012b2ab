#pragma once

#include <QHash>
#include <QSet>
#include <QString>

// Test knobs, keyed by request kind (SimDevice::requestKinds(), e.g. "setting-check", "reset").
struct SimKnobs
{
    QSet<QString> refuse; // writes answered negatively (COT 29; firmware: "NO")
    QSet<QString> drop; // requests that get no reply
    QSet<QString> empty; // reads answered with no items (generic data, NGD 0)
    QHash<QString, int> delayMs; // replies held back this long (later replies wait behind them)
    QSet<QString> disconnectAfter; // the link is dropped once the reply is sent
    bool echoAddress = false; // answer any common address, echoing the request's byte 3
    char identForm = 'B'; // ASDU 5 layout: 'A' 19 bytes, 'B' fields, 'C' fixed 20 bytes
    int restartDelayMs = 3000; // how long a restart keeps the device silent
};
