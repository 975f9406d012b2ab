#pragma once

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

// Bit arithmetic of the control-word editors. A column-oriented table (BO, LED, FUNC, COMM) stores
// each column in W consecutive 16-bit words, bit b of word j being row 16 j + b; header suffixes in
// square brackets name, as a hex bit set, the cells a column (or a BI row) may check.
class ControlWordBits
{
public:
    // Each header without a trailing "[hex]" suffix, trimmed.
    static QStringList stripHexSuffixes(const QStringList& headers);
    // Header index -> the bits of its "[hex]" suffix; headers without one have no entry.
    static QHash<int, QSet<int>> hexSuffixSets(const QStringList& headers);
    // Positions of the 1 bits of an unsigned 64-bit hex number; empty when the text is none.
    static QSet<int> bitsOfHex(const QString& hex);
    // The bits as hex text of an even number of bytes, highest byte first ("0000" for none).
    static QString hexOfBits(const QSet<int>& bits);
    // The hex text as count 4-digit words, lowest word first (padded or cut on the left).
    static QStringList splitHexWords(const QString& hex, int count);

    // The W words of one column of a column-oriented table, lowest word first.
    static QList<uint> columnWords(const QSet<int>& rows, int count);
    // The rows a column's words check: bit b of word j is row 16 j + b.
    static QSet<int> rowsOfColumnWords(const QList<qint64>& words);

    // A header without a trailing "[colour]" suffix, trimmed, and the colour name it carried.
    static QString stripColourSuffix(const QString& header);
    static QString colourSuffix(const QString& header);
};
