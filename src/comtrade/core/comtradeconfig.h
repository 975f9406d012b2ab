#pragma once

#include "comtrade/core/comtradeanalogchannel.h"
#include "comtrade/core/comtradedigitalchannel.h"
#include "comtrade/core/dcparameter.h"

#include <QDateTime>
#include <QDebug>
#include <QMap>
#include <QString>
#include <QVector>

// A parsed .cfg and what its .hdr adds.
struct ComtradeConfig
{
    QString recordingDevice;
    int totalChannels = 0;
    int analogChannelCount = 0;
    int digitalChannelCount = 0;
    QVector<ComtradeAnalogChannel> analogChannels;
    QVector<ComtradeDigitalChannel> digitalChannels;
    // First number of the sampling line. This tool writes the sampling interval in microseconds there,
    // not a rate; its reader and writer share that convention.
    int sampleRate = 0;
    // Second number of the sampling line: the last sample number.
    int sampleCount = 0;
    // From the second date/time line, UTC; invalid when that line does not match.
    QDateTime datetime;
    QString dataFileType;
    QString comtradeAlgorithm = QStringLiteral("DFT");
    QMap<QString, DCParameter> dcParameters;
};

QDebug operator<<(QDebug debug, const ComtradeConfig& config);
