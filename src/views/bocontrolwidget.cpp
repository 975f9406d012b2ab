#include "views/bocontrolwidget.h"

#include <QGridLayout>
#include <QPushButton>

BOControlWidget::BOControlWidget(QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QGridLayout(this);
    for (int row = 0; row < kRelayRows; ++row) {
        for (int column = 0; column < 2; ++column) {
            auto* button = new QPushButton(this);
            button->hide();
            m_buttons << button;
            layout->addWidget(button, row, column);
        }
    }
    layout->setRowStretch(kRelayRows, 1);
}

void BOControlWidget::setConnection(ConnectionManager* manager,
                                    const QString& connectionId,
                                    IEC103MessageDispatcher* dispatcher)
{
    m_manager = manager;
    m_connectionId = connectionId;
    m_dispatcher = dispatcher;
}

void BOControlWidget::updateButtons()
{
}
