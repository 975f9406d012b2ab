#pragma once

#include <QCoreApplication>
#include <QString>

class QWidget;

// The one wording of a reply that never came, shared by every page and tool: the title "No answer",
// then "No answer to <step> within <n> s." and what the failure left behind, so the user knows which
// step to try again and that nothing was left half-done.
class NoAnswer
{
    Q_DECLARE_TR_FUNCTIONS(NoAnswer)

public:
    static QString title();
    // step names the request, as "the setting names read"; seconds is the wait it was given.
    static QString text(const QString& step, int seconds);
    // text(step, seconds) with outcome on a line of its own.
    static QString body(const QString& step, int seconds, const QString& outcome);
    // The box: failure icon, 10 s countdown, body(step, seconds, outcome).
    static void show(QWidget* parent, const QString& step, int seconds, const QString& outcome);
};
