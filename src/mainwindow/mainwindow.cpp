#include "mainwindow/mainwindow.h"

#include "app/settingsmanager.h"
#include "app/singleinstanceguard.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QtDebug>

MainWindow::MainWindow(QWidget* parent)
    : QMainWindow(parent)
{
    setWindowTitle(tr("%1 V%2").arg(tr("TORV Online Debugging Software"), QStringLiteral("4.13")));
    setCentralWidget(new QLabel(tr("TORV Online Debugging Software"), this));
    resize(1024, 700);
    restoreGeometry(SettingsManager::instance()->value("MainWindow/Geometry").toByteArray());
    restoreState(SettingsManager::instance()->value("MainWindow/State").toByteArray());
}

MainWindow::~MainWindow() = default;

void MainWindow::setSingleInstanceGuard(SingleInstanceGuard* guard)
{
    m_guard = guard;
}

void MainWindow::showConnectionDialog()
{
    qDebug() << "Connection dialog requested";
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    SettingsManager::instance()->setValue("MainWindow/Geometry", saveGeometry());
    SettingsManager::instance()->setValue("MainWindow/State", saveState());
    event->accept();
    QApplication::quit();
}
