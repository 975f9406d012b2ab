#pragma once

#include "widgets/screenfit.h"

#include <QWidget>

// Moves widget (a window of its own) so that its centre lies on the centre of window's geometry, as
// far as the screen lets its frame stay on it.
inline void centreOnWindow(QWidget* widget, const QWidget* window)
{
    ScreenFit::centreOver(widget, window);
}
