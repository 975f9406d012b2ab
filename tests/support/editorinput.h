#pragma once

class QAbstractSpinBox;
class QString;
class QWidget;

// What the user does to an editor with the mouse and the keyboard, delivered the way the window
// system delivers it.
namespace EditorInput {
// Notches of the wheel over the widget's centre: to the widget under the pointer, passed up to its
// parents while they ignore it, as QApplication does with the events of the window system.
void turnWheel(QWidget* widget, int notches);
// A click on the spin box's step button, the up one when up.
void clickStepButton(QAbstractSpinBox* spin, bool up);
// Each character as a key press and release of its own, as a keyboard sends it: the key code of the
// character (upper case, as Qt names the keys of letters in any script) and the character as text.
void typeKeys(QWidget* widget, const QString& text);
} // namespace EditorInput
