#pragma once

#include "comtrade/core/comtradeanalogchannel.h"
#include "comtrade/core/comtradedigitalchannel.h"
#include "comtrade/core/dcparameter.h"
#include "comtrade/core/samplecycles.h"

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
    // The line frequency in Hz; 0 when the line is not a number.
    double lineFrequency = 0.0;
    // First number of the first sampling line. This tool writes the sampling interval in microseconds
    // there, not a rate; its reader and writer share that convention. Other recorders write a rate in
    // Hz (samplingRates); the reader tells the two apart by the time stamps.
    int sampleRate = 0;
    // The first number of every sampling line as written, and the last sample number of each.
    QVector<double> samplingRates;
    QVector<qint64> lastSamples;
    // Second number of the last sampling line: the last sample number.
    int sampleCount = 0;
    // The factor of the .dat's time stamps (1 when the .cfg has none).
    double timeMultiplier = 1.0;
    // Samples a cycle of the line frequency, known once the .dat has been read.
    SampleCycles cycles;
    // From the second date/time line, UTC; invalid when that line does not match.
    QDateTime datetime;
    // From the first date/time line, UTC: the time of the first sample in other recorders' files,
    // whose second line is the trigger.
    QDateTime firstDatetime;
    // The microseconds below the millisecond of each line (a QDateTime holds milliseconds).
    int datetimeMicroseconds = 0;
    int firstMicroseconds = 0;
    // This tool's own recording (the sampling interval in microseconds, or its .hdr): the first
    // sample lies at the second date/time line, and no trigger is marked.
    bool ownRecording = false;

    // The time of the first sample, where the time axis starts, and its microseconds below the
    // millisecond: the second line in this tool's own recordings, the first in others' (the
    // second where the first cannot be read).
    bool startsAtFirstLine() const { return !ownRecording && firstDatetime.isValid(); }
    QDateTime axisStart() const { return startsAtFirstLine() ? firstDatetime : datetime; }
    int axisStartMicroseconds() const { return startsAtFirstLine() ? firstMicroseconds : datetimeMicroseconds; }
    // The trigger on the time axis, in microseconds after its start; -1 where none is marked (this
    // tool's own recordings, a line that cannot be read, a trigger before the first sample).
    qint64 triggerOnAxis() const
    {
        if (!startsAtFirstLine() || !datetime.isValid())
            return -1;
        const qint64 us = firstDatetime.msecsTo(datetime) * 1000 + datetimeMicroseconds - firstMicroseconds;
        return us >= 0 ? us : -1;
    }
    QString dataFileType;
    QString comtradeAlgorithm = QStringLiteral("DFT");
    QMap<QString, DCParameter> dcParameters;
};

QDebug operator<<(QDebug debug, const ComtradeConfig& config);
