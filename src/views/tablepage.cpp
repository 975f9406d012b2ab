#include "views/tablepage.h"

#include "widgets/columnfit.h"
#include "widgets/edgeelidingdelegate.h"
#include "widgets/sidepanelarea.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QTableView>
#include <QVBoxLayout>

namespace TablePage {

QWidget* build(QWidget* content, const QList<QWidget*>& operations, const QString& operationTitle, QWidget* page)
{
    if (!page)
        page = new QWidget;
    auto* layout = new QHBoxLayout(page);
    layout->addWidget(content, 1);

    auto* column = new QWidget(page);
    auto* columnLayout = new QVBoxLayout(column);
    columnLayout->setContentsMargins(0, 0, 0, 0);
    auto* box = new QGroupBox(operationTitle, column);
    auto* boxLayout = new QVBoxLayout(box);
    for (QWidget* widget : operations)
        boxLayout->addWidget(widget);
    columnLayout->addWidget(box);
    columnLayout->addStretch();
    layout->addWidget(new SidePanelArea(column, page));
    if (page->isVisible()) {
        for (QWidget* child : page->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            child->show();
    }
    return page;
}

void setUpTable(QTableView* table)
{
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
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
