/*
 * Paints a push button into a cell without creating a widget for it, and turns a mouse release
 * inside the cell into uploadClicked.
 */
#include "views/uploadbuttondelegate.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>

UploadButtonDelegate::UploadButtonDelegate(QObject* parent)
    : QStyledItemDelegate(parent)
{
}

void UploadButtonDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex&) const
{
    QStyleOptionButton button;
    button.rect = buttonRect(option.rect);
    button.text = QObject::tr("Upload");
    button.state = QStyle::State_Enabled;
    button.fontMetrics = option.fontMetrics;
    button.palette = option.palette;
    QApplication::style()->drawControl(QStyle::CE_PushButton, &button, painter, nullptr);
}

bool UploadButtonDelegate::editorEvent(
    QEvent* event, QAbstractItemModel*, const QStyleOptionViewItem& option, const QModelIndex& index)
{
    // The type is tested before the cast below, because key events arrive here too and are no
    // QMouseEvent.
    if (event->type() != QEvent::MouseButtonRelease)
        return false;
    if (!option.rect.contains(static_cast<QMouseEvent*>(event)->localPos().toPoint()))
        return false;
    emit uploadClicked(index.row());
    // True marks the event as handled, so the view does not process it further as an edit.
    return true;
}
