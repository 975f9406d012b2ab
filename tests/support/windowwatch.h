#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QStringList>
#include <QTimer>
#include <QVector>

class QWidget;

// Watches every top-level window the application shows from its making on, whatever it is: once a
// window is shown and has settled (framed by the window manager where there is one, and still for
// a moment; a window manager that frames late, or never, is waited for a few seconds at most), it
// is judged, and judged again each time it has moved or changed size and settled anew:
// - its frame lies inside its screen's available geometry (Screen);
// - a dialog, or a window that belongs to another, has that window as its parent and stands
//   centred over it within a few pixels, as far as the screen lets its frame stay on it (Centre).
// A window hidden before it settled is not judged. Faults are kept until taken.
//
//     WindowWatch watch;            // before the first window is made
//     ...
//     QVERIFY2(watch.settle(), "windows still moving");
//     const QStringList faults = watch.takeFaults();
//     QVERIFY2(faults.isEmpty(), qPrintable(faults.join('\n')));
class WindowWatch : public QObject
{
    Q_OBJECT

public:
    enum Check
    {
        Screen = 0x1,
        Centre = 0x2
    };
    Q_DECLARE_FLAGS(Checks, Check)

    // Screen and Centre on a real screen (the xcb platform); Centre alone elsewhere, where the
    // offscreen screen is smaller than a user's and no window manager frames.
    explicit WindowWatch(QObject* parent = nullptr);
    WindowWatch(Checks checks, QObject* parent = nullptr);
    ~WindowWatch() override;

    // Windows of this class (or inheriting it), or of this object name, stand where their code
    // puts them: their frame is judged, not their centre.
    void allowPlaced(const QString& classOrObjectName) { m_placed << classOrObjectName; }

    // Waits, processing events, until every visible window watched has settled and been judged;
    // false when one had not at the end of timeoutMs.
    bool settle(int timeoutMs = 8000);
    QStringList faults() const { return m_faults; }
    QStringList takeFaults();
    // How many windows were shown since the watch began.
    int windowsSeen() const { return m_seen; }

    // The fault of a window as it stands now, empty when none: what the watch records once it settled.
    QStringList judge(QWidget* window) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Watched
    {
        QPointer<QWidget> window;
        QRect frame;
        QElapsedTimer still;
        QElapsedTimer since;
        bool judged = false;
    };
    static bool counts(const QWidget* widget);
    bool mayStandElsewhere(const QWidget* window) const;
    Watched* find(const QWidget* window);
    void restart(QWidget* window);
    void poll();
    bool settled(Watched& entry) const;

    Checks m_checks;
    bool m_framed = false;
    QVector<Watched> m_windows;
    QStringList m_placed;
    QStringList m_faults;
    QTimer m_timer;
    int m_seen = 0;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(WindowWatch::Checks)
