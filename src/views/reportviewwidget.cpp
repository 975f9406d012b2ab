/*
 * Drives the upload, paging, clearing and saving of the device's event reports. A request for a
 * page empties its table, sends the selection, and on its confirmation sends the read, whose reply
 * fills the model. Two AwaitedReply objects, one for clearing and one for pages, decide which
 * replies are acted on, so each request is registered there before it is sent. The models exist
 * from construction, while the tabs are made on first use; page numbers count from 1 and the index
 * sent to the device from 0.
 */
#include "views/reportviewwidget.h"

#include "app/accesscodes.h"
#include "device/devicetemplate.h"
#include "protocol/awaitedreply.h"
#include "protocol/iec103messagedispatcher.h"
#include "protocol/localstamp.h"
#include "protocol/replywait.h"
#include "views/reportgroupmodel.h"
#include "views/tablepage.h"
#include "widgets/autoclosedialog.h"
#include "widgets/tableexportdialog.h"

#include <QDebug>
#include <QHeaderView>
#include <QLabel>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <iterator>

namespace {
// Shares the value 1 with SelectStep without a clash, since clearing and page reading wait on
// separate AwaitedReply objects.
constexpr int ClearStep = 1;
// The steps of a page upload.
constexpr int SelectStep = 1;
constexpr int ReadStep = 2;

} // namespace

ReportViewWidget::ReportViewWidget(QWidget* parent)
    : DevicePage(parent)
    , m_clear(new AwaitedReply(this))
    , m_pageRead(new AwaitedReply(this))
{
    // Made here and not with the tabs, so that clearAllTable() can run on a link change without
    // building any widgets.
    for (int t = 1; t <= TypeCount; ++t)
        m_models[t - 1] = new ReportGroupModel(Report::ReportType(t), this);
    // The layout starts empty; buildTabs() adds the tabs to it later.
    new QVBoxLayout(this);
    connect(m_clear, &AwaitedReply::expired, this, [this](int, const QString& what, int seconds) {
        showNoAnswer(what, seconds, tr("The device may have cleared its reports: upload them to see what it holds."));
    });
    // A page's table was emptied when the page was asked for, so after a missing answer the user
    // sees an empty table; the text explains why.
    connect(m_pageRead, &AwaitedReply::expired, this, [this](int, const QString& what, int seconds) {
        showNoAnswer(what, seconds,
            tr("The table is empty because no answer came, not because the device has no reports on this page."));
    });
}

// Runs through m_tabs, on the first use of the tabs. That can happen while the page is already on
// screen, and the explicit show() then makes them visible at once.
ReportTabs* ReportViewWidget::buildTabs()
{
    auto* tabs = new ReportTabs(m_models, this);
    layout()->addWidget(tabs);
    connect(tabs, &ReportTabs::uploadClicked, this, &ReportViewWidget::onUploadReport);
    connect(tabs, &ReportTabs::saveClicked, this, &ReportViewWidget::onSaveReport);
    connect(tabs, &ReportTabs::prevClicked, this, &ReportViewWidget::onPrevReport);
    connect(tabs, &ReportTabs::nextClicked, this, &ReportViewWidget::onNextReport);
    connect(tabs, &ReportTabs::clearClicked, this, &ReportViewWidget::onClearReport);
    // Whatever changes the tabs' state makes them first: nothing has happened to them before.
    if (isVisible())
        tabs->show();
    return tabs;
}

void ReportViewWidget::showEvent(QShowEvent* event)
{
    // Makes the tabs before the base class handles the event, so the page does not first appear
    // empty.
    m_tabs.get();
    DevicePage::showEvent(event);
}

ReportGroupModel* ReportViewWidget::model(Report::ReportType type) const
{
    // Does not touch m_tabs, so asking for a model leaves the tabs unbuilt; the widget accessors
    // below build them.
    return validType(type) ? m_models[type - 1] : nullptr;
}

QTableView* ReportViewWidget::table(Report::ReportType type) const
{
    return validType(type) ? m_tabs->table(type) : nullptr;
}

QToolButton* ReportViewWidget::prevButton(Report::ReportType type) const
{
    return validType(type) ? m_tabs->prevButton(type) : nullptr;
}

QToolButton* ReportViewWidget::nextButton(Report::ReportType type) const
{
    return validType(type) ? m_tabs->nextButton(type) : nullptr;
}

QLabel* ReportViewWidget::pageLabel(Report::ReportType type) const
{
    return validType(type) ? m_tabs->pageLabel(type) : nullptr;
}

int ReportViewWidget::page(Report::ReportType type) const
{
    // 0 can stand for an invalid type because real pages start at 1.
    return validType(type) ? m_pages[type - 1] : 0;
}

QString ReportViewWidget::typeName(int type)
{
    return ReportTabs::categoryName(type);
}

void ReportViewWidget::connectDispatcher(IEC103MessageDispatcher* d)
{
    // Waits left from before belong to requests sent earlier; replies through the new dispatcher
    // must not be matched to them.
    m_clear->reset();
    m_pageRead->reset();
    // The unique connections keep a second call with the same dispatcher from running each slot
    // twice per reply.
    connect(d, &IEC103MessageDispatcher::reportCheckPageReady, this, &ReportViewWidget::onReportCheckPageReady,
        Qt::UniqueConnection);
    connect(d, &IEC103MessageDispatcher::reportReady, this, &ReportViewWidget::onReportReady, Qt::UniqueConnection);
    connect(d, &IEC103MessageDispatcher::reportClearAllReady, this, &ReportViewWidget::onReportClearAllReady,
        Qt::UniqueConnection);
}

// Sends the first of the two steps; onReportCheckPageReady() goes on with the second. pageIndex
// counts from 0, so page 1 is index 0. The dispatcher is used unchecked: callers test it first.
void ReportViewWidget::requestPage(Report::ReportType type, uchar pageIndex)
{
    m_pageRead->expect(SelectStep, tr("the report page selection"));
    sendRequest(dispatcher()->reportCheckPageRequest(uchar(type), pageIndex), "the report page selection");
    emit loading(tr("Uploading..."), ReplyWait::LoadingMs);
}

// Leaves the next buttons alone: whether a further page may exist is known only from the size of
// the page received.
void ReportViewWidget::updatePageLabels()
{
    for (int t = 1; t <= TypeCount; ++t) {
        m_tabs->pageLabel(t)->setText(QString::number(m_pages[t - 1]));
        m_tabs->prevButton(t)->setEnabled(m_pages[t - 1] != 1);
    }
}

void ReportViewWidget::clearTable(int type)
{
    if (validType(type))
        m_models[type - 1]->clear();
}

void ReportViewWidget::setLinkState(LinkState state)
{
    DevicePage::setLinkState(state);
    // The other states pass without clearing, so reports already read survive a reload of the
    // configuration.
    if (state == LinkState::Connected || state == LinkState::Disconnected)
        clearAllTable();
}

void ReportViewWidget::clearAllTable()
{
    m_clear->reset();
    m_pageRead->reset();
    // Lets the first page of each table after a link change measure its columns again.
    std::fill(std::begin(m_widened), std::end(m_widened), false);
    for (ReportGroupModel* model : m_models)
        model->clear();
}

void ReportViewWidget::onUploadReport(Report::ReportType type)
{
    if (!validType(type) || !checkConnected() || !dispatcher())
        return;
    qDebug() << "Uploading report" << typeName(type);
    // An upload starts over at page 1, whatever page the table showed.
    m_pages[type - 1] = 1;
    updatePageLabels();
    clearTable(type);
    requestPage(type, 0);
}

void ReportViewWidget::onNextReport(Report::ReportType type)
{
    if (!validType(type) || !checkConnected() || !dispatcher())
        return;
    // Page 257 would ask the device for index 0 again, its first page.
    if (m_pages[type - 1] >= LastPage) {
        m_tabs->nextButton(type)->setEnabled(false);
        return;
    }
    qDebug() << "Next page, report" << typeName(type);
    // The old rows go before the number changes, so they never stand under the new page's label.
    clearTable(type);
    ++m_pages[type - 1];
    updatePageLabels();
    // Page 2 is sent as index 1, and page 256, the last, as 255, the largest value a byte holds.
    requestPage(type, uchar((m_pages[type - 1] - 1) % 256));
}

void ReportViewWidget::onPrevReport(Report::ReportType type)
{
    if (!validType(type) || !checkConnected() || !dispatcher())
        return;
    // Checked before the table is cleared, so a refused step back keeps the rows in view.
    if (m_pages[type - 1] <= 1)
        return;
    qDebug() << "Previous page, report" << typeName(type);
    clearTable(type);
    --m_pages[type - 1];
    updatePageLabels();
    requestPage(type, uchar((m_pages[type - 1] - 1) % 256));
}

void ReportViewWidget::onReportCheckPageReady()
{
    // A confirmation that this page is not waiting for starts no read.
    if (!m_pageRead->take(SelectStep) || !dispatcher())
        return;
    // The same AwaitedReply now waits for the second step, so a missing read is reported under its
    // own name.
    m_pageRead->expect(ReadStep, tr("the report read"));
    sendRequest(dispatcher()->reportRequest(), "the report read");
}

// The lists run in parallel, one entry per report, and nameIdx sets the number of rows. Where
// another list is shorter, value(i) yields an empty string, which becomes 0, false or an empty
// text instead of an out-of-range access.
void ReportViewWidget::onReportReady(uchar type,
    const QStringList& nameIdx,
    const QStringList& status,
    const QStringList& absoluteTime,
    const QStringList& relativeTime,
    const QStringList& phases,
    const QStringList& values,
    const QStringList& units)
{
    // Only the read this page waits for fills a table: a late page would stand under another number.
    if (!m_pageRead->take(ReadStep))
        return;
    // A full page of 100 may have a successor, a page of 37 cannot. With exactly 100 reports left
    // the next page comes back empty, and this line then disables the button, as it runs before
    // the empty case returns.
    if (validType(type))
        m_tabs->nextButton(type)->setEnabled(
            nameIdx.size() >= ReportGroupModel::PageSize && m_pages[type - 1] < LastPage);
    // No setGroup() is needed: the table was already emptied when this page was requested.
    if (nameIdx.isEmpty()) {
        // The loading display disables the window, and with it a box shown inside: end it first.
        emit doneLoading();
        AutoCloseDialog box(tr("RECORDS"), tr("There is no data on the current page"),
            QIcon(QStringLiteral(":/icon/check.png")), 5, QString(), QString(), this);
        box.exec();
        return;
    }
    // The type is the device's byte: one the page has no tab for names none of the report types.
    const Report::ReportType reportType = validType(type) ? Report::ReportType(type) : Report::NoReportType;
    QList<Report> rows;
    rows.reserve(nameIdx.size());
    for (int i = 0; i < nameIdx.size(); ++i) {
        Report report;
        // The device sends an index into G_recordList, not a name; an index outside the list
        // leaves the row without a name but keeps its other values.
        const int nameIndex = nameIdx.at(i).toInt();
        report.setDescription(
            nameIndex >= 0 && nameIndex < G_recordList.size() ? G_recordList.at(nameIndex).name : QString());
        report.setType(reportType);
        report.setIoa(uint(i));
        report.setAbsTime(parseLocalStamp(absoluteTime.value(i)));
        report.setRelTime(relativeTime.value(i).toFloat());
        report.setOccurred(status.value(i).toUInt() != 0);
        report.setVal(values.value(i).toDouble());
        report.setPhase(phases.value(i));
        report.setUnit(units.value(i));
        rows.append(report);
    }
    if (validType(type)) {
        QTableView* view = m_tabs->table(type);
        // The page number goes along with the rows, because the model counts its row headers from
        // it.
        m_models[type - 1]->setGroup(ReportGroup(QString(), rows), m_pages[type - 1]);
        // The user sizes the other columns; the name column keeps filling the rest, so the row
        // numbers and the scroll bar that come with the rows never push the time column out of sight
        // (the panel moves below the table where the page is too narrow for it beside).
        QHeaderView* header = view->horizontalHeader();
        header->setSectionResizeMode(QHeaderView::Interactive);
        ReportTabs::fillWithName(view);
        view->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
        // Measuring the rows costs more than the page itself: once per table and connection is enough.
        if (!m_widened[type - 1]) {
            m_widened[type - 1] = true;
            QList<int> fixed;
            for (int c = 1; c < m_models[type - 1]->columnCount(); ++c)
                fixed << c;
            // Widening takes space from the name column, so it has to be filled once more
            // afterwards.
            TablePage::widenToContents(view, fixed);
            ReportTabs::fillWithName(view);
        }
    }
    emit doneLoading();
}

void ReportViewWidget::onClearReport()
{
    // The password comes first, then the link, then the question, so the user is asked to confirm
    // only what can be sent.
    if (!checkUser(AccessCodes::secondPassword()))
        return;
    if (!checkConnected() || !dispatcher())
        return;
    AutoCloseDialog ask(tr("CLR RPT"),
        tr("Do you want to clear all category event reports? (including trip report, supervising report, SOE report, "
           "operation record)"),
        QIcon(QStringLiteral(":/icon/about.png")), 10, QString(), QString(), this);
    if (ask.exec() != QDialog::Accepted)
        return;
    qDebug() << "Clearing all reports.";
    m_clear->expect(ClearStep, tr("the clear of all reports"));
    sendRequest(dispatcher()->reportClearAllRequest(), "the clear of all reports");
    emit loading(tr("Clearing..."), ReplyWait::LoadingMs);
}

void ReportViewWidget::onReportClearAllReady(bool success)
{
    if (!m_clear->take(ClearStep))
        return;
    // Ends the loading display before any outcome is shown, for the same reason as with an empty
    // page.
    emit doneLoading();
    if (success) {
        emit updateStatusMessage(tr("Clear Successful."));
        // The tables listed what the device no longer holds: they start again at their first page,
        // and the one shown is read again, so that it shows the device as it now is.
        const int shown = m_tabs->currentIndex() + 1;
        // Has to be read before the loop below empties the tables. A table without rows was not
        // showing anything to refresh, so it is not read again.
        const bool reRead = validType(shown) && m_models[shown - 1]->rowCount() > 0;
        for (int t = 1; t <= TypeCount; ++t) {
            m_pages[t - 1] = 1;
            // The old verdict on further pages came from the cleared reports, so the button is
            // open again until the next page arrives.
            m_tabs->nextButton(t)->setEnabled(true);
            clearTable(t);
        }
        updatePageLabels();
        showOutcome(tr("CLR RPT"), true, tr("Clear Successful."));
        // The link is tested directly here, as this slot follows a reply and has not gone through
        // checkConnected().
        if (reRead && connected && dispatcher())
            requestPage(Report::ReportType(shown), 0);
    } else {
        emit updateStatusMessage(tr("Clear Failed."));
        showOutcome(tr("CLR RPT"), false, tr("Clear Failed."));
    }
}

// Needs no link: it hands over the table as it stands, which holds just the page last read.
void ReportViewWidget::onSaveReport(Report::ReportType type)
{
    if (!validType(type))
        return;
    qDebug() << "Saving report" << typeName(type);
    TableExportDialog::Options options;
    // The model gives the status as a bool, so the export needs its own words for it, the same as
    // on screen. Operation records have the time in column 1 and must not be treated this way.
    if (type != Report::OperationRecord) {
        options.boolColumn = 1;
        options.trueText = tr("Occurred");
        options.falseText = tr("Disappeared");
    }
    TableExportDialog::run(this, table(type), m_tabs->tabText(m_tabs->currentIndex()), options);
}
