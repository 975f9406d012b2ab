#pragma once

#include "settings/checkgridmodel.h"

#include <QSet>

// The grid of the BO, LED, FUNC and COMM control words and of the single-word editors: each cell can be
// made uncheckable. A row packs at most its first 32 columns (column 0 the most significant bit).
class CheckTableModel : public CheckGridModel
{
    Q_OBJECT

public:
    explicit CheckTableModel(QObject* parent = nullptr);

    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::UserRole) override;

    // Every cell unchecked and checkable.
    void setTableSize(int rows, int columns);
    // The word of a row; columns from 32 on are not part of it.
    int rowValue(int row) const;
    // Sets every cell of a row from a word, checkable or not; columns from 32 on keep their state.
    void setRowValue(int row, uint value);

    // Only the listed rows of the column can be checked.
    void setCheckableRows(int column, const QVector<int>& rows);
    QSet<int> checkedRows(int column) const;
    // Checks the listed rows of a column and unchecks its other rows, checkable or not.
    void setCheckedRows(int column, const QSet<int>& rows);

protected:
    bool isCheckable(int row, int column) const override;
    QString uncheckableTip() const override;

private:
    QVector<QVector<bool>> m_checkable; // by column, then row
};
