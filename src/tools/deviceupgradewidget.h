#pragma once

#include <QWidget>

// The firmware upgrade window. This is the window as the main window opens and closes it; its
// connection panel and the download come with the tools.
class DeviceUpgradeWidget : public QWidget
{
    Q_OBJECT

public:
    explicit DeviceUpgradeWidget(QWidget* parent = nullptr);

signals:
    void upgradeFinished();

protected:
    void closeEvent(QCloseEvent* event) override;
};
