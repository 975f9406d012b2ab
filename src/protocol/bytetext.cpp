#include "protocol/bytetext.h"

#include "protocol/iec103constants.h"

#include <QRegularExpression>
#include <QTextCodec>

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
    if (digits.size() % 2 != 0)
        digits.prepend(QLatin1Char('0'));
    return QByteArray::fromHex(digits.toLatin1());
}

QString gb2312ToText(const QByteArray& bytes)
{
    int size = bytes.size();
    while (size > 0 && (bytes.at(size - 1) == 0x00 || bytes.at(size - 1) == 0x01))
        --size;
    // GB2312 (EUC-CN) keeps 0x00-0x7F as ASCII, so plain ASCII text needs no codec.
    bool ascii = true;
    for (int i = 0; i < size && ascii; ++i)
        ascii = quint8(bytes.at(i)) < 0x80;
    QTextCodec* codec = gb2312Codec();
    QString text
        = ascii || !codec ? QString::fromLatin1(bytes.constData(), size) : codec->toUnicode(bytes.constData(), size);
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
    const int n = qMin(bytes.size(), 4);
    for (int i = 0; i < n; ++i)
        value |= quint32(quint8(bytes.at(i))) << (8 * i);
    return value;
}

QString decimalText(qint64 value)
{
    char buffer[24];
    char* end = buffer + sizeof buffer;
    char* p = end;
    quint64 magnitude = value < 0 ? 0 - quint64(value) : quint64(value);
    do {
        *--p = char('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude);
    if (value < 0)
        *--p = '-';
    return QString::fromLatin1(p, int(end - p));
}

QByteArray withDeviceAddress(uchar address, const QByteArray& request)
{
    QByteArray out = request;
    if (out.size() > iec103::layout::AddrOffset)
        out[iec103::layout::AddrOffset] = char(address);
    return out;
}
