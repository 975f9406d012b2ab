#include "tools/deviceupgradewidget.h"

#include <QCloseEvent>
#include <QtDebug>

DeviceUpgradeWidget::DeviceUpgradeWidget(QWidget* parent)
    : QWidget(parent)
{
    setWindowTitle(tr("Device Upgrade"));
    resize(700, 500);
}

void DeviceUpgradeWidget::closeEvent(QCloseEvent* event)
{
    qDebug() << "Closing connection" << QString();
    QWidget::closeEvent(event);
    emit upgradeFinished();
}
