/*
 * Serves the statuses of one group as table cells. setStatusGroup copies the group's rows into
 * m_rows, and data() answers from that copy until the next setStatusGroup or clear. The column
 * count and the third header title depend on m_showAction. Whatever changes the rows or the
 * columns does so between beginResetModel and endResetModel, so attached views drop their old
 * indexes and ask anew.
 */
#include "views/statusgroupmodel.h"

StatusGroupModel::StatusGroupModel(QObject* parent)
    : QAbstractTableModel(parent)
{
}

bool StatusGroupModel::stateFromText(const QString& text)
{
    bool ok = false;
    const uint value = text.toUInt(&ok);
    return !(ok && value == 1);
}

int StatusGroupModel::rowCount(const QModelIndex& parent) const
{
    // A valid parent is a cell, and cells of a flat table have no children.
    return parent.isValid() ? 0 : m_rows.size();
}

int StatusGroupModel::columnCount(const QModelIndex& parent) const
{
    if (parent.isValid())
        return 0;
    return m_showAction ? 3 : 2;
}

QVariant StatusGroupModel::data(const QModelIndex& index, int role) const
{
    // The check against columnCount() also turns column 2 away while the action column is off.
    if (!index.isValid() || index.row() >= m_rows.size() || index.column() >= columnCount())
        return QVariant();
    const Status& row = m_rows.at(index.row());
    if (role == IoaRole)
        return row.ioa();
    if (role != Qt::DisplayRole)
        return QVariant();
    switch (index.column()) {
    case 0:
        return row.description();
    case 1:
        return row.value();
    case 2:
        return tr("Operate");
    default:
        return QVariant();
    }
}

QVariant StatusGroupModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return QVariant();
    // Row numbers count from 1: section 0 is shown as 1.
    if (orientation == Qt::Vertical)
        return section + 1;
    switch (section) {
    case 0:
        return tr("Name");
    case 1:
        return tr("Status");
    case 2:
        return m_showAction ? QVariant(tr("Action")) : QVariant();
    default:
        return QVariant();
    }
}

void StatusGroupModel::setStatusGroup(const StatusGroup& group)
{
    beginResetModel();
    m_group = group;
    m_rows = group.statuses();
    endResetModel();
}

void StatusGroupModel::clear()
{
    beginResetModel();
    m_group.setStatuses({});
    m_rows.clear();
    endResetModel();
}

void StatusGroupModel::setShowAction(bool show)
{
    // An unchanged value must not reset the model, since a reset costs the views their selection.
    if (show == m_showAction)
        return;
    beginResetModel();
    m_showAction = show;
    endResetModel();
}
