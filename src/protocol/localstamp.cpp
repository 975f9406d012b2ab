/*
 * Turns a date and time into fixed-layout text and reads such text back without applying a time
 * zone. The formatter writes digits straight into a buffer; the parser checks the shape first,
 * then either cuts the fields out by position or leaves other text to Qt's parsers. An impossible
 * date or time gives an empty text or an invalid result.
 */
#include "protocol/localstamp.h"

QString localStampText(const QDate& date, const QTime& time)
{
    if (!date.isValid() || !time.isValid())
        return QString();
    // Enough for any int year: at most 10 digits, plus the 19 characters after it.
    char b[32];
    int n = 0;
    // At least `digits` digits, more for a year past 9999.
    auto put = [&b, &n](int value, int digits) {
        for (int v = value, d = 0; v > 0; v /= 10)
            digits = qMax(digits, ++d);
        for (int i = digits - 1; i >= 0; --i) {
            b[n + i] = char('0' + value % 10);
            value /= 10;
        }
        n += digits;
    };
    int year = 0, month = 0, day = 0;
    date.getDate(&year, &month, &day);
    put(year, 4);
    b[n++] = '/';
    put(month, 2);
    b[n++] = '/';
    put(day, 2);
    b[n++] = ' ';
    put(time.hour(), 2);
    b[n++] = ':';
    put(time.minute(), 2);
    b[n++] = ':';
    put(time.second(), 2);
    b[n++] = '.';
    put(time.msec(), 3);
    return QString::fromLatin1(b, n);
}

QString localStampText(const QDateTime& time)
{
    return time.isValid() ? localStampText(time.date(), time.time()) : QString();
}

QDateTime parseLocalStamp(const QString& text, bool* exact)
{
    // The year has four digits, or five without a leading zero for a year past 9999 (a device's
    // 16-bit year goes up to 65535), as localStampText writes it.
    static const char shape[] = "/dd/dd dd:dd:dd.ddd";
    const int tail = int(sizeof shape) - 1;
    // A text of 23 characters leaves 4 for the year, one of 24 leaves 5; a shorter one fails
    // before text.at(0) is read.
    const int yearDigits = text.size() - tail;
    bool strict = yearDigits == 4 || (yearDigits == 5 && text.at(0) != QLatin1Char('0'));
    for (int i = 0; strict && i < text.size(); ++i) {
        const QChar c = text.at(i);
        const char want = i < yearDigits ? 'd' : shape[i - yearDigits];
        strict = want == 'd' ? (c >= QLatin1Char('0') && c <= QLatin1Char('9')) : c == QLatin1Char(want);
    }
    // Tells of the shape only: 2023/02/30 00:00:00.000 sets it, yet the result is invalid.
    if (exact)
        *exact = strict;
    if (!strict) {
        // Without a space, left(-1) and mid(0) both take the whole text; the space > 0 test
        // rejects that case.
        const int space = text.indexOf(QLatin1Char(' '));
        const QDate date = QDate::fromString(text.left(space), QStringLiteral("yyyy/MM/dd"));
        const QTime time = QTime::fromString(text.mid(space + 1), QStringLiteral("hh:mm:ss.zzz"));
        return space > 0 && date.isValid() && time.isValid() ? QDateTime(date, time, Qt::UTC) : QDateTime();
    }
    auto number = [&text](int from, int count) {
        int v = 0;
        for (int i = from; i < from + count; ++i)
            v = v * 10 + text.at(i).unicode() - '0';
        return v;
    };
    const int y = yearDigits;
    // With a four-digit year the month starts at 5, the day at 8, the hour at 11 and the
    // milliseconds at 20; a fifth digit shifts them all by one.
    const QDate date(number(0, y), number(y + 1, 2), number(y + 4, 2));
    const QTime time(number(y + 7, 2), number(y + 10, 2), number(y + 13, 2), number(y + 16, 3));
    if (!date.isValid() || !time.isValid())
        return QDateTime();
    return QDateTime(date, time, Qt::UTC);
}
