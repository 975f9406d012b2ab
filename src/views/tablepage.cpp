/*
 * Assembles a table page and keeps its button panel where there is room for it. build makes the
 * layout with the content as first item and the panel after it; placePanel later finds both again
 * by exactly that arrangement and hands them to a SidePanelPlacement, which is updated on changes
 * of header and model. A caller therefore builds first, gives the table its model, and calls
 * placePanel last.
 */
#include "views/tablepage.h"

#include "widgets/columnfit.h"
#include "widgets/edgeelidingdelegate.h"
#include "widgets/flowlayout.h"
#include "widgets/sidepanelarea.h"
#include "widgets/sidepanelplacement.h"

#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QTableView>
#include <QVBoxLayout>

namespace TablePage {

QWidget* build(QWidget* content, const QList<QWidget*>& operations, const QString& operationTitle, QWidget* page)
{
    // A page passed in must not have a layout yet: Qt refuses to install a second one on the same
    // widget.
    if (!page)
        page = new QWidget;
    auto* layout = new QHBoxLayout(page);
    layout->addWidget(content, 1);

    auto* column = new QWidget(page);
    auto* columnLayout = new QVBoxLayout(column);
    columnLayout->setContentsMargins(0, 0, 0, 0);
    auto* box = new QGroupBox(operationTitle, column);
    // One under the other beside the table, in rows below it.
    auto* boxLayout = new FlowLayout(box);
    for (QWidget* widget : operations) {
        // A horizontal line among the operations is recognised by its frame shape and added as a
        // separator; other widgets, frames of another shape included, go in as ordinary items.
        auto* line = qobject_cast<QFrame*>(widget);
        if (line && line->frameShape() == QFrame::HLine)
            boxLayout->addSeparator(widget);
        else
            boxLayout->addWidget(widget);
    }
    columnLayout->addWidget(box);
    columnLayout->addStretch();
    layout->addWidget(new SidePanelArea(column, page));
    // Widgets added to a parent that is already visible stay hidden until shown explicitly; on a
    // hidden page they appear together with it.
    if (page->isVisible()) {
        for (QWidget* child : page->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            child->show();
    }
    return page;
}

void placePanel(QWidget* page, QTableView* table, std::function<int()> tableNeeds)
{
    auto* layout = qobject_cast<QBoxLayout*>(page->layout());
    auto* panel = page->findChild<SidePanelArea*>(QString(), Qt::FindDirectChildrenOnly);
    // Does nothing for a page that lacks the arrangement made by build: a box layout with a widget
    // as item 0 and a SidePanelArea as direct child.
    if (!layout || !panel || layout->count() < 1 || !layout->itemAt(0)->widget())
        return;
    auto* placement = new SidePanelPlacement(layout, layout->itemAt(0)->widget(), panel, std::move(tableNeeds));
    QHeaderView* header = table->horizontalHeader();
    QObject::connect(header, &QHeaderView::sectionResized, placement, &SidePanelPlacement::update);
    QObject::connect(header, &QHeaderView::sectionCountChanged, placement, &SidePanelPlacement::update);
    // More rows take wider row numbers.
    QObject::connect(table->verticalHeader(), &QHeaderView::geometriesChanged, placement, &SidePanelPlacement::update);
    // New rows may widen the columns (ColumnFit::keepStretchedWhole, once the model has told the
    // table): placed anew after them.
    if (QAbstractItemModel* model = table->model()) {
        QObject::connect(
            model, &QAbstractItemModel::modelReset, placement, &SidePanelPlacement::update, Qt::QueuedConnection);
        QObject::connect(
            model, &QAbstractItemModel::layoutChanged, placement, &SidePanelPlacement::update, Qt::QueuedConnection);
    }
    placement->update();
}

void setUpTable(QTableView* table)
{
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    // The triggers only matter for cells whose model reports them as editable.
    table->setEditTriggers(
        QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed);
    table->setAlternatingRowColors(true);
    table->setWordWrap(false);
    // Numbers and times scrolled half out of view are elided, never shown as their first digits.
    table->setItemDelegate(new EdgeElidingDelegate(table));
}

void widenToContents(QTableView* table, const QList<int>& columns, int minimumWidth)
{
    ColumnFit::widenToContents(table, columns, minimumWidth);
}

} // namespace TablePage
