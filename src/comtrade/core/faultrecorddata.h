#pragma once

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

// What an upload collects from the device, as the COMTRADE writer turns it into files. The fault
// record page fills it step by step from the disturbance-data replies.
struct FaultRecordData
{
    QString deviceModel;
    // ComtradeAlgorithm flags the device reported (ALGO_DFT 1, ALGO_90DEG 2, ...).
    int algorithmFlags = 1;
    // Fault number FAN and the list row's time (local).
    int fan = 0;
    QDateTime faultTime;
    // The ASDU 26 time: hour, minute, milliseconds within the minute (0..59999).
    uchar hour = 0;
    uchar minute = 0;
    ushort msecond = 0;
    // Sampling interval in microseconds (ASDU 26 INT).
    ushort interval = 0;
    // Tag replies: the initial state of each status channel, then the state changes as three
    // parallel lists (sample position, 1-based status channel, new state).
    QStringList digitalChannelOriginalValues;
    QStringList digitalChannelWaveIds;
    QStringList digitalChannelIds;
    QStringList digitalChannelNewStates;
    // One cc2 and one list of raw value texts per analog channel, in channel order.
    QList<float> analogChannelFactors;
    QList<QStringList> analogChannelValues;
    QStringList analogChannelNames;
    QStringList digitalChannelNames;
    // DC channel name to its three group-80 values joined by ",".
    QMap<QString, QString> dcParameterTexts;
};
