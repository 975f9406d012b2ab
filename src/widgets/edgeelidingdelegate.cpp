/*
 * Both painting and tool tips start from inView(), which cuts a cell's rectangle to the viewport,
 * so what is drawn and what counts as elided follow from the same width. paint() then leaves the
 * work to the base class, except where not even an ellipsis would fit. helpEvent() measures the
 * full text against the same narrowed cell. The delegate keeps no state between calls.
 */
#include "widgets/edgeelidingdelegate.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QHelpEvent>
#include <QPainter>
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
    // Only the left and right edges are cut. With a viewport from 0 to 299 and a cell from 260 to
    // 359, the part runs from 260 to 299 and is 40 pixels wide.
    QRect part = option.rect;
    part.setLeft(qMax(part.left(), port.left()));
    part.setRight(qMin(part.right(), port.right()));
    // A cell wholly outside the view gives a width of zero or less and also keeps its option, so
    // paint() takes it for uncut.
    if (part == option.rect || part.width() <= 0)
        return option;
    QStyleOptionViewItem narrowed(option);
    narrowed.rect = part;
    narrowed.textElideMode = Qt::ElideRight;
    return narrowed;
}

void EdgeElidingDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QStyleOptionViewItem shown = inView(option);
    if (shown.rect != option.rect) {
        // Filled in a copy, because the base paint() at the end initialises the option from the
        // index itself.
        QStyleOptionViewItem cell(shown);
        initStyleOption(&cell, index);
        const QWidget* widget = option.widget;
        const QStyle* style = widget ? widget->style() : QApplication::style();
        const QRect room = style->subElementRect(QStyle::SE_ItemViewItemText, &cell, widget);
        const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
        const QString ellipsis(QChar(0x2026));
        // Too little of the cell in view for even the ellipsis, the style would leave it blank, as if
        // the cell were empty: its background, then the ellipsis alone at the edge in view.
        if (!cell.text.isEmpty() && cell.fontMetrics.horizontalAdvance(ellipsis) > room.width() - 2 * margin) {
            cell.text.clear();
            style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, widget);
            painter->save();
            painter->setClipRect(shown.rect, Qt::IntersectClip);
            painter->setFont(cell.font);
            painter->setPen(
                cell.palette.color(cell.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
            // The ellipsis sits at the side where the cell is cut; a cell cut on both sides gets
            // it on the left.
            const bool cutOnTheLeft = shown.rect.left() > option.rect.left();
            painter->drawText(shown.rect, Qt::AlignVCenter | (cutOnTheLeft ? Qt::AlignLeft : Qt::AlignRight), ellipsis);
            painter->restore();
            return;
        }
    }
    QStyledItemDelegate::paint(painter, shown, index);
}

bool EdgeElidingDelegate::helpEvent(
    QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option, const QModelIndex& index)
{
    if (!event || !view || event->type() != QEvent::ToolTip || index.data(Qt::ToolTipRole).isValid())
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    const QString text = displayText(index.data(Qt::DisplayRole), option.locale);
    // Measured in the narrowed cell, so text that fits its column still gets a tool tip once
    // scrolling has cut the cell.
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
