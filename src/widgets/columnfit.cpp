/*
 * Computes and maintains column widths of table views. Some functions act once, such as
 * widenToContents; others leave a helper object on the table that repeats the work as the
 * viewport, other columns or the model's rows change. The helpers are children of the table and
 * die with it. Each is looked up by its object name, so a repeated call adjusts the existing
 * helper instead of adding a second one that would compete with it.
 */
#include "widgets/columnfit.h"

#include <QAbstractItemModel>
#include <QEvent>
#include <QHeaderView>
#include <QPointer>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>

namespace {

// Keeps one column filling the table on every change of the viewport or of another column.
class ColumnFiller : public QObject
{
public:
    ColumnFiller(QTableView* table, int column, int minimumWidth, bool givesWay)
        : QObject(table)
        , m_table(table)
        , m_column(column)
        , m_minimumWidth(minimumWidth)
        , m_givesWay(givesWay)
    {
        setObjectName(QStringLiteral("columnFiller"));
        table->viewport()->installEventFilter(this);
        QHeaderView* header = table->horizontalHeader();
        // A resize of the filled column itself is ignored, so a user can drag it; it is filled
        // again at the next change of the viewport or of another column.
        connect(header, &QHeaderView::sectionResized, this, [this](int logical, int, int) {
            if (logical != m_column)
                fill();
        });
        connect(header, &QHeaderView::sectionCountChanged, this, &ColumnFiller::fill);
    }

    // Only stores the new settings; the caller has to call fill() for them to take effect.
    void set(int column, int minimumWidth, bool givesWay)
    {
        m_column = column;
        m_minimumWidth = minimumWidth;
        m_givesWay = givesWay;
    }

    // A column that gives way may shrink to its minimum and have its texts elided; any other is
    // also held at the width of its content.
    int floor() const
    {
        return m_givesWay ? m_minimumWidth : qMax(m_minimumWidth, ColumnFit::contentWidth(m_table, m_column));
    }

    void fill()
    {
        QHeaderView* header = m_table->horizontalHeader();
        // Resizing a section emits sectionResized and can make a scroll bar come or go, which
        // resizes the viewport. Both lead back here, and m_filling stops the nested call.
        if (m_filling || m_column >= header->count())
            return;
        m_filling = true;
        int others = 0;
        for (int c = 0; c < header->count(); ++c) {
            if (c != m_column && !header->isSectionHidden(c))
                others += header->sectionSize(c);
        }
        // With a viewport of 800 and other columns of 240 in all, the column gets 560. With a
        // viewport of 300 only 60 would be left, so a floor of 100 wins and the table scrolls
        // sideways.
        const int width = qMax(floor(), m_table->viewport()->width() - others);
        if (header->sectionSize(m_column) != width)
            header->resizeSection(m_column, width);
        m_filling = false;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Resize)
            fill();
        return QObject::eventFilter(watched, event);
    }

private:
    QTableView* m_table;
    int m_column;
    int m_minimumWidth;
    bool m_givesWay;
    bool m_filling = false;
};

// Keeps one column as wide as its content, but no wider than the room the columns after it need to
// stay in view, and never below a floor.
class ColumnYielder : public QObject
{
public:
    ColumnYielder(QTableView* table, int column, const QList<int>& kept, int floor, int preferred)
        : QObject(table)
        , m_table(table)
        , m_column(column)
        , m_kept(kept)
        , m_floor(floor)
        , m_preferred(preferred)
    {
        setObjectName(QStringLiteral("columnYielder"));
        table->viewport()->installEventFilter(this);
        // Only the kept columns matter to the result, so a resize of any other column, the
        // yielding one included, does not start a new fit.
        connect(table->horizontalHeader(), &QHeaderView::sectionResized, this, [this](int logical, int, int) {
            if (m_kept.contains(logical))
                fit();
        });
    }

    void set(const QList<int>& kept, int floor, int preferred)
    {
        m_kept = kept;
        m_floor = floor;
        m_preferred = preferred;
    }

    void fit()
    {
        QHeaderView* header = m_table->horizontalHeader();
        // The same guard against re-entry as in ColumnFiller::fill.
        if (m_fitting || m_column >= header->count())
            return;
        m_fitting = true;
        int kept = 0;
        for (int c : qAsConst(m_kept)) {
            if (c < header->count() && !header->isSectionHidden(c))
                kept += header->sectionSize(c);
        }
        const int wanted = qMax(m_preferred, ColumnFit::contentWidth(m_table, m_column));
        // With content 260, preferred 200, a viewport of 500 and kept columns of 300, the wish is
        // 260 but the room is 200, so the width is 200. Were the room only 50, a floor of 100
        // would hold.
        const int width = qMax(m_floor, qMin(wanted, m_table->viewport()->width() - kept));
        if (header->sectionSize(m_column) != width)
            header->resizeSection(m_column, width);
        m_fitting = false;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Resize)
            fit();
        return QObject::eventFilter(watched, event);
    }

private:
    QTableView* m_table;
    int m_column;
    QList<int> m_kept;
    int m_floor;
    int m_preferred;
    bool m_fitting = false;
};

// Keeps columns of a table as wide as their headers and rows need, as the rows change: stretched,
// through the shared minimum width of the sections; else each column widened on its own. Only ever
// wider while the table lives: a column that shrank and grew again at each poll would make the page
// jump.
class RowFollower : public QObject
{
public:
    RowFollower(QTableView* table, bool stretched)
        : QObject(table)
        , m_table(table)
        , m_stretched(stretched)
    {
        setObjectName(QStringLiteral("rowFollower"));
    }

    // Takes over the columns on each call but connects only if the table's model has changed, so
    // signals are not connected twice. A model set on the table later is followed only after
    // another call.
    void watch(const QList<int>& columns)
    {
        m_columns = columns;
        if (m_model == m_table->model())
            return;
        if (m_model)
            disconnect(m_model, nullptr, this, nullptr);
        m_model = m_table->model();
        if (!m_model)
            return;
        // Removed rows are not listened to: they could only lower the need, and widths are never
        // reduced here.
        connect(m_model, &QAbstractItemModel::modelReset, this, &RowFollower::keep);
        connect(m_model, &QAbstractItemModel::rowsInserted, this, &RowFollower::keep);
        connect(m_model, &QAbstractItemModel::dataChanged, this, &RowFollower::keep);
        connect(m_model, &QAbstractItemModel::layoutChanged, this, &RowFollower::keep);
    }

    void keep()
    {
        QHeaderView* header = m_table->horizontalHeader();
        // m_model is a QPointer and turns null if the model is deleted before the table.
        if (!m_model)
            return;
        if (!m_stretched) {
            ColumnFit::widenToContents(m_table, m_columns);
            return;
        }
        // Stretched sections cannot be widened one by one, so the widest need becomes the minimum
        // of them all: headers of 60 and 90 with a data column of 130 give 130. The headers of all
        // columns count, but contents only for the columns in m_columns.
        int widest = 0;
        for (int column = 0; column < m_model->columnCount(); ++column)
            widest = qMax(widest, header->sectionSizeHint(column));
        for (int column : qAsConst(m_columns)) {
            if (column < m_model->columnCount())
                widest = qMax(widest, ColumnFit::contentWidth(m_table, column));
        }
        // The minimum is only ever raised, which keeps the page from jumping as the rows change.
        if (widest > header->minimumSectionSize())
            header->setMinimumSectionSize(widest);
    }

private:
    QTableView* m_table;
    bool m_stretched;
    QList<int> m_columns;
    QPointer<QAbstractItemModel> m_model;
};

} // namespace

namespace ColumnFit {

int contentWidth(QTableView* table, int column)
{
    // The cast is needed because QTableView overrides sizeHintForColumn as protected, while it is
    // public in QAbstractItemView.
    return qMax(static_cast<QAbstractItemView*>(table)->sizeHintForColumn(column),
        table->horizontalHeader()->sectionSizeHint(column));
}

void widenToContents(QTableView* table, const QList<int>& columns, int minimumWidth)
{
    for (int column : columns) {
        const int needed = qMax(minimumWidth, contentWidth(table, column));
        // A column of 120 that needs 140 becomes 140; one that needs 90 stays at 120.
        if (table->columnWidth(column) < needed)
            table->setColumnWidth(column, needed);
    }
}

void keepHeadersWhole(QTableView* table)
{
    QHeaderView* header = table->horizontalHeader();
    if (!table->model())
        return;
    // Starting from the present minimum means that a larger one set earlier is kept.
    int widest = header->minimumSectionSize();
    for (int column = 0; column < table->model()->columnCount(); ++column)
        widest = qMax(widest, header->sectionSizeHint(column));
    header->setMinimumSectionSize(widest);
}

namespace {
    void fill(QTableView* table, int column, int minimumWidth, bool givesWay)
    {
        // The column must already exist, so the model has to be set before. Interactive mode is
        // needed because a stretched section does not accept a size set by code.
        table->horizontalHeader()->setSectionResizeMode(column, QHeaderView::Interactive);
        // The helper classes have no Q_OBJECT, so findChild cannot tell their type from any other
        // QObject. The object name alone identifies the helper and must stay unique among the
        // table's direct children.
        auto* filler = table->findChild<ColumnFiller*>(QStringLiteral("columnFiller"), Qt::FindDirectChildrenOnly);
        if (filler)
            filler->set(column, minimumWidth, givesWay);
        else
            filler = new ColumnFiller(table, column, minimumWidth, givesWay);
        filler->fill();
    }
} // namespace

void fillWithColumn(QTableView* table, int column, int minimumWidth)
{
    fill(table, column, minimumWidth, false);
}

void fillGivingWay(QTableView* table, int column, int floor)
{
    // The title's width is read once, at this call: a floor of 100 under a title needing 130
    // becomes 130. After a change of font or title the function has to be called again.
    fill(table, column, qMax(floor, table->horizontalHeader()->sectionSizeHint(column)), true);
}

namespace {
    void followRows(QTableView* table, const QList<int>& columns, bool stretched)
    {
        auto* follower = table->findChild<RowFollower*>(QStringLiteral("rowFollower"), Qt::FindDirectChildrenOnly);
        if (!follower)
            follower = new RowFollower(table, stretched);
        // watch comes before keep, which does nothing until a model is known.
        follower->watch(columns);
        follower->keep();
    }
} // namespace

void keepStretchedWhole(QTableView* table, const QList<int>& dataColumns)
{
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    followRows(table, dataColumns, true);
}

void keepWidenedToContents(QTableView* table, const QList<int>& columns)
{
    followRows(table, columns, false);
}

// Turns a width of columns into that of the whole table. Columns of 500, a frame of 1, row numbers
// of 30 and a scroll bar of 17 make 549.
int viewWidthFor(const QTableView* table, int columnsWidth)
{
    int width = columnsWidth + 2 * table->frameWidth();
    if (!table->verticalHeader()->isHidden())
        width += table->verticalHeader()->sizeHint().width();
    // Room for the scroll bar is counted even while it is not shown, so the result does not change
    // when rows make it appear.
    if (table->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff)
        width += table->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, table);
    return width;
}

int stretchedWidthNeeded(const QTableView* table)
{
    const QHeaderView* header = table->horizontalHeader();
    int columns = 0;
    // Counts each visible section at the shared minimum, not at its present size, which under
    // stretching merely reflects the room the table has now.
    for (int c = 0; c < header->count(); ++c)
        columns += header->isSectionHidden(c) ? 0 : header->minimumSectionSize();
    return viewWidthFor(table, columns);
}

int widthNeeded(const QTableView* table, int column, int floor)
{
    const QHeaderView* header = table->horizontalHeader();
    int columns = 0;
    for (int c = 0; c < header->count(); ++c) {
        if (!header->isSectionHidden(c))
            columns += c == column ? qMax(floor, header->sectionSizeHint(c)) : header->sectionSize(c);
    }
    return viewWidthFor(table, columns);
}

void yieldToColumns(QTableView* table, int column, const QList<int>& kept, int floor, int preferred)
{
    // As in fill above, the column must exist and must accept sizes set by code.
    table->horizontalHeader()->setSectionResizeMode(column, QHeaderView::Interactive);
    auto* yielder = table->findChild<ColumnYielder*>(QStringLiteral("columnYielder"), Qt::FindDirectChildrenOnly);
    if (yielder)
        yielder->set(kept, floor, preferred);
    else
        yielder = new ColumnYielder(table, column, kept, floor, preferred);
    yielder->fit();
}

} // namespace ColumnFit
