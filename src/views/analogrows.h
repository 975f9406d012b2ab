#pragma once

#include "device/analog.h"

#include <QList>
#include <QStringList>

struct Analogue;
struct Pulse;

// Rows of a value reply: row i takes the name, unit and factor of template entry i (by position,
// never by entry number) and the entry number of the reply as its ioa.
namespace AnalogRows {

QList<Analog> fromAnalogues(const QStringList& indexes, const QStringList& values, const QList<Analogue>& table);
QList<Analog> fromPulses(const QStringList& indexes, const QStringList& values, const QList<Pulse>& table);

} // namespace AnalogRows
