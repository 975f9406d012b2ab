/*
 * A repeating timer redraws the dots as rich text, and a single-shot timer ends the animation when
 * start() was given a limit. Both are children of the label and go with it.
 */
#include "widgets/loadinglabel.h"

#include <QTimer>

namespace {
const char kLitDot[] = "<span style='font-size:12px; color: rgb(62,181,117); margin-right:6px;'>●</span>";
const char kDimDot[] = "<span style='font-size:12px; color: rgba(180,180,180,0.3); margin-right:6px;'>●</span>";
} // namespace

LoadingLabel::LoadingLabel(QWidget* parent)
    : QLabel(parent)
    , m_animationTimer(new QTimer(this))
    , m_stopTimer(new QTimer(this))
{
    setTextFormat(Qt::RichText);
    connect(m_animationTimer, &QTimer::timeout, this, &LoadingLabel::updateDots);
    m_animationTimer->start(500);
    // Shows the dots at once instead of after the first tick; the index moves before drawing, so
    // the second dot is lit first.
    updateDots();
    m_stopTimer->setSingleShot(true);
    connect(m_stopTimer, &QTimer::timeout, this, &LoadingLabel::stop);
}

void LoadingLabel::start(int msec)
{
    // A running animation keeps its rhythm; only the limit is set anew.
    if (!m_animationTimer->isActive())
        m_animationTimer->start();
    if (msec <= 0)
        m_stopTimer->stop();
    else
        m_stopTimer->start(msec);
}

void LoadingLabel::stop()
{
    m_animationTimer->stop();
    clear();
}

void LoadingLabel::setDotCount(int count)
{
    // At least one dot, since updateDots() divides by the count. The index is brought back into
    // range: 4 becomes 1 when the count drops to 3.
    m_count = qMax(1, count);
    m_index %= m_count;
}

void LoadingLabel::setInterval(int msec)
{
    m_animationTimer->setInterval(msec);
}

bool LoadingLabel::isAnimating() const
{
    return m_animationTimer->isActive();
}

void LoadingLabel::updateDots()
{
    m_index = (m_index + 1) % m_count;
    QString text;
    for (int i = 0; i < m_count; ++i)
        text += QString::fromUtf8(i == m_index ? kLitDot : kDimDot);
    setText(text);
}
