#include "widgets/columnfit.h"

#include <QAbstractItemModel>
#include <QEvent>
#include <QHeaderView>
#include <QTableView>

namespace {

// Keeps one column filling the table on every change of the viewport or of another column.
class ColumnFiller : public QObject
{
public:
    ColumnFiller(QTableView* table, int column, int minimumWidth)
        : QObject(table)
        , m_table(table)
        , m_column(column)
        , m_minimumWidth(minimumWidth)
    {
        setObjectName(QStringLiteral("columnFiller"));
        table->viewport()->installEventFilter(this);
        QHeaderView* header = table->horizontalHeader();
        connect(header, &QHeaderView::sectionResized, this, [this](int logical, int, int) {
            if (logical != m_column)
                fill();
        });
        connect(header, &QHeaderView::sectionCountChanged, this, &ColumnFiller::fill);
    }

    void setMinimumWidth(int width) { m_minimumWidth = width; }

    void fill()
    {
        QHeaderView* header = m_table->horizontalHeader();
        if (m_filling || m_column >= header->count())
            return;
        m_filling = true;
        int others = 0;
        for (int c = 0; c < header->count(); ++c) {
            if (c != m_column && !header->isSectionHidden(c))
                others += header->sectionSize(c);
        }
        const int floor = qMax(m_minimumWidth, ColumnFit::contentWidth(m_table, m_column));
        const int width = qMax(floor, m_table->viewport()->width() - others);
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
        if (m_fitting || m_column >= header->count())
            return;
        m_fitting = true;
        int kept = 0;
        for (int c : qAsConst(m_kept)) {
            if (c < header->count() && !header->isSectionHidden(c))
                kept += header->sectionSize(c);
        }
        const int wanted = qMax(m_preferred, ColumnFit::contentWidth(m_table, m_column));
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

} // namespace

namespace ColumnFit {

int contentWidth(QTableView* table, int column)
{
    return qMax(static_cast<QAbstractItemView*>(table)->sizeHintForColumn(column),
        table->horizontalHeader()->sectionSizeHint(column));
}

void widenToContents(QTableView* table, const QList<int>& columns, int minimumWidth)
{
    for (int column : columns) {
        const int needed = qMax(minimumWidth, contentWidth(table, column));
        if (table->columnWidth(column) < needed)
            table->setColumnWidth(column, needed);
    }
}

void keepHeadersWhole(QTableView* table)
{
    QHeaderView* header = table->horizontalHeader();
    if (!table->model())
        return;
    int widest = header->minimumSectionSize();
    for (int column = 0; column < table->model()->columnCount(); ++column)
        widest = qMax(widest, header->sectionSizeHint(column));
    header->setMinimumSectionSize(widest);
}

void fillWithColumn(QTableView* table, int column, int minimumWidth)
{
    table->horizontalHeader()->setSectionResizeMode(column, QHeaderView::Interactive);
    auto* filler = table->findChild<ColumnFiller*>(QStringLiteral("columnFiller"), Qt::FindDirectChildrenOnly);
    if (filler)
        filler->setMinimumWidth(minimumWidth);
    else
        filler = new ColumnFiller(table, column, minimumWidth);
    filler->fill();
}

void yieldToColumns(QTableView* table, int column, const QList<int>& kept, int floor, int preferred)
{
    table->horizontalHeader()->setSectionResizeMode(column, QHeaderView::Interactive);
    auto* yielder = table->findChild<ColumnYielder*>(QStringLiteral("columnYielder"), Qt::FindDirectChildrenOnly);
    if (yielder)
        yielder->set(kept, floor, preferred);
    else
        yielder = new ColumnYielder(table, column, kept, floor, preferred);
    yielder->fit();
}

} // namespace ColumnFit
