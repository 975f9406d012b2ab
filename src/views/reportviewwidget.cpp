#include "views/reportviewwidget.h"

#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

ReportViewWidget::ReportViewWidget(QWidget* parent)
    : QWidget(parent)
{
    auto* tabs = new QTabWidget(this);
    const QStringList titles = { tr("TRIP"), tr("SUPERVISION"), tr("SOE"), tr("OPERATION") };
    for (const QString& title : titles) {
        auto* table = new QTableWidget(tabs);
        m_tables << table;
        tabs->addTab(table, title);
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
