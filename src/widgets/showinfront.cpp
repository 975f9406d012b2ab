/*
 * Clears only the minimized flag, so a maximized window returns maximized, then shows, raises and
 * activates it.
 */
#include "widgets/showinfront.h"

#include <QWidget>

void showInFront(QWidget* window)
{
    if (window->isMinimized())
        window->setWindowState((window->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    if (!window->isVisible())
        window->show();
    window->raise();
    window->activateWindow();
}
