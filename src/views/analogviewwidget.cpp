#include "views/analogviewwidget.h"

#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

AnalogViewWidget::AnalogViewWidget(QWidget* parent)
    : QWidget(parent)
    , m_protectTable(new QTableWidget(this))
    , m_yaoCeTable(new QTableWidget(this))
    , m_pulseTable(new QTableWidget(this))
{
    auto* tabs = new QTabWidget(this);
    tabs->addTab(m_protectTable, tr("PROT VAL"));
    tabs->addTab(m_yaoCeTable, tr("MEA VAL"));
    tabs->addTab(m_pulseTable, tr("PULS VAL"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs);
}

void AnalogViewWidget::setConnection(
    ConnectionManager* manager, const QString& connectionId, IEC103MessageDispatcher* dispatcher)
{
    m_manager = manager;
    m_connectionId = connectionId;
    m_dispatcher = dispatcher;
}

void AnalogViewWidget::clearAllTable()
{
    for (QTableWidget* table : { m_protectTable, m_yaoCeTable, m_pulseTable })
        table->setRowCount(0);
}
