/*
 * Fills a window with one frameless scroll area around its content, and works out a size hint from
 * the content, the frame and the scroll bars the screen makes necessary.
 */
#include "widgets/windowscrollarea.h"

#include "widgets/screenfit.h"

#include <QScrollBar>
#include <QVBoxLayout>

WindowScrollArea::WindowScrollArea(QWidget* content, QWidget* window)
    : QScrollArea(window)
{
    setObjectName(QStringLiteral("windowScrollArea"));
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setWidget(content);
    // Becomes the window's own layout, so the window must not have one already.
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(this);
}

QSize WindowScrollArea::sizeHint() const
{
    const int frame = 2 * frameWidth();
    QSize wanted = widget() ? widget()->sizeHint().expandedTo(widget()->minimumSizeHint()) : QSize();
    wanted += QSize(frame, frame);
    const QSize room = ScreenFit::room(window());
    // One scroll bar takes room from the other direction.
    const bool tall = wanted.height() > room.height();
    // Both directions are compared before a bar is added. With room for 1000 x 700, content of 800
    // x 900 is only too tall, and a bar 15 wide makes the hint 815 x 900.
    const bool wide = wanted.width() > room.width();
    if (tall)
        wanted.rwidth() += verticalScrollBar()->sizeHint().width();
    if (wide)
        wanted.rheight() += horizontalScrollBar()->sizeHint().height();
    return wanted;
}
