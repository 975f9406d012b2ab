#pragma once

#include <QBrush>
#include <QColor>
#include <QModelIndex>
#include <QStyle>
#include <QStyleOptionViewItem>

// Background of a check-grid cell: every four bits (one hex digit) share a shade, grey and white in
// turn. In mode 0 the band is the cell's row (words laid out down a column); in mode 1 it is the
// column's bit position in its row word. Any other mode paints band 0.
namespace CheckCellBand {

inline int band(const QModelIndex& index, int mode)
{
    if (mode == 0)
        return index.row();
    if (mode == 1 && index.model())
        return index.model()->columnCount(index.parent()) - 1 - index.column();
    return 0;
}

inline QColor colour(const QModelIndex& index, int mode)
{
    const int b = band(index, mode);
    return (b >= 0 && (b / 4) % 2 == 1) ? QColor(Qt::white) : QColor(230, 230, 230);
}

// The selection colour of the cell's palette group.
inline QBrush highlight(const QStyleOptionViewItem& option)
{
    const QPalette::ColorGroup group = !(option.state & QStyle::State_Enabled) ? QPalette::Disabled
        : (option.state & QStyle::State_Active)                                ? QPalette::Active
                                                                               : QPalette::Inactive;
    return option.palette.brush(group, QPalette::Highlight);
}

} // namespace CheckCellBand
