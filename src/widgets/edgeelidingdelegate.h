#pragma once

#include <QStyledItemDelegate>

// Draws a table's cells so that a cell cut at the left or right edge of its view never shows part of
// its text as if it were the whole (a right-aligned 5.00 scrolled half out reading "5"): the text is
// laid out in the part of the cell in view and elided there with "…". A cell whose text is elided
// shows it whole as its tool tip, unless the model gives one.
class EdgeElidingDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit EdgeElidingDelegate(QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool helpEvent(QHelpEvent* event,
        QAbstractItemView* view,
        const QStyleOptionViewItem& option,
        const QModelIndex& index) override;

    // The option narrowed to the part of its cell inside the view's viewport, eliding on the right;
    // a cell wholly in view keeps its option as it is.
    static QStyleOptionViewItem inView(const QStyleOptionViewItem& option);
};
