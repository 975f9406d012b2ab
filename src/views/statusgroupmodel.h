#pragma once

#include "device/statusgroup.h"

#include <QAbstractTableModel>

// Rows of name and state of one StatusGroup, with an optional third column "Action". Read-only.
// Every cell answers IoaRole with the row's entry number.
class StatusGroupModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    static constexpr int IoaRole = Qt::UserRole + 1;

    explicit StatusGroupModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    void setStatusGroup(const StatusGroup& group);
    void clear();
    void setShowAction(bool show);
    bool showAction() const { return m_showAction; }

    // The state rule of binary inputs and soft straps: only the double-point value 1 (off) is false;
    // 0, 2, 3 and texts that are no number count as true.
    static bool stateFromText(const QString& text);

private:
    StatusGroup m_group;
    QList<Status> m_rows;
    bool m_showAction = false;
};
