#pragma once

#include <QString>

// An IPv4 address as the user types it: four dot-separated decimal numbers 0 to 255 (up to three
// digits each, leading zeros allowed), with blanks around it.
namespace Ipv4Text {

bool isValid(const QString& text);
// The address in plain decimal ("198.051.100.010" gives "198.51.100.10"); empty when text is no such
// address. Leading zeros are never read as octal.
QString normalized(const QString& text);
// A listener on both stacks reports an IPv4 peer as "::ffff:a.b.c.d": the plain "a.b.c.d" of such an
// address (the prefix in either case), any other address as it is.
QString withoutMappedPrefix(const QString& address);

} // namespace Ipv4Text
