/*
 * Formats through the locale, then strips its group separators: English 1,234.5 becomes 1234.5.
 */
#include "app/localenumber.h"

namespace LocaleNumber {

QString text(double value, char format, int precision, const QLocale& locale)
{
    QString shown = locale.toString(value, format, precision);
    return shown.remove(locale.groupSeparator());
}

} // namespace LocaleNumber
