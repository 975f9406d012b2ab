#pragma once

#include <QAbstractNativeEventFilter>
#include <QMargins>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QSize>
#include <QVector>

class QWidget;

// Keeps top-level windows on the screen: each window and dialog, as it opens and as it grows, lies
// inside the available geometry of its screen with the window manager's frame (title bar and
// borders) included. A window larger than the screen is made as large as the screen allows (never
// below its minimum size: a window whose content may be larger lets it scroll inside); one that
// would stand partly off the screen is moved onto it. Installed once on the application, it watches
// every window; the static functions serve a window that sizes or places itself.
//
// The frame is known only once the window manager has framed the window: until then the frame of the
// last framed window stands in for it (or a title bar's height before any), and the window is fitted
// again when its own frame is known. That is when the window manager tells it (on X11 it sets the
// window's frame extents or reparents it) or moves it; without a window manager nothing is waited for.
//
// A dialog that its code did not place opens centred over the window it belongs to: its parent's
// window, or the window that was active as it opened.
class ScreenFit : public QObject, public QAbstractNativeEventFilter
{
    Q_OBJECT

public:
    // How long after the window manager framed a dialog centred here a move or resize of the window
    // system's is undone (a few times at most); later ones, the user's, stay.
    static constexpr int PlaceWatchMs = 3000;

    // Watches every top-level window of the application from now on.
    explicit ScreenFit(QObject* parent = nullptr);

    // The margins the window manager draws around the window, as described above.
    static QMargins frameMargins(const QWidget* window);
    // The largest size of the window's own area (without its frame) that fits on its screen.
    static QSize room(const QWidget* window);
    // Sizes the window to `wanted` as far as the screen has room (at least its minimum size) and
    // moves it so that its frame lies inside the screen's available geometry.
    static void fit(QWidget* window, const QSize& wanted);
    // Moves the window, not changing its size, so that its frame lies inside the available geometry.
    static void keepOnScreen(QWidget* window);

    // Moves the dialog so that its centre lies on the centre of owner (a window), as far as the screen
    // lets its frame stay on it, now and again as the window manager frames either of them.
    static void centreOver(QWidget* dialog, const QWidget* owner);

    bool nativeEventFilter(const QByteArray& eventType, void* message, long* result) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    static bool watches(const QWidget* widget);
    // How far the window must move for its frame, at its own area's size `size`, to lie inside the
    // available geometry of its screen.
    static QPoint shiftOntoScreen(const QWidget* window, const QSize& size);
    // Fits the window again with the frame it has now; true once the window manager has framed it.
    static bool fitFramed(QWidget* window);
    void fitLater(QWidget* window);
    // Fits the window again where its frame leaves the screen now.
    static void lookAgain(QWidget* window);
    void placeDialog(QWidget* dialog);
    // Centres the dialog over owner (null: the middle of its screen) now and as either is framed.
    static void centreFrom(QWidget* dialog, const QWidget* owner);
    static QWidget* centredOver(const QWidget* dialog);
    // Whether a resize of a dialog centred here (by its own code, or spontaneous: the window
    // system's) is one to centre it again after.
    static bool resizedByItself(QWidget* dialog, bool spontaneous);
    // Centres again the dialogs centred over window, which moved or changed size.
    static void followOwner(const QWidget* window, bool sizedByItsCode);
    static void recentre(QWidget* dialog);
    // Where a dialog centred here was put, watched from its opening until a while after it was
    // framed: whether it is still watched; noting where its own code put it; putting it back there
    // (true) where the window system moved or sized it elsewhere.
    static bool watchedPlace(QWidget* dialog);
    static void notePlace(QWidget* dialog);
    static bool putBack(QWidget* dialog);
    // The window manager has framed the window.
    void framedNow(QWidget* window);

    // Shown windows whose frame is not known yet.
    QVector<QPointer<QWidget>> m_unframed;
};
