#pragma once

#include <QAbstractTableModel>
#include <QStringList>
#include <QVector>

// A grid of check boxes, one per bit of the control words it shows: what the two control-word models
// share. Check states travel under Qt::UserRole, whether a cell can be checked under CheckableRole;
// cells show no text. In a row packed as n columns, column i is bit n - 1 - i of the word.
class CheckGridModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    static constexpr int CheckableRole = Qt::UserRole + 1;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    void setHeaders(const QStringList& columnHeaders, const QStringList& rowHeaders);

protected:
    explicit CheckGridModel(QObject* parent);

    virtual bool isCheckable(int row, int column) const = 0;
    // The tooltip of a cell that cannot be checked, translated in the model's own context.
    virtual QString uncheckableTip() const = 0;

    bool contains(int row, int column) const;
    // Stores the state and announces it for Qt::UserRole.
    void setCell(int row, int column, bool checked);
    // The word of the first `columns` columns of a row; columns further left than bit 31 are not part
    // of it, so nothing is ever shifted by 32 or more.
    int packRow(int row, int columns) const;

    QVector<QVector<bool>> m_checks; // by row, then column
    QStringList m_columnHeaders;
    QStringList m_rowHeaders;
};
