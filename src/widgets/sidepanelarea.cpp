#include "widgets/sidepanelarea.h"

#include <QEvent>
#include <QScrollBar>

SidePanelArea::SidePanelArea(QWidget* panel, QWidget* parent)
    : QScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setWidgetResizable(true);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    setWidget(panel);
    viewport()->setAutoFillBackground(false);
    panel->setAutoFillBackground(false);
    // Buttons shown, hidden or renamed change the width the column needs; a column of fixed width
    // tells its parent, the viewport.
    panel->installEventFilter(this);
    viewport()->installEventFilter(this);
}

int SidePanelArea::columnWidth() const
{
    const QWidget* panel = widget();
    if (!panel)
        return 0;
    // Room for the scroll bar is kept at all times, so the column does not jump when it appears.
    return qMax(panel->minimumSizeHint().width(), panel->minimumWidth()) + verticalScrollBar()->sizeHint().width()
        + 2 * frameWidth();
}

QSize SidePanelArea::sizeHint() const
{
    const QWidget* panel = widget();
    return QSize(columnWidth(), panel ? panel->sizeHint().height() + 2 * frameWidth() : 0);
}

QSize SidePanelArea::minimumSizeHint() const
{
    return QSize(columnWidth(), QScrollArea::minimumSizeHint().height());
}

bool SidePanelArea::eventFilter(QObject* watched, QEvent* event)
{
    if ((watched == widget() || watched == viewport()) && event->type() == QEvent::LayoutRequest)
        updateGeometry();
    return QScrollArea::eventFilter(watched, event);
}
