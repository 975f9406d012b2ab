#pragma once

#include <QStyledItemDelegate>

// Draws an "Upload" push button in every cell it is installed on and reports a release anywhere in
// the cell (the margins around the button included) with the cell's row.
class UploadButtonDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit UploadButtonDelegate(QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event,
        QAbstractItemModel* model,
        const QStyleOptionViewItem& option,
        const QModelIndex& index) override;

    static QRect buttonRect(const QRect& cell) { return cell.adjusted(4, 4, -4, -4); }

signals:
    void uploadClicked(int row);
};
