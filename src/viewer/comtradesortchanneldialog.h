#pragma once

#include "viewer/reorderlistdialog.h"

// "Reorder the channels": the order of the channels in the viewer's rows.
class ComtradeSortChannelDialog : public ReorderListDialog
{
    Q_OBJECT

public:
    explicit ComtradeSortChannelDialog(QWidget* parent = nullptr);

    void setChannelNames(const QStringList& names);
    QStringList channelNames() const { return rowTexts(); }
};
