/*
 * Serves one group of analog values as a table, making the texts on request. Changes to the rows
 * or the column count are wrapped in a model reset, so attached views read everything again.
 * m_group and m_rows hold the same rows and have to change together.
 */
#include "views/analoggroupmodel.h"

#include "app/localenumber.h"

#include <cmath>

AnalogGroupModel::AnalogGroupModel(QObject* parent)
    : QAbstractTableModel(parent)
{
}

int AnalogGroupModel::rowCount(const QModelIndex& parent) const
{
    // The table is flat: a valid parent is a cell, and cells have no children.
    return parent.isValid() ? 0 : m_rows.size();
}

int AnalogGroupModel::columnCount(const QModelIndex& parent) const
{
    if (parent.isValid())
        return 0;
    return m_showAngle ? 4 : 3;
}

QString AnalogGroupModel::valueText(double value, const QLocale& locale)
{
    // Only NaN becomes a dash here; an infinite value goes on to LocaleNumber, unlike in
    // angleText.
    if (std::isnan(value))
        return QStringLiteral("-");
    return LocaleNumber::text(value, 'f', 3, locale);
}

QString AnalogGroupModel::angleText(bool hasAngle, double angle, const QLocale& locale)
{
    if (!hasAngle || std::isnan(angle) || std::isinf(angle))
        return QStringLiteral("-");
    // Halves go up: -2.5 gives -2, 2.5 gives 3. A device's angle past what 64 bits hold is shown whole.
    const double rounded = std::floor(angle + 0.5);
    // Casting a double beyond the range of qlonglong, which ends near 9.22e18, is undefined, so
    // the limit lies just below that.
    if (std::fabs(rounded) >= 9.2e18)
        return locale.toString(rounded, 'f', 0);
    return locale.toString(qlonglong(rounded));
}

QVariant AnalogGroupModel::data(const QModelIndex& index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= m_rows.size())
        return QVariant();
    const Analog& row = m_rows.at(index.row());
    switch (index.column()) {
    case 0:
        return row.description();
    case 1:
        return valueText(row.value(), m_locale);
    case 2:
        return row.unit();
    case 3:
        return m_showAngle ? angleText(row.hasAngle(), row.angle(), m_locale) : QVariant();
    default:
        return QVariant();
    }
}

QVariant AnalogGroupModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return QVariant();
    // Row headers count from 1: section 0 shows 1.
    if (orientation == Qt::Vertical)
        return section + 1;
    switch (section) {
    case 0:
        return tr("Name");
    case 1:
        return tr("Value");
    case 2:
        return tr("Unit");
    case 3:
        return tr("Angle");
    default:
        return QVariant();
    }
}

void AnalogGroupModel::setGroup(const AnalogGroup& group)
{
    beginResetModel();
    m_group = group;
    m_rows = group.analogs();
    endResetModel();
}

void AnalogGroupModel::clear()
{
    // Empties the rows only; m_showAngle keeps its state, so the angle column stays if it was on.
    beginResetModel();
    m_group.setAnalogs({});
    m_rows.clear();
    endResetModel();
}

void AnalogGroupModel::setShowAngle(bool show)
{
    // An unchanged setting skips the reset, which would make views drop their selection.
    if (show == m_showAngle)
        return;
    beginResetModel();
    m_showAngle = show;
    endResetModel();
}
