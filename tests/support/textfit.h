#pragma once

#include <QStringList>

class QWidget;

// Checks what a user reads in a window by the fonts' metrics: every label, button, check box, group
// title, tab, header section and table cell shows its whole text in its rectangle, and no two visible
// widgets laid out side by side cover each other. Each returns one line per fault, empty when none.
namespace TextFit {

QStringList cutTexts(const QWidget* root);
QStringList overlaps(const QWidget* root);
// Both of the above.
QStringList faults(const QWidget* root);

} // namespace TextFit
