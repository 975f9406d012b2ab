#include "settings/exclusivechecktablemodel.h"

namespace {

constexpr int kWordBits = 32;

// Bit `position` of a 32-bit word; positions outside the word read as 0.
bool bitAt(quint32 word, int position)
{
    return position >= 0 && position < kWordBits && ((word >> position) & 1u);
}

} // namespace

ExclusiveCheckTableModel::ExclusiveCheckTableModel(QObject* parent)
    : CheckGridModel(parent)
{
}

bool ExclusiveCheckTableModel::isCheckable(int row, int column) const
{
    const auto entry = m_exceptions.constFind(row);
    return entry == m_exceptions.constEnd() || entry.value().contains(column);
}

QString ExclusiveCheckTableModel::uncheckableTip() const
{
    return tr("This cell cannot be checked");
}

bool ExclusiveCheckTableModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || role != Qt::UserRole || !contains(index.row(), index.column()))
        return false;
    const int r = index.row();
    const int c = index.column();
    const bool checked = value.toBool();
    if (m_checks.at(r).at(c) == checked)
        return true;
    if (checked) {
        // A cell the user cannot change keeps its bit: only checkable cells give way.
        for (int i = 0; i < rowCount(); ++i) {
            if (i != r && m_checks.at(i).at(c) && isCheckable(i, c))
                setCell(i, c, false);
        }
        if (!m_exceptions.value(r).contains(c)) {
            for (int j = 0; j < columnCount(); ++j) {
                if (j != c && m_checks.at(r).at(j) && isCheckable(r, j))
                    setCell(r, j, false);
            }
        }
    }
    setCell(r, c, checked);
    return true;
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
    return packRow(row, columnCount());
}

void ExclusiveCheckTableModel::setRowValue(int row, int value)
{
    if (row < 0 || row >= rowCount() || columnCount() == 0)
        return;
    const int n = columnCount();
    const quint32 word = quint32(value);
    // Every bit shows as it is, several in an ordinary row too and in cells the row may not check:
    // the word the device holds is what the grid starts from, and only a toggle makes a row one-hot.
    for (int i = 0; i < n; ++i) {
        const bool bit = bitAt(word, n - 1 - i);
        if (m_checks.at(row).at(i) != bit)
            setCell(row, i, bit);
    }
}
