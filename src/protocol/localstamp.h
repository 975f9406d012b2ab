#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

// Whether the valid date and time exist as a local time (not in a daylight-saving gap), as
// QDateTime(date, time, Qt::LocalTime).isValid() says. The answer is kept per second for the calling
// thread: the system's zone lookup behind it costs a file-system check on every call, and the report
// decoder asks for nearly the same stamps over and over.
bool localTimeExists(const QDate& date, const QTime& time);

// "yyyy/MM/dd hh:mm:ss.zzz" of a valid date and time, as QDateTime(date, time, Qt::LocalTime) formats
// it: empty when that local time does not exist.
QString localStampText(const QDate& date, const QTime& time);
QString localStampText(const QDateTime& time);

// Reads a time written as above back into a local QDateTime: the exact shape field by field, with a
// year of four digits or of five past 9999 (then *exact is set: the text is its own formatted form), any other text
// through QDateTime's parser with the same format. Invalid for anything else and for a local time that does not exist.
QDateTime parseLocalStamp(const QString& text, bool* exact = nullptr);
