/*
 * Turns bytes into hex, GB2312 and number text, and hex and GB2312 text back into bytes. Number
 * texts go through two caches: whole numbers from -32768 to 65535 come from blocks shared by the
 * whole process, and significantText keeps recent results per thread. On a miss, plainDecimalText
 * or writeSignificantText builds the text digit by digit, the latter leaving awkward values to
 * QString::number. A last helper puts a device address into a copy of a request.
 */
#include "protocol/bytetext.h"

#include "protocol/iec103constants.h"

#include <QRegularExpression>
#include <QTextCodec>

#include <array>
#include <atomic>
#include <cmath>
#include <cstring>

namespace {

QTextCodec* gb2312Codec()
{
    static QTextCodec* const codec = QTextCodec::codecForName("GB2312");
    return codec;
}

} // namespace

QString bytesToHexText(const QByteArray& bytes)
{
    static const char digits[] = "0123456789ABCDEF";
    if (bytes.isEmpty())
        return QString();
    // Prefilled with spaces, so the loop writes only the digits: 0A FF takes 2 * 3 - 1 = 5
    // characters. Empty input has to leave earlier, as its size would come out as -1.
    QString text(bytes.size() * 3 - 1, QLatin1Char(' '));
    QChar* out = text.data();
    for (int i = 0; i < bytes.size(); ++i) {
        const auto b = quint8(bytes.at(i));
        out[i * 3] = QLatin1Char(digits[b >> 4]);
        out[i * 3 + 1] = QLatin1Char(digits[b & 0x0F]);
    }
    return text;
}

QString frameNote(const QByteArray& frame, int position)
{
    return QStringLiteral(" (byte %1 of %2)").arg(position).arg(bytesToHexText(frame));
}

QString framePosition(int position)
{
    return QStringLiteral(" (byte %1)").arg(position);
}

QByteArray hexTextToBytes(const QString& text)
{
    static const QRegularExpression whiteSpace(QStringLiteral("\\s"));
    QString digits = text;
    digits.remove(whiteSpace);
    // An odd digit count is taken as a missing leading zero: "1 2F" becomes "012F", the bytes 01
    // 2F.
    if (digits.size() % 2 != 0)
        digits.prepend(QLatin1Char('0'));
    return QByteArray::fromHex(digits.toLatin1());
}

QString gb2312ToText(const QByteArray& bytes)
{
    return gb2312ToText(bytes.constData(), bytes.size());
}

QString gb2312ToText(const char* bytes, int size)
{
    // Only 0x00 and 0x01 at the end are cut as padding; the same bytes further in stay.
    while (size > 0 && (bytes[size - 1] == 0x00 || bytes[size - 1] == 0x01))
        --size;
    // GB2312 (EUC-CN) keeps 0x00-0x7F as ASCII, so plain ASCII text needs no codec.
    bool ascii = true;
    for (int i = 0; i < size && ascii; ++i)
        ascii = quint8(bytes[i]) < 0x80;
    QTextCodec* codec = gb2312Codec();
    QString text = ascii || !codec ? QString::fromLatin1(bytes, size) : codec->toUnicode(bytes, size);
    // The byte 0x40 stands for the degree sign here, so no decoded text contains an @.
    // textToGb2312 maps it back.
    text.replace(QChar(0x0040), QChar(0x00B0));
    return text;
}

QByteArray textToGb2312(const QString& text)
{
    QString t = text;
    t.replace(QChar(0x00B0), QChar(0x0040));
    QTextCodec* codec = gb2312Codec();
    return codec ? codec->fromUnicode(t) : t.toLatin1();
}

quint32 bytesToUInt32LE(const QByteArray& bytes)
{
    quint32 value = 0;
    // Short input fills the low bytes (34 12 gives 0x1234), empty input gives 0, and bytes after
    // the fourth are ignored.
    const int n = qMin(bytes.size(), 4);
    for (int i = 0; i < n; ++i)
        value |= quint32(quint8(bytes.at(i))) << (8 * i);
    return value;
}

namespace {

QString plainDecimalText(qint64 value)
{
    char buffer[24];
    char* end = buffer + sizeof buffer;
    char* p = end;
    // Negated as unsigned, because the smallest qint64 has no positive counterpart.
    quint64 magnitude = value < 0 ? 0 - quint64(value) : quint64(value);
    do {
        *--p = char('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude);
    if (value < 0)
        *--p = '-';
    return QString::fromLatin1(p, int(end - p));
}

constexpr qint64 kSharedFirst = -32768;
constexpr qint64 kSharedLast = 65535;
constexpr int kBlockSize = 256;
// 98304 values in blocks of 256 make 384 blocks with no remainder; a changed range must still
// divide evenly.
constexpr int kBlocks = int((kSharedLast - kSharedFirst + 1) / kBlockSize);

// Blocks of shared texts, each made on first use and kept for the life of the process.
const QString* sharedBlock(int block)
{
    static std::atomic<const QString*> blocks[kBlocks] = {};
    // Acquire pairs with the exchange below, so a thread that sees the pointer also sees the
    // finished texts.
    const QString* texts = blocks[block].load(std::memory_order_acquire);
    if (texts)
        return texts;
    auto* made = new QString[kBlockSize];
    for (int i = 0; i < kBlockSize; ++i)
        made[i] = plainDecimalText(kSharedFirst + qint64(block) * kBlockSize + i);
    const QString* expected = nullptr;
    // Threads may build the same block at once, but only one pointer is stored. A failed exchange
    // loads that pointer into expected, so every caller gets the same block.
    if (blocks[block].compare_exchange_strong(expected, made, std::memory_order_acq_rel))
        return made;
    delete[] made; // another thread made it first
    return expected;
}

} // namespace

QString decimalText(qint64 value)
{
    if (value < kSharedFirst || value > kSharedLast)
        return plainDecimalText(value);
    return sharedDecimalText(int(value));
}

// The value must lie in the shared range, since it indexes the table directly: 0 has index 32768,
// which is block 128, entry 0. The reference stays valid because stored blocks are never freed.
const QString& sharedDecimalText(int value)
{
    Q_ASSERT(value >= kSharedFirst && value <= kSharedLast);
    const int index = int(value - kSharedFirst);
    return sharedBlock(index / kBlockSize)[index % kBlockSize];
}

namespace {

QString writeSignificantText(double value);

} // namespace

QString significantText(double value)
{
    // Measured values, ranges and steps come back again and again: the last texts are kept per thread,
    // one per slot of a small table indexed by the value's bits.
    struct Slot
    {
        quint64 bits = 0;
        QString text;
    };
    thread_local std::array<Slot, 256> cache;
    quint64 bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    // The top 8 bits of the product give a slot from 0 to 255, matching the table's size.
    Slot& slot = cache[size_t((bits * 0x9E3779B97F4A7C15ULL) >> 56)];
    // The null check marks an unused slot: its bits are 0, the same as those of the value 0.0.
    // Comparing bits also keeps -0.0 apart from 0.0 and lets a NaN match itself.
    if (slot.text.isNull() || slot.bits != bits) {
        slot.bits = bits;
        slot.text = writeSignificantText(value);
    }
    return slot.text;
}

namespace {

QString writeSignificantText(double value)
{
    // Plain notation from 1e-3 up to 1e5; beyond, or at zero, negative zero, NaN and infinities,
    // QString::number decides.
    const double magnitude = std::fabs(value);
    // Written as a negation so that NaN, which fails both comparisons, ends up here too.
    if (!(magnitude >= 1e-3 && magnitude < 1e5))
        return value == 0.0 && !std::signbit(value) ? QStringLiteral("0") : QString::number(value, 'g', 6);
    static const double powers[] = { 1e-3, 1e-2, 1e-1, 1e0, 1e1, 1e2, 1e3, 1e4, 1e5 };
    int exponent = -3; // magnitude lies in [10^exponent, 10^(exponent + 1))
    // Stops at exponent 4 at the latest, as the magnitude is below 1e5.
    while (magnitude >= powers[exponent + 4])
        ++exponent;
    // Six significant digits as an integer in [100000, 1000000); the scale factor is exact, so the
    // product is off by one rounding at most, far inside the margin around a half.
    static const double scales[] = { 1e8, 1e7, 1e6, 1e5, 1e4, 1e3, 1e2, 1e1 };
    // For 12.5 the exponent is 1 and the scale 1e4, giving 125000.
    const double scaled = magnitude * scales[exponent + 3];
    const double whole = std::floor(scaled);
    const double fraction = scaled - whole;
    // This close to a half, the product's rounding error could tip the last digit the wrong way.
    if (std::fabs(fraction - 0.5) < 1e-6)
        return QString::number(value, 'g', 6);
    const qint64 digits = qint64(whole) + (fraction > 0.5 ? 1 : 0);
    // Rounding up can add a digit: 99999.96 scales to 999999.6 and becomes 1000000.
    if (digits < 100000 || digits >= 1000000)
        return QString::number(value, 'g', 6);

    char d[6];
    qint64 rest = digits;
    for (int i = 5; i >= 0; --i) {
        d[i] = char('0' + rest % 10);
        rest /= 10;
    }
    int last = 5; // trailing zeros of the fraction go
    // Zeros before the decimal point must survive: 100 has the digits 100000 and keeps the first
    // three, while 12.5 keeps 125.
    const int integerDigits = exponent >= 0 ? exponent + 1 : 0;
    while (last >= integerDigits && d[last] == '0')
        --last;
    char b[16];
    int n = 0;
    if (value < 0)
        b[n++] = '-';
    if (exponent >= 0) {
        for (int i = 0; i < integerDigits; ++i)
            b[n++] = d[i];
        if (last >= integerDigits) {
            b[n++] = '.';
            for (int i = integerDigits; i <= last; ++i)
                b[n++] = d[i];
        }
    } else {
        b[n++] = '0';
        b[n++] = '.';
        // One zero for each place between the point and the first digit: 0.00125 has exponent -3
        // and gets two.
        for (int i = exponent + 1; i < 0; ++i)
            b[n++] = '0';
        for (int i = 0; i <= last; ++i)
            b[n++] = d[i];
    }
    return QString::fromLatin1(b, n);
}

} // namespace

QByteArray withDeviceAddress(uchar address, const QByteArray& request)
{
    QByteArray out = request;
    // A request too short to hold an address byte comes back unchanged.
    if (out.size() > iec103::layout::AddrOffset)
        out[iec103::layout::AddrOffset] = char(address);
    return out;
}
