/*
 * Draws the lamp into a pixmap when it is made and when its state changes; the label then shows
 * that pixmap at each repaint.
 */
#include "mainwindow/statusindicator.h"

#include <QPainter>
#include <QPixmap>

StatusIndicator::StatusIndicator(QWidget* parent)
    : QLabel(parent)
{
    setFixedSize(16, 16);
    draw();
}

void StatusIndicator::setStatus(int state)
{
    if (state == m_state)
        return;
    m_state = state;
    draw();
}

void StatusIndicator::draw()
{
    QPixmap pixmap(size());
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(m_state == 1 ? Qt::green : Qt::red);
    painter.setPen(Qt::gray);
    // One pixel is left free on each side, 14 x 14 inside 16 x 16, so that the outline is not cut
    // off.
    painter.drawEllipse(QRect(1, 1, width() - 2, height() - 2));
    painter.end();
    setPixmap(pixmap);
}
