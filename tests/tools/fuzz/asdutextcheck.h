#pragma once

#include <QByteArray>

#include <cstddef>
#include <cstdint>

class QString;

// What the ASDU parser does with the bytes it is given (its table and its text), with the codec's
// invariants checked; aborts when one does not hold. Shared by the hex-text and traffic-log entries.
void checkAsduParse(const QByteArray& bytes);
// Turns the input, as UTF-8 text, into bytes with `toBytes`, checks that they are no more than its hex
// digits can give, and then checks their parse; aborts when something does not hold.
int checkAsduText(const uint8_t* data, size_t size, QByteArray (*toBytes)(const QString&));
