#include "widgets/edgeelidingdelegate.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QHelpEvent>
#include <QStyle>
#include <QToolTip>

EdgeElidingDelegate::EdgeElidingDelegate(QObject* parent)
    : QStyledItemDelegate(parent)
{
}

QStyleOptionViewItem EdgeElidingDelegate::inView(const QStyleOptionViewItem& option)
{
    const auto* view = qobject_cast<const QAbstractItemView*>(option.widget);
    if (!view)
        return option;
    // Cells are drawn in the viewport's coordinates.
    const QRect port = view->viewport()->rect();
    QRect part = option.rect;
    part.setLeft(qMax(part.left(), port.left()));
    part.setRight(qMin(part.right(), port.right()));
    if (part == option.rect || part.width() <= 0)
        return option;
    QStyleOptionViewItem narrowed(option);
    narrowed.rect = part;
    narrowed.textElideMode = Qt::ElideRight;
    return narrowed;
}

void EdgeElidingDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyledItemDelegate::paint(painter, inView(option), index);
}

bool EdgeElidingDelegate::helpEvent(
    QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option, const QModelIndex& index)
{
    if (!event || !view || event->type() != QEvent::ToolTip || index.data(Qt::ToolTipRole).isValid())
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    const QString text = displayText(index.data(Qt::DisplayRole), option.locale);
    QStyleOptionViewItem shown = inView(option);
    initStyleOption(&shown, index);
    const QStyle* style = view->style() ? view->style() : QApplication::style();
    const QRect room = style->subElementRect(QStyle::SE_ItemViewItemText, &shown, view);
    // The style keeps a margin on either side of the text.
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
    if (!text.isEmpty() && shown.fontMetrics.horizontalAdvance(text) > room.width() - 2 * margin) {
        QToolTip::showText(event->globalPos(), text, view);
        return true;
    }
    return QStyledItemDelegate::helpEvent(event, view, option, index);
}
