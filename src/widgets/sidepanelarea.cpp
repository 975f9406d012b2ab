#include "widgets/sidepanelarea.h"

#include "widgets/flowlayout.h"

#include <QEvent>
#include <QScrollBar>

SidePanelArea::SidePanelArea(QWidget* parent)
    : QScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setWidgetResizable(true);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    viewport()->setAutoFillBackground(false);
    // A column of fixed width tells its parent, the viewport, what it needs.
    viewport()->installEventFilter(this);
}

SidePanelArea::SidePanelArea(QWidget* panel, QWidget* parent)
    : SidePanelArea(parent)
{
    setPanel(panel);
}

void SidePanelArea::setPanel(QWidget* panel)
{
    setWidget(panel);
    panel->setAutoFillBackground(false);
    // Buttons shown, hidden or renamed change the width the column needs.
    panel->installEventFilter(this);
}

void SidePanelArea::setBelow(bool below)
{
    if (m_below == below)
        return;
    m_below = below;
    if (QWidget* panel = widget()) {
        for (FlowLayout* flow : panel->findChildren<FlowLayout*>())
            flow->setFlowing(below);
    }
    QSizePolicy policy = below ? QSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed)
                               : QSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    policy.setHeightForWidth(below);
    setSizePolicy(policy);
    updateGeometry();
}

void SidePanelArea::setHeightLimit(int height)
{
    height = qMax(0, height);
    if (m_heightLimit == height)
        return;
    m_heightLimit = height;
    if (m_below)
        updateGeometry();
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
    if (m_below)
        return QSize(panel ? panel->sizeHint().width() + 2 * frameWidth() : 0, heightForWidth(width()));
    return QSize(columnWidth(), panel ? panel->sizeHint().height() + 2 * frameWidth() : 0);
}

QSize SidePanelArea::minimumSizeHint() const
{
    if (m_below)
        return QSize(columnWidth(), heightForWidth(width()));
    return QSize(columnWidth(), QScrollArea::minimumSizeHint().height());
}

bool SidePanelArea::hasHeightForWidth() const
{
    return m_below;
}

int SidePanelArea::heightForWidth(int width) const
{
    const QWidget* panel = widget();
    if (!m_below || !panel)
        return QScrollArea::heightForWidth(width);
    const int inner = qMax(panel->minimumSizeHint().width(), width - 2 * frameWidth());
    const int height = panel->hasHeightForWidth() ? panel->heightForWidth(inner) : panel->sizeHint().height();
    // Taller than the limit, it scrolls (its scroll bar then takes from the width, and the rows grow).
    return qMin(height + 2 * frameWidth(), m_heightLimit);
}

bool SidePanelArea::eventFilter(QObject* watched, QEvent* event)
{
    if ((watched == widget() || watched == viewport()) && event->type() == QEvent::LayoutRequest) {
        updateGeometry();
        emit needsChanged();
    }
    return QScrollArea::eventFilter(watched, event);
}
