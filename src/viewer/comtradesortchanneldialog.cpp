/*
 * Hands channel names to the base dialog as its row texts; the order is read back from those same
 * rows.
 */
#include "viewer/comtradesortchanneldialog.h"

ComtradeSortChannelDialog::ComtradeSortChannelDialog(QWidget* parent)
    : ReorderListDialog(
        tr("Reorder the channels"), QStringLiteral(":/icon/comtrade-sort.png"), tr("Drag to reorder channels."), parent)
{
}

void ComtradeSortChannelDialog::setChannelNames(const QStringList& names)
{
    setRowTexts(names);
}
