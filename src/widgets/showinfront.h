#pragma once

class QWidget;

// Puts window in front of the user: shown if hidden, restored if minimized (to the state it had
// before), raised above the other windows and made the active one.
void showInFront(QWidget* window);
