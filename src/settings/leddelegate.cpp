/*
 * Paints a cell's boolean as a coloured disc and lets the user change it through a temporary combo
 * box placed over the cell. The combo writes the chosen state to the model under Qt::UserRole, the
 * role that painting reads. The parent must be the table view, since the combo lives in its
 * viewport.
 */
#include "settings/leddelegate.h"

#include "settings/checkcellband.h"

#include <QComboBox>
#include <QEvent>
#include <QPainter>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QTableView>

LEDDelegate::LEDDelegate(QObject* parent)
    : QStyledItemDelegate(parent)
    , m_onColor(Qt::green)
    , m_onText(tr("Green"))
    , m_offText(tr("Red"))
{
}

void LEDDelegate::setOnColor(const QColor& color, const QString& text)
{
    m_onColor = color;
    m_onText = text;
}

void LEDDelegate::setOffText(const QString& text)
{
    m_offText = text;
}

void LEDDelegate::setMode(int mode)
{
    m_mode = mode;
}

void LEDDelegate::drawLed(QPainter* painter, const QRect& rect, const QColor& color)
{
    // Brush and pen stay changed afterwards, so a caller that needs the old ones saves the painter
    // first, as paint() does.
    painter->setBrush(QBrush(color, Qt::SolidPattern));
    painter->setPen(Qt::NoPen);
    // The disc takes 60 % of the shorter side: a 100 x 30 cell gives a diameter of 18.
    const int d = int(qMin(rect.width(), rect.height()) * 0.6);
    const QPoint centre = rect.center();
    painter->drawEllipse(QRect(centre.x() - d / 2, centre.y() - d / 2, d, d));
}

void LEDDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    if (option.state & QStyle::State_Selected)
        painter->fillRect(option.rect, CheckCellBand::highlight(option));
    else
        painter->fillRect(option.rect, CheckCellBand::colour(index, m_mode));
    drawLed(painter, option.rect, index.data(Qt::UserRole).toBool() ? m_onColor : QColor(Qt::red));
    painter->restore();
}

bool LEDDelegate::editorEvent(
    QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option, const QModelIndex& index)
{
    if (event->type() != QEvent::MouseButtonDblClick || !model)
        return false;
    auto* view = qobject_cast<QTableView*>(parent());
    if (!view)
        return false;
    auto* combo = new QComboBox(view->viewport());
    combo->setObjectName(QStringLiteral("ledStateCombo"));
    // The state travels as item data, so the texts can change freely; the checked state must stay
    // item 0 for the preselection below.
    combo->addItem(m_onText, true);
    combo->addItem(m_offText, false);
    combo->setCurrentIndex(index.data(Qt::UserRole).toBool() ? 0 : 1);
    combo->setStyleSheet(QStringLiteral("QComboBox { background-color: white; }"));
    combo->setGeometry(option.rect);
    // The combo outlives this call, and rows may move or the model may go before a choice is made;
    // the persistent index and the guarded pointer turn a late choice into a no-op.
    const QPersistentModelIndex cell(index);
    const QPointer<QAbstractItemModel> target(model);
    connect(combo, QOverload<int>::of(&QComboBox::activated), combo, [combo, cell, target](int item) {
        if (target && cell.isValid())
            target->setData(cell, combo->itemData(item).toBool(), Qt::UserRole);
        combo->deleteLater();
    });
    combo->show();
    combo->showPopup();
    return true;
}
