#include "widgets/elidingstatusbar.h"

#include <QEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QSizeGrip>
#include <QStyleOption>

namespace {
// QStatusBar keeps this much room before the message and after it when no field follows.
constexpr int kLeadingMargin = 6;
constexpr int kTrailingMargin = 12;
// And this between the message and the first field.
constexpr int kFieldGap = 2;
} // namespace

ElidingStatusBar::ElidingStatusBar(QWidget* parent)
    : QStatusBar(parent)
{
    connect(this, &QStatusBar::messageChanged, this, &ElidingStatusBar::updateToolTip);
}

QRect ElidingStatusBar::messageRect() const
{
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    int left = kLeadingMargin;
    int right = width() - kTrailingMargin;
    // While a message shows, QStatusBar hides the normal widgets: what is visible is permanent.
    for (QWidget* field : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (!field->isVisibleTo(this) || field->isWindow() || qobject_cast<QSizeGrip*>(field))
            continue;
        if (rtl)
            left = qMax(left, field->geometry().right() + 1 + kFieldGap);
        else
            right = qMin(right, field->x() - kFieldGap);
    }
    return QRect(left, 0, qMax(0, right - left), height());
}

QString ElidingStatusBar::shownMessage() const
{
    const QString message = currentMessage();
    if (message.isEmpty())
        return message;
    return fontMetrics().elidedText(message, Qt::ElideRight, messageRect().width());
}

void ElidingStatusBar::paintEvent(QPaintEvent* event)
{
    // As QStatusBar paints itself, with the message elided where it paints it clipped.
    const QString message = currentMessage();
    QPainter painter(this);
    QStyleOption panel;
    panel.initFrom(this);
    style()->drawPrimitive(QStyle::PE_PanelStatusBar, &panel, &painter, this);
    for (QWidget* field : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (!field->isVisible() || field->isWindow() || qobject_cast<QSizeGrip*>(field))
            continue;
        const QRect frame = field->geometry().adjusted(-2, -1, 2, 1);
        if (!event->rect().intersects(frame))
            continue;
        QStyleOption option(0);
        option.rect = frame;
        option.palette = palette();
        option.state = QStyle::State_None;
        style()->drawPrimitive(QStyle::PE_FrameStatusBarItem, &option, &painter, field);
    }
    if (!message.isEmpty()) {
        painter.setPen(palette().windowText().color());
        painter.drawText(messageRect(), Qt::AlignLeading | Qt::AlignVCenter | Qt::TextSingleLine, shownMessage());
    }
}

void ElidingStatusBar::resizeEvent(QResizeEvent* event)
{
    QStatusBar::resizeEvent(event);
    updateToolTip();
}

bool ElidingStatusBar::event(QEvent* event)
{
    // The fields come and go and change their widths with their texts.
    const bool handled = QStatusBar::event(event);
    if (event->type() == QEvent::LayoutRequest)
        updateToolTip();
    return handled;
}

void ElidingStatusBar::updateToolTip()
{
    const QString message = currentMessage();
    setToolTip(shownMessage() == message ? QString() : message);
}
