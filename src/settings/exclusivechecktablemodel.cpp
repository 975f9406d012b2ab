#include "exclusivechecktablemodel.h"

namespace {

constexpr int kWordBits = 32;

// Bit `position` of a 32-bit word; positions outside the word read as 0.
bool bitAt(quint32 word, int position)
{
    return position >= 0 && position < kWordBits && ((word >> position) & 1u);
}

} // namespace

ExclusiveCheckTableModel::ExclusiveCheckTableModel(QObject* parent)
    : QAbstractTableModel(parent)
{
}

int ExclusiveCheckTableModel::rowCount(const QModelIndex& parent) const
{
    Q_UNUSED(parent)
    return m_checks.size();
}

int ExclusiveCheckTableModel::columnCount(const QModelIndex& parent) const
{
    Q_UNUSED(parent)
    return m_checks.isEmpty() ? 0 : m_checks.first().size();
}

bool ExclusiveCheckTableModel::isEnabled(int row, int column) const
{
    const auto entry = m_exceptions.constFind(row);
    return entry == m_exceptions.constEnd() || entry.value().contains(column);
}

QVariant ExclusiveCheckTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount())
        return QVariant();
    switch (role) {
    case Qt::UserRole:
        return m_checks.at(index.row()).at(index.column());
    case CheckableRole:
        return isEnabled(index.row(), index.column());
    case Qt::ToolTipRole:
        if (!isEnabled(index.row(), index.column()))
            return tr("This cell cannot be checked");
        return QVariant();
    default:
        return QVariant();
    }
}

void ExclusiveCheckTableModel::setCell(int row, int column, bool checked)
{
    m_checks[row][column] = checked;
    const QModelIndex cell = index(row, column);
    emit dataChanged(cell, cell, { Qt::UserRole });
}

bool ExclusiveCheckTableModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || role != Qt::UserRole || index.row() >= rowCount() || index.column() >= columnCount())
        return false;
    const int r = index.row();
    const int c = index.column();
    const bool checked = value.toBool();
    if (m_checks.at(r).at(c) == checked)
        return true;
    if (checked) {
        for (int i = 0; i < rowCount(); ++i) {
            if (i != r && m_checks.at(i).at(c))
                setCell(i, c, false);
        }
        if (!m_exceptions.value(r).contains(c)) {
            for (int j = 0; j < columnCount(); ++j) {
                if (j != c && m_checks.at(r).at(j))
                    setCell(r, j, false);
            }
        }
    }
    setCell(r, c, checked);
    return true;
}

QVariant ExclusiveCheckTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || section < 0)
        return QVariant();
    const QStringList& headers = orientation == Qt::Horizontal ? m_columnHeaders : m_rowHeaders;
    return section < headers.size() ? QVariant(headers.at(section)) : QVariant();
}

Qt::ItemFlags ExclusiveCheckTableModel::flags(const QModelIndex& index) const
{
    if (!index.isValid() || !isEnabled(index.row(), index.column()))
        return Qt::NoItemFlags;
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled;
}

void ExclusiveCheckTableModel::setHeaders(const QStringList& columnHeaders, const QStringList& rowHeaders)
{
    beginResetModel();
    m_columnHeaders = columnHeaders;
    m_rowHeaders = rowHeaders;
    endResetModel();
}

void ExclusiveCheckTableModel::setColumnHeaders(const QStringList& columnHeaders)
{
    beginResetModel();
    m_columnHeaders = columnHeaders;
    endResetModel();
}

void ExclusiveCheckTableModel::setTableSize(int rows, int columns)
{
    beginResetModel();
    m_checks = QVector<QVector<bool>>(qMax(0, rows), QVector<bool>(qMax(0, columns), false));
    endResetModel();
}

void ExclusiveCheckTableModel::setExceptions(const QHash<int, QSet<int>>& exceptions)
{
    m_exceptions = exceptions;
    if (rowCount() > 0 && columnCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1), {});
}

int ExclusiveCheckTableModel::rowValue(int row) const
{
    if (row < 0 || row >= rowCount() || columnCount() == 0)
        return 0;
    const int n = columnCount();
    quint32 word = 0;
    for (int i = 0; i < n; ++i) {
        const int position = n - 1 - i;
        if (position < kWordBits && m_checks.at(row).at(i))
            word |= quint32(1) << position;
    }
    return int(word);
}

void ExclusiveCheckTableModel::setRowValue(int row, int value)
{
    if (row < 0 || row >= rowCount() || columnCount() == 0)
        return;
    const int n = columnCount();
    const quint32 word = quint32(value);
    const auto entry = m_exceptions.constFind(row);
    const bool hasEntry = entry != m_exceptions.constEnd();
    for (int i = 0; i < n; ++i) {
        const bool bit = bitAt(word, n - 1 - i);
        if (hasEntry && !entry.value().contains(i))
            continue;
        if (!hasEntry && bit) {
            for (int j = 0; j < n; ++j) {
                if (m_checks.at(row).at(j) != (j == i))
                    setCell(row, j, j == i);
            }
            return;
        }
        if (m_checks.at(row).at(i) != bit)
            setCell(row, i, bit);
    }
}
