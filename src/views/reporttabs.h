#pragma once

#include "device/report.h"

#include <QTabWidget>

class QLabel;
class QTableView;
class QToolButton;
class ReportGroupModel;

// The four tabs of the report page, one per category: the table of a page of reports, the pager and
// the buttons. Every part exists from construction on; the page makes the whole when it is first
// shown or asked for. The buttons go out as signals.
class ReportTabs : public QTabWidget
{
    Q_OBJECT

public:
    static constexpr int TypeCount = 4;

    // models: the category tables' models, in category order.
    ReportTabs(ReportGroupModel* const (&models)[TypeCount], QWidget* parent);

    // type 1 to TypeCount.
    QTableView* table(int type) const { return m_tables[type - 1]; }
    QToolButton* prevButton(int type) const { return m_prevButtons[type - 1]; }
    QToolButton* nextButton(int type) const { return m_nextButtons[type - 1]; }
    QLabel* pageLabel(int type) const { return m_pageLabels[type - 1]; }

    static QString categoryName(int type);
    // The name column fills what the others leave; where that is little it gives way, elided, so
    // that the times and values stay whole in view.
    static void fillWithName(QTableView* table);

signals:
    void uploadClicked(Report::ReportType type);
    void saveClicked(Report::ReportType type);
    void prevClicked(Report::ReportType type);
    void nextClicked(Report::ReportType type);
    void clearClicked();

private:
    QWidget* buildPage(Report::ReportType type);

    QTableView* m_tables[TypeCount] = {};
    QToolButton* m_prevButtons[TypeCount] = {};
    QToolButton* m_nextButtons[TypeCount] = {};
    QLabel* m_pageLabels[TypeCount] = {};
};
