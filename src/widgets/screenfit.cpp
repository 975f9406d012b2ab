#include "widgets/screenfit.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace {
// Set on a window from its opening until the window manager has framed it: its size as it asked
// for it then, to be fitted anew with the true frame; and the size it was given for that.
constexpr char kWantedSize[] = "screenFitWantedSize";
constexpr char kFittedSize[] = "screenFitFittedSize";
// How long the window manager is given to frame a window: so many looks, this far apart.
constexpr int kFrameRetryMs = 100;
// The frame of the last window the window manager framed: the others get the same one.
QMargins g_lastFrame;

QScreen* screenOf(const QWidget* window)
{
    QScreen* screen = QGuiApplication::screenAt(window->geometry().center());
    return screen ? screen : window->screen();
}

QMargins knownFrame(const QWidget* window)
{
    const QWindow* handle = window->windowHandle();
    return handle && window->isVisible() ? handle->frameMargins() : QMargins();
}
} // namespace

ScreenFit::ScreenFit(QObject* parent)
    : QObject(parent)
{
    qApp->installEventFilter(this);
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
    if (!window->isWindow() || window->isMaximized() || window->isFullScreen())
        return;
    const QSize size = wanted.boundedTo(room(window)).expandedTo(window->minimumSize());
    if (size != window->size())
        window->resize(size);
    keepOnScreen(window);
}

void ScreenFit::keepOnScreen(QWidget* window)
{
    const QScreen* screen = screenOf(window);
    if (!screen || !window->isWindow() || window->isMaximized() || window->isFullScreen())
        return;
    const QRect area = screen->availableGeometry();
    const QMargins margins = frameMargins(window);
    // Before the window manager framed it, the window's frame is only its own area.
    QRect frame = window->frameGeometry();
    if (frame == window->geometry())
        frame = window->geometry().marginsAdded(margins);
    const int x = qBound(area.left(), frame.left(), qMax(area.left(), area.right() + 1 - frame.width()));
    const int y = qBound(area.top(), frame.top(), qMax(area.top(), area.bottom() + 1 - frame.height()));
    const QPoint by(x - frame.left(), y - frame.top());
    if (!by.isNull())
        window->move(window->pos() + by);
}

bool ScreenFit::watches(const QWidget* widget)
{
    if (!widget->isWindow() || widget->testAttribute(Qt::WA_DontShowOnScreen))
        return false;
    const Qt::WindowType type = widget->windowType();
    return type == Qt::Window || type == Qt::Dialog || type == Qt::Sheet || type == Qt::Tool;
}

void ScreenFit::fitLater(QWidget* window, int tries)
{
    // After the window's own show event, which may size it to what it holds; again until the window
    // manager has framed it (it tells the frame a moment after the window is mapped).
    const auto fitNow = [this, window = QPointer<QWidget>(window), tries] {
        if (!window || !window->isVisible())
            return;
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
        else if (tries > 0)
            fitLater(window, tries - 1);
    };
    if (tries == kFrameTries)
        QMetaObject::invokeMethod(this, fitNow, Qt::QueuedConnection);
    else
        QTimer::singleShot(kFrameRetryMs, this, fitNow);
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
        window->setProperty(kWantedSize, window->size());
        fit(window, window->size());
        window->setProperty(kFittedSize, window->size());
        fitLater(window, kFrameTries);
        break;
    case QEvent::Hide:
        window->setProperty(kWantedSize, QVariant());
        window->setProperty(kFittedSize, QVariant());
        break;
    default: {
        if (!window->isVisible())
            break;
        const QVariant wanted = window->property(kWantedSize);
        const bool framed = !knownFrame(window).isNull();
        if (wanted.isValid() && framed) {
            // Framed now: fitted once more with the frame it has.
            window->setProperty(kWantedSize, QVariant());
            fit(window, wanted.toSize());
        } else if (framed || type == QEvent::Resize) {
            // A window that grew, or that was placed by its owner or the window manager, keeps on
            // the screen.
            keepOnScreen(window);
        }
        break;
    }
    }
    return false;
}
