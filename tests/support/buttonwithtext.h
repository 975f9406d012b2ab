#pragma once

class QPushButton;
class QString;
class QWidget;

// The first push button below root (in child order) whose text is exactly text, or null.
QPushButton* buttonWithText(QWidget* root, const QString& text);
