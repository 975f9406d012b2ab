/*
 * Converts between sets of bit positions, hex text and 16-bit words, and splits bracketed suffixes
 * off header texts. For writing, columnWords chains hexOfBits and splitHexWords; for reading,
 * rowsOfColumnWords reverses that through bitsOfHex. Rows {0, 17} with two words become
 * "00020001", then words 1 and 2, and read back as rows 0 and 17.
 */
#include "settings/controlwordbits.h"

#include <QRegularExpression>

#include <algorithm>

namespace {

const QRegularExpression& hexSuffix()
{
    static const QRegularExpression re(QStringLiteral("\\[([0-9A-Fa-f]+)\\]$"));
    return re;
}

// A suffix such as "[fade]" fits this pattern and the hex one, so the caller must know which kind
// its headers carry.
const QRegularExpression& colourSuffixPattern()
{
    static const QRegularExpression re(QStringLiteral("\\[([a-zA-Z]+)\\]$"));
    return re;
}

} // namespace

QStringList ControlWordBits::stripHexSuffixes(const QStringList& headers)
{
    QStringList stripped;
    stripped.reserve(headers.size());
    for (const QString& header : headers) {
        const QRegularExpressionMatch match = hexSuffix().match(header);
        stripped << (match.hasMatch() ? header.left(match.capturedStart()).trimmed() : header.trimmed());
    }
    return stripped;
}

QHash<int, QSet<int>> ControlWordBits::hexSuffixSets(const QStringList& headers)
{
    QHash<int, QSet<int>> sets;
    for (int i = 0; i < headers.size(); ++i) {
        const QRegularExpressionMatch match = hexSuffix().match(headers.at(i));
        // A "[0]" suffix still gets an entry, with an empty set, which differs from a header
        // without a suffix.
        if (match.hasMatch())
            sets.insert(i, bitsOfHex(match.captured(1)));
    }
    return sets;
}

QSet<int> ControlWordBits::bitsOfHex(const QString& hex)
{
    QSet<int> bits;
    bool ok = false;
    const qulonglong value = hex.trimmed().toULongLong(&ok, 16);
    if (!ok)
        return bits;
    for (int b = 0; b < 64; ++b) {
        if ((value >> b) & 1u)
            bits.insert(b);
    }
    return bits;
}

QString ControlWordBits::hexOfBits(const QSet<int>& bits)
{
    int highest = -1;
    for (int b : bits)
        highest = std::max(highest, b);
    if (highest < 0)
        return QStringLiteral("0000");
    // Rounds up to whole bytes, then to an even number: highest bit 17 needs 3 bytes and gets 4,
    // so the text always divides into 4-digit words.
    int bytes = (highest + 8) / 8;
    if (bytes % 2 == 1)
        ++bytes;
    QByteArray word(bytes, '\0');
    for (int b : bits) {
        if (b >= 0)
            word[b / 8] = char(uchar(word.at(b / 8)) | (1u << (b % 8)));
    }
    // The bytes were filled lowest first, but the text starts with the highest.
    std::reverse(word.begin(), word.end());
    return QString::fromLatin1(word.toHex()).toUpper();
}

QStringList ControlWordBits::splitHexWords(const QString& hex, int count)
{
    QStringList words;
    if (count < 1)
        return words;
    const int digits = 4 * count;
    const QString text = hex.size() >= digits ? hex.right(digits) : hex.rightJustified(digits, QLatin1Char('0'));
    // Prepending reverses the order, since the leftmost four digits are the highest word.
    for (int i = 0; i < count; ++i)
        words.prepend(text.mid(4 * i, 4));
    return words;
}

QList<uint> ControlWordBits::columnWords(const QSet<int>& rows, int count)
{
    QList<uint> words;
    for (const QString& word : splitHexWords(hexOfBits(rows), count)) {
        bool ok = false;
        const uint value = word.toUInt(&ok, 16);
        words << (ok ? value : 0u);
    }
    return words;
}

QSet<int> ControlWordBits::rowsOfColumnWords(const QList<qint64>& words)
{
    QSet<int> rows;
    for (int j = 0; j < words.size(); ++j) {
        for (int b : bitsOfHex(QString::number(words.at(j), 16)))
            rows.insert(16 * j + b);
    }
    return rows;
}

QString ControlWordBits::stripColourSuffix(const QString& header)
{
    const QRegularExpressionMatch match = colourSuffixPattern().match(header);
    return match.hasMatch() ? header.left(match.capturedStart()).trimmed() : header.trimmed();
}

QString ControlWordBits::colourSuffix(const QString& header)
{
    const QRegularExpressionMatch match = colourSuffixPattern().match(header);
    return match.hasMatch() ? match.captured(1) : QString();
}
