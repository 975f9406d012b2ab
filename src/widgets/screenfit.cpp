#include "widgets/screenfit.h"

#include <QEvent>
#include <QGuiApplication>
#include <QHeaderView>
#include <QPointer>
#include <QScreen>
#include <QScrollBar>
#include <QTableView>
#include <QTimer>
#include <QWidget>

namespace {

// Room a window manager's frame takes before the window has one to measure.
constexpr int kFrameGuess = 8;
constexpr int kTitleGuess = 40;

QRect availableArea(const QWidget* window)
{
    QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

QSize bounded(const QSize& wanted, const QSize& room)
{
    return QSize(qMin(wanted.width(), room.width()), qMin(wanted.height(), room.height()));
}

// Once the window is shown with its real frame: within the area, and inside it.
void keepInside(QWidget* window, const QSize& wanted)
{
    const QRect area = availableArea(window);
    if (!area.isValid())
        return;
    const QSize frame = window->frameGeometry().size() - window->size();
    const QSize size = bounded(wanted, area.size() - frame);
    if (size != window->size())
        window->resize(size);
    const QRect outer = window->frameGeometry();
    if (!area.contains(outer)) {
        window->move(qBound(area.left(), outer.left(), qMax(area.left(), area.right() + 1 - outer.width())),
            qBound(area.top(), outer.top(), qMax(area.top(), area.bottom() + 1 - outer.height())));
    }
}

class ShownFit : public QObject
{
public:
    ShownFit(QWidget* window, const QSize& wanted)
        : QObject(window)
        , m_wanted(wanted)
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show) {
            QPointer<QWidget> window = static_cast<QWidget*>(watched);
            const QSize wanted = m_wanted;
            // The frame is known once the window manager has taken the window.
            QTimer::singleShot(0, window, [window, wanted] {
                if (window)
                    keepInside(window, wanted);
            });
            deleteLater();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QSize m_wanted;
};

} // namespace

namespace ScreenFit {

QSize tableContentSize(QTableView* table)
{
    const int frame = 2 * table->frameWidth();
    QHeaderView* across = table->horizontalHeader();
    QHeaderView* down = table->verticalHeader();
    const int headerWidth = down->isHidden() ? 0 : down->sizeHint().width();
    const int headerHeight = across->isHidden() ? 0 : across->sizeHint().height();
    return QSize(frame + headerWidth + across->length(), frame + headerHeight + down->length());
}

QSize room(const QWidget* window)
{
    const QRect area = availableArea(window);
    return area.isValid() ? area.size() - QSize(2 * kFrameGuess, kTitleGuess + kFrameGuess)
                          : QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
}

void growWithin(QWidget* window, const QSize& start, const QSize& wanted)
{
    const QSize size = wanted.expandedTo(start);
    window->resize(bounded(size, room(window)));
    new ShownFit(window, size);
}

} // namespace ScreenFit
