#include "views/boolbuttondelegate.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>

BoolButtonDelegate::BoolButtonDelegate(QObject* parent)
    : QStyledItemDelegate(parent)
{
}

QRect BoolButtonDelegate::buttonRect(const QRect& cell)
{
    return cell.adjusted(6, 1, -6, -1);
}

void BoolButtonDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    if (index.column() != ButtonColumn) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    const bool state = index.model() && index.sibling(index.row(), StateColumn).data(Qt::DisplayRole).toBool();
    QStyleOptionButton button;
    button.rect = buttonRect(option.rect);
    button.text = state ? QObject::tr("Disable") : QObject::tr("Enable");
    button.icon = QIcon(state ? QStringLiteral(":/icon/close.png") : QStringLiteral(":/icon/check.png"));
    button.iconSize = QSize(16, 16);
    button.state = QStyle::State_Enabled;
    button.fontMetrics = option.fontMetrics;
    button.palette = option.palette;
    buttonOptions.insert({ index.row(), index.column() }, button);
    QApplication::style()->drawControl(QStyle::CE_PushButton, &button, painter, nullptr);
}

bool BoolButtonDelegate::editorEvent(
    QEvent* event, QAbstractItemModel*, const QStyleOptionViewItem&, const QModelIndex& index)
{
    if (index.column() != ButtonColumn)
        return false;
    if (event->type() != QEvent::MouseButtonRelease)
        return true;
    const auto it = buttonOptions.constFind({ index.row(), index.column() });
    if (it == buttonOptions.constEnd())
        return true;
    const QPoint pos = static_cast<QMouseEvent*>(event)->localPos().toPoint();
    if (it->rect.contains(pos))
        emit buttonClicked(index);
    return true;
}
