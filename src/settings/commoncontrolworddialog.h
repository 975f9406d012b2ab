#pragma once

#include <QDialog>

class CheckTableModel;
class CheckTableView;

// Edits control words as a check grid: the BO, LED, FUNC and COMM tables and the single-word
// editors. The caller sets the title, the size and the column widths.
class CommonControlWordDialog : public QDialog
{
    Q_OBJECT

public:
    explicit CommonControlWordDialog(QWidget* parent = nullptr);

    // Shows the model with bands by row (mode 0) or by bit position (mode 1). The model stays the caller's.
    void setModel(CheckTableModel* model, int mode);
    CheckTableView* view() const { return m_view; }
    CheckTableModel* model() const { return m_model; }

private:
    CheckTableView* m_view = nullptr;
    CheckTableModel* m_model = nullptr;
};
