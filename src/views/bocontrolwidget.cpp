#include "views/bocontrolwidget.h"

#include "device/devicetemplate.h"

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

void BOControlWidget::setConnection(
    ConnectionManager* manager, const QString& connectionId, IEC103MessageDispatcher* dispatcher)
{
    m_manager = manager;
    m_connectionId = connectionId;
    m_dispatcher = dispatcher;
}

void BOControlWidget::updateButtons()
{
    for (int row = 0; row < kRelayRows; ++row) {
        const Relay relay = row < G_relayList.size() ? G_relayList.at(row) : Relay();
        const QString names[2] = { relay.name1, relay.name2 };
        for (int column = 0; column < 2; ++column) {
            QPushButton* button = m_buttons.at(row * 2 + column);
            button->setText(names[column]);
            button->setVisible(!names[column].isEmpty());
        }
    }
}
