#include "iconcheckdelegate.h"

#include "checkcellband.h"

#include <QEvent>
#include <QPainter>
#include <QStyle>

namespace {

constexpr int kIconSize = 16;

QPalette::ColorGroup colourGroup(const QStyleOptionViewItem& option)
{
    if (!(option.state & QStyle::State_Enabled))
        return QPalette::Disabled;
    return (option.state & QStyle::State_Active) ? QPalette::Active : QPalette::Inactive;
}

} // namespace

IconCheckDelegate::IconCheckDelegate(QObject* parent)
    : QStyledItemDelegate(parent)
    , m_checkIcon(QStringLiteral(":/icon/check.png"))
{
}

void IconCheckDelegate::setMode(int mode)
{
    m_mode = mode;
}

void IconCheckDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    painter->save();
    painter->fillRect(option.rect, CheckCellBand::colour(index, m_mode));
    const bool selected = option.state & QStyle::State_Selected;
    if (selected)
        painter->fillRect(option.rect, option.palette.brush(colourGroup(option), QPalette::Highlight));
    const QRect iconRect
        = QStyle::alignedRect(option.direction, Qt::AlignCenter, QSize(kIconSize, kIconSize), option.rect);
    if (index.data(Qt::UserRole + 1).toBool()) {
        if (index.data(Qt::UserRole).toBool() && !m_checkIcon.isNull())
            m_checkIcon.paint(painter, iconRect, Qt::AlignCenter, selected ? QIcon::Selected : QIcon::Normal);
    } else {
        QIcon(QStringLiteral(":/icon/close.png")).paint(painter, iconRect, Qt::AlignCenter, QIcon::Normal);
    }
    painter->restore();
}

bool IconCheckDelegate::editorEvent(
    QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option, const QModelIndex& index)
{
    Q_UNUSED(option)
    if (event->type() != QEvent::MouseButtonDblClick || !model || !index.data(Qt::UserRole + 1).toBool())
        return false;
    return model->setData(index, !index.data(Qt::UserRole).toBool(), Qt::UserRole);
}
