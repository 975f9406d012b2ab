#include "mainwindow/pagescrollarea.h"

#include <QEvent>
#include <QScrollBar>

PageScrollArea::PageScrollArea(QWidget* page, QWidget* parent)
    : QScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    if (page)
        setPage(page);
}

void PageScrollArea::setPage(QWidget* page)
{
    setWidget(page);
    // A page whose needs change (a table filled after an upload) tells the window again.
    page->installEventFilter(this);
}

QSize PageScrollArea::minimumSizeHint() const
{
    const QWidget* page = widget();
    if (!page)
        return QScrollArea::minimumSizeHint();
    // The page's own minimum width, with room for the scroll bar that shows when it is short of height.
    const int width = page->minimumSizeHint().width() + verticalScrollBar()->sizeHint().width() + 2 * frameWidth();
    return QSize(width, QScrollArea::minimumSizeHint().height());
}

QSize PageScrollArea::sizeHint() const
{
    const QWidget* page = widget();
    return page ? page->sizeHint().expandedTo(minimumSizeHint()) : QScrollArea::sizeHint();
}

bool PageScrollArea::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == widget() && event->type() == QEvent::LayoutRequest)
        updateGeometry();
    return QScrollArea::eventFilter(watched, event);
}
