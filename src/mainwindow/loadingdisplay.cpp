#include "mainwindow/loadingdisplay.h"

#include "mainwindow/loadingdialog.h"
#include "widgets/loadinglabel.h"

#include <QProgressBar>

LoadingDisplay::LoadingDisplay(QWidget* window, LoadingLabel* dots, QAction* wayOut)
    : QObject(window)
    , m_dialog(new LoadingDialog(window))
    , m_dots(dots)
{
    // The window is disabled while the display is up; the display offers the way out.
    m_dialog->offerAction(wayOut);
}

void LoadingDisplay::offerCancel(QAction* cancel)
{
    m_dialog->offerCancel(cancel);
}

void LoadingDisplay::show(const QString& message, int timeout, bool withProgress)
{
    m_dialog->showLoading(timeout);
    m_dialog->setMessage(message);
    m_dialog->progressBar()->setVisible(withProgress);
    if (withProgress)
        m_dialog->setProgress(5);
    m_dots->start(timeout);
}

void LoadingDisplay::setProgress(int value)
{
    m_dialog->setProgress(value);
    if (value == 100)
        hide();
}

void LoadingDisplay::hide()
{
    m_dialog->hideLoading();
    m_dots->stop();
}
