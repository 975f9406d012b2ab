#pragma once

#include <QDialog>
#include <QStringList>

class QTableWidget;

// The device's fault records, one row each with an Upload button. A record whose time text is
// empty is not offered (its row stays empty at the end of the table). A click reports the record's
// position in the lists, not the table row; the page decides whether the dialog closes.
class FaultRecordListDialog : public QDialog
{
    Q_OBJECT

public:
    FaultRecordListDialog(const QStringList& fans, const QStringList& datetimes, QWidget* parent = nullptr);

    QTableWidget* table() const { return m_table; }

signals:
    void uploadRequested(int record);

private:
    void fitToContents();

    QTableWidget* m_table;
};
