/*
 * Paints a grid cell in layers and turns a double click into a write of the opposite state. Both
 * paths read the state from Qt::UserRole and the permission from CheckableRole, so the model
 * decides what is shown and what may change. The delegate keeps no cell state, only the icons and
 * the band mode.
 */
#include "settings/iconcheckdelegate.h"

#include "settings/checkcellband.h"
#include "settings/checkgridmodel.h"

#include <QEvent>
#include <QPainter>
#include <QStyle>

namespace {
constexpr int kIconSize = 16;
}

IconCheckDelegate::IconCheckDelegate(QObject* parent)
    : QStyledItemDelegate(parent)
    , m_checkIcon(QStringLiteral(":/icon/check.png"))
    , m_crossIcon(QStringLiteral(":/icon/close.png"))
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
    // The highlight goes over the band and the icon is painted last, so neither fill can cover it.
    if (selected)
        painter->fillRect(option.rect, CheckCellBand::highlight(option));
    const QRect iconRect
        = QStyle::alignedRect(option.direction, Qt::AlignCenter, QSize(kIconSize, kIconSize), option.rect);
    const bool checked = index.data(Qt::UserRole).toBool();
    // A checkable cell that is unset gets no icon, just its band.
    if (index.data(CheckGridModel::CheckableRole).toBool()) {
        if (checked && !m_checkIcon.isNull())
            m_checkIcon.paint(painter, iconRect, Qt::AlignCenter, selected ? QIcon::Selected : QIcon::Normal);
    } else if (checked) {
        // A set bit the user may not change: ticked, but greyed like any control that cannot be used.
        m_checkIcon.paint(painter, iconRect, Qt::AlignCenter, QIcon::Disabled);
    } else {
        m_crossIcon.paint(painter, iconRect, Qt::AlignCenter, QIcon::Normal);
    }
    painter->restore();
}

bool IconCheckDelegate::editorEvent(
    QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option, const QModelIndex& index)
{
    Q_UNUSED(option)
    if (event->type() != QEvent::MouseButtonDblClick || !model || !index.data(CheckGridModel::CheckableRole).toBool())
        return false;
    // The write goes through the model's setData, which may clear other cells too, as the
    // exclusive grid does.
    return model->setData(index, !index.data(Qt::UserRole).toBool(), Qt::UserRole);
}
