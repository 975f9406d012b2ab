/*
 * Keeps a recording as parallel columns, number and time first, so that one row index reaches the
 * same sample in each; append adds a row to all columns or to none.
 */
#include "comtrade/core/comtradesamples.h"

ComtradeSamples::ComtradeSamples(int analogCount, int digitalCount)
    : m_columns(2 + analogCount + digitalCount)
    , m_analogCount(analogCount)
{
}

void ComtradeSamples::setTimestamps(const SampleColumn& times)
{
    // Times of another length are ignored without a word, since they would break the shared row
    // index.
    if (m_columns.size() >= 2 && times.size() == m_size)
        m_columns[1] = times;
}

ComtradeSample ComtradeSamples::at(int i) const
{
    ComtradeSample sample;
    // A default-constructed object has no columns, not even number and time.
    if (m_columns.isEmpty())
        return sample;
    sample.index = int(sampleNumbers().at(i));
    sample.timestamp = timestamps().at(i);
    sample.analogValues.resize(m_analogCount);
    for (int c = 0; c < m_analogCount; ++c)
        sample.analogValues[c] = analog(c).at(i);
    const int digitalCount = this->digitalCount();
    sample.digitalValues.resize(digitalCount);
    for (int c = 0; c < digitalCount; ++c)
        sample.digitalValues[c] = int(digital(c).at(i));
    return sample;
}

bool ComtradeSamples::append(const double* values)
{
    const int count = m_columns.size();
    SampleColumn* columns = m_columns.data();
    for (int c = 0; c < count; ++c) {
        if (!columns[c].append(values[c])) {
            // Columns before c already hold the new value; cutting them to m_size, not yet raised,
            // undoes the row.
            for (int done = 0; done < c; ++done)
                columns[done].truncate(m_size);
            return false;
        }
    }
    ++m_size;
    return true;
}

void ComtradeSamples::squeeze()
{
    for (SampleColumn& column : m_columns)
        column.squeeze();
}

qint64 ComtradeSamples::bytes() const
{
    qint64 total = 0;
    // Unlike bytesAsDoubles, this counts numbers, times and the column objects.
    for (const SampleColumn& column : m_columns)
        total += column.bytes() + qint64(sizeof(SampleColumn));
    return total;
}
