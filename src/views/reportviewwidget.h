#pragma once

#include "device/report.h"
#include "views/reporttabs.h"
#include "widgets/deferred.h"
#include "widgets/devicepage.h"

#include <QStringList>

class AwaitedReply;
class QLabel;
class QTabWidget;
class QTableView;
class QToolButton;
class ReportGroupModel;

// Page "RECORDS": the device's event reports of four categories, 100 to a page. A page is asked for
// in two steps: the category and page index are written to group 17 (with confirmation), and the
// confirmed read of group 17 brings the page; each step waits for its reply, and one that never comes
// ends the upload with the "No answer" box. Clearing all categories takes the second password.
class ReportViewWidget : public DevicePage
{
    Q_OBJECT

public:
    static constexpr int TypeCount = ReportTabs::TypeCount;
    // The page index travels as one byte.
    static constexpr int LastPage = 256;

    explicit ReportViewWidget(QWidget* parent = nullptr);

    ReportGroupModel* model(Report::ReportType type) const;
    QTableView* table(Report::ReportType type) const;
    QToolButton* prevButton(Report::ReportType type) const;
    QToolButton* nextButton(Report::ReportType type) const;
    QLabel* pageLabel(Report::ReportType type) const;
    int page(Report::ReportType type) const;
    QTabWidget* tabWidget() const { return m_tabs.get(); }

    void setLinkState(LinkState state) override;

public slots:
    void onUploadReport(Report::ReportType type);
    void onSaveReport(Report::ReportType type);
    void onPrevReport(Report::ReportType type);
    void onNextReport(Report::ReportType type);
    void onClearReport();
    void clearAllTable();

protected:
    void connectDispatcher(IEC103MessageDispatcher* dispatcher) override;
    void showEvent(QShowEvent* event) override;

private:
    void onReportCheckPageReady();
    void onReportReady(uchar type,
        const QStringList& nameIdx,
        const QStringList& status,
        const QStringList& absoluteTime,
        const QStringList& relativeTime,
        const QStringList& phases,
        const QStringList& values,
        const QStringList& units);
    void onReportClearAllReady(bool success);

    void requestPage(Report::ReportType type, uchar pageIndex);
    void updatePageLabels();
    void clearTable(int type);
    // The four tabs with their tables and buttons, made when the page is first shown or a part of
    // them is asked for: every use goes through m_tabs, which makes them first.
    ReportTabs* buildTabs();
    static bool validType(int type) { return type >= 1 && type <= TypeCount; }
    static QString typeName(int type);

    mutable Deferred<ReportTabs> m_tabs { [this] { return buildTabs(); } };
    ReportGroupModel* m_models[TypeCount];
    int m_pages[TypeCount] = { 1, 1, 1, 1 };
    bool m_widened[TypeCount] = { false, false, false, false };
    AwaitedReply* m_clear;
    // The page selection, then the page's read.
    AwaitedReply* m_pageRead;
};
