#pragma once

#include <QLocale>
#include <QString>

// Numbers as the tool shows them: in the operating system's locale (its decimal point), without
// group separators, so that a value reads the same in every table and editor and is never taken
// for two numbers.
namespace LocaleNumber {

// value in QLocale::toString's format ('f', 'g', 'e') and precision.
QString text(double value, char format, int precision, const QLocale& locale = QLocale());

} // namespace LocaleNumber
