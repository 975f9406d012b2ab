#include "mainwindow/loadingdisplay.h"

#include "mainwindow/loadingdialog.h"
#include "widgets/loadinglabel.h"

#include <QAction>
#include <QProgressBar>

LoadingDisplay::LoadingDisplay(QWidget* window, LoadingLabel* dots, QAction* wayOut)
    : QObject(window)
    , m_window(window)
    , m_dots(dots)
    , m_wayOut(wayOut)
{
}

LoadingDialog* LoadingDisplay::dialog()
{
    if (m_dialog)
        return m_dialog;
    m_dialog = new LoadingDialog(m_window);
    // The window is disabled while the display is up; the display offers the way out.
    m_dialog->offerAction(m_wayOut);
    for (const QPointer<QAction>& cancel : qAsConst(m_cancels))
        m_dialog->offerCancel(cancel);
    m_cancels.clear();
    return m_dialog;
}

void LoadingDisplay::offerCancel(QAction* cancel)
{
    if (m_dialog)
        m_dialog->offerCancel(cancel);
    else
        m_cancels.append(cancel);
}

void LoadingDisplay::show(const QString& message, int timeout, bool withProgress)
{
    LoadingDialog* popup = dialog();
    popup->showLoading(timeout);
    popup->setMessage(message);
    popup->progressBar()->setVisible(withProgress);
    if (withProgress)
        popup->setProgress(5);
    m_dots->start(timeout);
}

void LoadingDisplay::setProgress(int value)
{
    dialog()->setProgress(value);
    if (value == 100)
        hide();
}

void LoadingDisplay::hide()
{
    // Before the first display there is no popup and nothing to hide.
    if (m_dialog)
        m_dialog->hideLoading();
    m_dots->stop();
}
