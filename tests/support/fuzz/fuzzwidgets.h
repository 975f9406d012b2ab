#pragma once

#include "support/fuzz/fuzzcheck.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QObject>
#include <QTimer>

// For the fuzz entries that feed widgets. Header only, as fuzzcheck.h.

// The application of widgets, off screen, that the fuzzer's own main does not make (the corpus replay
// has its own). It lives to the end, with the font caches it holds, so that those are never taken for
// a leak.
inline void fuzzWidgetApplication()
{
    if (QCoreApplication::instance())
        return;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    fuzzApplication<QApplication>();
}

// Closes every dialog as soon as it is shown, so that a box a handler opens (and waits for with its
// own event loop) gives the input back at once instead of after its seconds. While an Accepting
// lives, the dialogs shown are accepted instead: the code an operation asks for is taken as given,
// its question answered yes.
class FuzzDialogCloser : public QObject
{
public:
    static void install()
    {
        static FuzzDialogCloser closer;
        static const bool installed = (qApp->installEventFilter(&closer), true);
        Q_UNUSED(installed)
    }

    class Accepting
    {
    public:
        Accepting() { s_accepting = true; }
        ~Accepting() { s_accepting = false; }
        Accepting(const Accepting&) = delete;
        Accepting& operator=(const Accepting&) = delete;
    };

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show) {
            if (auto* dialog = qobject_cast<QDialog*>(watched))
                QTimer::singleShot(0, dialog, s_accepting ? &QDialog::accept : &QDialog::reject);
        }
        return false;
    }

private:
    static inline bool s_accepting = false;
};
