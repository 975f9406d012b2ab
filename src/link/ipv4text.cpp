/*
 * Recognises dotted IPv4 text with one shared pattern, rewrites it in plain decimal and strips the
 * IPv6-mapped prefix.
 */
#include "link/ipv4text.h"

#include <QRegularExpression>
#include <QStringList>

namespace {
const QRegularExpression& ipv4Pattern()
{
    static const QRegularExpression re(QStringLiteral(
        "(^|\\s)((25[0-5]|2[0-4][0-9]|[01]?[0-9][0-9]?)\\.){3}(25[0-5]|2[0-4][0-9]|[01]?[0-9][0-9]?)(\\s|$)"));
    return re;
}
} // namespace

namespace Ipv4Text {

bool isValid(const QString& text)
{
    return ipv4Pattern().match(text).hasMatch();
}

QString normalized(const QString& text)
{
    const QRegularExpressionMatch match = ipv4Pattern().match(text);
    if (!match.hasMatch())
        return QString();
    // The match includes the blanks that bound the address, so they are trimmed before the split.
    QStringList octets = match.captured(0).trimmed().split(QLatin1Char('.'));
    for (QString& octet : octets)
        octet = QString::number(octet.toInt(nullptr, 10));
    return octets.join(QLatin1Char('.'));
}

QString withoutMappedPrefix(const QString& address)
{
    static const QString prefix = QStringLiteral("::ffff:");
    if (address.startsWith(prefix, Qt::CaseInsensitive) && isValid(address.mid(prefix.size())))
        return address.mid(prefix.size());
    return address;
}

} // namespace Ipv4Text
