#pragma once

#include <QDialog>

class QListView;
class QStandardItemModel;

// A list of texts the user puts in order by dragging, with OK and Cancel; the base of the dialogs that
// reorder the value kinds and the channels of the waveform viewer.
class ReorderListDialog : public QDialog
{
    Q_OBJECT

public:
    ReorderListDialog(const QString& title, const QString& iconPath, const QString& hint, QWidget* parent = nullptr);

    // The row texts from top to bottom.
    QStringList rowTexts() const;
    QListView* listView() const { return m_listView; }

protected:
    void setRowTexts(const QStringList& texts);

private:
    QListView* m_listView;
    QStandardItemModel* m_model;
};
