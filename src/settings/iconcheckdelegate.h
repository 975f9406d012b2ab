#pragma once

#include <QIcon>
#include <QStyledItemDelegate>

// Draws a check-grid cell as a check icon on its band colour (a greyed check where a set cell cannot
// be changed, a cross where an unset one cannot be checked) and toggles a checkable cell on a double
// click.
class IconCheckDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit IconCheckDelegate(QObject* parent = nullptr);

    // 0: bands by row; 1: bands by the column's bit position.
    void setMode(int mode);
    int mode() const { return m_mode; }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event,
        QAbstractItemModel* model,
        const QStyleOptionViewItem& option,
        const QModelIndex& index) override;

private:
    QIcon m_checkIcon;
    QIcon m_crossIcon;
    int m_mode = 0;
};
