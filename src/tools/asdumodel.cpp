/*
 * Shows the items of one decoded ASDU as a read-only table, one row per item. setAsdu() replaces
 * the whole content, and the views then fetch each cell through data(), which formats it from the
 * stored copy on every call. The header list also sets the column count, so its order must match
 * the cases in data().
 */
#include "tools/asdumodel.h"

#include "protocol/bytetext.h"
#include "protocol/gddvalue.h"

#include <QCoreApplication>

namespace {
// Pads to two digits in upper case: 10 becomes "0A".
QString hexByte(quint8 value)
{
    return QStringLiteral("%1").arg(value, 2, 16, QLatin1Char('0')).toUpper();
}
} // namespace

AsduModel::AsduModel(QObject* parent)
    : QAbstractTableModel(parent)
    , headers { QCoreApplication::translate("AsduModel", "Group"), QCoreApplication::translate("AsduModel", "Index"),
        QCoreApplication::translate("AsduModel", "KOD"), QCoreApplication::translate("AsduModel", "Type"),
        QCoreApplication::translate("AsduModel", "Width"), QCoreApplication::translate("AsduModel", "Count"),
        QCoreApplication::translate("AsduModel", "Raw Data"), QCoreApplication::translate("AsduModel", "Parsed Value") }
{
}

int AsduModel::rowCount(const QModelIndex& parent) const
{
    // A valid parent is a cell, and cells have no children in a flat table.
    return parent.isValid() ? 0 : asdu.items.size();
}

int AsduModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : headers.size();
}

QVariant AsduModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < headers.size())
        return headers.at(section);
    return {};
}

QVariant AsduModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || role != Qt::DisplayRole || index.row() >= asdu.items.size())
        return {};
    const GenericDataItem& item = asdu.items.at(index.row());
    switch (index.column()) {
    case 0:
        return hexByte(item.group);
    case 1:
        return hexByte(item.entry);
    case 2:
        return hexByte(item.kod);
    case 3:
        return hexByte(item.gddType);
    case 4:
        return hexByte(item.gddSize);
    case 5:
        return hexByte(item.gddNumber);
    case 6:
        return bytesToHexText(item.data);
    case 7:
        return formatGddValue(item);
    default:
        return {};
    }
}

void AsduModel::setAsdu(const GenericAsdu& value)
{
    // The row count may change with the new items, so the swap stands between the reset calls;
    // otherwise views would keep stale indexes.
    beginResetModel();
    asdu = value;
    endResetModel();
}
