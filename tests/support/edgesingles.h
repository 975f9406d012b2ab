#pragma once

#include <QByteArray>
#include <QRandomGenerator>
#include <QString>

// Singles a device may send, weighted towards where a six-digit text loses them: seven to nine
// significant digits at every exponent, the smallest and largest exponents (subnormals included),
// both zeros, infinities, NaNs, and any bit pattern at all.
namespace EdgeSingles {

// The bits of one single drawn from random.
quint32 next(QRandomGenerator& random);
// The same, but always a finite number.
quint32 nextFinite(QRandomGenerator& random);

float single(quint32 bits);
// The bits of a single, as single() takes them.
quint32 bits(float value);
// The four bytes as the device sends them, little-endian.
QByteArray bytes(quint32 bits);
// "0x4B189680 (1.0e+07)": the bits and the value with nine significant digits, for a failure message.
QString describe(quint32 bits);

// Whether the double is the single itself: the same bits of the same value, any NaN for a NaN.
bool isSingle(double value, quint32 bits);

} // namespace EdgeSingles
