#pragma once

#include <QDialog>
#include <QString>

class CheckTableView;
class ConnectionManager;
class ExclusiveCheckTableModel;
class IEC103MessageDispatcher;

// Edits the BI control words: one row per input, one column per bit, at most one input per column.
class BIControlWordDialog : public QDialog
{
    Q_OBJECT

public:
    explicit BIControlWordDialog(QWidget* parent = nullptr);

    // Kept for the caller; stored only when both pointers are set.
    void setConnection(ConnectionManager* manager, const QString& connectionId, IEC103MessageDispatcher* dispatcher);
    // Shows the model with bands by bit position. The model stays the caller's.
    void setModel(ExclusiveCheckTableModel* model);
    CheckTableView* view() const { return m_view; }
    ExclusiveCheckTableModel* model() const { return m_model; }

private:
    ConnectionManager* m_manager = nullptr;
    QString m_connectionId;
    IEC103MessageDispatcher* m_dispatcher = nullptr;
    CheckTableView* m_view = nullptr;
    ExclusiveCheckTableModel* m_model = nullptr;
};
