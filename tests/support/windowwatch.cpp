/*
 * An event filter on the application opens or reopens a record in m_windows whenever a window is
 * shown, moved or resized, and a timer polls those records until each window has stood still or
 * waited long enough. A settled window is judged once against its screen and its owner, and new
 * fault texts gather in m_faults. The timer runs only while a record is pending; restart() starts
 * it again. settle() runs the same poll from a waiting loop, and takeFaults() settles before it
 * hands the list over and empties it.
 */
#include "support/windowwatch.h"

#include <QApplication>
#include <QEvent>
#include <QScreen>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace {
// A window stands still this long before it is judged; one that never settles (a window manager
// that does not frame it) is judged this long after it was shown or last moved.
constexpr int kStillMs = 400;
constexpr int kLongestMs = 4000;
constexpr int kPollMs = 50;
// How far a dialog's centre may lie off its window's: rounding of odd sizes, a border's width.
constexpr int kCentreSlack = 4;

QString rectText(const QRect& r)
{
    return QStringLiteral("%1x%2 at (%3, %4)").arg(r.width()).arg(r.height()).arg(r.x()).arg(r.y());
}

QString describe(const QWidget* w)
{
    QString out = QString::fromLatin1(w->metaObject()->className());
    if (!w->objectName().isEmpty())
        out += QStringLiteral(" \"%1\"").arg(w->objectName());
    if (!w->windowTitle().isEmpty())
        out += QStringLiteral(" titled \"%1\"").arg(w->windowTitle());
    return out;
}

// A window that belongs to another: a dialog, or a window made with a parent.
bool belongs(const QWidget* w)
{
    const Qt::WindowType type = w->windowType();
    return type == Qt::Dialog || type == Qt::Sheet || (type == Qt::Window && w->parentWidget());
}

bool framedOrFrameless(const QWidget* w)
{
    return (w->windowFlags() & Qt::FramelessWindowHint) || w->frameGeometry() != w->geometry();
}
} // namespace

WindowWatch::WindowWatch(QObject* parent)
    : WindowWatch(
        QGuiApplication::platformName() == QLatin1String("xcb") ? Checks(Screen | Centre) : Checks(Centre), parent)
{
}

WindowWatch::WindowWatch(Checks checks, QObject* parent)
    : QObject(parent)
    , m_checks(checks)
    , m_framed(QGuiApplication::platformName() == QLatin1String("xcb"))
{
    m_timer.setInterval(kPollMs);
    connect(&m_timer, &QTimer::timeout, this, &WindowWatch::poll);
    qApp->installEventFilter(this);
    // Windows shown before the watch began count as well.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        // These windows get a record but do not raise m_seen, which only a Show event does.
        if (counts(w) && w->isVisible())
            restart(w);
    }
}

WindowWatch::~WindowWatch()
{
    qApp->removeEventFilter(this);
}

bool WindowWatch::counts(const QWidget* widget)
{
    if (!widget->isWindow() || widget->testAttribute(Qt::WA_DontShowOnScreen))
        return false;
    // Popups, tooltips and splash screens are left out. A tool window counts, but belongs() is
    // false for it, so only its place on the screen is judged.
    const Qt::WindowType type = widget->windowType();
    return type == Qt::Window || type == Qt::Dialog || type == Qt::Sheet || type == Qt::Tool;
}

bool WindowWatch::mayStandElsewhere(const QWidget* window) const
{
    for (const QString& name : m_placed) {
        if (window->objectName() == name || window->inherits(name.toLatin1().constData()))
            return true;
    }
    return false;
}

WindowWatch::Watched* WindowWatch::find(const QWidget* window)
{
    for (Watched& entry : m_windows) {
        if (entry.window == window)
            return &entry;
    }
    return nullptr;
}

void WindowWatch::restart(QWidget* window)
{
    Watched* entry = find(window);
    if (!entry) {
        // Appending may move the vector's storage, so the pointer is taken afterwards; one from
        // find() likewise holds only until the next append or erase.
        m_windows.append(Watched { window, QRect(), {}, {}, false });
        entry = &m_windows.last();
    }
    // A move while the record is still pending leaves this clock running, so a window that never
    // stops moving is still judged after kLongestMs. Only a new record or one already judged
    // starts it afresh.
    if (entry->judged || !entry->since.isValid())
        entry->since.start();
    entry->judged = false;
    entry->frame = window->frameGeometry();
    entry->still.start();
    if (!m_timer.isActive())
        m_timer.start();
}

bool WindowWatch::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::Show && type != QEvent::Hide && type != QEvent::Move && type != QEvent::Resize)
        return false;
    auto* window = qobject_cast<QWidget*>(watched);
    if (!window || !counts(window))
        return false;
    if (type == QEvent::Show) {
        ++m_seen;
        restart(window);
    } else if (type == QEvent::Hide) {
        // Marking it judged drops it from the wait; the next Show reopens the record with fresh
        // clocks.
        if (Watched* entry = find(window))
            entry->judged = true;
    } else if (window->isVisible() && find(window)) {
        // Moves and resizes made before the window is shown are ignored, as the Show event starts
        // its record.
        restart(window);
    }
    return false;
}

bool WindowWatch::settled(Watched& entry) const
{
    QWidget* w = entry.window;
    const QRect frame = w->frameGeometry();
    // Comparing frames here also catches a change that came with no event, and the still time
    // begins again.
    if (frame != entry.frame) {
        entry.frame = frame;
        entry.still.start();
    }
    if (entry.since.elapsed() >= kLongestMs)
        return true;
    const bool exposed = w->windowHandle() && w->windowHandle()->isExposed();
    // On xcb a frame equal to the geometry means no border has been added yet, so the wait goes on
    // unless the window is frameless.
    return exposed && (!m_framed || framedOrFrameless(w)) && entry.still.elapsed() >= kStillMs;
}

void WindowWatch::poll()
{
    bool waiting = false;
    // QPointer turns null when its window is deleted; dropping those records first lets the loop
    // below use entry.window unchecked.
    m_windows.erase(std::remove_if(m_windows.begin(), m_windows.end(), [](const Watched& e) { return !e.window; }),
        m_windows.end());
    for (Watched& entry : m_windows) {
        if (entry.judged)
            continue;
        if (!entry.window->isVisible()) {
            entry.judged = true;
            continue;
        }
        if (!settled(entry)) {
            waiting = true;
            continue;
        }
        entry.judged = true;
        for (const QString& fault : judge(entry.window)) {
            // The text holds positions and sizes, so the same window at fault in another place is
            // recorded again.
            if (!m_faults.contains(fault))
                m_faults << fault;
        }
    }
    if (!waiting)
        m_timer.stop();
}

QStringList WindowWatch::judge(QWidget* window) const
{
    QStringList out;
    const QScreen* screen = window->screen();
    if (!screen || window->isMinimized())
        return out;
    const QRect area = screen->availableGeometry();
    const QRect frame = window->frameGeometry();
    if (m_checks.testFlag(Screen) && !area.contains(frame))
        out << QStringLiteral("%1: its frame %2 leaves the screen's %3")
                   .arg(describe(window), rectText(frame), rectText(area));
    if (!m_checks.testFlag(Centre) || !belongs(window) || mayStandElsewhere(window))
        return out;
    const QWidget* owner = window->parentWidget() ? window->parentWidget()->window() : nullptr;
    if (!owner) {
        // A dialog of no window, while a window is there that it would belong to.
        for (const QWidget* w : QApplication::topLevelWidgets()) {
            if (w != window && counts(w) && w->isVisible() && !belongs(w)) {
                out << QStringLiteral("%1: has no parent window (opened beside %2)").arg(describe(window), describe(w));
                break;
            }
        }
        return out;
    }
    if (!owner->isVisible() || owner->isMinimized())
        return out;
    // Where its frame stands centred over the owner, as far as the screen lets it.
    const QPoint by = owner->geometry().center() - window->geometry().center();
    QRect wanted = frame.translated(by);
    // With an area of 0 to 1919 and a frame 800 wide, left is held to 0 to 1120. A frame wider
    // than the area is not held, since the bounds would cross.
    if (wanted.width() <= area.width())
        wanted.moveLeft(qBound(area.left(), wanted.left(), area.right() + 1 - wanted.width()));
    if (wanted.height() <= area.height())
        wanted.moveTop(qBound(area.top(), wanted.top(), area.bottom() + 1 - wanted.height()));
    // Positive values mean too far right or down; 4 px either way passes, 5 is a fault.
    const QPoint off = frame.topLeft() - wanted.topLeft();
    if (qAbs(off.x()) > kCentreSlack || qAbs(off.y()) > kCentreSlack)
        out << QStringLiteral("%1: stands %2 px across and %3 px down from centred over %4 (its frame %5, the "
                              "window's %6)")
                   .arg(describe(window))
                   .arg(off.x())
                   .arg(off.y())
                   .arg(describe(owner), rectText(frame), rectText(owner->frameGeometry()));
    return out;
}

bool WindowWatch::settle(int timeoutMs)
{
    return QTest::qWaitFor(
        [this] {
            poll();
            // Deleted and hidden windows do not hold up the wait.
            return std::none_of(m_windows.cbegin(), m_windows.cend(),
                [](const Watched& e) { return e.window && e.window->isVisible() && !e.judged; });
        },
        timeoutMs);
}

QStringList WindowWatch::takeFaults()
{
    // The result is not looked at: a window still pending at the timeout adds nothing to this
    // list, and its fault can only come with a later call.
    settle();
    const QStringList out = m_faults;
    m_faults.clear();
    return out;
}
