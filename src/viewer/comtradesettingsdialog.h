#pragma once

#include "viewer/reorderlistdialog.h"

#include <QMap>

// "Comtrade Settings": the order of the value kinds shown at the cursors. Always opens with the
// thirteen kinds in their default order.
class ComtradeSettingsDialog : public ReorderListDialog
{
    Q_OBJECT

public:
    explicit ComtradeSettingsDialog(QWidget* parent = nullptr);

    // The kinds of the rows from top to bottom; a text that names no kind reads as kind 0.
    QList<int> kindOrder() const;

private:
    void fillList();

    QList<int> m_kinds;
    QMap<QString, int> m_kindByText;
};
