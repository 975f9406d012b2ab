#pragma once

#include <QLabel>

// A one-line plain-text label that, given less width than its text needs, shows the text cut at
// the left with an ellipsis ("…100.2:1]") instead of clipping it. The full text is its tool tip.
class ElidedLabel : public QLabel
{
    Q_OBJECT

public:
    explicit ElidedLabel(QWidget* parent = nullptr);

    void setText(const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;
};
