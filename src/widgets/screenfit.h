#pragma once

#include <QSize>

class QTableView;
class QWidget;

// Windows whose content decides their size: a starting size is a floor, the content may widen the
// window, and the screen's available area (frame included) is the ceiling, beyond which the content
// scrolls.
namespace ScreenFit {

// What the table needs to show every header and cell without scrolling.
QSize tableContentSize(QTableView* table);

// The room a window (not yet shown) has on its screen, its frame allowed for.
QSize room(const QWidget* window);

// Resizes window (a top-level one, before it is shown) to wanted, each side at least as large as
// start, within the available area of its screen; once shown, the frame the window manager gives it
// is taken into account too, and the window moved to lie inside the area.
void growWithin(QWidget* window, const QSize& start, const QSize& wanted);

} // namespace ScreenFit
