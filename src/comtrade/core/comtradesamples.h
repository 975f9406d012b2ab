#pragma once

#include "comtrade/core/comtradesample.h"
#include "comtrade/core/samplecolumn.h"

#include <QVector>

// The samples of one recording, stored by column: the sample numbers, the times in microseconds as
// written, then one column per analog channel (raw values as written) and one per status channel, in
// file order. Each column takes only the bytes its values need (SampleColumn), so a recording of a
// few channels and millions of samples takes about what its values are, not a record per line.
// Copies share the columns.
class ComtradeSamples
{
public:
    ComtradeSamples() = default;
    ComtradeSamples(int analogCount, int digitalCount);

    int size() const { return m_size; }
    bool isEmpty() const { return m_size == 0; }
    int analogCount() const { return m_analogCount; }
    int digitalCount() const { return qMax(0, m_columns.size() - 2 - m_analogCount); }

    const SampleColumn& sampleNumbers() const { return m_columns.at(0); }
    const SampleColumn& timestamps() const { return m_columns.at(1); }
    const SampleColumn& analog(int channel) const { return m_columns.at(2 + channel); }
    const SampleColumn& digital(int channel) const { return m_columns.at(2 + m_analogCount + channel); }

    // The times replaced, by times of the same number of samples.
    void setTimestamps(const SampleColumn& times);

    // One line of the .dat as a record.
    ComtradeSample at(int i) const;

    // Appends one line: number, time, the analog values, the states (as many values as there are
    // columns). False, with nothing appended, when the memory for it is not to be had.
    bool append(const double* values);
    // Gives back what growing kept in reserve; call once the last line is in.
    void squeeze();

    // The bytes the values take, and what they would take as one double each (times and numbers
    // left out).
    qint64 bytes() const;
    qint64 bytesAsDoubles() const { return qint64(m_size) * (m_columns.size() - 2) * qint64(sizeof(double)); }

    // Row by row, for loops over small recordings (each step builds a ComtradeSample).
    class const_iterator
    {
    public:
        const_iterator(const ComtradeSamples* samples, int i)
            : m_samples(samples)
            , m_i(i)
        {
        }
        ComtradeSample operator*() const { return m_samples->at(m_i); }
        const_iterator& operator++()
        {
            ++m_i;
            return *this;
        }
        bool operator!=(const const_iterator& other) const { return m_i != other.m_i; }

    private:
        const ComtradeSamples* m_samples;
        int m_i;
    };
    const_iterator begin() const { return const_iterator(this, 0); }
    const_iterator end() const { return const_iterator(this, m_size); }

private:
    QVector<SampleColumn> m_columns;
    int m_analogCount = 0;
    int m_size = 0;
};
