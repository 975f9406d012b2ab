#pragma once

#include "comtrade/core/dcparameter.h"
#include "comtrade/core/plotchannel.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVector>

// The values shown at the viewer's cursors: one-cycle DFT, the "90-Degree" estimate and the scaling
// of DC measurement channels. Single-precision where the device computes in single precision.

// Cursor value kinds; tValueKindName gives each its translated text, the key of the value maps.
enum TValueKind
{
    TValueRms = 0,
    TValuePhase = 1,
    TValueInstant = 2,
    TValueHarmonic1 = 3, // 3..11: harmonic h = kind - 2
    TValueHarmonic9 = 11,
    TValueRaw = 12,
    TValueKindCount = 13
};

// Translated text of a kind in the context "QObject"; "Unknown" for any other number.
QString tValueKindName(int kind);
// tValueKindName of every kind, in kind order: looked up once for the values of many channels.
QStringList tValueKindNames();
// 0, 1, ..., 12.
QList<int> defaultTValueKinds();

// A channel whose name starts with "DC", "Iz" or "Uz", in any case.
bool isDcChannel(const QString& name);
bool hasDcChannel(const QStringList& names);

// Why a cursor value has no number, stored in the value's place as a NaN that the channel table
// tells apart from any value: the recording's rate gives no whole number of samples a cycle, or it
// states no rate, or a cycle is too long to work out at every cursor step, or the "90-Degree"
// estimate, made for 12 samples a cycle, meets another number.
enum class TValueGap
{
    None,
    NotWholeCycle,
    UnknownRate,
    CycleTooLong,
    NotTwelvePerCycle
};
double tValueGapValue(TValueGap gap);
// None for every value that is not one of tValueGapValue's.
TValueGap tValueGap(double value);

// RMS of harmonic h over the n samples from start (samples outside the vector count as 0), times scale.
float dftAmplitude(const QVector<double>& samples, int start, int n, quint16 harmonic, float scale);
// Phase of harmonic h in degrees, 0 <= phase < 360; 0 when n is 0.
float dftPhase(const QVector<double>& samples, int start, int n, quint16 harmonic);
// x[n-2] + x[n] - x[n-6] - x[n-8]; callers pass 8 <= n < x.size().
double dcFilter(const QVector<double>& x, int n);
// sqrt(y(n)^2 + y(n-3)^2) with y = dcFilter (0 below index 8).
double ninetyDegreeMagnitude(const QVector<double>& x, int n);
// The integer divisor of the "90-Degree" estimate for factor a: round(65535 / (a * 203 * 64)).
// 0 when it is zero, not finite or beyond int: the estimate then has no value.
int ninetyDegreeDivisor(double a);

double dcFilteringInstantValue(double raw, double level, double multiplier, double selector);
double dcFilteringRms(double previous, double raw, double level, double multiplier, double selector);
double dcFiltering4InstantValue(double raw, double level, double multiplier, double selector);
double dcFiltering4Rms(double r0, double r1, double r2, double r3, double level, double multiplier, double selector);

// Fills channel.t1Values and channel.t2Values for the cursor indices t1 and t2 under the algorithm
// index (ComtradeAlgorithm::index). A cursor outside the samples gets no values. The RMS, phase and
// harmonics take one cycle of samplesPerCycle samples from the cursor on (SampleCycles::at); where
// that is no whole number they hold the gap that says why.
void computeTValues(PlotChannel& channel,
    int t1,
    int t2,
    const QVector<double>& scaled,
    const QVector<double>& raw,
    const QList<int>& kinds,
    int algorithm,
    const QMap<QString, DCParameter>& dcParameters,
    int samplesPerCycle = 12);
// The values of one cursor at index t into values, as computeTValues gives them to that cursor;
// names are tValueKindNames().
void computeCursorValues(QMap<QString, double>& values,
    const PlotChannel& channel,
    int t,
    const QVector<double>& scaled,
    const QVector<double>& raw,
    const QList<int>& kinds,
    int algorithm,
    const QMap<QString, DCParameter>& dcParameters,
    int samplesPerCycle,
    const QStringList& names);
