/*
 * Turns a multi-cell selection into check or uncheck requests to the model, from shortcuts or a
 * context menu that share the same two actions. The view keeps no check state itself: the model
 * decides cell by cell whether a request is accepted.
 */
#include "settings/checktableview.h"

#include "settings/iconcheckdelegate.h"

#include <QAction>
#include <QMenu>

CheckTableView::CheckTableView(QWidget* parent)
    : QTableView(parent)
{
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, &CheckTableView::showContextMenu);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setAlternatingRowColors(false);
    setEditTriggers(QAbstractItemView::NoEditTriggers);

    m_checkAction = new QAction(QIcon(QStringLiteral(":/icon/checked.png")), tr("Check"), this);
    m_checkAction->setShortcut(QKeySequence(QStringLiteral("Ctrl+E")));
    m_checkAction->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(m_checkAction, &QAction::triggered, this, [this] { checkSelected(true); });
    m_uncheckAction = new QAction(QIcon(QStringLiteral(":/icon/uncheck.png")), tr("Uncheck"), this);
    m_uncheckAction->setShortcut(QKeySequence(QStringLiteral("Ctrl+U")));
    m_uncheckAction->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(m_uncheckAction, &QAction::triggered, this, [this] { checkSelected(false); });
    // An action's shortcut works only once the action is added to a widget, so the context menu
    // alone would not be enough.
    addAction(m_checkAction);
    addAction(m_uncheckAction);
}

void CheckTableView::setModel(QAbstractItemModel* model, int mode)
{
    // The qualified call matters: the one-argument override leads back here and would recurse
    // without end.
    QTableView::setModel(model);
    auto* delegate = new IconCheckDelegate(this);
    delegate->setMode(mode);
    // Fetched before the replacement, because afterwards itemDelegate() returns the new one.
    QAbstractItemDelegate* old = itemDelegate();
    setItemDelegate(delegate);
    // Only the delegates this view made are its to drop.
    if (qobject_cast<IconCheckDelegate*>(old) && old->parent() == this)
        old->deleteLater();
}

void CheckTableView::checkSelected(bool checked)
{
    if (!model() || !selectionModel())
        return;
    const QModelIndexList selected = selectionModel()->selectedIndexes();
    // Cells that refuse the change are skipped, so a mixed selection still updates the others.
    for (const QModelIndex& index : selected)
        model()->setData(index, checked, Qt::UserRole);
}

void CheckTableView::showContextMenu(const QPoint& pos)
{
    QMenu menu(this);
    menu.addAction(m_checkAction);
    menu.addAction(m_uncheckAction);
    menu.exec(viewport()->mapToGlobal(pos));
}
