#pragma once

#include "comtrade/core/comtradeconfig.h"
#include "comtrade/core/plotchannel.h"
#include "viewer/columncurve.h"
#include "viewer/curvelevels.h"
#include "viewer/rawfromcurve.h"
#include "viewer/sampletimes.h"

#include <QMap>
#include <QStringList>
#include <QVector>

#include <functional>
#include <qcustomplot.h>

class ComtradeSamples;

// What the fault-record page hands a waveform viewer for one recording: the channel records (analog,
// then the derived line-to-line voltages, then digital), their names in that order, the time of every
// sample in microseconds and the raw and scaled samples of every channel by name.
struct ViewerRecording
{
    QVector<PlotChannel> channels;
    QStringList channelNames;
    // The time of every sample: a vector of their own until buildCurves, then the keys of a curve
    // with a point for every sample where there is one.
    SampleTimes times;
    QMap<QString, QVector<double>> rawValues;
    QMap<QString, QVector<double>> scaledValues;
    // The recording's DC parameters by channel name, a renamed repeat of a DC channel included.
    QMap<QString, DCParameter> dcParameters;
    // The line a viewer plots for each channel, built by buildCurves; a viewer shares them with its
    // plot rather than copying them.
    QMap<QString, QVector<QCPGraphData>> curves;
    // The levels of each long curve, for drawing it whole (prepare builds them).
    QMap<QString, CurveLevels> curveLevels;
    // The lines prepare reads from the recording's columns, in place of curves: every analog channel's
    // but a DC one's and a long one's with gaps. Their raw and scaled samples come from the columns
    // too, and no others are kept for them.
    QMap<QString, ColumnCurve> columnCurves;
    // Raw samples that single precision holds exactly (a recorder's integers), moved here from
    // rawValues by buildCurves at half the memory.
    QMap<QString, QVector<float>> compactRawValues;
    // Channels whose raw samples come back exactly from their curve's values, for every sample:
    // buildCurves keeps no raw samples for them, only how to get them back here.
    QMap<QString, RawFromCurve> curveRawFactors;
    // Set when a step below stopped for want of memory: the bytes it needed and those that were to
    // be had (-1: the system did not say). The recording is then incomplete and is not shown.
    qint64 neededBytes = 0;
    qint64 availableBytes = -1;
    bool outOfMemory() const { return neededBytes > 0; }

    // Builds it from a parsed recording. Every channel gets a name of its own, so two channels of one
    // name never share a series: a repeated name is told apart by " (2)", " (3)" and so on, and a
    // derived channel whose name a real channel already carries is left out. progress, when given,
    // hears 0..100 while the samples are copied; when it returns false the copy stops early and the
    // recording is incomplete. memoryLimit is the memory, in bytes, the copy may take: one that needs
    // more is not begun (outOfMemory()); by default what the system has available then. A copy the
    // system cannot give memory for ends the same way.
    static ViewerRecording fromRecording(const ComtradeConfig& config,
        const ComtradeSamples& samples,
        const std::function<bool(int)>& progress = {},
        qint64 memoryLimit = -1);

    // fromRecording followed by buildCurves with the recording's algorithm, in one: what a viewer is
    // given comes straight from the recording's columns, channel by channel, so the memory it takes
    // at its peak is what it takes once done and the reader's columns. Times that run backwards get
    // what fromRecording gives. progress and memoryLimit as for fromRecording.
    static ViewerRecording prepare(const ComtradeConfig& config,
        const ComtradeSamples& samples,
        const std::function<bool(int)>& progress = {},
        qint64 memoryLimit = -1);

    // Builds the curves a viewer plots, for the algorithm text of the recording: the scaled samples,
    // a DC channel with parameters by its algorithm's instant value (none under another algorithm)
    // and a status channel by only the samples next to a change. The scaled samples a curve holds
    // one for one (every channel but the DC ones) are dropped then, and so are the status samples:
    // the viewer reads them from the curve. Raw samples that the curve gives back exactly go (their
    // factor in curveRawFactors), and the times are then read from a curve; other raw samples that
    // single precision holds exactly move to compactRawValues. Nothing is built or moved for times that run backwards.
    // memoryLimit as for fromRecording: curves that would need more are not built, and outOfMemory() tells so.
    void buildCurves(const QString& algorithm, const std::function<bool(int)>& progress = {}, qint64 memoryLimit = -1);

    // The curve of one channel: a point per sample, or for held values only the samples next to a
    // change (the first and last always). Keys and values are cut to their common length.
    static QVector<QCPGraphData> curve(const SampleTimes& keys, const QVector<double>& values, bool held);

private:
    // The work of buildCurves; false when the memory for it was not to be had.
    bool buildCurvesWithin(const QString& algorithm, const std::function<bool(int)>& progress);
};
