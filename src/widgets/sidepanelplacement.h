#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

class QBoxLayout;
class QWidget;
class SidePanelArea;

// Keeps a page's panel beside its table while the table there still gets the width it needs, and
// below the table otherwise. The choice follows from the page's width, the panel's column width and
// the width the table asks for, none of which changes with where the panel stands, so a placement
// once taken holds until the page or the needs change. (Below, the panel scrolls within a share of
// the page's height rather than making the page taller: a page that then scrolls has less width
// there, which keeps it below.)
class SidePanelPlacement : public QObject
{
    Q_OBJECT

public:
    // The page's layout holds the table first and the panel after it; tableNeeds gives the width
    // the table must have, frame and scroll bar included.
    SidePanelPlacement(QBoxLayout* layout, QWidget* table, SidePanelArea* panel, std::function<int()> tableNeeds);

    // Places the panel anew, as the page's width or the table's needs stand now.
    void update();
    bool isBelow() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int gap() const;

    QPointer<QWidget> m_page;
    QPointer<QBoxLayout> m_layout;
    QWidget* m_table;
    SidePanelArea* m_panel;
    std::function<int()> m_tableNeeds;
    bool m_updating = false;
};
