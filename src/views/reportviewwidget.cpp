#include "views/reportviewwidget.h"

#include "app/accesscodes.h"
#include "device/devicetemplate.h"
#include "protocol/awaitedreply.h"
#include "protocol/iec103messagedispatcher.h"
#include "protocol/localstamp.h"
#include "protocol/replywait.h"
#include "views/booltextdelegate.h"
#include "views/reportgroupmodel.h"
#include "views/tablepage.h"
#include "widgets/autoclosedialog.h"
#include "widgets/columnfit.h"
#include "widgets/tableexportdialog.h"

#include <QDebug>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <iterator>

namespace {
constexpr int ClearStep = 1;
constexpr int kNameMinimumWidth = 150;
constexpr const char* kTabTexts[ReportViewWidget::TypeCount]
    = { QT_TRANSLATE_NOOP("ReportViewWidget", "TRIP RPT"), QT_TRANSLATE_NOOP("ReportViewWidget", "SUPERV RPT"),
          QT_TRANSLATE_NOOP("ReportViewWidget", "SOE RPT"), QT_TRANSLATE_NOOP("ReportViewWidget", "OPR RCD") };
constexpr const char* kTabIcons[ReportViewWidget::TypeCount]
    = { ":/icon/report-tiaozha.png", ":/icon/report-zijian.png", ":/icon/report-yaoxin.png", ":/icon/report-log.png" };

} // namespace

ReportViewWidget::ReportViewWidget(QWidget* parent)
    : DevicePage(parent)
    , m_clear(new AwaitedReply(this))
{
    for (int t = 1; t <= TypeCount; ++t)
        m_models[t - 1] = new ReportGroupModel(Report::ReportType(t), this);
    new QVBoxLayout(this);
    connect(m_clear, &AwaitedReply::expired, this, [this](int, const QString& what, int seconds) {
        showNoAnswer(what, seconds, tr("The device may have cleared its reports: upload them to see what it holds."));
    });
}

QTabWidget* ReportViewWidget::buildTabs()
{
    auto* tabs = new QTabWidget(this);
    for (int t = 1; t <= TypeCount; ++t) {
        const auto type = Report::ReportType(t);
        tabs->addTab(buildPage(type), QIcon(QLatin1String(kTabIcons[t - 1])), tr(kTabTexts[t - 1]));
        m_tables[t - 1]->setAlternatingRowColors(true);
    }
    auto* statusDelegate = new BoolTextDelegate(tr("Occurred"), tr("Disappeared"), QIcon(), QIcon(), this);
    for (int t = 1; t <= 3; ++t)
        m_tables[t - 1]->setItemDelegateForColumn(1, statusDelegate);

    layout()->addWidget(tabs);

    for (int t = 1; t <= TypeCount; ++t) {
        m_tables[t - 1]->setModel(m_models[t - 1]);
        QHeaderView* header = m_tables[t - 1]->horizontalHeader();
        // The name column fills what the fixed columns leave; where that is little (the five columns
        // of the trip table in a window of 1280 pixels) it keeps the width of the narrowest fixed
        // column, or what its names need, and the table scrolls, rather than shrinking the names to
        // an ellipsis.
        header->setMinimumSectionSize(qMax(header->minimumSectionSize(), kNameMinimumWidth));
    }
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
        QList<int> fixed;
        for (int c = 1; c < table->model()->columnCount(); ++c)
            fixed << c;
        ColumnFit::widenToContents(table, fixed);
        keepNameWhole(table);
    }
    tabs->setCurrentIndex(0);
    // Whatever changes the tabs' state makes them first: nothing has happened to them before.
    if (isVisible())
        tabs->show();
    return tabs;
}

void ReportViewWidget::showEvent(QShowEvent* event)
{
    m_tabWidget.get();
    DevicePage::showEvent(event);
}

void ReportViewWidget::keepNameWhole(QTableView* table)
{
    ColumnFit::fillWithColumn(table, 0, kNameMinimumWidth);
}

QWidget* ReportViewWidget::buildPage(Report::ReportType type)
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
    m_prevButtons[i]->setObjectName(QStringLiteral("prevButton"));
    m_prevButtons[i]->setIcon(QIcon(QStringLiteral(":/icon/prev.png")));
    m_prevButtons[i]->setToolTip(tr("Previous Page"));
    m_prevButtons[i]->setEnabled(false);
    m_pageLabels[i] = new QLabel(QStringLiteral("1"), content);
    m_pageLabels[i]->setObjectName(QStringLiteral("pageLabel"));
    m_pageLabels[i]->setTextFormat(Qt::PlainText);
    m_nextButtons[i] = new QToolButton(content);
    m_nextButtons[i]->setObjectName(QStringLiteral("nextButton"));
    m_nextButtons[i]->setIcon(QIcon(QStringLiteral(":/icon/next.png")));
    m_nextButtons[i]->setToolTip(tr("Next Page"));
    pager->addWidget(m_prevButtons[i]);
    pager->addWidget(m_pageLabels[i]);
    pager->addWidget(m_nextButtons[i]);
    left->addLayout(pager);

    auto* upload = new QPushButton(QIcon(QStringLiteral(":/icon/upload.png")), tr("Upload"));
    upload->setObjectName(QStringLiteral("uploadButton"));
    auto* save = new QPushButton(QIcon(QStringLiteral(":/icon/save.png")), tr("Save"));
    save->setObjectName(QStringLiteral("saveButton"));
    auto* line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    auto* clear = new QPushButton(QIcon(QStringLiteral(":/icon/clear.png")), tr("CLR RPT"));
    clear->setObjectName(QStringLiteral("clearButton"));
    QWidget* page = TablePage::build(content, { upload, save, line, clear }, tr("Operation"));

    connect(upload, &QPushButton::clicked, this, [this, type] { onUploadReport(type); });
    connect(save, &QPushButton::clicked, this, [this, type] { onSaveReport(type); });
    connect(m_prevButtons[i], &QToolButton::clicked, this, [this, type] { onPrevReport(type); });
    connect(m_nextButtons[i], &QToolButton::clicked, this, [this, type] { onNextReport(type); });
    connect(clear, &QPushButton::clicked, this, &ReportViewWidget::onClearReport);
    return page;
}

ReportGroupModel* ReportViewWidget::model(Report::ReportType type) const
{
    return validType(type) ? m_models[type - 1] : nullptr;
}

QTableView* ReportViewWidget::table(Report::ReportType type) const
{
    m_tabWidget.get();
    return validType(type) ? m_tables[type - 1] : nullptr;
}

QToolButton* ReportViewWidget::prevButton(Report::ReportType type) const
{
    m_tabWidget.get();
    return validType(type) ? m_prevButtons[type - 1] : nullptr;
}

QToolButton* ReportViewWidget::nextButton(Report::ReportType type) const
{
    m_tabWidget.get();
    return validType(type) ? m_nextButtons[type - 1] : nullptr;
}

QLabel* ReportViewWidget::pageLabel(Report::ReportType type) const
{
    m_tabWidget.get();
    return validType(type) ? m_pageLabels[type - 1] : nullptr;
}

int ReportViewWidget::page(Report::ReportType type) const
{
    return validType(type) ? m_pages[type - 1] : 0;
}

QString ReportViewWidget::typeName(int type)
{
    return validType(type) ? QLatin1String(kTabTexts[type - 1]) : QString();
}

void ReportViewWidget::connectDispatcher(IEC103MessageDispatcher* d)
{
    m_clear->reset();
    connect(d, &IEC103MessageDispatcher::reportCheckPageReady, this, &ReportViewWidget::onReportCheckPageReady,
        Qt::UniqueConnection);
    connect(d, &IEC103MessageDispatcher::reportReady, this, &ReportViewWidget::onReportReady, Qt::UniqueConnection);
    connect(d, &IEC103MessageDispatcher::reportClearAllReady, this, &ReportViewWidget::onReportClearAllReady,
        Qt::UniqueConnection);
}

void ReportViewWidget::requestPage(Report::ReportType type, uchar pageIndex)
{
    sendRequest(dispatcher()->reportCheckPageRequest(uchar(type), pageIndex), "the report page selection");
    emit loading(tr("Uploading..."), ReplyWait::LoadingMs);
}

void ReportViewWidget::updatePageLabels()
{
    m_tabWidget.get();
    for (int i = 0; i < TypeCount; ++i) {
        m_pageLabels[i]->setText(QString::number(m_pages[i]));
        m_prevButtons[i]->setEnabled(m_pages[i] != 1);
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
    if (state == LinkState::Connected || state == LinkState::Disconnected)
        clearAllTable();
}

void ReportViewWidget::clearAllTable()
{
    m_clear->reset();
    std::fill(std::begin(m_widened), std::end(m_widened), false);
    for (ReportGroupModel* model : m_models)
        model->clear();
}

void ReportViewWidget::onUploadReport(Report::ReportType type)
{
    if (!validType(type) || !checkConnected() || !dispatcher())
        return;
    qDebug() << "Uploading report" << typeName(type);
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
        m_tabWidget.get();
        m_nextButtons[type - 1]->setEnabled(false);
        return;
    }
    qDebug() << "Next page, report" << typeName(type);
    clearTable(type);
    ++m_pages[type - 1];
    updatePageLabels();
    requestPage(type, uchar((m_pages[type - 1] - 1) % 256));
}

void ReportViewWidget::onPrevReport(Report::ReportType type)
{
    if (!validType(type) || !checkConnected() || !dispatcher())
        return;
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
    if (dispatcher())
        sendRequest(dispatcher()->reportRequest(), "the report read");
}

void ReportViewWidget::onReportReady(uchar type,
    const QStringList& nameIdx,
    const QStringList& status,
    const QStringList& absoluteTime,
    const QStringList& relativeTime,
    const QStringList& phases,
    const QStringList& values,
    const QStringList& units)
{
    m_tabWidget.get();
    if (validType(type))
        m_nextButtons[type - 1]->setEnabled(
            nameIdx.size() >= ReportGroupModel::PageSize && m_pages[type - 1] < LastPage);
    if (nameIdx.isEmpty()) {
        // The loading display disables the window, and with it a box shown inside: end it first.
        emit doneLoading();
        AutoCloseDialog box(tr("RECORDS"), tr("There is no data on the current page"),
            QIcon(QStringLiteral(":/icon/check.png")), 5, QString(), QString(), this);
        box.exec();
        return;
    }
    QList<Report> rows;
    rows.reserve(nameIdx.size());
    for (int i = 0; i < nameIdx.size(); ++i) {
        Report report;
        const int nameIndex = nameIdx.at(i).toInt();
        report.setDescription(
            nameIndex >= 0 && nameIndex < G_recordList.size() ? G_recordList.at(nameIndex).name : QString());
        report.setType(Report::ReportType(type));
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
        QTableView* view = m_tables[type - 1];
        m_models[type - 1]->setGroup(ReportGroup(QString(), rows), m_pages[type - 1]);
        // The user sizes the other columns; the name column keeps filling the rest, so the row
        // numbers and the scroll bar that come with the rows never push the time column out of sight.
        QHeaderView* header = view->horizontalHeader();
        header->setSectionResizeMode(QHeaderView::Interactive);
        keepNameWhole(view);
        view->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
        // Measuring the rows costs more than the page itself: once per table and connection is enough.
        if (!m_widened[type - 1]) {
            m_widened[type - 1] = true;
            QList<int> fixed;
            for (int c = 1; c < m_models[type - 1]->columnCount(); ++c)
                fixed << c;
            TablePage::widenToContents(view, fixed);
            keepNameWhole(view);
        }
    }
    emit doneLoading();
}

void ReportViewWidget::onClearReport()
{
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
    emit doneLoading();
    if (success) {
        emit updateStatusMessage(tr("Clear Successful."));
        // The tables listed what the device no longer holds: they start again at their first page,
        // and the one shown is read again, so that it shows the device as it now is.
        const int shown = m_tabWidget->currentIndex() + 1;
        const bool reRead = validType(shown) && m_models[shown - 1]->rowCount() > 0;
        for (int t = 1; t <= TypeCount; ++t) {
            m_pages[t - 1] = 1;
            m_nextButtons[t - 1]->setEnabled(true);
            clearTable(t);
        }
        updatePageLabels();
        showOutcome(tr("CLR RPT"), true, tr("Clear Successful."));
        if (reRead && connected && dispatcher())
            requestPage(Report::ReportType(shown), 0);
    } else {
        emit updateStatusMessage(tr("Clear Failed."));
        showOutcome(tr("CLR RPT"), false, tr("Clear Failed."));
    }
}

void ReportViewWidget::onSaveReport(Report::ReportType type)
{
    if (!validType(type))
        return;
    qDebug() << "Saving report" << typeName(type);
    TableExportDialog::Options options;
    if (type != Report::OperationRecord) {
        options.boolColumn = 1;
        options.trueText = tr("Occurred");
        options.falseText = tr("Disappeared");
    }
    TableExportDialog::run(this, table(type), m_tabWidget->tabText(m_tabWidget->currentIndex()), options);
}
