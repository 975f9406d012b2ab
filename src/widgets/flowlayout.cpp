/*
 * One list of entries serves both modes, and arrange() does the placing for both. heightForWidth()
 * runs it without moving anything and setGeometry() runs it for real, so the height asked for
 * matches the height used. Items that report themselves empty, such as hidden widgets, take
 * neither room nor spacing. Each change to the list or the mode calls invalidate(), so that cached
 * sizes are worked out again.
 */
#include "widgets/flowlayout.h"

#include <QStyle>
#include <QVector>
#include <QWidget>

namespace {

// The item's minimum and maximum bound the result: a wanted height of 50 with a maximum of 30
// gives 30.
int itemHeight(const QLayoutItem* item, int width)
{
    const int height = item->hasHeightForWidth() ? item->heightForWidth(width) : item->sizeHint().height();
    return qBound(item->minimumSize().height(), height, item->maximumSize().height());
}

} // namespace

FlowLayout::FlowLayout(QWidget* parent)
    : QLayout(parent)
{
}

// Deletes the layout items only; a QWidgetItem leaves its widget to the parent widget.
FlowLayout::~FlowLayout()
{
    while (QLayoutItem* item = takeAt(0))
        delete item;
}

void FlowLayout::addLayout(QLayout* layout)
{
    // Gives the nested layout this one as its parent, which addItem() does not do.
    addChildLayout(layout);
    addItem(layout);
}

void FlowLayout::addSeparator(QWidget* separator)
{
    addChildWidget(separator);
    // Appended here rather than through addItem(), which marks its entries as ordinary items.
    m_entries.append({ new QWidgetItem(separator), true });
    separator->setVisible(!m_flowing);
    invalidate();
}

void FlowLayout::setFlowing(bool flowing)
{
    if (m_flowing == flowing)
        return;
    m_flowing = flowing;
    // Hiding the separators is what takes them out of the size calculations, since a hidden
    // widget's item is empty.
    for (const Entry& entry : qAsConst(m_entries)) {
        if (entry.separator && entry.item->widget())
            entry.item->widget()->setVisible(!flowing);
    }
    invalidate();
}

void FlowLayout::addItem(QLayoutItem* item)
{
    m_entries.append({ item, false });
    invalidate();
}

int FlowLayout::count() const
{
    return m_entries.size();
}

QLayoutItem* FlowLayout::itemAt(int index) const
{
    return index >= 0 && index < m_entries.size() ? m_entries.at(index).item : nullptr;
}

QLayoutItem* FlowLayout::takeAt(int index)
{
    if (index < 0 || index >= m_entries.size())
        return nullptr;
    QLayoutItem* item = m_entries.takeAt(index).item;
    invalidate();
    return item;
}

Qt::Orientations FlowLayout::expandingDirections() const
{
    return {};
}

bool FlowLayout::hasHeightForWidth() const
{
    if (m_flowing)
        return true;
    for (const Entry& entry : m_entries) {
        if (!entry.item->isEmpty() && entry.item->hasHeightForWidth())
            return true;
    }
    return false;
}

int FlowLayout::heightForWidth(int width) const
{
    return arrange(QRect(0, 0, width, 0), false);
}

QSize FlowLayout::minimumSize() const
{
    // Either way the layout can be as narrow as its widest item: the flow then puts one on each row.
    QSize size;
    int columnHeight = 0;
    int shown = 0;
    for (const Entry& entry : m_entries) {
        if (entry.item->isEmpty())
            continue;
        const QSize item = entry.item->minimumSize();
        size = size.expandedTo(item);
        columnHeight += item.height();
        ++shown;
    }
    // In the flow the height stays that of the tallest item; the height of the wrapped rows
    // depends on the width and comes from heightForWidth().
    if (!m_flowing && shown > 1)
        size.setHeight(columnHeight + (shown - 1) * spacingOrDefault());
    int left, top, right, bottom;
    getContentsMargins(&left, &top, &right, &bottom);
    return size + QSize(left + right, top + bottom);
}

QSize FlowLayout::sizeHint() const
{
    // The column as a QVBoxLayout would want it; the flow all on one row.
    QSize size;
    int shown = 0;
    for (const Entry& entry : m_entries) {
        if (entry.item->isEmpty())
            continue;
        const QSize item = entry.item->sizeHint();
        if (m_flowing)
            size = QSize(size.width() + item.width(), qMax(size.height(), item.height()));
        else
            size = QSize(qMax(size.width(), item.width()), size.height() + item.height());
        ++shown;
    }
    if (shown > 1) {
        const int gaps = (shown - 1) * spacingOrDefault();
        size += m_flowing ? QSize(gaps, 0) : QSize(0, gaps);
    }
    int left, top, right, bottom;
    getContentsMargins(&left, &top, &right, &bottom);
    return size + QSize(left + right, top + bottom);
}

void FlowLayout::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    arrange(rect, true);
}

// Takes the layout's own spacing if one is set, then the style's vertical spacing, then the
// style's spacing between two push buttons. A negative value means "not set" at each step, and the
// result is never negative.
int FlowLayout::spacingOrDefault() const
{
    const int own = spacing();
    if (own >= 0)
        return own;
    const QWidget* parent = parentWidget();
    if (!parent)
        return 0;
    const int metric = parent->style()->pixelMetric(QStyle::PM_LayoutVerticalSpacing, nullptr, parent);
    return metric >= 0
        ? metric
        : qMax(0, parent->style()->layoutSpacing(QSizePolicy::PushButton, QSizePolicy::PushButton, Qt::Vertical));
}

int FlowLayout::arrange(const QRect& rect, bool apply) const
{
    int left, top, right, bottom;
    getContentsMargins(&left, &top, &right, &bottom);
    const QRect area = rect.adjusted(left, top, -right, -bottom);
    const int gap = spacingOrDefault();
    const int width = qMax(0, area.width());
    int y = area.top();
    bool first = true;

    if (!m_flowing) {
        for (const Entry& entry : m_entries) {
            if (entry.item->isEmpty())
                continue;
            if (!first)
                y += gap;
            first = false;
            const int height = itemHeight(entry.item, width);
            if (apply)
                entry.item->setGeometry(QRect(area.left(), y, width, height));
            y += height;
        }
        return y - area.top() + top + bottom;
    }

    struct Placed
    {
        QLayoutItem* item;
        int x;
        int width;
        int height;
    };
    QVector<Placed> row;
    int rowHeight = 0;
    // A row is held back until it is complete, because an item's vertical place depends on the
    // tallest one in it. An empty row returns at once, so a leading or doubled separator adds no
    // gap.
    const auto endRow = [&] {
        if (row.isEmpty())
            return;
        if (!first)
            y += gap;
        first = false;
        // Items of one row share its middle: a two-line button beside a one-line one.
        for (const Placed& placed : qAsConst(row)) {
            // In a row 40 high, an item 24 high starts 8 below the row's top.
            if (apply)
                placed.item->setGeometry(
                    QRect(placed.x, y + (rowHeight - placed.height) / 2, placed.width, placed.height));
        }
        y += rowHeight;
        row.clear();
        rowHeight = 0;
    };
    int x = area.left();
    for (const Entry& entry : m_entries) {
        // Tested before isEmpty(): the separator is hidden in the flow and would otherwise be
        // skipped without ending the row.
        if (entry.separator) {
            endRow();
            x = area.left();
            continue;
        }
        if (entry.item->isEmpty())
            continue;
        // Capped at the layout's width, so an item that is too wide fills a row instead of running
        // out of it.
        const int itemWidth = qMin(width, qMax(entry.item->minimumSize().width(), entry.item->sizeHint().width()));
        // With a width of 200, a gap of 6 and items of 90, 90 and 60: the second ends at 186 and
        // stays, the third would end at 252 and starts a new row. The first item of a row is
        // placed without this test, so no row is left empty.
        if (!row.isEmpty() && x + gap + itemWidth > area.left() + width) {
            endRow();
            x = area.left();
        } else if (!row.isEmpty()) {
            x += gap;
        }
        const int height = itemHeight(entry.item, itemWidth);
        row.append({ entry.item, x, itemWidth, height });
        rowHeight = qMax(rowHeight, height);
        x += itemWidth;
    }
    // The last row has no item after it to close it.
    endRow();
    return y - area.top() + top + bottom;
}
