/*
 * Paints a command button into the table cells of one column and turns mouse releases on it into a
 * signal. No widget exists per cell: paint draws the button and stores its geometry by row and
 * column, and editorEvent tests the mouse position against that stored rectangle. A cell must
 * therefore have been painted before it can be clicked.
 */
#include "views/boolbuttondelegate.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>

BoolButtonDelegate::BoolButtonDelegate(QObject* parent)
    : QStyledItemDelegate(parent)
{
}

namespace {
constexpr int kSideMargin = 6;
constexpr int kIconSize = 16;
} // namespace

QString BoolButtonDelegate::buttonText(bool state)
{
    // Commands, in a context of their own: the state column shows the same source texts as states,
    // and a language may word a command apart from a state.
    return state ? QCoreApplication::translate("BoolButtonDelegate", "Disable")
                 : QCoreApplication::translate("BoolButtonDelegate", "Enable");
}

// A 100 by 30 cell gives an 88 by 28 button, 6 pixels in from the sides and 1 from top and bottom.
QRect BoolButtonDelegate::buttonRect(const QRect& cell)
{
    return cell.adjusted(kSideMargin, 1, -kSideMargin, -1);
}

int BoolButtonDelegate::minimumCellWidth(const QFontMetrics& metrics)
{
    // The longer text beside the icon, the gap between them and the button's own padding.
    const int text = qMax(metrics.horizontalAdvance(buttonText(false)), metrics.horizontalAdvance(buttonText(true)));
    // With a longer text of 40 pixels the result is 40 + 16 + 12 + 12 + 8 = 88.
    return text + kIconSize + 12 + 2 * kSideMargin + 8;
}

void BoolButtonDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    if (index.column() != ButtonColumn) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    // The state is read from the neighbouring cell at each paint, so the label follows the model.
    const bool state = index.model() && index.sibling(index.row(), StateColumn).data(Qt::DisplayRole).toBool();
    QStyleOptionButton button;
    button.rect = buttonRect(option.rect);
    button.text = buttonText(state);
    button.icon = QIcon(state ? QStringLiteral(":/icon/close.png") : QStringLiteral(":/icon/check.png"));
    button.iconSize = QSize(kIconSize, kIconSize);
    button.state = QStyle::State_Enabled;
    button.fontMetrics = option.fontMetrics;
    button.palette = option.palette;
    // Replaces the cell's earlier entry, so a resized or scrolled table is tested against the
    // latest position.
    buttonOptions.insert({ index.row(), index.column() }, button);
    QApplication::style()->drawControl(QStyle::CE_PushButton, &button, painter, nullptr);
}

bool BoolButtonDelegate::editorEvent(
    QEvent* event, QAbstractItemModel*, const QStyleOptionViewItem&, const QModelIndex& index)
{
    if (index.column() != ButtonColumn)
        return false;
    // Returning true marks the event as handled, so the view does not go on to open an editor in
    // this column.
    if (event->type() != QEvent::MouseButtonRelease)
        return true;
    const auto it = buttonOptions.constFind({ index.row(), index.column() });
    if (it == buttonOptions.constEnd())
        return true;
    const QPoint pos = static_cast<QMouseEvent*>(event)->localPos().toPoint();
    // A release on the margin around the button is consumed without a signal.
    if (it->rect.contains(pos))
        emit buttonClicked(index);
    return true;
}
