#include "views/biviewwidget.h"

#include <QHBoxLayout>
#include <QTableWidget>

BIViewWidget::BIViewWidget(QWidget* parent)
    : QWidget(parent)
    , m_stateTable(new QTableWidget(this))
    , m_nameTable(new QTableWidget(this))
{
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(m_stateTable);
    layout->addWidget(m_nameTable);
}

void BIViewWidget::setConnection(
    ConnectionManager* manager, const QString& connectionId, IEC103MessageDispatcher* dispatcher)
{
    m_manager = manager;
    m_connectionId = connectionId;
    m_dispatcher = dispatcher;
}

void BIViewWidget::setConnected(bool connected)
{
    m_connected = connected;
    m_stateTable->setRowCount(0);
    m_nameTable->setRowCount(0);
}
