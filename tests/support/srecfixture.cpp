/*
 * Builds records as hex text, assembles them into a whole image and writes that to a file.
 */
#include "support/srecfixture.h"

#include <QFile>

namespace SrecFixture {

QString record(int type, const QByteArray& addressAndData)
{
    QByteArray bytes;
    // The length counts the checksum too: 2 address and 16 data bytes give 19, or 0x13.
    bytes.append(char(addressAndData.size() + 1));
    bytes.append(addressAndData);
    int sum = 0;
    for (char c : bytes)
        sum += quint8(c);
    // Ones' complement of the sum's low byte: the end record's bytes 03 00 00 sum to 3, giving FC.
    bytes.append(char(0xFF - (sum & 0xFF)));
    return QStringLiteral("S%1").arg(type) + QString::fromLatin1(bytes.toHex().toUpper());
}

QStringList lines(int count)
{
    QStringList out;
    if (count <= 0)
        return out;
    out << record(0, QByteArray::fromHex("0000484452"));
    // count includes header and end record, so 2 gives no data and 3 gives one record at address
    // 0.
    for (int i = 1; i < count - 1; ++i) {
        const int address = (i - 1) * 16;
        QByteArray body;
        body.append(char((address >> 8) & 0xFF));
        body.append(char(address & 0xFF));
        for (int b = 0; b < 16; ++b)
            body.append(char((i * 7 + b * 13) & 0xFF));
        out << record(1, body);
    }
    if (count > 1)
        out << record(9, QByteArray::fromHex("0000"));
    return out;
}

bool write(const QString& path, const QStringList& lines)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    for (const QString& line : lines)
        file.write(line.toLatin1() + '\n');
    file.close();
    return file.error() == QFileDevice::NoError;
}

} // namespace SrecFixture
