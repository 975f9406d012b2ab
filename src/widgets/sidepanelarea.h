#pragma once

#include <QScrollArea>

// Holds a page's column of buttons beside its table. The column keeps the width its buttons need;
// where the page is shorter than the column (a large font, a small screen), the column scrolls
// instead of squeezing its buttons until their labels are cut.
//
// Placed below the table instead (setBelow), the FlowLayouts inside the panel lay their items out in
// rows across the page's width, and the area is as tall as that takes, up to its height limit;
// beyond that it scrolls, so that the table above keeps its rows.
class SidePanelArea : public QScrollArea
{
    Q_OBJECT

public:
    SidePanelArea(QWidget* panel, QWidget* parent);
    // Without its panel yet: what is set on the area or its viewport before the panel comes (a
    // style sheet) then applies as the panel is first styled, not afterwards.
    explicit SidePanelArea(QWidget* parent);

    // Shows the panel in the area; once only.
    void setPanel(QWidget* panel);

    void setBelow(bool below);
    bool isBelow() const { return m_below; }
    // The tallest the area grows below the table.
    void setHeightLimit(int height);
    // The width the panel takes beside the table.
    int columnWidth() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

signals:
    // What the panel needs may have changed (buttons shown, hidden, renamed).
    void needsChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool m_below = false;
    int m_heightLimit = QWIDGETSIZE_MAX;
};
