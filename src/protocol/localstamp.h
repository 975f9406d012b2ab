#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

// A device's clock knows no time zone: the times it sends (report and fault-record times) are its
// wall-clock reading, kept and shown as they came in every time zone of this machine. They are held
// as Qt::UTC date-times only so that no zone rule (a daylight-saving gap or a repeated hour) ever
// moves, doubles or drops one.

// "yyyy/MM/dd hh:mm:ss.zzz" of a valid date and time, the year with more digits past 9999; empty for
// an invalid one.
QString localStampText(const QDate& date, const QTime& time);
QString localStampText(const QDateTime& time);

// Reads a time written as above back, as a zone-free (Qt::UTC) QDateTime: the exact shape field by
// field, with a year of four digits or of five past 9999 (then *exact is set: the text is its own
// formatted form), any other text through QDate's and QTime's parsers with the same format. Invalid
// for anything else.
QDateTime parseLocalStamp(const QString& text, bool* exact = nullptr);
