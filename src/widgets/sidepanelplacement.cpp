/*
 * Switches a box layout between a row and a column, depending on whether the table keeps its
 * needed width beside the panel. A resize of the page and the panel's needsChanged signal both
 * lead to update(), which measures first and then turns panel and layout together. The panel
 * itself holds the current side, so there is no second copy to keep in step.
 */
#include "widgets/sidepanelplacement.h"

#include "widgets/sidepanelarea.h"

#include <QBoxLayout>
#include <QEvent>
#include <QStyle>
#include <QWidget>

SidePanelPlacement::SidePanelPlacement(
    QBoxLayout* layout, QWidget* table, SidePanelArea* panel, std::function<int()> tableNeeds)
    : QObject(panel)
    , m_page(layout->parentWidget())
    , m_layout(layout)
    , m_table(table)
    , m_panel(panel)
    , m_tableNeeds(std::move(tableNeeds))
{
    if (m_page)
        m_page->installEventFilter(this);
    connect(panel, &SidePanelArea::needsChanged, this, &SidePanelPlacement::update);
}

bool SidePanelPlacement::isBelow() const
{
    return m_panel->isBelow();
}

int SidePanelPlacement::gap() const
{
    // Negative when the style spaces each pair of controls itself. The horizontal gap is asked for
    // even while the two are stacked, as the question stays whether they fit side by side.
    if (m_layout->spacing() >= 0)
        return m_layout->spacing();
    const QWidget* page = m_page;
    return page ? qMax(0,
               page->style()->combinedLayoutSpacing(m_table->sizePolicy().controlType(),
                   m_panel->sizePolicy().controlType(), Qt::Horizontal, nullptr, const_cast<QWidget*>(page)))
                : 0;
}

void SidePanelPlacement::update()
{
    const QWidget* page = m_page;
    if (m_updating || !page || !m_layout)
        return;
    // A call that arrives while panel and layout are being changed returns at once instead of
    // turning them again halfway.
    m_updating = true;
    const QMargins margins = m_layout->contentsMargins();
    // A page 1000 wide with margins of 10, a gap of 6 and a column of 200 leaves 774: a table that
    // needs 800 sends the panel below.
    const int beside = page->width() - margins.left() - margins.right() - gap() - m_panel->columnWidth();
    const bool below = beside < m_tableNeeds();
    // Below, the panel leaves the table most of the page's height.
    m_panel->setHeightLimit(page->height() * 2 / 5);
    if (below != m_panel->isBelow()) {
        m_panel->setBelow(below);
        m_layout->setDirection(below ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
    }
    m_updating = false;
}

bool SidePanelPlacement::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_page && event->type() == QEvent::Resize)
        update();
    return QObject::eventFilter(watched, event);
}
