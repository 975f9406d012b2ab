#pragma once

#include <QMainWindow>

class SingleInstanceGuard;

class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    void setSingleInstanceGuard(SingleInstanceGuard* guard);

public slots:
    void showConnectionDialog();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    SingleInstanceGuard* m_guard = nullptr;
};
