/*
 * Both functions strip the text around the digits, then leave the conversion to
 * QByteArray::fromHex.
 */
#include "tools/core/asduhextext.h"

#include <QRegularExpression>
#include <QStringList>

QByteArray asduBytesFromHexText(const QString& text)
{
    QString hex = text.simplified();
    hex.remove(QLatin1Char(' '));
    return QByteArray::fromHex(hex.toLatin1());
}

QByteArray asduBytesFromLogSelection(const QString& selection)
{
    // The pattern is anchored, so it is applied line by line.
    static const QRegularExpression header(QStringLiteral("^\\[\\d{2}:\\d{2}:\\d{2}\\.\\d{3}\\]\\(\\d+\\)[^:]*:\\s*"));
    QString joined;
    for (QString line : selection.split(QLatin1Char('\n'))) {
        line.remove(header);
        joined += line + QLatin1Char('\n');
    }
    QString text = joined.trimmed();
    // Catches a header selected only in part: "23.456](1)Tx: 68 05" leaves "68 05". A colon ending
    // the text is ignored.
    const int colon = text.indexOf(QLatin1Char(':'));
    if (colon >= 0 && colon + 1 < text.size())
        text = text.mid(colon + 1).trimmed();
    const int bracket = text.lastIndexOf(QLatin1Char('['));
    if (bracket >= 0)
        text = text.left(bracket).trimmed();
    text.remove(QLatin1Char('\n'));
    text.remove(QLatin1Char('\r'));
    return QByteArray::fromHex(text.toLatin1());
}
