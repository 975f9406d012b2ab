#pragma once

#include <QTableView>

class QAction;

// The grid of a control-word dialog: single cells selected in ranges, each drawn by an
// IconCheckDelegate; "Check" (Ctrl+E) and "Uncheck" (Ctrl+U) apply to every selected cell.
class CheckTableView : public QTableView
{
    Q_OBJECT

public:
    explicit CheckTableView(QWidget* parent = nullptr);

    // Shows the model with an IconCheckDelegate in the given band mode (0 by row, 1 by bit).
    void setModel(QAbstractItemModel* model, int mode);
    void setModel(QAbstractItemModel* model) override { setModel(model, 0); }

    QAction* checkAction() const { return m_checkAction; }
    QAction* uncheckAction() const { return m_uncheckAction; }

public slots:
    void showContextMenu(const QPoint& pos);
    void checkSelected(bool checked);

private:
    QAction* m_checkAction = nullptr;
    QAction* m_uncheckAction = nullptr;
};
