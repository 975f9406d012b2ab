#pragma once

#include <QString>

class QHBoxLayout;
class QPushButton;
class QWidget;

// The program's OK/Cancel pair: check and cross icons, object names "okButton" and "cancelButton",
// at least 80 pixels wide, OK the default button, right-aligned in a row. The caller names them (through its own tr())
// and connects them.
struct DialogButtons
{
    QHBoxLayout* row;
    QPushButton* ok;
    QPushButton* cancel;
};

DialogButtons makeDialogButtons(QWidget* parent, const QString& okText, const QString& cancelText);
