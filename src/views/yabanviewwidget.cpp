#include "views/yabanviewwidget.h"

#include <QTableWidget>
#include <QVBoxLayout>

YaBanViewWidget::YaBanViewWidget(QWidget* parent)
    : QWidget(parent)
    , m_table(new QTableWidget(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_table);
}

void YaBanViewWidget::setConnection(
    ConnectionManager* manager, const QString& connectionId, IEC103MessageDispatcher* dispatcher)
{
    m_manager = manager;
    m_connectionId = connectionId;
    m_dispatcher = dispatcher;
}

void YaBanViewWidget::clearAllTable()
{
    m_table->setRowCount(0);
}
