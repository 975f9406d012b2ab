/*
 * Turns the text lists of a value reply into Analog rows, one for each value. Both public
 * functions go through build, which fills the common fields and leaves factor and mode to their
 * lambda.
 */
#include "views/analogrows.h"

#include "device/devicetemplate.h"

#include <QDateTime>

namespace AnalogRows {

namespace {

    template <typename Entry, typename Fill>
    QList<Analog> build(const QStringList& indexes, const QStringList& values, const QList<Entry>& table, Fill fill)
    {
        QList<Analog> rows;
        rows.reserve(values.size());
        // Taken once, so all rows of a reply carry the same time.
        const QDateTime now = QDateTime::currentDateTime();
        for (int i = 0; i < values.size(); ++i) {
            Analog row;
            if (i < table.size()) {
                row.setDescription(table.at(i).name);
                row.setUnit(table.at(i).unit);
            }
            // Rows past the table's end get a null entry: with 5 values and 3 entries, rows 3 and
            // 4 use the lambda's defaults.
            fill(row, i < table.size() ? &table.at(i) : nullptr);
            row.setRaw(values.at(i).toDouble()); // a text that is no number gives 0
            // A missing or non-numeric index gives 0.
            row.setIoa(indexes.value(i).toUInt());
            row.setTime(now);
            rows.append(row);
        }
        return rows;
    }

} // namespace

QList<Analog> fromAnalogues(const QStringList& indexes, const QStringList& values, const QList<Analogue>& table)
{
    return build(indexes, values, table, [](Analog& row, const Analogue* entry) {
        row.setFactor(entry ? entry->cc2 : 1.0);
        row.setMode(entry ? entry->useMultiply : true);
    });
}

QList<Analog> fromPulses(const QStringList& indexes, const QStringList& values, const QList<Pulse>& table)
{
    return build(indexes, values, table, [](Analog& row, const Pulse* entry) {
        row.setFactor(entry ? entry->cc2 : 1000.0);
        // Unlike in fromAnalogues, the mode does not depend on the entry.
        row.setMode(false);
    });
}

} // namespace AnalogRows
