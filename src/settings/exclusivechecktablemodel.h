#pragma once

#include <QAbstractTableModel>
#include <QHash>
#include <QSet>
#include <QStringList>
#include <QVector>

// The grid of the BI control words: one row per input, one column per bit of its word (column 0 the
// most significant). A column holds at most one checked row; an ordinary row at most one checked
// column. A row with an exception set may check exactly the columns in it, several at once.
class ExclusiveCheckTableModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    static constexpr int CheckableRole = Qt::UserRole + 1;

    explicit ExclusiveCheckTableModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::UserRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    void setHeaders(const QStringList& columnHeaders, const QStringList& rowHeaders);
    void setColumnHeaders(const QStringList& columnHeaders);
    // Every cell unchecked.
    void setTableSize(int rows, int columns);
    // Row -> the only columns that row may check.
    void setExceptions(const QHash<int, QSet<int>>& exceptions);
    // The word of a row. A word has 32 bits: columns further left than bit 31 are not part of it.
    int rowValue(int row) const;
    // Unpacks a word: an ordinary row keeps only its most significant set bit, a row with an
    // exception set takes every bit of its allowed columns. Other rows are not touched.
    void setRowValue(int row, int value);

private:
    bool isEnabled(int row, int column) const;
    void setCell(int row, int column, bool checked);

    QVector<QVector<bool>> m_checks; // by row, then column
    QStringList m_columnHeaders;
    QStringList m_rowHeaders;
    QHash<int, QSet<int>> m_exceptions;
};
