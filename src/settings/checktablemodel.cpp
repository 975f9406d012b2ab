#include "checktablemodel.h"

namespace {
constexpr int kWordBits = 32;
}

CheckTableModel::CheckTableModel(QObject* parent)
    : QAbstractTableModel(parent)
{
}

int CheckTableModel::rowCount(const QModelIndex& parent) const
{
    Q_UNUSED(parent)
    return m_checks.size();
}

int CheckTableModel::columnCount(const QModelIndex& parent) const
{
    Q_UNUSED(parent)
    return m_checks.isEmpty() ? 0 : m_checks.first().size();
}

bool CheckTableModel::isCheckable(int row, int column) const
{
    if (column < 0 || column >= m_checkable.size())
        return false;
    const QVector<bool>& rows = m_checkable.at(column);
    return row >= 0 && row < rows.size() && rows.at(row);
}

QVariant CheckTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount())
        return QVariant();
    switch (role) {
    case Qt::UserRole:
        return m_checks.at(index.row()).at(index.column());
    case CheckableRole:
        return isCheckable(index.row(), index.column());
    case Qt::ToolTipRole:
        if (!isCheckable(index.row(), index.column()))
            return tr("This cell cannot be checked");
        return QVariant();
    default:
        return QVariant();
    }
}

void CheckTableModel::setCell(int row, int column, bool checked)
{
    m_checks[row][column] = checked;
    const QModelIndex cell = index(row, column);
    emit dataChanged(cell, cell, { Qt::UserRole });
}

bool CheckTableModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || role != Qt::UserRole || index.row() >= rowCount() || index.column() >= columnCount()
        || !isCheckable(index.row(), index.column()))
        return false;
    setCell(index.row(), index.column(), value.toBool());
    return true;
}

QVariant CheckTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || section < 0)
        return QVariant();
    const QStringList& headers = orientation == Qt::Horizontal ? m_columnHeaders : m_rowHeaders;
    return section < headers.size() ? QVariant(headers.at(section)) : QVariant();
}

Qt::ItemFlags CheckTableModel::flags(const QModelIndex& index) const
{
    if (!index.isValid() || !isCheckable(index.row(), index.column()))
        return Qt::NoItemFlags;
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled;
}

void CheckTableModel::setHeaders(const QStringList& columnHeaders, const QStringList& rowHeaders)
{
    beginResetModel();
    m_columnHeaders = columnHeaders;
    m_rowHeaders = rowHeaders;
    endResetModel();
}

void CheckTableModel::setTableSize(int rows, int columns)
{
    beginResetModel();
    const int r = qMax(0, rows);
    const int c = qMax(0, columns);
    m_checks = QVector<QVector<bool>>(r, QVector<bool>(c, false));
    m_checkable = QVector<QVector<bool>>(c, QVector<bool>(r, true));
    endResetModel();
}

int CheckTableModel::rowValue(int row) const
{
    if (row < 0 || row >= rowCount() || columnCount() == 0)
        return 0;
    const int n = qMin(columnCount(), kWordBits);
    quint32 word = 0;
    for (int i = 0; i < n; ++i) {
        if (m_checks.at(row).at(i))
            word |= quint32(1) << (n - 1 - i);
    }
    return int(word);
}

void CheckTableModel::setRowValue(int row, uint value)
{
    if (row < 0 || row >= rowCount() || columnCount() == 0)
        return;
    const int n = qMin(columnCount(), kWordBits);
    for (int i = 0; i < n; ++i) {
        if (!isCheckable(row, i))
            continue;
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
        if (!isCheckable(r, column))
            continue;
        const bool checked = rows.contains(r);
        if (m_checks.at(r).at(column) != checked)
            setCell(r, column, checked);
    }
}
