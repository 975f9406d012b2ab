#pragma once

#include <QByteArray>

// What the ASDU parser does with the bytes it is given (its table and its text), with the codec's
// invariants checked; aborts when one does not hold. Shared by the hex-text and traffic-log entries.
void checkAsduParse(const QByteArray& bytes);
// Silences the log for the run.
void asduFuzzQuietLog();
