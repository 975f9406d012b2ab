#pragma once

#include "settings/checkgridmodel.h"

#include <QHash>
#include <QSet>

// The grid of the BI control words: one row per input, one column per bit of its word (column 0 the
// most significant). Checking a cell leaves at most one checked row in its column and, in an ordinary
// row, one checked column; a row with an exception set may check exactly the columns in it, several
// at once. A loaded word shows as it is, whatever it holds, and a cell that cannot be checked keeps
// its state whatever is checked elsewhere.
class ExclusiveCheckTableModel : public CheckGridModel
{
    Q_OBJECT

public:
    explicit ExclusiveCheckTableModel(QObject* parent = nullptr);

    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::UserRole) override;

    void setColumnHeaders(const QStringList& columnHeaders);
    // Every cell unchecked.
    void setTableSize(int rows, int columns);
    // Row -> the only columns that row may check.
    void setExceptions(const QHash<int, QSet<int>>& exceptions);
    // The word of a row. A word has 32 bits: columns further left than bit 31 are not part of it.
    int rowValue(int row) const;
    // Unpacks a word into the row's cells, every set bit ticked, in cells the row may not check too.
    // Other rows are not touched.
    void setRowValue(int row, int value);

protected:
    // A cell is disabled when its row has an exception set that does not name its column.
    bool isCheckable(int row, int column) const override;
    QString uncheckableTip() const override;

private:
    QHash<int, QSet<int>> m_exceptions;
};
