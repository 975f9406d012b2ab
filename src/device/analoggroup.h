/*
 * Keeps a description together with an ordered list of analogs. addAnalog appends without looking
 * for duplicates, setAnalogs replaces the whole list, and a default-built group is empty.
 */
#pragma once

#include "device/analog.h"

#include <QList>
#include <QString>

class AnalogGroup
{
public:
    AnalogGroup() = default;
    AnalogGroup(const QString& desc, const QList<Analog>& analogs);

    QString description() const { return m_desc; }
    void setDescription(const QString& desc) { m_desc = desc; }
    // A copy: store a changed list back with setAnalogs.
    QList<Analog> analogs() const { return m_analogs; }
    void setAnalogs(const QList<Analog>& analogs) { m_analogs = analogs; }
    void addAnalog(const Analog& analog) { m_analogs.append(analog); }

    QString toString() const;

private:
    QString m_desc;
    QList<Analog> m_analogs;
};
