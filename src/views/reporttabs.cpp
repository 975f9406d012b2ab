/*
 * Builds the four report tabs in one pass: a page with table, pager and buttons for each category,
 * then the models, then the column widths. Arrays here are indexed by type - 1, as types start at
 * 1, and the constructor relies on buildPage() having filled them. The tabs hold no report logic:
 * clicks leave as signals carrying the category, and the owner sets the page labels and button
 * states through the accessors.
 */
#include "views/reporttabs.h"

#include "views/booltextdelegate.h"
#include "views/reportgroupmodel.h"
#include "views/tablepage.h"
#include "widgets/columnfit.h"

#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

// The tabs are the report page's: their texts keep its translation context.

namespace {
// Serves as the floor for the name column both when it is filled and when the width a table needs
// is measured, so the two agree.
constexpr int kNameMinimumWidth = 150;
// In category order, like the icons below. The texts stay untranslated here and go through text()
// when shown; categoryName() hands them out as they are.
constexpr const char* kTabTexts[ReportTabs::TypeCount]
    = { QT_TRANSLATE_NOOP("ReportViewWidget", "TRIP RPT"), QT_TRANSLATE_NOOP("ReportViewWidget", "SUPERV RPT"),
          QT_TRANSLATE_NOOP("ReportViewWidget", "SOE RPT"), QT_TRANSLATE_NOOP("ReportViewWidget", "OPR RCD") };
constexpr const char* kTabIcons[ReportTabs::TypeCount]
    = { ":/icon/report-tiaozha.png", ":/icon/report-zijian.png", ":/icon/report-yaoxin.png", ":/icon/report-log.png" };

// Translates at call time in the context the literals were marked with; another context would not
// find their translations.
QString text(const char* source)
{
    return QCoreApplication::translate("ReportViewWidget", source);
}
} // namespace

// The order of the steps matters: buildPage() creates the tables, the models give them their
// columns, and only then can widths be set, since a header without a model has no sections to
// resize.
ReportTabs::ReportTabs(ReportGroupModel* const (&models)[TypeCount], QWidget* parent)
    : QTabWidget(parent)
{
    for (int t = 1; t <= TypeCount; ++t) {
        const auto type = Report::ReportType(t);
        addTab(buildPage(type), QIcon(QLatin1String(kTabIcons[t - 1])), text(kTabTexts[t - 1]));
        m_tables[t - 1]->setAlternatingRowColors(true);
    }
    // One delegate serves three tables. A view does not take ownership of its delegate, so the
    // tabs are its parent.
    auto* statusDelegate = new BoolTextDelegate(text(QT_TRANSLATE_NOOP("ReportViewWidget", "Occurred")),
        text(QT_TRANSLATE_NOOP("ReportViewWidget", "Disappeared")), QIcon(), QIcon(), this);
    // Type 4, the operation records, has no status column; its column 1 is the time.
    for (int t = 1; t <= 3; ++t)
        m_tables[t - 1]->setItemDelegateForColumn(1, statusDelegate);

    for (int t = 1; t <= TypeCount; ++t) {
        m_tables[t - 1]->setModel(models[t - 1]);
        QHeaderView* header = m_tables[t - 1]->horizontalHeader();
        // The name column fills what the fixed columns leave; where that is little (the five columns
        // of the trip table at a large font) it keeps the width of the narrowest fixed column, or
        // what its header needs, its names elided and whole in their tool tips: the time and the
        // value of a report are what must be read whole.
        header->setMinimumSectionSize(qMax(header->minimumSectionSize(), kNameMinimumWidth));
    }
    // Widths of columns 1 to 5; the name column 0 is left to fillWithName(). The 240 wide ones
    // hold the absolute time (column 2) and the action value's neighbour order must follow
    // ReportGroupModel::columns().
    const QList<int> tripWidths = { 150, 240, 150, 240, 150 };
    for (int c = 0; c < tripWidths.size(); ++c)
        m_tables[0]->setColumnWidth(c + 1, tripWidths.at(c));
    for (int t : { 2, 3 }) {
        m_tables[t - 1]->setColumnWidth(1, 150);
        m_tables[t - 1]->setColumnWidth(2, 240);
    }
    m_tables[3]->setColumnWidth(1, 240);
    // The widths above are where the columns start: a longer translation or a larger font widens
    // them to their headers.
    for (QTableView* table : m_tables) {
        // Every column but the name, taken from the model, so the operation records give just
        // column 1 and the trip table 1 to 5.
        QList<int> fixed;
        for (int c = 1; c < table->model()->columnCount(); ++c)
            fixed << c;
        ColumnFit::widenToContents(table, fixed);
        // Comes after the widening, because the name column gets what the other columns leave.
        fillWithName(table);
    }
    setCurrentIndex(0);
}

QString ReportTabs::categoryName(int type)
{
    // A type outside 1 to 4 gives an empty string instead of reading past the array.
    return type >= 1 && type <= TypeCount ? QLatin1String(kTabTexts[type - 1]) : QString();
}

void ReportTabs::fillWithName(QTableView* table)
{
    ColumnFit::fillGivingWay(table, 0, kNameMinimumWidth);
}

// Fills the slots of this type in the member arrays as well as returning the page, so it has to
// run for a type before any accessor for that type is used.
QWidget* ReportTabs::buildPage(Report::ReportType type)
{
    const int i = type - 1;
    auto* content = new QWidget;
    auto* left = new QVBoxLayout(content);
    left->setContentsMargins(0, 0, 0, 0);
    m_tables[i] = new QTableView(content);
    TablePage::setUpTable(m_tables[i]);
    left->addWidget(m_tables[i], 1);
    auto* pager = new QHBoxLayout;
    pager->addStretch();
    m_prevButtons[i] = new QToolButton(content);
    // These object names repeat on all four pages, so a lookup by name has to start from one page
    // to be unambiguous.
    m_prevButtons[i]->setObjectName(QStringLiteral("prevButton"));
    m_prevButtons[i]->setIcon(QIcon(QStringLiteral(":/icon/prev.png")));
    m_prevButtons[i]->setToolTip(text(QT_TRANSLATE_NOOP("ReportViewWidget", "Previous Page")));
    // The pager starts at page 1, which has no page before it.
    m_prevButtons[i]->setEnabled(false);
    m_pageLabels[i] = new QLabel(QStringLiteral("1"), content);
    m_pageLabels[i]->setObjectName(QStringLiteral("pageLabel"));
    m_pageLabels[i]->setTextFormat(Qt::PlainText);
    m_nextButtons[i] = new QToolButton(content);
    m_nextButtons[i]->setObjectName(QStringLiteral("nextButton"));
    m_nextButtons[i]->setIcon(QIcon(QStringLiteral(":/icon/next.png")));
    m_nextButtons[i]->setToolTip(text(QT_TRANSLATE_NOOP("ReportViewWidget", "Next Page")));
    pager->addWidget(m_prevButtons[i]);
    pager->addWidget(m_pageLabels[i]);
    pager->addWidget(m_nextButtons[i]);
    left->addLayout(pager);

    auto* upload = new QPushButton(
        QIcon(QStringLiteral(":/icon/upload.png")), text(QT_TRANSLATE_NOOP("ReportViewWidget", "Upload")));
    upload->setObjectName(QStringLiteral("uploadButton"));
    auto* save = new QPushButton(
        QIcon(QStringLiteral(":/icon/save.png")), text(QT_TRANSLATE_NOOP("ReportViewWidget", "Save")));
    save->setObjectName(QStringLiteral("saveButton"));
    auto* line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    auto* clear = new QPushButton(
        QIcon(QStringLiteral(":/icon/clear.png")), text(QT_TRANSLATE_NOOP("ReportViewWidget", "CLR RPT")));
    clear->setObjectName(QStringLiteral("clearButton"));
    QWidget* page = TablePage::build(
        content, { upload, save, line, clear }, text(QT_TRANSLATE_NOOP("ReportViewWidget", "Operation")));
    QTableView* table = m_tables[i];
    // The lambda holds the table pointer itself and measures anew at each call, so it follows
    // later changes of the column widths.
    TablePage::placePanel(page, table, [table] { return ColumnFit::widthNeeded(table, 0, kNameMinimumWidth); });

    connect(upload, &QPushButton::clicked, this, [this, type] { emit uploadClicked(type); });
    connect(save, &QPushButton::clicked, this, [this, type] { emit saveClicked(type); });
    connect(m_prevButtons[i], &QToolButton::clicked, this, [this, type] { emit prevClicked(type); });
    connect(m_nextButtons[i], &QToolButton::clicked, this, [this, type] { emit nextClicked(type); });
    // Carries no type, unlike the others: clearing concerns all categories at once.
    connect(clear, &QPushButton::clicked, this, &ReportTabs::clearClicked);
    return page;
}
