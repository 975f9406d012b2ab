#include "views/reportviewwidget.h"

#include <QIcon>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

ReportViewWidget::ReportViewWidget(QWidget* parent)
    : QWidget(parent)
{
    auto* tabs = new QTabWidget(this);
    const struct
    {
        const char* icon;
        QString title;
    } categories[] = {
        { ":/icon/report-tiaozha.png", tr("TRIP RPT") },
        { ":/icon/report-zijian.png", tr("SUPERV RPT") },
        { ":/icon/report-yaoxin.png", tr("SOE RPT") },
        { ":/icon/report-log.png", tr("OPR RCD") },
    };
    for (const auto& category : categories) {
        auto* table = new QTableWidget(tabs);
        m_tables << table;
        tabs->addTab(table, QIcon(QString::fromLatin1(category.icon)), category.title);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs);
}

void ReportViewWidget::setConnection(
    ConnectionManager* manager, const QString& connectionId, IEC103MessageDispatcher* dispatcher)
{
    m_manager = manager;
    m_connectionId = connectionId;
    m_dispatcher = dispatcher;
}

void ReportViewWidget::clearAllTable()
{
    for (QTableWidget* table : m_tables)
        table->setRowCount(0);
}
