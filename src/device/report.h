/*
 * Plain value type for one event row. Its setters work independently: changing the type leaves the
 * value, unit, phase and times as they were, so code that reuses a row must set those fields too.
 */
#pragma once

#include <QDateTime>
#include <QString>

// One event report row.
class Report
{
public:
    enum ReportType
    {
        // Type of a default row until setType is called.
        NoReportType = 0,
        TripReport = 1,
        SupervisionReport = 2,
        SoeReport = 3,
        OperationRecord = 4,
    };

    // Gives a row with empty texts, zero numbers and no valid time.
    Report() = default;
    Report(const QString& desc,
        ReportType type,
        uint ioa,
        const QDateTime& absTime,
        float relTime,
        double val,
        bool occurred,
        const QString& phase,
        const QString& unit);

    QString description() const { return m_desc; }
    void setDescription(const QString& desc) { m_desc = desc; }
    ReportType type() const { return m_type; }
    void setType(ReportType type) { m_type = type; }
    // The report view stores the row index here.
    uint ioa() const { return m_ioa; }
    void setIoa(uint ioa) { m_ioa = ioa; }
    QDateTime absTime() const { return m_absTime; }
    void setAbsTime(const QDateTime& absTime) { m_absTime = absTime; }
    // Seconds relative to the start of the fault.
    float relTime() const { return m_relTime; }
    void setRelTime(float relTime) { m_relTime = relTime; }
    double val() const { return m_val; }
    void setVal(double val) { m_val = val; }
    bool occurred() const { return m_occurred; }
    void setOccurred(bool occurred) { m_occurred = occurred; }
    QString phase() const { return m_phase; }
    void setPhase(const QString& phase) { m_phase = phase; }
    QString unit() const { return m_unit; }
    void setUnit(const QString& unit) { m_unit = unit; }

    QString toString() const;

private:
    QString m_desc;
    ReportType m_type = NoReportType;
    uint m_ioa = 0;
    // Invalid until set; toString then shows an empty text for it.
    QDateTime m_absTime;
    float m_relTime = 0;
    double m_val = 0;
    // Starts as true, so a default row reads "occurred" in toString; false reads "disappeared".
    bool m_occurred = true;
    QString m_phase;
    QString m_unit;
};
