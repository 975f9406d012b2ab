#pragma once

#include <QDialog>

// The product-label maker. This is the dialog as the main window runs it; the labels themselves
// come with the tools.
class LabelMakerDialog : public QDialog
{
    Q_OBJECT

public:
    explicit LabelMakerDialog(QWidget* parent = nullptr);
};
