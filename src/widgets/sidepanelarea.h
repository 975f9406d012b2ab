#pragma once

#include <QScrollArea>

// Holds a page's column of buttons beside its table. The column keeps the width its buttons need;
// where the page is shorter than the column (a large font, a small screen), the column scrolls
// instead of squeezing its buttons until their labels are cut.
class SidePanelArea : public QScrollArea
{
    Q_OBJECT

public:
    SidePanelArea(QWidget* panel, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int columnWidth() const;
};
