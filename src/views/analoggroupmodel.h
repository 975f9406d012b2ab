#pragma once

#include "device/analoggroup.h"

#include <QAbstractTableModel>
#include <QLocale>

// Rows of name, value, unit and, once switched on, angle of one AnalogGroup. Read-only.
class AnalogGroupModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit AnalogGroupModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    const AnalogGroup& group() const { return m_group; }
    void setGroup(const AnalogGroup& group);
    void clear();
    void setShowAngle(bool show);
    bool showAngle() const { return m_showAngle; }

    // The texts of the Value and Angle columns.
    static QString valueText(double value, const QLocale& locale);
    static QString angleText(bool hasAngle, double angle, const QLocale& locale);

private:
    AnalogGroup m_group;
    QList<Analog> m_rows; // m_group's rows, kept apart so data() does not copy the list
    QLocale m_locale;
    bool m_showAngle = false;
};
