/*
 * Presents rows of booleans as a Qt table and packs a row into a 32-bit word. Views read a cell's
 * state through Qt::UserRole and whether it can be checked through CheckableRole; setCell changes
 * a state and signals it to them. The first row gives the column count, so all rows must be
 * equally long.
 */
#include "settings/checkgridmodel.h"

namespace {
constexpr int kWordBits = 32;
}

CheckGridModel::CheckGridModel(QObject* parent)
    : QAbstractTableModel(parent)
{
}

int CheckGridModel::rowCount(const QModelIndex& parent) const
{
    // A table: its cells have no children.
    return parent.isValid() ? 0 : m_checks.size();
}

int CheckGridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() || m_checks.isEmpty() ? 0 : m_checks.first().size();
}

bool CheckGridModel::contains(int row, int column) const
{
    return row >= 0 && row < rowCount() && column >= 0 && column < columnCount();
}

QVariant CheckGridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || !contains(index.row(), index.column()))
        return QVariant();
    switch (role) {
    case Qt::UserRole:
        return m_checks.at(index.row()).at(index.column());
    case CheckableRole:
        return isCheckable(index.row(), index.column());
    case Qt::ToolTipRole:
        if (!isCheckable(index.row(), index.column()))
            return uncheckableTip();
        return QVariant();
    default:
        return QVariant();
    }
}

QVariant CheckGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || section < 0)
        return QVariant();
    const QStringList& headers = orientation == Qt::Horizontal ? m_columnHeaders : m_rowHeaders;
    return section < headers.size() ? QVariant(headers.at(section)) : QVariant();
}

Qt::ItemFlags CheckGridModel::flags(const QModelIndex& index) const
{
    // An uncheckable cell gets no flags at all, so it is disabled and cannot be selected.
    if (!index.isValid() || !isCheckable(index.row(), index.column()))
        return Qt::NoItemFlags;
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled;
}

void CheckGridModel::setHeaders(const QStringList& columnHeaders, const QStringList& rowHeaders)
{
    // The reset makes attached views read both header lists again.
    beginResetModel();
    m_columnHeaders = columnHeaders;
    m_rowHeaders = rowHeaders;
    endResetModel();
}

void CheckGridModel::setCell(int row, int column, bool checked)
{
    // The caller passes a cell inside the grid; isCheckable is not asked here.
    m_checks[row][column] = checked;
    const QModelIndex cell = index(row, column);
    emit dataChanged(cell, cell, { Qt::UserRole });
}

int CheckGridModel::packRow(int row, int columns) const
{
    if (row < 0 || row >= rowCount() || columnCount() == 0)
        return 0;
    const int n = qMin(columns, columnCount());
    quint32 word = 0;
    for (int i = 0; i < n; ++i) {
        // The leftmost column is the highest bit: 1, 0, 1, 1 over four columns gives 8 + 2 + 1 =
        // 11.
        const int position = n - 1 - i;
        // Shifting a quint32 by 32 or more is undefined, so those positions are left out: of 40
        // columns the first 8 do not count.
        if (position < kWordBits && m_checks.at(row).at(i))
            word |= quint32(1) << position;
    }
    // With bit 31 set the int is negative; its bit pattern is still the word.
    return int(word);
}
