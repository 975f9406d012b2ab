#pragma once

#include <QAbstractTableModel>
#include <QSet>
#include <QStringList>
#include <QVector>

// A grid of check boxes, one per bit of the control words it shows. In a row of n columns, column i is
// bit n - 1 - i of the row's word (column 0 the most significant). Check states travel under
// Qt::UserRole, whether a cell can be checked under Qt::UserRole + 1; cells show no text.
class CheckTableModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    static constexpr int CheckableRole = Qt::UserRole + 1;

    explicit CheckTableModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::UserRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    void setHeaders(const QStringList& columnHeaders, const QStringList& rowHeaders);
    // Every cell unchecked and checkable.
    void setTableSize(int rows, int columns);
    // The word of a row; columns from 32 on are not part of it.
    int rowValue(int row) const;
    // Sets the checkable cells of a row from a word; cells that cannot be checked keep their state.
    void setRowValue(int row, uint value);

    // Only the listed rows of the column can be checked.
    void setCheckableRows(int column, const QVector<int>& rows);
    QSet<int> checkedRows(int column) const;
    // Checks the listed rows of a column and unchecks its other checkable rows.
    void setCheckedRows(int column, const QSet<int>& rows);

private:
    bool isCheckable(int row, int column) const;
    void setCell(int row, int column, bool checked);

    QVector<QVector<bool>> m_checks; // by row, then column
    QVector<QVector<bool>> m_checkable; // by column, then row
    QStringList m_columnHeaders;
    QStringList m_rowHeaders;
};
