/*
 * Paints a boolean cell in two passes: the style first draws an empty item, which gives the
 * background and selection, then the icon and text chosen by the value are drawn on top at fixed
 * offsets.
 */
#include "views/booltextdelegate.h"

#include <QApplication>
#include <QPainter>

BoolTextDelegate::BoolTextDelegate(
    const QString& trueText, const QString& falseText, const QIcon& trueIcon, const QIcon& falseIcon, QObject* parent)
    : QStyledItemDelegate(parent)
    , trueText(trueText)
    , falseText(falseText)
    , trueIcon(trueIcon)
    , falseIcon(falseIcon)
{
}

void BoolTextDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const bool value = index.model() && index.data(Qt::DisplayRole).toBool();
    const QString& text = value ? trueText : falseText;
    const QIcon& icon = value ? trueIcon : falseIcon;

    QStyleOptionViewItem item = option;
    initStyleOption(&item, index);
    // initStyleOption has filled in the model's own text and icon; left there, they would be drawn
    // beneath the delegate's.
    item.text.clear();
    item.icon = QIcon();
    item.features &= ~QStyleOptionViewItem::HasDecoration;
    // Without a widget in the option, the application's style is used instead.
    QStyle* style = option.widget ? option.widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &item, painter, option.widget);

    const QRect cell = option.rect;
    if (!icon.isNull()) {
        const QRect iconArea(cell.left(), cell.top(), IconWidth, cell.height());
        icon.paint(painter, iconArea, Qt::AlignCenter, QIcon::Normal, QIcon::Off);
    }

    // A cell narrower than the offset gets width 0: 10 pixels would otherwise give -9.
    const QRect textArea(cell.left() + TextOffset, cell.top(), qMax(0, cell.width() - TextOffset), cell.height());
    // Disabled is tested first, so a disabled cell looks disabled even in the active window.
    const QPalette::ColorGroup group = !(option.state & QStyle::State_Enabled) ? QPalette::Disabled
        : (option.state & QStyle::State_Active)                                ? QPalette::Active
                                                                               : QPalette::Inactive;
    // The view uses the same painter for other cells, so pen and font must be put back.
    painter->save();
    painter->setPen(option.palette.color(group, QPalette::Text));
    painter->setFont(option.font);
    painter->drawText(textArea, Qt::AlignLeft | Qt::AlignVCenter, text);
    painter->restore();
}
