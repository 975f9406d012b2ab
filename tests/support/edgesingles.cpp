#include "support/edgesingles.h"

#include <QtEndian>

#include <cmath>
#include <cstring>

namespace {

// A decimal of seven to nine significant digits times a power of ten inside the single's range,
// rounded to the nearest single: what a device's setting or factor with many digits comes to.
quint32 manyDigits(QRandomGenerator& random)
{
    const int digits = 7 + random.bounded(3);
    const double mantissa
        = double(random.bounded(quint32(std::pow(10.0, digits - 1)), quint32(std::pow(10.0, digits))));
    const int exponent = random.bounded(-45 - (digits - 1), 39 - (digits - 1));
    const double value = mantissa * std::pow(10.0, exponent);
    const float single = float(random.bounded(2) ? -value : value);
    return std::isfinite(single) ? EdgeSingles::bits(single)
                                 : EdgeSingles::bits(std::copysign(3.40282347e+38f, single));
}

} // namespace

quint32 EdgeSingles::next(QRandomGenerator& random)
{
    const quint32 sign = random.bounded(2) ? 0x80000000u : 0u;
    switch (random.bounded(8)) {
    case 0:
    case 1:
    case 2:
        return manyDigits(random);
    case 3: // the smallest exponents: subnormals and the first normals
        return sign | random.bounded(0x01800000u);
    case 4: // the largest finite exponents
        return sign | (0x7E800000u + random.bounded(0x00800000u));
    case 5: {
        static const quint32 special[] = { 0x00000000u, 0x80000000u, 0x7F800000u, 0xFF800000u, 0x7FC00000u, 0xFFC00000u,
            0x7F800001u, 0x7FBFFFFFu, 0x00000001u, 0x007FFFFFu, 0x00800000u, 0x7F7FFFFFu, 0x4B189680u /* 10000000 */,
            0x4B18967Fu /* 9999999 */, 0x4B800001u /* 16777218 */, 0x3DCCCCCDu /* 0.1 */ };
        return special[random.bounded(int(sizeof special / sizeof special[0]))] ^ (random.bounded(4) ? 0u : sign);
    }
    case 6: // ordinary magnitudes, every bit of the mantissa set at random
        return sign | ((quint32(random.bounded(100, 160)) << 23) + random.bounded(0x00800000u));
    default:
        return random.generate();
    }
}

quint32 EdgeSingles::nextFinite(QRandomGenerator& random)
{
    for (;;) {
        const quint32 bits = next(random);
        if (std::isfinite(single(bits)))
            return bits;
    }
}

float EdgeSingles::single(quint32 bits)
{
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

quint32 EdgeSingles::bits(float value)
{
    quint32 bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

QByteArray EdgeSingles::bytes(quint32 bits)
{
    QByteArray data(4, '\0');
    qToLittleEndian(bits, data.data());
    return data;
}

QString EdgeSingles::describe(quint32 bits)
{
    return QStringLiteral("0x%1 (%2)")
        .arg(QString::number(bits, 16).rightJustified(8, QLatin1Char('0')).toUpper(),
            QString::number(double(single(bits)), 'g', 9));
}

bool EdgeSingles::isSingle(double value, quint32 bits)
{
    const float expected = single(bits);
    if (std::isnan(expected))
        return std::isnan(value);
    const double wanted = double(expected);
    return std::memcmp(&value, &wanted, sizeof value) == 0;
}
