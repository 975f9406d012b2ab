#include "comtrade/dfrviewwidget.h"

#include <QTableWidget>
#include <QVBoxLayout>

DFRViewWidget::DFRViewWidget(QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QTableWidget(this));
}

void DFRViewWidget::setConnection(
    ConnectionManager* manager, const QString& connectionId, IEC103MessageDispatcher* dispatcher)
{
    m_manager = manager;
    m_connectionId = connectionId;
    m_dispatcher = dispatcher;
}
