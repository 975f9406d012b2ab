#pragma once

#include "widgets/screenfit.h"

#include <QRect>
#include <QWidget>

// Moves widget (a window of its own) so that its centre lies on the centre of window's geometry, as
// far as the screen lets its frame stay on it.
inline void centreOnWindow(QWidget* widget, const QWidget* window)
{
    const QRect area = window->geometry();
    const int x = (area.left() + area.right()) / 2 - widget->width() / 2;
    const int y = (area.top() + area.bottom()) / 2 - widget->height() / 2;
    widget->move(x, y);
    ScreenFit::keepOnScreen(widget);
}
