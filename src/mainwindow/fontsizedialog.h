#pragma once

#include <QDialog>

class QLabel;
class QSpinBox;

// Lets the user pick the application's font point size (8 to 20) with a live preview. The caller reads
// sizeSpinBox()->value() after the dialog was accepted.
class FontSizeDialog : public QDialog
{
    Q_OBJECT

public:
    explicit FontSizeDialog(int fontSize, QWidget* parent = nullptr);

    QSpinBox* sizeSpinBox() const { return m_spinBox; }
    int fontSize() const;

public slots:
    void updatePreviewFont(int fontSize);

private:
    QSpinBox* m_spinBox;
    QLabel* m_sampleLabel;
};
