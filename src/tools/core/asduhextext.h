#pragma once

#include <QByteArray>
#include <QString>

// The bytes of an ASDU as a user hands it over in text: typed or pasted into the ASDU parser, or
// selected in the traffic log and parsed from there. Hex digit pairs become bytes as
// QByteArray::fromHex reads them (whatever is not a hex digit is skipped).

// The ASDU parser's input: blanks and line ends anywhere.
QByteArray asduBytesFromHexText(const QString& text);

// A traffic-log selection: each line's header ("[hh:mm:ss.zzz](n)direction: ") is removed, the
// lines are joined, and of that text only what stands after the first ':' and before the last '['
// is taken.
QByteArray asduBytesFromLogSelection(const QString& selection);
