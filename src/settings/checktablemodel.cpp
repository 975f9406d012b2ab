/*
 * Keeps two grids of opposite orientation, check states by row and permissions by column, and
 * converts the states to and from row words or sets of rows. A change through setData must pass
 * the permission test, while the bulk setters go straight to setCell and can therefore check a
 * locked cell. setTableSize has to come first, since it discards every earlier state and
 * permission.
 */
#include "settings/checktablemodel.h"

namespace {
constexpr int kWordBits = 32;
}

CheckTableModel::CheckTableModel(QObject* parent)
    : CheckGridModel(parent)
{
}

bool CheckTableModel::isCheckable(int row, int column) const
{
    // The outer index is the column here, the reverse of m_checks; a position outside the grid
    // counts as not checkable.
    if (column < 0 || column >= m_checkable.size())
        return false;
    const QVector<bool>& rows = m_checkable.at(column);
    return row >= 0 && row < rows.size() && rows.at(row);
}

QString CheckTableModel::uncheckableTip() const
{
    return tr("This cell cannot be checked");
}

bool CheckTableModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || role != Qt::UserRole || !contains(index.row(), index.column())
        || !isCheckable(index.row(), index.column()))
        return false;
    setCell(index.row(), index.column(), value.toBool());
    return true;
}

void CheckTableModel::setTableSize(int rows, int columns)
{
    // Both grids change size within one reset, so attached views never see them disagree.
    beginResetModel();
    const int r = qMax(0, rows);
    const int c = qMax(0, columns);
    m_checks = QVector<QVector<bool>>(r, QVector<bool>(c, false));
    m_checkable = QVector<QVector<bool>>(c, QVector<bool>(r, true));
    endResetModel();
}

int CheckTableModel::rowValue(int row) const
{
    return packRow(row, kWordBits);
}

void CheckTableModel::setRowValue(int row, uint value)
{
    if (row < 0 || row >= rowCount() || columnCount() == 0)
        return;
    // Every cell of the word shows its bit, also one the user may not change: what the device holds
    // is what the grid shows.
    const int n = qMin(columnCount(), kWordBits);
    for (int i = 0; i < n; ++i) {
        // With 4 columns, n is 4 and value 10 (binary 1010) checks columns 0 and 2; bits from n
        // upwards are ignored.
        const bool bit = (value >> (n - 1 - i)) & 1u;
        if (m_checks.at(row).at(i) != bit)
            setCell(row, i, bit);
    }
}

void CheckTableModel::setCheckableRows(int column, const QVector<int>& rows)
{
    if (column < 0 || column >= columnCount())
        return;
    const int count = rowCount();
    QVector<bool>& checkable = m_checkable[column];
    // Replaces the column's earlier list instead of adding to it; a check in a row that becomes
    // locked stays.
    checkable = QVector<bool>(count, false);
    for (int r : rows) {
        if (r >= 0 && r < count)
            checkable[r] = true;
    }
    emit dataChanged(index(0, column), index(count - 1, column), {});
}

QSet<int> CheckTableModel::checkedRows(int column) const
{
    QSet<int> rows;
    if (column < 0 || column >= columnCount())
        return rows;
    for (int r = 0; r < rowCount(); ++r) {
        if (m_checks.at(r).at(column))
            rows.insert(r);
    }
    return rows;
}

void CheckTableModel::setCheckedRows(int column, const QSet<int>& rows)
{
    if (column < 0 || column >= columnCount())
        return;
    for (int r = 0; r < rowCount(); ++r) {
        const bool checked = rows.contains(r);
        if (m_checks.at(r).at(column) != checked)
            setCell(r, column, checked);
    }
}
