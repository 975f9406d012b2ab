#include "widgets/screenfit.h"

#include <QApplication>
#include <QCursor>
#include <QDeadlineTimer>
#include <QEvent>
#include <QLayout>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <cstring>

namespace {
// Set on a window from its opening until the window manager has framed it: its size as it asked
// for it then, to be fitted anew with the true frame; and the size it was given for that.
constexpr char kWantedSize[] = "screenFitWantedSize";
constexpr char kFittedSize[] = "screenFitFittedSize";
// Set on a dialog centred here as it opened, until it closes: the window it is centred over (null
// for the middle of its screen).
constexpr char kCentredOver[] = "screenFitCentredOver";
// Set on such a dialog each time its own code sizes it: the size asked for. The window system tells
// of that size again, and may first tell of an older one still on its way.
constexpr char kAskedSize[] = "screenFitAskedSize";
// Set on such a dialog from its opening until it has stood where it was put for a while after the
// window manager framed it: where it was put (its own area), how often it was put back there, and
// until when it is watched. A window manager under load now and then reports a new window at the
// top-left corner, or at the size it had before it was first shown, and places it so; the dialog
// is put back, a few times at most. A move or resize of the user's comes later and stays.
constexpr char kPlacedAt[] = "screenFitPlacedAt";
constexpr char kPutBack[] = "screenFitPutBack";
constexpr char kWatchedUntil[] = "screenFitWatchedUntil";
constexpr int kMaxPutBack = 5;
// After it opened, a window is looked at again at these times, whatever the window manager said or
// did not say by then: one that stands off the screen or larger than it is fitted again. A window
// manager under load may answer requests late, out of order, or with an older size.
constexpr int kLookAgainMs[] = { 300, 1000, 2500, 6000 };
// The X11 events by which a window manager frames a window: it reparents it into its frame and
// sets the frame's extents as a property of it. Both carry the window at the same offset.
constexpr quint8 kXcbReparentNotify = 21;
constexpr quint8 kXcbPropertyNotify = 28;
constexpr quint8 kXcbSentEventBit = 0x80;
constexpr int kXcbEventWindowOffset = 4;
// The frame of the last window the window manager framed: the others get the same one.
QMargins g_lastFrame;

QScreen* screenOf(const QWidget* window)
{
    QScreen* screen = QGuiApplication::screenAt(window->geometry().center());
    return screen ? screen : window->screen();
}

void centreIn(QWidget* dialog, const QRect& area)
{
    // Moved by what its own area is off the centre: move() places a window by its frame, which may
    // not be known yet.
    const QPoint by = area.center() - dialog->geometry().center();
    if (!by.isNull())
        dialog->move(dialog->pos() + by);
    ScreenFit::keepOnScreen(dialog);
}

QMargins knownFrame(const QWidget* window)
{
    const QWindow* handle = window->windowHandle();
    if (!handle || !window->isVisible())
        return {};
    // Read while the window manager has put the window into its frame but not yet moved it to its
    // place there, the frame lies all below and right of the window: its size is the frame's, its
    // sides are not. Not known yet, then.
    const QMargins frame = handle->frameMargins();
    return frame.left() == 0 && frame.top() == 0 ? QMargins() : frame;
}
} // namespace

ScreenFit::ScreenFit(QObject* parent)
    : QObject(parent)
{
    qApp->installEventFilter(this);
    qApp->installNativeEventFilter(this);
}

QMargins ScreenFit::frameMargins(const QWidget* window)
{
    if (window->windowFlags() & Qt::FramelessWindowHint)
        return {};
    const QMargins known = knownFrame(window);
    if (!known.isNull()) {
        g_lastFrame = known;
        return known;
    }
    if (!g_lastFrame.isNull())
        return g_lastFrame;
    // Nothing framed yet: a title bar and thin borders, taken generously.
    const int title = qMax(window->style()->pixelMetric(QStyle::PM_TitleBarHeight), 24);
    return QMargins(2, title + 2, 2, 2);
}

namespace {
// Maximized or full screen, by the program or by the window manager. The widget's own flag alone
// is not enough: a move or resize of a maximized widget clears it there while the window manager
// keeps the window maximized, and a size set then would become the size it is restored to.
bool sizedByTheWindowManager(const QWidget* window)
{
    if (window->isMaximized() || window->isFullScreen())
        return true;
    const QWindow* handle = window->windowHandle();
    return handle && (handle->windowStates() & (Qt::WindowMaximized | Qt::WindowFullScreen));
}
} // namespace

QSize ScreenFit::room(const QWidget* window)
{
    const QScreen* screen = screenOf(window);
    if (!screen)
        return QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    const QMargins frame = frameMargins(window);
    const QRect area = screen->availableGeometry();
    return QSize(area.width() - frame.left() - frame.right(), area.height() - frame.top() - frame.bottom());
}

void ScreenFit::fit(QWidget* window, const QSize& wanted)
{
    if (!window->isWindow() || sizedByTheWindowManager(window))
        return;
    // Bounded as resize() bounds it.
    const QSize size
        = wanted.boundedTo(room(window)).boundedTo(window->maximumSize()).expandedTo(window->minimumSize());
    // Not shown yet, and placed by no one: it is placed as it opens (a dialog over its window), with
    // the frame known then. Moved now, it would count as placed by its code.
    if (!window->isVisible() && !window->testAttribute(Qt::WA_Moved)) {
        if (size != window->size())
            window->resize(size);
        return;
    }
    const QPoint by = shiftOntoScreen(window, size);
    // Sized and moved at once: one request to the window system, one layout of the window.
    if (size != window->size() && !by.isNull())
        window->setGeometry(QRect(window->geometry().topLeft() + by, size));
    else if (size != window->size())
        window->resize(size);
    else if (!by.isNull())
        window->move(window->pos() + by);
}

void ScreenFit::keepOnScreen(QWidget* window)
{
    if (!window->isWindow() || sizedByTheWindowManager(window))
        return;
    const QPoint by = shiftOntoScreen(window, window->size());
    if (!by.isNull())
        window->move(window->pos() + by);
}

QPoint ScreenFit::shiftOntoScreen(const QWidget* window, const QSize& size)
{
    const QScreen* screen = screenOf(window);
    if (!screen)
        return {};
    const QRect area = screen->availableGeometry();
    // By the frame's sides as known now (or as the last framed window had them): the frame a widget
    // reports is the one it last read, which may have been read before the frame was in place.
    QRect frame = window->geometry().marginsAdded(frameMargins(window));
    frame.setSize(frame.size() + size - window->size());
    const int x = qBound(area.left(), frame.left(), qMax(area.left(), area.right() + 1 - frame.width()));
    const int y = qBound(area.top(), frame.top(), qMax(area.top(), area.bottom() + 1 - frame.height()));
    return QPoint(x - frame.left(), y - frame.top());
}

void ScreenFit::centreOver(QWidget* dialog, const QWidget* owner)
{
    // Kept over it as the window manager frames and places either of them.
    centreFrom(dialog, owner);
}

bool ScreenFit::watches(const QWidget* widget)
{
    if (!widget->isWindow() || widget->testAttribute(Qt::WA_DontShowOnScreen))
        return false;
    const Qt::WindowType type = widget->windowType();
    return type == Qt::Window || type == Qt::Dialog || type == Qt::Sheet || type == Qt::Tool;
}

bool ScreenFit::fitFramed(QWidget* window)
{
    // A window that sized itself as it opened asks for that size.
    if (window->size() != window->property(kFittedSize).toSize())
        window->setProperty(kWantedSize, window->size());
    const QSize wanted = window->property(kWantedSize).toSize();
    const bool framed = !knownFrame(window).isNull();
    if (wanted.isValid())
        fit(window, wanted);
    else
        keepOnScreen(window);
    window->setProperty(kFittedSize, window->size());
    if (framed)
        window->setProperty(kWantedSize, QVariant());
    return framed;
}

void ScreenFit::fitLater(QWidget* window)
{
    // After the window's own show event, which may size it to what it holds, and after each word of
    // the window manager about it until it has framed it.
    QMetaObject::invokeMethod(
        this,
        [this, window = QPointer<QWidget>(window)] {
            if (!window || !window->isVisible() || !m_unframed.contains(window))
                return;
            if (fitFramed(window))
                framedNow(window);
        },
        Qt::QueuedConnection);
}

void ScreenFit::placeDialog(QWidget* dialog)
{
    // The window it belongs to: its parent's, or for a dialog of no window the one the user was in.
    // With none, the middle of its screen.
    centreFrom(dialog, dialog->parentWidget() ? dialog->parentWidget()->window() : QApplication::activeWindow());
}

void ScreenFit::centreFrom(QWidget* dialog, const QWidget* owner)
{
    if (!owner || owner == dialog || !owner->isVisible() || owner->isMinimized())
        owner = nullptr;
    dialog->setProperty(kCentredOver, QVariant::fromValue(QPointer<QWidget>(const_cast<QWidget*>(owner))));
    dialog->setProperty(kPutBack, 0);
    // Watched until a while after it is framed; one framed already, from now.
    dialog->setProperty(
        kWatchedUntil, knownFrame(dialog).isNull() ? QVariant() : QVariant(QDeadlineTimer(PlaceWatchMs).deadline()));
    dialog->setProperty(kPlacedAt, QRect());
    // One not shown yet is centred as it opens: moved before, it would open where the window
    // manager reads that place, before its frame is known.
    if (!dialog->isVisible())
        return;
    recentre(dialog);
    notePlace(dialog);
}

void ScreenFit::lookAgain(QWidget* window)
{
    const QScreen* screen = screenOf(window);
    if (!screen || screen->availableGeometry().contains(window->frameGeometry()))
        return;
    fit(window, window->size());
}

bool ScreenFit::watchedPlace(QWidget* dialog)
{
    if (!dialog->property(kPlacedAt).isValid())
        return false;
    const QVariant until = dialog->property(kWatchedUntil);
    if (until.isValid() && QDeadlineTimer::current().deadline() > until.toLongLong()) {
        dialog->setProperty(kPlacedAt, QVariant());
        return false;
    }
    return true;
}

void ScreenFit::notePlace(QWidget* dialog)
{
    if (watchedPlace(dialog))
        dialog->setProperty(kPlacedAt, dialog->geometry());
}

bool ScreenFit::putBack(QWidget* dialog)
{
    if (!watchedPlace(dialog))
        return false;
    const QRect placed = dialog->property(kPlacedAt).toRect();
    if (placed.isEmpty() || dialog->geometry() == placed)
        return false;
    const int putBack = dialog->property(kPutBack).toInt();
    if (putBack >= kMaxPutBack) {
        dialog->setProperty(kPlacedAt, QVariant());
        return false;
    }
    dialog->setProperty(kPutBack, putBack + 1);
    if (dialog->size() != placed.size())
        dialog->resize(placed.size());
    recentre(dialog);
    notePlace(dialog);
    return true;
}

bool ScreenFit::resizedByItself(QWidget* dialog, bool spontaneous)
{
    // Sized by its own code at any time (a layout that grew, texts that wrapped, rows that came), or
    // by the window system while it is watched: still centred where it was centred, whenever the
    // window manager answers. A size the user gives it later stays where the user put it.
    if (!dialog->property(kCentredOver).isValid())
        return false;
    if (!spontaneous)
        dialog->setProperty(kAskedSize, dialog->size());
    return !spontaneous || watchedPlace(dialog) || dialog->size() == dialog->property(kAskedSize).toSize();
}

void ScreenFit::followOwner(const QWidget* window, bool sizedByItsCode)
{
    // The dialogs centred over a window that its own code sized, or that the window system moved or
    // sized while they are watched, are centred over it again.
    for (QWidget* dialog : QApplication::topLevelWidgets()) {
        if (dialog != window && dialog->isVisible() && centredOver(dialog) == window
            && (sizedByItsCode || watchedPlace(dialog))) {
            recentre(dialog);
            notePlace(dialog);
        }
    }
}

QWidget* ScreenFit::centredOver(const QWidget* dialog)
{
    return dialog->property(kCentredOver).value<QPointer<QWidget>>();
}

void ScreenFit::recentre(QWidget* dialog)
{
    const QVariant over = dialog->property(kCentredOver);
    if (!over.isValid())
        return;
    const QPointer<QWidget> owner = over.value<QPointer<QWidget>>();
    QRect area;
    if (owner) {
        area = owner->geometry();
    } else {
        const QScreen* screen = QGuiApplication::screenAt(QCursor::pos());
        if (!screen)
            screen = QGuiApplication::primaryScreen();
        if (!screen)
            return;
        area = screen->availableGeometry();
    }
    centreIn(dialog, area);
}

void ScreenFit::framedNow(QWidget* window)
{
    if (!m_unframed.contains(window))
        return;
    m_unframed.removeAll(window);
    // Placed before its frame was known (and maybe sized by itself since): centred now with it.
    recentre(window);
    // The dialogs centred over it before it was framed: the window manager has moved it since.
    for (QWidget* dialog : QApplication::topLevelWidgets()) {
        if (dialog != window && dialog->isVisible() && centredOver(dialog) == window) {
            recentre(dialog);
            notePlace(dialog);
        }
    }
    if (watchedPlace(window)) {
        notePlace(window);
        window->setProperty(kWatchedUntil, QDeadlineTimer(PlaceWatchMs).deadline());
    }
}

bool ScreenFit::nativeEventFilter(const QByteArray& eventType, void* message, long* result)
{
    Q_UNUSED(result)
    if (m_unframed.isEmpty() || eventType != "xcb_generic_event_t")
        return false;
    const auto* bytes = static_cast<const quint8*>(message);
    const quint8 type = bytes[0] & ~kXcbSentEventBit;
    if (type != kXcbReparentNotify && type != kXcbPropertyNotify)
        return false;
    quint32 id = 0;
    std::memcpy(&id, bytes + kXcbEventWindowOffset, sizeof id);
    for (const QPointer<QWidget>& window : qAsConst(m_unframed)) {
        if (window && window->internalWinId() == WId(id))
            fitLater(window);
    }
    return false;
}

bool ScreenFit::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::Show && type != QEvent::Hide && type != QEvent::Move && type != QEvent::Resize)
        return false;
    auto* window = qobject_cast<QWidget*>(watched);
    if (!window || !watches(window))
        return false;
    switch (type) {
    case QEvent::Show:
        // At the size its layout gives it, polished as it is now: a window that grew only after it
        // was centred would stand off its centre.
        if (QLayout* layout = window->layout())
            layout->activate();
        // A dialog its code placed keeps that place (moving it marks it as placed).
        // One its code asked to centre over a window before it opened is centred over that one.
        if (window->property(kCentredOver).isValid())
            centreFrom(window, centredOver(window));
        else if ((window->windowType() == Qt::Dialog || window->windowType() == Qt::Sheet)
            && !window->testAttribute(Qt::WA_Moved))
            placeDialog(window);
        window->setProperty(kWantedSize, window->size());
        fit(window, window->size());
        window->setProperty(kFittedSize, window->size());
        notePlace(window);
        m_unframed.removeAll(nullptr);
        if (!m_unframed.contains(window))
            m_unframed.append(window);
        fitLater(window);
        for (int ms : kLookAgainMs)
            QTimer::singleShot(ms, this, [window = QPointer<QWidget>(window)] {
                if (window && window->isVisible() && !window->isMinimized())
                    lookAgain(window);
            });
        break;
    case QEvent::Hide:
        window->setProperty(kWantedSize, QVariant());
        window->setProperty(kFittedSize, QVariant());
        m_unframed.removeAll(window);
        // Opened again, it is centred again (as Qt centres a dialog it was not told where to put).
        if (window->property(kCentredOver).isValid()) {
            window->setProperty(kCentredOver, QVariant());
            window->setProperty(kAskedSize, QVariant());
            window->setProperty(kPlacedAt, QVariant());
            window->setAttribute(Qt::WA_Moved, false);
        }
        break;
    default: {
        if (!window->isVisible())
            break;
        // The window system moved or sized a dialog soon after it opened: back where it was put.
        if (event->spontaneous() && putBack(window))
            break;
        const QVariant wanted = window->property(kWantedSize);
        const bool framed = !knownFrame(window).isNull();
        if (wanted.isValid() && framed) {
            // Framed now: fitted once more with the frame it has.
            window->setProperty(kWantedSize, QVariant());
            fit(window, wanted.toSize());
            framedNow(window);
        } else if (framed || type == QEvent::Resize) {
            // A window that grew, or that was placed or sized by its owner or the window manager,
            // keeps on the screen, no larger than it.
            fit(window, window->size());
            if (framed)
                framedNow(window);
        }
        if (type == QEvent::Resize && resizedByItself(window, event->spontaneous()))
            recentre(window);
        notePlace(window);
        followOwner(window, type == QEvent::Resize && !event->spontaneous());
        break;
    }
    }
    return false;
}
