#pragma once

#include "protocol/genericasdu.h"

#include <QAbstractTableModel>
#include <QStringList>

// One row per generic data item of a decoded ASDU: GIN, KOD, GDD, the raw data and its value.
class AsduModel : public QAbstractTableModel
{
public:
    explicit AsduModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    void setAsdu(const GenericAsdu& asdu);

private:
    GenericAsdu asdu;
    QStringList headers;
};
